/*
 * Replaces the global operator new and delete with malloc and free, and lets new fail for large
 * blocks while a limit is set. The guard object stores the limit in one atomic that each
 * allocation checks.
 */
#include "hardware/light/tests/FailingLargeAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// 0: not armed.
std::atomic<std::size_t> g_limit{0};

bool Failing(std::size_t size) {
  const std::size_t limit = g_limit.load(std::memory_order_acquire);
  return limit != 0 && size >= limit;
}
}  // namespace

FailingLargeAllocation::FailingLargeAllocation(std::size_t limit) { g_limit.store(limit, std::memory_order_release); }
// Guards do not nest: the end of one disarms the limit for all.
FailingLargeAllocation::~FailingLargeAllocation() { g_limit.store(0, std::memory_order_release); }

void* operator new(std::size_t size) {
  if (Failing(size)) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhausted memory.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
// The nothrow forms must pair with the deletes above (a sanitizer's own
// nothrow allocator would not).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (Failing(size)) return nullptr;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
