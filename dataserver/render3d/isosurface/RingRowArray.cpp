/*
 * Maps a slice and a line to one row of a fixed block, wrapping after the lines per slice plus the
 * spare rows. Create sets the sizes that the lookups use, and until then, or after Free, they give
 * null or 0.
 */
#include "dataserver/render3d/isosurface/RingRowArray.h"

bool CRingRowArray::Create(int rows, int columns, int elementSize, int linesPerSlice, int spareRows) {
  Free();
  if (rows <= 0 || columns <= 0 || elementSize <= 0 || linesPerSlice + spareRows <= 0) return false;
  m_block.m_doFill = 1;
  m_block.m_fill = 0;
  if (!m_block.Create(1, 2, rows, columns * elementSize)) return false;
  m_rows = rows, m_columns = columns, m_elementSize = elementSize;
  m_lines = linesPerSlice, m_spare = spareRows;
  return true;
}

void* CRingRowArray::RowAt(int row) const {
  if (row < 0 || row >= m_rows || !m_block.GetData()) return nullptr;
  return static_cast<BYTE*>(m_block.GetData()) + static_cast<size_t>(row) * m_columns * m_elementSize;
}

void* CRingRowArray::Row(int slice, int line) const {
  const long long period = m_lines + m_spare;
  if (period <= 0) return nullptr;
  long long row = (static_cast<long long>(line) + static_cast<long long>(slice) * m_lines) % period;
  if (row < 0) row += period;
  return RowAt(static_cast<int>(row));
}

int CRingRowArray::SliceBase(int slice) const {
  const long long period = m_lines + m_spare;
  if (period <= 0) return 0;
  long long row = static_cast<long long>(slice) * m_lines % period;
  if (row < 0) row += period;
  return static_cast<int>(row);
}

void CRingRowArray::Free() {
  m_block.Free();
  m_rows = m_columns = m_elementSize = m_lines = m_spare = 0;
}
