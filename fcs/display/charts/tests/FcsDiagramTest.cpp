// The FCS diagram drawn into DIB sections and an enhanced metafile: bands
// behind the curves and the grey segments inside them, the axes' own pens
// and line scale, the cursor line colours, text lines in their colours,
// and the series and plot operations it adds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/topography/ValueAxis.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/testing/FcsUiCalls.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCurve = RGB(0, 0, 200);
constexpr COLORREF kBand = RGB(255, 230, 120);
// Either grey counts as a segment inside a band, so the segment test does not depend on which of
// the two was drawn at a column.
constexpr COLORREF kGreyCut = RGB(160, 160, 160), kGrey = RGB(180, 180, 180);

// Allocates the curve and makes it visible; the callers hand it to a diagram as an x or y series.
CDiagramCurve* Values(const std::vector<double>& values, COLORREF colour = kCurve) {
  auto* s = new CDiagramCurve;
  s->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE);
  s->SetSimpleStyle(colour);
  s->SetVisible(TRUE);
  return s;
}

std::vector<double> Ramp(int count, double start, double step) {
  std::vector<double> v;
  // Multiplying by the index instead of adding up keeps rounding errors from growing. Ramp(31, 10,
  // 2.5) runs from 10 to 85.
  for (int i = 0; i < count; ++i) v.push_back(start + step * i);
  return v;
}

// x 0..30 against y 0..100: a curve of 31 points, flat at 50.
struct Plot {
  CFcsDiagram diagram;
  Plot() {
    auto* x = new CValueAxis;
    x->SetRange(0, 30);
    auto* y = new CValueAxis;
    y->SetRange(0, 100);
    diagram.SetXAxis(x);
    diagram.SetYAxis(y);
    // Without a grid, the pixel checks inside the plot do not meet grid lines.
    diagram.SetGrid(FALSE, 0, 1, PS_SOLID);
    // The x values equal their indices, so a band over the points 10 to 20 also covers x from 10
    // to 20, and a cursor at point 6 stands at x = 6.
    CDiagramCurve* xs = Values(Ramp(31, 0, 1));
    CDiagramCurve* ys = Values(std::vector<double>(31, 50.0));
    diagram.AddXSeries(xs, TRUE);
    diagram.AddYSeries(ys, TRUE);
  }
  // Takes point indices, not x values, and needs an x series 0 to attach to. A failed assertion
  // leaves just this helper, not the calling test.
  void Band(int first, int last, int penStyle = PS_SOLID) {
    auto* band = new CDiagramBand;
    band->m_fillColour = kBand, band->m_first = first, band->m_last = last, band->m_penStyle = penStyle;
    ASSERT_TRUE(diagram.GetXSeries(0)->AddBand(band, TRUE));
  }
  // Draws over the whole canvas. The tests draw first and then ask Column, Row and the plot
  // rectangle, as those depend on the layout of that drawing.
  bool Draw(DibCanvas& canvas) {
    RECT rect{0, 0, canvas.Width(), canvas.Height()};
    const BOOL drawn = diagram.Draw(canvas.Dc(), &rect, TRUE);
    return drawn != FALSE;
  }
  // The column of an x value as the diagram maps it (truncated).
  int Column(double x) const {
    const RECT& p = diagram.GetPlotRect();
    const CDiagramAxis& a = *diagram.GetXAxis();
    // With the plot from 40 to 340 and a scale from 0 to 30, x = 10 gives 40 + 10 * 300 / 30 =
    // 140.
    return static_cast<int>(p.left + (x - a.GetScaleMinimum()) * (p.right - p.left) /
                                         (a.GetScaleMaximum() - a.GetScaleMinimum()));
  }
  int Row(double y) const {
    const RECT& p = diagram.GetPlotRect();
    const CDiagramAxis& a = *diagram.GetYAxis();
    // The height factor is negative because rows count downwards. With the plot from 20 to 220 and
    // a scale from 0 to 100, y = 50 gives 220 - 50 * 200 / 100 = 120.
    return static_cast<int>(p.bottom + (y - a.GetScaleMinimum()) * (p.top - p.bottom) /
                                           (a.GetScaleMaximum() - a.GetScaleMinimum()));
  }
};

// The columns of a row that hold the colour.
std::vector<int> ColumnsOf(const DibCanvas& canvas, int row, COLORREF colour) {
  // Filled from left to right, so front() and back() are the outer columns of the colour.
  std::vector<int> columns;
  for (int x = 0; x < canvas.Width(); ++x)
    if (canvas.At(x, row) == colour) columns.push_back(x);
  return columns;
}

TEST(FcsDiagramBands, ABandIsAStripOfItsWidthOverThePlotBehindTheCurve) {
  Plot plot;
  plot.Band(10, 20);
  DibCanvas canvas(400, 300);
  ASSERT_TRUE(plot.Draw(canvas));
  const RECT p = plot.diagram.GetPlotRect();
  const int x1 = plot.Column(10), x2 = plot.Column(20);
  // A row in the upper half: the fill between the black outlines.
  const int row = (p.top + plot.Row(50)) / 2;
  const std::vector<int> filled = ColumnsOf(canvas, row, kBand);
  ASSERT_FALSE(filled.empty());
  EXPECT_EQ(filled.front(), x1 + 1);
  EXPECT_EQ(filled.back(), x2 - 1);
  // Together with the two ends this shows that the fill has no gaps. For outlines at 140 and 240
  // it covers 141 to 239, which is 99 columns.
  EXPECT_EQ(static_cast<int>(filled.size()), x2 - x1 - 1);
  EXPECT_EQ(canvas.At(x1, row), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(x2, row), RGB(0, 0, 0));
  // Over the full height: the fill just below the top outline and above the bottom one.
  EXPECT_EQ(canvas.At((x1 + x2) / 2, p.top + 1), kBand);
  EXPECT_EQ(canvas.At((x1 + x2) / 2, p.bottom - 1), kBand);
  EXPECT_EQ(canvas.At((x1 + x2) / 2, p.top - 2), kWhite);
  // The curve runs over the band (in grey there) and in its colour outside.
  EXPECT_NE(canvas.At((x1 + x2) / 2, plot.Row(50)), kBand);
  EXPECT_EQ(canvas.At(plot.Column(5), plot.Row(50)), kCurve);
}

TEST(FcsDiagramBands, BandsOutsideTheVisibleRangeAreSkippedOrCut) {
  struct Case {
    const char* name;
    double visibleMinimum, visibleMaximum;
    int first, last;
    bool drawn, cutRight;
  };
  // The zoom to 22..30 lies wholly right of the band, so nothing may be drawn. The zoom to 0..15
  // shows the band's left outline, but its right end at 20 lies beyond the plot.
  const Case cases[] = {
      {"inside", 0, 30, 10, 20, true, false},
      {"left of the zoomed range", 22, 30, 10, 20, false, false},
      {"reaching past the right edge", 0, 15, 10, 20, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plot plot;
    plot.Band(c.first, c.last);
    CDiagramAxis& x = *plot.diagram.GetXAxis();
    x.m_visibleMinimum = c.visibleMinimum, x.m_visibleMaximum = c.visibleMaximum;
    // The visible limits are set directly in the fields, so the ticks have to be recomputed before
    // drawing.
    x.UpdateTicks();
    DibCanvas canvas(400, 300);
    ASSERT_TRUE(plot.Draw(canvas));
    const RECT p = plot.diagram.GetPlotRect();
    const int row = (p.top + plot.Row(50)) / 2;
    const std::vector<int> filled = ColumnsOf(canvas, row, kBand);
    EXPECT_EQ(!filled.empty(), c.drawn);
    // Counts over the whole canvas too, which catches a band painted in other rows or outside the
    // plot.
    EXPECT_EQ(canvas.Count(0, 0, canvas.Width(), canvas.Height(), kBand) > 0, c.drawn);
    if (c.cutRight) {
      ASSERT_FALSE(filled.empty());
      EXPECT_EQ(filled.back(), p.right - 1) << "cut at the plot's right edge";
      // A few pixels beyond the right edge the paper must still be white: the band is clipped and
      // does not run into the margin.
      EXPECT_EQ(canvas.At(p.right + 3, row), kWhite);
    }
  }
}

TEST(FcsDiagramBands, SegmentsInsideABandAreGreyAndTheRestKeepTheCurveColour) {
  // A rising curve: each segment in its own columns.
  for (bool banded : {false, true}) {
    SCOPED_TRACE(banded ? "band over 10..20" : "no band");
    Plot plot;
    CDiagramCurve* y = Values(Ramp(31, 10, 2.5));
    // Removes the flat curve that Plot sets up; axes and series are then put in anew with the
    // rising curve.
    plot.diagram.RemoveAll();
    auto* xa = new CValueAxis;
    xa->SetRange(0, 30);
    auto* ya = new CValueAxis;
    ya->SetRange(0, 100);
    plot.diagram.SetXAxis(xa);
    plot.diagram.SetYAxis(ya);
    CDiagramCurve* x = Values(Ramp(31, 0, 1));
    plot.diagram.AddXSeries(x, TRUE);
    plot.diagram.AddYSeries(y, TRUE);
    // Comes after AddXSeries, as the band is attached to x series 0.
    if (banded) plot.Band(10, 20);
    DibCanvas canvas(400, 300);
    ASSERT_TRUE(plot.Draw(canvas));
    int greyInside = 0, curveInside = 0, curveOutside = 0, greyOutside = 0;
    for (int i = 0; i < 30; ++i) {
      // Sampling in the middle of a segment keeps clear of its end points, where two segments of
      // different colours meet.
      const double mid = i + 0.5;
      const int column = plot.Column(mid);
      bool grey = false, curve = false;
      // Searches the column over the full scale with one pixel to spare on both sides, so the
      // exact row of the sloping line need not be known.
      for (int r = plot.Row(100) - 1; r <= plot.Row(0) + 1; ++r) {
        const COLORREF c = canvas.At(column, r);
        grey = grey || c == kGrey || c == kGreyCut;
        curve = curve || c == kCurve;
      }
      // Segment i joins the points i and i + 1. The band from 10 to 20 therefore holds the
      // segments 10 to 19, ten of the thirty.
      const bool inside = i >= 10 && i < 20;
      (inside ? greyInside : greyOutside) += grey;
      (inside ? curveInside : curveOutside) += curve;
    }
    EXPECT_EQ(greyInside, banded ? 10 : 0);
    // With a band no segment inside it may show the curve's colour, not even in part.
    EXPECT_EQ(curveInside, banded ? 0 : 10);
    EXPECT_EQ(curveOutside, 20);
    EXPECT_EQ(greyOutside, 0);
  }
}

TEST(FcsDiagramBands, ClearBandsRemovesThemFromEveryXSeries) {
  Plot plot;
  plot.Band(2, 4);
  plot.Band(10, 20);
  EXPECT_EQ(plot.diagram.GetXSeries(0)->GetBandCount(), 2);
  plot.diagram.ClearBands();
  EXPECT_EQ(plot.diagram.GetXSeries(0)->GetBandCount(), 0);
  DibCanvas canvas(400, 300);
  ASSERT_TRUE(plot.Draw(canvas));
  // The bands must also be gone from the picture, not just from the series' count.
  EXPECT_EQ(canvas.Count(0, 0, 400, 300, kBand), 0);
}

TEST(FcsDiagramAxes, AxisLinesAndTicksUseTheAxisPenAndTheLineScale) {
  struct Case {
    const char* name;
    // -1 stands for no scaling: the two cases that use it expect lines one pixel wide.
    double lineScale;
    COLORREF pen;
    int width;
  };
  const Case cases[] = {{"unscaled", -1, RGB(0, 0, 0), 1}, {"scale 3", 3, RGB(0, 0, 0), 3},
                        {"red pen", -1, RGB(220, 0, 0), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plot plot;
    plot.diagram.GetXAxis()->m_penColour = c.pen;
    plot.diagram.GetYAxis()->m_penColour = c.pen;
    plot.diagram.SetLineScale(c.lineScale);
    DibCanvas canvas(400, 300);
    ASSERT_TRUE(plot.Draw(canvas));
    const RECT p = plot.diagram.GetPlotRect();
    // The bottom line: a vertical run of the pen colour at a column between ticks.
    int run = 0;
    // Between the first two points and one pixel on, so no tick mark adds to the thickness. With
    // those points at columns 40 and 50 this is column 46.
    const int column = (plot.Column(0) + plot.Column(1)) / 2 + 1;
    // Nine rows around the bottom line; the number that match the pen colour is the thickness of
    // the line.
    for (int r = p.bottom - 4; r <= p.bottom + 4; ++r) run += canvas.At(column, r) == c.pen;
    EXPECT_EQ(run, c.width);
    // The left line likewise, across.
    run = 0;
    // Around y = 55, which is clear of the flat curve at 50.
    const int row = (plot.Row(50) + plot.Row(60)) / 2;
    for (int x = p.left - 4; x <= p.left + 4; ++x) run += canvas.At(x, row) == c.pen;
    EXPECT_EQ(run, c.width);
  }
}

TEST(FcsDiagramAxes, LabelsKeepTheScreenBackgroundModeButAreTransparentInAMetafile) {
  const COLORREF kBack = RGB(0, 255, 0);
  // Screen: the context is opaque with a green background; the labels show it.
  {
    Plot plot;
    DibCanvas canvas(400, 300);
    // The labels are drawn with the caller's mode here, so their cells show up in green below the
    // plot. The diagram must also leave that mode as it was.
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), kBack);
    ASSERT_TRUE(plot.Draw(canvas));
    EXPECT_GT(canvas.Count(0, plot.diagram.GetPlotRect().bottom + 1, 400, 300, kBack), 0);
    EXPECT_EQ(GetBkMode(canvas.Dc()), OPAQUE);
  }
  // An enhanced metafile recorded the same way and played onto white: no green.
  {
    Plot plot;
    // Without a file name the metafile is kept in memory. Closing it ends the recording and gives
    // the handle that is played and then deleted.
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(meta, nullptr);
    SetBkMode(meta, OPAQUE);
    SetBkColor(meta, kBack);
    RECT rect{0, 0, 400, 300};
    ASSERT_TRUE(plot.diagram.Draw(meta, &rect, TRUE));
    HENHMETAFILE picture = CloseEnhMetaFile(meta);
    ASSERT_NE(picture, nullptr);
    DibCanvas canvas(400, 300);
    ASSERT_TRUE(PlayEnhMetaFile(canvas.Dc(), picture, &rect));
    DeleteEnhMetaFile(picture);
    EXPECT_EQ(canvas.Count(0, 0, 400, 300, kBack), 0);
    // Guards the check before it: an empty picture would contain no green either.
    EXPECT_GT(canvas.Count(0, 0, 400, 300, RGB(0, 0, 0)), 0) << "the axes were played";
  }
}

TEST(FcsDiagramAxes, DegenerateRangeTestsAreExact) {
  struct Case {
    const char* name;
    double minimum, maximum;
    double fcsMinimum, fcsMaximum;   // the FCS axis
    double plainMinimum, plainMaximum;  // the data server's
  };
  // Equal ends are widened by 1e-10 on both kinds of axis. The range from 0 to 1e-21 is tiny but
  // not empty: the FCS axis keeps it, the plain one widens it.
  const Case cases[] = {
      {"equal zero ends", 0, 0, -1e-10, 1e-10, -1e-10, 1e-10},
      {"a range narrower than 1e-20", 0, 1e-21, 0, 1e-21, -1e-10, 1e-10},
      {"an ordinary range", 2, 5, 2, 5, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFcsDiagram fcs;
    // The axis must go through SetXAxis before its range is set, because that call switches on the
    // exact tests that SetRange uses.
    fcs.SetXAxis(new CDiagramAxis);
    fcs.GetXAxis()->SetRange(c.minimum, c.maximum);
    EXPECT_EQ(fcs.GetXAxis()->GetFullMinimum(), c.fcsMinimum);
    EXPECT_EQ(fcs.GetXAxis()->GetFullMaximum(), c.fcsMaximum);
    // This axis is not given to an FCS diagram, so it keeps the default tests.
    CDiagramAxis plain;
    plain.SetRange(c.minimum, c.maximum);
    EXPECT_EQ(plain.GetFullMinimum(), c.plainMinimum);
    EXPECT_EQ(plain.GetFullMaximum(), c.plainMaximum);
  }
}

TEST(FcsDiagramAxes, SetLogarithmicRecomputesTheTicksAtOnce) {
  CDiagramAxis axis;
  axis.SetRange(1e-6, 1.0);
  const int linearMode = axis.GetLogTickMode();
  axis.SetLogarithmic(TRUE);
  EXPECT_TRUE(axis.m_logarithmic);
  EXPECT_EQ(linearMode, 0);
  // The linear axis answers 0 as well, so the mode alone proves little; the tick count is checked
  // with it.
  EXPECT_EQ(axis.GetLogTickMode(), 0) << "six decades";
  EXPECT_GT(axis.GetLogTickCount(), 0);
  axis.SetRange(1.0, 50.0);
  // From 1 to 50 is about 1.7 decades, too few for ticks at the decades alone.
  EXPECT_EQ(axis.GetLogTickMode(), 2) << "under two decades: ticks at 2, 3 and 5";
}

TEST(FcsDiagramCursors, VerticalLinesTakeTheirColoursAndPicksNeedShownLines) {
  Plot plot;
  plot.diagram.m_cursor1XColour = RGB(0, 160, 0);
  plot.diagram.m_cursor2XColour = RGB(160, 0, 160);
  plot.diagram.m_cursor1XLine = plot.diagram.m_cursor2XLine = TRUE;
  plot.diagram.SetCursor1(6);
  plot.diagram.SetCursor2(24);
  DibCanvas canvas(400, 300);
  ASSERT_TRUE(plot.Draw(canvas));
  const int row = (plot.diagram.GetPlotRect().top + plot.Row(50)) / 2;
  EXPECT_EQ(canvas.At(plot.Column(6), row), RGB(0, 160, 0));
  EXPECT_EQ(canvas.At(plot.Column(24), row), RGB(160, 0, 160));
  // Without shown lines a press on a cursor's column moves nothing.
  plot.diagram.m_cursor1XLine = plot.diagram.m_cursor2XLine = FALSE;
  plot.diagram.m_mouseMode = CDiagramBase::kMouseCursor1X;
  // Column 15 lies between the cursors at 6 and 24; as neither line is shown, both stay.
  plot.diagram.OnButtonDown(plot.Column(15), row);
  EXPECT_EQ(plot.diagram.GetCursor1(), 6);
  EXPECT_EQ(plot.diagram.GetCursor2(), 24);
  plot.diagram.m_cursor1XLine = TRUE;
  plot.diagram.OnButtonDown(plot.Column(10), row);
  // Point 10 is 4 away from cursor 1 and 14 from cursor 2, and cursor 1 is also the one whose line
  // is shown.
  EXPECT_EQ(plot.diagram.GetCursor1(), 10) << "with a shown line the nearer cursor follows";
}

TEST(FcsDiagramTexts, HeaderLinesUseTheirOwnColours) {
  Plot plot;
  auto* text = new CDiagramText;
  text->SetText("Header line", DT_LEFT);
  text->m_textColour = RGB(200, 0, 0);
  text->m_backgroundColour = RGB(0, 0, 160);
  // In transparent mode the text's background colour would not be painted, and the second count
  // below would find nothing.
  text->m_backgroundMode = OPAQUE;
  ASSERT_TRUE(plot.diagram.AddHeaderText(text, TRUE));
  DibCanvas canvas(400, 300);
  ASSERT_TRUE(plot.Draw(canvas));
  const RECT p = plot.diagram.GetPlotRect();
  // Header lines lie above the plot, so just that strip is counted.
  EXPECT_GT(canvas.Count(0, 0, 400, p.top, RGB(200, 0, 0)), 0);
  EXPECT_GT(canvas.Count(0, 0, 400, p.top, RGB(0, 0, 160)), 0);
}

TEST(FcsDiagramSeries, CopyFromOwnsItsValuesAndKeepsItsBands) {
  CDiagramCurve source, copy;
  const double values[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(source.SetDoubleValues(values, 5, TRUE));
  source.SetStyle(CDiagramCurve::kCross, RGB(1, 2, 3), RGB(4, 5, 6), 2, PS_DASH, TRUE);
  source.SetVisible(TRUE);
  source.m_first = 1, source.m_last = 3;
  source.SetLineScale(2.5);
  auto* band = new CDiagramBand;
  // The band is put on the copy, not on the source: copying replaces values and style but must
  // leave the target's bands alone, hence the count of 1 below.
  ASSERT_TRUE(copy.AddBand(band, TRUE));
  ASSERT_TRUE(copy.CopyFrom(&source));
  // Five doubles get room for 105, a reserve of 100 values. The integers at the end get room for
  // exactly their three.
  EXPECT_EQ(copy.GetCapacity(), 105);
  EXPECT_EQ(copy.GetCount(), 5);
  EXPECT_NE(copy.GetData(), source.GetData());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.GetValue(i), values[i]);
  EXPECT_EQ(copy.GetSymbol(), CDiagramCurve::kCross);
  EXPECT_EQ(copy.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(copy.GetFillColor(), RGB(4, 5, 6));
  EXPECT_EQ(copy.GetPenStyle(), PS_DASH);
  EXPECT_TRUE(copy.IsVisible());
  EXPECT_EQ(copy.m_first, 1);
  EXPECT_EQ(copy.m_last, 3);
  // The pen width 2 times the line scale 2.5, which shows that the scale was copied as well.
  EXPECT_EQ(copy.GetScaledPenWidth(), 5);
  EXPECT_EQ(copy.GetBandCount(), 1);
  const double changed[5] = {9, 9, 9, 9, 9};
  source.SetDoubleValues(changed, 5, TRUE);
  // The source now holds nines; the copy still has its old 3 because it has a buffer of its own.
  EXPECT_EQ(copy.GetValue(2), 3.0);
  // A null source is refused, and the copy keeps what it had.
  EXPECT_FALSE(copy.CopyFrom(nullptr));
  EXPECT_EQ(copy.GetValue(2), 3.0);
  // Integers and bytes: exactly their count.
  CDiagramCurve ints, intCopy;
  const int n[3] = {7, 8, 9};
  ints.SetIntValues(n, 3, TRUE);
  ASSERT_TRUE(intCopy.CopyFrom(&ints));
  EXPECT_EQ(intCopy.GetValue(2), 9.0);
  EXPECT_EQ(intCopy.GetCapacity(), 3);
}

TEST(FcsDiagramSeries, SwapCurvePairsExchangesYAndExistingXSeries) {
  CFcsDiagram diagram;
  for (int i = 0; i < 3; ++i) {
    CDiagramCurve* y = Values({static_cast<double>(i)});
    diagram.AddYSeries(y, TRUE);
  }
  for (int i = 0; i < 2; ++i) {
    // Two x series for three y series, so that curve 2 has no x series to exchange. The values 10
    // and 11 tell the two apart.
    CDiagramCurve* x = Values({10.0 + i});
    diagram.AddXSeries(x, TRUE);
  }
  // Index 3 is one past the last y series: the call is refused and the order stays.
  EXPECT_FALSE(diagram.SwapCurvePairs(0, 3));
  EXPECT_EQ(diagram.GetYSeries(0)->GetValue(0), 0.0);
  EXPECT_TRUE(diagram.SwapCurvePairs(0, 2));
  EXPECT_EQ(diagram.GetYSeries(0)->GetValue(0), 2.0);
  EXPECT_EQ(diagram.GetYSeries(2)->GetValue(0), 0.0);
  EXPECT_EQ(diagram.GetXSeries(0)->GetValue(0), 10.0) << "no x series 2: the x list stays";
  // Both curves have an x series this time, so the x list is exchanged too and 11 moves to the
  // front.
  EXPECT_TRUE(diagram.SwapCurvePairs(0, 1));
  EXPECT_EQ(diagram.GetXSeries(0)->GetValue(0), 11.0);
  EXPECT_EQ(diagram.GetXValue(5, 0), 0.0) << "no x series 5";
}

TEST(FcsDiagramSeries, SetLineScaleAnswersTheNumberOfYSeriesAndScalesEverySeries) {
  CFcsDiagram diagram;
  EXPECT_EQ(diagram.SetLineScale(2.0), 0) << "no y series";
  for (int i = 0; i < 3; ++i) {
    CDiagramCurve* y = Values({static_cast<double>(i)});
    diagram.AddYSeries(y, TRUE);
  }
  CDiagramCurve* x = Values({10.0});
  diagram.AddXSeries(x, TRUE);
  // The answer counts the y series alone; the x series is scaled as well but not included in the
  // 3.
  EXPECT_EQ(diagram.SetLineScale(3.0), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(diagram.GetYSeries(i)->GetLineScale(), 3.0) << i;
  EXPECT_EQ(diagram.GetXSeries(0)->GetLineScale(), 3.0);
}

TEST(FcsDiagramSeries, TheBufferedRedrawDrawsBandsBetweenGridAndCurves) {
  Plot plot;
  plot.Band(10, 20);
  DibCanvas canvas(400, 300);
  ASSERT_TRUE(plot.Draw(canvas));
  DibCanvas again(400, 300);
  const RECT at{0, 0, 0, 0};
  // The quick redraw uses the layout left by the full drawing above, so it has to come second.
  ASSERT_TRUE(plot.diagram.DrawPlotArea(again.Dc(), at, TRUE));
  const RECT p = plot.diagram.GetPlotRect();
  const int row = (p.top + plot.Row(50)) / 2;
  // Both ways of drawing must put the band into the same columns.
  EXPECT_EQ(ColumnsOf(again, row, kBand), ColumnsOf(canvas, row, kBand));
  EXPECT_EQ(again.At(plot.Column(5), plot.Row(50)), kCurve);
  // A grey background: the quick redraw's buffer is still cleared to white.
  plot.diagram.SetBackground(TRUE, RGB(208, 208, 208));
  DibCanvas grey(400, 300);
  // The canvas starts out black, so the white found below must have been painted by the quick
  // redraw.
  grey.Fill(RGB(0, 0, 0));
  ASSERT_TRUE(plot.diagram.DrawPlotArea(grey.Dc(), at, TRUE));
  // Column 3 is left of the band and the row lies above the curve, so nothing but the cleared
  // buffer shows there.
  EXPECT_EQ(grey.At(plot.Column(3), (p.top + plot.Row(50)) / 2), RGB(255, 255, 255));
}

}  // namespace
