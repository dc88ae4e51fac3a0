#include "platform/base/CriticalSection.h"

#include <atomic>
#include <mutex>

#include "platform/base/ThreadObject.h"

namespace yrel::platform {

struct CriticalSectionState {
  std::mutex lock;
  std::atomic<DWORD> owner{0};  // thread id
  LONG recursion = 0;           // touched by the owner only
};

DWORD CriticalSectionOwner(const CRITICAL_SECTION* section) {
  return section->State ? section->State->owner.load() : 0;
}

LONG CriticalSectionRecursion(const CRITICAL_SECTION* section) {
  if (!section->State || section->State->owner.load() != GetCurrentThreadId()) return 0;
  return section->State->recursion;
}

}  // namespace yrel::platform

using yrel::platform::CriticalSectionState;

VOID InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->State = new CriticalSectionState;
  section->SpinCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  InitializeCriticalSection(section);
  section->SpinCount = spinCount;
  return TRUE;
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  DWORD previous = section->SpinCount;
  section->SpinCount = spinCount;
  return previous;
}

VOID EnterCriticalSection(LPCRITICAL_SECTION section) {
  CriticalSectionState* state = section->State;
  DWORD self = GetCurrentThreadId();
  if (state->owner.load(std::memory_order_relaxed) == self) {
    ++state->recursion;
    return;
  }
  bool taken = false;
  for (DWORD spin = 0; spin < section->SpinCount && !taken; ++spin) taken = state->lock.try_lock();
  if (!taken) state->lock.lock();
  state->owner.store(self, std::memory_order_relaxed);
  state->recursion = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  CriticalSectionState* state = section->State;
  DWORD self = GetCurrentThreadId();
  if (state->owner.load(std::memory_order_relaxed) == self) {
    ++state->recursion;
    return TRUE;
  }
  if (!state->lock.try_lock()) return FALSE;
  state->owner.store(self, std::memory_order_relaxed);
  state->recursion = 1;
  return TRUE;
}

VOID LeaveCriticalSection(LPCRITICAL_SECTION section) {
  CriticalSectionState* state = section->State;
  if (state->owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return;  // not the owner's to leave
  if (--state->recursion > 0) return;
  state->owner.store(0, std::memory_order_relaxed);
  state->lock.unlock();
}

VOID DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete section->State;
  section->State = nullptr;
}
