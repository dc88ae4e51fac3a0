/*
 * Stores the cells row by row in one vector, with bounds checked on both reading and writing.
 */
#include "dataserver/views/analysis/StringMatrix.h"

#include <new>

bool CStringMatrix::Allocate(int rows, int columns) {
  Free();
  // The old cells are already gone here. A zero dimension succeeds as an empty matrix; otherwise a
  // negative one fails.
  if (rows <= 0 || columns <= 0) return rows == 0 || columns == 0;
  try {
    m_cells.assign(static_cast<size_t>(rows) * columns, std::string());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only after the cells exist, so a failed allocation leaves 0 x 0.
  m_rows = rows, m_columns = columns;
  return true;
}

void CStringMatrix::Zero() {
  for (std::string& cell : m_cells) cell.clear();
}

void CStringMatrix::Free() {
  m_cells.clear();
  m_rows = m_columns = 0;
}

const std::string& CStringMatrix::At(int row, int column) const {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return m_empty;
  // With 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7.
  return m_cells[static_cast<size_t>(row) * m_columns + column];
}

bool CStringMatrix::Set(int row, int column, const std::string& text) {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return false;
  try {
    m_cells[static_cast<size_t>(row) * m_columns + column] = text;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
