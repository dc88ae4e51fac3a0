// The cut view: its centre starts in the middle of the stack unless one was
// set, its angles start at 0, the bar's values reach the display (angles
// turned against the bar's), and only points in the image give positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/volume/CutDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/modes/RecordingViewSections.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Opening the window is left to the tests, so that they can change the recording or the display's
// parameters first.
class CutViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    // One channel, one time point, 6 planes, 20 lines and 24 samples. In x, y, z the extent is 24,
    // 20, 6, from which the expected positions below follow.
    Fill(document_, 1, 1, 6, 20, 24);
  }
  void TearDown() override {
    // The document is a member, so it must outlive its window: auto-delete goes off before the
    // frame is destroyed.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Expects that no image window is open. Tests that open one more than once destroy the old frame
  // before they call this.
  void Open() {
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeCut, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewSections*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
  }
  // Fetches the display's parameters anew on each call and gives them by reference, so a test can
  // both set and read them.
  CDisplayParameters& Parameters() { return document_.ViewManager().GetImageDisplay()->Parameters(); }
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewSections* view_ = nullptr;
};

}  // namespace

TEST_F(CutViewTest, TheCentreStartsInTheMiddleUnlessSetAndTheAnglesAtZero) {
  // Half the extent in each direction gives the first centre: 24 / 2, 20 / 2 and 6 / 2 are 12, 10
  // and 3. The second must be taken over as it was set.
  struct Case {
    const char* name;
    bool set;
    int x, y, z;
  } cases[] = {{"no centre yet", false, 12, 10, 3}, {"a centre from the sections view", true, 4, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no window in the first round. In the second, the one left from the first is closed,
    // with the document kept for reuse.
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) {
      document_.SetAutoDelete(FALSE);
      frame->DestroyWindow();
    }
    // The shared display keeps the position the last view left it at.
    CDisplayParameters& shared = document_.ViewManager().GetImageDisplay()->Parameters();
    // Zero in the three positions stands for no centre set. The calls go z, y, x, while the table
    // lists x, y, z.
    shared.SetSectionZ(c.set ? 2 : 0);
    shared.SetSectionY(c.set ? 3 : 0);
    shared.SetSectionX(c.set ? 4 : 0);
    // Leaves other angles in the display before the view opens, so the zeros checked below must
    // come from opening the cut view.
    Parameters().m_realValues[0] = 10, Parameters().m_realValues[1] = 20;
    Open();
    int x, y, z;
    view_->GetCentre(&x, &y, &z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
    EXPECT_EQ(view_->GetTipAngle(), 0.0);
    EXPECT_EQ(view_->GetTurnAngle(), 0.0);
  }
}

TEST_F(CutViewTest, TheBarsValuesReachTheDisplay) {
  Open();
  view_->SetTipFromBar(30);
  view_->SetTurnFromBar(-45);
  view_->SetInterpolation(TRUE);
  // The bar counts from 1 and the view from 0, so 5, 6, 1 must come out as 4, 5, 0.
  view_->SetCentreFromBar(5, 6, 1);
  Parameters().m_displayMode = CDisplayParameters::kModeFlag | 0x30;
  // The parameters are read after this call. The bar's tip of 30 must then stand there as -30 and
  // its turn of -45 as 45.
  ASSERT_TRUE(view_->SelectImageCell(0));
  CDisplayParameters& p = Parameters();
  EXPECT_EQ(p.m_displayMode, CDisplayParameters::kModeFlag | CRecordingViewSections::kObliqueCut) << "mono kept";
  EXPECT_EQ(p.m_realValues[0], -30.0) << "tip against the bar";
  EXPECT_EQ(p.m_realValues[1], 45.0);
  EXPECT_EQ(p.m_furtherFlag, 1);
  EXPECT_EQ((std::vector<int>{p.m_integers[0], p.m_integers[1], p.m_integers[2]}), (std::vector<int>{4, 5, 0}));
  int x, y, z;
  view_->GetCentre(&x, &y, &z);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{4, 5, 0})) << "the bar shows 1-based values";
  // Switches back from TRUE, so the getter is seen to follow the setter in both directions.
  view_->SetInterpolation(FALSE);
  EXPECT_FALSE(view_->GetInterpolation());
}

TEST_F(CutViewTest, TheCutBarShowsTheCutAndItsClickedButtonsMoveIt) {
  CImageDataStore* store = document_.PeekMainStore();
  // Set before the window opens, because the bar is checked right after opening. The sizes appear
  // there multiplied by a million: 0.5e-6 becomes 0.5.
  store->SetVoxelSize(0.5e-6, 0.25e-6, 2e-6);
  Open();
  auto* bar = view_->GetBar<CCutDialogBar>(kBarCut);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->m_hWnd, nullptr) << "the cut mode shows its bar";
  // The stack's extent, the centre and the angles as the view has them.
  EXPECT_EQ((std::vector<int>{bar->m_maximum[0], bar->m_maximum[1], bar->m_maximum[2]}), (std::vector<int>{24, 20, 6}));
  EXPECT_EQ((std::vector<double>{bar->m_scale[0], bar->m_scale[1], bar->m_scale[2]}),
            (std::vector<double>{0.5, 0.25, 2.0}));
  EXPECT_EQ((std::vector<int>{bar->GetIndex(CCutDialogBar::kX), bar->GetIndex(CCutDialogBar::kY),
                              bar->GetIndex(CCutDialogBar::kZ)}),
            (std::vector<int>{12, 10, 3}));

  // Moves the cut away from its opening state, so that the reset further down has something to
  // undo. Plane 6 on the bar is index 5.
  view_->SetCentreFromBar(2, 3, 6);
  view_->SetTipFromBar(30);
  // Brings the view's values to the bar, where the two checks below look for them.
  view_->ResetDisplay();
  ASSERT_EQ(bar->GetIndex(CCutDialogBar::kZ), 5);
  ASSERT_EQ(bar->GetPitch(), 30);
  ClickToolbarButton(bar->m_resetAll, kCmdCutResetAll);
  int x, y, z;
  view_->GetCentre(&x, &y, &z);
  // Not the opening centre of 12, 10, 3: the indexes run 0 to 23, 0 to 19 and 0 to 5, and their
  // middles in whole numbers are 11, 9 and 2.
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{11, 9, 2})) << "the middle of each range";
  EXPECT_EQ(view_->GetTipAngle(), 0.0);

  EXPECT_FALSE(view_->GetInterpolation());
  ClickToolbarButton(bar->m_trilinear, kCmdCutTrilinear);
  EXPECT_TRUE(view_->GetInterpolation());
}

TEST_F(CutViewTest, OnlyAPointInTheImageGivesAPosition) {
  Open();
  ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
  // At index 1 a sample is two pixels wide and high, which the factor 2 in the points below relies
  // on.
  view_->SetZoomIndex(1);
  ASSERT_TRUE(view_->CalcImageLayout());
  const RECT cell = view_->GetCellRects().at(0);
  // The outputs start at values the call must replace: the channel starts at 0, so the -1 expected
  // below has to come from HitTest.
  int x = -1, y = -1, z = -1, t = -1, channel = 0;
  const POINT inside{cell.left + 2 * 7 + 1, cell.top + 2 * 4 + 1};
  ASSERT_TRUE(view_->HitTest(&inside, &x, &y, &z, &t, &channel));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 4);
  // With both angles at 0 the cut lies in one plane, so z is that of the centre wherever the point
  // is.
  EXPECT_EQ(z, 3) << "the centre's plane";
  EXPECT_EQ(channel, -1);
  const POINT outside{cell.left - 3, cell.top};
  EXPECT_FALSE(view_->HitTest(&outside, &x, &y, &z, &t, &channel));
}

// The status line tells the voxel under the mouse and its value.
TEST_F(CutViewTest, TheStatusLineTellsTheVoxelUnderTheMouse) {
  Open();
  ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
  view_->SetZoomIndex(1);
  ASSERT_TRUE(view_->CalcImageLayout());
  const RECT cell = view_->GetCellRects().at(0);
  int value = -1;
  ASSERT_TRUE(document_.PeekMainStore()->GetPixelValue(value, 0, 0, 3, 4, 7));
  const std::string expected = ", Intensity (8,5,4) Ch1: " + std::to_string(value);
  const std::string line = StatusLineWithMouseAt(view_, POINT{cell.left + 2 * 7 + 1, cell.top + 2 * 4 + 1});
  // Compares just the end of the line, since other text comes before the position. The size test
  // comes first, so the start of the comparison cannot fall below zero.
  EXPECT_TRUE(line.size() > expected.size() && line.compare(line.size() - expected.size(), expected.size(), expected) == 0)
      << line;
}

TEST_F(CutViewTest, AHotSpotSetOnTheViewMovesTheCutBar) {
  Open();
  auto* bar = view_->GetBar<CCutDialogBar>(kBarCut);
  ASSERT_NE(bar, nullptr);
  // The last three arguments run z, y, x, so the bar must show x 9, y 7 and z 4.
  ASSERT_EQ(view_->SetHotSpot(0, 0, 4, 7, 9), 1);
  EXPECT_EQ((std::vector<int>{bar->GetIndex(CCutDialogBar::kX), bar->GetIndex(CCutDialogBar::kY),
                              bar->GetIndex(CCutDialogBar::kZ)}),
            (std::vector<int>{9, 7, 4}));
  // Past the stack the hot spot stops at its last voxel, and so does the bar.
  ASSERT_EQ(view_->SetHotSpot(0, 0, 50, 50, 50), 1);
  // A position of 50 in each direction stops at the extent less one: 24 - 1, 20 - 1 and 6 - 1.
  EXPECT_EQ((std::vector<int>{bar->GetIndex(CCutDialogBar::kX), bar->GetIndex(CCutDialogBar::kY),
                              bar->GetIndex(CCutDialogBar::kZ)}),
            (std::vector<int>{23, 19, 5}));
}

TEST_F(CutViewTest, TheTimeSliderCutsItsTimePointAndKeepsTheCentre) {
  // Replaces the single time point from SetUp with three, before the window opens.
  Fill(document_, 1, 3, 6, 20, 24);
  Open();
  // The centre differs from the default, so a cut that fell back to the middle when the time
  // changes would show in the last check.
  view_->SetCentreFromBar(5, 6, 2);
  ClickToolbarButton(view_->GetBars()->Select()->m_tools, kCmdShowSliceBar);
  CSliceDialogBar* slice = view_->GetBars()->Slice();
  ASSERT_NE(slice, nullptr);
  ASSERT_TRUE(slice->m_hWnd && ::IsWindowVisible(slice->m_hWnd)) << "a time series shows the slice bar in the cut mode";
  // The second slider is the one for time. The checks follow after the command sent to the view
  // below.
  slice->SetSecondSliderPos(2);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 2730, 0);
  EXPECT_EQ(view_->GetTimePositionOfHotSpot(), 2);
  // The view's own time position and the one the display draws are separate values, and both must
  // follow the slider.
  EXPECT_EQ(Parameters().m_timeIndex, 2) << "the display cuts time point 2";
  int x, y, z;
  view_->GetCentre(&x, &y, &z);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{4, 5, 1}));
}

TEST_F(CutViewTest, TheFirstWindowMayShrinkToTheSmallestZoom) {
  Open();
  // The x-y view of this stack would not go below its fit index of 2.
  EXPECT_EQ(view_->GetFitZoomIndex(), -4);
}

TEST_F(CutViewTest, ItsBarsOfferNoAnimationAndTheSliceBarOnlyForATimeSeries) {
  // The number of time points and whether the slice bar's button is expected to be enabled; one
  // time point leaves its slider nothing to choose.
  struct Case {
    const char* name;
    int times;
    bool slice;
  } cases[] = {{"a stack", 1, false}, {"a stack in time", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) {
      document_.SetAutoDelete(FALSE);
      frame->DestroyWindow();
    }
    // The recording is refilled while no window is open, so the bars are set up for the new number
    // of time points.
    Fill(document_, 1, c.times, 6, 20, 24);
    Open();
    CImageWindowBars* bars = view_->GetBars();
    ASSERT_NE(bars, nullptr);
    CKqvToolbarControl& tools = bars->Select()->m_tools;
    EXPECT_EQ(tools.IsButtonEnabled(kCmdShowSliceBar) != FALSE, c.slice);
    EXPECT_FALSE(tools.IsButtonEnabled(kCmdAnimationDialog)) << "a cut is not animated";
    EXPECT_FALSE(tools.IsButtonEnabled(kCmdShowOverlayBar));
    EXPECT_FALSE(tools.IsButtonEnabled(kCmdCropScanArea));
    EXPECT_TRUE(tools.IsButtonEnabled(kCmdShowChannelsBar));
    auto* part = dynamic_cast<CImageWindowManager*>(document_.ViewManager().GetWindowPart());
    ASSERT_NE(part, nullptr);
    // The tool window must be refused as well as the button on the bar, since both lead to the
    // animation.
    EXPECT_FALSE(part->IsToolWindowEnabled(kToolAnimation));
  }
}

TEST_F(CutViewTest, AResetCutsTheTimePointTheTimeSliderNames) {
  Fill(document_, 1, 3, 6, 20, 24);
  Open();
  CSliceDialogBar* slice = view_->GetBars()->Slice();
  ASSERT_NE(slice, nullptr);
  // Goes to 2 and back to 0, so the reset must follow the slider down as well as up.
  for (int t : {2, 0}) {
    SCOPED_TRACE(t);
    // No command is sent to the view here: the reset itself has to pick up the slider's position.
    slice->SetSecondSliderPos(t);
    view_->ResetDisplay();
    EXPECT_EQ(view_->GetTimePositionOfHotSpot(), t);
    EXPECT_EQ(Parameters().m_timeIndex, t);
  }
}

TEST_F(CutViewTest, AChannelUpdateShowsTheCutOnTheCutBarAgain) {
  Open();
  auto* bar = view_->GetBar<CCutDialogBar>(kBarCut);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetIndex(CCutDialogBar::kX), 12);
  // Changes the bar's fields alone. The cut stays at 12 with a tip of 0, and the update must write
  // those values over the bar's and not take the bar's into the view.
  bar->SetXPos(1);
  bar->SetPitch(20);
  ASSERT_TRUE(view_->UpdateChannelControls());
  EXPECT_EQ(bar->GetIndex(CCutDialogBar::kX), 12) << "the centre again";
  EXPECT_EQ(bar->GetPitch(), 0);
  int x, y, z;
  view_->GetCentre(&x, &y, &z);
  EXPECT_EQ(x, 12) << "the cut stays where it was";
}

TEST_F(CutViewTest, TheBackgroundIsNotErasedBeforeThePaint) {
  Open();
  // Fills the client area with a known colour, so any erasing shows as a changed pixel.
  FillClientWithSentinel(view_->m_hWnd);
  HDC hdc = ::GetDC(view_->m_hWnd);
  // A nonzero answer tells Windows that the background is dealt with, so it is not erased again at
  // the next paint.
  EXPECT_NE(::SendMessage(view_->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 0);
  ::ReleaseDC(view_->m_hWnd, hdc);
  EXPECT_EQ(CaptureClient(view_->m_hWnd).At(2, 2), kSentinelColour) << "the paint draws every pixel";
}

TEST_F(CutViewTest, InMouseZoomTheCursorOverTheCutIsTheZoomCursor) {
  Open();
  ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
  view_->SetZoomIndex(1);
  ASSERT_TRUE(view_->CalcImageLayout());
  // With the angles at 0 and one channel, the first cell is the whole image, so its rectangle is
  // where the zoom cursor is expected.
  ExpectTheZoomCursorOnlyOverTheImageInMouseZoom(view_, view_->GetCellRects().at(0));
}
