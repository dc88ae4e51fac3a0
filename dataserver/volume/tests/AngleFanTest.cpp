/*
 * Checks the fan of view directions without a window: its angle arithmetic, hit testing, mouse
 * drags and drawing. A test sets `views`, `first` and `difference` on a fan, and line i then lies
 * at first + i * difference degrees. Mouse points come from At(), which uses the same centre and
 * direction of angles as the fan in kRect, so hits and drags can be stated in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/volume/AngleFan.h"

namespace {

constexpr RECT kRect{0, 0, 200, 200};  // centre 100, 100; lines 90 long

// The point at `degrees` and `radius` from the centre, as the fan draws it.
POINT At(double degrees, double radius) {
  // Sine goes to x and cosine to y, so 0 degrees points down the screen and 90 degrees right:
  // At(90, 50) is (150, 100).
  const double a = degrees * std::numbers::pi / 180;
  return POINT{static_cast<LONG>(std::lround(100 + radius * std::sin(a))),
               static_cast<LONG>(std::lround(100 + radius * std::cos(a)))};
}

TEST(AngleFan, QuickButtonsKeepTheFanToOneTurn) {
  struct Case {
    double difference;
    int views;
    bool panorama;
    double expected;
  };
  // SetViews only lowers a difference that exceeds one turn: 50 * 8 is 400, so it becomes 360 / 8
  // = 45, while 40 * 8 = 320 stays. Panorama spreads the views over the full turn, 360 / 16 =
  // 22.5; with 0 views there is nothing to divide by and 10 stays.
  const Case cases[] = {{50, 8, false, 45}, {40, 8, false, 40}, {10, 16, true, 22.5}, {10, 12, true, 30},
                        {10, 0, true, 10}};
  for (const Case& c : cases) {
    CAngleFan fan;
    fan.difference = c.difference;
    fan.SetViews(c.views);
    if (c.panorama) fan.Panorama();
    EXPECT_DOUBLE_EQ(fan.difference, c.expected) << c.views;
    EXPECT_EQ(fan.views, c.views);
  }
}

TEST(AngleFan, HitsTheNearestLineInsideTheDisc) {
  CAngleFan fan;
  fan.views = 4, fan.first = 10, fan.difference = 90;
  struct Case {
    POINT point;
    int line;
  };
  // Lines lie at 10, 100, 190 and 280 degrees. The misses are a point 1 pixel from the centre, one
  // beyond the 90 pixel radius and one outside the rectangle.
  const Case cases[] = {{At(12, 50), 0}, {At(95, 80), 1}, {At(190, 30), 2}, {At(280, 60), 3},
                        {At(100, 1), -1}, {At(100, 95), -1}, {POINT{250, 100}, -1}};
  for (const Case& c : cases) EXPECT_EQ(fan.HitTestAngle(c.point, kRect), c.line) << c.point.x << "," << c.point.y;
  fan.difference = 0.0001;
  EXPECT_EQ(fan.HitTestAngle(At(200, 50), kRect), 0) << "a fan of one direction";
}

TEST(AngleFan, DragsMoveTheFirstTheLastOrOneLine) {
  CAngleFan fan;
  fan.views = 5, fan.first = 0, fan.difference = 30;  // lines at 0 .. 120
  // The last line (second half): only the difference changes.
  ASSERT_TRUE(fan.BeginDrag(At(90, 50), kRect, true));
  fan.DragTo(At(160, 50), kRect);
  fan.EndDrag();
  EXPECT_NEAR(fan.first, 0, 1e-6);
  EXPECT_NEAR(fan.difference, 40, 0.5);
  // The first line: the last line stays where it was.
  const double last = fan.first + 4 * fan.difference;
  // With the last line held at 160 and the first moved to 40, the difference becomes (160 - 40) /
  // 4 = 30.
  ASSERT_TRUE(fan.BeginDrag(At(1, 50), kRect, true));
  fan.DragTo(At(40, 50), kRect);
  EXPECT_NEAR(fan.first, 40, 0.5);
  EXPECT_NEAR(fan.first + 4 * fan.difference, last, 0.5);
  fan.EndDrag();
  // The right button turns the whole fan with line 2.
  const double difference = fan.difference;
  const double line2 = fan.first + 2 * difference;
  ASSERT_TRUE(fan.BeginDrag(At(line2, 50), kRect, false));
  fan.DragTo(At(line2 + 20, 50), kRect);
  EXPECT_NEAR(fan.first + 2 * fan.difference, line2 + 20, 0.5);
  EXPECT_DOUBLE_EQ(fan.difference, difference);
  EXPECT_FALSE(fan.BeginDrag(POINT{5, 5}, kRect, true)) << "outside the disc";
}

TEST(AngleFan, DrawsOneLinePerView) {
  CAngleFan fan;
  fan.views = 2, fan.first = 0, fan.difference = 90;
  DibCanvas canvas(200, 200);
  fan.Draw(canvas.Dc(), kRect, RGB(192, 192, 192));
  EXPECT_EQ(canvas.At(100, 150), RGB(0, 0, 0)) << "0 degrees points down";
  EXPECT_EQ(canvas.At(150, 100), RGB(0, 0, 0)) << "90 degrees points right";
  EXPECT_EQ(canvas.At(50, 100), RGB(192, 192, 192));
  EXPECT_EQ(canvas.At(100, 50), RGB(192, 192, 192));
}

}  // namespace
