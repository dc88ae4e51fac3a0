#pragma once
// The one allocation road of the root's containers (value arrays, record
// tables, 32-bit arrays): blocks come from the C heap and a failure answers
// null, never an exception. Tests make the next allocations fail to see the
// containers keep their state.
#include <cstddef>

namespace frontis {

class CContainerMemory {
 public:
  // Null when the block cannot be had (or a failure was asked for).
  static void* Allocate(size_t bytes);
  static void* Reallocate(void* block, size_t bytes);
  static void Free(void* block);
  // The next `count` allocations fail, after `skip` that succeed.
  static void FailNextAllocations(int count, int skip = 0);
};

}  // namespace frontis
