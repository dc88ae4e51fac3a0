/*
 * Keeps the texts row by row in one flat array, so with 4 columns cell (2, 1) is element 9. Resize
 * sets the counts only after the array has its size, so a failure leaves 0 x 0.
 */
#include "diagram/render/StringGrid.h"

bool CStringGrid::Resize(int rows, int columns) {
  m_cells.SetSize(0);
  m_rows = m_columns = 0;
  if (rows <= 0 || columns <= 0) return true;
  if (!m_cells.SetSize(rows * columns)) return false;
  m_rows = rows;
  m_columns = columns;
  return true;
}

const CSafeString& CStringGrid::Cell(int row, int column) const {
  if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) return m_cells.GetAt(-1);
  return m_cells.GetAt(row * m_columns + column);
}

bool CStringGrid::SetCell(int row, int column, const CSafeString& text) {
  if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) return false;
  m_cells.GetAt(row * m_columns + column) = text;
  return true;
}
