#include "dataserver/topography/Diagram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/TextBuffer.h"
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

namespace {
double Square(int i, void*) { return static_cast<double>(i) * i; }
}  // namespace

TEST(DiagramAxis, TicksRunFromTheFirstRoundStepToTheVisibleMaximum) {
  struct Case {
    double minimum, maximum;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 1, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {3, 47, {"5", "10", "15", "20", "25", "30", "35", "40", "45"}},
      {-250, 250, {"-250", "-200", "-150", "-100", "-50", "0", "50", "100", "150", "200", "250"}},
      {0.5, 0.6, {"0.5", "0.51", "0.52", "0.53", "0.54", "0.55", "0.56", "0.57", "0.58", "0.59", "0.6"}},
  };
  for (const Case& c : cases) {
    CValueAxis axis;
    axis.SetRange(c.minimum, c.maximum);
    std::vector<std::string> got;
    for (int i = 0; i < 100; ++i) {
      char* label = axis.GetTickLabel(i);
      if (!label) break;
      got.emplace_back(label);
      StrFree(&label);
      EXPECT_GE(axis.GetTickValue(i), c.minimum - 1e-9);
    }
    EXPECT_EQ(got, c.labels) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(axis.GetTickLabel(-1), nullptr);
  }
}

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
  diagram.AddXSeries(positions);

  const RECT area{0, 0, 200, 140};
  const RECT plot = diagram.PlotArea(area);
  const std::vector<POINT> red = diagram.CurvePoints(0, plot);
  ASSERT_EQ(red.size(), 3u);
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
