// The measurement table painter: measuring and fitting, the rows that fit,
// scrolling, the text of the table byte for byte, the border drag with its
// minimum width, the picture it paints into a DIB section, and the table
// that keeps its texts whole: its column rule, sideways offset and drags.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/MultilineText.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/MeasurementTablePainter.h"
#include "platform/win/Controls.h"

namespace {

// One column as a test writes it down. The row of values[i] is first + i, so {4, 5} with first 6
// fills rows 6 and 7.
struct ColumnSpec {
  const char* title;
  std::vector<double> values;
  int first = 0;  // the index of values[0]
  int decimals = 1;
  COLORREF colour = RGB(0, 0, 0);
  bool time = false;  // a time axis (unit "s")
};

// Turns each spec into an axis and a series and hands both to the painter. AddColumn takes the
// address of the series pointer and clears it, so the series must not be used or deleted here
// afterwards.
void AddColumns(CMeasurementTablePainter& painter, const std::vector<ColumnSpec>& specs) {
  for (const ColumnSpec& spec : specs) {
    // The cast gives both branches of the conditional one common pointer type.
    CDiagramAxis* axis = spec.time ? new CTimeAxis : static_cast<CDiagramAxis*>(new CValueAxis);
    axis->SetTitleText(spec.title);
    axis->SetRange(0, 100);
    axis->m_labelDecimals = spec.decimals;
    auto* series = new CDiagramSeries;
    // Zeros fill the places before `first`, so that an index into the series is also its row
    // number. {1, 2, 3} with first 2 is stored as 0, 0, 1, 2, 3 with the window 2 to 4.
    std::vector<double> padded(static_cast<size_t>(spec.first), 0.0);
    padded.insert(padded.end(), spec.values.begin(), spec.values.end());
    series->SetDoubleValues(padded.data(), static_cast<int>(padded.size()), TRUE);
    series->m_first = spec.first;
    // The window's end is inclusive, so an empty spec with first 0 gets the window 0 to -1, which
    // holds no row.
    series->m_last = spec.first + static_cast<int>(spec.values.size()) - 1;
    series->SetSimpleStyle(spec.colour);
    ASSERT_TRUE(painter.AddColumn(&series, axis, TRUE));
    EXPECT_EQ(series, nullptr) << "the painter took the series";
  }
}

std::string Text(const CMeasurementTablePainter& painter) {
  char* text = nullptr;
  if (!painter.FormatAsText(&text)) return "<none>";
  std::string s = text;
  StrFree(&text);
  return s;
}

// Sizes measured on the screen in the painter's fonts.
struct Metrics {
  int titleWidth, titleHeight, valueWidth, valueHeight;
};
// Measures with the real font instead of fixed numbers, so the expectations follow whatever font
// the system supplies. The title goes through the multi-line measuring and the value through the
// plain GDI call.
Metrics Measure(const char* title, const char* value) {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontByName("MS Sans Serif", 10);
  HGDIOBJ old = SelectObject(screen, font);
  Metrics m{};
  MeasureMultilineText(screen, title, &m.titleWidth, &m.titleHeight);
  SIZE size{};
  GetTextExtentPoint32A(screen, value, static_cast<int>(std::strlen(value)), &size);
  m.valueWidth = size.cx, m.valueHeight = size.cy;
  // The font has to be out of the device context before it is deleted.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return m;
}

}  // namespace

// Recomputes each width and height independently from the font and compares it with the painter's
// result, for panes both wider and narrower than the measured columns need.
TEST(MeasurementTablePainter, MeasuresTitlesAndExtremesAndFitsTheColumnsExactly) {
  struct Case {
    int columns, width, height;
  } cases[] = {{1, 300, 200}, {2, 301, 90}, {5, 97, 400}, {12, 1000, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    CMeasurementTablePainter painter;
    std::vector<ColumnSpec> specs;
    for (int i = 0; i < c.columns; ++i) specs.push_back({i % 2 ? "Intensity" : "A", {1.5, -20.25, 300.0 * i}, 0, 2});
    AddColumns(painter, specs);
    ASSERT_TRUE(painter.Layout(RECT{0, 0, c.width, c.height}, TRUE));
    ASSERT_TRUE(painter.IsMeasured());
    int total = 0, fitted = 0, rowHeight = 0;
    for (int i = 0; i < c.columns; ++i) {
      char widest[32];
      // The largest value is 300 * i, except in column 0, where 1.5 exceeds 0. It is formatted
      // with two decimals because the specs ask for two.
      std::snprintf(widest, sizeof widest, "%.2f", std::max(300.0 * i, 1.5));
      const Metrics title = Measure((std::string(specs[i].title) + " ").c_str(), "x");
      // Both extremes are measured, since the minus sign can make the minimum the wider text: in
      // column 0 "-20.25" is longer than "1.50".
      const Metrics maximum = Measure("x", widest), minimum = Measure("x", "-20.25");
      const int value = std::max(maximum.valueWidth, minimum.valueWidth);
      EXPECT_EQ(painter.GetTitleWidths()[i], title.titleWidth);
      EXPECT_EQ(painter.GetValueWidths()[i], value);
      // The title gets 4 pixels of its own before the comparison, and the winner gets 4 more. A
      // title of 30 and a value of 36 pixels give max(34, 36) + 4 = 40.
      EXPECT_EQ(painter.GetMeasuredWidths()[i], std::max(title.titleWidth + 4, value) + 4);
      total += painter.GetMeasuredWidths()[i];
      fitted += painter.GetColumnWidths()[i];
      rowHeight = std::max(rowHeight, maximum.valueHeight);
    }
    EXPECT_EQ(fitted, c.width) << "the columns fill the pane";
    // All columns shrink or grow by one factor. The loop below stops before the last column, which
    // takes what truncation left over and so has no simple product to compare with.
    const double scale = double(c.width) / total;
    for (int i = 0; i + 1 < c.columns; ++i)
      EXPECT_EQ(painter.GetColumnWidths()[i], int(painter.GetMeasuredWidths()[i] * scale)) << "truncated";
    // The extra pixel holds the grid line at the bottom of each row.
    EXPECT_EQ(painter.GetRowHeight(), rowHeight + 1);
    EXPECT_EQ(painter.GetHeaderHeight(), Measure("A ", "x").titleHeight + 8);
    // Division rounded up: with a header of 21, rows of 14 and a height of 200, (179 + 13) / 14
    // gives 13 rows, the last one cut. A pane shorter than the header can make this negative,
    // hence the limit to 0 below.
    const int visible = (c.height - painter.GetHeaderHeight() + painter.GetRowHeight() - 1) / painter.GetRowHeight();
    EXPECT_EQ(painter.GetVisibleRowCount(), std::max(0, visible)) << "a partly visible last row counts";
    RECT extent{};
    ASSERT_TRUE(painter.GetExtent(nullptr, &extent));
    // The extent uses the measured widths, before they are fitted to the pane.
    EXPECT_EQ(extent.right, total);
    EXPECT_EQ(extent.bottom, painter.GetHeaderHeight() + 2 * painter.GetRowHeight());
  }
}

TEST(MeasurementTablePainter, RowsSpanEverySeriesAndAPaneBelowTheHeaderShowsNone) {
  CMeasurementTablePainter painter;
  // The windows are rows 2 to 4, rows 6 to 7 and an empty one starting at 0. The table runs from
  // the smallest start, 0, to one past the largest end, 8.
  AddColumns(painter, {{"A", {1, 2, 3}, 2}, {"B", {4, 5}, 6}, {"Empty", {}, 0}});
  ASSERT_TRUE(painter.Layout(RECT{0, 0, 200, 5}, TRUE));
  EXPECT_EQ(painter.GetFirstRow(), 0) << "the empty series' window starts at 0";
  EXPECT_EQ(painter.GetEndRow(), 8);
  EXPECT_EQ(painter.GetVisibleRowCount(), 0) << "shorter than the header";

  CMeasurementTablePainter empty;
  // With columns but no values the table still has titles to measure, so the layout succeeds with
  // no rows at all.
  AddColumns(empty, {{"A", {}, 0}, {"B", {}, 0}});
  ASSERT_TRUE(empty.Layout(RECT{0, 0, 100, 100}, TRUE));
  EXPECT_EQ(empty.GetFirstRow(), 0);
  EXPECT_EQ(empty.GetEndRow(), 0);
  EXPECT_EQ(Text(empty), "A \tB \r\n") << "the title line alone";

  // Without a column there is nothing to lay out, and layout, text and painting all report
  // failure.
  CMeasurementTablePainter none;
  EXPECT_FALSE(none.Layout(RECT{0, 0, 100, 100}, TRUE));
  EXPECT_FALSE(none.IsMeasured());
  EXPECT_EQ(Text(none), "<none>");
  DibCanvas canvas(50, 50);
  EXPECT_FALSE(none.Paint(canvas.Dc(), RECT{0, 0, 50, 50}, TRUE));
  // 2500 is the whole canvas of 50 by 50 pixels, which starts out white.
  EXPECT_EQ(canvas.Count(0, 0, 50, 50, RGB(255, 255, 255)), 2500) << "nothing painted";
}

// Cells are parted by tabs and lines end in CR LF. Line feeds inside a title become blanks, and a
// title that isn't empty is followed by a blank. A row outside a column's window leaves its cell
// empty but keeps the tab: with A in rows 0 to 1, B in rows 1 to 3 and C in row 3, the last line
// has an empty A, then 9 and 5.
TEST(MeasurementTablePainter, TextHoldsTitlesWithUnitsAndOneLinePerRow) {
  struct Case {
    const char* name;
    std::vector<ColumnSpec> columns;
    std::string text;
  } cases[] = {
      {"one column", {{"Intensity", {1, 2.26}, 0, 1}}, "Intensity \r\n1.0\r\n2.3\r\n"},
      {"time unit and multi-line title",
       {{"Time", {0, 0.5}, 0, 2, 0, true}, {"Intensity\nCh1\nROI 2", {10, 20}, 0, 0}},
       "Time  (s)\tIntensity Ch1 ROI 2 \r\n0.00\t10\r\n0.50\t20\r\n"},
      {"series of different ranges",
       {{"A", {1, 2}, 0, 0}, {"B", {7, 8, 9}, 1, 0}, {"C", {5}, 3, 0}},
       "A \tB \tC \r\n1\t\t\r\n2\t7\t\r\n\t8\t\r\n\t9\t5\r\n"},
      {"an empty series beside a full one", {{"A", {}, 0, 0}, {"B", {3, 4}, 0, 0}}, "A \tB \r\n\t3\r\n\t4\r\n"},
      {"negative values", {{"", {-1.5}, 0, 1}}, "\r\n-1.5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeasurementTablePainter painter;
    AddColumns(painter, c.columns);
    EXPECT_EQ(Text(painter), c.text);
  }
}

// The factor applies to the text alone: 2.5e-7 times 1e6 is shown as 0.25, while the series still
// returns the stored 1.25e-6 for its second value.
TEST(MeasurementTablePainter, TheUnitFactorScalesEveryShownValue) {
  CMeasurementTablePainter painter;
  auto* axis = new CDiagramAxis;
  axis->SetTitleText("Concentration");
  axis->SetUnitFactor(0, 1e6);
  axis->SetRange(0, 1e-6);
  axis->m_labelDecimals = 2;
  auto* series = new CDiagramSeries;
  const double values[] = {2.5e-7, 1.25e-6};
  series->SetDoubleValues(values, 2, TRUE);
  ASSERT_TRUE(painter.AddColumn(&series, axis, TRUE));
  EXPECT_DOUBLE_EQ(axis->GetCurrentFactor(), 1e6);
  EXPECT_EQ(Text(painter), "Concentration \r\n0.25\r\n1.25\r\n");
  EXPECT_EQ(painter.GetColumnSeries(0)->GetValue(1), 1.25e-6);
  // An index past either end gives null instead of a column.
  EXPECT_EQ(painter.GetColumnSeries(1), nullptr);
  EXPECT_EQ(painter.GetColumnSeries(-1), nullptr);
}

// Forty values from row 3 fill rows 3 to 42, so the maximum is 43. A Win32 scroll bar stops at
// nMax - nPage + 1: with a page of 8 that is 36, which shows rows 36 to 43 and leaves the place
// that may be cut off to the empty row 43.
TEST(MeasurementTablePainter, ScrollInfoCoversOnePastTheLastRow) {
  CMeasurementTablePainter painter;
  AddColumns(painter, {{"A", std::vector<double>(40, 1.0), 3}});
  ASSERT_TRUE(painter.Layout(RECT{0, 0, 100, 120}, TRUE));
  painter.SetTopRow(7);
  SCROLLINFO info{};
  ASSERT_TRUE(painter.GetScrollInfo(&info));
  EXPECT_EQ(info.nMin, 3);
  EXPECT_EQ(info.nMax, 43);
  EXPECT_EQ(static_cast<int>(info.nPage), painter.GetVisibleRowCount());
  EXPECT_EQ(info.nPos, 7);
  EXPECT_EQ(info.nTrackPos, 7);
}

// Moving border 1 from 100 to 111 takes 11 pixels from two columns: 11 / 2 = 5 leaves the second
// 95, and the last gets 300 - 111 - 95 = 94. Moving it to 299 stops at 300 - 2 * 4 = 292. A move
// to the left gives the freed pixels to the next column alone.
TEST(MeasurementTablePainter, BorderDragsMoveOneBorderAndKeepEveryColumnFourPixelsWide) {
  struct Case {
    const char* name;
    int border;  // 1-based
    int to;      // drag position
    std::vector<int> widths;
  };
  // Three columns of 100, 100 and 100 pixels (fitted to 300 equal columns).
  const Case cases[] = {
      {"right: the columns to the right share the distance", 1, 130, {130, 85, 85}},
      {"right by an odd distance: the last takes the rest", 1, 111, {111, 95, 94}},
      {"left: only the next column gains", 2, 150, {100, 50, 150}},
      {"far right: clamped so that the right columns keep 4 pixels", 1, 299, {292, 4, 4}},
      {"far left: the left column keeps 4 pixels", 2, 0, {100, 4, 196}},
      {"past the client's right edge", 2, 900, {100, 196, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeasurementTablePainter painter;
    AddColumns(painter, {{"A", {1}, 0, 0}, {"A", {1}, 0, 0}, {"A", {1}, 0, 0}});
    ASSERT_TRUE(painter.Layout(RECT{0, 0, 300, 100}, TRUE));
    // The expected widths of the cases hold only from this equal start.
    ASSERT_EQ(painter.GetColumnWidths(), (std::vector<int>{100, 100, 100}));
    const int border = c.border * 100;
    // A border can be grabbed within two pixels on either side; the drag below starts two pixels
    // to its left.
    EXPECT_TRUE(painter.IsOverColumnBorder(border + 2, 0));
    EXPECT_FALSE(painter.IsOverColumnBorder(border + 3, 0));
    EXPECT_FALSE(painter.IsOverColumnBorder(300, 0)) << "the right edge is no border";
    EXPECT_FALSE(painter.EndColumnDrag(nullptr, c.to, 0)) << "no drag yet";
    EXPECT_FALSE(painter.BeginColumnDrag(nullptr, border + 3, 0));
    ASSERT_TRUE(painter.BeginColumnDrag(nullptr, border - 2, 0));
    EXPECT_EQ(painter.GetDragBorder(), c.border);
    // The drag begins at the border itself, not at the pointer two pixels away, so grabbing it
    // slightly off doesn't shift it.
    EXPECT_EQ(painter.GetDragPosition(), border);
    EXPECT_TRUE(painter.IsOverColumnBorder(0, 0)) << "anywhere while dragging";
    ASSERT_TRUE(painter.TrackColumnDrag(nullptr, c.to, 0));
    // A popup without a frame has a client area as large as the window, here the same 300 by 100
    // pixels as the layout.
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(painter.EndColumnDrag(window, c.to, 0));
    ::DestroyWindow(window);
    EXPECT_EQ(painter.GetColumnWidths(), c.widths);
    EXPECT_EQ(painter.GetDragBorder(), 0);
    // Ending the drag cleared its state, so further pointer moves are refused until a new drag
    // begins.
    EXPECT_FALSE(painter.TrackColumnDrag(nullptr, 1, 0)) << "idle again, not over a border";
  }
}

// Measured widths 100, 50 and 30 with needs 60, 40 and 20.
TEST(MeasurementTablePainter, AColumnThatKeepsItsTextsWholeShrinksOnlyDownToItsNeed) {
  // Calls the static FitWidths directly, so the arithmetic is checked without fonts or a device
  // context.
  struct Case {
    const char* name;
    int width;
    bool keepWhole;
    std::vector<int> widths;
  };
  const std::vector<int> measured{100, 50, 30}, needed{60, 40, 20};
  // Widths are scaled by pane / 180 and truncated. For 170 that is 94, 47 and the rest, 29, all
  // above their needs. For 120 it would be 66, 33 and 14, so the last two are raised to 40 and 20
  // and the table becomes 126 wide.
  const Case cases[] = {
      {"a wider pane widens every column, the last takes the rest", 360, true, {200, 100, 60}},
      {"the same without keeping whole", 360, false, {200, 100, 60}},
      {"a slightly narrower pane shrinks them all: every text still fits", 170, true, {94, 47, 29}},
      {"a column would be cut: it keeps its need and the table is wider", 120, true, {66, 40, 20}},
      {"every column at its need, far wider than the pane", 60, true, {60, 40, 20}},
      {"without keeping whole they are cut to the pane", 60, false, {33, 16, 11}},
      {"a pane of no width", 0, true, {60, 40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> widths = CMeasurementTablePainter::FitWidths(measured, needed, c.width, c.keepWhole);
    EXPECT_EQ(widths, c.widths);
    int sum = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      sum += widths[i];
      if (c.keepWhole) EXPECT_GE(widths[i], needed[i]) << "column " << i;
    }
    if (c.keepWhole) EXPECT_GE(sum, c.width) << "never narrower than the pane";
    else EXPECT_EQ(sum, c.width) << "exactly the pane";
  }
  // With no columns there is no last one to take the rest, so the result is empty whatever the
  // pane's width.
  EXPECT_TRUE(CMeasurementTablePainter::FitWidths({}, {}, 300, true).empty());
}

// Long titles in a pane too narrow for them: each column keeps what its
// title and values need, and the table is scrolled sideways by its offset;
// the borders and a drag follow the offset.
TEST(MeasurementTablePainter, AWholeTextTableScrollsSidewaysAndItsBordersFollow) {
  CMeasurementTablePainter painter;
  // Set before the layout, which would otherwise squeeze the columns into the 120 pixels of the
  // pane.
  painter.SetKeepsTextsWhole(true);
  AddColumns(painter, {{"Standard Deviation Ch1", {12.5, 100.25}, 0, 2},
                       {"Colocalization\nCoefficient Ch2", {0.125}, 0, 3},
                       {"Area", {123456.5}, 0, 1}});
  const int pane = 120;
  ASSERT_TRUE(painter.Layout(RECT{0, 0, pane, 100}, TRUE));
  const std::vector<int> widths = painter.GetColumnWidths();
  int total = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(widths[i], painter.GetTitleWidths()[i] + 4) << "the title whole, column " << i;
    EXPECT_GE(widths[i], painter.GetValueWidths()[i] + 4) << "the values whole, column " << i;
    EXPECT_EQ(widths[i], painter.NeededWidth(i)) << "the pane is far too narrow: the need";
    total += widths[i];
  }
  ASSERT_GT(total, pane);
  EXPECT_EQ(painter.GetTotalWidth(), total);
  // Offsets are limited to 0 up to total - pane, where the table's right edge meets the pane's.
  // The last entry leaves the table at that limit, which the scroll position below relies on.
  struct Offset {
    int asked, kept;
  } offsets[] = {{-10, 0}, {0, 0}, {25, 25}, {total - pane, total - pane}, {total, total - pane}};
  for (const Offset& o : offsets) {
    painter.SetLeftOffset(o.asked);
    EXPECT_EQ(painter.GetLeftOffset(), o.kept) << o.asked;
  }
  SCROLLINFO info{};
  ASSERT_TRUE(painter.GetHorizontalScrollInfo(&info));
  EXPECT_EQ(info.nMin, 0);
  // Here the maximum is the last pixel, not one past it as for the rows. The bar then stops at
  // total - 1 - pane + 1, the same limit as the offset's.
  EXPECT_EQ(info.nMax, total - 1);
  EXPECT_EQ(static_cast<int>(info.nPage), pane);
  EXPECT_EQ(info.nPos, total - pane);
  // The first border at the client x of its table x less the offset.
  const int offset = widths[0] - 60;
  painter.SetLeftOffset(offset);
  // Guards the numbers that follow: the offset is kept as asked only if the two other columns are
  // together at least 60 pixels wide.
  ASSERT_EQ(painter.GetLeftOffset(), offset);
  const int border = 60;
  EXPECT_TRUE(painter.IsOverColumnBorder(border + 2, 0));
  EXPECT_FALSE(painter.IsOverColumnBorder(widths[0] + 3, 0)) << "not where it lies unscrolled";
  ASSERT_TRUE(painter.BeginColumnDrag(nullptr, border, 0));
  // Client x 60 plus the offset widths[0] - 60 gives widths[0], so the drag position doesn't
  // depend on how far the table is scrolled.
  EXPECT_EQ(painter.GetDragPosition(), widths[0]) << "in table coordinates";
  ASSERT_TRUE(painter.TrackColumnDrag(nullptr, border + 30, 0));
  HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, pane, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(painter.EndColumnDrag(window, border + 30, 0));
  // Unlike in a table fitted to its pane, the columns to the right give up nothing, so the whole
  // table grows by the 30 pixels dragged.
  EXPECT_EQ(painter.GetColumnWidths(), (std::vector<int>{widths[0] + 30, widths[1], widths[2]}))
      << "the columns right of the border keep their widths";
  // Not past the client's right edge.
  ASSERT_TRUE(painter.BeginColumnDrag(nullptr, border + 30, 0));
  ASSERT_TRUE(painter.TrackColumnDrag(nullptr, pane + 500, 0));
  ASSERT_TRUE(painter.EndColumnDrag(window, pane + 500, 0));
  ::DestroyWindow(window);
  // The pointer is held at the client's right edge, 120, which is offset + 120 in the table. The
  // first column starts at 0, so that is also its width.
  EXPECT_EQ(painter.GetColumnWidths()[0], offset + pane);
  // A resize fits anew: a pane wide enough for everything is filled and
  // needs no offset.
  ASSERT_TRUE(painter.Layout(RECT{0, 0, 4 * total, 100}, TRUE));
  // The table is now exactly as wide as the pane, which leaves 0 as the largest offset and drops
  // the one set before.
  EXPECT_EQ(painter.GetTotalWidth(), 4 * total);
  EXPECT_EQ(painter.GetLeftOffset(), 0);
}

TEST(MeasurementTablePainter, PaintsRaisedHeadersColouredTitlesRightAlignedValuesAndWhiteBelow) {
  CMeasurementTablePainter painter;
  const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200), face = GetSysColor(COLOR_BTNFACE);
  // The second column starts at row 1, which leaves row 0 blank beside its neighbours. The third
  // uses the button face colour, in which its title would vanish against the header.
  AddColumns(painter, {{"Red", {1, 22.5, 333}, 0, 1, red}, {"Blue", {7}, 1, 1, blue}, {"Face", {5, 6, 7}, 0, 0, face}});
  const int width = 300, height = 160;
  DibCanvas canvas(width, height, 24);
  // A colour the painter doesn't use, so pixels it left out can be counted afterwards.
  canvas.Fill(RGB(1, 2, 3));
  const RECT rect{0, 0, width, height};
  ASSERT_TRUE(painter.Paint(canvas.Dc(), rect, TRUE)) << "laid out on the first paint";
  const int header = painter.GetHeaderHeight(), row = painter.GetRowHeight();
  const std::vector<int>& w = painter.GetColumnWidths();
  // Raised header frames: highlight top-left, shadow bottom-right.
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(canvas.At(5, 0), light);
  EXPECT_EQ(canvas.At(0, 5), light);
  EXPECT_EQ(canvas.At(w[0] - 1, 5), shadow);
  EXPECT_EQ(canvas.At(5, header - 1), shadow);
  EXPECT_EQ(canvas.At(w[0] + 5, 0), light) << "the second cell has its own frame";
  // Titles in the series colour; black for a colour equal to the button face.
  EXPECT_TRUE(canvas.Holds(1, 1, w[0] - 1, header - 1, red));
  EXPECT_TRUE(canvas.Holds(w[0] + 1, 1, w[0] + w[1] - 1, header - 1, blue));
  const int third = w[0] + w[1];
  // Black stands in here for the series colour, which would be invisible on the header.
  EXPECT_TRUE(canvas.Holds(third + 1, 1, third + w[2] - 1, header - 1, RGB(0, 0, 0)));
  EXPECT_EQ(canvas.Count(1, 1, width - 1, header - 1, RGB(1, 2, 3)), 0) << "the header filled";
  // Values: right-aligned to one edge, the block centred in the column.
  auto inkRight = [&](int left, int right, int top, COLORREF colour) {
    // Finds the rightmost pixel of exactly the given colour in one row, leaving out the grid line
    // at the row's bottom. It returns -1 when the row holds no such pixel, which the check for r0
    // > 0 rules out.
    int last = -1;
    for (int y = top; y < top + row - 1; ++y)
      for (int x = left; x < right; ++x)
        if (canvas.At(x, y) == colour) last = std::max(last, x);
    return last;
  };
  const int r0 = inkRight(0, w[0] - 1, header, red), r1 = inkRight(0, w[0] - 1, header + row, red),
            r2 = inkRight(0, w[0] - 1, header + 2 * row, red);
  ASSERT_GT(r0, 0);
  // The texts end in different digits, whose ink may stop a pixel apart although their cells
  // align.
  EXPECT_NEAR(r0, r1, 1) << "one right edge";
  EXPECT_NEAR(r1, r2, 1);
  // The block is as wide as the widest value. In a column of 100 pixels with values 30 wide, 35
  // stay free on each side and the ink ends near x = 64.
  const int pad = (w[0] - painter.GetValueWidths()[0]) / 2;
  EXPECT_NEAR(r2, w[0] - 1 - pad, 2) << "the block centred";
  // Grid lines in grey at each cell's bottom and right.
  EXPECT_EQ(canvas.At(w[0] - 1, header + 2), RGB(127, 127, 127));
  EXPECT_EQ(canvas.At(3, header + row - 1), RGB(127, 127, 127));
  // Row 0 of the second column lies outside its series: a blank white cell.
  EXPECT_EQ(canvas.Count(w[0], header, w[0] + w[1], header + row, RGB(255, 255, 255)), w[1] * row);
  EXPECT_TRUE(canvas.Holds(w[0], header + row, w[0] + w[1], header + 2 * row, blue));
  // White below the last row.
  const int below = header + 3 * row;
  // The rows are 0 to 2, so everything from three rows below the header down to the canvas edge
  // must be white.
  EXPECT_EQ(canvas.Count(0, below, width, height, RGB(255, 255, 255)), width * (height - below));
  EXPECT_EQ(canvas.Count(0, 0, width, height, RGB(1, 2, 3)), 0) << "every pixel painted";
}

TEST(MeasurementTablePainter, ScrollingPaintsFromTheTopRowAndAFailedPaintChangesNothing) {
  CMeasurementTablePainter painter;
  std::vector<double> values;
  // Each value equals its row number, so neighbouring rows look different and a wrong scroll step
  // would show.
  for (int i = 0; i < 50; ++i) values.push_back(i);
  AddColumns(painter, {{"A", values, 0, 0, RGB(0, 0, 0)}});
  DibCanvas top(80, 120, 24), scrolled(80, 120, 24);
  ASSERT_TRUE(painter.Paint(top.Dc(), RECT{0, 0, 80, 120}, TRUE));
  painter.SetTopRow(1);
  ASSERT_TRUE(painter.Paint(scrolled.Dc(), RECT{0, 0, 80, 120}, TRUE));
  const int header = painter.GetHeaderHeight(), row = painter.GetRowHeight();
  // Counts equal pixels between the first row of the scrolled picture and the second row of the
  // unscrolled one. Each comparison adds 1 or 0, so a full match is 80 * row.
  int same = 0;
  for (int y = 0; y < row; ++y)
    for (int x = 0; x < 80; ++x) same += scrolled.At(x, header + y) == top.At(x, header + row + y);
  EXPECT_EQ(same, 80 * row) << "the second row moved to the top";

  const std::vector<int> widths = painter.GetColumnWidths();
  const int visible = painter.GetVisibleRowCount();
  // A null device context makes the paint fail. The layout and the top row must survive it, since
  // the next paint starts from them.
  EXPECT_FALSE(painter.Paint(nullptr, RECT{0, 0, 80, 120}, TRUE));
  EXPECT_EQ(painter.GetColumnWidths(), widths);
  EXPECT_EQ(painter.GetVisibleRowCount(), visible);
  EXPECT_EQ(painter.GetTopRow(), 1);
}

// The pointer's zones, a title taken to another column, and the row a click
// selects: the text follows the shown order, a column's series stays
// reachable by the place it was added at (the panes reload columns so).
TEST(MeasurementTablePainter, ATitleDraggedMovesItsColumnAndAClickSelectsARow) {
  CMeasurementTablePainter painter;
  AddColumns(painter, {{"A", {1, 2}, 0, 0}, {"B", {3, 4}, 0, 0}, {"C", {5, 6}, 0, 0}});
  ASSERT_TRUE(painter.Layout(RECT{0, 0, 300, 200}, TRUE));
  // Taken before the move, because the widths are listed in the shown order and the indices mean
  // other columns afterwards.
  const int w0 = painter.GetColumnWidths()[0], w1 = painter.GetColumnWidths()[1];
  const int header = painter.GetHeaderHeight(), row = painter.GetRowHeight();
  // The border zone wins over the cell it lies in, one pixel right of the first border. The last
  // point lies just below the two rows of the table.
  const struct {
    int x, y, zone;
  } zones[] = {{w0 / 2, header / 2, CMeasurementTablePainter::kHeaderZone},
               {w0 / 2, header + row / 2, CMeasurementTablePainter::kCellZone},
               {w0 + 1, header + row / 2, CMeasurementTablePainter::kBorderZone},
               {w0 / 2, header + 2 * row + 1, CMeasurementTablePainter::kOutsideZone}};
  for (const auto& z : zones) EXPECT_EQ(painter.HitTest(z.x, z.y), z.zone) << z.x << "," << z.y;

  // The middle of the second row: the press selects it, and false tells the caller that no drag
  // has to be followed.
  EXPECT_FALSE(painter.Press(nullptr, w0 + w1 / 2, header + row + row / 2)) << "a cell starts no drag";
  EXPECT_EQ(painter.GetSelectedRow(), 1);
  EXPECT_TRUE(painter.Press(nullptr, w0 / 2, header / 2));
  // This point would be a cell at rest. While a title is being moved, the zone no longer depends
  // on where the pointer is.
  EXPECT_EQ(painter.HitTest(w0 + w1 / 2, header + row), CMeasurementTablePainter::kHeaderZone) << "while moving";
  EXPECT_TRUE(painter.Drag(nullptr, 299, header / 2));
  // 299 is the last pixel of the third column, so A is dropped there and B and C each move one
  // place to the left.
  EXPECT_TRUE(painter.Release(nullptr, 299, header / 2));
  EXPECT_EQ(Text(painter), "B \tC \tA \r\n3\t5\t1\r\n4\t6\t2\r\n");
  // Maps the shown place to the place at which the column was added, so the third shown column is
  // number 0.
  EXPECT_EQ(painter.GetColumnAt(2), 0);
  EXPECT_EQ(painter.GetColumnSeries(0)->GetValue(0), 1.0) << "the first column added, now shown last";
  EXPECT_EQ(painter.GetColumnWidths()[2], w0) << "the column keeps its width";
}

TEST(MultilineText, MeasuresTheWidestLineAndDrawsLinesUnderEachOther) {
  DibCanvas canvas(120, 80, 24);
  HDC dc = canvas.Dc();
  HFONT font = CreateFontByName("MS Sans Serif", 10);
  HGDIOBJ old = SelectObject(dc, font);
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
  ASSERT_TRUE(MeasureMultilineText(dc, "ab", &w1, &h1));
  ASSERT_TRUE(MeasureMultilineText(dc, "ab\nabcdef", &w2, &h2));
  // Line feeds at both ends make three lines, two of them empty. The empty ones add height but not
  // width.
  ASSERT_TRUE(MeasureMultilineText(dc, "\nab\n", &w3, &h3));
  EXPECT_GT(w2, w1);
  EXPECT_EQ(h2, 2 * h1);
  EXPECT_EQ(h3, 3 * h1) << "empty lines count as one blank";
  EXPECT_EQ(w3, w1);
  int w4 = 1, h4 = 1;
  EXPECT_FALSE(MeasureMultilineText(nullptr, "ab", &w4, &h4));
  // Both start at 1, so this shows that a failed call resets them instead of leaving them
  // untouched.
  EXPECT_EQ(w4 + h4, 0);
  SetTextColor(dc, RGB(0, 0, 0));
  // Green differs from the grey the canvas is filled with, so background drawn by the call can be
  // told from pixels it didn't touch.
  SetBkColor(dc, RGB(0, 255, 0));
  canvas.Fill(RGB(9, 9, 9));
  // The text starts at (10, 10), inside a larger rectangle from (5, 5) to (100, 70). The checks
  // below look at the margin, both lines, the space under them and a point just outside.
  ASSERT_TRUE(DrawMultilineText(dc, 10, 10, RECT{5, 5, 100, 70}, "A\nB"));
  EXPECT_EQ(canvas.Count(5, 5, 100, 70, RGB(9, 9, 9)), 0) << "the whole rectangle filled";
  EXPECT_EQ(canvas.At(6, 6), RGB(0, 255, 0)) << "above the text in the background";
  EXPECT_TRUE(canvas.Holds(10, 10, 30, 10 + h1, RGB(0, 0, 0)));
  EXPECT_TRUE(canvas.Holds(10, 10 + h1, 30, 10 + 2 * h1, RGB(0, 0, 0))) << "the second line under the first";
  EXPECT_FALSE(canvas.Holds(5, 10 + 2 * h1, 100, 70, RGB(0, 0, 0))) << "the rest filled";
  EXPECT_EQ(canvas.At(4, 4), RGB(9, 9, 9)) << "nothing outside";
  // The old font goes back first, since the canvas still owns the device context when the font is
  // deleted.
  SelectObject(dc, old);
  DeleteObject(font);
}
