// The measurement labels of the element kinds, from their knots, measure
// flags and pixel sizes (square and not), as the kinds' rules give them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/overlay/OverlayElementFactory.h"
#include "dataserver/overlay/OverlayPolyline.h"
#include "dataserver/overlay/ViewMapping.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr double kUm = 1e-6;

// How the knots arrive: one click each, the clicks and then the finish
// request, or all at once with the closing click on the first.
enum Placing { kClicks, kFinished, kClosed };

std::unique_ptr<COverlayElement> Make(int type, const std::vector<OverlayPoint>& knots, Placing placing) {
  std::unique_ptr<COverlayElement> e(CreateOverlayElement(type));
  if (placing == kClosed) {
    EXPECT_TRUE(e->AddKnots(knots.data(), static_cast<int>(knots.size())));
    EXPECT_TRUE(e->AddKnot(&knots[0], nullptr));
    EXPECT_TRUE(e->IsComplete()) << type;
    return e;
  }
  for (const OverlayPoint& p : knots) EXPECT_TRUE(e->AddKnot(&p, nullptr)) << type;
  if (placing == kFinished) EXPECT_TRUE(e->AddKnot(nullptr, nullptr));
  return e;
}

struct LabelCase {
  const char* what;
  int type;
  std::vector<OverlayPoint> knots;
  Placing placing;
  double px, py;
  int flags;
  const char* label;
};

class KindLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(KindLabel, ShowsTheMeasurementsOfItsFlags) {
  const LabelCase& c = GetParam();
  auto e = Make(c.type, c.knots, c.placing);
  e->SetPixelSize(c.px, c.py);
  ASSERT_TRUE(e->SetMeasureFlags(c.flags));
  EXPECT_STREQ(e->GetLabelText(), c.label);
}

const std::vector<OverlayPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindLabel,
    ::testing::Values(
        LabelCase{"LineLengthAndAngle", kOverlayLine, {{0, 0}, {10, 0}}, kClicks, 0.2 * kUm, 0.2 * kUm, 1,
                  "l = 2.00 \xC2\xB5m ,  0.0 \xC2\xB0"},
        LabelCase{"LineOfOnePointHasNoAngle", kOverlayLine, {{5, 5}, {5, 5}}, kClicks, kUm, kUm, 1, "l = 0.00 \xC2\xB5m"},
        LabelCase{"LineWidthAndHeight", kOverlayLine, {{0, 0}, {3, 4}}, kClicks, kUm, kUm, 0x60,
                  "w = 3.00 \xC2\xB5m ,  h = 4.00 \xC2\xB5m"},
        LabelCase{"LineOnTallPixelsAnglesInImagePixels", kOverlayLine, {{0, 0}, {10, 10}}, kClicks, kUm, 2 * kUm, 0x12,
                  "l = 22.36 \xC2\xB5m ,  45.0 \xC2\xB0"},
        LabelCase{"ArrowMeasuresAsItsLine", kOverlayClosedArrow, {{0, 0}, {0, 7}}, kClicks, kUm, kUm, 2,
                  "l = 7.00 \xC2\xB5m"},
        LabelCase{"RectanglePerimeterAndArea", kOverlayRectangle, {{0, 0}, {10, 5}}, kClicks, kUm, kUm, 1,
                  "l = 30.00 \xC2\xB5m ,  A = 50.00 \xC2\xB5m x \xC2\xB5m"},
        LabelCase{"RectangleOnTallPixels", kOverlayRectangle, {{0, 0}, {10, 5}}, kClicks, kUm, 2 * kUm, 0x66,
                  "l = 40.00 \xC2\xB5m ,  A = 100.00 \xC2\xB5m x \xC2\xB5m ,  w = 10.00 \xC2\xB5m ,  h = 10.00 \xC2\xB5m"},
        LabelCase{"RectangleWithOneCornerShowsNothing", kOverlayRectangle, {{0, 0}}, kClicks, kUm, kUm, 1, ""},
        LabelCase{"HorizontalRangeWidth", kOverlayHorizontalRange, {{10, 3}, {60, 3}}, kClicks, 0.5 * kUm, 0.5 * kUm, 1,
                  "w = 25.00 \xC2\xB5m"},
        LabelCase{"VerticalRangeHeight", kOverlayVerticalRange, {{3, 10}, {3, 30}}, kClicks, kUm, 2 * kUm, 0x40,
                  "h = 40.00 \xC2\xB5m"},
        LabelCase{"VerticalRangeIgnoresWidth", kOverlayVerticalRange, {{3, 10}, {3, 30}}, kClicks, kUm, kUm, 0x20, ""},
        LabelCase{"RightAngle", kOverlayAngle, {{10, 0}, {0, 0}, {0, 10}}, kClicks, kUm, kUm, 1, "90.0 \xC2\xB0"},
        LabelCase{"StraightAngle", kOverlayAngle, {{10, 0}, {0, 0}, {-10, 0}}, kClicks, kUm, kUm, 0x10, "180.0 \xC2\xB0"},
        LabelCase{"ArmsOnOneSide", kOverlayAngle, {{10, 0}, {0, 0}, {20, 0}}, kClicks, kUm, kUm, 1, "0.0 \xC2\xB0"},
        LabelCase{"ArmEndsOnTheVertex", kOverlayAngle, {{0, 0}, {0, 0}, {0, 0}}, kClicks, kUm, kUm, 1, "0.0 \xC2\xB0"},
        LabelCase{"AngleIgnoresLengthFlags", kOverlayAngle, {{10, 0}, {0, 0}, {0, 10}}, kClicks, kUm, kUm, 0x02, ""},
        LabelCase{"CirclePerimeterAreaRadius", kOverlayCircle, {{0, 0}, {10, 0}}, kClicks, kUm, kUm, 0x0E,
                  "l = 62.83 \xC2\xB5m ,  A = 314.16 \xC2\xB5m x \xC2\xB5m ,  R = 10.00 \xC2\xB5m"},
        LabelCase{"CircleRadiusOnTallPixels", kOverlayCircle, {{0, 0}, {10, 0}}, kClicks, kUm, 2 * kUm, 0x08,
                  "R = 15.43 \xC2\xB5m"},
        LabelCase{"ThreePointCircleAsTheCircle", kOverlayThreePointCircle, {{0, -10}, {10, 0}, {0, 10}}, kClicks, kUm,
                  kUm, 0x0E, "l = 62.83 \xC2\xB5m ,  A = 314.16 \xC2\xB5m x \xC2\xB5m ,  R = 10.00 \xC2\xB5m"},
        LabelCase{"CollinearThreePointCircleShowsNothing", kOverlayThreePointCircle, {{0, 0}, {5, 0}, {10, 0}}, kClicks,
                  kUm, kUm, 1, ""},
        LabelCase{"EllipseArea", kOverlayEllipse, {{0, 0}, {10, 0}, {0, 5}}, kClicks, kUm, kUm, 4,
                  "A = 157.08 \xC2\xB5m x \xC2\xB5m"},
        LabelCase{"ClosedPolylineLengthAndRasterArea", kOverlayClosedPolyLine,
                  kSquare, kClosed, kUm, kUm, 1,
                  "l = 40.00 \xC2\xB5m ,  A = 101.00 \xC2\xB5m x \xC2\xB5m"},
        LabelCase{"ClosedPolylineAreaWithoutItsBit", kOverlayClosedPolyLine,
                  kSquare, kClosed, kUm, kUm, 0x04,
                  "A = 101.00 \xC2\xB5m x \xC2\xB5m"},
        LabelCase{"ClosedPolylineLengthBringsTheArea", kOverlayClosedPolyLine,
                  kSquare, kClosed, kUm, kUm, 0x02,
                  "l = 40.00 \xC2\xB5m ,  A = 101.00 \xC2\xB5m x \xC2\xB5m"},
        LabelCase{"OpenPolylineHasNoArea", kOverlayOpenPolyLine, {{0, 0}, {10, 0}, {10, 10}, {10, 10}}, kFinished, kUm, kUm,
                  0x04, ""},
        LabelCase{"OpenPolylineOnTallPixels", kOverlayOpenPolyLine, {{0, 0}, {10, 0}, {10, 10}, {10, 10}}, kFinished, kUm,
                  2 * kUm, 0x06, "l = 30.00 \xC2\xB5m"},
        LabelCase{"TwoKnotCurveIsItsChord", kOverlayOpenBezier, {{0, 0}, {3, 4}, {3, 4}}, kFinished, kUm, kUm, 2,
                  "l = 5.00 \xC2\xB5m"},
        LabelCase{"WithoutPixelSizeNothingIsMeasured", kOverlayRectangle, {{0, 0}, {10, 5}}, kClicks, 0, 0, 1, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(KindLabels, ATextShowsNoLabelAndANumberSharesTheLabelText) {
  std::unique_ptr<COverlayElement> text(CreateOverlayElement(kOverlayText));
  text->SetMeasureFlags(1);
  EXPECT_STREQ(text->GetLabelText(), "");

  auto line = Make(kOverlayLine, {{0, 0}, {10, 0}}, kClicks);
  ASSERT_TRUE(line->SetNumber(3));
  EXPECT_STREQ(line->GetLabelText(), " 3 ");
  EXPECT_TRUE(line->IsNumberShown());
  ASSERT_TRUE(line->SetNumber(0));
  EXPECT_FALSE(line->IsNumberShown());
  EXPECT_STREQ(line->GetLabelText(), " 3 ") << "hiding the number keeps the text";
  ASSERT_TRUE(line->SetMeasureFlags(2));
  EXPECT_STREQ(line->GetLabelText(), "l = 10.00 \xC2\xB5m") << "the later of number and measurement wins";
  ASSERT_TRUE(line->SetNumber(4));
  EXPECT_STREQ(line->GetLabelText(), " 4 ");
  EXPECT_TRUE(line->SetMeasureFlags(0));
  EXPECT_STREQ(line->GetLabelText(), " 4 ") << "measure flags 0 leave the text";
}

TEST(KindLabels, TheEllipseAndTheCurvesMeasureAlongTheirCurves) {
  // A round ellipse of radius 10: each quarter is the Bezier segment from
  // (60, 50) over (60, 55) and (55, 60) to (50, 60) (control points 5/9 of
  // the radius out, truncated), 15.49 long; sampled about every two pixels
  // of its 14.1 chord the four give 61.83, a little under 2 pi r.
  auto ellipse = Make(kOverlayEllipse, {{50, 50}, {60, 50}, {50, 60}}, kClicks);
  ellipse->SetPixelSize(kUm, kUm);
  ASSERT_TRUE(ellipse->SetMeasureFlags(2));
  const double perimeter = std::stod(std::string(ellipse->GetLabelText()).substr(4));
  EXPECT_NEAR(perimeter, 61.83, 0.005);
  auto centreOnly = Make(kOverlayEllipse, {{50, 50}}, kClicks);
  EXPECT_FALSE(centreOnly->UpdateLabel()) << "an ellipse of its centre alone has no perimeter";
  // A closed curve through the square's corners is longer than its chords and shorter than their box's circle.
  auto curve = Make(kOverlayClosedBezier, kSquare, kClosed);
  curve->SetPixelSize(kUm, kUm);
  ASSERT_TRUE(curve->SetMeasureFlags(2));
  const double length = std::stod(std::string(curve->GetLabelText()).substr(4));
  EXPECT_GT(length, 40.0);
  EXPECT_LT(length, 3.15 * 10 * 1.5);
}

}  // namespace

TEST(KindLabels, TheLabelStartsClearOfTheLinesThroughItsKnot) {
  // A rectangle drawn from its top-left corner: the label point is that
  // corner, where its left and top edges meet.
  auto e = Make(kOverlayRectangle, {{20, 20}, {120, 80}}, kClicks);
  e->SetPixelSize(kUm, kUm);
  ASSERT_TRUE(e->SetMeasureFlags(2));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 120);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ASSERT_TRUE(e->Draw(dc, nullptr, FALSE));
  const RECT label = e->GetLabelRect();
  EXPECT_GT(label.left, 20) << "the first character is not on the left edge";
  EXPECT_GT(label.top, 20) << "nor on the top edge";
  EXPECT_LE(label.left, 24) << "the label stays at its knot";
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// At display zoom 2 a label keeps the size it has at zoom 1, and one too
// long for the room right of its shape (a rectangle in the right half of a
// 256-pixel picture) moves in to show its whole value.
TEST(KindLabels, ALabelAtZoomTwoKeepsItsSizeAndShowsItsWholeValue) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 512, 512);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The label's rectangle in window pixels at a zoom.
  auto shown = [&](double zoom, const std::vector<OverlayPoint>& knots) {
    auto e = Make(kOverlayRectangle, knots, kClicks);
    e->SetPixelSize(kUm, kUm);
    EXPECT_TRUE(e->SetMeasureFlags(1));
    const LONG side = static_cast<LONG>(256 * zoom);
    CViewMapping mapping;
    EXPECT_TRUE(mapping.SetMapping(RECT{0, 0, side, side}, RECT{0, 0, side, side}, zoom, zoom));
    EXPECT_TRUE(e->Draw(dc, &mapping, FALSE));
    RECT label = e->GetLabelRect();
    EXPECT_TRUE(mapping.ImageRectToWindow(&label));
    return label;
  };
  const RECT left1 = shown(1, {{20, 20}, {60, 60}}), left2 = shown(2, {{20, 20}, {60, 60}});
  EXPECT_NEAR(left2.bottom - left2.top, left1.bottom - left1.top, 2) << "the label grew with the zoom";
  EXPECT_NEAR(left2.right - left2.left, left1.right - left1.left, 4);
  const RECT right = shown(2, {{180, 200}, {240, 240}});
  EXPECT_GE(right.left, 0);
  EXPECT_LE(right.right, 512) << "the label's end lies outside the picture";
  EXPECT_GE(right.top, 0);
  EXPECT_LE(right.bottom, 512);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// A closed polygon drawn click by click as the overlay drives it (the first
// click gives the first knot and the pointer's, the pointer's knot follows
// the mouse, each click adds the next) near the picture's right edge: with
// the pointer on the first knot its label reads what the finished shape
// reads, and the closing click leaves it where it was on the screen.
TEST(KindLabels, AClosedPolygonsLabelStaysWhereItIsWhenTheShapeIsFinished) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 512, 512);
  HGDIOBJ old = SelectObject(dc, bitmap);
  CViewMapping mapping;
  ASSERT_TRUE(mapping.SetMapping(RECT{0, 0, 512, 512}, RECT{0, 0, 512, 512}, 1, 1));
  std::unique_ptr<COverlayElement> e(CreateOverlayElement(kOverlayClosedPolyLine));
  e->SetPixelSize(kUm, kUm);
  ASSERT_TRUE(e->SetMeasureFlags(1));
  const std::vector<OverlayPoint> knots = {{380, 100}, {460, 100}, {460, 160}, {380, 160}};
  ASSERT_TRUE(e->AddKnot(&knots[0], nullptr));
  ASSERT_TRUE(e->AddKnot(&knots[0], nullptr));
  for (size_t i = 1; i < knots.size(); ++i) {
    ASSERT_TRUE(e->SetKnot(0, knots[i]));
    ASSERT_TRUE(e->AddKnot(&knots[i], nullptr));
  }
  ASSERT_TRUE(e->SetKnot(0, knots[0]));
  ASSERT_TRUE(e->Draw(dc, &mapping, FALSE));
  const std::string drawing = static_cast<const char*>(e->GetLabelText());
  const RECT before = e->GetLabelRect();
  int finished = 0;
  ASSERT_TRUE(e->AddKnot(&knots[0], &finished));
  ASSERT_TRUE(e->IsComplete());
  ASSERT_TRUE(e->Draw(dc, &mapping, FALSE));
  const RECT after = e->GetLabelRect();
  EXPECT_EQ(drawing, static_cast<const char*>(e->GetLabelText()));
  EXPECT_NE(drawing.find("A = "), std::string::npos) << drawing << ": the shape's area while it is drawn";
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.top, after.top);
  EXPECT_EQ(before.right, after.right);
  EXPECT_EQ(before.bottom, after.bottom);
  EXPECT_LE(after.right, 512) << "the label shown whole: " << after.left << "," << after.top << "," << after.right << "," << after.bottom;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}
