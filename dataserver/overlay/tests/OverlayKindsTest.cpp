// The knot rules, geometry and hit tests of the element kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/OverlayArrow.h"
#include "dataserver/overlay/OverlayCrossHair.h"
#include "dataserver/overlay/OverlayElementFactory.h"
#include "dataserver/overlay/OverlayEllipse.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/OverlayPolyline.h"
#include "dataserver/overlay/OverlayRectangle.h"
#include "dataserver/overlay/OverlayScaleBar.h"
#include "dataserver/overlay/OverlayThreePointCircle.h"
#include "dataserver/overlay/ViewMapping.h"

namespace {

using Element = std::unique_ptr<COverlayElement>;

// Takes ownership of the new element and adds the knots one by one. A refused knot is recorded
// with EXPECT because ASSERT needs a function returning void, so the test goes on with the element
// as it is.
Element Make(int type, const std::vector<OverlayPoint>& knots) {
  Element e(CreateOverlayElement(type));
  for (const OverlayPoint& p : knots) EXPECT_TRUE(e->AddKnot(&p, nullptr)) << type;
  return e;
}

OverlayPoint Knot(const COverlayElement& e, int index) {
  // The start value lies away from the knots used here, so a read that fails to fill the point
  // shows up in the coordinate checks as well.
  OverlayPoint p{-999, -999};
  EXPECT_TRUE(e.GetKnot(index, &p)) << index;
  return p;
}

void ExpectPoint(const OverlayPoint& p, double x, double y, const char* what) {
  EXPECT_DOUBLE_EQ(p.x, x) << what;
  EXPECT_DOUBLE_EQ(p.y, y) << what;
}

TEST(OverlayKinds, EveryNewElementHasTheSameDefaults) {
  struct Case {
    int type, style, name;
  } cases[] = {
      {2, 2, 3820},  {3, 2, 3820},  {4, 2, 3816},  {5, 2, 3816},  {6, 1, 3815},  {7, 1, 3815},  {8, 2, 3818},
      {9, 1, 3817},  {10, 1, 3821}, {11, 1, 3819}, {12, 3, 3822}, {14, 1, 3819}, {15, 4, 3821}, {16, 1, 3821},
      {17, 2, 3820}, {18, 2, 3816}, {19, 2, 3814}, {20, 2, 3817}, {21, 30, 3821}, {22, 31, 3821}, {23, 1, 4255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The factory hands over a raw pointer that the caller must own.
    Element e(CreateOverlayElement(c.type));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), c.type);
    EXPECT_EQ(e->GetCreationStyle(), c.style);
    EXPECT_EQ(e->GetLineWidth(), 0);
    EXPECT_EQ(e->GetColor(), 0u);
    EXPECT_EQ(e->GetKnotHandleSize(), 3);
    EXPECT_EQ(e->GetHitTolerance(), 6);
    EXPECT_EQ(e->GetPixelSize()[0], 1e-6);
    EXPECT_EQ(e->GetPixelSize()[1], 1e-6);
    EXPECT_EQ(e->GetSpotSize(), 1.0);
    EXPECT_EQ(e->GetRangeFirst(), 0);
    EXPECT_EQ(e->GetRangeLast(), 9998);
    EXPECT_TRUE(e->IsEnabled());
    EXPECT_TRUE(e->IsEditable());
    EXPECT_EQ(e->IsComplete() != 0, c.type == kOverlayText) << "only a text is complete from the start";
    EXPECT_EQ(e->GetMeasureFlags(), 0);
    EXPECT_FALSE(e->IsNumberShown());
    EXPECT_STREQ(e->GetLabelText(), "");
    EXPECT_STREQ(e->GetTextFont().lfFaceName, "Arial");
    EXPECT_EQ(e->GetTextFont().lfHeight, 20);
    EXPECT_EQ(e->GetArrowHeadSize(), c.type == 2 || c.type == 3 || c.type == 4 || c.type == 5 || c.type == 17 || c.type == 18 ? 10 : 6);
  }
  // These two kinds have no element object, so code that passes an arbitrary type has to expect
  // null.
  EXPECT_EQ(CreateOverlayElement(kOverlayFloodFill), nullptr);
  EXPECT_EQ(CreateOverlayElement(kOverlaySelect), nullptr);
}

// Refused knots report a message to the user, so these tests run on the reporting fixture and read
// the messages back through Reported.
class KindKnots : public ReportingTest {
 protected:
  // The texts of the messages reported since the last call.
  std::vector<std::string> Reported() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

TEST_F(KindKnots, TwoKnotKindsRefuseAThirdKnotAndUnknownKnotNumbers) {
  for (int type : {kOverlayLine, kOverlayOpenArrow, kOverlayRectangle, kOverlayCircle, kOverlayPalette}) {
    SCOPED_TRACE(type);
    Element e = Make(type, {{0, 0}, {10, 0}});
    // Drops whatever was reported while the element was built, so that the single message expected
    // below belongs to the refused knot.
    Reported();
    const OverlayPoint third{5, 5};
    EXPECT_FALSE(e->AddKnot(&third, nullptr));
    auto texts = Reported();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Can not set knot for the drawing element."), std::string::npos);
    // SetKnot counts from 1 and GetKnot from 0. The box kinds have four draggable corners, so 5 is
    // their first invalid number; for the other kinds it is 3.
    EXPECT_FALSE(e->SetKnot(type == kOverlayRectangle || type == kOverlayPalette ? 5 : 3, third));
    texts = Reported();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Can not move the knot for the drawing element."), std::string::npos);
    OverlayPoint p;
    EXPECT_FALSE(e->GetKnot(2, &p));
  }
}

// Only two opposite corners are stored, (x0, y0) and (x1, y1). Corners 2 and 4 each mix one
// coordinate of both, so dragging one of them changes both stored knots.
TEST_F(KindKnots, RectangleCornersAreNumberedRoundTheBox) {
  Element e = Make(kOverlayRectangle, {{0, 0}, {10, 5}});
  ASSERT_TRUE(e->SetKnot(2, OverlayPoint{20, 30}));
  ExpectPoint(Knot(*e, 0), 0, 30, "corner 2 sets y0");
  ExpectPoint(Knot(*e, 1), 20, 5, "and x1");
  ASSERT_TRUE(e->SetKnot(4, OverlayPoint{-1, 7}));
  ExpectPoint(Knot(*e, 0), -1, 30, "corner 4 sets x0");
  ExpectPoint(Knot(*e, 1), 20, 7, "and y1");
  double cx, cy, w, h;
  // By now y0 is 30 and y1 is 7, so the corners have crossed; the height still comes out positive
  // as 23.
  ASSERT_TRUE(e->GetCenterSize(&cx, &cy, &w, &h));
  EXPECT_DOUBLE_EQ(w, 21);
  EXPECT_DOUBLE_EQ(h, 23);
  // Half of 8 by 6 on either side of (100, 200) gives 96 to 104 and 197 to 203.
  ASSERT_TRUE(e->SetCenterSize(100, 200, 8, 6));
  ExpectPoint(Knot(*e, 0), 96, 197, "new box");
  ExpectPoint(Knot(*e, 1), 104, 203, "new box");
  RECT mask;
  // The mask reaches 2 pixels before the box and 1 past it: 96 - 2 = 94 and 104 + 1 = 105.
  ASSERT_TRUE(e->GetMaskRect(&mask));
  EXPECT_EQ(mask.left, 94);
  EXPECT_EQ(mask.top, 195);
  EXPECT_EQ(mask.right, 105);
  EXPECT_EQ(mask.bottom, 204);
}

// A horizontal marker is two boundaries in x joined by an arrow line at one y. That y is shared,
// so setting it through either knot moves both.
TEST_F(KindKnots, RangeMarkersShareOneLineAcrossAndMoveTheirBoundaries) {
  Element h = Make(kOverlayHorizontalRange, {{10, 3}, {60, 9}});
  ExpectPoint(Knot(*h, 0), 10, 9, "both knots take the second point's y");
  ExpectPoint(Knot(*h, 1), 60, 9, "");
  ASSERT_TRUE(h->SetKnot(3, OverlayPoint{70, 4}));
  ExpectPoint(Knot(*h, 0), 10, 4, "corner 3 moves the second boundary");
  ExpectPoint(Knot(*h, 1), 70, 4, "");
  RECT r;
  // Along the marker the margins are a rectangle's: 10 - 2 = 8 and 70 + 1 = 71.
  ASSERT_TRUE(h->GetMaskRect(&r));
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.right, 71);
  EXPECT_EQ(r.top, -100000) << "unbounded across";
  EXPECT_EQ(r.bottom, 100000);
  double d = 0;
  // Only x counts for a boundary: 68 lies 2 from the one at 70, however far y is from the arrow
  // line.
  EXPECT_EQ(h->HitKnot(OverlayPoint{68, 200}, nullptr, &d), 3) << "a boundary is hit anywhere along it";
  EXPECT_DOUBLE_EQ(d, 2);
  // The point is near no boundary, so no knot is returned, yet the distance is still written: y 5
  // is 1 from the line at 4.
  EXPECT_EQ(h->HitKnot(OverlayPoint{40, 5}, nullptr, &d), 0);
  EXPECT_DOUBLE_EQ(d, 1) << "the arrow line measures its distance";
  EXPECT_DOUBLE_EQ(h->HitTest(OverlayPoint{40, 6}, nullptr), 2);
  double cx, cy, w, ht;
  // The direction across has no extent of its own, so its centre and size both read 0.
  ASSERT_TRUE(h->GetCenterSize(&cx, &cy, &w, &ht));
  EXPECT_DOUBLE_EQ(cx, 40);
  EXPECT_DOUBLE_EQ(w, 60);
  EXPECT_DOUBLE_EQ(cy, 0);
  EXPECT_DOUBLE_EQ(ht, 0);
  Element v = Make(kOverlayVerticalRange, {{3, 10}, {9, 60}});
  ExpectPoint(Knot(*v, 0), 9, 10, "the vertical marker shares x");
  ASSERT_TRUE(v->GetMaskRect(&r));
  EXPECT_EQ(r.top, 8);
  EXPECT_EQ(r.bottom, 61);
  EXPECT_EQ(r.left, -100000);
}

TEST_F(KindKnots, TheEllipseFollowsItsAxesAndKeepsThemPerpendicular) {
  // After the centre and the first axis end the second lies turned by a
  // right angle (50, 60): the curve's box is that of a circle of radius 10.
  Element e = Make(kOverlayEllipse, {{50, 50}, {60, 50}});
  RECT preview = RECT{0, 0, 0, 0};
  // With only two knots placed the missing axis is assumed. The box 40 to 60 grows by one pixel on
  // each side.
  e->GetUpdateRect(&preview, TRUE);
  EXPECT_EQ(preview.left, 39);
  EXPECT_EQ(preview.top, 39);
  EXPECT_EQ(preview.right, 61);
  EXPECT_EQ(preview.bottom, 61);
  Element f = Make(kOverlayEllipse, {{0, 0}, {10, 0}, {0, 5}});
  OverlayPoint p[13];
  // The centre is the origin here, so negating an axis end gives the opposite end.
  OverlayPoint a1 = Knot(*f, 1), b1 = Knot(*f, 2);
  // Four curves that share their ends need 4 * 3 + 1 = 13 points. The expected control points are
  // whole numbers: the usual circle factor of about 0.5523 would give 2.76 and 5.52, and they
  // stand at 2 and 5.
  ComputeBezierPoints(a1, b1, {-a1.x, -a1.y}, {-b1.x, -b1.y}, p);
  ExpectPoint(p[0], 10, 0, "P0");
  ExpectPoint(p[1], 10, 2, "P1");
  ExpectPoint(p[2], 5, 5, "P2");
  ExpectPoint(p[3], 0, 5, "P3");
  // Dragged knots count from 1: the centre is 1 and the axis ends are 2 to 5, so 4 is the end
  // opposite knot 2.
  ASSERT_TRUE(f->SetKnot(4, OverlayPoint{-20, 0}));
  ExpectPoint(Knot(*f, 1), -20, 0, "dragging A2 sets the first axis");
  const OverlayPoint b = Knot(*f, 2);
  EXPECT_DOUBLE_EQ(std::hypot(b.x, b.y), 5) << "the second axis keeps its length";
  EXPECT_DOUBLE_EQ(b.x * -20 + b.y * 0, 0) << "and stays perpendicular";
  const OverlayPoint before = Knot(*f, 1);
  // Setting the centre knot reports success although nothing moves, so the result does not tell
  // whether the shape changed.
  ASSERT_TRUE(f->SetKnot(1, OverlayPoint{99, 99}));
  ExpectPoint(Knot(*f, 1), before.x, before.y, "the centre knot changes nothing");
  ExpectPoint(Knot(*f, 0), 0, 0, "");
  // The centre is never hit as a knot; the axis ends are knots 2 to 5.
  EXPECT_EQ(f->HitKnot(OverlayPoint{0, 0}, nullptr, nullptr), 3) << "not the centre: the nearest axis end";
  // The earlier drag of knot 4 stored the dragged point as the first axis end, so (-20, 0) is now
  // hit as knot 2 and the opposite end as 4.
  EXPECT_EQ(f->HitKnot(OverlayPoint{-20, 1}, nullptr, nullptr), 2);
  EXPECT_EQ(f->HitKnot(OverlayPoint{20, 0}, nullptr, nullptr), 4);
  int finished = 0;
  const OverlayPoint click{3, 3};
  // Unlike the two-knot kinds, which refuse a surplus knot, the ellipse takes the extra click as
  // its end and does not store the point.
  ASSERT_TRUE(f->AddKnot(&click, &finished));
  EXPECT_TRUE(finished) << "a click with all knots placed completes it";
  EXPECT_TRUE(f->IsRegion());
  OverlayPoint unused;
  EXPECT_FALSE(f->GetKnot(3, &unused)) << "a drawn ellipse has three knots";
}

TEST_F(KindKnots, AngleAndThreePointCircleEndWithAClickOrTheFinishRequest) {
  Element angle = Make(kOverlayAngle, {{0, 0}, {5, 5}});
  // Starts at 1 so that the check below proves the call wrote 0.
  int finished = 1;
  // A null point is the request to finish. The call succeeds even when it cannot finish, so the
  // caller has to look at the flag.
  ASSERT_TRUE(angle->AddKnot(nullptr, &finished));
  EXPECT_FALSE(finished) << "two knots, the floating one included, are too few";
  EXPECT_FALSE(angle->IsComplete());
  OverlayPoint unused;
  // The refused finish leaves the floating knot in place, and drawing can go on.
  EXPECT_TRUE(angle->GetKnot(1, &unused));
  Element three = Make(kOverlayThreePointCircle, {{0, 0}, {5, 0}, {10, 0}});
  const OverlayPoint click{1, 1};
  ASSERT_TRUE(three->AddKnot(&click, &finished));
  EXPECT_TRUE(finished);
  // Being complete does not imply a region: three knots on one line have no circumcentre, and the
  // mask rectangle is refused as well.
  EXPECT_FALSE(three->IsRegion()) << "collinear knots make no circle";
  RECT r;
  EXPECT_FALSE(three->GetMaskRect(&r));
  // The first three knots define the circle round the origin with radius 10; the fourth only
  // completes it. One pixel of margin gives -11 to 11.
  Element round = Make(kOverlayThreePointCircle, {{0, -10}, {10, 0}, {0, 10}, {7, 7}});
  EXPECT_TRUE(round->IsRegion());
  ASSERT_TRUE(round->GetMaskRect(&r));
  EXPECT_EQ(r.left, -11);
  EXPECT_EQ(r.right, 11);
  OverlayPoint c;
  ASSERT_TRUE(ComputeCircumcentre({0, -10}, {10, 0}, {0, 10}, &c));
  EXPECT_NEAR(c.x, 0, 1e-12);
  EXPECT_NEAR(c.y, 0, 1e-12);
}

TEST_F(KindKnots, TheCircleBoxesItsRadiusRoundedUp) {
  // The centre counts as (10, 20) and the radius 3.2 as 4. With one pixel of margin the box is 10
  // - 5 = 5 to 10 + 5 = 15 across and 15 to 25 down.
  Element e = Make(kOverlayCircle, {{10.7, 20.2}, {13.9, 20.2}});
  RECT r;
  e->GetUpdateRect(&r, TRUE);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 15);
  EXPECT_EQ(r.right, 15);
  EXPECT_EQ(r.bottom, 25);
  EXPECT_TRUE(e->IsCircle());
  // The centre itself keeps its fraction here: 14.9 - 10.7 = 4.2, less the radius of 3.2, leaves
  // 1.
  EXPECT_NEAR(e->HitTest(OverlayPoint{14.9, 20.2}, nullptr), 1.0, 1e-9) << "without a mapping |P - C| - r";
}

TEST_F(KindKnots, ClosedPolylinesCloseOnTheirFirstKnot) {
  Element e(CreateOverlayElement(kOverlayClosedPolyLine));
  // The closing distance is in window pixels, so the scale has to be set before the closing click:
  // 6 * 0.5 = 3 image pixels.
  e->SetScreenScale(0.5, 0.5);
  for (const OverlayPoint& p : std::vector<OverlayPoint>{{0, 0}, {10, 0}, {10, 10}, {4, 4}}) e->AddKnot(&p, nullptr);
  int finished = 0;
  // The straight distance is about 4.1, more than 3, so the click closes the line only because
  // each axis is compared by itself.
  const OverlayPoint nearFirst{2.9, -2.9};  // within 6 window pixels at half an image pixel each
  ASSERT_TRUE(e->AddKnot(&nearFirst, &finished));
  EXPECT_TRUE(finished);
  EXPECT_TRUE(e->IsComplete());
  // Four knots were added, the last standing for the mouse position. Closing drops it and adds no
  // copy of the first knot.
  EXPECT_EQ(static_cast<COverlayPolyline*>(e.get())->GetKnotCount(), 3) << "the knot that followed the mouse went";
  EXPECT_TRUE(e->IsRegion());
  Element single = Make(kOverlayOpenPolyLine, {{3, 4}});
  // The call reports success, but a lone knot cannot be dragged.
  EXPECT_TRUE(single->SetKnot(1, OverlayPoint{9, 9}));
  ExpectPoint(Knot(*single, 0), 3, 4, "a single knot stays");
  Element arrow = Make(kOverlayArrowPolyLine, {{0, 0}, {100, 0}});
  OverlayPoint one, two;
  // The head's ends lie 10 back from the tip at (100, 0) and 10 to either side of the line.
  static_cast<COverlayPolyline*>(arrow.get())->GetArrowHeadPoints({0, 0}, {100, 0}, &one, &two);
  ExpectPoint(one, 90, -10, "head size 10");
  ExpectPoint(two, 90, 10, "");
}

TEST_F(KindKnots, ArrowHeadsOfCoincidentKnotsSitAtTheTail) {
  // The knots are 1e-6 apart, too close to give a direction. All three head points must fall on
  // the first knot exactly, since the second would fail the comparison.
  Element e = Make(kOverlayOpenArrow, {{5, 5}, {5.000001, 5}});
  OverlayPoint one, two, base;
  static_cast<COverlayArrow*>(e.get())->ComputeArrowHead(&one, &two, &base);
  for (const OverlayPoint& p : {one, two, base}) ExpectPoint(p, 5, 5, "at the tail");
}

TEST_F(KindKnots, TheScaleBarSnapsToARoundLength) {
  // At the default pixel size of 1e-6 m a drag of 37 pixels is 37e-6 m and snaps to 50e-6. The
  // longer of the two offsets picks the direction, and the length keeps the sign of the drag.
  struct Case {
    double dx, dy;
    bool vertical;
    double length;
  } cases[] = {{37, 0, false, 50e-6}, {300, 2, false, 200e-6}, {2200, 0, false, 2e-3},
               {-37, 0, false, -50e-6}, {3, 40, true, 50e-6}, {-2, -190, true, -200e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Element e = Make(kOverlayScaleBar, {{100, 100}});
    const OverlayPoint second{100 + c.dx, 100 + c.dy};
    ASSERT_TRUE(e->AddKnot(&second, nullptr));
    BOOL vertical = FALSE;
    double length = 0;
    static_cast<COverlayScaleBar*>(e.get())->ChooseScaleBarLength(&vertical, &length);
    EXPECT_EQ(vertical != 0, c.vertical);
    EXPECT_NEAR(length, c.length, 1e-12);
    const OverlayPoint snapped = Knot(*e, 1);
    if (c.vertical) {
      EXPECT_DOUBLE_EQ(snapped.x, 100);
      // Dividing by the pixel size turns the length back into pixels: 50e-6 m is 50 pixels, so the
      // bar ends at 150.
      EXPECT_NEAR(snapped.y, 100 + c.length / 1e-6, 1);
    } else {
      EXPECT_DOUBLE_EQ(snapped.y, 100);
      EXPECT_NEAR(snapped.x, 100 + c.length / 1e-6, 1);
    }
  }
  Element none = Make(kOverlayScaleBar, {{0, 0}});
  // Has to come between the two knots, because snapping happens while the second is added.
  none->SetPixelSize(0, 0);
  const OverlayPoint second{50, 0};
  // A false result here does not mean that the knot was dropped: it is stored unsnapped.
  EXPECT_FALSE(none->AddKnot(&second, nullptr)) << "without a pixel size the bar cannot snap";
  ExpectPoint(Knot(*none, 1), 50, 0, "and keeps the point");
}

// With pixels of 10 nm and less the round lengths are those of stepping by
// 0.1 (5 µm is 5.000000000000002e-6 m): a bar of 5 µm is 500 pixels of
// 10 nm, not 499.
TEST_F(KindKnots, TheScaleBarOfSmallPixelsSnapsToTheWholeRoundLength) {
  // The first row drags 480 * 1e-8 = 4.8e-6 m, which snaps to 5e-6 m or 500 pixels. The last drags
  // 52e-9 m, which snaps to 50e-9 m or 25 pixels.
  struct Case {
    double pixel;  // metres
    double dragged;
    double snapped;
  } cases[] = {{1e-8, 480, 500}, {2e-8, 240, 250}, {1e-9, 2100, 2000}, {1e-9, 95, 100}, {2e-9, 26, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel * c.dragged);
    Element e = Make(kOverlayScaleBar, {{0, 0}});
    e->SetPixelSize(c.pixel, c.pixel);
    const OverlayPoint second{c.dragged, 0};
    ASSERT_TRUE(e->AddKnot(&second, nullptr));
    ExpectPoint(Knot(*e, 1), c.snapped, 0, "snapped on adding");
    // Knot 2 is the one GetKnot calls 1. The y of 1 is discarded because the bar stays horizontal.
    ASSERT_TRUE(e->SetKnot(2, OverlayPoint{c.dragged, 1}));
    ExpectPoint(Knot(*e, 1), c.snapped, 0, "snapped on dragging");
  }
}

TEST_F(KindKnots, CrossHairsAreHitOnTheirSpotRingAndArms) {
  Element e = Make(kOverlayCrossHair, {{10, 10}, {10, 10}});
  e->SetSpotSize(4);
  EXPECT_TRUE(e->IsComplete());
  double d = -1;
  // A spot size of 4 is a diameter: the point is 1 from the centre and the spot reaches 2.
  EXPECT_EQ(e->HitKnot(OverlayPoint{11, 10}, nullptr, &d), 1);
  EXPECT_EQ(d, 0) << "inside the spot";
  // The point is 5 from the centre, hence 3 beyond the spot's edge. The answer is negative, so a
  // caller must not treat each result as a plain distance.
  EXPECT_DOUBLE_EQ(e->HitTest(OverlayPoint{15, 10}, nullptr), -1) << "3 pixels outside a spot of 4 with tolerance 6";
  EXPECT_EQ(e->HitKnot(OverlayPoint{-5, 10}, nullptr, &d), 1) << "15 pixels left, on the arm";
  EXPECT_DOUBLE_EQ(d, 0);
  EXPECT_EQ(e->HitKnot(OverlayPoint{40, 40}, nullptr, &d), 0);
  RECT r;
  // The spot covers 8 to 12, and the usual margins of 2 before and 1 after make 6 to 13.
  ASSERT_TRUE(e->GetMaskRect(&r));
  EXPECT_EQ(r.left, 6);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 13);
  EXPECT_EQ(r.bottom, 13);
  ExpectPoint(Knot(*e, 1), 10, 10, "knot 1 is the centre too");
  OverlayPoint unused;
  EXPECT_FALSE(e->GetKnot(2, &unused));
  // Number 2 is valid for dragging though GetKnot just refused index 2, since the two count from
  // different bases.
  ASSERT_TRUE(e->SetKnot(2, OverlayPoint{20, 30}));
  ExpectPoint(Knot(*e, 0), 20, 30, "dragging moves the centre");
}

TEST_F(KindKnots, RegionFramesAndPalettesAreHitInside) {
  Element frame = Make(kOverlayRegionFrame, {{10, 10}, {50, 40}});
  EXPECT_EQ(frame->HitTest(OverlayPoint{30, 20}, nullptr), 0);
  EXPECT_EQ(frame->HitTest(OverlayPoint{10, 20}, nullptr), 0) << "its border measures as a rectangle's";
  EXPECT_EQ(frame->HitKnot(OverlayPoint{10, 10}, nullptr, nullptr), 0) << "no draggable corners";
  // Accepted without effect, so a region frame cannot be reshaped through its knots.
  EXPECT_TRUE(frame->SetKnot(1, OverlayPoint{0, 0}));
  ExpectPoint(Knot(*frame, 0), 10, 10, "");
  Element palette = Make(kOverlayPalette, {{10, 10}, {50, 40}});
  // The nearest side is 15 away, beyond the tolerance of 6, so the palette answers with a value
  // just under that tolerance instead.
  EXPECT_DOUBLE_EQ(palette->HitTest(OverlayPoint{30, 25}, nullptr), 6 - 0.01) << "anywhere inside selects it";
  Element rectangle = Make(kOverlayRectangle, {{10, 10}, {50, 40}});
  EXPECT_DOUBLE_EQ(rectangle->HitTest(OverlayPoint{30, 25}, nullptr), 15) << "a rectangle measures to its sides";
  // Past a corner both offsets count: 3 and 4 give 5.
  EXPECT_DOUBLE_EQ(rectangle->HitTest(OverlayPoint{53, 44}, nullptr), 5) << "outside to its corner";
}

// Beyond either end of a segment the distance is taken to that end: (13, 4) is 3 and 4 away from
// (10, 0), which gives 5.
TEST(OverlayGeometry, SegmentDistancesAndTheViewMapping) {
  EXPECT_DOUBLE_EQ(DistanceToSegment({0, 0}, {0.0005, 0}, {0, 3}), 3) << "ends 0.0005 apart measure to the first";
  EXPECT_DOUBLE_EQ(DistanceToSegment({0, 0}, {10, 0}, {5, 4}), 4);
  EXPECT_DOUBLE_EQ(DistanceToSegment({0, 0}, {10, 0}, {13, 4}), 5);
  EXPECT_DOUBLE_EQ(DistanceToSegment({0, 0}, {10, 0}, {-3, -4}), 5);
  CViewMapping m;
  EXPECT_FALSE(m.SetMapping(RECT{0, 0, 0, 10}, RECT{0, 0, 10, 10}, 1, 1)) << "an empty window";
  // The window is 200 by 100 and the image 100 by 50, so fitting alone gives a zoom of 2.
  ASSERT_TRUE(m.SetMapping(RECT{10, 20, 210, 120}, RECT{0, 0, 100, 50}, 0, 0));
  EXPECT_DOUBLE_EQ(m.GetZoom(), 2) << "zoom 0 counts as 1: the image fills the window";
  // The requested zoom multiplies the fit: 2 * 2 = 4 window pixels per image pixel.
  ASSERT_TRUE(m.SetMapping(RECT{10, 20, 210, 120}, RECT{5, 5, 105, 55}, 2, 2));
  OverlayPoint w;
  EXPECT_TRUE(m.ImageToWindow(OverlayPoint{5, 5}, &w));
  ExpectPoint(w, 10, 20, "the image corner on the window corner");
  EXPECT_DOUBLE_EQ(m.GetZoom(), 4);
  OverlayPoint i;
  // The window offset is divided by the zoom and added to the image corner: (14 - 10) / 4 + 5 = 6.
  EXPECT_TRUE(m.WindowToImage(OverlayPoint{14, 24}, &i));
  ExpectPoint(i, 6, 6, "");
  EXPECT_FALSE(m.WindowToImage(OverlayPoint{300, 24}, &i)) << "beyond the visible image";
  // The 200 window pixels hold 200 / 4 = 50 image pixels, so the visible part runs from 5 to 55.
  const RECT& visible = m.GetVisibleImageRect();
  EXPECT_EQ(visible.left, 5);
  EXPECT_EQ(visible.right, 55) << "at zoom 2 half the image shows";
  RECT r{0, 0, 1000, 1000};
  // The rectangle is converted in place, so the caller loses the window coordinates.
  EXPECT_TRUE(m.WindowRectToImage(&r));
  EXPECT_EQ(r.right, 55) << "clipped to the visible image";
}

}  // namespace
