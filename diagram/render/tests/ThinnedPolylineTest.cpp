// Long graphs drawn with thinned polylines against the same graphs drawn
// point by point: the pictures must agree in every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "diagram/testing/TestDib.h"
#include "interfaces/plotwerk/PlotwerkTypes.h"

namespace ThinnedPolylineTests {
namespace {

constexpr int kWidth = 900, kHeight = 300;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Shape { Sine, Noise, Gaps, Huge, Flat };

double Value(Shape shape, int graph, int i) {
  const unsigned hash = (static_cast<unsigned>(i) * 2654435761u) ^ (static_cast<unsigned>(graph) * 40503u);
  switch (shape) {
    case Shape::Sine: return 50 + 45 * std::sin(i * 0.003 + graph);
    case Shape::Noise: return -60 + (hash % 2200) / 10.0;  // steep, and beyond both Y edges
    case Shape::Gaps:
      if (i % 97 == 13) return kNaN;
      if (i % 211 == 5) return std::numeric_limits<double>::infinity();
      return 50 + 30 * std::sin(i * 0.01 + graph) + (hash % 40) - 20;
    case Shape::Huge: return i % 50 == 0 ? 1e300 * (i % 100 == 0 ? 1 : -1) : 50 + 40 * std::sin(i * 0.002);
    case Shape::Flat: return 40;
  }
  return 0;
}

struct Case {
  const char* name;
  int graphs;
  int points;
  bool equidistant;
  bool jitterX;  // stored X that steps back now and then
  double viewStart, viewEnd;  // of X, as a share of the points
  double low, high;           // view of Y (not on a logarithmic scale)
  Shape shape;
  int lineWidth;
  bool logY;
  LONG colour;
};

const Case kCases[] = {
    {"stored X, whole", 1, 50000, false, false, 0, 1, 0, 100, Shape::Sine, 1, false, RGB(200, 0, 0)},
    {"equidistant X, whole", 1, 50000, true, false, 0, 1, 0, 100, Shape::Sine, 1, false, RGB(200, 0, 0)},
    {"stored X, zoomed to 1 %", 1, 50000, false, false, 0.3, 0.31, 0, 100, Shape::Sine, 1, false, RGB(0, 0, 200)},
    {"equidistant X, zoomed to 1 %", 1, 50000, true, false, 0.3, 0.31, 0, 100, Shape::Sine, 1, false, RGB(0, 0, 200)},
    {"steep runs beyond the Y edges", 1, 30000, false, false, 0, 1, 0, 100, Shape::Noise, 1, false, RGB(0, 120, 0)},
    {"steep runs, zoomed", 1, 30000, false, false, 0.5, 0.6, 0, 100, Shape::Noise, 1, false, RGB(0, 120, 0)},
    {"stored X stepping back", 1, 40000, false, true, 0.2, 0.7, 0, 100, Shape::Noise, 1, false, RGB(0, 0, 0)},
    {"gaps: not-a-number and infinite values", 1, 10000, false, false, 0, 1, 0, 100, Shape::Gaps, 1, false, RGB(90, 0, 90)},
    {"huge values", 1, 8000, true, false, 0, 1, 0, 100, Shape::Huge, 1, false, RGB(90, 90, 0)},
    {"one flat line", 1, 20000, true, false, 0, 1, 0, 100, Shape::Flat, 1, false, RGB(0, 90, 90)},
    {"many graphs", 6, 20000, false, false, 0, 1, 0, 100, Shape::Noise, 1, false, RGB(30, 60, 90)},
    {"line width 2", 2, 20000, false, false, 0, 1, 0, 100, Shape::Sine, 2, false, RGB(200, 0, 0)},
    {"line width 3, steep", 1, 20, false, false, 0, 1, 0, 100, Shape::Noise, 3, false, RGB(200, 0, 0)},
    {"line width 5, zoomed", 2, 20000, true, false, 0.1, 0.15, 0, 100, Shape::Sine, 5, false, RGB(0, 0, 200)},
    {"line width 9 beyond the edges", 2, 20000, false, false, 0, 1, 30, 70, Shape::Sine, 9, false, RGB(0, 100, 0)},
    {"logarithmic Y", 1, 10000, false, false, 0, 1, 0, 100, Shape::Gaps, 1, true, RGB(0, 0, 0)},
    {"inverting colour", 1, 30000, false, false, 0, 1, 0, 100, Shape::Sine, 1, false, ColourNegate},
    {"equidistant X, steep runs beyond the Y edges", 1, 30000, true, false, 0, 1, 0, 100, Shape::Noise, 1, false,
     RGB(0, 120, 0)},
    {"equidistant X, gaps", 1, 10000, true, false, 0, 1, 0, 100, Shape::Gaps, 1, false, RGB(90, 0, 90)},
    {"equidistant X, many graphs, zoomed", 6, 20000, true, false, 0.2, 0.6, 0, 100, Shape::Sine, 1, false,
     RGB(30, 60, 90)},
};

void Build(CDiagramModel& model, const Case& c) {
  model.SetGridColor(ColourNone);
  std::vector<double> xs(c.points), ys(c.points);
  for (int i = 0; i < c.points; ++i) xs[i] = c.jitterX && i % 7 == 3 ? i - 40.5 : i;
  if (c.equidistant)
    model.DataSetX(0)->SetEquidistant(0, 1, c.points);
  else
    ASSERT_EQ(model.DataSetX(0)->SetDoubleValues(xs.data(), c.points), S_OK);
  for (int g = 0; g < c.graphs; ++g) {
    for (int i = 0; i < c.points; ++i) ys[i] = Value(c.shape, g, i);
    CDataSet* set = model.DataSetY(g);
    ASSERT_EQ(set->SetDoubleValues(ys.data(), c.points), S_OK);
    set->SetLineWidth(c.lineWidth);
    set->SetLineColor(c.colour == ColourNegate ? c.colour : static_cast<LONG>(c.colour + g * 0x10));
  }
  ASSERT_EQ(model.Update(), S_OK);
  if (c.logY) {
    ASSERT_EQ(model.ScaleY().SetLogarithmic(true), S_OK);
  }
  model.ScaleX().SetViewStart(c.viewStart * (c.points - 1));
  model.ScaleX().SetViewEnd(c.viewEnd * (c.points - 1));
  if (!c.logY) {
    model.ScaleY().SetViewStart(c.low);
    model.ScaleY().SetViewEnd(c.high);
  }
}

void Draw(CDiagramModel& model, bool thinned, CTestDib& dib) {
  model.SetThinnedPolylines(thinned);
  CDrawContext dc(dib.Bitmap());
  ASSERT_EQ(model.Draw(dc, 0, 0, kWidth, kHeight, 1, 1, 1, true), S_OK);
}

TEST(ThinnedPolylineTest, DrawsTheSamePixelsAsEveryPoint) {
  ASSERT_EQ(StartPlotwerkErrors(), S_OK);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CDiagramModel model;
    Build(model, c);
    CTestDib plain(kWidth, kHeight), thinned(kWidth, kHeight);
    Draw(model, false, plain);
    Draw(model, true, thinned);
    const DiagramLayout& l = model.StoredLayout();
    // Some of the last graph is in the plot, so an empty picture cannot pass.
    const COLORREF line = c.colour == ColourNegate ? RGB(0, 0, 0) : static_cast<COLORREF>(c.colour + (c.graphs - 1) * 0x10);
    EXPECT_GT(plain.Count(line, l.PlotLeft + 1, l.PlotTop, l.PlotRight, l.PlotBottom), 0);
    EXPECT_EQ(thinned.Differences(plain, 0, 0, kWidth, kHeight), 0);
  }
  ClearRecordedError();
}

// The fill and the graphs drawn band by band against the same diagram drawn
// fill first and graph by graph; a grid or symbols between them, and pens
// the bands do not take, draw what was kept first and then as before.
TEST(ThinnedPolylineTest, BandsDrawTheSameBytesAsFillThenGraphs) {
  ASSERT_EQ(StartPlotwerkErrors(), S_OK);
  for (const Case& c : kCases)
    for (int extra = 0; extra < 3; ++extra) {
      SCOPED_TRACE(std::string(c.name) + (extra == 1 ? ", grid" : extra == 2 ? ", symbols" : ""));
      CDiagramModel model;
      Build(model, c);
      if (extra == 1) model.SetGridColor(RGB(140, 140, 140));
      if (extra == 2) model.DataSetY(0)->SetStyle(ePlotwerkGraphStyleBox);
      CTestDib plain(kWidth, kHeight), bands(kWidth, kHeight);
      // Not the background's colour, so that a row left unfilled shows.
      plain.Fill(RGB(9, 99, 199)), bands.Fill(RGB(9, 99, 199));
      for (int banded = 0; banded < 2; ++banded) {
        CDrawContext dc((banded ? bands : plain).Bitmap());
        dc.AllowBands(banded != 0);
        ASSERT_EQ(model.Draw(dc, 0, 0, kWidth, kHeight, 1, 1, 1, true), S_OK);
      }
      const DiagramLayout& l = model.StoredLayout();
      const COLORREF line = c.colour == ColourNegate ? RGB(0, 0, 0) : static_cast<COLORREF>(c.colour + (c.graphs - 1) * 0x10);
      // Symbols may hide every line pixel of a graph.
      if (extra != 2) EXPECT_GT(plain.Count(line, l.PlotLeft + 1, l.PlotTop, l.PlotRight, l.PlotBottom), 0);
      EXPECT_EQ(bands.Differences(plain, 0, 0, kWidth, kHeight), 0);
    }
  ClearRecordedError();
}

// Diagrams of enough points together that their graphs are thinned ahead,
// side by side, against the same drawn point by point. Each row changes
// graphs after Build: how the graphs differ is what sharing their work
// could get wrong.
struct AheadCase {
  Case base;
  int variant;
};

const AheadCase kAheadCases[] = {
    {{"stored X, steep graphs over each other", 6, 100000, false, false, 0, 1, 0, 100, Shape::Gaps, 1, false,
      RGB(30, 60, 90)}, 0},
    {{"equidistant X, zoomed", 4, 400000, true, false, 0.2, 0.6, 0, 100, Shape::Sine, 1, false, RGB(200, 0, 0)}, 0},
    // More graphs than threads: each thread thins several, in no fixed order.
    {{"stored X, more graphs than threads", 11, 50000, false, false, 0, 1, 0, 100, Shape::Sine, 1, false,
      RGB(60, 30, 0)}, 0},
    {{"equidistant X, more graphs than threads", 11, 50000, true, false, 0, 1, 0, 100, Shape::Gaps, 1, false,
      RGB(0, 30, 60)}, 0},
    {{"stored X zoomed: a few points a column, in several polylines", 3, 200000, false, false, 0.3, 0.33, 0, 100,
      Shape::Gaps, 1, false, RGB(0, 0, 200)}, 0},
    {{"stored X stepping back", 3, 200000, false, true, 0, 1, 0, 100, Shape::Gaps, 1, false, RGB(0, 0, 0)}, 0},
    {{"graphs of other lengths and starts", 5, 120000, false, false, 0, 1, 0, 100, Shape::Sine, 1, false,
      RGB(0, 120, 0)}, 1},
    {{"graphs not all thinned", 5, 120000, false, false, 0.1, 0.9, 0, 100, Shape::Gaps, 1, false, RGB(90, 0, 90)}, 2},
    {{"graphs over X of their own", 4, 150000, false, false, 0, 1, 0, 100, Shape::Sine, 1, false, RGB(90, 90, 0)},
     3},
    // One long graph over stored X: its Y read side by side, block by block.
    {{"one graph: steep, beyond the Y edges", 1, 600000, false, false, 0, 1, 0, 100, Shape::Noise, 1, false,
      RGB(0, 120, 0)}, 0},
    {{"one graph: gaps and infinite values", 1, 600000, false, false, 0, 1, 0, 100, Shape::Gaps, 1, false,
      RGB(90, 0, 90)}, 0},
    {{"one graph: gentle, the Y view cutting it", 1, 600000, false, false, 0, 1, 30, 70, Shape::Sine, 1, false,
      RGB(200, 0, 0)}, 0},
    {{"one graph: flat and steep stretches, the X view a middle share", 1, 600000, false, false, 0.1, 0.85, 0, 100,
      Shape::Sine, 1, false, RGB(0, 0, 200)}, 4},
    {{"one graph zoomed: a few points a column", 1, 600000, false, false, 0.4, 0.402, 0, 100, Shape::Gaps, 1, false,
      RGB(0, 0, 200)}, 0},
    {{"one graph over stored X stepping back", 1, 600000, false, true, 0, 1, 0, 100, Shape::Noise, 1, false,
      RGB(0, 0, 0)}, 0},
    {{"one graph, a later start and a wide pen", 1, 600000, false, false, 0, 1, 0, 100, Shape::Noise, 2, false,
      RGB(90, 90, 0)}, 5},
};

void Vary(CDiagramModel& model, const AheadCase& c) {
  const int n = c.base.points;
  std::vector<double> values(n);
  if (c.variant == 1) {
    // Shorter Y sets, one starting later: each graph its own run of blocks.
    for (int g = 1; g < c.base.graphs; ++g) {
      const int count = n - g * 17001;
      for (int i = 0; i < count; ++i) values[i] = Value(Shape::Noise, g, i);
      ASSERT_EQ(model.DataSetY(g)->SetDoubleValues(values.data(), count), S_OK);
    }
    model.DataSetY(2)->SetStart(9000);
  }
  if (c.variant == 2) {
    // A wide pen on a shorter graph: wide pens are slow to draw point by point.
    for (int i = 0; i < 20000; ++i) values[i] = Value(Shape::Sine, 1, i * 6);
    ASSERT_EQ(model.DataSetY(1)->SetDoubleValues(values.data(), 20000), S_OK);
    model.DataSetY(1)->SetLineWidth(3);
    model.DataSetY(2)->SetConnect(FALSE), model.DataSetY(2)->SetStyle(ePlotwerkGraphStyleBox);
    // A spline of a short graph: splines are slow to draw point by point.
    for (int i = 0; i < 3000; ++i) values[i] = Value(Shape::Sine, 3, i * 40);
    ASSERT_EQ(model.DataSetY(3)->SetDoubleValues(values.data(), 3000), S_OK);
    model.DataSetY(3)->SetSplineY(TRUE);
    model.DataSetY(4)->SetLineColor(ColourNegate);
    model.DataSetY(0)->SetStyle(ePlotwerkGraphStyleBox);
  }
  if (c.variant == 3) {
    // X sets of their own: one spread twice as far, one rising by other steps, one equidistant.
    for (int i = 0; i < n; ++i) values[i] = 2.0 * i;
    ASSERT_EQ(model.DataSetX(1)->SetDoubleValues(values.data(), n), S_OK);
    for (int i = 0; i < n; ++i) values[i] = i + (i % 3) * 0.25;
    ASSERT_EQ(model.DataSetX(2)->SetDoubleValues(values.data(), n), S_OK);
    model.DataSetX(3)->SetEquidistant(0, 0.5, n);
  }
  if (c.variant == 4) {
    // Flat stretches between steep ones, each longer than a block.
    for (int i = 0; i < n; ++i) values[i] = (i / 20000) % 2 ? 40 + (i / 20000) % 7 : Value(Shape::Noise, 0, i);
    ASSERT_EQ(model.DataSetY(0)->SetDoubleValues(values.data(), n), S_OK);
  }
  if (c.variant == 5) {
    // Y from a point that is not a block's start of X.
    for (int i = 0; i < n - 12345; ++i) values[i] = Value(Shape::Noise, 1, i);
    ASSERT_EQ(model.DataSetY(0)->SetDoubleValues(values.data(), n - 12345), S_OK);
    model.DataSetY(0)->SetStart(12345);
  }
  ASSERT_EQ(model.Update(), S_OK);
  model.ScaleX().SetViewStart(c.base.viewStart * (n - 1));
  model.ScaleX().SetViewEnd(c.base.viewEnd * (n - 1));
  model.ScaleY().SetViewStart(c.base.low);
  model.ScaleY().SetViewEnd(c.base.high);
}

TEST(ThinnedPolylineTest, GraphsMadeAheadDrawTheSamePixelsAsEveryPoint) {
  ASSERT_EQ(StartPlotwerkErrors(), S_OK);
  for (const AheadCase& c : kAheadCases) {
    SCOPED_TRACE(c.base.name);
    CDiagramModel model;
    Build(model, c.base);
    Vary(model, c);
    CTestDib plain(kWidth, kHeight), thinned(kWidth, kHeight);
    Draw(model, false, plain);
    Draw(model, true, thinned);
    // Graphs in at least two colours show, so that their order counts.
    const DiagramLayout& l = model.StoredLayout();
    int shown = 0;
    for (int g = 0; g < c.base.graphs; ++g) {
      const LONG colour = model.DataSetY(g)->GetLineColor();
      if (colour != ColourNegate)
        shown += plain.Count(static_cast<COLORREF>(colour), l.PlotLeft + 1, l.PlotTop, l.PlotRight, l.PlotBottom) > 0;
    }
    EXPECT_GE(shown, std::min(c.base.graphs, 2));
    EXPECT_EQ(thinned.Differences(plain, 0, 0, kWidth, kHeight), 0);
  }
  ClearRecordedError();
}

// A caller's DC that mixes the pen into the picture paints each pixel as
// often as the points pass it, so its polylines must go out point by point.
TEST(ThinnedPolylineTest, CallersDcThatMixesThePenGetsEveryPoint) {
  ASSERT_EQ(StartPlotwerkErrors(), S_OK);
  const Case c{"steep runs", 1, 20000, false, false, 0, 1, 0, 100, Shape::Noise, 1, false, RGB(0, 120, 0)};
  CDiagramModel model;
  Build(model, c);
  CTestDib plain(kWidth, kHeight), thinned(kWidth, kHeight);
  for (bool thin : {false, true}) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, (thin ? thinned : plain).Bitmap());
    SetROP2(memory, R2_XORPEN);
    {
      CDrawContext dc(memory);
      model.SetThinnedPolylines(thin);
      ASSERT_EQ(model.Draw(dc, 0, 0, kWidth, kHeight, 1, 1, 1, true), S_OK);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  const DiagramLayout& l = model.StoredLayout();
  EXPECT_GT(plain.Count(RGB(0xFF, 0xFF, 0xFF) ^ RGB(0, 120, 0), l.PlotLeft + 1, l.PlotTop, l.PlotRight, l.PlotBottom), 0);
  EXPECT_EQ(thinned.Differences(plain, 0, 0, kWidth, kHeight), 0);
  ClearRecordedError();
}

}  // namespace
}  // namespace ThinnedPolylineTests
