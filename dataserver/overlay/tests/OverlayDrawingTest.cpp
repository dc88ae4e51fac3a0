// The elements' pixels: every kind drawn, plain and selected, into DIB
// sections and compared with its geometry (segments without their end pixel,
// knot handles, arrow heads, palette bar and axis, checkered frame, texts at
// the zoom), and an edit that changes pixels only inside the area the
// overlay reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/overlay/tests/OverlayTestSupport.h"

namespace {

using overlay_test::Canvas;
using overlay_test::Overlay;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// An overlay drawing in red at zoom 1, with one element of the kind.
struct Drawn {
  // Checks here are EXPECT, not ASSERT, because a fatal assertion returns from its function and
  // cannot be used in a constructor. A failed add therefore still goes on to Draw, and the test's
  // pixel checks then fail as well.
  Drawn(int type, std::vector<OverlayPoint> knots, bool selected = false) {
    // The colour is set before the element is added, so that the element is drawn in kRed and the
    // pixel checks can find it.
    o->SetColor(kRed, FALSE);
    EXPECT_TRUE(o->AddElement(type, static_cast<int>(knots.size()), knots.data())) << type;
    if (selected) {
      // Handles belong to the selected element, so the overlay goes into select mode and takes
      // element 0 as current before it is drawn. Selecting after Draw would leave the canvas
      // without them.
      o->SetDrawingMode(kOverlaySelect, FALSE);
      o->SetCurrentElement(0);
    }
    EXPECT_TRUE(o->Draw(canvas.dc()));
  }
  bool Red(int x, int y) const { return canvas.Is(x, y, kRed); }
  // Both members exist before the constructor's body runs, so the body can draw at once and a test
  // can look at pixels as soon as its Drawn is built.
  Overlay o;
  Canvas canvas{200, 200};
};

TEST(OverlayDrawing, SegmentsLeaveOutTheirEndPixelAndHandlesAreSquares) {
  Drawn line(kOverlayLine, {{10, 10}, {30, 10}});
  // The line from x = 10 to x = 30 colours 10 to 29, which is 20 pixels.
  for (int x = 10; x < 30; ++x) EXPECT_TRUE(line.Red(x, 10)) << x;
  EXPECT_FALSE(line.Red(30, 10)) << "the end pixel";
  EXPECT_FALSE(line.Red(10, 11));
  // The exact count also rules out stray red pixels anywhere else on the canvas, which the single
  // probes would miss.
  EXPECT_EQ(line.canvas.Pixels(kRed).size(), 20u);
  Drawn selected(kOverlayLine, {{50, 50}, {90, 50}}, true);
  // A handle is 6 pixels wide: 47 to 52 around the knot at 50, and 87 to 92 around the one at 90.
  // The four points are the top left and bottom right corners of the two squares, so a handle
  // shifted by one pixel fails.
  for (const POINT& p : std::vector<POINT>{{47, 47}, {52, 52}, {87, 47}, {92, 52}}) EXPECT_TRUE(selected.Red(p.x, p.y));
  EXPECT_FALSE(selected.Red(53, 53)) << "the handle spans x - 3 to x + 2";
  // One pixel left of the first handle, which starts at x = 47.
  EXPECT_FALSE(selected.Red(46, 50));
}

TEST(OverlayDrawing, ArrowHeadsAreStrokesOrAnOutlinedTriangle) {
  // Tail (10, 50), tip (60, 50), head 6: wings (54, 44) and (54, 56), base (54, 50).
  Drawn open(kOverlayOpenArrow, {{10, 50}, {60, 50}});
  // The stroke from the tip (60, 50) to the wing (54, 44) runs at 45 degrees, so its midpoint is
  // exactly (57, 47). The other wing mirrors it at (57, 53).
  EXPECT_TRUE(open.Red(57, 47)) << "tip to wing one";
  EXPECT_TRUE(open.Red(57, 53)) << "tip to wing two";
  // The shaft leaves out its end pixel at x = 60, so 59 is the last one it colours.
  EXPECT_TRUE(open.Red(59, 50)) << "the shaft reaches the tip";
  // This pixel lies halfway between the wing (54, 44) and the base (54, 50), where just a closing
  // stroke would pass.
  EXPECT_FALSE(open.Red(54, 47)) << "no closing stroke";
  Drawn closed(kOverlayClosedArrow, {{10, 50}, {60, 50}});
  EXPECT_TRUE(closed.Red(54, 47)) << "the triangle's back";
  EXPECT_TRUE(closed.Red(54, 56));
  // (56, 50) is inside the head, past the base at x = 54. Red here would mean either a filled
  // triangle or a shaft that runs on to the tip.
  EXPECT_FALSE(closed.Red(56, 50)) << "the shaft stops at the base; the triangle is not filled";
  EXPECT_TRUE(closed.Red(53, 50));
}

TEST(OverlayDrawing, AreasAreOutlinedNotFilled) {
  Drawn rectangle(kOverlayRectangle, {{20, 20}, {60, 50}});
  // Unlike a line, a rectangle includes its last column and row, so both loops run to <= 60 and <=
  // 50.
  for (int x = 20; x <= 60; ++x) EXPECT_TRUE(rectangle.Red(x, 20) && rectangle.Red(x, 50)) << x;
  for (int y = 20; y <= 50; ++y) EXPECT_TRUE(rectangle.Red(20, y) && rectangle.Red(60, y)) << y;
  // Two rows of 41 pixels (20 to 60) and two columns of 29 (21 to 49, the corners being counted in
  // the rows) make 140. Any filling or doubled edge raises the count.
  EXPECT_EQ(rectangle.canvas.Pixels(kRed).size(), 2u * 41 + 2u * 29);
  // The first knot is the centre and the second a point on the circle, which gives a radius of 20.
  Drawn circle(kOverlayCircle, {{100, 100}, {120, 100}});
  EXPECT_FALSE(circle.Red(100, 100));
  int ring = 0;
  for (const POINT& p : circle.canvas.Pixels(kRed)) {
    const double r = std::hypot(p.x - 100.0, p.y - 100.0);
    // The band from 18 to 21.5 leaves room for rounding to whole pixels around the radius of 20,
    // yet catches a wrong radius or centre.
    EXPECT_GT(r, 18.0) << p.x << "," << p.y;
    EXPECT_LT(r, 21.5) << p.x << "," << p.y;
    ++ring;
  }
  // The loop above would pass with no pixels at all. A circle of radius 20 is about 126 pixels
  // long, so more than 100 means the ring is nearly whole.
  EXPECT_GT(ring, 100);
  // The knots are the centre and the ends of two half axes, 40 across and 20 down.
  Drawn ellipse(kOverlayEllipse, {{100, 100}, {140, 100}, {100, 120}});
  EXPECT_TRUE(ellipse.Red(140, 100)) << "through its axis ends";
  EXPECT_TRUE(ellipse.Red(100, 120));
  // The far end of the long axis is not a knot but follows by mirroring: 100 - 40 = 60. Either 60
  // or 61 is accepted, as rounding may pull that side in by one.
  EXPECT_TRUE(ellipse.Red(60, 100) || ellipse.Red(61, 100));
  EXPECT_FALSE(ellipse.Red(100, 100));
  // For (138, 118), (38/40)² + (18/20)² is about 1.71, above 1 and so outside the ellipse, though
  // still inside its bounding box.
  EXPECT_FALSE(ellipse.Red(138, 118)) << "not the box's corner";
}

TEST(OverlayDrawing, PolylinesCurvesAnglesAndCircles) {
  Drawn open(kOverlayArrowPolyLine, {{10, 10}, {100, 10}, {100, 60}});
  EXPECT_TRUE(open.Red(50, 10));
  EXPECT_TRUE(open.Red(100, 40));
  // The last segment runs down to (100, 60), so the head opens upwards. (95, 55) is five pixels
  // along the 45 degree stroke from the tip.
  EXPECT_TRUE(open.Red(95, 55)) << "its head at the last knot";
  // (55, 35) is the midpoint between the last knot (100, 60) and the first (10, 10). The closed
  // shape below is probed at the same pixel, so the pair differs by the closing segment alone.
  EXPECT_FALSE(open.Red(55, 35)) << "an open shape does not close";
  Drawn closed(kOverlayClosedPolyLine, {{10, 10}, {100, 10}, {100, 60}});
  EXPECT_TRUE(closed.Red(55, 35)) << "the closing segment";
  Drawn curve(kOverlayClosedBezier, {{50, 50}, {150, 50}, {150, 150}, {50, 150}});
  EXPECT_TRUE(curve.Red(150, 50)) << "through its knots";
  EXPECT_TRUE(curve.Red(50, 150));
  EXPECT_FALSE(curve.Red(100, 100));
  // (100, 50) is the middle of the straight side between the first two knots. The curve meets the
  // knots but bends away from that side between them.
  EXPECT_FALSE(curve.Red(100, 50)) << "a curve, not the knots' polygon";
  Drawn angle(kOverlayAngle, {{10, 100}, {60, 100}, {60, 40}});
  EXPECT_TRUE(angle.Red(30, 100));
  EXPECT_TRUE(angle.Red(60, 70));
  // (35, 70) is the midpoint of the line that would join the two outer knots.
  EXPECT_FALSE(angle.Red(35, 70)) << "two arms, no third side";
  // No circle passes through three points on one line, so this input takes a different path. (30,
  // 10) lies between the first two knots.
  Drawn triangle(kOverlayThreePointCircle, {{10, 10}, {50, 10}, {90, 10}});
  EXPECT_TRUE(triangle.Red(30, 10)) << "collinear knots draw their triangle";
  // These knots lie on a circle around (100, 100) with radius 20. The probe at x = 80 is opposite
  // the middle knot, so it is reached by the computed circle and not by any of the knots.
  Drawn round(kOverlayThreePointCircle, {{100, 80}, {120, 100}, {100, 120}});
  EXPECT_TRUE(round.Red(80, 100) || round.Red(81, 100)) << "the circle through the three";
}

TEST(OverlayDrawing, RangesCrossTheViewAndHaveHeadsOnlyWhenWide) {
  Drawn wide(kOverlayHorizontalRange, {{40, 80}, {120, 80}});
  // Rows 0 and 199 are the first and last of the canvas, so the two boundary lines must cross its
  // full height, far beyond the knots at y = 80.
  for (int y : {0, 80, 199}) EXPECT_TRUE(wide.Red(40, y) && wide.Red(120, y)) << y;
  EXPECT_TRUE(wide.Red(80, 80)) << "the arrow line";
  EXPECT_TRUE(wide.Red(43, 77)) << "a head";
  Drawn narrow(kOverlayHorizontalRange, {{40, 80}, {50, 80}});
  EXPECT_FALSE(narrow.Red(43, 77)) << "10 pixels apart: no heads";
  Drawn vertical(kOverlayVerticalRange, {{30, 20}, {30, 90}});
  for (int x : {0, 199}) EXPECT_TRUE(vertical.Red(x, 20) && vertical.Red(x, 90)) << x;
}

TEST(OverlayDrawing, TheRegionFrameIsACheckeredBarAndTheCrossHairHasFixedArms) {
  Overlay o;
  // Left, top, right and bottom, in image pixels.
  const double frame[] = {20, 20, 100, 60};
  ASSERT_TRUE(o->SetRegionFrame(frame));
  // A blue background lets the black and the white parts of the frame both be told from untouched
  // pixels.
  Canvas canvas(200, 200, RGB(0, 0, 255));
  ASSERT_TRUE(o->Draw(canvas.dc()));
  int black = 0, white = 0;
  // The top bar covers x = 20 to 99, 80 pixels. Four black and four white pieces of 10 pixels give
  // 40 of each colour.
  for (int x = 20; x < 100; ++x) {
    black += canvas.Is(x, 20, RGB(0, 0, 0));
    white += canvas.Is(x, 20, kWhite);
  }
  EXPECT_EQ(black, 40) << "four black, four white";
  EXPECT_EQ(white, 40);
  EXPECT_TRUE(canvas.Is(60, 40, RGB(0, 0, 255))) << "the inside stays";
  EXPECT_TRUE(canvas.Is(60, 21, RGB(0, 0, 255))) << "bars one pixel wide";

  Overlay cross;
  cross->SetColor(kRed, FALSE);
  cross->SetSpotSize(10, FALSE);
  // At zoom 2 the knot at (50, 50) lands on window pixel (100, 100), the centre used by the checks
  // below.
  ASSERT_TRUE(cross->SetViewMapping(RECT{0, 0, 200, 200}, RECT{0, 0, 200, 200}, 2, 2));
  const OverlayPoint at[] = {{50, 50}};
  ASSERT_TRUE(cross->AddElement(kOverlayCrossHair, 1, at));
  Canvas c2(200, 200);
  ASSERT_TRUE(cross->Draw(c2.dc()));
  // The arm reaches 20 window pixels left of 100. x = 81 is 19 away and red, while x = 79 is 21
  // away and clear. If the arms grew with the zoom, 79 would be red too.
  EXPECT_TRUE(c2.Is(81, 100, kRed)) << "arms of 20 window pixels at any zoom";
  EXPECT_FALSE(c2.Is(79, 100, kRed));
  int spot = 0;
  for (const POINT& p : c2.Pixels(kRed)) {
    const double r = std::hypot(p.x - 100.0, p.y - 100.0);
    // Pixels within one of the centre's row or column may belong to the arms and are skipped, so
    // what is left must be the spot. Its 10 image pixels across are a radius of 5, or 10 window
    // pixels at zoom 2.
    if (std::abs(p.x - 100) > 1 && std::abs(p.y - 100) > 1) {
      EXPECT_NEAR(r, 10, 1.5) << "off the arms only the spot, 10 image pixels across: " << p.x << "," << p.y;
      ++spot;
    }
  }
  // Without a minimum, a missing spot would pass the loop above unnoticed.
  EXPECT_GT(spot, 20);
}

TEST(OverlayDrawing, ThePaletteShowsItsTableAndItsAxisWhenMeasured) {
  BYTE red[256], green[256], blue[256] = {};
  // Red rises as green falls, so an entry can be read back from its colour: entry i is (i, 255 -
  // i, 0).
  for (int i = 0; i < 256; ++i) red[i] = static_cast<BYTE>(i), green[i] = static_cast<BYTE>(255 - i);
  Overlay wide;
  wide->SetPalette(red, green, blue, 0, 100, nullptr);
  const OverlayPoint across[] = {{20, 20}, {148, 40}};
  ASSERT_TRUE(wide->AddElement(kOverlayPalette, 2, across));
  Canvas a(200, 200);
  ASSERT_TRUE(wide->Draw(a.dc()));
  EXPECT_TRUE(a.Is(20, 30, RGB(0, 255, 0))) << "entry 0 at the left";
  EXPECT_TRUE(a.Is(148, 30, RGB(255, 0, 0))) << "entry 255 at the right";
  // x = 84 is 64 of 128 pixels along the bar. 64 / 128 * 255 = 127.5, so entry 127 shows: red 127,
  // green 128.
  EXPECT_TRUE(a.Is(84, 30, RGB(127, 128, 0)));
  Overlay tall;
  // This box is 20 wide and 128 high. The bar runs along its longer side, so the same kind becomes
  // vertical, with its highest entry at the top.
  const OverlayPoint up[] = {{20, 20}, {40, 148}};
  ASSERT_TRUE(tall->AddElement(kOverlayPalette, 2, up));
  Canvas b(200, 200);
  ASSERT_TRUE(tall->Draw(b.dc()));
  EXPECT_TRUE(b.Is(30, 20, kWhite)) << "without a palette the grey ramp: 255 at the top";
  EXPECT_TRUE(b.Is(30, 148, RGB(0, 0, 0))) << "and 0 at the bottom";
  // With measure flags and a range the axis is labelled beside the bar.
  Overlay axis;
  // Null tables keep the grey ramp while still giving a range and a name. The grey bar also keeps
  // red free for the axis, which is drawn in the element's colour.
  axis->SetPalette(nullptr, nullptr, nullptr, 0, 50, "Ratio");
  axis->SetColor(kRed, FALSE);
  ASSERT_TRUE(axis->AddElement(kOverlayPalette, 2, up));
  axis->SetLabelFontSize(12, TRUE);
  axis->SetElementMeasureMode(0, TRUE);
  Canvas c(200, 200);
  ASSERT_TRUE(axis->Draw(c.dc()));
  int leftOfBar = 0;
  // The bar's box starts at x = 20, so red to the left of it can come from just the axis. Each
  // true comparison adds one.
  for (const POINT& p : c.Pixels(kRed)) leftOfBar += p.x < 20;
  EXPECT_GT(leftOfBar, 20) << "tick labels and ticks left of a vertical bar";
  Overlay same;
  // From 5 to 5 the range has no width, so there are no values to place along an axis, even with
  // measure mode on.
  same->SetPalette(nullptr, nullptr, nullptr, 5, 5, nullptr);
  same->SetColor(kRed, FALSE);
  ASSERT_TRUE(same->AddElement(kOverlayPalette, 2, up));
  same->SetElementMeasureMode(0, TRUE);
  Canvas d(200, 200);
  ASSERT_TRUE(same->Draw(d.dc()));
  for (const POINT& p : d.Pixels(kRed)) EXPECT_GE(p.x, 20) << "no axis for an empty range";
}

TEST(OverlayDrawing, ATextScalesWithTheZoomAndKnowsItsImageRectangle) {
  int heights[2] = {};
  for (int z = 1; z <= 2; ++z) {
    Overlay o;
    o->SetColor(kRed, FALSE);
    ASSERT_TRUE(o->SetViewMapping(RECT{0, 0, 200, 200}, RECT{0, 0, 200, 200}, z, z));
    const OverlayPoint at{10, 10};
    ASSERT_TRUE(o->AddText(&at, 12, "Hg"));
    Canvas canvas(200, 200);
    ASSERT_TRUE(o->Draw(canvas.dc()));
    int top = 200, bottom = -1;
    // Collects the first and last rows with text in them. The start values 200 and -1 stay crossed
    // when nothing is drawn, which the next assertion turns into a failure.
    for (const POINT& p : canvas.Pixels(kRed)) top = std::min<int>(top, p.y), bottom = std::max<int>(bottom, p.y);
    ASSERT_GE(bottom, top);
    // The text's top left corner is the image point (10, 10), so no ink may start above row 10 at
    // zoom 1 or row 20 at zoom 2.
    EXPECT_GE(top, 10 * z);
    heights[z - 1] = bottom - top + 1;
    // The text is hit inside its rectangle, which the drawing stored in image pixels.
    o->SetDrawingMode(kOverlaySelect, FALSE);
    // Three window pixels in from the corner. Draw has to come first, because until then the text
    // has no stored rectangle to hit.
    o->OnButtonDown(10 * z + 3, 10 * z + 3);
    EXPECT_EQ(o->GetSelectedElement(), 0) << z;
  }
  // Glyph heights are rounded to whole pixels at both sizes, so doubling is checked to within 3
  // pixels.
  EXPECT_NEAR(heights[1], 2 * heights[0], 3) << "twice the height at zoom 2";
}

// The scale bar's text is drawn at ten times the zoom when no label size is
// set: its pixels are those of the text in that size, centred 10 pixels
// below the bar.
TEST(OverlayDrawing, TheScaleBarTextGrowsWithTheZoom) {
  for (int z : {1, 3}) {
    SCOPED_TRACE(z);
    Overlay o;
    o->SetColor(kRed, FALSE);
    // One image pixel is one micrometre, so knot distances read directly as lengths.
    o->SetPixelSize(1e-6, 1e-6);
    ASSERT_TRUE(o->SetViewMapping(RECT{0, 0, 400, 400}, RECT{0, 0, 400, 400}, z, z));
    // 45 µm snaps to 50 µm: the bar runs from (10, 10) to (60, 10).
    const OverlayPoint knots[] = {{10, 10}, {55, 10}};
    ASSERT_TRUE(o->AddElement(kOverlayScaleBar, 2, knots));
    Canvas canvas(400, 400);
    ASSERT_TRUE(o->Draw(canvas.dc()));
    // Sets make the comparison independent of the order in which pixels are found, and compare
    // shape and place together.
    std::set<std::pair<LONG, LONG>> text;
    for (const POINT& p : canvas.Pixels(kRed))
      if (p.y >= 10 * z + 10) text.insert({p.x, p.y});

    const int size = 10 * z;
    Canvas expected(400, 400);
    RECT extent{0, 0, 0, 0};
    // With DT_CALCRECT this call measures the text and draws nothing, so the canvas stays clean
    // for the real drawing below. The bytes C2 B5 are the micro sign in UTF-8.
    ASSERT_TRUE(DrawTextWithFontName(nullptr, expected.dc(), "50 \xC2\xB5m", &extent, "MS Sans Serif", size,
                                     DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX, kRed, kNoColor, TRANSPARENT));
    const LONG width = extent.right - extent.left, height = extent.bottom - extent.top;
    RECT at;
    // Centres the text on the bar's middle. At zoom 3 the bar runs from 30 to 180, so the middle
    // is 105 and the left edge is 105 less half the width, with the fraction cut off. Rounding
    // differently would shift the text by a pixel and break the exact match.
    at.left = static_cast<LONG>((10 * z + 60 * z - width) * 0.5);
    at.top = 10 * z + 10;
    at.right = at.left + width, at.bottom = at.top + height;
    ASSERT_TRUE(DrawTextWithFontName(nullptr, expected.dc(), "50 \xC2\xB5m", &at, "MS Sans Serif", size,
                                     DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, kRed, kNoColor, TRANSPARENT));
    std::set<std::pair<LONG, LONG>> truth;
    for (const POINT& p : expected.Pixels(kRed)) truth.insert({p.x, p.y});
    // Two empty sets would be equal, so the reference must contain some text.
    ASSERT_FALSE(truth.empty());
    EXPECT_EQ(text, truth);
  }
}

TEST(OverlayDrawing, LabelsShowAtTheirPositionInTheElementColour) {
  Overlay o;
  o->SetColor(kRed, FALSE);
  o->SetPixelSize(1e-6, 1e-6);
  const OverlayPoint knots[] = {{40, 100}, {140, 100}};
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, knots));
  o->SetLabelFontSize(12, TRUE);
  o->SetElementMeasureMode(0, TRUE);
  Canvas canvas(200, 200);
  ASSERT_TRUE(o->Draw(canvas.dc()));
  int label = 0;
  // The line itself lies on row 100 and is left out by the strict comparison, so what is counted
  // below it is label.
  for (const POINT& p : canvas.Pixels(kRed)) label += p.y > 100 && p.x >= 40;
  EXPECT_GT(label, 20) << "the label's text below its top-left corner at the first knot";
  o->SetOverlayEnabled(FALSE);
  Canvas hidden(200, 200);
  // Draw still reports success while the overlay is hidden. A fresh canvas is needed, since the
  // first one keeps the earlier pixels.
  ASSERT_TRUE(o->Draw(hidden.dc()));
  EXPECT_TRUE(hidden.Pixels(kRed).empty()) << "a hidden overlay draws nothing";
}

// A measurement label at the view's right edge (a line drawn to it) moves
// back into the view: all of its text is drawn inside, none cut off.
TEST(OverlayDrawing, ALabelAtTheViewsRightEdgeStaysInsideTheView) {
  // The lines end at the right edge, start there, and end close to both the right and the lower
  // edge.
  const struct {
    OverlayPoint from, to;
  } cases[] = {{{40, 100}, {390, 100}}, {{390, 30}, {60, 280}}, {{10, 290}, {395, 295}}};
  for (const auto& c : cases) {
    Overlay o;
    o->SetColor(kRed, FALSE);
    o->SetPixelSize(1e-6, 1e-6);
    ASSERT_TRUE(o->SetViewMapping(RECT{0, 0, 400, 300}, RECT{0, 0, 400, 300}, 1, 1));
    const OverlayPoint knots[] = {c.from, c.to};
    ASSERT_TRUE(o->AddElement(kOverlayLine, 2, knots));
    o->SetLabelFontSize(12, TRUE);
    o->SetElementMeasureMode(0, TRUE);
    // A wider canvas shows what would run past the view's edge.
    Canvas canvas(560, 360);
    ASSERT_TRUE(o->Draw(canvas.dc()));
    int inside = 0, outside = 0;
    // The view covers x below 400 and y below 300 of the larger canvas, so a pixel beyond either
    // limit counts as outside.
    for (const POINT& p : canvas.Pixels(kRed)) (p.x < 400 && p.y < 300 ? inside : outside) += 1;
    EXPECT_EQ(0, outside) << "label pixels past the view";
    EXPECT_GT(inside, 60);
  }
}

// A rectangle drawn near the view's right or lower edge shows its
// measurement label inside the view and clear of its own outline (no line
// of the rectangle runs through the label's text) where the label fits the
// other side of its place; a label that fits neither side moves in just as
// far as the view needs to show it whole, above its place.
TEST(OverlayDrawing, ALabelMovedIntoTheViewKeepsClearOfItsRectanglesLines) {
  const struct {
    OverlayPoint from, to;
    bool fitsNeitherSide;
  } cases[] = {{{330, 60}, {396, 160}, false}, {{200, 250}, {320, 296}, true}, {{340, 240}, {398, 298}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rectangle from " << c.from.x << "," << c.from.y);
    // Builds a new overlay for every picture, so the two differ in nothing but the measurement.
    // Their difference is then the label alone.
    auto draw = [&](bool measured, Canvas& canvas) {
      Overlay o;
      o->SetColor(kRed, FALSE);
      o->SetPixelSize(1e-6, 1e-6);
      EXPECT_TRUE(o->SetViewMapping(RECT{0, 0, 400, 300}, RECT{0, 0, 400, 300}, 1, 1));
      const OverlayPoint knots[] = {c.from, c.to};
      EXPECT_TRUE(o->AddElement(kOverlayRectangle, 2, knots));
      o->SetLabelFontSize(12, TRUE);
      if (measured) {
        o->SetKindMeasureFlags(kOverlayRectangle, 0x04, FALSE);  // its area
        o->SetElementMeasureMode(0, TRUE);
      }
      EXPECT_TRUE(o->Draw(canvas.dc()));
    };
    Canvas outline(560, 360), labelled(560, 360);
    draw(false, outline);
    draw(true, labelled);
    const std::vector<POINT> lines = outline.Pixels(kRed);
    std::set<std::pair<LONG, LONG>> onLines;
    for (const POINT& p : lines) onLines.insert({p.x, p.y});
    // Starts inside out, so the first label pixel sets all four sides. Right and bottom are kept
    // one past the last pixel, as usual for a RECT.
    RECT text{1000, 1000, -1, -1};
    int ink = 0;
    for (const POINT& p : labelled.Pixels(kRed)) {
      // Subtracts the outline. A label pixel lying on it is dropped here, but the outline would
      // still show up inside the text's box in the crossing check below.
      if (onLines.count({p.x, p.y})) continue;
      ++ink;
      text = RECT{std::min(text.left, p.x), std::min(text.top, p.y), std::max(text.right, p.x + 1),
                  std::max(text.bottom, p.y + 1)};
    }
    ASSERT_GT(ink, 60) << "no label drawn";
    if (c.fitsNeitherSide) {
      // Its text ends at the view's right edge, above the knot.
      EXPECT_LE(text.right, 400) << "label pixels past the view";
      // With the right side between 390 and 400 the label has moved in by what is needed and no
      // further. Its bottom must also end within 8 pixels above the knot's row.
      EXPECT_GE(text.right, 390) << "the label moved further in than the view needs";
      EXPECT_LT(text.left, LONG(c.from.x)) << "the label did not move in";
      EXPECT_LE(text.bottom, LONG(c.from.y));
      EXPECT_GE(text.bottom, LONG(c.from.y) - 8);
      continue;
    }
    EXPECT_LE(text.right, 400) << "label pixels past the view";
    EXPECT_LE(text.bottom, 300) << "label pixels past the view";
    int crossing = 0;
    // PtInRect leaves out the right and bottom sides, which fits the box's one-past limits, so an
    // outline touching the text from outside does not count.
    for (const POINT& p : lines) crossing += PtInRect(&text, p) ? 1 : 0;
    EXPECT_EQ(crossing, 0) << "the rectangle's outline runs through its label (" << text.left << "," << text.top
                           << " to " << text.right << "," << text.bottom << ")";
  }
}

// Every edit by the mouse changes pixels only inside the area it reports.
TEST(OverlayDrawing, AnEditChangesPixelsOnlyInsideTheBoundingRectangle) {
  struct Case {
    int type;
    std::vector<OverlayPoint> knots;
    int grabbed;  // the knot pressed and dragged
  } cases[] = {
      {kOverlayLine, {{20, 20}, {80, 60}}, 0},        {kOverlayOpenArrow, {{20, 20}, {80, 60}}, 1},
      {kOverlayClosedArrow, {{20, 20}, {80, 60}}, 1}, {kOverlayRectangle, {{20, 20}, {80, 60}}, 0},
      {kOverlayCircle, {{60, 60}, {80, 60}}, 1},      {kOverlayEllipse, {{60, 60}, {90, 60}, {60, 75}}, 1},
      {kOverlayClosedPolyLine, {{20, 20}, {80, 20}, {80, 60}, {30, 70}}, 2},
      {kOverlayOpenBezier, {{20, 20}, {80, 20}, {80, 60}}, 1},
      {kOverlayArrowPolyLine, {{20, 20}, {80, 20}, {80, 60}}, 2},
      {kOverlayAngle, {{20, 60}, {50, 60}, {50, 20}}, 1},
      {kOverlayThreePointCircle, {{40, 20}, {60, 40}, {40, 60}}, 1},
      {kOverlayHorizontalRange, {{30, 50}, {90, 50}}, 0}, {kOverlayCrossHair, {{50, 50}}, 0},
      {kOverlayPalette, {{20, 20}, {40, 90}}, 0},     {kOverlayScaleBar, {{20, 20}, {70, 20}}, 0},
  };
  // Runs the cases without and with labels, because a label changes with the edit too and lies
  // outside the knots' own area.
  for (bool measured : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.type) + (measured ? " measured" : ""));
      Overlay o;
      o->SetColor(kRed, FALSE);
      o->SetLineWidth(2, FALSE);
      ASSERT_TRUE(o->SetViewMapping(RECT{0, 0, 300, 300}, RECT{0, 0, 300, 300}, 2, 2));
      ASSERT_TRUE(o->AddElement(c.type, static_cast<int>(c.knots.size()), c.knots.data()));
      if (measured) o->SetElementMeasureMode(0, TRUE);
      o->SetDrawingMode(kOverlaySelect, FALSE);
      // Selected (its knot handles drawn), then the grabbed knot pressed and dragged.
      o->SetCurrentElement(0);
      Canvas before(300, 300);
      ASSERT_TRUE(o->Draw(before.dc()));
      const OverlayPoint k = c.knots[static_cast<size_t>(c.grabbed)];
      // The mapping starts at 0 with zoom 2, so the knot (20, 20) is pressed at window pixel (40,
      // 40).
      const int x = static_cast<int>(k.x * 2), y = static_cast<int>(k.y * 2);
      // Forgets the area gathered while the overlay was set up. Left in, it could make the
      // reported rectangle large enough to hide an edit that reports too little.
      o->ClearChangedArea();
      o->OnButtonDown(x, y);
      // 14 by 10 window pixels are 7 by 5 image pixels at this zoom.
      o->OnMouseDrag(x + 14, y + 10);
      o->OnButtonUp(x + 14, y + 10);
      RECT area{};
      ASSERT_TRUE(o->GetBoundingRect(&area));
      Canvas after(300, 300);
      ASSERT_TRUE(o->Draw(after.dc()));
      int changed = 0;
      for (int py = 0; py < 300; ++py)
        for (int px = 0; px < 300; ++px)
          if (before.At(px, py) != after.At(px, py)) {
            ++changed;
            // Right and bottom are exclusive. Being fatal, this check stops at the first pixel
            // outside instead of reporting thousands.
            ASSERT_TRUE(px >= area.left && px < area.right && py >= area.top && py < area.bottom)
                << "pixel " << px << "," << py << " outside " << area.left << "," << area.top << "," << area.right
                << "," << area.bottom;
          }
      // An edit that did nothing would pass the comparison, so some pixels must differ.
      EXPECT_GT(changed, 0);
    }
  }
}

}  // namespace
