// The thumb wheel: its scale follows its length, drags add up the pixels
// moved (plus the one pixel it starts with) and notify the parent per step
// and on a release after moving, and the ribs are drawn in light order
// with the greys of their angles.
#include "dataserver/render3d/controls/AdjustControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dataserver/render3d/controls/tests/ControlTestSupport.h"

namespace yrel::testing {
namespace {

class AdjustControlTest : public ControlTest {
 protected:
  // The wheel at (20, 30) of the parent, `width` x `height`.
  void Make(BOOL upright, int width, int height) {
    ASSERT_EQ(wheel.Create(parent, RECT{20, 30, 20 + width, 30 + height}, 3, upright, "Turns"), S_OK);
    ASSERT_EQ(wheel.PlaceControl(20, 30, 20 + width, 30 + height, TRUE), S_OK);
    PumpMessages();
    CommandLog().clear();
  }
  POINT At(int x, int y) const { return OnParent(20 + x, 30 + y); }
  CAdjustControl wheel;
};

TEST_F(AdjustControlTest, TheScaleFollowsTheLengthAlongTheWheel) {
  const struct {
    BOOL upright;
    int width, height, length;
  } cases[] = {{FALSE, 100, 28, 100}, {TRUE, 28, 60, 60}};
  for (const auto& c : cases) {
    CAdjustControl each;
    ASSERT_EQ(each.Create(parent, RECT{0, 0, c.width, c.height}, 3, c.upright, "x"), S_OK);
    ASSERT_EQ(each.PlaceControl(0, 0, c.width, c.height, TRUE), S_OK);
    PumpMessages();
    EXPECT_NEAR(each.GetDegreesPerPixel(), 360.0 / (std::numbers::pi * c.length), 1e-12);
    DestroyWindow(each.GetWindow());
  }
  EXPECT_NEAR(360.0 / (std::numbers::pi * 100), 1.146, 1e-3);
}

TEST_F(AdjustControlTest, ADragAddsUpThePixelsAndNotifiesEachStepAndTheRelease) {
  Make(FALSE, 100, 28);
  const LPARAM self = reinterpret_cast<LPARAM>(wheel.GetWindow());
  Mouse(WM_LBUTTONDOWN, At(10, 5), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, At(15, 9), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, At(22, 20), MK_LBUTTON);
  EXPECT_EQ(CommandLog(), (std::vector<Command>{{3, 0, self}, {3, 0, self}}));
  EXPECT_DOUBLE_EQ(wheel.TakeMovement(), 12.0 + 1.0) << "the first reading carries the starting pixel";
  Mouse(WM_MOUSEMOVE, At(18, 20), MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wheel.TakeMovement(), -4.0);
  EXPECT_DOUBLE_EQ(wheel.TakeMovement(), 0.0);
  Mouse(WM_LBUTTONUP, At(18, 20));
  EXPECT_EQ(CommandLog().back(), (Command{3, 1, self}));
  EXPECT_EQ(CommandLog().size(), 4u);
  EXPECT_NEAR(wheel.GetAngle(), 8.0 * 360.0 / (std::numbers::pi * 100), 1e-9);
  // Moves without the capture change nothing.
  Mouse(WM_MOUSEMOVE, At(40, 20), MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wheel.TakeMovement(), 0.0);
  EXPECT_EQ(CommandLog().size(), 4u);
}

TEST_F(AdjustControlTest, AnUprightWheelTakesTheVerticalMovementOnly) {
  Make(TRUE, 28, 90);
  wheel.TakeMovement();
  Mouse(WM_LBUTTONDOWN, At(5, 40), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, At(20, 33), MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wheel.TakeMovement(), -7.0);
  Mouse(WM_LBUTTONUP, At(20, 33));
}

TEST_F(AdjustControlTest, APressAndReleaseWithoutMovingSendsNothing) {
  Make(FALSE, 100, 28);
  Mouse(WM_LBUTTONDOWN, At(10, 5), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, At(10, 5));
  EXPECT_TRUE(CommandLog().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AdjustControlTest, RibBandsAreDrawnFromBothEdgesTowardsTheViewer) {
  const struct {
    double angle;
    std::vector<double> starts;
  } cases[] = {
      {5.0, {-15, -5, 5, 15, 25, 35, 45, 55, 65, 75, 85, 175, 165, 155, 145, 135, 125, 115, 105, 95}},
      {0.0, {-10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 180, 170, 160, 150, 140, 130, 120, 110, 100, 90}},
      {-3.0, {-13, -3, 7, 17, 27, 37, 47, 57, 67, 77, 87, 177, 167, 157, 147, 137, 127, 117, 107, 97}},
      {372.0, {-18, -8, 2, 12, 22, 32, 42, 52, 62, 72, 82, 172, 162, 152, 142, 132, 122, 112, 102, 92}},
  };
  for (const auto& c : cases) {
    double starts[64];
    int count = 0;
    CAdjustControl::BandStarts(c.angle, starts, &count);
    ASSERT_EQ(static_cast<size_t>(count), c.starts.size()) << c.angle;
    for (int i = 0; i < count; ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-9) << c.angle << " band " << i;
  }
}

TEST_F(AdjustControlTest, TheFaceShowsTheGreysOfTheBandsFacingTheViewer) {
  Make(FALSE, 102, 28);
  Picture picture(102, 28);
  ASSERT_EQ(wheel.Paint(picture.Dc()), S_OK);
  // The face is (2, 2)-(100, 26); the band from 80 to 90 degrees ends at its
  // middle, x = trunc(2 + 97 / 2) = 50, where its ridge lines stand; the band
  // from 90 to 100 degrees, drawn last, fills from x = 52.
  auto grey = [](int v) { return RGB(v, v, v); };
  const double deg = std::numbers::pi / 180.0;
  EXPECT_EQ(picture.At(50, 14), grey(64 + static_cast<int>(191 * std::cos(20 * deg))));
  EXPECT_EQ(picture.At(51, 14), grey(64 + static_cast<int>(64 * std::cos(20 * deg))));
  EXPECT_EQ(picture.At(53, 14), grey(96 + static_cast<int>(96 * std::cos(35 * deg))));
  EXPECT_EQ(picture.At(53, 2), RGB(127, 127, 127)) << "the band's side line";
  for (int x = 2; x < 100; ++x) {
    const COLORREF c = picture.At(x, 14);
    EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << "grey at " << x;
    EXPECT_NE(c, RGB(1, 2, 3)) << "painted at " << x;
  }
}

}  // namespace
}  // namespace yrel::testing
