/*
 * Turns a set of series and axes into a grid that is measured once, fitted to a pane and painted
 * from those results. Measure fills the title and value widths, Fit scales them into the shown
 * widths, and Paint, hit testing and the border drags work from the shown widths. Empty width
 * vectors serve as the state: no measured widths means unmeasured, no column widths means
 * unfitted, and Paint then lays the table out first. The per-column vectors run in shown order,
 * while m_ids remembers the order of adding. Pointer input runs through Press, Drag and Release,
 * which share m_dragBorder for a border and m_movingColumn for a title. Positions inside the table
 * are client x plus m_leftOffset.
 */
#include "dataserver/views/analysis/MeasurementTablePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/MultilineText.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramMessages.h"
#include "dataserver/topography/DiagramSeries.h"
#include "platform/win/Controls.h"

namespace {

// One buffer size for measuring, painting and text output, so that the three format a value alike.
constexpr int kValueBuffer = 256;

void Report(DWORD code, BOOL silent) { ReportMessage(SilentIf(code, silent)); }

// Both ends belong to the range, so a series without values has m_last below m_first and holds no
// row.
bool InRange(const CDiagramSeries& series, int row) { return row >= series.m_first && row <= series.m_last; }

// The fonts of one layout or paint, deleted with the object.
struct TableFonts {
  // Both fonts must be out of every device context before this object goes, since a selected font
  // cannot be deleted; Measure and Paint put the old font back first.
  HFONT header = nullptr, value = nullptr;
  TableFonts(const char* headerFace, int headerSize, const char* valueFace, int valueSize)
      : header(CreateFontByName(headerFace, headerSize)), value(CreateFontByName(valueFace, valueSize)) {}
  ~TableFonts() {
    if (header) DeleteObject(header);
    if (value) DeleteObject(value);
  }
  // Either font may be null after construction; callers check this before selecting one.
  bool ok() const { return header && value; }
};

// A column's title with its unit, lines apart; empty when it cannot be made.
// A cell's text; a value that is not a number is a cell without a value ("n.a.").
void FormatCell(const CDiagramAxis& axis, double value, char* text, int size) {
  // NaN is caught before the factor is applied. Other values are stored without the unit factor
  // and multiplied by it here, so the width measured and the text painted come from the same
  // number.
  if (std::isnan(value)) std::snprintf(text, static_cast<size_t>(size), "n.a.");
  else axis.FormatValueInto(text, size, value * axis.GetCurrentFactor());
}

// The axis hands out a heap text, which is copied and freed here; a null title becomes an empty
// one, so callers need no null check.
std::string TitleOf(const CDiagramAxis& axis) {
  char* title = axis.GetTitleText(TRUE);
  std::string text = title ? title : "";
  StrFree(&title);
  return text;
}

}  // namespace

CMeasurementTablePainter::CMeasurementTablePainter() {
  std::strcpy(m_headerFace, "MS Sans Serif");
  std::strcpy(m_valueFace, "MS Sans Serif");
}

// The painter holds its columns as raw pointers and AddColumn took them over, so they are deleted
// here.
CMeasurementTablePainter::~CMeasurementTablePainter() {
  for (CDiagramSeries* series : m_series) delete series;
  for (CDiagramAxis* axis : m_axes) delete axis;
}

// Everything that can run out of memory happens before the first push_back. With the room reserved
// the three vectors grow together, and a failure leaves the column set and the caller's ownership
// as they were.
BOOL CMeasurementTablePainter::AddColumn(CDiagramSeries** series, CDiagramAxis* axis, BOOL silent) {
  if (!series || !*series || !axis) return FALSE;
  try {
    m_axes.reserve(m_axes.size() + 1);
    m_series.reserve(m_series.size() + 1);
    m_ids.reserve(m_ids.size() + 1);
    if (IsMeasured()) {
      // A column added after measuring needs its own measure: measure anew.
      FreeMeasures();
    }
  } catch (const std::bad_alloc&) {
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  m_axes.push_back(axis);
  m_series.push_back(*series);
  // The id is the column's place in the order of adding: 0 for the first, 1 for the second.
  // MoveColumn moves ids along with the columns but does not change them.
  m_ids.push_back(m_columnCount);
  *series = nullptr;
  ++m_columnCount;
  // Without fitted widths the next Paint calls Layout, which measures again because the measures
  // were dropped above.
  m_columnWidths.clear();
  return TRUE;
}

void CMeasurementTablePainter::FreeMeasures() {
  m_measuredWidths.clear();
  m_titleWidths.clear();
  m_valueWidths.clear();
}

// Works in local vectors and swaps them in at the end, so a failure on the way leaves the members
// untouched. Titles are measured in the header font, values in the value font, on the screen's
// context.
BOOL CMeasurementTablePainter::Measure(BOOL silent) {
  if (m_axes.empty() || m_series.empty()) return FALSE;
  HDC screen = GetDC(nullptr);
  if (!screen) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  TableFonts fonts(m_headerFace, m_headerFontSize, m_valueFace, m_valueFontSize);
  std::vector<int> measured, titles, values;
  BOOL ok = fonts.ok();
  try {
    measured.assign(static_cast<size_t>(m_columnCount), 0);
    titles.assign(static_cast<size_t>(m_columnCount), 0);
    values.assign(static_cast<size_t>(m_columnCount), 0);
  } catch (const std::bad_alloc&) {
    ReleaseDC(nullptr, screen);
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  // firstRow starts at the largest int so that the first series sets it; endRow is one past the
  // last row of all series.
  int headerHeight = 0, rowHeight = 0, firstRow = INT_MAX, endRow = 0;
  HGDIOBJ old = ok ? SelectObject(screen, fonts.header) : nullptr;
  ok = ok && old;
  for (int i = 0; ok && i < m_columnCount; ++i) {
    const std::string title = TitleOf(*m_axes[static_cast<size_t>(i)]);
    int w = 0, h = 0;
    ok = MeasureMultilineText(screen, title.c_str(), &w, &h);
    titles[static_cast<size_t>(i)] = w;
    // Title 60 and widest value 50 give 64 here and 68 after the final 4 is added; title 60 and
    // value 80 give 80, then 84. NeededWidth answers 64 and 84 for the same columns.
    measured[static_cast<size_t>(i)] = w + 4;
    headerHeight = std::max(headerHeight, h);
  }
  if (ok) ok = SelectObject(screen, fonts.value) != nullptr;
  for (int i = 0; ok && i < m_columnCount; ++i) {
    const CDiagramSeries& series = *m_series[static_cast<size_t>(i)];
    const CDiagramAxis& axis = *m_axes[static_cast<size_t>(i)];
    firstRow = std::min(firstRow, series.m_first);
    endRow = std::max(endRow, series.m_last + 1);
    bool missing = false;
    // One missing value is enough: the scan stops there and "n.a." joins the texts to measure, as
    // it may be wider than the numbers.
    for (int r = series.m_first; r <= series.m_last && !missing; ++r) missing = std::isnan(series.GetValue(r));
    // Only the extremes are formatted, not every row; they stand for the widest number of the
    // column. The third probe is used only when the series has a missing value.
    const double probes[3] = {series.GetMaximum(), series.GetMinimum(), std::nan("")};
    for (int k = 0; k < (missing ? 3 : 2); ++k) {
      const double extreme = probes[k];
      char text[kValueBuffer];
      FormatCell(axis, extreme, text, sizeof text);
      SIZE size{};
      if (!GetTextExtentPoint32A(screen, text, static_cast<int>(std::strlen(text)), &size)) {
        ok = FALSE;
        break;
      }
      rowHeight = std::max<int>(rowHeight, size.cy);
      measured[static_cast<size_t>(i)] = std::max<int>(measured[static_cast<size_t>(i)], size.cx);
      values[static_cast<size_t>(i)] = std::max<int>(values[static_cast<size_t>(i)], size.cx);
    }
  }
  // The old font goes back before the context is released and before the fonts' destructor deletes
  // them.
  if (old) SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  if (!ok) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  for (int& w : measured) w += 4;
  // With no rows the start can lie beyond the end; the range then becomes the empty 0 to 0.
  if (firstRow > endRow) firstRow = endRow = 0;
  m_measuredWidths.swap(measured);
  m_titleWidths.swap(titles);
  m_valueWidths.swap(values);
  // The header's extra 8 pixels leave room for the raised frame and for the title, which starts 4
  // pixels below the top. The one extra pixel of a row holds its grid line.
  m_headerHeight = headerHeight + 8;
  m_rowHeight = rowHeight + 1;
  m_firstRow = firstRow;
  m_endRow = endRow;
  return TRUE;
}

// A column out of range, or a table not yet measured, needs 0.
int CMeasurementTablePainter::NeededWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(m_titleWidths.size()) || column >= static_cast<int>(m_valueWidths.size()))
    return 0;
  // The title inside the raised frame and the values inside their grid
  // lines, two pixels clear of the edges; never more than the measured width.
  return std::max(m_titleWidths[static_cast<size_t>(column)], m_valueWidths[static_cast<size_t>(column)]) + 4;
}

// Widths 50, 50, 50 in a pane of 100 scale to 33 each, sum 99, and the last becomes 34. With
// keepWhole and needs of 46 they become 46 each, sum 138, and nothing is left to hand out.
std::vector<int> CMeasurementTablePainter::FitWidths(const std::vector<int>& measured, const std::vector<int>& needed,
                                                     int width, bool keepWhole) {
  long long total = 0;
  for (int w : measured) total += w;
  // A total of 0 would divide by zero; the factor 1 keeps the zero widths, and the last column
  // then takes the whole pane.
  const double scale = total ? static_cast<double>(width) / static_cast<double>(total) : 1.0;
  std::vector<int> widths(measured.size());
  long long sum = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    widths[i] = static_cast<int>(measured[i] * scale);
    if (keepWhole && i < needed.size()) widths[i] = std::max(widths[i], needed[i]);
    sum += widths[i];
  }
  // The last column takes the rest, so that a table that fits fills the pane.
  if (!widths.empty() && sum < width) widths.back() += static_cast<int>(width - sum);
  return widths;
}

// The new widths are complete before they are swapped in, so running out of memory keeps the old
// fit. The caller catches the exception.
void CMeasurementTablePainter::Fit(const RECT& rect) {
  const int width = rect.right - rect.left;
  std::vector<int> needed;
  if (m_keepsTextsWhole)
    for (int i = 0; i < m_columnCount; ++i) needed.push_back(NeededWidth(i));
  std::vector<int> widths = FitWidths(m_measuredWidths, needed, width, m_keepsTextsWhole);
  m_columnWidths.swap(widths);
  // A border drag in progress is dropped, because its position refers to the old widths.
  m_dragBorder = 0;
  // Set before the offset is clamped, because SetLeftOffset reads the pane width and the new
  // total.
  m_paneWidth = width;
  SetLeftOffset(m_leftOffset);
  const int height = rect.bottom - rect.top;
  // Rounded up, so a row cut by the pane's lower edge counts as visible. Height 205, header 30 and
  // row height 17 give (175 + 16) / 17 = 11: ten whole rows and part of another.
  m_visibleRows = m_rowHeight ? std::max(0, (height - m_headerHeight + m_rowHeight - 1) / m_rowHeight) : 0;
}

int CMeasurementTablePainter::GetTotalWidth() const {
  long long total = 0;
  for (int w : m_columnWidths) total += w;
  return static_cast<int>(std::min<long long>(total, INT_MAX));
}

// The lower bound is applied last, so a table no wider than its pane gets 0. Total 500 in a pane
// of 300 turns an offset of 250 into 200.
void CMeasurementTablePainter::SetLeftOffset(int offset) {
  m_leftOffset = std::max(0, std::min(offset, GetTotalWidth() - m_paneWidth));
}

BOOL CMeasurementTablePainter::GetHorizontalScrollInfo(SCROLLINFO* info) const {
  if (!info) return FALSE;
  info->nMin = 0;
  // The maximum is inclusive. A scroll bar stops at maximum - page + 1, so total 500 and pane 300
  // stop at 499 - 300 + 1 = 200, the limit SetLeftOffset holds.
  info->nMax = std::max(0, GetTotalWidth() - 1);
  info->nPage = static_cast<UINT>(std::max(0, m_paneWidth));
  info->nPos = m_leftOffset;
  info->nTrackPos = m_leftOffset;
  return TRUE;
}

// Only the first call after a change of columns measures; later ones, such as after a resize, just
// fit again.
BOOL CMeasurementTablePainter::Layout(const RECT& rect, BOOL silent) {
  if (!IsMeasured() && !Measure(silent)) {
    FreeMeasures();
    return FALSE;
  }
  try {
    Fit(rect);
  } catch (const std::bad_alloc&) {
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  return TRUE;
}

BOOL CMeasurementTablePainter::GetScrollInfo(SCROLLINFO* info) const {
  if (!info) return FALSE;
  info->nMin = m_firstRow;
  // One past the last row, which makes up for a partly visible row being counted in the page. With
  // 100 rows and a page of 11 the last position is 100 - 11 + 1 = 90, where rows 90 to 99 show as
  // ten rows.
  info->nMax = m_endRow;
  info->nPage = static_cast<UINT>(std::max(0, m_visibleRows));
  info->nPos = m_topRow;
  info->nTrackPos = m_topRow;
  return TRUE;
}

BOOL CMeasurementTablePainter::GetExtent(HDC, RECT* rect) const {
  if (!rect) return FALSE;
  int width = 0;
  for (int w : m_measuredWidths) width += w;
  *rect = RECT{0, 0, width, m_headerHeight + 2 * m_rowHeight};
  return TRUE;
}

// The rectangle lays the table out only when no fit exists. For a pane of a new size Layout must
// be called first, or the old widths and row count are used.
BOOL CMeasurementTablePainter::Paint(HDC dc, const RECT& rect, BOOL silent) {
  if (!dc) return FALSE;
  if (!IsFitted() && !Layout(rect, silent)) return FALSE;
  if (!IsMeasured() || m_axes.empty() || m_series.empty()) return FALSE;
  TableFonts fonts(m_headerFace, m_headerFontSize, m_valueFace, m_valueFontSize);
  if (!fonts.ok()) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  POINT origin{};
  // The rectangle is read with the viewport origin at zero; the previous origin is kept and set
  // back at the end.
  if (!SetViewportOrgEx(dc, 0, 0, &origin)) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  const HGDIOBJ oldFont = SelectObject(dc, fonts.header);
  const COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  const int oldMode = GetBkMode(dc);
  HPEN grid = CreatePen(PS_SOLID, 0, RGB(127, 127, 127));
  const HGDIOBJ oldPen = grid ? SelectObject(dc, grid) : nullptr;
  BOOL ok = oldFont && grid && oldPen;
  if (ok) ok = PaintCells(dc, rect, fonts.header, fonts.value, silent);
  else Report(kMsgNoDrawingResources, silent);
  // The pen must be out of the context before it is deleted, and the old font back in before the
  // fonts' destructor runs.
  if (oldPen) SelectObject(dc, oldPen);
  if (grid) DeleteObject(grid);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  return ok;
}

// Expects the grid pen to be selected already. It leaves fonts and colours changed and may return
// early on a failure; Paint restores the context in both cases.
BOOL CMeasurementTablePainter::PaintCells(HDC dc, const RECT& rect, HFONT headerFont, HFONT valueFont, BOOL silent) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  SelectObject(dc, headerFont);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, face);
  SetBkMode(dc, OPAQUE);
  // The header: one raised cell per column, the title centred in it. The
  // columns scrolled off to the left or lying right of the pane are skipped.
  int x = rect.left - m_leftOffset;
  for (int i = 0; i < m_columnCount; ++i) {
    const int w = m_columnWidths[static_cast<size_t>(i)];
    RECT cell{x, rect.top, x + w, rect.top + m_headerHeight};
    x += w;
    if (cell.right <= cell.left || cell.right <= rect.left || cell.left >= rect.right) continue;
    if (!Draw3dFrame(dc, cell, FALSE)) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    InflateRect(&cell, -1, -1);
    if (cell.right <= cell.left || cell.bottom <= cell.top) continue;
    const COLORREF colour = m_series[static_cast<size_t>(i)]->GetColor();
    // A series coloured like the button face would vanish on the header, so its title is drawn in
    // black.
    SetTextColor(dc, colour == face ? RGB(0, 0, 0) : colour);
    const std::string title = TitleOf(*m_axes[static_cast<size_t>(i)]);
    // The shift rounds down for negative sums too, which occur when a column is partly scrolled
    // off to the left.
    const int tx = (cell.left + cell.right - m_titleWidths[static_cast<size_t>(i)]) >> 1;
    if (!DrawMultilineText(dc, tx, cell.top + 3, cell, title.c_str())) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
  }
  // The values: each column's block right-aligned to one edge and centred.
  SelectObject(dc, valueFont);
  SetBkColor(dc, RGB(255, 255, 255));
  // The rows really drawn: fewer than the visible ones near the table's end, and 0 when the top
  // row lies beyond it. The white fill below starts after them.
  const int rows = std::max(0, std::min(m_visibleRows, m_endRow - m_topRow));
  x = rect.left - m_leftOffset;
  for (int i = 0; i < m_columnCount; ++i) {
    const int w = m_columnWidths[static_cast<size_t>(i)];
    const CDiagramSeries& series = *m_series[static_cast<size_t>(i)];
    const CDiagramAxis& axis = *m_axes[static_cast<size_t>(i)];
    // A column 100 wide with values up to 60 gets 20 on the right. A column narrower than its
    // values gets 0, and the clipping cuts the texts on the left.
    const int pad = std::max(0, (w - m_valueWidths[static_cast<size_t>(i)]) / 2);
    RECT cell{x, rect.top + m_headerHeight, x + w, rect.top + m_headerHeight + m_rowHeight};
    x += w;
    if (cell.right <= rect.left || cell.left >= rect.right) continue;
    // The cell moves down in the loop's step, so the continue for a blank row still advances it.
    for (int r = m_topRow; r < m_topRow + m_visibleRows && r < m_endRow; ++r, OffsetRect(&cell, 0, m_rowHeight)) {
      if (w <= 0) continue;
      // The selected row in the system's selection colours.
      const bool selected = r == m_selectedRow;
      const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
      SetBkColor(dc, back);
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : series.GetColor());
      // A row outside the series' range stays blank, whereas a NaN inside it prints "n.a.". The
      // fill uses the row's background, so a selection runs through blank cells as well.
      if (!InRange(series, r)) {
        // No value in this row: a blank cell.
        if (!FillRectFast(dc, cell, back)) {
          Report(kMsgNoDrawingResources, silent);
          return FALSE;
        }
        continue;
      }
      char text[kValueBuffer];
      FormatCell(axis, series.GetValue(r), text, sizeof text);
      const int length = static_cast<int>(std::strlen(text));
      SIZE size{};
      // Leaves out the cell's last pixel column and row, which the grid lines take.
      RECT inner{cell.left, cell.top, cell.right - 1, cell.bottom - 1};
      // The opaque output fills the whole inner cell, so no erasing is needed before it. LineTo
      // leaves out its end point; ending at top - 1 makes the vertical line reach the cell's top
      // pixel.
      if (!GetTextExtentPoint32A(dc, text, length, &size) ||
          !ExtTextOutA(dc, inner.right - size.cx - pad, inner.top, ETO_OPAQUE | ETO_CLIPPED, &inner, text,
                       static_cast<UINT>(length), nullptr) ||
          !MoveToEx(dc, inner.left, inner.bottom, nullptr) || !LineTo(dc, inner.right, inner.bottom) ||
          !LineTo(dc, inner.right, inner.top - 1)) {
        Report(kMsgNoDrawingResources, silent);
        return FALSE;
      }
    }
  }
  // White below the last drawn row.
  const RECT below{rect.left, rect.top + m_headerHeight + rows * m_rowHeight, rect.right, rect.bottom};
  if (below.bottom > below.top && below.right > below.left && !FillRectFast(dc, below, RGB(255, 255, 255))) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  return TRUE;
}

int CMeasurementTablePainter::ColumnLeft(int column) const {
  int left = 0;
  for (int i = 0; i < column && i < static_cast<int>(m_columnWidths.size()); ++i) left += m_columnWidths[static_cast<size_t>(i)];
  return left;
}

BOOL CMeasurementTablePainter::IsOverColumnBorder(int x, int) const {
  if (m_dragBorder) return TRUE;
  return IsFitted() && BorderAt(x, 3) != 0;
}

// The border index counts from 1, so 0 can mean no drag. The right edge of the last column is no
// border, hence a dragged border has at least one column to its right.
BOOL CMeasurementTablePainter::BeginColumnDrag(HWND window, int x, int) {
  m_dragBorder = 0;
  if (!IsFitted()) return FALSE;
  const int at = x + m_leftOffset;
  int border = 0;
  for (size_t i = 0; i + 1 < m_columnWidths.size(); ++i) {
    border += m_columnWidths[i];
    if (std::abs(border - at) <= 2) {
      m_dragBorder = static_cast<int>(i) + 1;
      m_dragPosition = border;
      DrawDragLine(window);
    }
  }
  return m_dragBorder != 0;
}

// The line is drawn by inversion, so drawing it again at the old position removes it. The first
// call must therefore come before m_dragPosition changes, with widths, offset and client size as
// they were when it was drawn.
BOOL CMeasurementTablePainter::TrackColumnDrag(HWND window, int x, int y) {
  if (!m_dragBorder) return IsOverColumnBorder(x, y);
  DrawDragLine(window);
  m_dragPosition = x + m_leftOffset;
  DrawDragLine(window);
  return TRUE;
}

// Needs a drag in progress, as border 0 would index before the first width; both callers check
// that. The result is in table coordinates, like m_dragPosition.
int CMeasurementTablePainter::ClampedDragPosition(HWND window) const {
  RECT client{};
  if (window) ::GetClientRect(window, &client);
  const int k = m_dragBorder;  // the border after column k (1-based)
  const int left = ColumnLeft(k - 1);
  int x = m_dragPosition;
  // The client's edges in table coordinates.
  if (window) x = std::min<int>(x, client.right + m_leftOffset);
  x = std::max(x, left);
  if (window) x = std::max<int>(x, client.left + 3 + m_leftOffset);
  // Neither the left column nor a column to the right below the minimum.
  x = std::max(x, left + kMinimumColumnWidth);
  const int old = left + m_columnWidths[static_cast<size_t>(k - 1)];
  const int columns = static_cast<int>(m_columnWidths.size()) - k;
  // A table that keeps its texts whole grows instead: the columns right of
  // the border keep their widths.
  if (x > old && columns > 0 && !m_keepsTextsWhole) {
    // Tells whether the columns to the right can give up the distance: equal shares, the last one
    // also the remainder, exactly as EndColumnDrag deals them out. Widths 100, 50, 50 with border
    // 1 pulled to 200 ask for 100; 93 would leave the last column 3, so 92 is taken and x becomes
    // 192.
    auto fits = [&](int distance) {
      const int each = distance / columns, rest = distance % columns;
      for (int j = k; j < static_cast<int>(m_columnWidths.size()); ++j) {
        const int loss = each + (j + 1 == static_cast<int>(m_columnWidths.size()) ? rest : 0);
        if (m_columnWidths[static_cast<size_t>(j)] - loss < kMinimumColumnWidth) return false;
      }
      return true;
    };
    int distance = x - old;
    while (distance > 0 && !fits(distance)) --distance;
    x = old + distance;
  }
  return x;
}

BOOL CMeasurementTablePainter::DrawDragLine(HWND window) const {
  if (!window || !m_dragBorder || !IsFitted()) return FALSE;
  return InvertLine(window, ClampedDragPosition(window));
}

// Draws nothing; the new widths show at the next paint.
BOOL CMeasurementTablePainter::EndColumnDrag(HWND window, int, int) {
  if (!m_dragBorder || !IsFitted()) return FALSE;
  const int k = m_dragBorder;
  const int left = ColumnLeft(k - 1);
  // Taken before any width changes, because the clamping itself reads the widths.
  const int x = ClampedDragPosition(window);
  const int old = left + m_columnWidths[static_cast<size_t>(k - 1)];
  m_columnWidths[static_cast<size_t>(k - 1)] = x - left;
  const int count = static_cast<int>(m_columnWidths.size());
  if (m_keepsTextsWhole) {
    // Only the dragged column changes; a table that became narrower than
    // the pane is filled by its last column again.
    const int total = GetTotalWidth();
    // With widths 100, 50, 50 in a pane of 200, border 1 dragged to 70 leaves 170, and the last
    // column grows to 80.
    if (total < m_paneWidth) m_columnWidths.back() += m_paneWidth - total;
    // The table may have become narrower, so the offset is held to the new total.
    SetLeftOffset(m_leftOffset);
  } else if (x > old) {
    // Widths 100, 50, 50 with border 1 dragged to 130 become 130, 35, 35: the sum stays the same.
    // There is at least one column to the right, so the division has a divisor.
    const int distance = x - old, columns = count - k;
    for (int j = k; j < count; ++j) m_columnWidths[static_cast<size_t>(j)] -= distance / columns;
    m_columnWidths.back() -= distance % columns;
  } else if (k < count) {
    // Dragged to the left, only the right neighbour grows: 100, 50, 50 with border 1 at 70 become
    // 70, 80, 50.
    m_columnWidths[static_cast<size_t>(k)] += old - x;
  }
  m_dragBorder = 0;
  return TRUE;
}

BOOL CMeasurementTablePainter::FormatAsText(char** text) const {
  if (!text) return FALSE;
  if (m_axes.empty() || m_series.empty()) return FALSE;
  std::string out;
  try {
    for (int i = 0; i < m_columnCount; ++i) {
      std::string title = TitleOf(*m_axes[static_cast<size_t>(i)]);
      // A line break inside a title would split the heading line, so each break character becomes
      // a space.
      for (char& c : title)
        if (c == '\n' || c == '\r') c = ' ';
      if (i) out += '\t';
      out += title;
    }
    out += "\r\n";
    // The row range as measuring takes it, also when the table was not measured.
    int first = INT_MAX, end = 0;
    for (const CDiagramSeries* series : m_series) first = std::min(first, series->m_first), end = std::max(end, series->m_last + 1);
    // Also keeps end - first from being negative, which would turn into a huge size in the reserve
    // below.
    if (first > end) first = end = 0;
    out.reserve(out.size() + static_cast<size_t>(end - first) * static_cast<size_t>(m_columnCount) * 12);
    char cell[kValueBuffer];
    for (int r = first; r < end; ++r) {
      for (int i = 0; i < m_columnCount; ++i) {
        if (i) out += '\t';
        const CDiagramSeries& series = *m_series[static_cast<size_t>(i)];
        // The tab is already written, so a row without a value in this column keeps the later
        // cells in their columns.
        if (!InRange(series, r)) continue;
        const CDiagramAxis& axis = *m_axes[static_cast<size_t>(i)];
        FormatCell(axis, series.GetValue(r), cell, sizeof cell);
        out += cell;
      }
      out += "\r\n";
    }
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  char* block = new (std::nothrow) char[out.size() + 1];
  if (!block) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  std::memcpy(block, out.c_str(), out.size() + 1);
  // The caller's old text is freed only once the new one is complete; on every failure it stays.
  StrFree(text);
  *text = block;
  return TRUE;
}

// The index is an id, not a position. After the first of three columns is moved to the end the ids
// read 1, 2, 0, and index 0 is found at position 2.
CDiagramSeries* CMeasurementTablePainter::GetColumnSeries(int index) const {
  const auto at = std::find(m_ids.begin(), m_ids.end(), index);
  return at == m_ids.end() ? nullptr : m_series[static_cast<size_t>(at - m_ids.begin())];
}

CDiagramAxis* CMeasurementTablePainter::GetColumnAxis(int index) const {
  const auto at = std::find(m_ids.begin(), m_ids.end(), index);
  return at == m_ids.end() ? nullptr : m_axes[static_cast<size_t>(at - m_ids.begin())];
}

int CMeasurementTablePainter::GetColumnAt(int position) const {
  return position >= 0 && position < m_columnCount ? m_ids[static_cast<size_t>(position)] : -1;
}

namespace {

// Takes one element out and puts it in at another place: a, b, c, d from 0 to 2 gives b, c, a, d,
// and from 3 to 1 gives a, d, b, c. Vectors too short are left alone, as the widths are empty
// before measuring or fitting.
template <typename T>
void Shift(std::vector<T>& v, int from, int to) {
  if (from >= static_cast<int>(v.size()) || to >= static_cast<int>(v.size())) return;
  if (from < to) std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
  else std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

}  // namespace

BOOL CMeasurementTablePainter::MoveColumn(int from, int to) {
  if (from < 0 || to < 0 || from >= m_columnCount || to >= m_columnCount) return FALSE;
  if (from == to) return TRUE;
  // Every per-column vector is kept in the shown order, so that painting,
  // fitting, the border drags and the text follow the move.
  Shift(m_axes, from, to);
  // A vector left out here would pair one column's series, axis or widths with another's; a new
  // per-column vector belongs in this list.
  Shift(m_series, from, to);
  Shift(m_ids, from, to);
  Shift(m_measuredWidths, from, to);
  Shift(m_columnWidths, from, to);
  Shift(m_titleWidths, from, to);
  Shift(m_valueWidths, from, to);
  return TRUE;
}

int CMeasurementTablePainter::PositionAt(int x) const {
  const int at = x + m_leftOffset;
  int right = 0;
  for (int i = 0; i < static_cast<int>(m_columnWidths.size()); ++i) {
    right += m_columnWidths[static_cast<size_t>(i)];
    if (at < right) return i;
  }
  return std::max(0, static_cast<int>(m_columnWidths.size()) - 1);
}

// The distance must be below the reach, so 3 accepts up to 2 pixels. With widths 100, 50, 50,
// table x 101 finds border 1 and 103 finds none. Of two borders in reach the left one wins.
int CMeasurementTablePainter::BorderAt(int x, int reach) const {
  const int at = x + m_leftOffset;
  int border = 0;
  for (size_t i = 0; i + 1 < m_columnWidths.size(); ++i) {
    border += m_columnWidths[i];
    if (std::abs(border - at) < reach) return static_cast<int>(i) + 1;
  }
  return 0;
}

int CMeasurementTablePainter::HitTest(int x, int y) const {
  // A move or drag in progress keeps its zone wherever the pointer goes.
  if (m_movingColumn >= 0) return kHeaderZone;
  if (m_dragBorder) return kBorderZone;
  if (!IsFitted()) return kOutsideZone;
  // Tested before the height is looked at, so a border can be caught over the header, the cells
  // and below the last row.
  if (BorderAt(x, 3)) return kBorderZone;
  if (x < 0 || x + m_leftOffset >= GetTotalWidth() || y < 0) return kOutsideZone;
  if (y < m_headerHeight) return kHeaderZone;
  // Without a row height the row becomes the end row, which is never a cell; callers that divide
  // by the row height after kCellZone rely on this.
  const int row = m_rowHeight ? m_topRow + (y - m_headerHeight) / m_rowHeight : m_endRow;
  return row < m_endRow && row < m_topRow + m_visibleRows ? kCellZone : kOutsideZone;
}

BOOL CMeasurementTablePainter::Press(HWND window, int x, int y) {
  m_movingColumn = m_moveTarget = -1;
  // The border comes first, since its reach overlaps the titles and cells beside it.
  if (BeginColumnDrag(window, x, y)) return TRUE;
  switch (HitTest(x, y)) {
    case kHeaderZone:
      m_movingColumn = m_moveTarget = PositionAt(x);
      return TRUE;
    case kCellZone:
      SelectRow(m_topRow + (y - m_headerHeight) / m_rowHeight);
      // FALSE although the selection may have changed; GetSelectedRow tells.
      return FALSE;
    default:
      return FALSE;
  }
}

// Moving right, the line stands at the right edge of the target, because the columns between close
// up to the left. With widths 100, 50, 50, moving column 0 to 1 marks 150, where its right edge
// will be.
int CMeasurementTablePainter::MoveTargetX(int target) const {
  return target > m_movingColumn ? ColumnLeft(target + 1) : ColumnLeft(target);
}

// Inverts the pixels under the line, so a second call with the same x and offset restores them.
// The x is in table coordinates and the offset is taken off here.
BOOL CMeasurementTablePainter::InvertLine(HWND window, int x) const {
  RECT client{};
  ::GetClientRect(window, &client);
  HDC dc = ::GetDC(window);
  if (!dc) return FALSE;
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  const HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
  const int oldRop = SetROP2(dc, R2_NOT);
  const int at = x - m_leftOffset;
  const BOOL ok = oldPen && MoveToEx(dc, at, client.top, nullptr) && LineTo(dc, at, client.bottom + 1);
  SetROP2(dc, oldRop);
  if (oldPen) SelectObject(dc, oldPen);
  if (pen) DeleteObject(pen);
  ::ReleaseDC(window, dc);
  return ok;
}

BOOL CMeasurementTablePainter::Drag(HWND window, int x, int y) {
  if (m_dragBorder) return TrackColumnDrag(window, x, y);
  if (m_movingColumn < 0) return FALSE;
  const int target = PositionAt(x);
  if (target == m_moveTarget) return TRUE;
  // The line where the column would go, shown only off its own place.
  if (window && m_moveTarget != m_movingColumn) InvertLine(window, MoveTargetX(m_moveTarget));
  // Changed between the two calls: the one before removes the old line, the one after draws the
  // new.
  m_moveTarget = target;
  if (window && m_moveTarget != m_movingColumn) InvertLine(window, MoveTargetX(m_moveTarget));
  return TRUE;
}

BOOL CMeasurementTablePainter::Release(HWND window, int x, int y) {
  if (m_dragBorder) return EndColumnDrag(window, x, y);
  if (m_movingColumn < 0) return FALSE;
  // Removes the line while m_movingColumn is still set, as MoveTargetX needs it.
  if (window && m_moveTarget != m_movingColumn) InvertLine(window, MoveTargetX(m_moveTarget));
  const int from = m_movingColumn, to = m_moveTarget;
  m_movingColumn = m_moveTarget = -1;
  // A title pressed and released in place gives equal positions; nothing moves, yet the press
  // counts as ended and the result is TRUE.
  MoveColumn(from, to);
  return TRUE;
}

BOOL CMeasurementTablePainter::DoubleClick(HWND, int x, int y) {
  // Whatever the preceding press began is dropped first; otherwise HitTest would answer for that
  // drag or move instead of the point.
  m_dragBorder = 0;
  m_movingColumn = m_moveTarget = -1;
  if (!IsFitted()) return FALSE;
  if (const int border = BorderAt(x, 3)) {
    // The border index counts from 1, so the column left of it sits at index border - 1. The other
    // widths stay, except that the last column fills a pane left too wide.
    m_columnWidths[static_cast<size_t>(border - 1)] = NeededWidth(border - 1);
    const int total = GetTotalWidth();
    if (total < m_paneWidth) m_columnWidths.back() += m_paneWidth - total;
    SetLeftOffset(m_leftOffset);
    return TRUE;
  }
  if (HitTest(x, y) == kCellZone) SelectRow(m_topRow + (y - m_headerHeight) / m_rowHeight);
  return FALSE;
}
