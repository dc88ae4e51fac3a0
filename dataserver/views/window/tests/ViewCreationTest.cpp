// A view of the image window is made only with every bar, tool window and
// the status bar of its window; a pane of a view keeps that view the
// frame's active one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/document/ViewBuffer.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"

namespace {

// What the window part leaves out.
struct Missing {
  const char* name;
  // Kinds count from 0, so the default -1 matches none and GetControlBar passes each request on to
  // the real part.
  int bar = -1;          // a control bar of that kind
  bool statusBar = false;
  bool barSet = false;   // the whole set of bars and tool windows
};

// The real window part without one of its pieces.
class PartWithout : public CImageWindowManager {
 public:
  PartWithout(CRecordingViewManager& manager, const Missing& missing)
      : CImageWindowManager(manager), m_missing(missing) {}
  // Answers null for the one kind under test. A case with bar = 1 gets null for kind 1 and the
  // real bar for kind 0 or 2.
  CWnd* GetControlBar(int kind) const override {
    return kind == m_missing.bar ? nullptr : CImageWindowManager::GetControlBar(kind);
  }
  CWnd* GetStatusBarWindow() const override {
    return m_missing.statusBar ? nullptr : CImageWindowManager::GetStatusBarWindow();
  }
  // Null here takes away the set itself, where GetControlBar hides a single kind and
  // GetStatusBarWindow the status bar.
  CImageWindowBars* GetBars() override { return m_missing.barSet ? nullptr : CImageWindowManager::GetBars(); }

 private:
  Missing m_missing;
};

class ViewCreation : public ImageWindowViewTest, public ::testing::WithParamInterface<Missing> {
 protected:
  void UsePartWithout(const Missing& missing) {
    // The factory runs later, when the window is made, so the lambda holds its own copy of
    // missing. It has to be set before CreateImageWindow, or the window gets the ordinary part.
    CImageWindowPart::SetFactory([missing](CRecordingViewManager& manager) {
      return std::unique_ptr<CImageWindowPart>(new PartWithout(manager, missing));
    });
  }
};

constexpr const char* kNoPixelAccess = "Internal program error.\nCan not create window \nNo access to pixel data.";

}  // namespace

// Runs once for each entry of Pieces. With image data present, the piece taken away is the one
// thing that differs from a window that opens, so a refusal can be put down to it.
TEST_P(ViewCreation, AViewWhoseWindowLacksAPieceIsNotCreated) {
  const Missing& missing = GetParam();
  UsePartWithout(missing);
  // The failed view leaves the document without views; it stays ours.
  document_.SetAutoDelete(FALSE);
  Fill(document_, 1, 1, 1, 20, 24);
  EXPECT_FALSE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  // A refused view must not stay behind as the current one, or later calls would reach a half-made
  // view.
  EXPECT_EQ(document_.ViewManager().GetCurrentView(), nullptr);
  const std::vector<std::string> shown = Shown();
  // Stops here when nothing was reported, because front() of an empty vector is undefined.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), kNoPixelAccess);
}

// The fields are filled by position: StatusBar has to spell out bar = -1 to reach statusBar, and
// BarSet also spells out statusBar = false to reach barSet. The names become the ends of the test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Pieces, ViewCreation,
                         ::testing::Values(Missing{"PointScanBar", kBarPointScan}, Missing{"MeanOfLineBar", kBarMeanOfLine},
                                           Missing{"StatusDialogBar", kBarStatus},
                                           Missing{"StatusBar", -1, true}, Missing{"BarSet", -1, false, true}),
                         [](const ::testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

TEST_F(ImageWindowViewTest, AViewTakesOverEveryBarToolWindowAndTheStatusBarOfItsWindow) {
  Fill(document_, 1, 1, 1, 20, 24);
  CRecordingViewXY* view = OpenXY();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown().empty());
  // GetControlBar, GetBars and GetStatusBar are asked of the concrete part, hence the cast. The
  // loops then compare pointers: the view has to hold the window's own objects, not others of the
  // same kind.
  auto* part = dynamic_cast<CImageWindowManager*>(document_.ViewManager().GetWindowPart());
  ASSERT_NE(part, nullptr);
  for (int kind = 0; kind < kBarCount; ++kind) EXPECT_EQ(view->GetControlBar(kind), part->GetControlBar(kind)) << kind;
  for (int tool = 0; tool < kToolCount; ++tool)
    EXPECT_EQ(view->GetToolWindow(tool), part->GetBars()->GetToolWindow(tool)) << tool;
  EXPECT_EQ(view->GetStatusBar(), part->GetStatusBar());
  // The manager's scratch memory, made on this first request, one for all its views.
  CViewBuffer* buffer = view->GetViewBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer, document_.ViewManager().GetViewBuffer());
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  // The manager's current view is a handle, and the window view proper comes from its GetView().
  // Both are checked before use, as a failed cast gives null.
  auto* gallery = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  ASSERT_TRUE(gallery && gallery->GetView());
  EXPECT_EQ(gallery->GetView()->GetViewBuffer(), buffer);
  BYTE* row = buffer->Reserve(48);
  ASSERT_NE(row, nullptr);
  // Byte 47 is the last of the 48 reserved, so the write also shows that the full size can be
  // used.
  row[47] = 9;
  EXPECT_EQ(buffer->Reserve(16), row) << "a smaller request reuses the memory";
  EXPECT_EQ(row[15], 0) << "zeroed for the caller";
  // The size stays at the largest request: after Reserve(48) and Reserve(16) it is still 48.
  EXPECT_EQ(buffer->GetSize(), 48u);
}

TEST_F(ImageWindowViewTest, APaneThatBecomesActiveMakesTheViewItLiesInTheFramesActiveView) {
  Fill(document_, 1, 1, 1, 20, 24);
  CRecordingViewXY* view = OpenXY();
  ASSERT_NE(view, nullptr);
  CFrameWnd* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  auto* pane = new CRecordingViewXY;
  document_.AddView(pane);
  CCreateContext context;
  context.m_pCurrentDoc = &document_;
  // The parent is the view and not the frame, which is what makes this second view a pane lying
  // inside the first.
  ASSERT_TRUE(pane->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 60}, view, 0, &context));
  // FALSE sets the active view without notifying it, so the direct OnActivateView call below is
  // what has to move the activation from the pane to the view around it.
  frame->SetActiveView(pane, FALSE);
  pane->OnActivateView(TRUE, pane, view);
  EXPECT_EQ(frame->GetActiveView(), view);
  // Deactivation changes nothing; the frame's own child stays active.
  pane->OnActivateView(FALSE, view, pane);
  EXPECT_EQ(frame->GetActiveView(), view);
  // A view that lies directly in the frame is its own answer: activating it leaves it the active
  // one.
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(frame->GetActiveView(), view);
  pane->DestroyWindow();
}

TEST_F(ImageWindowViewTest, TheViewsThreeDataSetsAreTheDocumentsFirstSecondAndThirdStores) {
  CImageDataStore* main = Fill(document_, 1, 1, 1, 20, 24);
  CRecordingViewXY* view = OpenXY();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->QueryRecording(), main);
  EXPECT_EQ(view->QueryRecordingData(), nullptr);
  EXPECT_EQ(view->QueryReferenceData(), nullptr);
  const int types[] = {kImageType8Bit};
  CImageDataStore* second = nullptr;
  CImageDataStore* third = nullptr;
  // TRUE makes the store if there is none yet. It holds no samples until Allocate, and so the view
  // still answers null for it.
  ASSERT_TRUE(document_.GetStore(2, &second, TRUE) && second);
  ASSERT_TRUE(document_.GetStore(3, &third, TRUE) && third);
  EXPECT_EQ(view->QueryRecordingData(), nullptr) << "an empty store is no data set";
  // The second store is 8 by 8 and the third 4 by 4, both unlike the 20 by 24 main image, so
  // neither has to match the main size to count as a data set.
  ASSERT_TRUE(second->Allocate(1, 1, 1, 8, 8, types, -1, nullptr));
  ASSERT_TRUE(third->Allocate(1, 1, 1, 4, 4, types, -1, nullptr));
  EXPECT_EQ(view->QueryRecording(), main);
  EXPECT_EQ(view->QueryRecordingData(), second);
  EXPECT_EQ(view->QueryReferenceData(), third);
  EXPECT_FALSE(view->IsShowingRecording());
}
