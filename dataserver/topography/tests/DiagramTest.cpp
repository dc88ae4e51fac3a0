/*
 * Checks axes, curves, series, the diagram and its event markers against expected numbers, texts
 * and pixels. The axis, curve and series tests call the objects directly and need no picture. The
 * diagram tests hand over axes and series made with new, which they do not delete, draw into a
 * DibCanvas and look for colours at positions worked out from the plot rectangle or marker band.
 * Statements build on one another within a test, since ranges, zoom and units set earlier stay in
 * force.
 */
#include "dataserver/topography/Diagram.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/topography/DiagramCurve.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"

TEST(DiagramAxis, TitlesRangesAndZoomOfEachAxisKind) {
  CLengthAxis length;
  ASSERT_TRUE(length.SetTitle(4096u));
  EXPECT_STREQ(length.GetTitle(), "x");
  CTimeAxis time;
  ASSERT_TRUE(time.SetTitle(4098u));
  EXPECT_STREQ(time.GetTitle(), "z");
  EXPECT_FALSE(time.SetTitle(1u)) << "no such string";
  // The ends may come in either order: 2e-6 and 0 are stored as minimum 0 and maximum 2e-6.
  length.SetRange(2e-6, 0.0);
  EXPECT_EQ(length.GetMinimum(), 0.0);
  EXPECT_EQ(length.GetMaximum(), 2e-6);
  length.Zoom(0.5e-6, 1e-6);
  EXPECT_EQ(length.GetVisibleMinimum(), 0.5e-6);
  length.ResetZoom();
  EXPECT_EQ(length.GetVisibleMinimum(), 0.0);
  EXPECT_EQ(length.GetVisibleMaximum(), 2e-6);

  struct Case {
    const CDiagramAxis* axis;
    double value, resolution;
    const char* text;
  };
  CValueAxis value;
  // A coarse resolution limits the digits: 1.234e-6 at steps of 0.01e-6 prints as 1.23, while
  // 1e-20 is too fine to cut anything. The two escaped bytes are the micro sign in UTF-8.
  const Case cases[] = {{&length, 1.5e-6, 1e-20, "1.5 \xC2\xB5m"},
                        {&length, 1.234e-6, 0.01e-6, "1.23 \xC2\xB5m"},
                        {&time, 2.5, 1e-20, "2.5 s"},
                        {&value, 42, 1e-20, "42"}};
  for (const Case& c : cases) {
    const_cast<CDiagramAxis*>(c.axis)->m_resolution = c.resolution;
    CSafeString text;
    c.axis->FormatValue(c.value, text);
    EXPECT_STREQ(static_cast<const char*>(text), c.text);
  }
}

TEST(DiagramAxis, UnitSlotsTicksAndFontsOfAnAxis) {
  CValueAxis axis;
  axis.SetRange(0.0, 10.0);
  axis.SetTickCount(3);
  // Three ticks include both ends, so the step is 10 / (3 - 1) = 5.
  const double ticks[3] = {0.0, 5.0, 10.0};
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(axis.GetTickValue(tick), ticks[tick]);
  CSafeString label;
  ASSERT_TRUE(axis.GetTickLabel(1, label));
  EXPECT_STREQ(label, "5");
  // Ticks count from 0, so index 3 is one past the last. The failed call also clears the label,
  // which still held 5.
  EXPECT_FALSE(axis.GetTickLabel(3, label));
  EXPECT_TRUE(label.IsEmpty());
  axis.Zoom(2.0, 4.0);
  EXPECT_EQ(axis.GetTickValue(2), 4.0) << "over the visible range";

  axis.SetUnitFactor(1, 1000.0);
  axis.SetUnitTextId(1, 4096u);
  axis.SetAlternateUnitTextId(1, 4098u);
  axis.SetUnitFactor(7, 5.0);  // no such slot
  EXPECT_EQ(axis.GetUnit(), 0);
  axis.SelectUnit(1);
  EXPECT_EQ(axis.GetUnitTextId(1), 4096u);
  EXPECT_EQ(axis.GetAlternateUnitTextId(1), 4098u);
  EXPECT_EQ(axis.GetUnitTextId(9), 0u);
  // The visible range still starts at 2, and the factor 1000 of the selected unit makes that 2000.
  ASSERT_TRUE(axis.GetTickLabel(0, label));
  EXPECT_STREQ(label, "2000");
  // 1500 is 0.5 times 3.0 times the unit factor 1000. The caller owns the returned array and frees
  // it with delete[].
  char* copy = axis.FormatValueCopy(0.5, 3.0);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "1500");
  delete[] copy;
  ASSERT_TRUE(axis.SetTitle(4096u));
  char* title = axis.CopyTitle();
  EXPECT_STREQ(title, "x");
  delete[] title;

  axis.SetTitleFontSize(12);
  HFONT font = axis.CreateTitleFont(nullptr);
  ASSERT_NE(font, nullptr);
  LOGFONTA described{};
  ASSERT_GT(GetObjectA(font, sizeof described, &described), 0);
  EXPECT_EQ(described.lfHeight, -16) << "12 points at 96 pixels an inch";
  DeleteObject(font);
  EXPECT_EQ(axis.GetLabelFontSize(), 10);
}

TEST(DiagramCurve, TheShownRangeBoundsItsMinimumAndMaximum) {
  CDiagramCurve curve;
  EXPECT_EQ(curve.GetMinimum(), 0.0);
  const double values[6] = {4, -2, 7, 1, 9, 3};
  ASSERT_TRUE(curve.SetValues(values, 6));
  EXPECT_EQ(curve.GetLastIndex(), 5);
  EXPECT_EQ(curve.GetMinimum(), -2.0);
  EXPECT_EQ(curve.GetMaximum(), 9.0);
  // Both indices are inclusive: samples 2 and 3 are 7 and 1. Had 3 been a count, the 9 at index 4
  // would be the maximum.
  curve.SetShownRange(2, 3);
  EXPECT_EQ(curve.GetMinimum(), 1.0);
  EXPECT_EQ(curve.GetMaximum(), 7.0);
  curve.SetShownRange(-5, 40);
  EXPECT_EQ(curve.GetFirstIndex(), 0);
  EXPECT_EQ(curve.GetLastIndex(), 5);
  EXPECT_EQ(curve.GetValue(6), 0.0);
  // A null array empties the curve and succeeds even with a count of 3, unlike a series, which
  // refuses null with a count of 2 below.
  ASSERT_TRUE(curve.SetValues(nullptr, 3));
  EXPECT_EQ(curve.GetCount(), 0);
  EXPECT_EQ(curve.GetMaximum(), 0.0);
}

namespace {
// Converts before multiplying, so the product is formed in double and cannot overflow an int. The
// unused pointer is the context, which SetComputed is given as null below.
double Square(int i, void*) { return static_cast<double>(i) * i; }
}  // namespace

TEST(Diagram, SeriesTakeTheirValuesFromEverySource) {
  CDiagramSeries series;
  const int ints[] = {1, -2, 3};
  const BYTE bytes[] = {200, 7};
  const double doubles[] = {0.5};
  ASSERT_TRUE(series.SetIntValues(ints, 3));
  EXPECT_EQ(series.Values(), (std::vector<double>{1, -2, 3}));
  ASSERT_TRUE(series.SetByteValues(bytes, 2));
  EXPECT_EQ(series.Values(), (std::vector<double>{200, 7}));
  ASSERT_TRUE(series.SetDoubleValues(doubles, 1));
  EXPECT_EQ(series.Values(), std::vector<double>{0.5});
  ASSERT_TRUE(series.SetComputed(Square, nullptr, 4));
  EXPECT_EQ(series.Values(), (std::vector<double>{0, 1, 4, 9}));
  EXPECT_FALSE(series.SetIntValues(nullptr, 2));
  series.SetStyle(PS_DOT, 0, RGB(1, 2, 3));
  EXPECT_EQ(series.Width(), 1);
  EXPECT_EQ(series.PenStyle(), PS_DOT);
}

TEST(Diagram, CurvesAreDrawnOverTheVisibleRangesInTheirColours) {
  CDiagram diagram;
  DibCanvas canvas(200, 140);
  EXPECT_FALSE(diagram.Draw(canvas.Dc(), RECT{0, 0, 200, 140})) << "no axes";
  auto* x = new CValueAxis;
  x->SetRange(0, 10);
  auto* y = new CValueAxis;
  y->SetRange(0, 100);
  diagram.SetXAxis(x);
  diagram.SetYAxis(y);
  diagram.SetColors(RGB(250, 250, 250), RGB(100, 100, 100), RGB(0, 0, 0));
  auto* values = new CDiagramSeries;
  const double v[] = {0, 50, 100};
  values->SetDoubleValues(v, 3);
  values->SetSimpleStyle(RGB(255, 0, 0));
  diagram.AddYSeries(values);
  auto* positioned = new CDiagramSeries;
  const double w[] = {100, 100};
  positioned->SetDoubleValues(w, 2);
  positioned->SetSimpleStyle(RGB(0, 0, 255));
  diagram.AddYSeries(positioned);
  auto* positions = new CDiagramSeries;  // pairs with the red curve
  const double p[] = {0, 5, 10};
  positions->SetDoubleValues(p, 3);
  // Pairing goes by index, so the first x series gives the positions of the first y series.
  diagram.AddXSeries(positions);

  const RECT area{0, 0, 200, 140};
  const RECT plot = diagram.PlotArea(area);
  const std::vector<POINT> red = diagram.CurvePoints(0, plot);
  ASSERT_EQ(red.size(), 3u);
  // Right and bottom of the plot are exclusive: x = 10 lands at right - 1 and value 0 at bottom -
  // 1, while 100 lands on top itself.
  EXPECT_EQ(red[0].x, plot.left);
  EXPECT_EQ(red[0].y, plot.bottom - 1);
  EXPECT_EQ(red[2].x, plot.right - 1);
  EXPECT_EQ(red[2].y, plot.top);
  ASSERT_TRUE(diagram.Draw(canvas.Dc(), area));
  EXPECT_EQ(canvas.At(red[1].x, red[1].y), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(5, 135), RGB(250, 250, 250)) << "the background";
  EXPECT_TRUE(canvas.Holds(plot.left, plot.top, plot.right, plot.top + 1, RGB(0, 0, 255))) << "the blue curve at the top";
  // Zoomed in, the same values leave the visible range and are held at its edge.
  y->Zoom(0, 50);
  // With 0 to 50 visible, 100 lies above the range and 50 exactly on its end, so both share the
  // top row.
  EXPECT_EQ(diagram.CurvePoints(0, plot)[2].y, plot.top);
  EXPECT_EQ(diagram.CurvePoints(0, plot)[1].y, plot.top);
}

TEST(DiagramMarkers, KeptInTimeOrderDrawnInTheBandAndDescribedNearThePoint) {
  CDiagram diagram;
  auto* x = new CValueAxis;
  x->SetRange(0, 10);
  auto* y = new CValueAxis;
  y->SetRange(0, 1);
  diagram.SetXAxis(x);
  diagram.SetYAxis(y);
  const RECT area{0, 0, 200, 140};
  const RECT bare = diagram.PlotArea(area);
  const RECT none = diagram.MarkerBand(area);
  EXPECT_TRUE(::IsRectEmpty(&none)) << "no band without markers";
  CDiagramMarkerList& markers = diagram.EventMarkers();
  // Add sorts by time and puts an equal time behind those present, so the order becomes 1, 3 (c),
  // 3 (d), 20.
  ASSERT_TRUE(markers.Add(3.0, RGB(255, 0, 0), "c"));
  ASSERT_TRUE(markers.Add(1.0, RGB(0, 0, 255), "a"));
  ASSERT_TRUE(markers.Add(3.0, RGB(0, 128, 0), "d"));
  ASSERT_TRUE(markers.Add(20.0, RGB(0, 0, 0), "beyond the axis"));
  ASSERT_EQ(markers.GetCount(), 4);
  EXPECT_EQ(markers.GetAt(0).text, "a");
  EXPECT_EQ(markers.GetAt(1).text, "c") << "after the markers of the same time";
  EXPECT_EQ(markers.GetAt(2).text, "d");

  DibCanvas canvas(200, 140);
  ASSERT_TRUE(diagram.Draw(canvas.Dc(), area));
  const RECT band = diagram.MarkerBand(area), plot = diagram.PlotArea(area);
  EXPECT_EQ(band.bottom, plot.top);
  EXPECT_EQ(plot.top, bare.top + CDiagram::kMarkerBand) << "the band pushes the plot down";
  int at1 = 0, at3 = 0, beyond = 0;
  ASSERT_TRUE(diagram.MarkerX(1.0, plot, &at1));
  ASSERT_TRUE(diagram.MarkerX(3.0, plot, &at3));
  EXPECT_FALSE(diagram.MarkerX(20.0, plot, &beyond));
  EXPECT_EQ(canvas.At(at1, band.top + 3), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(at3, band.top + 3), RGB(0, 128, 0)) << "the later of two at one time drawn last";
  EXPECT_EQ(canvas.At((at1 + at3) / 2, band.top + 3), RGB(255, 255, 255));

  // A marker answers up to 4 pixels to its right but not at 5, and not below the band. Markers of
  // one time are listed in list order, a line for each. Width 10 with 3 decimals gives 1.000 its
  // five leading spaces.
  struct Case {
    int x, y;
    const char* text;
  } cases[] = {{at1, band.top + 3, "     1.000 s : a"},
               {at1 + 4, band.top, "     1.000 s : a"},
               {at3 - 2, band.bottom - 1, "     3.000 s : c\n     3.000 s : d"},
               {at1 + 5, band.top + 3, ""},
               {at1, plot.top + 10, ""}};
  for (const Case& c : cases) EXPECT_EQ(diagram.GetMarkerText(c.x, c.y, 10, 3), c.text) << c.x << ", " << c.y;
}
