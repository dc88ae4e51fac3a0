// The diagram's layout and painting into 24-bit DIB sections, metafiles and
// the printer: plot rectangles, grid, axes, series lines, symbols, bars,
// splines, clipping and the failure messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/topography/tests/TestTexts.h"
#include "platform/win/WinUser.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/UiService.h"

namespace {

// The fill differs from the line colours, so a test can tell an outline pixel from a filled one.
// Values passes it for every series, but it shows only where the symbol has an inside, as bars and
// squares do.
constexpr COLORREF kBarFill = RGB(0, 200, 0);

// The x values follow from the index, so Computed(0, 1, 11) stands for 0, 1 up to 10. No array is
// stored here, which lets the zoom test describe 100000 points at no cost.
CDiagramSeries* Computed(double start, double step, int count) {
  auto* s = new CDiagramSeries;
  s->SetComputed(start, step, count);
  s->SetVisible(TRUE);
  return s;
}

// The line is solid and one pixel wide, so a single pixel can be tested for the exact colour. Many
// callers pass a braced list that ceases to exist at the end of the statement, before Draw runs.
CDiagramSeries* Values(const std::vector<double>& values, COLORREF colour, int symbol = CDiagramSeries::kNoSymbol,
                       BOOL line = TRUE) {
  auto* s = new CDiagramSeries;
  s->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE);
  s->SetStyle(symbol, colour, kBarFill, 1, PS_SOLID, line);
  s->SetVisible(TRUE);
  return s;
}

// A diagram of x 0..10 (CValueAxis) and y 0..100 with the given series.
struct Plot {
  CDiagram diagram;
  // The ranges are fixed by hand rather than taken from the series, so values such as 150 can lie
  // outside the plot on purpose. The grid starts switched off, leaving only the axes and the
  // test's own series over the background; tests that need the grid call SetGrid again.
  explicit Plot(double xLow = 0, double xHigh = 10, double yLow = 0, double yHigh = 100) {
    auto* x = new CValueAxis;
    x->SetRange(xLow, xHigh);
    auto* y = new CValueAxis;
    y->SetRange(yLow, yHigh);
    diagram.SetXAxis(x);
    diagram.SetYAxis(y);
    diagram.SetBackground(TRUE, kBack);
    diagram.SetGrid(FALSE, kGrid, 1, PS_SOLID);
    diagram.SetForegroundColor(kInk);
  }
  // A null on either side is skipped, so x and y series need not have matching indices.
  // Add(nullptr, y) appends a y series without an x series of the same index, and the pairing test
  // relies on that.
  void Add(CDiagramSeries* x, CDiagramSeries* y) {
    if (x) diagram.AddXSeries(x, TRUE);
    if (y) diagram.AddYSeries(y, TRUE);
  }
  // The pixel of a data point in the plot of the last drawing.
  POINT At(double x, double y) {
    // The plot rectangle is filled in by drawing, so this must be called after Draw. Pixel rows
    // grow downwards, hence the negative p.top - p.bottom factor for y. With a plot from left 50
    // to right 750 and x 0..10, x = 5 gives 50 + 5 * 700 / 10 = 400. Fractions are cut off, not
    // rounded.
    const RECT& p = diagram.GetPlotRect();
    const CDiagramAxis& xa = *diagram.GetXAxis();
    const CDiagramAxis& ya = *diagram.GetYAxis();
    const double px = p.left + (x - xa.GetScaleMinimum()) * (p.right - p.left) / (xa.GetScaleMaximum() - xa.GetScaleMinimum());
    const double py = p.bottom + (y - ya.GetScaleMinimum()) * (p.top - p.bottom) / (ya.GetScaleMaximum() - ya.GetScaleMinimum());
    return POINT{static_cast<LONG>(px), static_cast<LONG>(py)};
  }
};

// The size of a text in an axis's label font on the screen.
SIZE LabelSize(const CDiagramAxis& axis, const char* text) {
  HDC screen = GetDC(nullptr);
  HFONT font = axis.CreateLabelFont();
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32A(screen, text, static_cast<int>(std::strlen(text)), &size);
  // GDI does not delete a font that is still selected into a device context, so the old one goes
  // back first.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return size;
}

// Measures the caption the axis currently has, so the title text must be set before the call. The
// title font may differ from the label font, which is why LabelSize cannot be used for it.
SIZE CaptionSize(CDiagramAxis& axis) {
  HDC screen = GetDC(nullptr);
  HFONT font = axis.CreateTitleFont();
  HGDIOBJ old = SelectObject(screen, font);
  char* caption = axis.GetCaption();
  SIZE size{};
  GetTextExtentPoint32A(screen, caption, static_cast<int>(std::strlen(caption)), &size);
  // The caption belongs to the caller and is freed here, after the last use of its text.
  StrFree(&caption);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return size;
}

}  // namespace

TEST(DiagramLayout, WithoutShownAxesThePlotIsTheRectangleInsetByThree) {
  Plot plot;
  plot.diagram.GetXAxis()->m_shown = FALSE;
  plot.diagram.GetYAxis()->m_shown = FALSE;
  // A hidden axis must not reserve room even when it has a title; the four sides below still come
  // out as the rectangle moved in by 3, such as 210 - 3 = 207.
  plot.diagram.GetXAxis()->SetTitleText("not counted");
  RECT rect{10, 20, 210, 170}, area{};
  HDC screen = GetDC(nullptr);
  ASSERT_TRUE(plot.diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(area.left, 13);
  EXPECT_EQ(area.top, 23);
  EXPECT_EQ(area.right, 207);
  EXPECT_EQ(area.bottom, 167);
  CDiagram empty;
  EXPECT_FALSE(empty.LayoutPlotArea(screen, &rect, &area, FALSE)) << "no axes: the layout fails";
}

// Lays out the same rectangle with no caption, one caption and both, then checks each difference
// against text sizes measured separately. No pixel numbers for the fonts are written down, so the
// test holds for whatever font the axes create.
TEST(DiagramLayout, CaptionsAndLabelsTakeTheirRoomFromThePlot) {
  HDC screen = GetDC(nullptr);
  const RECT given{0, 0, 700, 300};
  struct Case {
    const char* xTitle;
    const char* yTitle;
  } cases[] = {{"", ""}, {"Time", ""}, {"", "Counts"}, {"Time", "Counts"}};
  RECT plots[4];
  for (int i = 0; i < 4; ++i) {
    Plot plot;
    plot.diagram.GetXAxis()->SetTitleText(cases[i].xTitle);
    plot.diagram.GetYAxis()->SetTitleText(cases[i].yTitle);
    // The layout may enlarge the rectangle it is given, so each case starts from a new copy.
    RECT rect = given;
    ASSERT_TRUE(plot.diagram.LayoutPlotArea(screen, &rect, &plots[i], FALSE));
    EXPECT_EQ(rect.right, 700) << "room enough: the rectangle stays";
  }
  Plot reference;
  CDiagramAxis& x = *reference.diagram.GetXAxis();
  CDiagramAxis& y = *reference.diagram.GetYAxis();
  // These are the longest labels on the two scales, 0..10 and 0..100, and so the ones that decide
  // the room needed.
  const SIZE xLabel = LabelSize(x, "10"), yLabel = LabelSize(y, "100");
  // The titles are set on the reference plot just for measuring; it is never laid out itself.
  x.SetTitleText("Time");
  y.SetTitleText("Counts");
  const SIZE xCaption = CaptionSize(x), yCaption = CaptionSize(y);
  const RECT& bare = plots[0];
  EXPECT_EQ(bare.top, xLabel.cy / 2) << "half an x label above";
  EXPECT_EQ(bare.bottom, 300 - 2 * xLabel.cy) << "two x label heights below";
  // The division is by whole numbers, and its order matters. For a label 13 high and 18 wide the
  // margin is 39 / 2 = 19, and the plot starts at 19 + 18 = 37.
  EXPECT_EQ(bare.left, (3 * yLabel.cy) / 2 + yLabel.cx) << "the widest y label and a margin";
  // The x caption takes its room at the bottom and the y caption at the top, each with half a
  // label height as a gap. Neither moves the other's edge, so the plot with both captions combines
  // the two results.
  EXPECT_EQ(plots[1].bottom, bare.bottom - xCaption.cy - xLabel.cy / 2) << "the x caption";
  EXPECT_EQ(plots[1].top, bare.top);
  EXPECT_EQ(plots[2].top, bare.top + yCaption.cy + yLabel.cy / 2) << "the y caption";
  EXPECT_EQ(plots[2].bottom, bare.bottom);
  EXPECT_EQ(plots[3].top, plots[2].top);
  EXPECT_EQ(plots[3].bottom, plots[1].bottom);
  // Only one axis shown.
  Plot xOnly;
  xOnly.diagram.GetYAxis()->m_shown = FALSE;
  RECT rect = given, area{};
  ASSERT_TRUE(xOnly.diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 3);
  Plot yOnly;
  yOnly.diagram.GetXAxis()->m_shown = FALSE;
  ASSERT_TRUE(yOnly.diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
  EXPECT_EQ(area.left, (3 * yLabel.cy) / 2 + yLabel.cy) << "the label height, not its width";
  // With the x axis hidden, the right side falls back to the plain inset of 3: 700 - 3.
  EXPECT_EQ(area.right, 697);
  EXPECT_EQ(area.bottom, 300 - yLabel.cy);
  ReleaseDC(nullptr, screen);
}

// The caller learns the room the labels need; the plot stays in the pane.
TEST(DiagramLayout, LabelsThatNeedMoreRoomGrowTheCallersRectangleButNotThePlot) {
  HDC screen = GetDC(nullptr);
  Plot plot;
  // Too small on purpose: eleven labels do not fit along either side of a pane of 60 by 50.
  const RECT pane{0, 0, 60, 50};
  RECT rect = pane, area{};
  ASSERT_TRUE(plot.diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
  const SIZE xLabel = LabelSize(*plot.diagram.GetXAxis(), "10"), yLabel = LabelSize(*plot.diagram.GetYAxis(), "100");
  RECT inside = pane, unused{};
  ASSERT_TRUE(plot.diagram.LayoutPlotArea(screen, &inside, &unused, FALSE));
  // Eleven is the number of ticks at 0, 1 up to 10. With a label 12 wide, the ticks ask for 1.5 *
  // 12 * 11 = 198 pixels; a plot 20 wide then makes the rectangle grow by 178. The cast cuts the
  // whole product, not the share of each tick.
  EXPECT_EQ(rect.right - pane.right, static_cast<int>(1.5 * xLabel.cx * 11) - (area.right - area.left))
      << "grown to the right by what one and a half labels' width per tick lack";
  EXPECT_EQ(rect.bottom - pane.bottom, yLabel.cy * 11 - (area.bottom - area.top))
      << "and downwards by what one label height per tick lacks";
  EXPECT_LE(area.right, pane.right);
  EXPECT_LE(area.bottom, pane.bottom);
  EXPECT_GE(area.left, pane.left);
  EXPECT_GE(area.top, pane.top);
  ReleaseDC(nullptr, screen);
}

// Panes of the analysis windows' sizes: however many labels the axis has,
// the plot's right end and bottom stay inside the pane.
TEST(DiagramLayout, ThePlotStaysInsideEveryPane) {
  HDC screen = GetDC(nullptr);
  Plot plot;
  // One pane does not start at the origin, so a layout that mixed up widths and right edges would
  // be noticed.
  for (const RECT pane : {RECT{0, 0, 660, 300}, RECT{0, 0, 519, 260}, RECT{20, 30, 240, 130}, RECT{0, 0, 120, 80}}) {
    RECT rect = pane, area{};
    ASSERT_TRUE(plot.diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
    EXPECT_LE(area.right, pane.right) << pane.right;
    EXPECT_LE(area.bottom, pane.bottom) << pane.bottom;
    EXPECT_LT(area.left, area.right);
  }
  ReleaseDC(nullptr, screen);
}

TEST(DiagramLayout, EqualScalingGivesOneDataUnitTheSamePixelsOnBothAxes) {
  HDC screen = GetDC(nullptr);
  // Inside the inset of 3 there are 400 by 400 pixels. Ten x units give 40 pixels each, so five y
  // units need 200 rows, and the other 200 are split evenly: the top is 3 + 100 = 103.
  Plot plot(0, 10, 0, 5);
  plot.diagram.GetXAxis()->m_shown = FALSE;
  plot.diagram.GetYAxis()->m_shown = FALSE;
  plot.diagram.m_equalScaling = TRUE;
  RECT rect{0, 0, 406, 406}, area{};
  ASSERT_TRUE(plot.diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
  EXPECT_EQ(area.left, 3);
  EXPECT_EQ(area.right, 403);
  EXPECT_EQ(area.bottom - area.top, 200) << "400 x 200";
  EXPECT_EQ(area.top, 103) << "centred in height";
  ReleaseDC(nullptr, screen);
}

TEST(DiagramLayout, ALastTickAtTheScaleMinimumMovesTheRightEdgeByHalfItsLabel) {
  // Whole-number ticks over 2 .. 2.9: the only tick is 2, the scale minimum.
  CDiagram diagram;
  auto* x = new CDiagramAxis;
  x->SetIntegerTicks(TRUE);
  x->SetRange(2, 2.9);
  // These two assertions make sure the special case really exists before the layout is judged:
  // there is a tick 0, it lies on the scale minimum, and no tick follows it.
  ASSERT_FALSE(x->HasTick(1));
  ASSERT_DOUBLE_EQ(x->GetTickValue(0), x->GetScaleMinimum());
  diagram.SetXAxis(x);
  diagram.SetYAxis(new CValueAxis);
  diagram.GetYAxis()->SetRange(0, 100);
  HDC screen = GetDC(nullptr);
  RECT rect{0, 0, 700, 300}, area{};
  ASSERT_TRUE(diagram.LayoutPlotArea(screen, &rect, &area, FALSE));
  ReleaseDC(nullptr, screen);
  const SIZE label = LabelSize(*x, "2"), yLabel = LabelSize(*diagram.GetYAxis(), "100");
  // Both halves are cut to whole pixels separately. With a y label 13 high and a "2" that is 6
  // wide, the edge lies at 700 - 6 - 3 = 691.
  EXPECT_EQ(area.right, 700 - yLabel.cy / 2 - label.cx / 2);
  EXPECT_GT(area.right, area.left);
}

TEST(DiagramPainting, BackgroundGridAxesAndLabelsArePaintedInTheirColours) {
  Plot plot;
  plot.diagram.SetGrid(TRUE, kGrid, 1, PS_SOLID);
  plot.diagram.GetXAxis()->SetTitleText("Time");
  // The series runs along y = 50, which is also a grid row, so a red pixel there shows that series
  // are painted after the grid.
  plot.Add(Computed(0, 1, 11), Values({50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, kRed));
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  EXPECT_EQ(canvas.At(2, 2), kBack) << "the background";
  // A grid column at every x tick, a grid row at every y tick.
  for (int i = 1; i < 10; ++i) {
    // The height 25 lies midway between the grid rows at 20 and 30, so a grid-coloured pixel here
    // can come only from the column. Ticks 0 and 10 are left out because the y axis and the right
    // edge of the grid stand there.
    const POINT at = plot.At(i, 25);
    EXPECT_EQ(canvas.At(at.x, at.y), kGrid) << "x tick " << i;
    EXPECT_EQ(canvas.At(at.x + 2, at.y + 3), kBack) << "between the lines";
  }
  // Halfway between two columns, so this pixel tests the row alone.
  const POINT row = plot.At(5.5, 20);
  EXPECT_EQ(canvas.At(row.x, row.y), kGrid);
  EXPECT_EQ(canvas.At(p.left + 5, p.top), kGrid) << "the top edge";
  EXPECT_EQ(canvas.At(p.right, p.top + 5), kGrid) << "the right edge";
  // The axes: their lines in the foreground colour, ticks and labels below and left.
  EXPECT_EQ(canvas.At(p.left + 7, p.bottom), kInk) << "the x axis line";
  EXPECT_EQ(canvas.At(p.left, p.top + 7), kInk) << "the y axis line";
  EXPECT_TRUE(canvas.Holds(p.left, p.bottom + 1, p.right + 1, rect.bottom, kInk)) << "x labels and caption";
  EXPECT_TRUE(canvas.Holds(0, p.top, p.left, p.bottom, kInk)) << "y labels";
  EXPECT_EQ(canvas.At(plot.At(3, 0).x, p.bottom + 2), kInk) << "a tick mark below the axis";
  // The series over the grid.
  const POINT mid = plot.At(5.5, 50);
  EXPECT_EQ(canvas.At(mid.x, mid.y), kRed);
}

TEST(DiagramPainting, WithoutVisibleSeriesOnlyTheBackgroundIsDrawn) {
  Plot plot;
  // An x series alone does not count as something to draw, even though it is visible. The axes
  // stay away too, so all 320000 pixels keep the background colour.
  plot.Add(Computed(0, 1, 11), nullptr);
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  EXPECT_EQ(canvas.Count(0, 0, 800, 400, kBack), 800 * 400);
}

TEST(DiagramPainting, YSeriesPairWithTheirOwnXSeriesOrTheFirstVisibleOne) {
  Plot plot;
  plot.Add(Computed(0, 1, 11), Values({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, kRed));
  auto* hidden = new CDiagramSeries;
  hidden->SetVisible(FALSE);
  // The hidden series holds y index 1, which pushes the next one to index 2. It has no values and
  // no x series, so drawing has to pass over it.
  plot.Add(nullptr, hidden);
  // y series 2 has no x series 2: it is drawn over x series 0.
  plot.Add(nullptr, Values({90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90}, kBlue));
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const POINT red = plot.At(5, 10), blue = plot.At(5, 90);
  EXPECT_EQ(canvas.At(red.x, red.y), kRed);
  EXPECT_EQ(canvas.At(blue.x, blue.y), kBlue);
}

TEST(DiagramPainting, LinesAreClippedToThePlotAndBrokenWhereTheyLeaveIt) {
  Plot plot;
  // Up through the top, back inside, and below the bottom.
  plot.Add(Computed(0, 1, 11), Values({50, 80, 150, 150, 80, 50, -40, 50, 60, 60, 60}, kRed));
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  EXPECT_FALSE(canvas.Holds(0, 0, 800, p.top, kRed)) << "nothing above the plot";
  // The row p.bottom itself is left out of the check, since a line clipped at the lower edge may
  // touch it.
  EXPECT_FALSE(canvas.Holds(0, p.bottom + 1, 800, 400, kRed)) << "nothing below it";
  // A polyline leaves out its end pixel: the run that leaves stops just below the edge.
  EXPECT_TRUE(canvas.Holds(plot.At(1, 0).x, p.top + 1, plot.At(2, 0).x, p.top + 2, kRed)) << "leaving at the top edge";
  // Between x = 3 at 150 and x = 4 at 80 the line comes back through 100 at about x = 3.71. That
  // crossing is the first pixel of a new run, so unlike the end of a run it is drawn on the edge
  // row itself.
  EXPECT_TRUE(canvas.Holds(plot.At(3, 0).x, p.top, plot.At(4, 0).x, p.top + 1, kRed)) << "entering on the top edge";
  // Both neighbouring points, x = 2 and x = 3, lie at 150, so nothing of this segment may show.
  EXPECT_FALSE(canvas.Holds(plot.At(2.2, 0).x, p.top, plot.At(2.8, 0).x, p.bottom, kRed)) << "the part outside is gone";
  const POINT back = plot.At(4.5, 65);
  // The window of a few pixels allows for rounding on a steep line.
  EXPECT_TRUE(canvas.Holds(back.x - 1, back.y - 2, back.x + 2, back.y + 3, kRed));
}

TEST(DiagramPainting, RunsOfMoreThanAThousandPointsJoinSeamlessly) {
  std::vector<double> values(3001);
  // The wave stays between 10 and 90, so no clipping interferes and any difference from the single
  // polyline must come from the joins.
  for (size_t i = 0; i < values.size(); ++i) values[i] = 50 + 40 * std::sin(i * 0.01);
  Plot plot(0, 3000);
  plot.Add(Computed(0, 1, 3001), Values(values, kRed));
  DibCanvas drawn(800, 400, 24), direct(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(drawn.Dc(), &rect, FALSE));
  // The same points as one polyline.
  const RECT p = plot.diagram.GetPlotRect();
  const CDiagramAxis& x = *plot.diagram.GetXAxis();
  const CDiagramAxis& y = *plot.diagram.GetYAxis();
  // pixel = scale × value + offset, as the diagram maps (both factors are 1).
  const double xScale = (p.right - p.left) / (x.GetScaleMaximum() - x.GetScaleMinimum());
  // The scale and offset form is used here instead of Plot::At, because another order of the same
  // arithmetic can fall on the other side of a whole number and shift a point by a pixel when the
  // fraction is cut off.
  const double xOffset = p.left - x.GetScaleMinimum() * xScale;
  const double yScale = (p.top - p.bottom) / (y.GetScaleMaximum() - y.GetScaleMinimum());
  const double yOffset = p.bottom - y.GetScaleMinimum() * yScale;
  std::vector<POINT> points;
  for (size_t i = 0; i < values.size(); ++i)
    points.push_back(POINT{static_cast<LONG>(xScale * static_cast<double>(i) + xOffset),
                           static_cast<LONG>(yScale * values[i] + yOffset)});
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(direct.Dc(), pen);
  Polyline(direct.Dc(), points.data(), static_cast<int>(points.size()));
  SelectObject(direct.Dc(), old);
  DeleteObject(pen);
  int differing = 0;
  // The outermost rows and columns are skipped because the axes are painted there. Only red or not
  // red is compared, so the missing background in the second canvas does no harm.
  for (int yy = p.top + 1; yy < p.bottom; ++yy)
    for (int xx = p.left + 1; xx < p.right; ++xx) differing += (drawn.At(xx, yy) == kRed) != (direct.At(xx, yy) == kRed);
  EXPECT_EQ(differing, 0);
}

TEST(DiagramPainting, AComputedXSeriesZoomedToOnePercentReadsOnlyTheVisibleIndices) {
  // Counts the values it is asked for.
  class Counting : public CDiagramDataSource {
   public:
    // The comma counts the read first and then yields the value. The remainder by 7 keeps the
    // values between 0 and 60, in line with the minimum and maximum reported below.
    double GetValue(int index) override { return ++reads, (index % 7) * 10.0; }
    double GetMinimum() override { return 0; }
    double GetMaximum() override { return 60; }
    // Answering 0 keeps the painting on single values, which are what this test counts.
    int HasColumnQueries() override { return 0; }
    int GetPointBefore(double, double*, double*) override { return 0; }
    int GetPointAfter(double, double*, double*) override { return 0; }
    int QueryColumn(double, double, double*, double*, double*, double*) override { return 0; }
    int reads = 0;
  } source;
  Plot plot(0, 100000);
  auto* y = new CDiagramSeries;
  // The series is given the address of the source, which is declared before the plot and therefore
  // destroyed after it.
  y->SetDataSource(&source, 100000);
  y->SetSimpleStyle(kRed);
  y->SetVisible(TRUE);
  plot.Add(Computed(0, 1, 100000), y);
  CDiagramAxis& x = *plot.diagram.GetXAxis();
  // Start 0 and step 1 make x equal to the index, so this window covers the 1001 indices from
  // 50000 to 51000. It is set through plain fields, and UpdateTicks is therefore called by hand
  // before drawing.
  x.m_visibleMinimum = 50000, x.m_visibleMaximum = 51000;
  x.UpdateTicks();
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  // The lower limit matters as well: without it, a drawing that read nothing would pass.
  EXPECT_GE(source.reads, 1000);
  EXPECT_LE(source.reads, 1003) << "the visible indices plus one";
}

TEST(DiagramPainting, ColumnQueriesDrawEachPlotColumnFromItsExtremes) {
  // From (x, 20) to (x, 80) in every column, first and last at 50.
  class Columns : public CDiagramDataSource {
   public:
    // Always 50, so a drawing made from single values would be a flat line and would miss the
    // pixels tested at 25 and 75.
    double GetValue(int) override { return 50; }
    double GetMinimum() override { return 20; }
    double GetMaximum() override { return 80; }
    int HasColumnQueries() override { return 1; }
    int GetPointBefore(double x, double* px, double* py) override { return *px = x, *py = 50, 1; }
    int GetPointAfter(double x, double* px, double* py) override { return *px = x, *py = 50, 1; }
    int QueryColumn(double x0, double, double* a, double* b, double* c, double* d) override {
      ++queries;
      // Returning 0 means that the column has no values; that leaves the plot empty from x = 8 on,
      // where the last check looks.
      if (x0 < 2 || x0 >= 8) return 0;
      // The order is first, lowest, highest and last value of the column.
      return *a = 50, *b = 20, *c = 80, *d = 50, 1;
    }
    int queries = 0;
  } source;
  Plot plot;
  auto* y = new CDiagramSeries;
  y->SetDataSource(&source, 1000);
  y->SetSimpleStyle(kRed);
  y->SetVisible(TRUE);
  plot.Add(Computed(0, 0.01, 1001), y);
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  EXPECT_LE(source.queries, p.right - p.left + 1) << "one query per column";
  const POINT low = plot.At(5, 25), high = plot.At(5, 75), outside = plot.At(9, 75);
  EXPECT_EQ(canvas.At(low.x, low.y), kRed) << "the column's span is drawn";
  EXPECT_EQ(canvas.At(high.x, high.y), kRed);
  EXPECT_NE(canvas.At(outside.x, outside.y), kRed) << "no values there";
}

TEST(DiagramPainting, SymbolsAreDrawnAtPointsInsideThePlotOnly) {
  struct Case {
    int symbol;
    // Offsets are in pixels, so a negative y lies above the point.
    std::vector<POINT> inked;  // offsets from the point that must carry the colour
  } cases[] = {{CDiagramSeries::kPixel, {{0, 0}}},
               {CDiagramSeries::kCross, {{-3, -3}, {3, 3}, {3, -3}, {-3, 3}}},
               {CDiagramSeries::kPlus, {{-3, 0}, {3, 0}, {0, -3}, {0, 3}}},
               {CDiagramSeries::kSquare, {{-3, -3}, {2, 2}}},
               {CDiagramSeries::kStar, {{-4, 0}, {4, 0}, {-3, -3}}},
               {CDiagramSeries::kTriangleUp, {{0, -3}, {-3, 3}}},
               {CDiagramSeries::kTriangleDown, {{0, 3}, {-3, -3}}},
               {CDiagramSeries::kIShape, {{-3, -3}, {3, 3}, {0, 0}}},
               {CDiagramSeries::kHShape, {{-3, -3}, {3, 3}, {0, 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    Plot plot;
    // Points inside, on the plot's left border, and just outside it.
    plot.Add(Computed(0, 1, 3), Values({50, 100, 20}, kRed, c.symbol, FALSE));
    // Moves the three points to (5, 50), (6, 100) and (7, 20). The first is checked pixel by
    // pixel, and the second lies on the top border for the Holds check below.
    plot.diagram.GetXSeries(0)->SetComputed(5, 1, 3);
    plot.diagram.GetXAxis()->SetRange(0, 10);
    DibCanvas canvas(800, 400, 24);
    RECT rect{0, 0, 800, 400};
    ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
    const POINT at = plot.At(5, 50);
    for (const POINT& d : c.inked) EXPECT_EQ(canvas.At(at.x + d.x, at.y + d.y), kRed) << d.x << ", " << d.y;
    if (c.symbol == CDiagramSeries::kSquare) {
      EXPECT_EQ(canvas.At(at.x, at.y), kBarFill) << "filled";
    }
    const POINT border = plot.At(6, 100);
    EXPECT_TRUE(canvas.Holds(border.x - 3, border.y - 3, border.x + 4, border.y + 4, kRed)) << "on the border";
  }
  // A point one pixel outside is left out.
  Plot plot;
  // The value 101 lies just above the scale. The count covers the whole canvas, so the plus must
  // be missing altogether: not even an arm reaching back into the plot may be drawn.
  plot.Add(Computed(0, 1, 1), Values({101}, kRed, CDiagramSeries::kPlus, FALSE));
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  EXPECT_EQ(canvas.Count(0, 0, 800, 400, kRed), 0);
}

TEST(DiagramPainting, BarsReachDownToZeroClampedToThePlot) {
  // The y scale starts at 10, so the zero line that bars stand on lies below the plot and has to
  // be clamped to its bottom.
  Plot plot(0, 10, 10, 100);
  plot.Add(Computed(0, 2, 5), Values({50, 80, 30, 120, 60}, kRed, CDiagramSeries::kBar, FALSE));
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  // Each bar reaches from its own x to the next one. The x values are 0, 2, 4, 6 and 8, so x = 3
  // is inside the bar of 80 and x = 7 inside the bar of 120.
  const POINT inside = plot.At(3, 40);
  EXPECT_EQ(canvas.At(inside.x, inside.y), kBarFill) << "filled";
  EXPECT_EQ(canvas.At(inside.x, p.bottom - 1), kBarFill) << "down to the plot bottom (the row of 0 lies below)";
  // At 40 both neighbours, 50 and 80 high, have a side here.
  const POINT side = plot.At(2, 40);
  EXPECT_EQ(canvas.At(side.x, side.y), kRed) << "the side between two bars";
  const POINT top = plot.At(3, 80);
  EXPECT_EQ(canvas.At(top.x, top.y), kRed) << "the top edge";
  EXPECT_EQ(canvas.At(plot.At(7, 50).x, p.top), kBarFill) << "a bar over the plot is filled up to its top";
  EXPECT_EQ(canvas.At(plot.At(6, 50).x, p.top), kRed) << "its sides clamped there";
  EXPECT_FALSE(canvas.Holds(0, 0, 800, p.top, kBarFill));
}

TEST(DiagramPainting, SmoothSeriesAreSplinesAndTwoValuesStayAStraightLine) {
  Plot plot(0, 3, 0, 20);
  plot.Add(Computed(0, 1, 4), Values({0, 10, 10, 0}, kRed));
  plot.diagram.GetYSeries(0)->m_smooth = TRUE;
  // The two equal middle values make a smooth curve bulge above 10 between them; a natural cubic
  // spline would peak at 11.5. The limits 10 and 13 leave room for other end conditions.
  const double highest = plot.diagram.GetSmoothedMaximum(0);
  EXPECT_GT(highest, 10) << "the curve overshoots the largest value";
  EXPECT_LT(highest, 13);
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  // Only the row of this point is used. Red anywhere above it shows that the curve was painted
  // smooth and not just calculated so.
  const POINT above = plot.At(0, 10.5);
  EXPECT_TRUE(canvas.Holds(p.left, p.top, p.right, above.y, kRed)) << "the spline rises above 10";
  plot.diagram.GetYSeries(0)->m_smooth = FALSE;
  EXPECT_DOUBLE_EQ(plot.diagram.GetSmoothedMaximum(0), 10) << "not smooth: the largest value";
  EXPECT_DOUBLE_EQ(plot.diagram.GetSmoothedMaximum(3), 0) << "no such series";
  // Two values: the same pixels smooth or not.
  DibCanvas straight(800, 400, 24), smooth(800, 400, 24);
  // The two drawings differ in nothing but the smooth flag. Their red pixels are compared by
  // number, not by position.
  for (const BOOL s : {FALSE, TRUE}) {
    Plot two;
    two.Add(Computed(0, 10, 2), Values({10, 90}, kRed));
    two.diagram.GetYSeries(0)->m_smooth = s;
    RECT r{0, 0, 800, 400};
    ASSERT_TRUE(two.diagram.Draw((s ? smooth : straight).Dc(), &r, FALSE));
  }
  EXPECT_EQ(straight.Count(0, 0, 800, 400, kRed), smooth.Count(0, 0, 800, 400, kRed));
}

TEST(DiagramPainting, TheSmoothedMaximumWithEveryXSeriesHiddenFollowsTheFirstXSeries) {
  // The curve through (0, 0), (1, 10), (2, 10), (3, 0) whether its x series is shown or not.
  Plot shown(0, 3, 0, 20), hidden(0, 3, 0, 20);
  for (Plot* plot : {&shown, &hidden}) {
    plot->Add(Computed(0, 1, 4), Values({0, 10, 10, 0}, kRed));
    plot->diagram.GetYSeries(0)->m_smooth = TRUE;
  }
  // With no visible x series to pair with, the maximum has to use x series 0 all the same.
  hidden.diagram.GetXSeries(0)->SetVisible(FALSE);
  const double highest = shown.diagram.GetSmoothedMaximum(0);
  // Without this check the equality below could also hold if both plots returned the plain maximum
  // of 10.
  ASSERT_GT(highest, 10);
  EXPECT_DOUBLE_EQ(hidden.diagram.GetSmoothedMaximum(0), highest);
}

TEST(DiagramPainting, MarkersStandInTheLowestTwentiethOfThePlot) {
  Plot plot;
  // It has neither line nor symbol, but it must be there and visible: without a visible series
  // nothing except the background is painted. Its ink colour keeps red and blue for the markers.
  plot.Add(Computed(0, 1, 11), Values({50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, kInk, CDiagramSeries::kNoSymbol, FALSE));
  plot.diagram.AddMarker(4, kBlue, "four");
  plot.diagram.AddMarker(0, kRed, "on the left edge");
  plot.diagram.AddMarker(12, kRed, "beyond the axis");
  DibCanvas canvas(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(canvas.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  const int x = plot.At(4, 0).x;
  // For a plot from row 10 to row 350 this gives 0.5 + 332.5 = 333, so the marker fills about the
  // last 17 rows. The checks keep a small distance from both ends.
  const int band = static_cast<int>(0.05 * p.top + 0.95 * p.bottom);
  EXPECT_EQ(canvas.At(x, p.bottom - 2), kBlue);
  EXPECT_EQ(canvas.At(x, band + 1), kBlue);
  EXPECT_NE(canvas.At(x, band - 3), kBlue) << "only the lowest twentieth";
  EXPECT_TRUE(canvas.Holds(p.left, band, p.left + 3, p.bottom, kRed)) << "moved one pixel off the edge";
  // Looks at the right edge, where the marker at 12 would turn up if it were moved into the range
  // instead of left out.
  EXPECT_FALSE(canvas.Holds(p.right - 2, 0, 800, 400, kRed)) << "outside the visible range";
}

TEST(DiagramPainting, MetafilesGetNoBackgroundAndReplayTheDrawing) {
  Plot plot;
  plot.diagram.SetGrid(TRUE, kGrid, 1, PS_SOLID);
  plot.Add(Computed(0, 1, 11), Values({10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99}, kRed));
  DibCanvas direct(800, 400, 24);
  RECT rect{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(direct.Dc(), &rect, FALSE));
  const RECT p = plot.diagram.GetPlotRect();
  // Without a file name the metafile is kept in memory, and without a reference device it takes
  // the measures of the display.
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  RECT same{0, 0, 800, 400};
  ASSERT_TRUE(plot.diagram.Draw(recording, &same, FALSE));
  // Closing ends the recording context and hands over a picture that must be deleted separately.
  HENHMETAFILE picture = CloseEnhMetaFile(recording);
  ASSERT_TRUE(picture);
  DibCanvas replayed(800, 400, 24);
  // Blue occurs nowhere in this diagram, so it marks each pixel that the replay left untouched.
  replayed.Fill(kBlue);
  ASSERT_TRUE(PlayEnhMetaFile(replayed.Dc(), picture, nullptr));
  DeleteEnhMetaFile(picture);
  EXPECT_EQ(replayed.At(2, 2), kBlue) << "no background in a metafile";
  int differing = 0;
  for (int y = p.top; y <= p.bottom; ++y)
    for (int x = p.left; x <= p.right; ++x) {
      const COLORREF a = direct.At(x, y), b = replayed.At(x, y);
      // Where the direct drawing shows its background, the replay must still show blue; everywhere
      // else the two colours must be equal.
      if (a == kBack ? b != kBlue : a != b) ++differing;
    }
  EXPECT_EQ(differing, 0) << "pen-drawn grid, axes and series as on the screen";
}

TEST(DiagramPainting, APrinterPageIsPaintedLikeTheScreen) {
  Plot plot;
  plot.diagram.SetGrid(TRUE, kGrid, 1, PS_SOLID);
  plot.Add(Computed(0, 1, 11), Values({10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99}, kRed, CDiagramSeries::kPlus));
  // A fixed plot rectangle keeps the printer's text measures from moving the plot, which makes a
  // comparison pixel by pixel possible.
  const RECT fixed{60, 20, 460, 320};
  plot.diagram.SetFixedPlotRect(&fixed);
  DibCanvas screen(500, 400, 24);
  RECT rect{0, 0, 500, 400};
  ASSERT_TRUE(plot.diagram.Draw(screen.Dc(), &rect, FALSE));
  // The process id in the name keeps test runs at the same time apart.
  const auto folder = std::filesystem::temp_directory_path() / ("yrel-diagram-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "diagram.pdf").string();
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  ASSERT_TRUE(printer);
  DOCINFOA info{sizeof(DOCINFOA), "Diagram", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  ASSERT_GT(StartPage(printer), 0);
  RECT page{0, 0, 500, 400};
  ASSERT_TRUE(plot.diagram.Draw(printer, &page, FALSE));
  int differing = 0;
  // The pixels are read while the page is still open, before EndPage. The frame itself is skipped.
  for (int y = fixed.top + 1; y < fixed.bottom; ++y)
    for (int x = fixed.left + 1; x < fixed.right; ++x) differing += screen.At(x, y) != GetPixel(printer, x, y);
  EXPECT_EQ(differing, 0) << "the plot area as on the screen, background included";
  EXPECT_EQ(GetPixel(printer, 2, 2), kBack);
  ASSERT_GT(EndPage(printer), 0);
  ASSERT_GT(EndDoc(printer), 0);
  DeleteDC(printer);
  // The size is checked after EndDoc has finished the document and before the folder is removed.
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  std::filesystem::remove_all(folder);
}

class DiagramPaintingReports : public ReportingTest {};

TEST_F(DiagramPaintingReports, FailuresAreReportedWithOrWithoutABox) {
  // Throws away calls left over from earlier, so the first comparison sees just the message of
  // this test.
  yrel::platform::TakeUiCalls();
  Plot plot;
  plot.Add(Computed(0, 1, 11), Values({1, 2, 3}, kRed));
  RECT rect{0, 0, 100, 100};
  EXPECT_FALSE(plot.diagram.Draw(nullptr, &rect, FALSE));
  EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{"Invalid parameter for diagram."});
  // The last argument TRUE suppresses the message, but the call still fails. Each TakeUiTexts also
  // clears the list, so an old message cannot be counted twice.
  EXPECT_FALSE(plot.diagram.Draw(nullptr, &rect, TRUE));
  EXPECT_TRUE(TakeUiTexts().empty()) << "silent";
  EXPECT_FALSE(plot.diagram.DrawLegendSample(nullptr, 1, rect, 0, FALSE));
  EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{"Invalid parameter for diagram."});
  DibCanvas canvas(100, 100, 24);
  EXPECT_FALSE(plot.diagram.DrawLegendSample(canvas.Dc(), 1, rect, 1, FALSE)) << "one visible y series only";
  EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{"Invalid parameter for diagram."});
}

TEST(DiagramPainting, LegendSamplesShowTheLineAndTheSymbol) {
  RECT size{};
  ASSERT_TRUE(CDiagramBase::GetLegendSampleSize(&size, 1));
  EXPECT_EQ(size.right, 26);
  EXPECT_EQ(size.bottom, 12);
  // The width grows with the factor: 26 * 2.5 = 65.
  ASSERT_TRUE(CDiagramBase::GetLegendSampleSize(&size, 2.5));
  EXPECT_EQ(size.right, 65);
  Plot plot;
  plot.Add(Computed(0, 1, 3), Values({1, 2, 3}, kRed, CDiagramSeries::kSquare));
  plot.Add(nullptr, Values({1, 2, 3}, kBlue, CDiagramSeries::kPlus, FALSE));
  DibCanvas canvas(100, 40, 24);
  // Both rectangles have the sample size for factor 1. The second is shifted by (40, 10), so its
  // centre is (53, 16) where the first has (13, 6).
  const RECT first{0, 0, 26, 12}, second{40, 10, 66, 22};
  ASSERT_TRUE(plot.diagram.DrawLegendSample(canvas.Dc(), 1, first, 0, FALSE));
  ASSERT_TRUE(plot.diagram.DrawLegendSample(canvas.Dc(), 1, second, 1, FALSE));
  EXPECT_EQ(canvas.At(3, 6), kRed) << "the line";
  EXPECT_EQ(canvas.At(13, 6), kBarFill) << "the filled square";
  EXPECT_EQ(canvas.At(53, 16), kBlue) << "the plus";
  // The same place within the sample as (3, 6) in the first one, where the line shows; this series
  // was made without a line.
  EXPECT_NE(canvas.At(43, 16), kBlue) << "no line";
}
