/*
 * Computes button rectangles in two steps: the constructor finds the common cell size, the visible
 * count and the needed size, and CellRect later scales grid edges to the client area. A single row
 * or column adds up extents, so separators keep their own size there; a true grid uses equal
 * cells. Hidden cells take no place. Edges are scaled rather than sizes, so neighbours share the
 * same truncated edge and leave no gap.
 */
#include "dataserver/toolbars/controls/ToolbarGrid.h"

#include <algorithm>

namespace {

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
int Scale(int value, double factor) { return static_cast<int>(value * factor); }

}  // namespace

CToolbarGrid::CToolbarGrid(const std::vector<Cell>& cells, int rows, int columns, bool columnFirst)
    : m_cells(cells), m_rows(std::max(rows, 1)), m_columns(std::max(columns, 1)), m_columnFirst(columnFirst) {
  for (const Cell& c : m_cells) {
    m_cellWidth = std::max<int>(m_cellWidth, c.natural.cx);
    m_cellHeight = std::max<int>(m_cellHeight, c.natural.cy);
    if (!c.hidden) ++m_visible;
  }
  if (m_columnFirst && m_columns == 1) {
    int height = 0;
    for (const Cell& c : m_cells)
      if (!c.hidden) height += Extent(c, true);
    m_needed = SIZE{m_cellWidth, height};
  } else if (m_columnFirst) {
    m_needed = SIZE{m_columns * m_cellWidth, CeilDiv(m_visible, m_columns) * m_cellHeight};
  } else if (m_rows == 1) {
    int width = 0;
    for (const Cell& c : m_cells)
      if (!c.hidden) width += Extent(c, false);
    m_needed = SIZE{width, m_cellHeight};
  } else {
    m_needed = SIZE{std::min(m_columns, m_visible) * m_cellWidth, CeilDiv(m_visible, m_columns) * m_cellHeight};
  }
}

int CToolbarGrid::Extent(const Cell& cell, bool alongY) const {
  if (cell.separator) return alongY ? cell.natural.cy : cell.natural.cx;
  return alongY ? m_cellHeight : m_cellWidth;
}

RECT CToolbarGrid::CellRect(int index, const RECT& client) const {
  if (index < 0 || index >= static_cast<int>(m_cells.size()) || m_cells[index].hidden) return RECT{0, 0, 0, 0};
  // The factor never falls below 1: a client of 80 for a needed 51 gives about 1.57, while one of
  // 30 gives 1.0 and cells run past the edge. The client's right and bottom serve as its size, so
  // it is taken to start at 0,0.
  auto stretch = [](int edge, int needed) {
    if (needed < 1) return 1.0;
    const double q = static_cast<double>(edge) / needed;
    return q >= 1.0 ? q : 1.0;
  };
  const double sx = stretch(client.right, m_needed.cx), sy = stretch(client.bottom, m_needed.cy);
  int v = 0, before = 0, lastVisible = -1;
  for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) {
    if (m_cells[i].hidden) continue;
    lastVisible = i;
  }
  const bool alongY = m_columnFirst;
  // Hidden cells before this one count neither as a slot nor as length, so later buttons close the
  // hole.
  for (int i = 0; i < index; ++i) {
    if (m_cells[i].hidden) continue;
    ++v;
    before += Extent(m_cells[i], alongY);
  }
  const Cell& cell = m_cells[index];
  if (m_columnFirst && m_columns == 1) {
    RECT r{client.left, Scale(before, sy), client.right, Scale(before + Extent(cell, true), sy)};
    // Truncation in Scale can leave the last edge short of the window, so it is set to the
    // client's own edge.
    if (index == lastVisible) r.bottom = client.bottom;
    return r;
  }
  if (!m_columnFirst && m_rows == 1) {
    RECT r{Scale(before, sx), client.top, Scale(before + Extent(cell, false), sx), client.bottom};
    if (index == lastVisible) r.right = client.right;
    return r;
  }
  int column, row;
  bool lastRow;
  if (m_columnFirst) {
    // The cell asked for is visible, so perColumn is at least 1. With 7 visible cells in 3 columns
    // it is 3, and slot 4 lands in column 1, row 1.
    const int perColumn = CeilDiv(m_visible, m_columns);
    column = v / perColumn, row = v % perColumn;
    lastRow = row == perColumn - 1;
  } else {
    column = v % m_columns, row = v / m_columns;
    lastRow = row == m_rows - 1;
  }
  RECT r{Scale(column * m_cellWidth, sx), Scale(row * m_cellHeight, sy), Scale((column + 1) * m_cellWidth, sx),
         Scale((row + 1) * m_cellHeight, sy)};
  if (lastRow) r.bottom = client.bottom;
  if (column == m_columns - 1) r.right = client.right;
  return r;
}
