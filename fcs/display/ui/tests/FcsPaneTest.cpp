// The pane creators and the table view's check-box column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/ui/CheckBoxColumn.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsPaneLayout.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "platform/afx/Button.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

namespace {

// Gives each test an application object and a real top-level window to hang panes and boxes on.
// The window lacks WS_VISIBLE and is never shown, which does not hinder creating children in it.
// The application is declared before the window wrapper, so it is constructed first and destroyed
// last.
class FcsPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(parent.Attach(window));
  }
  void TearDown() override {
    // The handle leaves the wrapper first, so that the wrapper's destructor later finds no window
    // to deal with.
    HWND window = parent.Detach();
    DestroyWindow(window);
  }
  CDarvoApp app;
  CWnd parent;
};

TEST_F(FcsPanes, EachCreatorMakesAVisibleChildOfItsKind) {
  struct Case {
    BOOL (*create)(CView*&, CWnd*, CCreateContext*);
    int configuration;  // of a correlation diagram, else -1
  } cases[] = {{CreateCountRatePane, 0},          {CreateCorrelationPane, 1}, {CreateCountRateHistogramPane, 2},
               {CreatePulseDensityHistogramPane, 3}, {CreateResultTablePane, -1}, {CreateFitTablePane, -1},
               {CreateCoincidencePane, -1}};
  for (const Case& c : cases) {
    CView* pane = nullptr;
    ASSERT_TRUE(c.create(pane, &parent, nullptr));
    ASSERT_NE(pane, nullptr);
    HWND window = pane->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), parent.GetSafeHwnd());
    // 0x50000000 is WS_CHILD (0x40000000) with WS_VISIBLE (0x10000000). The style bits are read
    // because IsWindowVisible would be false under a parent that is itself hidden.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x50000000u, 0x50000000u);
    if (c.configuration >= 0) {
      auto* diagram = dynamic_cast<CFcsDiagramPaneView*>(pane);
      ASSERT_NE(diagram, nullptr);
      EXPECT_EQ(diagram->GetConfiguration(), c.configuration);
    }
    // No delete follows, since a view in MFC frees itself once its window is destroyed. The next
    // test deletes its pane by hand because no window was ever made for it.
    pane->DestroyWindow();
  }
}

TEST_F(FcsPanes, ACreatorWithoutParentFailsAndLeavesItsObjectToTheCaller) {
  CView* pane = nullptr;
  EXPECT_FALSE(CreateFitCurvePane(pane, nullptr, nullptr));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetSafeHwnd(), nullptr);
  delete pane;
}

TEST_F(FcsPanes, TheCheckBoxColumnMakesOneAutomaticBoxPerRow) {
  CCheckBoxColumn column;
  ASSERT_TRUE(column.Resize(4));
  EXPECT_EQ(column.GetCount(), 4);
  EXPECT_EQ(column.GetButton(0)->GetSafeHwnd(), nullptr) << "objects, not yet windows";
  ASSERT_TRUE(column.CreateWindows(&parent, 20, 16, 14));
  for (int row = 0; row < 4; ++row) {
    HWND box = column.GetButton(row)->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(box));
    EXPECT_EQ(GetDlgCtrlID(box), 1569);
    EXPECT_EQ(GetWindowLong(box, GWL_STYLE) & 0xF, 3) << "automatic check box";
    RECT r{};
    GetWindowRect(box, &r);
    EXPECT_EQ(r.bottom - r.top, 16);
  }
  // Row 0 would survive if shrinking dropped surplus rows alone. Its window goes too, so handles
  // taken before a Resize are stale after it.
  HWND first = column.GetButton(0)->GetSafeHwnd();
  ASSERT_TRUE(column.Resize(2));
  EXPECT_FALSE(IsWindow(first)) << "the old boxes are destroyed";
  column.Clear();
  EXPECT_EQ(column.GetCount(), 0);
  EXPECT_EQ(column.GetButton(0), nullptr);
}

}  // namespace

namespace {

TEST_F(FcsPanes, ThePaneTreeOfTheFcsViewsReports28826ForABadPath) {
  const CPaneLayout::Messages messages = FcsPaneLayoutMessages();
  EXPECT_EQ(messages.badPath, 0x1200709Au);
  EXPECT_EQ(messages.lowMemory, 0x13007005u);
  CSafeString text;
  // The low 16 bits of a message are its string resource number: 0x709A is 28826.
  ASSERT_TRUE(text.LoadString(messages.badPath & 0xFFFF));
  EXPECT_STREQ(text, "Internal program error, building splitter windows.");
  // The result is dropped, so that calls recorded earlier do not count towards the single box
  // expected below.
  yrel::platform::TakeUiCalls();
  CPaneLayout tree(messages);
  ASSERT_EQ(tree.SplitIntoColumns(2, 0), 1);
  EXPECT_EQ(tree.ShowPane(1, 1, 2), 0) << "an index beyond the children";
  const std::vector<std::string> boxes = yrel::fcs::testing::TakeBoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Internal program error, building splitter windows."), std::string::npos) << boxes[0];
  // Starts at 1, so a 0 afterwards must have been written by the call.
  int visible = 1;
  ASSERT_EQ(tree.IsPaneVisible(&visible, 1, 1), 1);
  EXPECT_EQ(visible, 0) << "nothing changed";
}

}  // namespace
