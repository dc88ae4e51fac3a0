// The pseudo-3D projection against a direct rotation, its fit and inverse,
// its refusals and its stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/topography/SurfaceProjection.h"

namespace {

// The rotation of the view written out: turn about the vertical, then tip.
void Rotate(double tip, double turn, double x, double y, double z, double* sx, double* depth, double* sy) {
  const double degree = std::acos(-1.0) / 180;
  const double t = turn * degree, r = tip * degree;
  // Turned: x' along the screen, y' into the picture.
  const double xt = std::cos(t) * x + std::sin(t) * y;
  // Depth grows toward the viewer. With turn 0 this gives -y, so y = 0 has the largest depth and
  // lies nearest, and higher y lies further into the picture.
  const double yt = std::sin(t) * x - std::cos(t) * y;  // toward the viewer is -y
  *sx = xt;
  *depth = yt * std::cos(r) + z * std::sin(r);
  *sy = yt * std::sin(r) - z * std::cos(r);
}

}  // namespace

TEST(SurfaceProjection, ItIsARotationScaledAndCentredIntoItsTarget) {
  struct Case {
    double tip, turn;
  } cases[] = {{20, 30}, {90, 0}, {45, -120}, {0, 10}, {70, 209}};
  for (const Case& c : cases) {
    CSurfaceProjection p;
    ASSERT_TRUE(p.SetTipAngle(c.tip) && p.SetTurnAngle(c.turn));
    ASSERT_TRUE(p.SetXRange(0, 40) && p.SetYRange(0, 30) && p.SetZRange(0, 256));
    ASSERT_TRUE(p.SetScales(1, 2, 0.1));
    // The target is 400 by 300 pixels with its centre at (210, 170), which is why the lowest and
    // highest projected coordinates must add up to 420 and 340 below.
    ASSERT_TRUE(p.SetTargetRect(RECT{10, 20, 410, 320}));
    // The fit factor: the box's extent against the target.
    double xs[8], ys[8];
    int k = 0;
    for (double x : {0.0, 40.0})
      for (double y : {0.0, 30.0})
        for (double z : {0.0, 256.0}) {
          double sx, d, sy;
          Rotate(c.tip, c.turn, x * 1, y * 2, z * 0.1, &sx, &d, &sy);
          xs[k] = sx, ys[k] = sy, ++k;
        }
    const double xw = *std::max_element(xs, xs + 8) - *std::min_element(xs, xs + 8);
    const double yw = *std::max_element(ys, ys + 8) - *std::min_element(ys, ys + 8);
    // One factor serves both axes, so the larger ratio decides. At tip 90 and turn 0 the scaled
    // box is 40 wide and 60 high: 40 / 400 = 0.1 and 60 / 300 = 0.2 give H = 0.2, and the box
    // fills 200 by 300 pixels.
    const double H = std::max(xw / 400, yw / 300);
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    for (double x : {0.0, 40.0})
      for (double y : {0.0, 30.0})
        for (double z : {0.0, 256.0}) {
          lowX = std::min(lowX, p.ProjectX(x, y, z)), highX = std::max(highX, p.ProjectX(x, y, z));
          lowY = std::min(lowY, p.ProjectY(x, y, z)), highY = std::max(highY, p.ProjectY(x, y, z));
        }
    SCOPED_TRACE(std::to_string(c.tip) + ", " + std::to_string(c.turn));
    EXPECT_NEAR(lowX + highX, 420, 1e-9) << "centred";
    EXPECT_NEAR(lowY + highY, 340, 1e-9);
    EXPECT_LE(highX - lowX, 400 + 1e-9) << "inside the target";
    EXPECT_LE(highY - lowY, 300 + 1e-9);
    // Only the axis that decided H reaches the target's edges; the other may stay short, so either
    // one is enough.
    EXPECT_TRUE(std::fabs(highX - lowX - 400) < 1e-9 || std::fabs(highY - lowY - 300) < 1e-9) << "touching it";
    const double points[2][3] = {{7, 11, 99}, {33, 2, 0}};
    for (const double* point : points) {
      double sx, d, sy;
      Rotate(c.tip, c.turn, point[0], 2 * point[1], 0.1 * point[2], &sx, &d, &sy);
      // Subtracting the projected origin removes the centring offset and leaves the rotated,
      // scaled vector. Depth is compared further down without this subtraction because it carries
      // no offset.
      const double ox = p.ProjectX(point[0], point[1], point[2]) - p.ProjectX(0, 0, 0);
      const double oy = p.ProjectY(point[0], point[1], point[2]) - p.ProjectY(0, 0, 0);
      EXPECT_NEAR(ox, sx / H, 1e-9);
      EXPECT_NEAR(oy, sy / H, 1e-9);
      EXPECT_NEAR(p.ProjectDepth(point[0], point[1], point[2]), d / H, 1e-9) << "no depth offset";
      // The inverse maps the screen point and its depth back.
      const double X = p.ProjectX(point[0], point[1], point[2]), D = p.ProjectDepth(point[0], point[1], point[2]),
                   Y = p.ProjectY(point[0], point[1], point[2]);
      // Row i of the inverse yields data coordinate i (x, y, z), and its columns take screen x,
      // depth and screen y in that order. Swapping depth and screen y here would mix up the
      // result.
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p.Inverse(i, 0) * X + p.Inverse(i, 1) * D + p.Inverse(i, 2) * Y + p.InverseOffset(i), point[i], 1e-9);
    }
    EXPECT_NEAR(p.XUnitLength(), std::hypot(p.Matrix(0, 0), p.Matrix(2, 0)), 1e-12);
  }
}

TEST(SurfaceProjection, DefaultsStraightDownAndEdgeOnViews) {
  CSurfaceProjection p;
  EXPECT_EQ(p.GetTipAngle(), 20);
  EXPECT_EQ(p.GetTurnAngle(), 30);
  EXPECT_EQ(p.GetTargetRect().left, -1);
  EXPECT_EQ(p.GetTargetRect().bottom, 1);
  // Tip 90, turn 0: screen x is x, screen y is -y, depth is z (before the fit).
  p.SetTipAngle(90);
  p.SetTurnAngle(0);
  EXPECT_NEAR(p.Matrix(CSurfaceProjection::kX, 1), 0, 1e-12);
  // Comparing entries of different columns works because the default scales of x, y and z are
  // equal; a SetScales call with unequal values before this would break these equalities.
  EXPECT_NEAR(p.Matrix(CSurfaceProjection::kY, 1), -p.Matrix(CSurfaceProjection::kX, 0), 1e-12);
  EXPECT_NEAR(p.Matrix(CSurfaceProjection::kD, 2), p.Matrix(CSurfaceProjection::kX, 0), 1e-12);
  EXPECT_NEAR(p.Matrix(CSurfaceProjection::kY, 2), 0, 1e-12) << "heights do not move the point";
  // Tip 0: screen y is -z and the floor collapses to a line.
  p.SetTipAngle(0);
  EXPECT_NEAR(p.Matrix(CSurfaceProjection::kY, 0), 0, 1e-12);
  EXPECT_NEAR(p.Matrix(CSurfaceProjection::kY, 1), 0, 1e-12);
  EXPECT_LT(p.Matrix(CSurfaceProjection::kY, 2), 0);
}

TEST(SurfaceProjection, SettersRefuseEmptyRangesScalesAndRectangles) {
  CSurfaceProjection p;
  p.SetTargetRect(RECT{0, 0, 100, 100});
  const double before = p.ProjectX(0.5, 0.5, 0.5);
  EXPECT_EQ(p.SetXRange(5, 5), 0);
  EXPECT_EQ(p.SetZRange(5, 5), 0);
  EXPECT_EQ(p.SetZRange(6, 5), 0);
  // The refusal is not limited to zero: a positive scale as small as 1e-21 is turned down as well.
  EXPECT_EQ(p.SetScales(1, 1e-21, 1), 0);
  EXPECT_EQ(p.SetTargetRect(RECT{10, 10, 10, 50}), 0);
  EXPECT_EQ(p.GetTargetRect().right, 100) << "the old rectangle stays";
  // This has to stand before the y range calls, since the first of those succeeds and is no longer
  // covered by the value kept in before.
  EXPECT_DOUBLE_EQ(p.ProjectX(0.5, 0.5, 0.5), before) << "nothing changed";
  EXPECT_EQ(p.SetYRange(5, 5), 1) << "an empty y range is accepted";
  EXPECT_EQ(p.SetYRange(6, 5), 0);
}

TEST(SurfaceProjection, TheStoredProjectionIsReadBackAsItWasAndADamagedOneChangesNothing) {
  CSurfaceProjection p;
  p.SetTipAngle(33);
  p.SetTurnAngle(-71);
  p.SetXRange(0, 64);
  p.SetTargetRect(RECT{5, 6, 305, 206});
  CParameterArchive out;
  out.StartWriting();
  ASSERT_TRUE(p.Serialize(out));
  DWORD length = 0;
  BYTE* bytes = out.CopyBuffer(&length);
  // An int takes 12 bytes (tag, size, 4 byte value) and a double 16, so the total is 48 + 560 =
  // 608.
  EXPECT_EQ(length, 4u * 12 + 35u * 16) << "four ints and 35 doubles";
  CSurfaceProjection read;
  CParameterArchive in;
  in.SetBuffer(bytes, length);
  in.StartReading();
  ASSERT_TRUE(read.Serialize(in));
  EXPECT_DOUBLE_EQ(read.GetTurnAngle(), -71);
  EXPECT_EQ(read.GetTargetRect().right, 305);
  EXPECT_DOUBLE_EQ(read.ProjectY(3, 4, 5), p.ProjectY(3, 4, 5));
  EXPECT_DOUBLE_EQ(read.InverseOffset(2), p.InverseOffset(2));
  // Steps of 4 cut the data between items and also inside them, after a tag, after a size or
  // halfway through a double. Each shortened form, from 0 to 604 bytes, must fail and leave the
  // defaults (turn 30, right edge 1) in place, so values may be taken over only once everything
  // has been read.
  for (DWORD cut = 0; cut < length; cut += 4) {
    CSurfaceProjection fresh;
    CParameterArchive part;
    part.SetBuffer(bytes, cut);
    part.StartReading();
    ASSERT_FALSE(fresh.Serialize(part)) << cut;
    ASSERT_DOUBLE_EQ(fresh.GetTurnAngle(), 30) << cut;
    ASSERT_EQ(fresh.GetTargetRect().right, 1) << cut;
  }
  std::free(bytes);
}

TEST(SurfaceProjection, AStoredProjectionWithoutFiniteValuesIsRefusedAndNaNTruncatesToZero) {
  CSurfaceProjection p;
  p.SetXRange(0, 64);
  p.SetTargetRect(RECT{0, 0, 160, 120});
  CParameterArchive out;
  out.StartWriting();
  ASSERT_TRUE(p.Serialize(out));
  DWORD length = 0;
  BYTE* bytes = out.CopyBuffer(&length);
  ASSERT_EQ(length, 4u * 12 + 35u * 16);
  // Each of the 35 doubles (tag, size, value: the value 8 bytes into its item)
  // made NaN, infinite, or, for a matrix entry that multiplies x, so large
  // that the box's far corner (x = 64) overflows.
  for (int k = 0; k < 35; ++k)
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308}) {
      // The value 1e308 is finite by itself, so refusal is asked only where it multiplies x: 1e308
      // * 64 exceeds the largest double. The three positions lie three apart, one in each matrix
      // row.
      if (bad == 1e308 && k != 11 && k != 14 && k != 17) continue;
      std::vector<BYTE> damaged(bytes, bytes + length);
      std::memcpy(damaged.data() + 4 * 12 + k * 16 + 8, &bad, 8);
      CSurfaceProjection read;
      // The stored turn angle and the default are both 30, so 12 reveals a partial read as well as
      // a reset to defaults.
      read.SetTurnAngle(12);
      CParameterArchive in;
      in.SetBuffer(damaged.data(), length);
      in.StartReading();
      EXPECT_FALSE(read.Serialize(in)) << "double " << k << " = " << bad;
      EXPECT_DOUBLE_EQ(read.GetTurnAngle(), 12) << "unchanged";
    }
  std::free(bytes);
  EXPECT_EQ(TruncateToPixel(std::nan("")), 0);
  // Infinities end at plus or minus one billion, which fits an int; converting them or NaN
  // directly would be undefined in C++. Ordinary values are cut toward zero, so -2.75 gives -2 and
  // not -3.
  EXPECT_EQ(TruncateToPixel(HUGE_VAL), 1000000000);
  EXPECT_EQ(TruncateToPixel(-HUGE_VAL), -1000000000);
  EXPECT_EQ(TruncateToPixel(-2.75), -2);
  EXPECT_EQ(TruncateToPixel(41.9), 41);
}
