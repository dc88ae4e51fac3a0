#pragma once
// CLabelGrid: a growable table of texts addressed by (row, column). A row
// or a cell that was never written is empty (null) and reads as an empty
// text. The FCS device keeps two: the emission filter names by detection
// channel and filter position, and the filter names by beam splitter and
// position; a row's column count is the number of filters reported for it.
//
// Owner: its holder; the table owns its rows and a row its texts.
// Threads: none of its own; one thread at a time.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"

class CLabelRow {
 public:
  int GetCount() const { return static_cast<int>(m_cells.size()); }
  // Grows the row to index + 1 cells when needed and copies the text in;
  // FALSE when memory runs out.
  BOOL SetCell(int column, const char* text);
  // Null for a cell never written or outside the row.
  const CSafeString* GetCell(int column) const;

 private:
  std::vector<std::unique_ptr<CSafeString>> m_cells;
};

class CLabelGrid {
 public:
  CLabelGrid() = default;
  CLabelGrid(const CLabelGrid&) = delete;
  CLabelGrid& operator=(const CLabelGrid&) = delete;

  // FALSE for a negative row or column or when memory runs out; rows and
  // cells up to the ones named are made as needed.
  BOOL SetLabel(int row, int column, const char* text);
  // FALSE outside the table's rows or the row's columns; a null row or cell
  // inside them reads as an empty text.
  BOOL GetLabel(CSafeString& text, int row, int column) const;
  // The row's number of columns; 0 outside the table or for a null row.
  int GetColumnCount(int row) const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  void Clear() { m_rows.clear(); }

 private:
  std::vector<std::unique_ptr<CLabelRow>> m_rows;
};
