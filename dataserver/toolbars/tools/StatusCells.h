#pragma once
// CStatusCells: the cells of the scan and system information window with
// what each last showed. Taking a new layout marks only the cells whose
// text, place, look or bar length changed; painting draws the marked ones.
// An unchanged layout paints nothing.
//
// Owner: the status window; UI thread only.
#include <vector>

#include "dataserver/toolbars/tools/StatusLayout.h"

// The mode cell's green lamp (a bitmap resource of the module).
inline constexpr int kStatusLampPicture = 1089;

class CStatusCells {
 public:
  // Takes the new cells; the number of cells that must be drawn.
  int Take(const std::vector<StatusCellSpec>& cells);
  // Draws the marked cells (selector cells are the caller's) and clears the
  // marks; the number drawn.
  int Paint(HDC dc);
  // Forgets what was shown: every cell is drawn at the next Take.
  void Clear() { m_cells.clear(); }
  int GetCount() const { return static_cast<int>(m_cells.size()); }
  const StatusCellSpec& GetAt(int index) const { return m_cells[static_cast<size_t>(index)].spec; }
  bool IsDirty(int index) const { return m_cells[static_cast<size_t>(index)].dirty; }

 private:
  struct Cell {
    StatusCellSpec spec;
    bool dirty = true;
  };
  std::vector<Cell> m_cells;
};
