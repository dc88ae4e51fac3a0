#pragma once
// CRingRowArray: a zero-filled two-dimensional array of bytes or pointers
// whose rows are addressed as (slice, line) on a ring: row (line + slice x
// L) mod (L + S), taken non-negative, L the lines per slice and S the spare
// rows. Writing a line of the next slice so reuses a row no longer needed.
//
// Owner: the extraction pass, one thread. A mesh store that has it
// registered corrects its pointers when the vertex pool moves.
#include <cstddef>

#include "dataserver/foundation/MultiDimArray.h"
#include "platform/base/WinTypes.h"

class CRingRowArray {
 public:
  // false when memory runs out (the array then empty).
  bool Create(int rows, int columns, int elementSize, int linesPerSlice, int spareRows);
  void* Row(int slice, int line) const;
  // The same in two steps, without a division per row: the slice's first
  // row once, then its lines (0 <= line < L + S).
  int SliceBase(int slice) const;
  void* RowOf(int sliceBase, int line) const {
    int row = sliceBase + line;
    if (row >= m_lines + m_spare) row -= m_lines + m_spare;
    return RowAt(row);
  }
  void* RowAt(int row) const;  // physical row, null outside
  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_columns; }
  int GetElementSize() const { return m_elementSize; }
  void Free();

 private:
  CTypedArray<BYTE> m_block;
  int m_rows = 0, m_columns = 0, m_elementSize = 0, m_lines = 0, m_spare = 0;
};
