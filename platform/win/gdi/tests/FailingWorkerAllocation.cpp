/*
 * Replaces the global operator new and delete with malloc-backed forms; while armed, they fail on
 * each thread except the one that armed them, through a shared flag and a per-thread exemption.
 */
#include "FailingWorkerAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_armed{false};
thread_local bool t_spared = false;

bool Failing() { return g_armed.load(std::memory_order_acquire) && !t_spared; }
}  // namespace

FailingWorkerAllocation::FailingWorkerAllocation() {
  // The exemption comes before arming, and the destructor disarms before lifting it, so this
  // thread never meets a failure in between.
  t_spared = true;
  g_armed.store(true, std::memory_order_release);
}
FailingWorkerAllocation::~FailingWorkerAllocation() {
  g_armed.store(false, std::memory_order_release);
  t_spared = false;
}

void* operator new(std::size_t size) {
  if (Failing()) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhaustion, so size 0 asks for one byte.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
// The nothrow forms must pair with the deletes above (a sanitizer's own
// nothrow allocator would not).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (Failing()) return nullptr;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
