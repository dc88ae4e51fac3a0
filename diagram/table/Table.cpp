/*
 * Holds the contents and view state of a table: column records, cell texts and colours, selection,
 * current row and scroll position. Two mappings lie between data and display: m_displayOrder lists
 * column indexes from left to right, and a pair of row maps, rebuilt when the row count or a row's
 * use changes, leaves out unused rows. Cell texts, colours and flags sit in vectors that grow when
 * written, and reading past their end yields a default. Measuring and the tabbed export fetch text
 * through GetCellText, and the export also through GetHeadingText, so a derived class can supply
 * its own.
 */
#include "diagram/table/Table.h"

#include <algorithm>
#include <new>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"

namespace {

// Stands in for columns outside the table, so that Column can return a reference in every case.
const CTableColumn& DefaultColumn() {
  static const CTableColumn column;
  return column;
}

const CSafeString& EmptyText() {
  static const CSafeString empty;
  return empty;
}

// Lengthens but does not shorten; fill is the value that existing readers assume for missing
// entries, 1 for used rows and 0 for selection. Returns false when memory runs out, leaving the
// array as it was.
template <class T>
bool GrowTo(std::vector<T>& array, size_t size, const T& fill) {
  if (array.size() >= size) return true;
  try {
    array.resize(size, fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Flattens the line breaks of a heading for the one-line export.
std::string OneLine(const char* text) {
  std::string line = text ? text : "";
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

}  // namespace

// Cell texts, colours and row-use flags are not cut here, so they show again if the table shrinks
// and later grows back.
HRESULT CTable::SetSize(LONG rows, LONG columns) {
  if (rows < 0 || columns < 0 || rows > kLargest || columns > kLargest) return RecordError(E_INVALIDARG);
  m_horizontalOffset = 0;
  const LONG before = GetColumnCount();
  try {
    if (columns > before) {
      // New columns join at the right end of the display order, whatever order the user gave the
      // others.
      for (LONG p = static_cast<LONG>(m_displayOrder.size()); p < columns; ++p) m_displayOrder.push_back(p);
      m_columns.resize(static_cast<size_t>(columns));
    } else if (columns < before) {
      m_columns.resize(static_cast<size_t>(columns));
      // Keep the order of the columns that stay and leave out the removed
      // ones, so the display order names every kept column once.
      std::vector<LONG> kept;
      // For example, order 2, 0, 3, 1 cut to three columns becomes 2, 0, 1.
      for (LONG column : m_displayOrder)
        if (column < columns && std::find(kept.begin(), kept.end(), column) == kept.end()) kept.push_back(column);
      for (LONG column = 0; column < columns; ++column)
        if (std::find(kept.begin(), kept.end(), column) == kept.end()) kept.push_back(column);
      m_displayOrder.swap(kept);
      // Lets a derived class drop its own column data; m_columns already has the new length at
      // this point.
      ColumnsRemoved(columns);
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  // The new maps must stand before the current row and scroll position are set again, since both
  // are worked out from them. If this fails, m_rows keeps the old count to match the old maps.
  if (HRESULT hr = RebuildRowMap(rows); FAILED(hr)) return hr;
  m_rows = rows;
  // Setting both values to themselves runs their limits against the new size: current row 9 in a
  // table cut to 5 rows becomes 4, and in an empty table -1.
  SetCurrentDataRow(m_currentRow);
  SetFirstVisibleRow(m_firstVisibleRow);
  return S_OK;
}

// Builds both maps in local vectors and swaps them in at the end, so running out of memory leaves
// the old pair intact and matching.
HRESULT CTable::RebuildRowMap(LONG rows) {
  std::vector<LONG> dataToDisplay, displayToData;
  try {
    dataToDisplay.resize(static_cast<size_t>(rows));
    for (LONG i = 0; i < rows; ++i) {
      // An unused row gets the position of the next used one. With three rows and the middle one
      // unused, the data-to-display map is 0, 1, 1 and the display-to-data map 0, 2. Unused rows
      // at the end map to one past the last display row.
      dataToDisplay[static_cast<size_t>(i)] = static_cast<LONG>(displayToData.size());
      const bool used = static_cast<size_t>(i) >= m_useRow.size() || m_useRow[static_cast<size_t>(i)] != 0;
      if (used) displayToData.push_back(i);
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  m_dataToDisplay.swap(dataToDisplay);
  m_displayToData.swap(displayToData);
  return S_OK;
}

HRESULT CTable::SetUseRow(LONG row, BOOL use) {
  if (RowOutside(row)) return RecordError(E_INVALIDARG);
  // Compares truth values, so that any nonzero use counts as the same, and spares the rebuild over
  // all rows when nothing changes.
  if ((GetUseRow(row) != 0) == (use != 0)) return S_OK;
  if (!GrowTo(m_useRow, static_cast<size_t>(row) + 1, 1)) return RecordOutOfMemory();
  m_useRow[static_cast<size_t>(row)] = use ? 1 : 0;
  return RebuildRowMap(m_rows);
}

BOOL CTable::GetUseRow(LONG row) const {
  if (RowOutside(row)) return FALSE;
  return static_cast<size_t>(row) >= m_useRow.size() || m_useRow[static_cast<size_t>(row)] != 0;
}

// Returns -1 for a position outside the displayed rows.
LONG CTable::DisplayRowToDataRow(LONG displayRow) const {
  if (displayRow < 0 || static_cast<size_t>(displayRow) >= m_displayToData.size()) return -1;
  return m_displayToData[static_cast<size_t>(displayRow)];
}

LONG CTable::DataRowToDisplayRow(LONG dataRow) const {
  if (dataRow < 0 || static_cast<size_t>(dataRow) >= m_dataToDisplay.size()) return -1;
  return m_dataToDisplay[static_cast<size_t>(dataRow)];
}

// For reading only: a column outside the table gives default settings instead of an error. Writers
// check ColumnOutside or use ColumnRecord, which returns null there.
const CTableColumn& CTable::Column(LONG column) const {
  return ColumnOutside(column) ? DefaultColumn() : m_columns[static_cast<size_t>(column)];
}

// The pointer goes into m_columns, so a later SetSize that changes the column count can leave it
// dangling.
CTableColumn* CTable::ColumnRecord(LONG column) {
  return ColumnOutside(column) ? nullptr : &m_columns[static_cast<size_t>(column)];
}

HRESULT CTable::SetHeadingText(LONG column, const char* text) {
  if (ColumnOutside(column)) return RecordError(E_INVALIDARG);
  CSafeString& heading = m_columns[static_cast<size_t>(column)].HeadingText;
  if (!text || !*text) {
    heading.Empty();
    return S_OK;
  }
  return heading.Assign(text) ? S_OK : RecordOutOfMemory();
}

// Only a negative column is an error; one past the end gives the default record's heading.
HRESULT CTable::GetHeadingText(LONG column, CSafeString* text) {
  if (column < 0) return RecordError(E_INVALIDARG);
  *text = Column(column).HeadingText;
  return S_OK;
}

HRESULT CTable::SetUseColumn(LONG column, BOOL use) {
  if (ColumnOutside(column)) return RecordError(E_INVALIDARG);
  m_columns[static_cast<size_t>(column)].Use = use;
  return S_OK;
}

BOOL CTable::GetUseColumn(LONG column) const { return ColumnOutside(column) ? FALSE : Column(column).Use; }

HRESULT CTable::SetColumnTextAlign(LONG column, LONG align) {
  if (ColumnOutside(column)) return RecordError(E_INVALIDARG);
  m_columns[static_cast<size_t>(column)].TextAlign = align;
  return S_OK;
}

LONG CTable::GetColumnTextAlign(LONG column) const { return Column(column).TextAlign; }

// The given width also becomes the weight. FitColumns scales from the weight and rewrites only the
// width, so repeated fitting does not pile up rounding errors.
HRESULT CTable::SetColumnWidth(LONG column, LONG width) {
  if (ColumnOutside(column)) return RecordError(E_INVALIDARG);
  CTableColumn& record = m_columns[static_cast<size_t>(column)];
  if (width < 0) width = 0;  // a negative width would break the column sums
  record.Width = width;
  record.Weight = width;
  return S_OK;
}

LONG CTable::GetColumnWidth(LONG column) const { return Column(column).Width; }

// Mode 2 fits the columns at once; switching to another mode leaves the widths as they are.
void CTable::SetColumnArrangeMode(LONG mode) {
  ColumnArrangeMode = mode;
  if (mode == 2) FitColumns();
}

// Both arguments are display positions, not column indexes, and the moved column ends exactly at
// position to. Moving from 0 to 2 in order 0, 1, 2, 3 gives 1, 2, 0, 3.
HRESULT CTable::MoveColumn(LONG to, LONG from) {
  const LONG count = GetColumnCount();
  if (to < 0 || to >= count || from < 0 || from >= count) return RecordError(E_INVALIDARG);
  if (to == from) return S_OK;
  const LONG moved = m_displayOrder[static_cast<size_t>(from)];
  m_displayOrder.erase(m_displayOrder.begin() + from);
  // Needs no new memory, since erase has just freed one place in the vector, so no bad_alloc has
  // to be caught here.
  m_displayOrder.insert(m_displayOrder.begin() + to, moved);
  return S_OK;
}

// Adds up in 64 bits and limits the result, so many wide columns cannot overflow LONG.
LONG CTable::GetTotalWidth() const {
  long long total = 0;
  for (LONG column : m_displayOrder)
    if (Column(column).Use) total += Column(column).Width;
  return static_cast<LONG>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
}

LONG CTable::GetOptimalTotalWidth() const {
  long long total = 0;
  for (LONG column : m_displayOrder)
    if (Column(column).Use) total += Column(column).OptimalWidth;
  return static_cast<LONG>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
}

// Shares the client width among the used columns by weight. Does nothing when the weights add up
// to less than 1 or there is no width to share, which also rules out a division by zero.
void CTable::FitColumns() {
  double weights = 0.0;
  LONG last = -1;
  for (LONG column : m_displayOrder)
    if (Column(column).Use) weights += Column(column).Weight, last = column;
  const LONG clientWidth = ClientRight - ClientLeft;
  if (weights < 1.0 || clientWidth <= 0 || m_columns.empty()) return;
  const double factor = clientWidth / weights;
  for (LONG column : m_displayOrder) {
    CTableColumn& record = m_columns[static_cast<size_t>(column)];
    record.Width = static_cast<LONG>(factor * record.Weight);
  }
  // Cutting to whole pixels loses a few, and the last used column takes them: three equal weights
  // in 100 pixels give 33, 33 and 34.
  if (last >= 0) m_columns[static_cast<size_t>(last)].Width += clientWidth - GetTotalWidth();
}

// The cell need not lie within the current size, so text may be stored before the table grows.
// Each row has its own length, and null or empty text clears the cell.
HRESULT CTable::SetCellText(LONG row, LONG column, const char* text) {
  if (row < 0 || column < 0 || row > kLargest || column > kLargest) return RecordError(E_INVALIDARG);
  try {
    if (m_cellTexts.size() <= static_cast<size_t>(row)) m_cellTexts.resize(static_cast<size_t>(row) + 1);
    auto& cells = m_cellTexts[static_cast<size_t>(row)];
    if (cells.size() <= static_cast<size_t>(column)) cells.resize(static_cast<size_t>(column) + 1);
    CSafeString& cell = cells[static_cast<size_t>(column)];
    if (!text || !*text) cell.Empty();
    else if (!cell.Assign(text)) return RecordOutOfMemory();
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

// A cell that was not written is empty text, not an error, since rows and their cells exist only
// as far as something was stored.
HRESULT CTable::GetCellText(LONG row, LONG column, CSafeString* text) {
  if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_cellTexts.size() ||
      static_cast<size_t>(column) >= m_cellTexts[static_cast<size_t>(row)].size()) {
    *text = EmptyText();
    return S_OK;
  }
  *text = m_cellTexts[static_cast<size_t>(row)][static_cast<size_t>(column)];
  return S_OK;
}

// Serves both colour tables. Cells skipped while a row grows get -1, meaning no colour of their
// own; storing -1 likewise returns a cell to the table's colour.
HRESULT CTable::SetCellColour(std::vector<std::vector<LONG>>& cells, LONG row, LONG column, LONG colour) {
  if (row < 0 || column < 0 || row > kLargest || column > kLargest) return RecordError(E_INVALIDARG);
  try {
    if (cells.size() <= static_cast<size_t>(row)) cells.resize(static_cast<size_t>(row) + 1);
    auto& line = cells[static_cast<size_t>(row)];
    if (line.size() <= static_cast<size_t>(column)) line.resize(static_cast<size_t>(column) + 1, -1);
    line[static_cast<size_t>(column)] = colour;
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

LONG CTable::CellColour(const std::vector<std::vector<LONG>>& cells, LONG row, LONG column) {
  if (row < 0 || column < 0 || static_cast<size_t>(row) >= cells.size()) return -1;
  const auto& line = cells[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < line.size() ? line[static_cast<size_t>(column)] : -1;
}

HRESULT CTable::SetCellFillColor(LONG row, LONG column, LONG colour) {
  return SetCellColour(m_cellFillColors, row, column, colour);
}

HRESULT CTable::SetCellTextColor(LONG row, LONG column, LONG colour) {
  return SetCellColour(m_cellTextColors, row, column, colour);
}

// Looks up the table's colour at each call, so changing it shows in cells that have none of their
// own.
LONG CTable::GetCellFillColor(LONG row, LONG column) const {
  const LONG colour = CellColour(m_cellFillColors, row, column);
  return colour == -1 ? GetFillColor() : colour;
}

LONG CTable::GetCellTextColor(LONG row, LONG column) const {
  const LONG colour = CellColour(m_cellTextColors, row, column);
  return colour == -1 ? GetTextColor() : colour;
}

HRESULT CTable::SetRowSelected(LONG row, BOOL selected) {
  if (RowOutside(row)) return RecordError(E_INVALIDARG);
  const bool now = IsRowSelected(row) != 0;
  // Only a real change may go on, because m_selectedCount moves by one below; selecting the same
  // row twice would otherwise count it twice.
  if (now == (selected != 0)) return S_OK;
  if (!GrowTo(m_selected, static_cast<size_t>(row) + 1, 0)) return RecordOutOfMemory();
  m_selected[static_cast<size_t>(row)] = selected ? 1 : 0;
  m_selectedCount += selected ? 1 : -1;
  return S_OK;
}

BOOL CTable::IsRowSelected(LONG row) const {
  if (row < 0 || static_cast<size_t>(row) >= m_selected.size()) return FALSE;
  return m_selected[static_cast<size_t>(row)];
}

// The flags and the count must be reset together; an emptied list reads as nothing selected.
void CTable::DeselectAllRows() {
  m_selected.clear();
  m_selectedCount = 0;
}

// A row cut off at the bottom does not count: 175 pixels below the heading at a row height of 30
// give 5.
LONG CTable::FullyVisibleRowCount() const {
  if (RowHeight <= 0) return 0;
  const LONG rows = (ClientBottom - HeadingHeight - ClientTop) / RowHeight;
  return rows < 0 ? 0 : rows;
}

// Scrolls no further than needed. With 5 full rows, first row 3 and the current row at position
// 12, the lowest allowed first row is 8, so rows 8 to 12 show. Without a current row the scroll
// position stays.
void CTable::BringIntoView() {
  const LONG d = DataRowToDisplayRow(m_currentRow);
  if (d < 0) return;
  if (m_firstVisibleRow > d) m_firstVisibleRow = d;
  const LONG lowest = d - FullyVisibleRowCount() + 1;
  if (m_firstVisibleRow < lowest) m_firstVisibleRow = lowest;
  if (m_firstVisibleRow < 0) m_firstVisibleRow = 0;
}

void CTable::SetCurrentDataRow(LONG row) {
  // A negative row is kept as given: no row is current.
  m_currentRow = row >= m_rows ? m_rows - 1 : row;
  BringIntoView();
}

// A position past the end selects the last displayed row; a negative one, or a table with no
// displayed rows, leaves no row current.
void CTable::SetCurrentDisplayRow(LONG displayRow) {
  const LONG count = GetNumberDisplayRows();
  const LONG d = displayRow < count ? displayRow : count - 1;
  m_currentRow = d < 0 ? -1 : DisplayRowToDataRow(d);
  BringIntoView();
}

// Stops scrolling where the last page is full: 20 displayed rows with 6 fitting allow at most 14.
// If all rows fit, the limit is negative and 0 is used.
void CTable::SetFirstVisibleRow(LONG displayRow) {
  const LONG highest = GetNumberDisplayRows() - FullyVisibleRowCount();
  if (displayRow > highest) displayRow = highest;
  m_firstVisibleRow = displayRow < 0 ? 0 : displayRow;
}

// Widens the given size and does not reset it, so callers set both values to zero before the first
// text.
HRESULT CTable::MeasureText(CDrawContext& dc, const CSafeString& text, LONG* width, LONG* height) {
  int w = 0, h = 0;
  if (HRESULT hr = dc.MeasureTextBlock(&w, &h, text); FAILED(hr)) return hr;
  *width = std::max<LONG>(*width, w);
  *height = std::max<LONG>(*height, h);
  return S_OK;
}

HRESULT CTable::MeasureColumn(CDrawContext& dc, LONG column, LONG* width, LONG* height) {
  *width = *height = 0;
  if (ColumnOutside(column)) return S_OK;
  // Goes over data rows, so rows not in use also count towards the width. The heading is not
  // included.
  for (LONG row = 0; row < m_rows; ++row) {
    CSafeString text;
    if (HRESULT hr = GetCellText(row, column, &text); FAILED(hr)) return hr;
    if (HRESULT hr = MeasureText(dc, text, width, height); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Writes the used columns in display order and the displayed rows, with tabs between fields and CR
// LF after each line. Line breaks are flattened in headings but not in cells.
HRESULT CTable::GetTabbedText(CSafeString* text) {
  std::string out;
  try {
    bool first = true;
    for (LONG column : m_displayOrder) {
      if (!GetUseColumn(column)) continue;
      CSafeString heading;
      if (HRESULT hr = GetHeadingText(column, &heading); FAILED(hr)) return hr;
      // A flag decides about the tab, not whether text was written, so an empty first field still
      // keeps its place.
      if (!first) out += '\t';
      out += OneLine(heading);
      first = false;
    }
    out += "\r\n";
    for (LONG d = 0; d < GetNumberDisplayRows(); ++d) {
      const LONG row = DisplayRowToDataRow(d);
      first = true;
      for (LONG column : m_displayOrder) {
        if (!GetUseColumn(column)) continue;
        CSafeString cell;
        if (HRESULT hr = GetCellText(row, column, &cell); FAILED(hr)) return hr;
        if (!first) out += '\t';
        out += static_cast<const char*>(cell);
        first = false;
      }
      out += "\r\n";
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  // One more than the text length leaves room for the closing zero, which ReleaseBuffer does not
  // count.
  char* buffer = text->GetBuffer(static_cast<int>(out.size()) + 1);
  if (!buffer) return RecordOutOfMemory();
  std::copy(out.begin(), out.end(), buffer);
  buffer[out.size()] = 0;
  text->ReleaseBuffer(static_cast<int>(out.size()));
  return S_OK;
}
