#include "dataserver/foundation/RowPointerTable.h"

namespace darvo {

size_t RowPointerCount(const int* dims, int dimensionCount) {
  size_t total = 0;
  size_t level = 1;
  for (int i = 0; i + 1 < dimensionCount; ++i) {
    level *= static_cast<size_t>(dims[i]);
    total += level;
  }
  return total;
}

void FillRowPointers(void** table, const int* dims, int dimensionCount, void* block, size_t elementSize) {
  size_t levelStart = 0;
  size_t levelSize = static_cast<size_t>(dims[0]);
  for (int level = 0; level + 1 < dimensionCount; ++level) {
    const size_t next = static_cast<size_t>(dims[level + 1]);
    void** entries = table + levelStart;
    if (level + 2 == dimensionCount) {
      char* row = static_cast<char*>(block);
      for (size_t k = 0; k < levelSize; ++k) entries[k] = row + k * next * elementSize;
    } else {
      void** group = table + levelStart + levelSize;
      for (size_t k = 0; k < levelSize; ++k) entries[k] = group + k * next;
    }
    levelStart += levelSize;
    levelSize *= next;
  }
}

size_t ElementCount(const int* dims, int dimensionCount) {
  if (dimensionCount <= 0) return 0;
  size_t count = 1;
  for (int i = 0; i < dimensionCount; ++i) count *= static_cast<size_t>(dims[i]);
  return count;
}

}  // namespace darvo
