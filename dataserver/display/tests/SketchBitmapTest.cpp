/*
 * Checks a small software renderer that projects 3D polygons and lines into a bitmap with a depth
 * value per pixel. Most tests set up the same camera, draw a few shapes and read single pixels
 * back, choosing points whose colour tells which shape won. Setup has to succeed before anything
 * is drawn or copied. Clipping is also tested by itself through the static ClipPolygon, and the
 * copy to a device context through a canvas that can be read back.
 */
#include "dataserver/display/SketchBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"

namespace {

constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);

// 100 x 100 pixels looking down the z axis at the origin; nearer points have larger z.
bool StandardCamera(C3dSketchBitmap& sketch, COLORREF background = kBackground) {
  return sketch.Setup(100, 100, -1, 1, SketchPoint{0, 0, 0}, 2, 0, 0, 0, 60, background) != FALSE;
}

// Lists the corners in order around a square that faces the camera at depth z.
std::vector<SketchPoint> Square(double half, double z) {
  return {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}};
}

}  // namespace

TEST(SketchBitmap, TheNearerOfOverlappingFilledPolygonsWinsInEitherOrder) {
  // The near square spans about x 39..61 on screen, the far one 33..67.
  const std::vector<SketchPoint> nearSquare = Square(0.3, 0.2), farSquare = Square(0.5, -0.2);
  struct Case {
    const char* name;
    bool nearFirst;
  } cases[] = {{"near square first", true}, {"far square first", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    C3dSketchBitmap sketch;
    ASSERT_TRUE(StandardCamera(sketch));
    // The first colour fills the interior and the second draws the outline, so the sampled points
    // must keep clear of the edges.
    auto fillNear = [&] { return sketch.FillPolygon(nearSquare.data(), 4, kRed, kBlack, nullptr); };
    auto fillFar = [&] { return sketch.FillPolygon(farSquare.data(), 4, kGreen, kBlue, nullptr); };
    if (c.nearFirst) {
      ASSERT_TRUE(fillNear());
      ASSERT_TRUE(fillFar());
    } else {
      ASSERT_TRUE(fillFar());
      ASSERT_TRUE(fillNear());
    }
    // Both squares cover 50, 50 and 45, 55, so the nearer one at z = 0.2 must win there even when
    // the far one is filled last.
    EXPECT_EQ(sketch.GetPixelAt(50, 50), kRed);
    EXPECT_EQ(sketch.GetPixelAt(45, 55), kRed);
    EXPECT_EQ(sketch.GetPixelAt(35, 50), kGreen) << "only the far square covers it";
    EXPECT_EQ(sketch.GetPixelAt(10, 50), kBackground);
    // The top bit of a depth entry has to be clear again once a fill returns; left set, it would
    // distort later depth comparisons.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) ASSERT_FALSE(sketch.GetDepthAt(x, y) & 0x80000000u) << x << ", " << y;
  }
}

TEST(SketchBitmap, APlaneSeenEdgeOnGetsItsOutlineAndLeavesNoMarks) {
  C3dSketchBitmap sketch;
  ASSERT_TRUE(StandardCamera(sketch));
  // The plane y = 0 holds the line of sight: every projected point lies on row 50.
  const std::vector<SketchPoint> edgeOn{{-0.3, 0, -0.3}, {0.3, 0, -0.3}, {0.3, 0, 0.3}, {-0.3, 0, 0.3}};
  // Projected to a single row, the polygon has no interior, so no red appears and just the blue
  // outline is drawn.
  ASSERT_TRUE(sketch.FillPolygon(edgeOn.data(), 4, kRed, kBlue, nullptr));
  EXPECT_EQ(sketch.GetPixelAt(50, 50), kBlue);
  EXPECT_EQ(sketch.GetPixelAt(50, 51), kBackground);
  EXPECT_EQ(sketch.GetPixelAt(50, 49), kBackground);
  for (int x = 0; x < 100; ++x) ASSERT_FALSE(sketch.GetDepthAt(x, 50) & 0x80000000u) << x;
  // A square nearer than the whole outline fills that row afterwards.
  const std::vector<SketchPoint> nearSquare = Square(0.2, 0.35);
  ASSERT_TRUE(sketch.FillPolygon(nearSquare.data(), 4, kGreen, kBlack, nullptr));
  EXPECT_EQ(sketch.GetPixelAt(50, 50), kGreen);
}

TEST(SketchBitmap, PolygonsAreClippedToTheBox) {
  struct Case {
    const char* name;
    std::vector<SketchPoint> polygon;
    int count;  // -1: null
  } cases[] = {
      {"inside: unchanged", {{1, 1, 0}, {4, 1, 0}, {4, 4, 0}}, 3},
      {"wholly left", {{-3, 1, 0}, {-1, 1, 0}, {-2, 4, 0}}, -1},
      {"wholly beyond z", {{1, 1, 5}, {4, 1, 5}, {4, 4, 6}}, -1},
      {"across x maximum", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 4},
      {"across a corner", {{3, 3, 0}, {8, 3, 0}, {3, 12, 0}}, 5},
      {"one point", {{1, 1, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count goes in as the number of corners and comes back as the number after clipping.
    int count = static_cast<int>(c.polygon.size());
    // The box is x 0 to 5, y 0 to 10, z -1 to 1. In the corner case x = 5 cuts the slanted side at
    // y = 8.4 and y = 10 cuts it at about x = 4.11, so the triangle ends up with five corners.
    SketchPoint* clipped = C3dSketchBitmap::ClipPolygon(count, c.polygon.data(), 0, 5, 0, 10, -1, 1);
    if (c.count < 0) {
      EXPECT_EQ(clipped, nullptr);
      // For a single point just the null result is checked, not the count.
      if (c.polygon.size() > 1) {
        EXPECT_EQ(count, 0);
      }
      continue;
    }
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(count, c.count);
    for (int i = 0; i < count; ++i) {
      EXPECT_GE(clipped[i].x, 0);
      EXPECT_LE(clipped[i].x, 5);
      EXPECT_GE(clipped[i].y, 0);
      EXPECT_LE(clipped[i].y, 10);
    }
    // The result is a new array that belongs to the caller, even when nothing had to be cut off.
    delete[] clipped;
  }
  C3dSketchBitmap sketch;
  ASSERT_TRUE(StandardCamera(sketch));
  const std::vector<SketchPoint> offScreen = Square(0.1, 0);
  std::vector<SketchPoint> left = offScreen;
  for (auto& p : left) p.x += 20;  // far to one side of the view
  // With nothing left inside the view the fill reports FALSE and leaves the bitmap alone.
  EXPECT_FALSE(sketch.FillPolygon(left.data(), 4, kRed, kRed, nullptr));
  EXPECT_EQ(sketch.GetPixelAt(0, 50), kBackground);
}

// Half the field of view goes through a tangent: 0 degrees gives 0, 180 gives a right angle with
// no finite tangent, and 181 turns the sign. The ordinary camera shares the remaining arguments,
// which shows that they are not the cause of a refusal.
TEST(SketchBitmap, DegenerateCamerasAreRefused) {
  struct Case {
    const char* name;
    int width;
    double nearPlane, farPlane, fieldOfView;
    bool ok;
  } cases[] = {{"no field of view", 100, -1, 1, 0, false},    {"beyond a half turn", 100, -1, 1, 181, false},
               {"a half turn leaves no screen scale", 100, -1, 1, 180, false},       {"near equals far", 100, 1, 1, 60, false},
               {"a negative field", 100, -1, 1, -10, false},  {"no pixels", 0, -1, 1, 60, false},
               {"an ordinary camera", 100, -1, 1, 15, true}};
  for (const Case& c : cases) {
    C3dSketchBitmap sketch;
    EXPECT_EQ(sketch.Setup(c.width, 80, c.nearPlane, c.farPlane, SketchPoint{0, 0, 0}, 2, 25, 55, 0, c.fieldOfView,
                           kBackground) != FALSE,
              c.ok)
        << c.name;
  }
}

TEST(SketchBitmap, LinesStopAtTheEdgesAndASegmentToTheEyesPlaneHasNoImage) {
  C3dSketchBitmap sketch;
  ASSERT_TRUE(StandardCamera(sketch));
  // The eye's height above the origin, 2 / tan(30°), about 3.46. A point at this z has distance 0
  // along the line of sight, so the perspective division has no result.
  const double eye = 2 / std::tan(30 * 3.14159265358979323846 / 180);
  const SketchPoint toEye[] = {{0, 0, 0}, {0.1, 0.1, eye}};
  // The call succeeds but the whole segment is left out, even its start at the visible origin.
  ASSERT_TRUE(sketch.DrawPolyline(toEye, 2, kRed));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(sketch.GetPixelAt(x, y), kBackground) << x << ", " << y;
  const SketchPoint across[] = {{-5, 0, 0}, {5, 0, 0}};
  ASSERT_TRUE(sketch.DrawPolyline(across, 2, kRed));
  for (int x = 0; x < 100; ++x) EXPECT_EQ(sketch.GetPixelAt(x, 50), kRed) << x;
  // A polyline needs at least two points.
  EXPECT_FALSE(sketch.DrawPolyline(across, 1, kRed));
}

TEST(SketchBitmap, DrawCopiesTheBitmapUprightInBothBackgroundKinds) {
  struct Case {
    const char* name;
    BOOL dibSection;
    COLORREF background;
  } cases[] = {{"grey, plain memory", 0, RGB(200, 200, 200)},
               {"colour, plain memory", 0, RGB(10, 20, 200)},
               {"grey, DIB section", 1, RGB(200, 200, 200)},
               {"colour, DIB section", 1, RGB(10, 20, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    C3dSketchBitmap sketch;
    sketch.m_bUseDibSection = c.dibSection;
    ASSERT_TRUE(StandardCamera(sketch, c.background));
    // The line lies off the middle at y = 0.3, because a copy turned upside down would hardly show
    // with a line at the centre.
    const SketchPoint line[] = {{-5, 0.3, 0}, {5, 0.3, 0}};
    ASSERT_TRUE(sketch.DrawPolyline(line, 2, kRed));
    int row = -1;
    for (int y = 0; y < 100; ++y)
      if (sketch.GetPixelAt(50, y) == kRed) row = y;
    ASSERT_GE(row, 0);
    DibCanvas canvas(120, 110);
    ASSERT_TRUE(sketch.Draw(canvas.Dc(), RECT{10, 5, 110, 105}));
    EXPECT_EQ(canvas.At(10, 5), c.background);
    EXPECT_EQ(canvas.At(109, 104), c.background);
    // Bitmap rows count from the bottom and canvas rows from the top. If the line were in row 60,
    // it would appear at 5 + 99 - 60 = 44; column 50 moves to 60 through the left offset of 10.
    EXPECT_EQ(canvas.At(60, 5 + 99 - row), kRed) << "bottom-up rows land upright";
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255)) << "nothing outside the rectangle";
  }
  C3dSketchBitmap empty;
  DibCanvas canvas(10, 10);
  // Without a Setup there is no bitmap to copy, so Draw returns FALSE.
  EXPECT_FALSE(empty.Draw(canvas.Dc(), RECT{0, 0, 10, 10}));
  EXPECT_FALSE(empty.Draw(nullptr, RECT{0, 0, 10, 10}));
}
