#include "dataserver/foundation/RowPointerTable.h"

#include <cstdint>

namespace darvo {

namespace {

// Products and sums that would wrap stay at SIZE_MAX, which no allocation meets.
size_t Times(size_t a, size_t b) { return (b != 0 && a > SIZE_MAX / b) ? SIZE_MAX : a * b; }
size_t Plus(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

}  // namespace

size_t RowPointerCount(const int* dims, int dimensionCount) {
  size_t total = 0;
  size_t level = 1;
  for (int i = 0; i + 1 < dimensionCount; ++i) {
    level = Times(level, static_cast<size_t>(dims[i]));
    total = Plus(total, level);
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
  for (int i = 0; i < dimensionCount; ++i) count = Times(count, static_cast<size_t>(dims[i]));
  return count;
}

size_t BlockBytes(size_t count, size_t elementSize) { return Times(count, elementSize); }

}  // namespace darvo
