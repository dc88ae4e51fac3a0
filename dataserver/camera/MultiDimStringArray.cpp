/*
 * Keeps one heap-allocated string behind each cell of a pointer table: FillStrings makes them once
 * the base class has storage, and DeleteStrings removes them before that storage is given up.
 */
#include "dataserver/camera/MultiDimStringArray.h"

#include <new>

CMultiDimStringArray::~CMultiDimStringArray() { DeleteStrings(); }

static size_t ElementCount(const CPointerTableArray& array) {
  if (!array.GetData()) return 0;
  size_t count = 1;
  for (int i = 0; i < array.GetDimensionCount(); ++i) count *= static_cast<size_t>(array.GetDimension(i));
  return count;
}

void CMultiDimStringArray::DeleteStrings() {
  auto** cells = static_cast<CSafeString**>(GetData());
  const size_t count = ElementCount(*this);
  for (size_t i = 0; i < count; ++i) {
    delete cells[i];
    // Nulled because the table can outlive its strings here: a second pass over the same cells
    // then deletes nothing.
    cells[i] = nullptr;
  }
}

void CMultiDimStringArray::Free() {
  DeleteStrings();
  CPointerTableArray::Free();
}

void* CMultiDimStringArray::FillStrings(void* root) {
  if (!root) return nullptr;
  auto** cells = static_cast<CSafeString**>(GetData());
  const size_t count = ElementCount(*this);
  for (size_t i = 0; i < count; ++i) {
    cells[i] = new (std::nothrow) CSafeString();
    if (!cells[i]) return nullptr;
  }
  return root;
}

// Dimension 0 is the column count and dimension 1 the row count. In a table of 2 rows by 4
// columns, Cell(1, 3) is element 1 * 4 + 3 = 7.
CSafeString* CMultiDimStringArray::Cell(int row, int column) const {
  if (GetDimensionCount() != 2 || row < 0 || column < 0 || row >= GetDimension(1) || column >= GetDimension(0))
    return nullptr;
  auto** cells = static_cast<CSafeString**>(GetData());
  return cells[static_cast<size_t>(row) * GetDimension(0) + column];
}
