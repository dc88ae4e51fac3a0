/*
 * Keeps a table of columns and rows and turns it into pixels, text and mouse reactions. Measure
 * derives heights and natural widths from text extents, FitColumns scales widths to the rectangle,
 * and Paint and the hit tests use the results, so Measure has to come first. Column arguments are
 * model indexes, whereas positions index m_order; rows likewise have a model index and a visible
 * index, linked by two inverse maps. Cells are read through virtual methods after rows are filled
 * on demand. A drag lives in m_dragBorder or m_dragHeader from button down to button up.
 */
#include "dataserver/drawing/TableModel.h"

#include <algorithm>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

namespace {

constexpr int kMinimumWidth = 8;  // pixels a column keeps when others are resized
constexpr int kBorderGrip = 2;    // pixels either side of a border that grab it

}  // namespace

CTableModel::CTableModel() = default;

// The base version supplies no data and leaves the flag at 0, so RowNeedsFill stays true and
// Measure, Paint and GetText call it on each pass until something sets a nonzero flag.
HRESULT CTableModel::FillRow(int row) {
  if (row < 0 || row >= GetRowCount()) return RecordError(E_INVALIDARG);
  m_rows[row].filled = 0;
  return S_OK;
}

HRESULT CTableModel::GetHeaderText(int column, CSafeString* out) {
  if (column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  *out = m_columns[column].header;
  return S_OK;
}

HRESULT CTableModel::GetCellText(int row, int column, CSafeString* out) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  *out = m_rows[row].cells[column].text;
  return S_OK;
}

// Out-of-range indexes yield the default instead of an error. The marker -1 has all bits set and
// so cannot collide with a colour, whose top byte is 0.
LONG CTableModel::GetCellBackColor(int row, int column) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return GetDefaultBackColor();
  LONG color = m_rows[row].cells[column].back;
  return color == -1 ? GetDefaultBackColor() : color;
}

LONG CTableModel::GetCellTextColor(int row, int column) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return GetDefaultTextColor();
  LONG color = m_rows[row].cells[column].color;
  return color == -1 ? GetDefaultTextColor() : color;
}

BOOL CTableModel::IsRowVisible(int row) { return row >= 0 && row < GetRowCount() && m_rows[row].visible; }
BOOL CTableModel::IsColumnVisible(int column) {
  return column >= 0 && column < GetColumnCount() && m_columns[column].visible;
}
int CTableModel::GetColumnAlignment(int column) {
  return column >= 0 && column < GetColumnCount() ? m_columns[column].alignment : 0;
}
int CTableModel::VisibleIndexToRow(int index) {
  return index >= 0 && index < static_cast<int>(m_visibleRows.size()) ? m_visibleRows[index] : -1;
}
int CTableModel::RowToVisibleIndex(int row) { return row >= 0 && row < GetRowCount() ? m_rowToVisible[row] : -1; }
BOOL CTableModel::RowNeedsFill(int row) { return row >= 0 && row < GetRowCount() && m_rows[row].filled == 0; }
BOOL CTableModel::IsRowSelected(int row) { return row >= 0 && row < GetRowCount() && m_rows[row].selectionFlag; }

// Asks the virtual IsRowVisible, so a derived rule takes effect only when SetSize or SetRowVisible
// rebuilds the maps. With rows 0 to 3 and row 1 hidden, m_visibleRows becomes 0, 2, 3 and
// m_rowToVisible becomes 0, -1, 1, 2.
void CTableModel::RebuildVisibleRows() {
  m_visibleRows.clear();
  m_rowToVisible.assign(m_rows.size(), -1);
  for (int row = 0; row < GetRowCount(); ++row)
    if (IsRowVisible(row)) {
      // The size before the push is the index the row is about to get.
      m_rowToVisible[row] = static_cast<int>(m_visibleRows.size());
      m_visibleRows.push_back(row);
    }
}

void CTableModel::ClampScroll() {
  // With no rows left this gives -1, the value for no selection.
  if (m_selected >= GetRowCount()) m_selected = GetRowCount() - 1;
  // Setting the same index again makes SetFirstVisibleRow limit it to the new row count.
  SetFirstVisibleRow(m_firstVisible);
}

// Surviving cells, widths and display order are kept. Shrinking the order 2, 0, 1 to two columns
// leaves 0, 1; growing back to three appends column 2 at the right end.
HRESULT CTableModel::SetSize(int columns, int rows) {
  if (columns < 0 || rows < 0) return RecordError(E_INVALIDARG);
  int oldColumns = GetColumnCount();
  m_columns.resize(columns);
  if (columns < oldColumns) {
    // A dropped column must leave the order too, or the painting loops would index past the end of
    // m_columns.
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [&](int c) { return c >= columns; }), m_order.end());
  }
  for (int c = oldColumns; c < columns; ++c) m_order.push_back(c);
  m_rows.resize(rows);
  // Each row must hold exactly the column count, because the cell accessors check only against
  // GetColumnCount.
  for (Row& row : m_rows) row.cells.resize(columns);
  // The maps come before ClampScroll, which works from the new visible row count.
  RebuildVisibleRows();
  m_offset = 0;
  ClampScroll();
  return S_OK;
}

HRESULT CTableModel::SetHeaderText(int column, const char* text) {
  if (column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  // A null text is stored as an empty header.
  if (!m_columns[column].header.Assign(text ? text : "")) return RecordOutOfMemory();
  return S_OK;
}

HRESULT CTableModel::SetHeaderTextFromTable(int column, LONG id) {
  if (column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  m_columns[column].header.LoadTableString(id);
  return S_OK;
}

HRESULT CTableModel::SetCellText(int row, int column, const char* text) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  if (!m_rows[row].cells[column].text.Assign(text ? text : "")) return RecordOutOfMemory();
  return S_OK;
}

// Passing -1 for either colour returns the cell to the table default.
HRESULT CTableModel::SetCellColors(int row, int column, LONG back, LONG text) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  m_rows[row].cells[column].back = back;
  m_rows[row].cells[column].color = text;
  return S_OK;
}

HRESULT CTableModel::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  m_columns[column].width = width;
  // FitColumns scales from exactWidth, so without this line the next fit would go back to the old
  // proportion.
  m_columns[column].exactWidth = width;
  return S_OK;
}

int CTableModel::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[column].width : 0;
}

int CTableModel::GetNaturalWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[column].naturalWidth : 0;
}

// A hidden column keeps its place in m_order, so display positions of the others do not shift. The
// widths are not refitted here.
HRESULT CTableModel::SetColumnVisible(int column, BOOL visible) {
  if (column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  m_columns[column].visible = visible ? 1 : 0;
  return S_OK;
}

// The mode is stored as given; Paint is where a value outside 0 to 8 is rejected.
HRESULT CTableModel::SetColumnAlignment(int column, int mode) {
  if (column < 0 || column >= GetColumnCount()) return RecordError(E_INVALIDARG);
  m_columns[column].alignment = mode;
  return S_OK;
}

HRESULT CTableModel::SetRowVisible(int row, BOOL visible) {
  if (row < 0 || row >= GetRowCount()) return RecordError(E_INVALIDARG);
  m_rows[row].visible = visible ? 1 : 0;
  RebuildVisibleRows();
  ClampScroll();
  return S_OK;
}

// Both arguments are display positions, and the column ends up exactly at position to. Moving 0 to
// 2 in the order 0, 1, 2, 3 first leaves 1, 2, 3 and then gives 1, 2, 0, 3.
HRESULT CTableModel::MoveColumn(int from, int to) {
  int count = static_cast<int>(m_order.size());
  if (from < 0 || from >= count || to < 0 || to >= count) return RecordError(E_INVALIDARG);
  int column = m_order[from];
  m_order.erase(m_order.begin() + from);
  m_order.insert(m_order.begin() + to, column);
  return S_OK;
}

// Positions count hidden columns as well.
int CTableModel::GetDisplayColumn(int position) const {
  return position >= 0 && position < static_cast<int>(m_order.size()) ? m_order[position] : -1;
}

HRESULT CTableModel::SetRowFillFlag(int row, int value) {
  if (row < 0 || row >= GetRowCount()) return RecordError(E_INVALIDARG);
  m_rows[row].filled = value;
  return S_OK;
}

HRESULT CTableModel::SetSelectionFlag(int row, BOOL selected) {
  if (row < 0 || row >= GetRowCount()) return RecordError(E_INVALIDARG);
  m_rows[row].selectionFlag = selected ? 1 : 0;
  return S_OK;
}

HRESULT CTableModel::SetRect(int left, int top, int right, int bottom) {
  bool changed = m_rect.left != left || m_rect.top != top || m_rect.right != right || m_rect.bottom != bottom;
  m_rect = RECT{left, top, right, bottom};
  // Only the fitted mode derives widths from the rectangle.
  if (changed && m_sizingMode == kFitted) return FitColumns();
  return S_OK;
}

HRESULT CTableModel::SetSizingMode(int mode) {
  m_sizingMode = mode;
  return mode == kFitted ? FitColumns() : S_OK;
}

// Rounds up to count a cut-off last row: 100 pixels high with a header of 20 and rows of 30 gives
// (80 + 29) / 30 = 3, where FullyVisibleRows gives 2. These are slots, not existing rows, so
// callers cap the result.
int CTableModel::PartlyVisibleRows() const {
  if (m_rowHeight <= 0) return 0;
  return std::max(0, (m_rect.bottom - m_rect.top - m_headerHeight + m_rowHeight - 1) / m_rowHeight);
}

int CTableModel::FullyVisibleRows() const {
  // The row height is 0 until Measure has run; the test avoids dividing by it.
  if (m_rowHeight <= 0) return 0;
  return std::max(0, (m_rect.bottom - m_rect.top - m_headerHeight) / m_rowHeight);
}

// Takes a visible index, not a row. With 10 visible rows and 4 that fit, the largest value is 6;
// when everything fits, last is 0 or negative and the outer max gives 0.
HRESULT CTableModel::SetFirstVisibleRow(int index) {
  int last = GetVisibleRowCount() - FullyVisibleRows();
  m_firstVisible = std::max(0, std::min(index, last));
  return S_OK;
}

HRESULT CTableModel::SetHorizontalOffset(int x) {
  m_offset = std::max(0, x);
  return S_OK;
}

// A row past the end selects the last one. A hidden row or a negative number has visible index -1,
// so it is stored without scrolling.
HRESULT CTableModel::Select(int row) {
  m_selected = row >= GetRowCount() ? GetRowCount() - 1 : row;
  int index = RowToVisibleIndex(m_selected);
  if (index > 0) {
    // At least one row counts as fitting, even when the rectangle is too low for a whole one. With
    // 4 fitting and the first at 0, selecting index 6 scrolls to 3, which shows 3 to 6.
    int fully = std::max(FullyVisibleRows(), 1);
    if (index < m_firstVisible) SetFirstVisibleRow(index);
    else if (index >= m_firstVisible + fully) SetFirstVisibleRow(index - fully + 1);
  }
  return S_OK;
}

// Measures the headers first and then the cells, each in its own font, and derives heights and
// widths from the maxima. Returning early on a failure leaves the columns partly updated.
HRESULT CTableModel::Measure(HANDLE target, BOOL onlyVisibleRows) {
  CDrawingContext dc(target);
  dc.SetFontKind(m_headerFontKind);
  dc.SetFontHeight(m_headerFontHeight);
  HRESULT hr;
  int headerTextHeight = 0;
  CSafeString text;
  for (int c = 0; c < GetColumnCount(); ++c) {
    int cx = 0, cy = 0;
    if (FAILED(hr = GetHeaderText(c, &text)) || FAILED(hr = dc.MeasureText(&cx, &cy, text, text.GetLength())))
      return hr;
    m_columns[c].headerWidth = cx;
    // Starts the maximum afresh, so a column can become narrower than at the last measurement.
    m_columns[c].cellWidth = 0;
    headerTextHeight = std::max(headerTextHeight, cy);
  }
  // Paint starts the header text 4 pixels down, so the 8 leave 4 above and 4 below the tallest
  // header.
  m_headerHeight = headerTextHeight + 8;
  dc.SetFontKind(m_cellFontKind);
  dc.SetFontHeight(m_cellFontHeight);
  int first = 0, end = GetVisibleRowCount();
  if (onlyVisibleRows) {
    first = m_firstVisible;
    // PartlyVisibleRows already sees the new header height but still the row height of the
    // previous measurement. While that is 0 the range is empty, and the height comes from the
    // blank measured below.
    end = std::min(end, first + PartlyVisibleRows());
  }
  int rowHeight = 0;
  for (int index = first; index < end; ++index) {
    int row = VisibleIndexToRow(index);
    // The row must be filled before its texts are read.
    if (RowNeedsFill(row) && FAILED(hr = FillRow(row))) return hr;
    for (int c = 0; c < GetColumnCount(); ++c) {
      int cx = 0, cy = 0;
      if (FAILED(hr = GetCellText(row, c, &text)) || FAILED(hr = dc.MeasureText(&cx, &cy, text, text.GetLength())))
        return hr;
      m_columns[c].cellWidth = std::max(m_columns[c].cellWidth, cx);
      rowHeight = std::max(rowHeight, cy);
    }
  }
  // No row was measured, or the texts had no height; a blank supplies the line height of the cell
  // font.
  if (rowHeight == 0) {
    int cx = 0;
    if (FAILED(hr = dc.MeasureText(&cx, &rowHeight, " ", 1))) return hr;
  }
  m_rowHeight = rowHeight;
  for (Column& column : m_columns) {
    // A header of 40 pixels over cells of at most 55 gives 63.
    column.naturalWidth = std::max(column.headerWidth, column.cellWidth) + 8;
    column.exactWidth = column.naturalWidth;
    // Fixed widths keep their pixel width, though exactWidth follows the measurement in each mode.
    if (m_sizingMode != kFixedWidths) column.width = column.naturalWidth;
  }
  return m_sizingMode == kFitted ? FitColumns() : S_OK;
}

// Shares the client width among the visible columns in proportion to exactWidth. Three equal
// columns in 100 pixels get 33, 33 and 34: fractions are cut off and the last visible column takes
// what is left, so the sum is exact. exactWidth itself stays unchanged, which keeps rounding from
// accumulating over repeated fits.
HRESULT CTableModel::FitColumns() {
  double sum = 0;
  int lastVisible = -1;
  for (int column : m_order)
    if (IsColumnVisible(column)) {
      sum += m_columns[column].exactWidth;
      lastVisible = column;
    }
  int client = m_rect.right - m_rect.left;
  // Without visible width or client area the old widths stay; the test also keeps the division
  // below from a zero sum.
  if (sum < 1 || client <= 0) return S_OK;
  int used = 0;
  for (int column : m_order) {
    if (!IsColumnVisible(column)) continue;
    if (column == lastVisible) {
      m_columns[column].width = client - used;
    } else {
      m_columns[column].width = static_cast<int>(client / sum * m_columns[column].exactWidth);
      used += m_columns[column].width;
    }
  }
  return S_OK;
}

int CTableModel::TotalVisibleWidth() {
  int total = 0;
  for (int column : m_order)
    if (IsColumnVisible(column)) total += m_columns[column].width;
  return total;
}

// Gives the screen x of a display position. One past a column yields that column's right border,
// which OnButtonUp uses, and the size of m_order yields the right end of the table.
int CTableModel::ColumnLeft(int position) {
  int x = m_rect.left - m_offset;
  for (int p = 0; p < position; ++p)
    if (IsColumnVisible(m_order[p])) x += m_columns[m_order[p]].width;
  return x;
}

// Draws the header, then the rows on screen, then the uncovered remainder, relying on the heights
// and widths of the last Measure. The first failing step ends the painting.
HRESULT CTableModel::Paint(HANDLE target) {
  CDrawingContext dc(target);
  HRESULT hr;
  CSafeString text;
  const int bottom = m_rect.bottom;
  // Header line.
  dc.SetFontKind(m_headerFontKind);
  dc.SetFontHeight(m_headerFontHeight);
  dc.SetBackColor(static_cast<LONG>(CDrawingContext::GetFaceColor()));
  dc.SetTextColor(0);
  int x = m_rect.left - m_offset;
  for (int column : m_order) {
    if (!IsColumnVisible(column)) continue;
    const Column& c = m_columns[column];
    int top = m_rect.top;
    if (FAILED(hr = GetHeaderText(column, &text))) return hr;
    // Centres the header but keeps it at least 1 pixel inside the column. At x 10 and width 100, a
    // text of 40 starts at 40; at width 30 it starts at 11.
    int textX = std::max(x + (c.width - c.headerWidth) / 2, x + 1);
    if (FAILED(hr = dc.DrawTextAt(textX, top + 4, x, top, c.width, m_headerHeight, text, text.GetLength())) ||
        FAILED(hr = dc.Draw3dFrame(x, top, x + c.width, top + m_headerHeight)))
      return hr;
    x += c.width;
  }
  // After the header loop x is the right end of the table, already shifted by the scroll offset.
  const int tableRight = x;
  // Rows.
  dc.SetFontKind(m_cellFontKind);
  dc.SetFontHeight(m_cellFontHeight);
  int y = m_rect.top + m_headerHeight;
  const int end = std::min(GetVisibleRowCount(), m_firstVisible + PartlyVisibleRows());
  for (int index = m_firstVisible; index < end; ++index) {
    int row = VisibleIndexToRow(index);
    if (RowNeedsFill(row) && FAILED(hr = FillRow(row))) return hr;
    // Either the per-row flags or the single selected row decides, never both.
    bool selected = HasSelectionFlags() ? IsRowSelected(row) != 0 : row == m_selected;
    x = m_rect.left - m_offset;
    for (int column : m_order) {
      if (!IsColumnVisible(column)) continue;
      const Column& c = m_columns[column];
      int mode = GetColumnAlignment(column);
      // Checked here because a derived table may supply its own mode.
      if (mode > 8 || mode < 0) return RecordError(E_UNEXPECTED);
      LONG back, color;
      if (selected) {
        back = GetSelectionColor();
        // Adds the three colour channels, at most 765, to choose a readable text colour. The
        // initial selection colour 0x800000 sums to 128 and gets white text; 0xC0C0C0 sums to 576
        // and gets black.
        int sum = (back & 0xFF) + ((back >> 8) & 0xFF) + ((back >> 16) & 0xFF);
        color = sum < 385 ? 0xFFFFFF : 0;
      } else {
        back = GetCellBackColor(row, column);
        color = GetCellTextColor(row, column);
      }
      dc.SetBackColor(back);
      if (FAILED(hr = dc.SetTextColor(color))) return hr;
      if (FAILED(hr = GetCellText(row, column, &text))) return hr;
      // The column's widest text would sit centred; the others align within that block.
      int inset = std::max(0, (c.width - 1 - c.cellWidth) / 2);
      dc.SetTextAlignment(mode);
      if (FAILED(hr = dc.DrawTextBlock(x + inset, y, c.width - 1 - 2 * inset, m_rowHeight - 1, text))) return hr;
      // The text block covers only the middle, so the strips beside it are filled separately. At
      // width 101 and cellWidth 60 the inset is 20: strips of 20 around a block of 60, plus 1
      // pixel for the grid line.
      if (inset > 0) {
        if (FAILED(hr = dc.FillRect(x, y, x + inset, y + m_rowHeight - 1)) ||
            FAILED(hr = dc.FillRect(x + c.width - 1 - inset, y, x + c.width - 1, y + m_rowHeight - 1)))
          return hr;
      }
      dc.SetPenColor(GetGridColor());
      // The last pixel column of each cell belongs to the grid, which is why text and fills stop
      // at width - 1.
      dc.MoveTo(x + c.width - 1, y);
      if (FAILED(hr = dc.LineTo(x + c.width - 1, y + m_rowHeight - 1))) return hr;
      x += c.width;
    }
    dc.SetPenColor(GetGridColor());
    dc.MoveTo(m_rect.left - m_offset, y + m_rowHeight - 1);
    if (FAILED(hr = dc.LineTo(tableRight - 1, y + m_rowHeight - 1))) return hr;
    if (selected && FAILED(hr = dc.DrawFocusFrame(m_rect.left - m_offset, y, tableRight, y + m_rowHeight - 1)))
      return hr;
    y += m_rowHeight;
  }
  // The rest of the rectangle.
  dc.SetBackColor(GetDefaultBackColor());
  if (tableRight < m_rect.right && FAILED(hr = dc.FillRect(tableRight, m_rect.top, m_rect.right, bottom))) return hr;
  // The area right of the table was filled over its full height above, so this part ends at the
  // table's right end.
  if (y < bottom && FAILED(hr = dc.FillRect(m_rect.left, y, std::min(tableRight, m_rect.right), bottom))) return hr;
  return S_OK;
}

// Covers all visible rows, not just those on screen. Columns A and B with one row 1, 2 give two
// lines of 5 bytes, so 10 is returned. No NUL is written or counted; a caller can ask for the size
// with null first.
int CTableModel::GetText(char* out) {
  std::string text;
  CSafeString value;
  // cellOf places a column's text in the shared value, which is then appended; tabs go only
  // between visible columns.
  auto appendLine = [&](auto cellOf) {
    bool firstCell = true;
    for (int column : m_order) {
      if (!IsColumnVisible(column)) continue;
      if (!firstCell) text += '\t';
      firstCell = false;
      cellOf(column);
      text += static_cast<const char*>(value);
    }
    text += "\r\n";
  };
  appendLine([&](int column) {
    GetHeaderText(column, &value);
    // A line break inside a header would split the heading line, so both characters become blanks.
    value.ReplaceChar('\r', ' ');
    value.ReplaceChar('\n', ' ');
  });
  for (int index = 0; index < GetVisibleRowCount(); ++index) {
    int row = VisibleIndexToRow(index);
    if (RowNeedsFill(row)) FillRow(row);
    appendLine([&](int column) { GetCellText(row, column, &value); });
  }
  if (out) std::memcpy(out, text.data(), text.size());
  return static_cast<int>(text.size());
}

// Columns are tried from the left, so where the grips of narrow columns overlap, the leftmost
// border wins.
int CTableModel::BorderAt(int x) {
  int right = m_rect.left - m_offset;
  for (int p = 0; p < static_cast<int>(m_order.size()); ++p) {
    if (!IsColumnVisible(m_order[p])) continue;
    right += m_columns[m_order[p]].width;
    if (x >= right - kBorderGrip && x <= right + kBorderGrip) return p;
  }
  return -1;
}

// tableX counts from the table's left end including the part scrolled away, so callers add
// m_offset. A right border belongs to the next column; past the last one the result is -1.
int CTableModel::ColumnPositionAt(int tableX) {
  int right = 0;
  for (int p = 0; p < static_cast<int>(m_order.size()); ++p) {
    if (!IsColumnVisible(m_order[p])) continue;
    right += m_columns[m_order[p]].width;
    if (tableX < right) return p;
  }
  return -1;
}

int CTableModel::HitTest(int x, int y) {
  // During a drag the answer stays the same wherever the pointer is.
  if (m_dragBorder >= 0) return kHitBorder;
  if (m_dragHeader >= 0) return kHitHeader;
  if (x < m_rect.left || x >= m_rect.right || y < m_rect.top || y >= m_rect.bottom) return kHitOutside;
  // Tested before the table's right end, because the grip of the last border reaches 2 pixels past
  // it.
  if (BorderAt(x) >= 0) return kHitBorder;
  if (x >= m_rect.left - m_offset + TotalVisibleWidth()) return kHitOutside;
  if (y < m_rect.top + m_headerHeight) return kHitHeader;
  return RowFromPoint(x, y) >= 0 ? kHitRows : kHitOutside;
}

int CTableModel::RowFromPoint(int x, int y) {
  if (x < m_rect.left || x >= m_rect.right || m_rowHeight <= 0) return -1;
  int rowsTop = m_rect.top + m_headerHeight;
  if (y < rowsTop || y >= m_rect.bottom) return -1;
  // With rows starting at 20, a height of 16 and first index 5, y 60 gives 5 + 40 / 16 = 7. Below
  // the last row the lookup returns -1.
  return VisibleIndexToRow(m_firstVisible + (y - rowsTop) / m_rowHeight);
}

CTableModel::ScrollInfo CTableModel::GetHorizontalScrollInfo() {
  return ScrollInfo{0, TotalVisibleWidth(), static_cast<int>(m_rect.right - m_rect.left), m_offset};
}

CTableModel::ScrollInfo CTableModel::GetRowScrollInfo() {
  return ScrollInfo{0, GetVisibleRowCount(), FullyVisibleRows(), m_firstVisible};
}

// The pen negates, so drawing again at the same m_dragX removes the line. m_dragX must therefore
// change only between an erasing and a new drawing.
HRESULT CTableModel::DrawDragLine(HANDLE target) {
  CDrawingContext dc(target);
  dc.SetPenColor(CDrawingContext::kNegate);
  dc.MoveTo(m_dragX, m_rect.top);
  return dc.LineTo(m_dragX, m_rect.bottom - 1);
}

// A border takes precedence over a header, and a header over a row. Only a click on a row repaints
// at once; both drags take effect in OnButtonUp.
HRESULT CTableModel::OnButtonDown(HANDLE target, int x, int y) {
  if (x < m_rect.left || x >= m_rect.right || y < m_rect.top || y >= m_rect.bottom) return S_OK;
  // A border is grabbed in the header line or on a row, not in the empty area below the rows.
  const bool inHeader = y < m_rect.top + m_headerHeight;
  int border = inHeader || RowFromPoint(x, y) >= 0 ? BorderAt(x) : -1;
  if (border >= 0 && m_sizingMode != kFixedWidths) {
    // In the fitted mode a border needs a visible column to its right to exchange width with.
    bool followed = false;
    for (int p = border + 1; p < static_cast<int>(m_order.size()); ++p)
      if (IsColumnVisible(m_order[p])) followed = true;
    if (m_sizingMode != kFitted || followed) {
      m_dragBorder = border;
      m_dragX = x;
      return DrawDragLine(target);
    }
  }
  if (inHeader) {
    // Right of the last column this is -1, so no drag starts.
    m_dragHeader = ColumnPositionAt(x - m_rect.left + m_offset);
    return S_OK;
  }
  int row = RowFromPoint(x, y);
  if (row >= 0 && row != m_selected) {
    Select(row);
    return Paint(target);
  }
  return S_OK;
}

HRESULT CTableModel::OnMouseMove(HANDLE target, int x, int) {
  if (m_dragBorder < 0) return S_OK;
  // Erases the line at the old place before m_dragX moves on.
  HRESULT hr = DrawDragLine(target);
  if (FAILED(hr)) return hr;
  m_dragX = x;
  return DrawDragLine(target);
}

// Applies a drag of delta pixels to the right border at a display position. setWidth updates
// exactWidth too, so a later FitColumns keeps the new proportions.
void CTableModel::ResizeByBorder(int position, int delta) {
  std::vector<int> before, after;  // visible columns left and right of the dragged one, in display order
  for (int p = 0; p < static_cast<int>(m_order.size()); ++p) {
    if (!IsColumnVisible(m_order[p]) || p == position) continue;
    (p < position ? before : after).push_back(m_order[p]);
  }
  auto setWidth = [&](int column, int width) {
    m_columns[column].width = width;
    m_columns[column].exactWidth = width;
  };
  int dragged = m_order[position];
  if (m_sizingMode == kResizable) {
    if (delta >= 0) {
      setWidth(dragged, m_columns[dragged].width + delta);
      return;
    }
    // A delta of -50 on a column of 40 takes 32 from it, leaving the minimum of 8, and asks the
    // left neighbours, nearest first, for the other 18. What they cannot give is dropped.
    int need = -delta;
    int own = std::min(need, std::max(0, m_columns[dragged].width - kMinimumWidth));
    setWidth(dragged, m_columns[dragged].width - own);
    need -= own;
    for (auto it = before.rbegin(); it != before.rend() && need > 0; ++it) {
      int take = std::min(need, std::max(0, m_columns[*it].width - kMinimumWidth));
      setWidth(*it, m_columns[*it].width - take);
      need -= take;
    }
    return;
  }
  // Fitted: the total width stays.
  auto shareOut = [&](const std::vector<int>& columns, int amount, bool remainderLast) {
    if (columns.empty()) return;
    // Taking 10 pixels from 3 columns means 3 each and 1 left over, which goes to the last or
    // first column so that the total is exact.
    int each = amount / static_cast<int>(columns.size());
    int remainder = amount - each * static_cast<int>(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
      bool getsRemainder = remainderLast ? i + 1 == columns.size() : i == 0;
      setWidth(columns[i], m_columns[columns[i]].width - each - (getsRemainder ? remainder : 0));
    }
  };
  if (delta > 0) {
    // The dragged column gains delta and the columns to its right lose the same amount together.
    setWidth(dragged, m_columns[dragged].width + delta);
    shareOut(after, delta, true);
  } else if (delta < 0 && !after.empty()) {
    std::vector<int> narrowed = before;
    narrowed.push_back(dragged);
    shareOut(narrowed, -delta, false);
    // delta is negative, so the right neighbour gains all that the dragged column and those left
    // of it give up.
    setWidth(after.front(), m_columns[after.front()].width - delta);
  }
}

HRESULT CTableModel::OnButtonUp(HANDLE target, int x, int) {
  bool changed = false;
  HRESULT hr = S_OK;
  if (m_dragBorder >= 0) {
    // Takes the line away before widths change or the table is repainted.
    hr = DrawDragLine(target);
    // Pointer and old border are both converted to table coordinates, so their difference is the
    // width change: border at 100, pointer at 130, delta 30.
    int position = std::clamp(x, static_cast<int>(m_rect.left) + 3, static_cast<int>(m_rect.right)) - m_rect.left + m_offset;
    int oldRight = ColumnLeft(m_dragBorder + 1) - m_rect.left + m_offset;
    int delta = position - oldRight;
    if (delta != 0) {
      ResizeByBorder(m_dragBorder, delta);
      changed = true;
    }
  } else if (m_dragHeader >= 0) {
    int tableX = x - m_rect.left + m_offset;
    int under = ColumnPositionAt(tableX);
    if (under >= 0) {
      int left = ColumnLeft(under) - m_rect.left + m_offset;
      // The half under the pointer chooses the side. Dragging position 3 onto 1 ends at 1 on the
      // left half and 2 on the right; dragging 0 onto 2 ends at 1 or 2 respectively.
      bool rightHalf = tableX >= left + m_columns[m_order[under]].width / 2;
      int targetPosition = under;
      int last = static_cast<int>(m_order.size()) - 1;
      if (under < m_dragHeader && rightHalf && under < last) targetPosition = under + 1;
      if (under > m_dragHeader && !rightHalf && under > 0) targetPosition = under - 1;
      if (targetPosition != m_dragHeader) {
        hr = MoveColumn(m_dragHeader, targetPosition);
        changed = SUCCEEDED(hr);
      }
    }
  }
  // The drag ends before the error check, so a failed drawing does not leave it active.
  m_dragBorder = -1;
  m_dragHeader = -1;
  if (FAILED(hr)) return hr;
  return changed ? Paint(target) : S_OK;
}

HRESULT CTableModel::OnDoubleClick(HANDLE target, int x, int y) {
  if (m_sizingMode != kResizable || y < m_rect.top || y >= m_rect.bottom) return S_OK;
  int border = BorderAt(x);
  if (border < 0) return S_OK;
  int column = m_order[border];
  // Uses the natural width found by the last Measure.
  SetColumnWidth(column, m_columns[column].naturalWidth);
  int end = m_rect.left - m_offset + TotalVisibleWidth();
  int middle = (m_rect.left + m_rect.right) / 2;
  // If narrowing leaves the table's end left of the middle, the table scrolls back. With a middle
  // of 200, an end of 120 and an offset of 300, the offset becomes 220; it stops at 0.
  if (end < middle) m_offset = std::max(0, m_offset - (middle - end));
  return Paint(target);
}
