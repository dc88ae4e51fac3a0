#pragma once
// Waitable kernel objects and the waits on them. Every waitable object's state
// is guarded by one process-wide wait lock; a wait checks its objects under
// that lock and sleeps on one condition of the replaceable clock, which every
// state change and every clock move wakes. So a wait on several objects sees
// them all at one instant and takes them at once (wait all).
//
// The protocol for new kinds of waitable object (the window layer's thread
// message queue): derive from WaitableObject, answer IsReadyFor and Acquire
// under the wait lock, and call WakeWaiters after the state changes (or
// WakeWaitersLocked when the change was made with the wait lock held).
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/base/WinError.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define SYNCHRONIZE 0x00100000u

namespace yrel::platform {

class ThreadObject;
class WaitableObject;

// One thread's wait while it is being checked or is blocked.
struct WaitContext {
  DWORD threadId = 0;
  ThreadObject* thread = nullptr;
  WaitableObject* const* objects = nullptr;
  DWORD count = 0;
  bool waitAll = false;
  // Objects pulsed while this wait was blocked: signalled for this wait only,
  // for its next check.
  std::vector<const WaitableObject*> pulsed;

  bool WasPulsed(const WaitableObject* object) const;
  bool Contains(const WaitableObject* object) const;
};

class WaitableObject : public KernelObject {
 public:
  // Called with the wait lock held. True when the waiting thread could take
  // the object now. An object whose state lies outside the process may reserve
  // it here; it is then either acquired or unreserved before the lock is released.
  virtual bool IsReadyFor(const WaitContext& wait) = 0;
  // Called with the wait lock held right after IsReadyFor answered true:
  // consumes the signal (auto-reset, count, ownership). Returns WAIT_OBJECT_0,
  // or WAIT_ABANDONED_0 for a mutex whose owner ended without releasing it.
  virtual DWORD Acquire(const WaitContext& wait) {
    (void)wait;
    return WAIT_OBJECT_0;
  }
  // Called with the wait lock held when IsReadyFor answered true but a wait on
  // all objects did not take this one.
  virtual void Unreserve(const WaitContext& wait) { (void)wait; }
  // True when the object can become ready without a wake-up from this process
  // (a mutex shared with other processes): waits on it poll.
  virtual bool NeedsPolling() const { return false; }
};

// The lock that guards every waitable object's state.
std::mutex& WaitLock();

// Wakes every blocked wait to recheck its objects. The first form takes the
// wait lock, the second expects it held.
void WakeWaiters();
void WakeWaitersLocked();

// The waits that are blocked now (wait lock held), for PulseEvent.
const std::vector<WaitContext*>& BlockedWaitsLocked();

// Waits on objects until one (or all) can be taken or the clock reaches the
// deadline (kNoDeadline: forever). Returns WAIT_OBJECT_0 + i,
// WAIT_ABANDONED_0 + i, WAIT_TIMEOUT, or WAIT_FAILED with the last error set.
DWORD WaitForObjects(WaitableObject* const* objects, DWORD count, bool waitAll, uint64_t deadlineMs);

// Waits until the clock reaches the deadline.
void SleepUntil(uint64_t deadlineMs);

// Where a suspended thread stops: returns at once unless SuspendThread was
// called on the calling thread, else blocks until it is resumed.
void SuspensionPoint();

// The object behind a waitable handle (the pseudo handle of the current
// thread included), or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<WaitableObject> LookupWaitable(HANDLE handle);

}  // namespace yrel::platform

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
