// The diagram's mouse zoom, cursors, marker tips, header and footer texts,
// buffered drawing and the quick redraw of its plot area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/OffscreenBitmap.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/topography/tests/TestTexts.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {


// A diagram of the values 0..100 over 0..100 (101 points), drawn once into 600 x 400.
struct Drawn {
  CDiagram diagram;
  // Draw uses a rectangle of exactly this size at (0, 0), so diagram coordinates and canvas pixels
  // are the same numbers.
  DibCanvas canvas{600, 400, 24};
  // The diagram takes over the axes passed in, and null stands for a default axis. The range is
  // set to 0..100 on passed axes as well, so a test that needs another one must set it after
  // construction.
  explicit Drawn(CDiagramAxis* x = nullptr, CDiagramAxis* y = nullptr) {
    if (!x) x = new CTimeAxis;
    if (!y) y = new CValueAxis;
    // Six labels each, so the plot stays inside the canvas.
    x->SetTickCount(5);
    y->SetTickCount(5);
    x->SetRange(0, 100);
    y->SetRange(0, 100);
    diagram.SetXAxis(x);
    diagram.SetYAxis(y);
    diagram.SetBackground(TRUE, kBack);
    auto* xs = new CDiagramSeries;
    // For both series the value equals the index. An index, an x value and a y value are thus the
    // same number, and the curve is the diagonal of the plot.
    xs->SetComputed(0, 1, 101);
    xs->SetVisible(TRUE);
    diagram.AddXSeries(xs, TRUE);
    auto* ys = new CDiagramSeries;
    ys->SetComputed(0, 1, 101);
    ys->SetSimpleStyle(kRed);
    ys->SetVisible(TRUE);
    diagram.AddYSeries(ys, TRUE);
  }
  void Draw() {
    RECT rect{0, 0, 600, 400};
    ASSERT_TRUE(diagram.Draw(canvas.Dc(), &rect, FALSE));
  }
  // The column of an x value and the row of a y value.
  int Column(double x) const {
    // Needs a finished drawing, because the plot rectangle and the scale come from it. With a plot
    // from 50 to 550 and a scale of 0..100, x = 30 gives 50 + 30 × 500 / 100 = 200; fractions are
    // cut.
    const RECT& p = diagram.GetPlotRect();
    const CDiagramAxis& a = *diagram.GetXAxis();
    return static_cast<int>(p.left + (x - a.GetScaleMinimum()) * (p.right - p.left) / (a.GetScaleMaximum() - a.GetScaleMinimum()));
  }
  int Row(double y) const {
    // Rows grow downwards, so the count starts at the bottom and top - bottom is negative. With a
    // plot from 50 to 350, y = 30 gives 350 - 30 × 300 / 100 = 260.
    const RECT& p = diagram.GetPlotRect();
    const CDiagramAxis& a = *diagram.GetYAxis();
    return static_cast<int>(p.bottom + (y - a.GetScaleMinimum()) * (p.top - p.bottom) / (a.GetScaleMaximum() - a.GetScaleMinimum()));
  }
};

}  // namespace

TEST(DiagramZoom, ADragOfMoreThanTwoPixelsBothWaysZoomsBothAxes) {
  Drawn d;
  d.Draw();
  // A copy, so that all the positions below refer to the same layout whatever the diagram does
  // later.
  const RECT p = d.diagram.GetPlotRect();
  // 2 x 50 pixels: ignored.
  ASSERT_TRUE(d.diagram.OnButtonDown(p.left + 10, p.top + 10));
  ASSERT_TRUE(d.diagram.OnMouseMove(p.left + 12, p.top + 60));
  EXPECT_FALSE(IsRectEmpty(&d.diagram.GetZoomRect())) << "the rubber band while dragging";
  EXPECT_FALSE(d.diagram.OnButtonUp(p.left + 12, p.top + 60));
  EXPECT_TRUE(IsRectEmpty(&d.diagram.GetZoomRect()));
  EXPECT_DOUBLE_EQ(d.diagram.GetXAxis()->GetVisibleMaximum(), 100);
  // The middle half of both axes, dragged from the lower right.
  const int x0 = (3 * p.left + p.right) / 4, x1 = (p.left + 3 * p.right) / 4;
  const int y0 = (3 * p.top + p.bottom) / 4, y1 = (p.top + 3 * p.bottom) / 4;
  ASSERT_TRUE(d.diagram.OnButtonDown(x1, y1));
  ASSERT_TRUE(d.diagram.OnMouseMove(x0, y0));
  EXPECT_EQ(d.diagram.GetZoomRect().left, x0) << "normalised";
  ASSERT_TRUE(d.diagram.OnButtonUp(x0, y0));
  const CDiagramAxis& x = *d.diagram.GetXAxis();
  const CDiagramAxis& y = *d.diagram.GetYAxis();
  const double width = p.right - p.left, height = p.bottom - p.top;
  EXPECT_NEAR(x.GetVisibleMinimum(), (x0 - p.left) / width * 100, 1e-9);
  EXPECT_NEAR(x.GetVisibleMaximum(), (x1 - p.left) / width * 100, 1e-9);
  // The lower edge of the band, y1, has the larger row but the smaller value, so it decides the
  // minimum of the y axis.
  EXPECT_NEAR(y.GetVisibleMinimum(), (p.bottom - y1) / height * 100, 1e-9);
  EXPECT_NEAR(y.GetVisibleMaximum(), (p.bottom - y0) / height * 100, 1e-9);
  EXPECT_NEAR(x.GetScaleMinimum(), x.GetVisibleMinimum(), 1e-9) << "the ticks follow";
  // 3 x 3 pixels still zoom; the full ranges come back.
  ASSERT_TRUE(d.diagram.OnButtonDown(p.left + 50, p.top + 50));
  // There was no mouse move in between: the release brings its own end point, so a press and a
  // release are enough for a zoom.
  EXPECT_TRUE(d.diagram.OnButtonUp(p.left + 53, p.top + 53));
  d.diagram.ShowFullRanges();
  EXPECT_DOUBLE_EQ(x.GetVisibleMinimum(), 0);
  EXPECT_DOUBLE_EQ(y.GetVisibleMaximum(), 100);
}

TEST(DiagramZoom, TheRubberBandIsInvertedOnItsEdgeAndDrawingItTwiceRestoresThePixels) {
  Drawn d;
  d.Draw();
  const RECT p = d.diagram.GetPlotRect();
  EXPECT_FALSE(d.diagram.DrawZoomRectangle(nullptr, d.canvas.Dc())) << "no drag: nothing to draw";
  // Pressing at (70, 60) and moving to (20, 10) gives a band from 20 to 70 and from 10 to 60,
  // relative to the plot's corner.
  ASSERT_TRUE(d.diagram.OnButtonDown(p.left + 70, p.top + 60));
  ASSERT_TRUE(d.diagram.OnMouseMove(p.left + 20, p.top + 10));  // dragged up and left: normalised
  const RECT band = d.diagram.GetZoomRect();
  ASSERT_EQ(band.left, p.left + 20);
  ASSERT_EQ(band.bottom, p.top + 60);
  // The canvas before the band, row by row: the pixel (x, y) is at y × 600 + x.
  std::vector<COLORREF> before(600 * 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) before[static_cast<size_t>(y) * 600 + x] = d.canvas.At(x, y);
  ASSERT_TRUE(d.diagram.DrawZoomRectangle(nullptr, d.canvas.Dc()));
  auto inverted = [](COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); };
  int edge = 0, changedInside = 0, changedOutside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      const COLORREF was = before[static_cast<size_t>(y) * 600 + x], now = d.canvas.At(x, y);
      // The right and bottom of a RECT lie just outside it, so the last column and row of the band
      // are right - 1 and bottom - 1.
      const bool onEdge = ((x == band.left || x == band.right - 1) && y >= band.top && y < band.bottom) ||
                          ((y == band.top || y == band.bottom - 1) && x >= band.left && x < band.right);
      const bool inside = x > band.left && x < band.right - 1 && y > band.top && y < band.bottom - 1;
      if (onEdge) edge += now == inverted(was);
      else if (inside) changedInside += now != was;
      else changedOutside += now != was;
    }
  // The band is 50 by 50, so its edge has 2 × 50 + 2 × 50 - 4 = 196 pixels; the four corners
  // belong to two sides each and are counted once.
  EXPECT_EQ(edge, 2 * (band.right - band.left) + 2 * (band.bottom - band.top) - 4) << "the whole edge inverted";
  EXPECT_EQ(changedInside, 0) << "not filled";
  EXPECT_EQ(changedOutside, 0);
  // Inverting twice gives the old colour, 255 - (255 - c) = c. This works as a way to erase the
  // band as long as the band has not moved between the two calls.
  ASSERT_TRUE(d.diagram.DrawZoomRectangle(nullptr, d.canvas.Dc()));
  int restored = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) restored += d.canvas.At(x, y) == before[static_cast<size_t>(y) * 600 + x];
  EXPECT_EQ(restored, 600 * 400);
  d.diagram.OnButtonUp(p.left + 20, p.top + 10);
  EXPECT_FALSE(d.diagram.DrawZoomRectangle(nullptr, d.canvas.Dc())) << "the drag is over";
}

TEST(DiagramZoom, LogarithmicAxesZoomInDecades) {
  auto* x = new CDiagramAxis;
  x->m_logarithmic = TRUE;
  Drawn d(x);
  // Has to follow the construction of Drawn, which sets 0..100 on every axis; it has to precede
  // the drawing, which lays out the scale.
  x->SetRange(1, 10000);
  d.Draw();
  const RECT p = d.diagram.GetPlotRect();
  const int x0 = p.left + (p.right - p.left) / 4, x1 = p.left + 3 * (p.right - p.left) / 4;
  const double from = static_cast<double>(x0 - p.left) / (p.right - p.left);
  const double to = static_cast<double>(x1 - p.left) / (p.right - p.left);
  ASSERT_TRUE(d.diagram.OnButtonDown(x0, p.top + 10));
  ASSERT_TRUE(d.diagram.OnButtonUp(x1, p.bottom - 10));
  // The range 1..10000 spans four decades, and the position within the plot counts in decades: a
  // quarter of the width gives 10 to the power of 4 × 0.25, which is 10, and three quarters give
  // 1000.
  EXPECT_NEAR(x->GetVisibleMinimum(), std::pow(10.0, 4 * from), 1e-6) << "about 10";
  EXPECT_NEAR(x->GetVisibleMaximum(), std::pow(10.0, 4 * to), 1e-6) << "about 1000";
  EXPECT_NEAR(std::log10(x->GetVisibleMinimum()), 1, 0.05);
  EXPECT_NEAR(std::log10(x->GetVisibleMaximum()), 3, 0.05);
}

TEST(DiagramCursors, APressPicksTheNearerCursorLineAndTheDragMovesIt) {
  Drawn d;
  d.diagram.m_cursor1XLine = d.diagram.m_cursor2XLine = TRUE;
  d.diagram.SetCursor1(30);
  d.diagram.SetCursor2(70);
  d.Draw();
  // The curve crosses column 30 at the row of 30 and column 70 at the row of 70. The pixels looked
  // at lie well away from there, so their colour is that of the cursor line.
  EXPECT_EQ(d.canvas.At(d.Column(30), d.Row(50) + 7), CDiagramBase::kCursor1Colour) << "cursor 1 is red";
  EXPECT_EQ(d.canvas.At(d.Column(70), d.Row(20)), CDiagramBase::kCursor2Colour) << "cursor 2 is blue";
  d.diagram.m_mouseMode = 0;
  // Column 68 is 2 values from cursor 2 and 38 from cursor 1. The press selects the mode and moves
  // the cursor at once, before any mouse move.
  ASSERT_TRUE(d.diagram.OnButtonDown(d.Column(68), d.Row(50)));
  EXPECT_EQ(d.diagram.m_mouseMode, CDiagramBase::kMouseCursor2X);
  EXPECT_EQ(d.diagram.GetCursor2(), 68) << "moved to the press";
  ASSERT_TRUE(d.diagram.OnMouseMove(d.Column(80), d.Row(50)));
  EXPECT_EQ(d.diagram.GetCursor2(), 80);
  EXPECT_EQ(d.diagram.GetCursor1(), 30);
  // System cursors loaded with a null instance are shared, so loading one again gives the same
  // handle and the handles can be compared.
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_SIZEWE)) << "the west-east arrow while dragging";
  // Two lines less than three pixels apart: no pick, the mode stays.
  d.diagram.SetCursor1(50);
  d.diagram.SetCursor2(50);
  // Set to a row mode beforehand, so that a mode left alone can be told from a newly picked column
  // mode.
  d.diagram.m_mouseMode = CDiagramBase::kMouseCursor1Y;
  d.diagram.OnButtonDown(d.Column(51), d.Row(90));
  EXPECT_EQ(d.diagram.m_mouseMode, CDiagramBase::kMouseCursor1Y);
  // Rows: with y lines the press nearest a cursor's row picks it.
  d.diagram.m_cursor1XLine = d.diagram.m_cursor2XLine = FALSE;
  d.diagram.m_cursor1YLine = d.diagram.m_cursor2YLine = TRUE;
  d.diagram.SetCursor1(20);
  d.diagram.SetCursor2(90);
  d.diagram.m_mouseMode = 0;
  // With row lines the height of the press counts and its column does not: row 22 is nearest to
  // cursor 1 at 20. The y value 22 belongs to index 22, which becomes the new position.
  ASSERT_TRUE(d.diagram.OnButtonDown(d.Column(55), d.Row(22)));
  EXPECT_EQ(d.diagram.m_mouseMode, CDiagramBase::kMouseCursor1Y);
  EXPECT_EQ(d.diagram.GetCursor1(), 22);
  EXPECT_FALSE(d.diagram.MoveCursorTo(d.Column(50), d.diagram.GetPlotRect().bottom + 5, FALSE))
      << "below the plot nothing moves";
}

TEST(DiagramCursors, APointBesideAShownLineAnswersOneAndARowModeDragsItsRowBesideColumnLines) {
  Drawn d;
  d.diagram.m_cursor1XLine = d.diagram.m_cursor2XLine = TRUE;
  d.diagram.SetCursor1(50);
  d.diagram.SetCursor2(50);
  d.Draw();
  // Lines too close to pick: the mode stays, nothing moves, yet the press is the view's to follow.
  d.diagram.m_mouseMode = 0;
  // Both lines lie on column 50, so neither is nearer. The return value says that the diagram
  // handles the press, not that a cursor moved.
  EXPECT_TRUE(d.diagram.OnButtonDown(d.Column(60), d.Row(50)));
  EXPECT_EQ(d.diagram.m_mouseMode, 0);
  EXPECT_EQ(d.diagram.GetCursor1(), 50);
  EXPECT_EQ(d.diagram.GetCursor2(), 50);
  // Only a row line shown and a column mode: inside the plot the answer is 1, no cursor moves.
  d.diagram.m_cursor1XLine = d.diagram.m_cursor2XLine = FALSE;
  d.diagram.m_cursor1YLine = TRUE;
  d.diagram.m_mouseMode = CDiagramBase::kMouseCursor1X;
  // The mode asks for a column line, but a row line is all that is shown, so there is nothing this
  // mode could drag.
  EXPECT_TRUE(d.diagram.OnMouseMove(d.Column(70), d.Row(30)));
  EXPECT_EQ(d.diagram.GetCursor1(), 50);
  EXPECT_EQ(d.diagram.GetCursor2(), 50);
  // All four lines, as the topography curve shows them: a row mode drags its row cursor.
  d.diagram.m_cursor1XLine = d.diagram.m_cursor2XLine = d.diagram.m_cursor2YLine = TRUE;
  d.diagram.m_mouseMode = CDiagramBase::kMouseCursor2Y;
  // The point's column would mean 70 and its row means 30. Getting 30 shows that the mode decides
  // which coordinate counts, even with column lines shown.
  EXPECT_TRUE(d.diagram.OnMouseMove(d.Column(70), d.Row(30)));
  EXPECT_EQ(d.diagram.GetCursor2(), 30);
  EXPECT_EQ(d.diagram.GetCursor1(), 50);
  // Below the plot beside the column lines: still 1, the row cursor stays.
  EXPECT_TRUE(d.diagram.MoveCursorTo(d.Column(70), d.diagram.GetPlotRect().bottom + 5, FALSE));
  EXPECT_EQ(d.diagram.GetCursor2(), 30);
}

TEST(DiagramCursors, ShapesIndicesAndColumnsOfThePoints) {
  Drawn d;
  d.diagram.m_cursor1XLine = TRUE;
  d.diagram.SetCursor1(40);
  d.Draw();
  ::SetCursor(nullptr);
  // Three pixels from the line is close enough for the sizing arrow. The shape was cleared before,
  // so the arrow must come from this call.
  EXPECT_TRUE(d.diagram.SetCursorShape(d.Column(40) + 3, d.Row(50)));
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_SIZEWE));
  EXPECT_FALSE(d.diagram.SetCursorShape(d.Column(40) + 8, d.Row(50))) << "5 pixels or more away";
  d.diagram.m_cursor1XLine = FALSE;
  d.diagram.m_cursor1YLine = TRUE;
  // A row line runs across the plot, so column 10 is as good as any other; the two pixels above
  // the line are what counts.
  EXPECT_TRUE(d.diagram.SetCursorShape(d.Column(10), d.Row(40) - 2));
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_SIZENS));
  POINT column{};
  ASSERT_TRUE(d.diagram.GetCursorColumn(&column, 40));
  EXPECT_EQ(column.x, d.Column(40));
  const RECT p = d.diagram.GetPlotRect();
  // Two pixels to the right of a point, to show that the fraction is cut: in a plot 500 wide each
  // index takes 5 pixels, and 127 / 5 = 25.4 gives 25.
  const int at = d.Column(25) + 2;
  EXPECT_EQ(d.diagram.GetIndexAtPoint(at, d.Row(50), TRUE), static_cast<int>((at - p.left) / ((p.right - p.left) / 100.0)));
  EXPECT_EQ(d.diagram.GetIndexAtPoint(p.right + 20, d.Row(50), TRUE), -1) << "outside the plot";
  EXPECT_EQ(d.diagram.GetIndexAtPoint(p.right + 20, d.Row(50), FALSE), 100) << "the nearest";
  // Past the last value of a stored series nothing is at or above the column.
  CDiagram stored;
  auto* x = new CTimeAxis;
  // The axis reaches to 10 while the values end at 3, which leaves the right part of the plot
  // without points.
  x->SetRange(0, 10);
  stored.SetXAxis(x);
  stored.SetYAxis(new CValueAxis);
  auto* xs = new CDiagramSeries;
  const double values[] = {0, 1, 2, 3};
  xs->SetDoubleValues(values, 4, TRUE);
  xs->SetVisible(TRUE);
  stored.AddXSeries(xs, TRUE);
  auto* ys = new CDiagramSeries;
  ys->SetDoubleValues(values, 4, TRUE);
  ys->SetVisible(TRUE);
  stored.AddYSeries(ys, TRUE);
  DibCanvas canvas(300, 200, 24);
  RECT rect{0, 0, 300, 200};
  ASSERT_TRUE(stored.Draw(canvas.Dc(), &rect, FALSE));
  const RECT sp = stored.GetPlotRect();
  // The column near the right edge stands for an x close to 10. No stored value reaches it, and
  // the answer is 0, as from FindIndexAtOrAbove, and not the last index. Callers cannot tell this
  // from a hit on index 0.
  EXPECT_EQ(stored.GetIndexAtPoint(sp.right - 3, (sp.top + sp.bottom) / 2, TRUE), 0);
}

TEST(DiagramMarkers, TheTipListsEveryMarkerAtTheNearestColumnInTheBand) {
  // Two markers share one position, so their tips must come together, one line each, in the order
  // they were added.
  Drawn d;
  d.diagram.AddMarker(20.3, kRed, "stimulus");
  d.diagram.AddMarker(20.3, kRed, "second");
  d.diagram.AddMarker(60.3, kRed, "faster");
  d.diagram.AddMarker(61.3, kRed, "");
  d.Draw();
  const RECT p = d.diagram.GetPlotRect();
  // Two pixels above the bottom edge of the plot, inside the strip in which tips are given.
  const int band = p.bottom - 2;
  struct Case {
    int x, y;
    std::string text;
  } cases[] = {{d.Column(20.3), band, "    20.300 s : stimulus\n    20.300 s : second"},
               {d.Column(20.3) + 4, band, "    20.300 s : stimulus\n    20.300 s : second"},
               {d.Column(20.3) + 5, band, "(null)"},
               {d.Column(60.3) + 1, band, "    60.300 s : faster"},
               {d.Column(20.3), p.top + 10, "(null)"},  // above the band
               {p.left - 5, band, "(null)"}};
  // A marker still answers 4 pixels away from its column and no longer at 5. Near 60.3 the marker
  // at 61.3 is not listed, since just the nearest column counts. The number in a tip is padded to
  // ten characters and has three decimals. The text "(null)" in the table stands for no tip.
  for (const Case& c : cases) EXPECT_EQ(TakeText(d.diagram.GetMarkerToolTip(c.x, c.y, 10, 3)), c.text) << c.x << ", " << c.y;
  CDiagram plain;
  plain.SetXAxis(new CValueAxis);
  EXPECT_EQ(plain.GetMarkerToolTip(0, 0, 10, 3), nullptr) << "an axis without a unit text has no tips";
}

TEST(DiagramTexts, HeadersAndFootersTakeTheirBandsAndWidenTheDiagramNotTheirText) {
  Drawn d;
  auto* header = new CDiagramText;
  header->SetText("Header", DT_LEFT);
  auto* footer = new CDiagramText;
  footer->SetText("Footer", DT_LEFT);
  ASSERT_TRUE(d.diagram.AddHeaderText(header, FALSE));
  ASSERT_TRUE(d.diagram.AddFooterText(footer, FALSE));
  d.Draw();
  const RECT& inner = d.diagram.GetDiagramRect();
  // The expected band height is measured independently on the screen, with the font the texts are
  // expected to use when none was set.
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontByName("MS Sans Serif", 10);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32A(screen, "Header", 6, &size);
  // The old font goes back in before the deletion, because a font must not be deleted while it is
  // selected into a device context.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  // Whole-number arithmetic: a text height of 13 gives 39 / 2 = 19 pixels for the band.
  EXPECT_EQ(inner.top, (3 * size.cy) / 2) << "one and a half text heights";
  EXPECT_EQ(inner.bottom, 400 - (3 * size.cy) / 2);
  EXPECT_TRUE(d.canvas.Holds(0, 0, 600, inner.top, RGB(0, 0, 0))) << "the header's text";
  EXPECT_TRUE(d.canvas.Holds(0, inner.bottom, 600, 400, RGB(0, 0, 0))) << "the footer's text";
  // A header twice as wide as the rectangle widens the diagram's area.
  CDiagram wide;
  wide.SetXAxis(new CTimeAxis);
  wide.SetYAxis(new CValueAxis);
  auto* text = new CDiagramText;
  text->SetText(std::string(60, 'W').c_str(), DT_LEFT);
  wide.AddHeaderText(text, FALSE);
  DibCanvas canvas(2000, 200, 24);
  // A colour the diagram does not use, so that pixels it never painted can be recognised.
  canvas.Fill(kMagenta);
  RECT rect{0, 0, 100, 200};
  ASSERT_TRUE(wide.Draw(canvas.Dc(), &rect, FALSE));
  const RECT& area = wide.GetDiagramRect();
  // The rectangle passed in is 100 wide. The area has to grow with the header, or the text would
  // run out over a part without background.
  EXPECT_GT(area.right, 200);
  EXPECT_EQ(canvas.At(area.right - 2, area.bottom - 2), RGB(255, 255, 255)) << "the widened part has its background";
  EXPECT_EQ(canvas.At(area.right + 2, area.bottom - 2), kMagenta);
}

TEST(DiagramTexts, TheMinimumSizeIsWhatTheLabelsNeedPlusTheTexts) {
  Drawn d;
  RECT bare{};
  // Measured first without any text, so that the labels' share can be subtracted below and just
  // the two headers remain. No device context is needed.
  ASSERT_TRUE(d.diagram.MeasureMinimumSize(nullptr, &bare, FALSE));
  EXPECT_EQ(bare.left, 0);
  EXPECT_GT(bare.right, 0);
  EXPECT_GT(bare.bottom, 0);
  for (int i = 0; i < 2; ++i) {
    auto* header = new CDiagramText;
    header->SetText("Line", 0);
    header->SetFont("MS Sans Serif", 10);
    ASSERT_TRUE(d.diagram.AddHeaderText(header, FALSE));
  }
  RECT texts{};
  ASSERT_TRUE(d.diagram.MeasureMinimumSize(nullptr, &texts, FALSE));
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontByName("MS Sans Serif", 10);
  HGDIOBJ old = SelectObject(screen, font);
  RECT line{};
  // With DT_CALCRECT nothing is drawn; the call enlarges the rectangle to the size of the text.
  DrawTextA(screen, "Line", 4, &line, DT_CALCRECT);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  // Each line is rounded by itself: for a height of 13 that is 2 × 19 = 38, while 3 × 13 for both
  // together would be 39.
  EXPECT_EQ(texts.bottom - bare.bottom, 2 * ((3 * line.bottom) / 2)) << "one and a half lines each";
}

TEST(DiagramRedraw, TheQuickRedrawRepaintsThePlotAreaOnlyAfterAFullDrawing) {
  Drawn d;
  d.diagram.SetGrid(TRUE, RGB(128, 128, 128), 1, PS_SOLID);
  // Before any drawing Redraw draws everything, buffered.
  const RECT rect{0, 0, 600, 400};
  ASSERT_TRUE(d.diagram.Redraw(d.canvas.Dc(), rect, FALSE));
  EXPECT_FALSE(IsRectEmpty(&d.diagram.GetDiagramRect()));
  DibCanvas reference(600, 400, 24);
  // Draw takes a pointer to a rectangle it may change, so it gets a copy and the original stays
  // constant.
  RECT copy = rect;
  ASSERT_TRUE(d.diagram.Draw(reference.Dc(), &copy, FALSE));
  const RECT p = d.diagram.GetPlotRect();
  int differing = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) differing += d.canvas.At(x, y) != reference.At(x, y);
  EXPECT_EQ(differing, 0) << "buffered like direct";
  // Over-paint labels and plot, then redraw quickly: the plot comes back, the labels do not.
  d.canvas.Fill(kMagenta);
  // After a full drawing the stored layout is used, so an empty rectangle at (0, 0) is enough. It
  // gives a position and no size.
  ASSERT_TRUE(d.diagram.Redraw(d.canvas.Dc(), RECT{0, 0, 0, 0}, FALSE));
  EXPECT_EQ(d.canvas.At(5, 5), kMagenta) << "labels and captions are left alone";
  EXPECT_EQ(d.canvas.At(p.left - 3, (p.top + p.bottom) / 2), kMagenta);
  differing = 0;
  // Both bounds are included, since the plot's left and bottom edge lines lie on p.left and
  // p.bottom.
  for (int y = p.top; y <= p.bottom; ++y)
    for (int x = p.left; x <= p.right; ++x)
      // The curve starts under the corner, where the quick redraw puts its edges last.
      if (x != p.left || y != p.bottom) differing += d.canvas.At(x, y) != reference.At(x, y);
  EXPECT_EQ(differing, 0) << "the plot area with its left and bottom edges";
  EXPECT_EQ(d.canvas.At(p.left, p.bottom), RGB(0, 0, 0));
  // Moved by the position's left and top.
  DibCanvas moved(700, 500, 24);
  // The right and bottom of 0 have no meaning here: everything is moved by 50 to the right and 40
  // down, so each expected position below has these added.
  ASSERT_TRUE(d.diagram.DrawPlotArea(moved.Dc(), RECT{50, 40, 0, 0}, FALSE));
  EXPECT_EQ(moved.At(d.Column(50) + 50, d.Row(50) + 40), kRed);
  // One pixel to the left of the moved plot the new canvas still has its white.
  EXPECT_EQ(moved.At(p.left + 49, p.top + 40), RGB(255, 255, 255)) << "nothing left of the moved plot";
  // The zoom band is drawn into the redraw with NOT.
  DibCanvas banded(600, 400, 24);
  ASSERT_TRUE(d.diagram.DrawPlotArea(banded.Dc(), RECT{0, 0, 0, 0}, FALSE));
  // Read before the drag starts. The band will run from 20 to 60 in both directions, so this pixel
  // lies on its left edge, clear of the corners.
  const COLORREF before = banded.At(p.left + 20, p.top + 41);
  ASSERT_TRUE(d.diagram.OnButtonDown(p.left + 20, p.top + 20));
  ASSERT_TRUE(d.diagram.OnMouseMove(p.left + 60, p.top + 60));
  // The plot is painted afresh before the band is inverted onto it, so the expected colour is one
  // inversion of the plain plot, however often this is called during a drag.
  ASSERT_TRUE(d.diagram.DrawPlotArea(banded.Dc(), RECT{0, 0, 0, 0}, FALSE));
  EXPECT_EQ(banded.At(p.left + 20, p.top + 41), RGB(255 - GetRValue(before), 255 - GetGValue(before), 255 - GetBValue(before)))
      << "inverted on the band's edge";
}

TEST(DiagramRedraw, TheQuickRedrawBeforeALayoutDrawsTheWholeDiagram) {
  Drawn d;
  // Without an earlier layout there is no plot rectangle to repaint. The call then draws
  // everything into the rectangle given, so here its size does matter.
  ASSERT_TRUE(d.diagram.DrawPlotArea(d.canvas.Dc(), RECT{0, 0, 600, 400}, FALSE));
  EXPECT_FALSE(IsRectEmpty(&d.diagram.GetPlotRect()));
  // This pixel lies in the corner outside the plot, so its background colour shows that more than
  // the plot area was drawn.
  EXPECT_EQ(d.canvas.At(2, 2), kBack);
}

// Adds nothing to its base; it names the suite for the tests of the bitmap's reports.
class OffscreenBitmapReports : public ReportingTest {};

TEST_F(OffscreenBitmapReports, PrepareReusesItsBitmapAndRefusesWhatItCannotHold) {
  yrel::platform::TakeUiCalls();
  COffscreenBitmap buffer;
  ASSERT_TRUE(buffer.Prepare(nullptr, RECT{0, 0, 100, 50}, FALSE, TRUE));
  // Three bytes per pixel: 100 × 3 = 300 is already a multiple of four and needs no padding,
  // whereas 101 × 3 = 303 below is padded to 304.
  EXPECT_EQ(buffer.GetStride(), 300);
  HBITMAP first = buffer.GetBitmap();
  ASSERT_TRUE(buffer.Prepare(nullptr, RECT{0, 0, 100, 50}, FALSE, TRUE));
  EXPECT_EQ(buffer.GetBitmap(), first) << "the same size: reused";
  ASSERT_TRUE(buffer.Prepare(nullptr, RECT{0, 0, 90, 40}, FALSE, FALSE));
  EXPECT_EQ(buffer.GetBitmap(), first) << "smaller, not exact: reused";
  // The width in use and the width allocated differ once a larger bitmap is reused. Code that
  // steps through the rows must not derive their length from the width in use.
  EXPECT_EQ(buffer.GetWidth(), 90);
  EXPECT_EQ(buffer.GetAllocatedWidth(), 100);
  ASSERT_TRUE(buffer.Prepare(nullptr, RECT{0, 0, 101, 50}, FALSE, TRUE));
  EXPECT_EQ(buffer.GetStride(), 304) << "rows padded to four bytes";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  struct Case {
    RECT rect;
    BOOL silent;
  } cases[] = {{RECT{0, 0, 2049, 2048}, FALSE},        // more than 4,194,304 pixels
               {RECT{0, 0, 65536, 65537}, FALSE},      // wrapped to 32 bits the product is 65,536
               {RECT{1, 0, 10, 10}, FALSE},            // not at (0, 0)
               {RECT{0, 0, 2049, 2048}, TRUE}};
  // The limit is 2048 × 2048 = 4,194,304 pixels, and 2049 × 2048 = 4,196,352 is just above it. The
  // product has to be formed in more than 32 bits for the second case to be refused.
  for (const Case& c : cases) {
    EXPECT_FALSE(buffer.Prepare(nullptr, c.rect, c.silent, TRUE));
    // A refusal also gives up the bitmap held before, so after a failed Prepare there is nothing
    // to draw into and the return value has to be checked.
    EXPECT_EQ(buffer.GetBitmap(), nullptr) << "released";
    const auto calls = yrel::platform::TakeUiCalls();
    if (c.silent) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].text, "Invalid parameter for preparing image output.");
    }
  }
  // The refusals above leave the object usable: a later call with a valid size allocates again.
  ASSERT_TRUE(buffer.Prepare(nullptr, RECT{0, 0, 2048, 2048}, FALSE, TRUE)) << "exactly the limit";
}
