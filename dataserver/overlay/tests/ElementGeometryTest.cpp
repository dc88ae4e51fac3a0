/*
 * Adds one element of each of five shapes to a single overlay and compares the centre, size and
 * type name reported for it with values worked out by hand. The index from AddElement links each
 * case to its element. Indexes outside the list, and a type name asked for with one, must be
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/overlay/VectorOverlay.h"

TEST(ElementGeometryTest, CentreAndSizeAreThoseOfTheShapesBoundingBox) {
  auto* overlay = new CVectorOverlay;
  const OverlayPoint box[] = {{10, 20}, {50, 40}};
  // The second knot lies on the rim: offsets 3 and 4 give the radius, so the box is 10 by 10
  // around the first knot.
  const OverlayPoint circle[] = {{100, 100}, {103, 104}};  // radius 5
  // The box spans 0..8 and 0..10, so its centre is (4, 5); the mean of the three knots would be
  // (4, 4).
  const OverlayPoint poly[] = {{0, 0}, {8, 2}, {4, 10}};
  const OverlayPoint line[] = {{5, 5}, {25, 9}};
  struct Case {
    int type;
    const OverlayPoint* knots;
    int count;
    const char* name;
    double cx, cy, w, h;
  } cases[] = {
      {kOverlayRectangle, box, 2, "Rectangle", 30, 30, 40, 20},
      {kOverlayEllipse, box, 2, "Ellipse", 30, 30, 40, 20},
      {kOverlayCircle, circle, 2, "Circle", 100, 100, 10, 10},
      {kOverlayClosedPolyLine, poly, 3, "Polyline", 4, 5, 8, 10},
      {kOverlayLine, line, 2, "Line", 15, 7, 20, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int index = overlay->AddElement(c.type, c.knots, c.count);
    ASSERT_GE(index, 0);
    double cx = 0, cy = 0, w = 0, h = 0;
    ASSERT_TRUE(overlay->GetElementCenterSize(index, &cx, &cy, &w, &h));
    EXPECT_NEAR(cx, c.cx, 0.05);
    EXPECT_NEAR(cy, c.cy, 0.05);
    EXPECT_NEAR(w, c.w, 0.05);
    EXPECT_NEAR(h, c.h, 0.05);
    std::string name;
    ASSERT_TRUE(overlay->GetElementTypeName(name, index));
    EXPECT_EQ(name, c.name);
  }
  double cx = 0;
  std::string name = "kept";
  // Outputs that are not wanted may be passed as null.
  EXPECT_FALSE(overlay->GetElementCenterSize(-1, &cx, nullptr, nullptr, nullptr));
  EXPECT_FALSE(overlay->GetElementCenterSize(overlay->GetElementCount(), &cx, nullptr, nullptr, nullptr));
  EXPECT_FALSE(overlay->GetElementTypeName(name, 99));
  EXPECT_EQ(name, "kept");
  overlay->DropUse();
}
