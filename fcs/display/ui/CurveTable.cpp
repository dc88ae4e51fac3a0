/*
 * Turns curves and their axes into a table that can be measured, drawn and copied as text.
 * AddColumn drops the natural widths, so the next Layout runs Measure, which fills the widths, the
 * heights and the index range; Layout then scales the widths to the rectangle and counts the rows
 * of a page. Draw reuses that layout and makes one itself only when the fitted widths don't match
 * the columns, so a changed rectangle needs a call of Layout first. CopyAsText works from the
 * curves alone and needs no layout.
 */
#include "fcs/display/ui/CurveTable.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/ui/FcsTextExtent.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kOutOfDrawingResources = kCategoryWindowResources | 28710;

// A column's head: the axis title and, when the axis has a short unit
// text, that unit in brackets after `between` (a line feed on the screen,
// a blank in the copied text).
std::string ColumnTitle(const CDiagramAxis& axis, const char* between) {
  // An axis may have no title. With the title "Time", the unit "s" and a blank between, the result
  // is "Time (s)"; without a title it is just "(s)".
  std::string title = axis.GetTitle() ? axis.GetTitle() : "";
  if (char* unit = axis.LoadUnitText(TRUE)) {
    if (!title.empty()) title += between;
    title = title + "(" + unit + ")";
    // The unit text belongs to this function once loaded and is freed here.
    StrFree(&unit);
  }
  return title;
}

void Report(DWORD code, BOOL silent) { ReportMessage(silent ? (code | kMessageSilent) : code); }

}  // namespace

CCurveTable::CCurveTable() = default;

// Defined here because the header only declares CDiagramAxis, and the unique_ptr in a column needs
// the full type to delete it.
CCurveTable::~CCurveTable() = default;

// Ownership passes at once, also when the call fails: if the vector can't grow, the local column
// deletes both objects while unwinding. The curve comes in by value, so the caller's own pointer
// to it isn't cleared and must not be used after FALSE.
BOOL CCurveTable::AddColumn(CDiagramAxis*& axis, CDiagramCurve* curve, BOOL silent) {
  try {
    Column column;
    column.axis.reset(axis);
    axis = nullptr;
    column.curve.reset(curve);
    m_columns.push_back(std::move(column));
    // A new column is measured again at the next layout.
    m_natural.clear();
    return TRUE;
  } catch (...) {
    Report(kMsgFcsLowOnMemory, silent);
    return FALSE;
  }
}

// 0 stands for a column out of range and for a table that has not been fitted yet.
int CCurveTable::GetFittedWidth(int column) const {
  return column >= 0 && column < static_cast<int>(m_fitted.size()) ? m_fitted[column] : 0;
}

int CCurveTable::GetNaturalWidth(int column) const {
  return column >= 0 && column < static_cast<int>(m_natural.size()) ? m_natural[column] : 0;
}

// The curve's value is scaled by the axis's current factor before formatting. ok is only ever
// cleared here, so the caller sets it to TRUE first and can check it once after several calls.
std::string CCurveTable::Format(const Column& column, double value, bool& ok) const {
  char* text = column.axis->FormatTickLabel(value * column.axis->GetCurrentFactor());
  if (!text) {
    ok = false;
    return std::string();
  }
  std::string result = text;
  StrFree(&text);
  return result;
}

// Works on a memory DC, so no window is needed. Only the minimum and maximum of each curve are
// formatted, and they stand for the width of all its values, which saves formatting every sample.
BOOL CCurveTable::Measure(BOOL silent) {
  if (m_columns.empty()) return FALSE;
  HDC screen = GetDC(nullptr);
  HDC dc = screen ? CreateCompatibleDC(screen) : nullptr;
  if (screen) ReleaseDC(nullptr, screen);
  HFONT header = CreateFontByName(m_headerFace.c_str(), m_headerSize);
  HFONT value = CreateFontByName(m_valueFace.c_str(), m_valueSize);
  auto release = [&] {
    if (header) DeleteObject(header);
    if (value) DeleteObject(value);
    if (dc) DeleteDC(dc);
  };
  // Any of the three handles may be missing, and release frees just those that were made.
  if (!dc || !header || !value) {
    release();
    Report(kOutOfDrawingResources, silent);
    return FALSE;
  }
  const size_t n = m_columns.size();
  m_natural.assign(n, 0);
  m_headerWidths.assign(n, 0);
  m_valueWidths.assign(n, 0);
  m_headerHeight = m_rowHeight = 0;
  HGDIOBJ old = SelectObject(dc, header);
  for (size_t c = 0; c < n; ++c) {
    const SIZE size = GetTextExtentMultiLine(dc, ColumnTitle(*m_columns[c].axis, "\n").c_str());
    m_headerWidths[c] = size.cx;
    // The title gets 4 pixels here and 4 more at the end, a value only the latter: a title of 100
    // and values of 110 give max(104, 110) + 4 = 114.
    m_natural[c] = size.cx + 4;
    m_headerHeight = std::max<int>(m_headerHeight, size.cy);
  }
  SelectObject(dc, value);
  // The range starts inverted, so the first curve sets it. m_last is inclusive and the end index
  // is one past it.
  m_firstIndex = INT_MAX;
  m_endIndex = 0;
  bool ok = true;
  for (size_t c = 0; c < n && ok; ++c) {
    const CDiagramCurve& curve = *m_columns[c].curve;
    m_firstIndex = std::min(m_firstIndex, curve.m_first);
    m_endIndex = std::max(m_endIndex, curve.m_last + 1);
    for (double v : {curve.GetMinimum(), curve.GetMaximum()}) {
      const std::string text = Format(m_columns[c], v, ok);
      if (!ok) break;
      const SIZE size = GetTextExtentMultiLine(dc, text.c_str());
      m_rowHeight = std::max<int>(m_rowHeight, size.cy);
      m_natural[c] = std::max<int>(m_natural[c], size.cx);
      m_valueWidths[c] = std::max<int>(m_valueWidths[c], size.cx);
    }
  }
  // The fonts must be out of the DC before release deletes them.
  SelectObject(dc, old);
  release();
  if (!ok) {
    // Empty natural widths make the next Layout measure again instead of using half-filled ones.
    m_natural.clear();
    Report(kMsgFcsLowOnMemory, silent);
    return FALSE;
  }
  for (int& width : m_natural) width += 4;
  // Happens when no curve has samples, for example first 5 and last -1; the table then has no
  // rows.
  if (m_endIndex < m_firstIndex) m_firstIndex = m_endIndex = 0;
  // Draw insets the title by 4 pixels above and below, and the extra pixel per row leaves room for
  // its grid line.
  m_headerHeight += 8;
  m_rowHeight += 1;
  return TRUE;
}

BOOL CCurveTable::Layout(const RECT& rectangle, BOOL silent) {
  if (m_natural.empty() && !Measure(silent)) return FALSE;
  const int width = rectangle.right - rectangle.left, height = rectangle.bottom - rectangle.top;
  long long sum = 0;
  for (int w : m_natural) sum += w;
  const double scale = m_columns.empty() || sum == 0 ? 1.0 : static_cast<double>(width) / sum;
  m_fitted.assign(m_natural.size(), 0);
  int used = 0;
  for (size_t c = 0; c < m_natural.size(); ++c) {
    // Widths are cut to whole pixels and the last column takes the remainder, so the sum is
    // exactly the rectangle's width. Natural widths 30, 30 and 40 in 205 pixels become 61, 61 and
    // 83.
    m_fitted[c] = c + 1 < m_natural.size() ? static_cast<int>(m_natural[c] * scale) : width - used;
    used += m_fitted[c];
  }
  // Rounds up, so a partly visible last row counts: height 200, header 30 and rows of 16 give (200
  // - 30 - 1 + 16) / 16 = 11. A rectangle lower than the header gives 0.
  m_rowsPerPage = m_rowHeight == 0 ? 0 : std::max(0, (height - m_headerHeight - 1 + m_rowHeight) / m_rowHeight);
  return TRUE;
}

BOOL CCurveTable::CopyAsText(CSafeString& text) {
  if (m_columns.empty()) return FALSE;
  for (const Column& column : m_columns) {
    if (!column.axis || !column.curve) return FALSE;
  }
  // The index range is found anew, because Measure may not have run.
  int first = INT_MAX, end = 0;
  for (const Column& column : m_columns) {
    first = std::min(first, column.curve->m_first);
    end = std::max(end, column.curve->m_last + 1);
  }
  if (end < first) first = end = 0;
  const int count = static_cast<int>(m_columns.size());
  // Columns of cut marks (values of +-1e150) are left out: columns 0, 1,
  // 4, 5, 8, 9 ... remain. The header names the same columns as the rows, so
  // that every title stands above its values.
  bool skip = false;
  // Only the value at the first index of each column is looked at, and one cut mark there switches
  // the pattern for the whole table.
  for (const Column& column : m_columns) {
    const double v = column.curve->GetValue(first);
    if (v < -1e149 || v > 1e149) skip = true;
  }
  auto next = [&](int c) { return skip ? (c % 2 == 1 ? c + 3 : c + 1) : c + 1; };
  std::string out;
  bool ok = true;
  for (int c = 0, shown = 0; c < count; c = next(c), ++shown) {
    std::string title = ColumnTitle(*m_columns[c].axis, " ");
    // A line break inside a title would split the header line, so it becomes a blank.
    std::replace(title.begin(), title.end(), '\r', ' ');
    std::replace(title.begin(), title.end(), '\n', ' ');
    if (shown > 0) out += '\t';
    out += title;
  }
  out += "\r\n";
  for (int k = first; k < end && ok; ++k) {
    for (int c = 0; c < count; c = next(c)) {
      const CDiagramCurve& curve = *m_columns[c].curve;
      // A curve without this index leaves its cell empty, but the tab still follows, so later
      // values stay under their titles.
      if (k >= curve.m_first && k <= curve.m_last) out += Format(m_columns[c], curve.GetValue(k), ok);
      if (next(c) < count) out += '\t';
    }
    out += "\r\n";
  }
  // The caller's text is assigned only after every value was formatted.
  if (!ok || !text.Assign(out.c_str(), static_cast<int>(out.size()))) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

BOOL CCurveTable::Draw(HDC dc, const RECT& rectangle, int firstRow, BOOL silent) {
  if (!dc) return FALSE;
  if ((m_fitted.empty() || m_fitted.size() != m_columns.size()) && !Layout(rectangle, silent)) return FALSE;
  HFONT header = CreateFontByName(m_headerFace.c_str(), m_headerSize);
  HFONT value = CreateFontByName(m_valueFace.c_str(), m_valueSize);
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  if (!header || !value || !grid) {
    if (header) DeleteObject(header);
    if (value) DeleteObject(value);
    if (grid) DeleteObject(grid);
    Report(kOutOfDrawingResources, silent);
    return FALSE;
  }
  // Nothing goes outside the rectangle, also of a page's last, partial row.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
  FillRect(dc, &rectangle, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, grid), oldFont = SelectObject(dc, header);
  const int count = static_cast<int>(m_columns.size());
  const int first = std::max(0, firstRow);
  // The last page may be shorter: with 50 indices, firstRow 45 and 11 rows per page, 5 rows are
  // drawn. A firstRow past the end gives 0.
  const int rows = std::max(0, std::min(m_rowsPerPage, m_endIndex - m_firstIndex - first));
  const int bottom = std::min<int>(rectangle.bottom, rectangle.top + m_headerHeight + rows * m_rowHeight);
  bool ok = true;
  int left = rectangle.left;
  for (int c = 0; c < count; ++c) {
    const int right = left + m_fitted[c];
    RECT cell{left + 2, rectangle.top + 4, right - 2, rectangle.top + m_headerHeight - 4};
    const std::string title = ColumnTitle(*m_columns[c].axis, "\n");
    SelectObject(dc, header);
    if (!title.empty()) DrawTextA(dc, title.c_str(), -1, &cell, DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, value);
    const CDiagramCurve& curve = *m_columns[c].curve;
    for (int r = 0; r < rows && ok; ++r) {
      // Rows count from the table's first index, which may lie before this curve's own first one.
      const int k = m_firstIndex + first + r;
      if (k < curve.m_first || k > curve.m_last) continue;
      const std::string text = Format(m_columns[c], curve.GetValue(k), ok);
      const int top = rectangle.top + m_headerHeight + r * m_rowHeight;
      RECT place{left + 2, top, right - 2, top + m_rowHeight};
      if (ok) DrawTextA(dc, text.c_str(), -1, &place, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The column's right edge (the last column's inside the rectangle).
    const int edge = c + 1 < count ? right : right - 1;
    MoveToEx(dc, edge, rectangle.top, nullptr);
    LineTo(dc, edge, bottom);
    left = right;
  }
  // The frame's left and top edges, the line under the header and one under each row.
  MoveToEx(dc, rectangle.left, rectangle.top, nullptr);
  LineTo(dc, rectangle.left, bottom);
  // Step -1 draws the top edge, step 0 the line under the header, and each later step the line
  // under one row.
  for (int r = -1; r <= rows; ++r) {
    const int y = r < 0 ? rectangle.top : rectangle.top + m_headerHeight + r * m_rowHeight;
    if (y >= rectangle.bottom) break;
    MoveToEx(dc, rectangle.left, y, nullptr);
    LineTo(dc, rectangle.right, y);
  }
  // The old objects go back first, since a font or pen still selected can't be deleted properly.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  RestoreDC(dc, saved);
  DeleteObject(header);
  DeleteObject(value);
  DeleteObject(grid);
  // A failed format stops further values but not the grid, so the table's frame is complete even
  // when FALSE is returned.
  if (!ok) Report(kMsgFcsLowOnMemory, silent);
  return ok ? TRUE : FALSE;
}
