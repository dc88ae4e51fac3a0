/*
 * Replaces the global operator new and delete with forms over malloc and free that first ask the
 * calling thread's plan whether to fail. A FailingAllocation sets that plan and clears it when
 * destroyed, so other threads are unaffected.
 */
#include "platform/testing/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

struct Plan {
  bool active = false;
  int skip = 0, count = 0, refused = 0;
};
thread_local Plan t_plan;

// Whether this allocation is one of those to fail.
bool Fails() {
  Plan& p = t_plan;
  if (!p.active) return false;
  if (p.skip > 0) {
    --p.skip;
    return false;
  }
  // A negative count passes both tests and never runs down. With skip 1 and count 2, the first
  // allocation succeeds, the next two fail and later ones succeed.
  if (p.count == 0) return false;
  if (p.count > 0) --p.count;
  ++p.refused;
  return true;
}

}  // namespace

// The plan is replaced, not stacked: a second object on the same thread overwrites the first one's
// plan, and its destructor ends both.
FailingAllocation::FailingAllocation(int skip, int count) { t_plan = Plan{true, skip, count, 0}; }
FailingAllocation::~FailingAllocation() { t_plan = Plan{}; }
int FailingAllocation::Refused() const { return t_plan.refused; }

void* operator new(std::size_t size) {
  if (Fails()) throw std::bad_alloc();
  // malloc may answer null for size 0, which would look like a failure, so at least one byte is
  // requested.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
