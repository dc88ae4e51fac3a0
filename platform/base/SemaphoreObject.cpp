/*
 * Implements a counting semaphore on top of the wait system: a wait checks IsReadyFor and takes
 * one with Acquire, and Release adds to the count and wakes the waiters. The API functions below
 * check arguments and map failures to the last error.
 */
#include "platform/base/SemaphoreObject.h"

#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"

namespace yrel::platform {

bool SemaphoreObject::IsReadyFor(const WaitContext&) { return count_ > 0; }

// Takes no lock itself: the wait lock must be held from the IsReadyFor check on, or two waiters
// could both take the last count.
DWORD SemaphoreObject::Acquire(const WaitContext&) {
  --count_;
  return WAIT_OBJECT_0;
}

bool SemaphoreObject::Release(LONG count, LONG* previousCount) {
  std::lock_guard<std::mutex> guard(WaitLock());
  if (previousCount) *previousCount = count_;
  // Written as a subtraction because count_ + count could overflow. With maximum 10 and count 8, a
  // release of 3 exceeds 2 and is refused whole.
  if (count > maximum_ - count_) return false;
  count_ += count;
  WakeWaitersLocked();
  return true;
}

}  // namespace yrel::platform

using namespace yrel::platform;

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
  // Establishes 0 <= count <= maximum, which Release relies on.
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateNamedObject(name, IsObjectOfType<SemaphoreObject>,
                           [&](const std::string&, bool&) -> std::shared_ptr<KernelObject> {
                             return std::make_shared<SemaphoreObject>(initialCount, maximumCount);
                           });
}

HANDLE OpenSemaphoreA(DWORD, BOOL, LPCSTR name) {
  return OpenNamedObject(name, IsObjectOfType<SemaphoreObject>, nullptr);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount) {
  auto object = LookupHandleAs<SemaphoreObject>(semaphore);
  if (!object) return FALSE;
  if (releaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!object->Release(releaseCount, previousCount)) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  return TRUE;
}
