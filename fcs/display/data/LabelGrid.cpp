/*
 * Keeps texts in rows and cells that come into being on the first write to them. Resizing only
 * adds null entries, so gaps cost no text object and the readers must tell a gap from an index
 * outside the table.
 */
#include "fcs/display/data/LabelGrid.h"

#include <new>

BOOL CLabelRow::SetCell(int column, const char* text) {
  if (column < 0) return FALSE;
  try {
    if (column >= GetCount()) m_cells.resize(static_cast<size_t>(column) + 1);
    if (!m_cells[column]) m_cells[column] = std::make_unique<CSafeString>();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return m_cells[column]->Assign(text) ? TRUE : FALSE;
}

const CSafeString* CLabelRow::GetCell(int column) const {
  return column >= 0 && column < GetCount() ? m_cells[column].get() : nullptr;
}

BOOL CLabelGrid::SetLabel(int row, int column, const char* text) {
  if (row < 0 || column < 0) return FALSE;
  try {
    if (row >= GetRowCount()) m_rows.resize(static_cast<size_t>(row) + 1);
    // If this allocation fails after the resize, the row stays null and reads as empty.
    if (!m_rows[row]) m_rows[row] = std::make_unique<CLabelRow>();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return m_rows[row]->SetCell(column, text);
}

BOOL CLabelGrid::GetLabel(CSafeString& text, int row, int column) const {
  if (row < 0 || column < 0 || row >= GetRowCount()) return FALSE;
  const CLabelRow* line = m_rows[row].get();
  if (!line) {
    text.Empty();
    return TRUE;
  }
  // A row written only at column 2 answers an empty text for columns 0 and 1, but FALSE for column
  // 3.
  if (column >= line->GetCount()) return FALSE;
  const CSafeString* cell = line->GetCell(column);
  if (!cell) {
    text.Empty();
    return TRUE;
  }
  return text.Assign(*cell) ? TRUE : FALSE;
}

int CLabelGrid::GetColumnCount(int row) const {
  if (row < 0 || row >= GetRowCount() || !m_rows[row]) return 0;
  return m_rows[row]->GetCount();
}
