#pragma once
// Semaphores: a count between 0 and a maximum; each wait takes one, a release
// adds some. Named semaphores are shared within the process only.
//
// Ownership: shared by its handles; state guarded by the wait lock.
#include "platform/base/WaitableObject.h"

#define SEMAPHORE_MODIFY_STATE 0x0002u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u

namespace yrel::platform {

class SemaphoreObject : public WaitableObject {
 public:
  SemaphoreObject(LONG initialCount, LONG maximumCount) : count_(initialCount), maximum_(maximumCount) {}

  bool IsReadyFor(const WaitContext& wait) override;
  DWORD Acquire(const WaitContext& wait) override;

  // Adds `count`; false (count unchanged) when that would pass the maximum.
  bool Release(LONG count, LONG* previousCount);

 private:
  LONG count_;
  const LONG maximum_;
};

}  // namespace yrel::platform

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
#define CreateSemaphore CreateSemaphoreA
HANDLE OpenSemaphoreA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
#define OpenSemaphore OpenSemaphoreA
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);
