// Image indices and recording coordinates of the selection views.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/views/modes/SelectionGeometry.h"

namespace {

TEST(SelectionGeometryTest, LinesMapToTheirCentresAndPointsToTheirLines) {
  const struct {
    double rotation;
    double x, y;  // a point
    int line;     // the line through it
  } cases[] = {
      {0, 0, 0, 50},            // the origin is the middle line
      {0, 3e-6, -19.5e-6, 30},  // x does not count without rotation
      {0, 0, 1, 99},            // beyond the last line
      {0, 0, -1, 0},            // before the first
      {90, -19.5e-6, 7e-6, 30},   // turned: x is the line axis
      {30, 0, 1, 99},
  };
  const LineAxis axis{100, 1e-6, 0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << ": " << c.x << ", " << c.y);
    LineAxis turned = axis;
    turned.rotation = c.rotation;
    EXPECT_EQ(LineThrough(turned, c.x, c.y, 7), c.line);
  }
  // With rotation 0 line L sits at (x0, y0 + dy (L - n / 2)); every line maps back to itself.
  for (double rotation : {0.0, 25.0, -140.0}) {
    const LineAxis shifted{64, 2e-6, 5e-6, -8e-6, rotation};
    for (int line : {0, 1, 31, 32, 63}) {
      double x = 0, y = 0;
      LinePosition(shifted, line, &x, &y);
      if (rotation == 0) {
        EXPECT_DOUBLE_EQ(x, 5e-6);
        EXPECT_NEAR(y, -8e-6 + 2e-6 * (line - 32), 1e-15);
      }
      // The centre of a line lies on its lower boundary: nudge it inside.
      const double theta = rotation * 3.14159265358979323846 / 180;
      EXPECT_EQ(LineThrough(shifted, x + std::sin(theta) * 1e-6, y + std::cos(theta) * 1e-6, -1), line);
    }
  }
  EXPECT_EQ(LineThrough(LineAxis{100, 0, 0, 0, 0}, 1, 1, 7), 7) << "a zero step keeps the line";
}

TEST(SelectionGeometryTest, PointsMapBetweenPixelsAndRecordingCoordinates) {
  const PointGrid grid{64, 32, 1e-6, 2e-6, 10e-6, -4e-6, 0};
  const struct {
    const char* name;
    double rotation, a, b;
    int x, y;
  } cases[] = {
      {"origin is the centre", 0, 10e-6, -4e-6, 32, 16},
      {"a step along x", 0, 15e-6, -4e-6, 37, 16},
      {"beyond the right and bottom edges", 0, 1, 1, 63, 31},
      {"before the left and top edges", 0, -1, -1, 0, 0},
      {"90 degrees: recording x onto image y", 90, 14e-6, -4e-6, 32, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointGrid g = grid;
    g.rotation = c.rotation;
    int x = -5, y = -5;
    ASSERT_TRUE(RecordingToPixel(g, c.a, c.b, &x, &y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  for (double rotation : {0.0, 90.0, 33.0}) {
    PointGrid g = grid;
    g.rotation = rotation;
    double a = 0, b = 0;
    ASSERT_TRUE(PixelToRecording(g, 40, 9, &a, &b));
    int x = 0, y = 0;
    // Half a voxel inside, since truncation sits on the pixel's corner.
    ASSERT_TRUE(RecordingToPixel(g, a + 1e-9, b + 1e-9, &x, &y));
    if (rotation == 0) {
      EXPECT_EQ(x, 40);
      EXPECT_EQ(y, 9);
    }
    EXPECT_LE(std::abs(x - 40) + std::abs(y - 9), 1) << rotation;
  }
  PointGrid flat = grid;
  flat.voxelY = 0;
  int x = 3, y = 4;
  double a = 7, b = 8;
  EXPECT_FALSE(RecordingToPixel(flat, 1e-6, 1e-6, &x, &y));
  EXPECT_FALSE(PixelToRecording(flat, 1, 1, &a, &b));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(b, 8);
}

TEST(SelectionGeometryTest, RangePositionsStayOnTheAxis) {
  const struct {
    double value, expected;
  } cases[] = {{-1e-6, 0}, {std::nan(""), 0}, {5e-6, 5e-6}, {1, 2e-6 + 1e-6 * 9}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ClampRangePosition(c.value, 2e-6, 1e-6, 10), c.expected) << c.value;
}

}  // namespace
