#pragma once
// CRowBuffer: the per-mode data buffer of the image painter - rows of bytes
// that some display modes render into and their second pass reads. One heap
// block holds a zero word, the row-pointer table and the rows.
//
// Owner: the image painter; the painting view's thread only.
#include "platform/base/WinTypes.h"

class CRowBuffer {
 public:
  CRowBuffer() = default;
  ~CRowBuffer();
  CRowBuffer(const CRowBuffer&) = delete;
  CRowBuffer& operator=(const CRowBuffer&) = delete;

  // Keeps the overlapping part of the old rows and zeroes the rest; no
  // change when the size is the same. 0 when memory runs out (reported
  // unless silent), with the old block kept.
  int Resize(int columns, int rows, int elementSize, BOOL silent);
  BYTE* GetData() const { return m_rowTable ? m_rowTable[0] : nullptr; }
  BYTE* GetRow(int row) const { return m_rowTable && row >= 0 && row < m_rows ? m_rowTable[row] : nullptr; }
  // The row pointers, null when empty.
  BYTE* const* GetRowTable() const { return m_rowTable; }
  int GetColumns() const { return m_columns; }
  int GetRows() const { return m_rows; }
  int GetElementSize() const { return m_elementSize; }
  int IsChanged() const { return m_changed; }
  void SetChanged(int changed) { m_changed = changed; }
  // Visible: set at construction; overlay passes and scatter layers are
  // drawn only when set. Valid: cleared at construction; the engine sets it
  // after filling the buffer as a colocalisation map or threshold plane.
  int IsVisible() const { return m_visible; }
  void SetVisible(int visible) { m_visible = visible; }
  int IsValid() const { return m_valid; }
  void SetValid(int valid) { m_valid = valid; }
  // Zeroes every row and marks the buffer changed.
  void Clear();

 private:
  int m_elementSize = 1;  // bytes
  int m_columns = 0, m_rows = 0;
  BYTE** m_rowTable = nullptr;
  int m_changed = 0;
  int m_visible = 1;
  int m_valid = 0;
  void* m_block = nullptr;
};
