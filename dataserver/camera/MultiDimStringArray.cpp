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
    cells[i] = nullptr;
  }
}

void CMultiDimStringArray::Free() {
  DeleteStrings();
  CPointerTableArray::Free();
}

void* CMultiDimStringArray::Create(int dimensionCount, int size0, int size1, int size2) {
  void* root = nullptr;
  switch (dimensionCount) {
    case 1: root = CPointerTableArray::Create(sizeof(CSafeString*), 1, size0); break;
    case 2: root = CPointerTableArray::Create(sizeof(CSafeString*), 2, size0, size1); break;
    case 3: root = CPointerTableArray::Create(sizeof(CSafeString*), 3, size0, size1, size2); break;
    default: Free(); return nullptr;
  }
  if (!root) return nullptr;
  auto** cells = static_cast<CSafeString**>(GetData());
  const size_t count = ElementCount(*this);
  for (size_t i = 0; i < count; ++i) {
    cells[i] = new (std::nothrow) CSafeString();
    if (!cells[i]) return nullptr;
  }
  return root;
}

CSafeString* CMultiDimStringArray::Cell(int row, int column) const {
  if (GetDimensionCount() != 2 || row < 0 || column < 0 || row >= GetDimension(1) || column >= GetDimension(0))
    return nullptr;
  auto** cells = static_cast<CSafeString**>(GetData());
  return cells[static_cast<size_t>(row) * GetDimension(0) + column];
}
