/*
 * Checks the two-handled range slider on a fixed 236 x 40 client area, so that positions can be
 * worked out by hand. A scale of 400 to 700 over 200 pixels and 10 steps puts the handles' inner
 * lines at x = 78 (step 3) and x = 158 (step 7), numbers that recur in the geometry, painting,
 * dragging and tip tests. Painting is checked pixel by pixel on an off-screen canvas, and input is
 * sent as mouse messages. The parent window records every command it gets together with the range
 * it can read at that moment.
 */
#include "dataserver/toolbars/measure/ZovSlider.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/Afx.h"

namespace {

constexpr UINT kSliderId = 3301;

// The spectral region extraction view stand-in: it holds sliders, sets
// them up from the lambda stack and reads left and right at each command.
class SpectrumWindow : public CFrameWnd {
 public:
  // One received command, with the range as it stood while the command was being handled.
  struct Notice {
    int id;
    HWND from;
    int left, right;
  };
  std::vector<Notice> notices;
  // Not owned; it stays null until the slider has been created, and commands arriving before that
  // record -1 for both ends.
  CZovSlider* slider = nullptr;
  // Reading the slider here, inside the command, proves that it stores the new range before it
  // notifies its parent. The id comes from the low word of wParam and the sender from lParam.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    notices.push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam), slider ? slider->GetLeft() : -1,
                       slider ? slider->GetRight() : -1});
    return TRUE;
  }
};

// A 236 x 40 slider: value area 18..218 (20 pixels a step with 10 steps),
// track 9..227 x 12..28.
class ZovSliderTest : public ReportingTest {
 protected:
  // The parent has to exist before the slider, which is created as its child. Steps 3 and 7 of 10
  // correspond to 490 and 610 on the scale.
  void SetUp() override {
    ReportingTest::SetUp();
    view = new SpectrumWindow;
    ASSERT_TRUE(view->Create(nullptr, "Spectrum", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 200}));
    const RECT at{0, 0, kWidth, kHeight};
    ASSERT_TRUE(slider.Create(view, &at, kSliderId));
    view->slider = &slider;
    slider.SetMinimum(400);
    slider.SetMaximum(700);
    slider.SetStepCount(10);
    slider.SetLeft(3);
    slider.SetRight(7);
    slider.SetRangeColor(RGB(0, 0, 255));
    // Marks the window for repainting, so that a later UpdateWindow paints it with the values set
    // above.
    slider.Invalidate(FALSE);
  }
  // The child goes before its parent. The view is not deleted here because a CFrameWnd deletes
  // itself once its window is destroyed, so the pointer is dead afterwards.
  void TearDown() override {
    slider.DestroyWindow();
    view->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  void Press(int x) { slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 20)); }
  // A negative x survives as the signed 16-bit low word, which is how the drags to -50 and -100 go
  // past the left edge. The y of 20 lies within the track's rows, 12 to 28.
  void MoveTo(int x) { slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), 20)); }
  void Release(int x) { slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 20)); }

  static constexpr int kWidth = 236, kHeight = 40;
  const RECT client{0, 0, kWidth, kHeight};
  SpectrumWindow* view = nullptr;
  CZovSlider slider;
};

}  // namespace

// The track begins half a handle width in, at 9, and the value area a whole one, at 18, leaving
// 236 - 2 * 18 = 200 pixels. Step 3 of 10 is therefore 18 + 60 = 78.
TEST_F(ZovSliderTest, GeometryFollowsTheHandleWidthAndTheStepCount) {
  EXPECT_EQ(slider.GetHandleWidth(), 18);
  const RECT track = slider.TrackRect(client), value = slider.ValueArea(client);
  EXPECT_TRUE(::EqualRect(&track, std::array<RECT, 1>{RECT{9, 12, 227, 28}}.data()));
  EXPECT_EQ(value.left, 18);
  EXPECT_EQ(value.right, 218);
  struct Case {
    int step, x;
  } cases[] = {{0, 18}, {3, 78}, {7, 158}, {10, 218}};
  for (const Case& c : cases) EXPECT_EQ(slider.StepX(client, c.step), c.x) << c.step;
  // The product is formed before the division: step 2 is 18 + 400 / 3 = 151, whereas doubling a
  // truncated 66 would give 150.
  slider.SetStepCount(3);  // 200 / 3 truncated
  EXPECT_EQ(slider.StepX(client, 1), 84);
  EXPECT_EQ(slider.StepX(client, 2), 151);
}

TEST_F(ZovSliderTest, PaintsTicksEveryTenNanometresHandlesAndTheRangeBar) {
  DibCanvas canvas(kWidth, kHeight);
  slider.PaintInto(canvas.Dc(), client);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // Ticks have two thirds of the button face's brightness in each channel.
  const COLORREF tick = RGB(GetRValue(face) * 2 / 3, GetGValue(face) * 2 / 3, GetBValue(face) * 2 / 3);
  // x = 18 + (v - 400) / 300 * 200: the hundreds reach both edges, the fifties
  // start at T / 2 = 6 and end at (H + B) / 2 = 34, the others at 8 and 32.
  struct Tick {
    int value, x, top, bottom;
  } ticks[] = {{400, 18, 0, 40}, {410, 24, 8, 32}, {450, 51, 6, 34}, {500, 84, 0, 40},
               {550, 118, 6, 34}, {600, 151, 0, 40}, {650, 184, 6, 34}, {700, 218, 0, 40}};
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.value);
    if (t.x == 18 || t.x == 218) {
      EXPECT_EQ(canvas.At(t.x, 0), tick);
      continue;
    }
    EXPECT_EQ(canvas.At(t.x, t.top), tick);
    // Rows 11 and 28 lie just outside the track's rows 12 to 27, so the tick must reach it from
    // both sides.
    EXPECT_EQ(canvas.At(t.x, 11), tick);
    EXPECT_EQ(canvas.At(t.x, 28), tick);
    EXPECT_EQ(canvas.At(t.x, t.bottom - 1), tick);
    // Ticks of full height have no row beyond their ends to compare, hence the two conditions.
    if (t.top > 0) EXPECT_EQ(canvas.At(t.x, t.top - 1), face);
    if (t.bottom < kHeight) EXPECT_EQ(canvas.At(t.x, t.bottom), face);
  }
  EXPECT_EQ(canvas.At(30, 5), face) << "no tick between 410 and 420 at 27";
  // The black lines at x1 = 78 and x2 = 158 over the whole height, the bar
  // between them from T + 2 to B - 2, the raised handles beside them.
  for (int y : {0, 20, 39}) {
    if (y != 20) EXPECT_EQ(canvas.At(78, y), RGB(0, 0, 0)) << "the bar covers it in its rows";
    EXPECT_EQ(canvas.At(158, y), RGB(0, 0, 0));
  }
  EXPECT_EQ(canvas.At(78, 20), RGB(0, 0, 255));
  // The bar fills rows 14 to 25, so row 13 is the first above it that must not be blue.
  EXPECT_EQ(canvas.At(118, 14), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(118, 25), RGB(0, 0, 255));
  EXPECT_NE(canvas.At(118, 13), RGB(0, 0, 255));
  // Each handle is 18 wide and lies outside the range: 69 is 78 - 9 and 167 is 158 + 9, the middle
  // of each.
  EXPECT_EQ(canvas.At(69, 20), face) << "inside the left handle";
  EXPECT_EQ(canvas.At(167, 20), face) << "inside the right handle";
  EXPECT_EQ(canvas.At(61, 7), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised: light at the top left";
}

// Ticks depend on the minimum and maximum, so they remain, while handles, lines and bar need
// steps. x = 118 would normally grab the range; here the press does not even take the capture.
TEST_F(ZovSliderTest, WithoutStepsOnlyTheTicksAreDrawnAndAPressDoesNothing) {
  slider.SetStepCount(0);
  DibCanvas canvas(kWidth, kHeight);
  slider.PaintInto(canvas.Dc(), client);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_NE(canvas.At(84, 0), face) << "tick at 500";
  for (int x = 20; x < 216; ++x) ASSERT_NE(canvas.At(x, 20), RGB(0, 0, 255)) << x;
  EXPECT_NE(canvas.At(78, 0), RGB(0, 0, 0));
  Press(118);
  EXPECT_EQ(slider.GetDragMode(), CZovSlider::kDragNone);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ZovSliderTest, ANarrowScaleHasNoTicks) {
  slider.SetMinimum(500);
  // With a scale just 1 wide not even 500, a multiple of ten, gets a tick. Row 2 then shows bare
  // face apart from the two black handle lines.
  slider.SetMaximum(501);
  DibCanvas canvas(kWidth, kHeight);
  slider.PaintInto(canvas.Dc(), client);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (int x = 0; x < kWidth; ++x)
    if (x != 78 && x != 158) ASSERT_EQ(canvas.At(x, 2), face) << x;
}

// The distance between the press and the handle's line is kept during a drag: pressing at 70 is 8
// left of 78, so moving to 200 puts the line near 208. With the 9 added, (217 - 18) / 20 truncates
// to step 9. A range drag from 118 to 158 is 40 pixels, or two steps, turning 3..7 into 5..9.
TEST_F(ZovSliderTest, DraggingMovesTheHandlesAndTellsTheView) {
  struct Case {
    const char* what;
    int press, mode, to, left, right;
  } cases[] = {
      // offset -8: s(200 + 8 + 9) = 9; the right handle is pushed along.
      {"left handle past the right", 70, CZovSlider::kDragLeft, 200, 9, 9},
      {"left handle before the start", 70, CZovSlider::kDragLeft, -50, 0, 7},
      // offset 2: s(20 - 2 + 9) = 0; the left handle is pushed along.
      {"right handle past the left", 160, CZovSlider::kDragRight, 20, 0, 0},
      {"right handle beyond the end", 160, CZovSlider::kDragRight, 400, 3, 10},
      // grabbed in the middle: the width of 4 is kept at both ends.
      {"range against the end", 118, CZovSlider::kDragRange, 300, 6, 10},
      {"range against the start", 118, CZovSlider::kDragRange, -100, 0, 4},
      {"range by two steps", 118, CZovSlider::kDragRange, 158, 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one slider, so each starts from the same range; the notices are cleared
    // after the setters have run.
    slider.SetLeft(3);
    slider.SetRight(7);
    view->notices.clear();
    Press(c.press);
    EXPECT_EQ(slider.GetDragMode(), c.mode);
    EXPECT_EQ(::GetCapture(), slider.m_hWnd);
    MoveTo(c.to);
    EXPECT_EQ(slider.GetLeft(), c.left);
    EXPECT_EQ(slider.GetRight(), c.right);
    // The single notice also shows that the press before the move sent none.
    ASSERT_EQ(view->notices.size(), 1u);
    EXPECT_EQ(view->notices[0].id, static_cast<int>(kSliderId));
    EXPECT_EQ(view->notices[0].from, slider.m_hWnd);
    EXPECT_EQ(view->notices[0].left, c.left) << "the view reads the new range";
    EXPECT_EQ(view->notices[0].right, c.right);
    // Repeating the position must not add the movement again: the range follows from where the
    // cursor is, not from a running sum.
    MoveTo(c.to);
    EXPECT_EQ(view->notices.size(), 1u) << "no change, no command";
    Release(c.to);
    EXPECT_EQ(slider.GetDragMode(), CZovSlider::kDragNone);
    EXPECT_EQ(::GetCapture(), nullptr);
  }
}

TEST_F(ZovSliderTest, APressOutsideTheHandlesAndTheRangeCapturesWithoutDragging) {
  // x = 30 is left of the left handle, which covers 60 to 78.
  Press(30);
  EXPECT_EQ(slider.GetDragMode(), CZovSlider::kDragNone);
  EXPECT_EQ(::GetCapture(), slider.m_hWnd);
  MoveTo(150);
  EXPECT_EQ(slider.GetLeft(), 3);
  EXPECT_TRUE(view->notices.empty());
  // Ends the capture, which would otherwise outlast this test's mouse input.
  Release(150);
}

TEST_F(ZovSliderTest, TheTipShowsTheWavelengthsUnderTheCursor) {
  struct Case {
    int x;
    const char* text;
    bool visible;
  } cases[] = {
      {118, "490 nm - 610 nm", true},  // 400 + 300 * 3 / 10, 400 + 300 * 7 / 10
      {70, "490 nm", true},
      {170, "610 nm", true},
      {30, nullptr, false},
  };
  // The order matters for the last case: by then the tip is showing, so x = 30 proves that it is
  // hidden again while its window still exists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // No button is held, so this is hovering, not a drag.
    slider.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, 20));
    const CCursorTooltip* tip = slider.GetTooltip();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->GetTipWindow(), nullptr);
    EXPECT_EQ(::IsWindowVisible(tip->GetTipWindow()) != FALSE, c.visible);
    if (c.text) EXPECT_STREQ(static_cast<const char*>(tip->GetText()), c.text);
  }
}

// UpdateWindow has the pending paint handled before it returns, so the pixels can be read at once.
// The two points are the middle of the bar and the left handle's black line above the track.
TEST_F(ZovSliderTest, PaintingOnScreenShowsWhatPaintIntoDraws) {
  ::UpdateWindow(slider.m_hWnd);
  HDC dc = ::GetDC(slider.m_hWnd);
  EXPECT_EQ(::GetPixel(dc, 118, 20), RGB(0, 0, 255));
  EXPECT_EQ(::GetPixel(dc, 78, 2), RGB(0, 0, 0));
  ::ReleaseDC(slider.m_hWnd, dc);
}
