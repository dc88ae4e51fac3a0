#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_failing = false;
}

FailingAllocation::FailingAllocation() { t_failing = true; }
FailingAllocation::~FailingAllocation() { t_failing = false; }

void* operator new(std::size_t size) {
  if (t_failing) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
// The nothrow forms must pair with the deletes above (a sanitizer's own
// nothrow allocator would not).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (t_failing) return nullptr;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
