// A status bar's panes: indicator strings, layout on the frame, update handlers.
#include <gtest/gtest.h>

#include "platform/afx/Afx.h"
#include "platform/afx/StatusBar.h"
#include "platform/win/Resources.h"

namespace {

// Tests a status bar inside a real frame window, from string resources to pane texts, rectangles
// and styles. The fixture registers the strings first, since SetIndicators looks them up by pane
// id, then creates the application, the frame and the bar in that order. One test lays the frame
// out and compares pane rectangles; the other runs the idle update, which reaches OnUpdateZoom
// through the message map and lets it change its pane. ID_INDICATOR_NONE is left without a string
// to exercise the failing lookup.
constexpr UINT ID_INDICATOR_CAPS = 0xE701, ID_INDICATOR_ZOOM = 0xE702, ID_INDICATOR_NONE = 0xE7F0;

class StatusFrame : public CFrameWnd {
 public:
  CStatusBar bar;
  // Read by OnUpdateZoom during an idle pass, so a change shows in the pane after the next
  // OnIdleUpdateCmdUI.
  BOOL zoomEnabled = TRUE;
  void OnUpdateZoom(CCmdUI* ui) {
    ui->SetText("Zoom 200%");
    ui->Enable(zoomEnabled);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(StatusFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, OnUpdateZoom)
END_MESSAGE_MAP()

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::AddStringResource(nullptr, ID_INDICATOR_CAPS, "CAP");
    yrel::platform::AddStringResource(nullptr, ID_INDICATOR_ZOOM, "Zoom 100%");
    app_ = std::make_unique<CWinApp>("Status bar test");
    frame_ = new StatusFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Status", WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 300}));
    ASSERT_TRUE(frame_->bar.Create(frame_));
  }
  void TearDown() override {
    // The window goes while the application object it was created under still exists.
    frame_->DestroyWindow();
    app_.reset();
  }
  std::unique_ptr<CWinApp> app_;
  StatusFrame* frame_ = nullptr;
};

TEST_F(StatusBarTest, IndicatorsShowTheirStringsAndTheSeparatorStretches) {
  const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_ZOOM};
  ASSERT_TRUE(frame_->bar.SetIndicators(ids, 3));
  EXPECT_EQ(frame_->bar.GetPaneText(1), "CAP");
  EXPECT_EQ(frame_->bar.CommandToIndex(ID_INDICATOR_ZOOM), 2);
  EXPECT_EQ(frame_->bar.CommandToIndex(ID_INDICATOR_NONE), -1);
  // Pane and bar rectangles are measured after this call, which places the bar in the frame.
  frame_->RecalcLayout();

  // The bar sits at the frame's bottom, full width.
  CRect frameClient, bar;
  frame_->GetClientRect(&frameClient);
  frame_->bar.GetWindowRect(&bar);
  // GetWindowRect answers in screen coordinates; they must be converted before they can be
  // compared with the frame's client rectangle.
  frame_->ScreenToClient(&bar);
  EXPECT_EQ(bar.bottom, frameClient.bottom);
  EXPECT_EQ(bar.Width(), frameClient.Width());
  EXPECT_GT(bar.Height(), 0);

  CRect panes[3];
  for (int i = 0; i < 3; ++i) frame_->bar.GetItemRect(i, &panes[i]);
  EXPECT_LT(panes[0].right, panes[1].left);
  EXPECT_LT(panes[1].right, panes[2].left);
  EXPECT_LE(panes[2].right, bar.Width());
  EXPECT_GT(panes[0].Width(), panes[2].Width()) << "the separator takes what the fixed panes leave";
  EXPECT_GT(panes[2].Width(), panes[1].Width()) << "fixed panes fit their strings";

  const UINT missing[] = {ID_SEPARATOR, ID_INDICATOR_NONE};
  EXPECT_FALSE(frame_->bar.SetIndicators(missing, 2)) << "an id without a string";
  // A failed call still replaces the panes: the three from before are gone and the two requested
  // ones are counted.
  EXPECT_EQ(frame_->bar.GetCount(), 2);
}

TEST_F(StatusBarTest, UpdateHandlersSetTextAndDisablePanes) {
  const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_ZOOM};
  ASSERT_TRUE(frame_->bar.SetIndicators(ids, 3));
  frame_->bar.SetPaneText(0, "Ready");
  frame_->ShowWindow(SW_SHOW);
  frame_->bar.ShowWindow(SW_SHOW);
  struct Case {
    BOOL enabled;
    bool disabledStyle;
  } cases[] = {{TRUE, false}, {FALSE, true}, {TRUE, false}};
  for (const Case& c : cases) {
    frame_->zoomEnabled = c.enabled;
    frame_->OnIdleUpdateCmdUI();
    // The handler's text replaces the resource string "Zoom 100%", also while the pane is
    // disabled.
    EXPECT_EQ(frame_->bar.GetPaneText(2), "Zoom 200%");
    EXPECT_EQ((frame_->bar.GetPaneStyle(2) & SBPS_DISABLED) != 0, c.disabledStyle);
  }
  EXPECT_EQ(frame_->bar.GetPaneText(0), "Ready");
  EXPECT_EQ(frame_->bar.GetPaneText(1), "CAP") << "a pane without an update handler keeps its text";
  EXPECT_EQ(frame_->bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
}

}  // namespace
