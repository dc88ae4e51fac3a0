// The render window frame as a real window over a phantom volume: its
// controls in the layout of the mode, the displays that serve the mode, the
// change analysis as the displays see it (frames done are reported as
// events), and the interaction: drag thresholds, the zoom floor, wheels,
// buttons and the animation tick.
#include "dataserver/render3d/windows/RenderWindowFrame.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/windows/tests/RenderFrameTestSupport.h"

namespace yrel::testing {
namespace {

class RenderWindowFrameTest : public RenderFrameTest {
 protected:
  void Bind() { ASSERT_EQ(frame->SetImageSource(phantom->Image()), S_OK); }
  // Waits for the displays to finish (frames done are events 2, failed 3).
  bool Settle() {
    return PumpUntil([this] { return !frame->IsRendering(); });
  }
  bool Shown(int wheel) { return IsWindowVisible(frame->GetWheel(wheel).GetWindow()) != FALSE; }
  POINT ViewPoint(int x, int y) {
    POINT p{frame->GetLayout().view.left + x, frame->GetLayout().view.top + y};
    ClientToScreen(frame->GetWindow(), &p);
    return p;
  }
  double Element(int row, int column) { return frame->GetPropertyData()->Transformation().GetElement(row, column); }
};

TEST_F(RenderWindowFrameTest, TheControlsAreChildrenInTheLayoutOfTheMode) {
  char name[64] = {};
  GetClassNameA(frame->GetWindow(), name, sizeof name);
  EXPECT_STREQ(name, "YrelRenderWindow");
  EXPECT_EQ(GetParent(frame->GetWindow()), parent);
  for (int i = 0; i < CFrameLayout::kWheelCount; ++i) EXPECT_TRUE(Shown(i)) << i;
  LONG width = 0, height = 0;
  ASSERT_EQ(frame->GetViewSize(&width, &height), S_OK);
  EXPECT_EQ(width, 436);
  EXPECT_EQ(height, 408);
  EXPECT_EQ(frame->GetViewSize(nullptr, &height), E_INVALIDARG);
  EXPECT_STREQ(frame->GetWheel(CFrameLayout::kZoomWheel).GetTooltip().GetText(),
               "Enlarges or reduces the size of the object.");
  EXPECT_TRUE(frame->GetButton(CFrameLayout::kRotateButton).IsChecked()) << "rotate is the first left-drag mode";
  // Modes 0 and 1 cannot turn: only the zoom wheel, and the view takes the height.
  Bind();
  frame->GetPropertyData()->SetRenderMode(1);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  EXPECT_TRUE(Shown(CFrameLayout::kZoomWheel));
  for (int i : {CFrameLayout::kHorizontalWheel, CFrameLayout::kVerticalWheel, CFrameLayout::kPerpendicularWheel})
    EXPECT_FALSE(Shown(i)) << i;
  EXPECT_FALSE(IsWindowVisible(frame->GetButton(CFrameLayout::kFrameButton).GetWindow()));
  EXPECT_TRUE(IsWindowVisible(frame->GetButton(CFrameLayout::kShiftButton).GetWindow()));
  ASSERT_EQ(frame->GetViewSize(&width, &height), S_OK);
  EXPECT_EQ(height, 436);
  frame->GetPropertyData()->SetRenderMode(2);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  EXPECT_TRUE(Shown(CFrameLayout::kVerticalWheel)) << "the rotation wheels are back";
  Settle();
}

TEST_F(RenderWindowFrameTest, UpdateRendersWhatTheChangeNeedsOnTheDisplayOfTheMode) {
  // Without an image nothing is taken over.
  frame->GetPropertyData()->SetRenderMode(3);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  EXPECT_EQ(frame->GetAppliedData().GetRenderMode(), 0);
  Bind();
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  EXPECT_EQ(frame->GetAppliedData().GetRenderMode(), 3);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(PumpUntil([this] { return target.Count(2) == 1; })) << "the first frame is done";
  // Nothing changed: nothing is handed to the display.
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  EXPECT_FALSE(frame->IsRendering());
  // A redraw-only change (mode 3: the inverse scale) renders no frame.
  frame->GetPropertyData()->SetProjectionZoom(1.5);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  EXPECT_FALSE(frame->GetSoftwareDisplay()->IsBusy());
  // A new-frame change renders one.
  frame->GetPropertyData()->SetBrightness(0.5);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(PumpUntil([this] { return target.Count(2) == 2; }));
  EXPECT_EQ(frame->GetHardwareDisplay()->GetWindow(), nullptr) << "no hardware display for software modes";
  EXPECT_GT(frame->GetLastRenderTime(), 0.0);
  for (UINT count : target.counts) EXPECT_EQ(count, 0u) << "events carry no arguments";
  // Mode 4 makes the hardware display, shows it instead and renders there.
  frame->GetPropertyData()->SetRenderMode(4);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  ASSERT_NE(frame->GetHardwareDisplay()->GetWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(frame->GetHardwareDisplay()->GetWindow()));
  EXPECT_FALSE(IsWindowVisible(frame->GetSoftwareDisplay()->GetWindow()));
  ASSERT_TRUE(PumpUntil([this] { return target.Count(2) + target.Count(3) >= 3; })) << "the hardware frame ended";
}

TEST_F(RenderWindowFrameTest, DragsActOnlyBeyondTheirThresholdsAndTheZoomHasAFloor) {
  Bind();
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  Settle();
  const double before = Element(0, 0);
  Mouse(WM_LBUTTONDOWN, ViewPoint(100, 100), MK_LBUTTON);
  ASSERT_EQ(GetCapture(), frame->GetWindow()) << "a press in the view takes the capture";
  target.ids.clear();
  Mouse(WM_MOUSEMOVE, ViewPoint(103, 100), MK_LBUTTON);
  EXPECT_EQ(Element(0, 0), before) << "3 pixels turn nothing";
  EXPECT_TRUE(target.ids.empty());
  Mouse(WM_MOUSEMOVE, ViewPoint(105, 100), MK_LBUTTON);
  EXPECT_NE(Element(0, 0), before) << "5 pixels from the press turn";
  EXPECT_EQ(target.Count(1), 1);
  Mouse(WM_LBUTTONUP, ViewPoint(105, 100));
  Settle();
  // Zoom mode: however far the mouse goes, the scale stays at 0.001 or above.
  frame->OnCommand(CRenderWindowFrame::kZoomModeId, 0);
  EXPECT_EQ(frame->GetLeftDragMode(), CRenderWindowFrame::kModeZoom);
  EXPECT_FALSE(frame->GetButton(CFrameLayout::kRotateButton).IsChecked());
  Mouse(WM_LBUTTONDOWN, ViewPoint(100, 390), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, ViewPoint(100, 10), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, ViewPoint(100, 10));
  EXPECT_DOUBLE_EQ(frame->GetPropertyData()->GetProjectionDistance(), 0.001);
  EXPECT_DOUBLE_EQ(frame->GetPropertyData()->GetProjectionZoom(), 1000.0);
  // A middle-button drag without a press takes nothing.
  const double scale = frame->GetPropertyData()->GetProjectionDistance();
  Mouse(WM_MOUSEMOVE, ViewPoint(100, 100), MK_MBUTTON);
  Mouse(WM_MOUSEMOVE, ViewPoint(100, 10), MK_MBUTTON);
  EXPECT_EQ(frame->GetPropertyData()->GetProjectionDistance(), scale);
  // In mode 1 a rotate drag does nothing.
  frame->OnCommand(CRenderWindowFrame::kRotateModeId, 0);
  frame->GetPropertyData()->SetRenderMode(1);
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  const double turned = Element(0, 0);
  Mouse(WM_LBUTTONDOWN, ViewPoint(100, 100), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, ViewPoint(140, 100), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, ViewPoint(140, 100));
  EXPECT_EQ(Element(0, 0), turned);
  Settle();
}

TEST_F(RenderWindowFrameTest, WheelsTurnAndZoomButtonsSetFlagsAndTheResetGoesBack) {
  Bind();
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  Settle();
  // A drag of the perpendicular wheel turns about the screen normal: 0.2 degrees a pixel.
  CAdjustControl& wheel = frame->GetWheel(CFrameLayout::kPerpendicularWheel);
  RECT r{};
  GetWindowRect(wheel.GetWindow(), &r);
  target.ids.clear();
  Mouse(WM_LBUTTONDOWN, POINT{r.left + 10, r.top + 5}, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, POINT{r.left + 59, r.top + 5}, MK_LBUTTON);
  EXPECT_TRUE(PumpUntil([this] { return target.Count(1) >= 1; }));
  // 49 pixels plus the wheel's starting one: 10 degrees about z.
  EXPECT_NEAR(Element(0, 0), std::cos(10.0 * 3.14159265358979 / 180.0), 1e-9);
  Mouse(WM_LBUTTONUP, POINT{r.left + 59, r.top + 5});
  // The frame button sets the flag.
  frame->GetButton(CFrameLayout::kFrameButton).SetChecked(TRUE);
  frame->OnCommand(CRenderWindowFrame::kFrameButtonId, 0);
  EXPECT_EQ(frame->GetPropertyData()->GetDrawFrame(), 1);
  // The reset goes back to the top view at scale 1.
  frame->GetPropertyData()->SetProjectionDistance(3.0);
  frame->OnCommand(CRenderWindowFrame::kResetButtonId, 0);
  EXPECT_EQ(Element(0, 0), 1.0);
  EXPECT_EQ(frame->GetPropertyData()->GetProjectionDistance(), 1.0);
  EXPECT_EQ(frame->GetPropertyData()->GetProjectionZoom(), 1.0);
  Settle();
}

TEST_F(RenderWindowFrameTest, AWheelTurnInAnimationModeKeepsTurningUntilAClickInTheView) {
  Bind();
  ASSERT_EQ(frame->Update(FALSE, FALSE, FALSE), S_OK);
  Settle();
  frame->GetButton(CFrameLayout::kAnimationButton).SetChecked(TRUE);
  frame->OnCommand(CRenderWindowFrame::kAnimationButtonId, 0);
  EXPECT_EQ(frame->GetPropertyData()->GetAutoRotate(), 1);
  CAdjustControl& wheel = frame->GetWheel(CFrameLayout::kPerpendicularWheel);
  RECT r{};
  GetWindowRect(wheel.GetWindow(), &r);
  Mouse(WM_LBUTTONDOWN, POINT{r.left + 10, r.top + 5}, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, POINT{r.left + 20, r.top + 5}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, POINT{r.left + 20, r.top + 5});
  ASSERT_GT(frame->GetAnimationStep()[0], 0.0);
  EXPECT_EQ(frame->GetAnimationStep()[3], 1.0) << "about the screen normal";
  const double start = Element(0, 1);
  ASSERT_TRUE(PumpUntil([&] { return Element(0, 1) != start; })) << "the timer turns it on";
  // A click without moving stops it.
  Mouse(WM_LBUTTONDOWN, ViewPoint(50, 50), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, ViewPoint(52, 51));
  EXPECT_EQ(frame->GetAnimationStep()[0], 0.0);
  Settle();
}

TEST_F(RenderWindowFrameTest, TheViewShowsTheCursorOfTheDragMode) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  const HCURSOR zoom = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(300));
  const HCURSOR shift = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(301));
  ASSERT_NE(zoom, arrow);
  ASSERT_NE(shift, arrow);
  auto shownAt = [this](POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SetCursor(nullptr);
    EXPECT_EQ(SendMessageA(frame->GetWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(frame->GetWindow()), 1), 1);
    return GetCursor();
  };
  EXPECT_EQ(shownAt(ViewPoint(100, 100)), arrow) << "rotate";
  frame->OnCommand(CRenderWindowFrame::kZoomModeId, 0);
  EXPECT_EQ(shownAt(ViewPoint(100, 100)), zoom);
  frame->OnCommand(CRenderWindowFrame::kShiftModeId, 0);
  EXPECT_EQ(shownAt(ViewPoint(100, 100)), shift);
  POINT strip{10, 10};
  ClientToScreen(frame->GetWindow(), &strip);
  EXPECT_EQ(shownAt(strip), arrow) << "outside the view";
}

}  // namespace
}  // namespace yrel::testing
