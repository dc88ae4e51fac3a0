#pragma once
// CToolbarGrid: the grid rule of the toolbar control. From the buttons'
// natural sizes it computes the size the strip needs and each button's
// rectangle in a client area; the buttons grow with the window but never
// shrink below their natural grid, and the last column and row reach the
// window's edges. Pure computation, no window.
#include <vector>

#include "platform/win/WinUser.h"

class CToolbarGrid {
 public:
  struct Cell {
    SIZE natural{};  // pixels; empty for a hidden button
    bool hidden = false;
    bool separator = false;
  };

  // Rows and columns below 1 act as 1.
  CToolbarGrid(const std::vector<Cell>& cells, int rows, int columns, bool columnFirst);

  SIZE NeededSize() const { return m_needed; }
  // The rectangle of cell `index` in the client rectangle; empty for a
  // hidden cell.
  RECT CellRect(int index, const RECT& client) const;

 private:
  int Extent(const Cell& cell, bool alongY) const;

  std::vector<Cell> m_cells;
  int m_rows, m_columns;
  bool m_columnFirst;
  int m_cellWidth = 0, m_cellHeight = 0, m_visible = 0;
  SIZE m_needed{};
};
