#pragma once
#include <cstddef>

// While a FailingLargeAllocation lives, every operator new of at least
// `limit` bytes, on any thread, throws std::bad_alloc (this test program
// replaces the global operator new); smaller blocks are served as usual.
class FailingLargeAllocation {
 public:
  explicit FailingLargeAllocation(std::size_t limit);
  ~FailingLargeAllocation();
  FailingLargeAllocation(const FailingLargeAllocation&) = delete;
  FailingLargeAllocation& operator=(const FailingLargeAllocation&) = delete;
};
