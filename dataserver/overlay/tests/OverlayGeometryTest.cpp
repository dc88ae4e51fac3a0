// Elements by index: their box (centre and size), kind names, circle kinds,
// colours, plane ranges, the region frame and the overlay's flags.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/overlay/tests/OverlayTestSupport.h"

namespace {

using overlay_test::Element;
using overlay_test::Overlay;

// Elements are numbered in the order they are added, so the indices 0 to 4 in the table depend on
// the five AddElement calls. Each case reads the box, writes a new one and reads it back.
TEST(OverlayGeometry, ElementsAreMovedAndResizedThroughTheirBox) {
  Overlay overlay;
  const OverlayPoint box[] = {{10, 20}, {30, 60}};
  const OverlayPoint circle[] = {{50, 50}, {53, 54}};  // radius 5
  const OverlayPoint poly[] = {{0, 0}, {10, 0}, {10, 20}};
  const OverlayPoint ellipse[] = {{100, 100}, {110, 100}, {100, 105}};
  const OverlayPoint cross[] = {{7, 8}};
  ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, box));
  ASSERT_TRUE(overlay->AddElement(kOverlayCircle, 2, circle));
  ASSERT_TRUE(overlay->AddElement(kOverlayClosedPolyLine, 3, poly));
  ASSERT_TRUE(overlay->AddElement(kOverlayEllipse, 3, ellipse));
  ASSERT_TRUE(overlay->AddElement(kOverlayCrossHair, 1, cross));
  // The spot size is the cross hair's box, which is why the table expects 3 by 3 for index 4.
  overlay->SetElementSpotSize(4, 3);
  // The boxes follow from the knots: the polyline spans 0 to 10 by 0 to 20, so its centre is (5,
  // 10), and the ellipse's half axes of 10 and 5 give 20 by 10.
  struct Case {
    int index;
    double cx, cy, w, h;
    const char* name;
    bool circle;
  } cases[] = {{0, 20, 40, 20, 40, "Rectangle", false},
               {1, 50, 50, 10, 10, "Circle", true},
               {2, 5, 10, 10, 20, "Polyline", false},
               {3, 100, 100, 20, 10, "Ellipse", false},  // the box of the curve's Bezier points
               {4, 7, 8, 3, 3, "Cross hair", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double cx, cy, w, h;
    ASSERT_TRUE(overlay->GetElementCenterSize(c.index, &cx, &cy, &w, &h));
    EXPECT_NEAR(cx, c.cx, 1e-9);
    EXPECT_NEAR(cy, c.cy, 1e-9);
    EXPECT_NEAR(w, c.w, 1e-9);
    EXPECT_NEAR(h, c.h, 1e-9);
    CSafeString name;
    ASSERT_TRUE(overlay->GetElementKindName(c.index, name));
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(overlay->IsElementCircle(c.index) != 0, c.circle);
    // The circle is given equal sides because one radius cannot keep two different ones.
    ASSERT_TRUE(overlay->SetElementCenterSize(c.index, 100, 200, 8, c.circle ? 8 : 6));
    ASSERT_TRUE(overlay->GetElementCenterSize(c.index, &cx, &cy, &w, &h));
    EXPECT_NEAR(cx, 100, 1e-9);
    EXPECT_NEAR(cy, 200, 1e-9);
    if (c.index == 4) continue;  // a cross hair's spot takes the mean of width and height
    // The ellipse may miss the requested size by up to one pixel; the other kinds must return it
    // exactly.
    EXPECT_NEAR(w, 8, c.index == 3 ? 1.0 : 1e-9);
    EXPECT_NEAR(h, c.circle ? 8 : 6, c.index == 3 ? 1.0 : 1e-9);
  }
  double v;
  // Five elements exist, so 5 is the first index past the end. One variable serves all four
  // outputs because no value is read after a failure.
  EXPECT_FALSE(overlay->GetElementCenterSize(5, &v, &v, &v, &v));
  EXPECT_FALSE(overlay->SetElementCenterSize(-1, 0, 0, 1, 1));
  // The line takes index 5, so the same query now fails because of the element's kind and no
  // longer because of its index.
  const OverlayPoint line[] = {{5, 5}, {25, 9}};
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, line));
  EXPECT_FALSE(overlay->GetElementCenterSize(5, &v, &v, &v, &v)) << "a line has no box";
  CSafeString name;
  // A failed lookup must leave the caller's string as it was.
  name.Assign("kept");
  EXPECT_FALSE(overlay->GetElementKindName(99, name));
  EXPECT_STREQ(name, "kept");
}

// Several types share one name, so the name cannot identify a type; GetElementType must still
// return the exact one. A new overlay per case keeps the element at index 0.
TEST(OverlayGeometry, KindNamesFollowTheKinds) {
  struct Case {
    int type;
    const char* name;
  } cases[] = {{kOverlayScaleBar, "Line"},      {kOverlayOpenArrow, "Arrow"},      {kOverlayPalette, "Rectangle"},
               {kOverlayHorizontalRange, "Rectangle"}, {kOverlayOpenBezier, "Bezier"},
               {kOverlayAngle, "Angle"},        {kOverlayThreePointCircle, "Circle"}, {kOverlayCrossHair, "Cross hair"}};
  for (const Case& c : cases) {
    Overlay overlay;
    const OverlayPoint knots[] = {{1, 1}, {20, 2}, {5, 30}};
    // Angles and three-point circles use all three knots, the other kinds only the first two.
    ASSERT_TRUE(overlay->AddElement(c.type, c.type == kOverlayAngle || c.type == kOverlayThreePointCircle ? 3 : 2, knots));
    CSafeString name;
    ASSERT_TRUE(overlay->GetElementKindName(0, name));
    EXPECT_STREQ(name, c.name) << c.type;
    EXPECT_EQ(overlay->GetElementType(0), c.type);
  }
}

TEST(OverlayGeometry, ElementSettingsRangesAndTheRegionFrame) {
  Overlay overlay;
  const OverlayPoint box[] = {{1, 1}, {2, 2}};
  ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, box));
  overlay->SetElementColor(0, 0x123456);
  // No element 4 exists. The call must leave the colour of element 0 alone.
  overlay->SetElementColor(4, 1);
  EXPECT_EQ(Element(*overlay, 0).colour, 0x123456u);
  EXPECT_EQ(overlay->GetElementRangeFirst(0), 0);
  EXPECT_EQ(overlay->GetElementRangeLast(0), 9998);
  EXPECT_EQ(overlay->GetElementRangeLast(5), 0);
  // A range whose first plane lies after its last is refused, while 2 to 4 is accepted.
  EXPECT_FALSE(overlay->SetElementRange(0, 5, 4));
  ASSERT_TRUE(overlay->SetElementRange(0, 2, 4));
  EXPECT_EQ(overlay->GetElementRangeLast(0), 4);
  EXPECT_EQ(overlay->GetElementSpotSize(0), 1.0);
  // A missing element answers -1, which cannot be confused with the default spot size of 1.
  EXPECT_EQ(overlay->GetElementSpotSize(3), -1.0);

  const double frame[] = {10, 20, 30, 40};
  ASSERT_TRUE(overlay->SetRegionFrame(frame));
  // Setting the frame again adds no second one: the rectangle and one frame make two elements.
  ASSERT_TRUE(overlay->SetRegionFrame(frame));
  ASSERT_EQ(overlay->GetElementCount(), 2) << "one region frame at most";
  EXPECT_TRUE(overlay->IsRegionFrameCurrent());
  EXPECT_FALSE(overlay->IsCurrentRegion()) << "the frame is no region of the queries";
  double back[4];
  ASSERT_TRUE(overlay->GetRegionFrame(back));
  EXPECT_EQ(back[2], 30);
  overlay->SetCurrentElement(0);
  EXPECT_TRUE(overlay->IsCurrentRegion());
  // A null frame removes it. The rectangle stays and still counts as a region.
  ASSERT_TRUE(overlay->SetRegionFrame(nullptr));
  EXPECT_FALSE(overlay->GetRegionFrame(back));
  EXPECT_TRUE(overlay->HasRegion());
}

TEST(OverlayGeometry, FlagsReadAndResetOneAtATime) {
  Overlay overlay;
  const OverlayPoint box[] = {{1, 1}, {2, 2}};
  overlay->AddElement(kOverlayRectangle, 2, box);
  // The order of the rows matters, since they all read one overlay: a read with reset returns the
  // old value, and the next read of that flag gives 0.
  const struct {
    int flag;
    BOOL reset;
    int expected;
  } reads[] = {{kOverlayFlagEnabled, FALSE, 1}, {kOverlayFlagChanged, TRUE, 1}, {kOverlayFlagChanged, FALSE, 0},
               {kOverlayFlagEnabled, TRUE, 1},  {kOverlayFlagEnabled, FALSE, 0}, {7, TRUE, 0}};
  for (const auto& r : reads) EXPECT_EQ(overlay->ReadFlag(r.flag, r.reset), r.expected) << r.flag;
  EXPECT_FALSE(overlay->IsOverlayEnabled()) << "the reset reached the overlay";
}

}  // namespace
