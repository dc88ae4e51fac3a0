/*
 * Keeps a grid of fixed-size elements in one heap block, with a table of row pointers ahead of the
 * rows, so a single free releases it all. Resize and Clear both set m_changed.
 */
#include "dataserver/display/RowBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/foundation/MessageReporter.h"

CRowBuffer::~CRowBuffer() { std::free(m_block); }

int CRowBuffer::Resize(int columns, int rows, int elementSize, BOOL silent) {
  if (columns < 0 || rows < 0 || elementSize <= 0) return 0;
  if (columns == m_columns && rows == m_rows && m_block) return 1;
  const std::size_t rowBytes = static_cast<std::size_t>(columns) * elementSize;
  const std::size_t tableBytes = sizeof(DWORD_PTR) + static_cast<std::size_t>(rows) * sizeof(BYTE*);
  // The old block stays in place until the new one is filled, so a failed allocation loses
  // nothing. Zeroed memory leaves added cells at 0: going from 2 to 3 columns of 4 bytes copies 8
  // bytes per row and leaves 4 zero.
  void* block = std::calloc(1, tableBytes + rowBytes * rows + 1);
  if (!block) {
    if (!silent) ReportMessage(kMsgDisplayLowOnMemory);
    return 0;
  }
  auto** table = reinterpret_cast<BYTE**>(static_cast<BYTE*>(block) + sizeof(DWORD_PTR));
  BYTE* first = static_cast<BYTE*>(block) + tableBytes;
  for (int r = 0; r < rows; ++r) table[r] = first + rowBytes * r;
  const std::size_t oldRowBytes = static_cast<std::size_t>(m_columns) * m_elementSize;
  for (int r = 0; r < std::min(rows, m_rows); ++r) std::memcpy(table[r], m_rowTable[r], std::min(rowBytes, oldRowBytes));
  std::free(m_block);
  m_block = block;
  m_rowTable = rows ? table : nullptr;
  m_columns = columns;
  m_rows = rows;
  m_elementSize = elementSize;
  m_changed = 1;
  return 1;
}

void CRowBuffer::Clear() {
  for (int r = 0; r < m_rows; ++r) std::memset(m_rowTable[r], 0, static_cast<std::size_t>(m_columns) * m_elementSize);
  m_changed = 1;
}
