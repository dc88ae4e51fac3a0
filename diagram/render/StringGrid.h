#pragma once
// CStringGrid: rows x columns texts. Resizing empties every cell; a cell
// outside the grid reads as an empty text.
#include <cstddef>
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"

class CStringGrid {
 public:
  // false without memory (the grid is then empty).
  bool Resize(int rows, int columns);
  int Rows() const { return m_rows; }
  int Columns() const { return m_columns; }
  bool IsEmpty() const { return m_rows == 0 || m_columns == 0; }
  const CSafeString& Cell(int row, int column) const;
  bool SetCell(int row, int column, const CSafeString& text);

 private:
  int m_rows = 0, m_columns = 0;
  CDynObjectArray<CSafeString> m_cells;
};
