/*
 * Implements waits as a loop under one process-wide lock: check the objects, take them if
 * possible, otherwise sleep on the shared condition and check again. The public wait functions
 * turn handles into objects and a timeout into a deadline, then hand both to WaitForObjects. A
 * blocked wait is listed in the shared state, where code holding the lock can reach its context.
 * Suspension uses the same lock and condition, so a suspended thread is held inside these loops
 * until it is resumed.
 */
#include "platform/base/WaitableObject.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/ClockCondition.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadObject.h"

namespace yrel::platform {
namespace {

// Real time between checks of objects whose state lies in other processes, ms.
constexpr uint32_t kPollIntervalMs = 2;

// The lock guards the blocked list as well as the objects. The list points to contexts on the
// stacks of waiting threads, so an entry is valid only while its wait is running.
struct WaitState {
  std::mutex lock;
  ClockCondition changed{lock};
  std::vector<WaitContext*> blocked;
};

WaitState& State() {
  static WaitState* state = new WaitState;  // outlives static destructors and late threads
  return *state;
}

// The pseudo handle is a fixed value, not an entry in the handle table, so LookupWaitable tests
// for it first.
HANDLE const kCurrentThreadPseudo = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// Makes one attempt and never sleeps. For a wait on any object the lowest ready index wins, and
// the index is added to the result: an abandoned mutex at index 2 gives 0x80 + 2 = 0x82.
DWORD TrySatisfy(WaitContext& wait) {
  if (!wait.waitAll) {
    for (DWORD i = 0; i < wait.count; ++i) {
      if (wait.objects[i]->IsReadyFor(wait)) return wait.objects[i]->Acquire(wait) + i;
    }
    return WAIT_TIMEOUT;
  }
  // The first pass only asks, so nothing is consumed unless all objects are ready. On a miss, the
  // objects that had answered true are given back, as they may hold a reservation.
  DWORD ready = 0;
  while (ready < wait.count && wait.objects[ready]->IsReadyFor(wait)) ++ready;
  if (ready < wait.count) {
    for (DWORD i = 0; i < ready; ++i) wait.objects[i]->Unreserve(wait);
    return WAIT_TIMEOUT;
  }
  DWORD result = WAIT_OBJECT_0;
  for (DWORD i = 0; i < wait.count; ++i) {
    // Acquire runs for every object even after an abandoned one; the result keeps the first
    // abandoned index.
    if (wait.objects[i]->Acquire(wait) == WAIT_ABANDONED_0 && result == WAIT_OBJECT_0) {
      result = WAIT_ABANDONED_0 + i;
    }
  }
  return result;
}

}  // namespace

bool WaitContext::WasPulsed(const WaitableObject* object) const {
  return std::find(pulsed.begin(), pulsed.end(), object) != pulsed.end();
}

bool WaitContext::Contains(const WaitableObject* object) const {
  return std::find(objects, objects + count, object) != objects + count;
}

std::mutex& WaitLock() { return State().lock; }

void WakeWaitersLocked() { State().changed.NotifyAll(); }

void WakeWaiters() {
  std::lock_guard<std::mutex> guard(State().lock);
  State().changed.NotifyAll();
}

const std::vector<WaitContext*>& BlockedWaitsLocked() { return State().blocked; }

DWORD WaitForObjects(WaitableObject* const* objects, DWORD count, bool waitAll, uint64_t deadlineMs) {
  std::shared_ptr<ThreadObject> self = CurrentThreadObject();
  WaitContext wait;
  wait.threadId = self->Id();
  wait.thread = self.get();
  wait.objects = objects;
  wait.count = count;
  wait.waitAll = waitAll;
  // One object that needs polling makes the whole wait poll, since no wake-up would announce its
  // change.
  bool poll = std::any_of(objects, objects + count, [](WaitableObject* o) { return o->NeedsPolling(); });

  WaitState& state = State();
  std::unique_lock<std::mutex> lock(state.lock);
  bool blocked = false;
  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    // A suspended thread must not take objects or time out. Its pulses stay listed until the first
    // check after it resumes.
    bool suspended = self->IsSuspendedLocked();
    if (!suspended) {
      result = TrySatisfy(wait);
      // A pulse counts for one check, whether or not that check succeeded.
      wait.pulsed.clear();
      if (result != WAIT_TIMEOUT) break;
      // The deadline is tested after the objects, so a wait with timeout zero still takes an
      // object that is ready.
      if (deadlineMs != kNoDeadline && NowMs() >= deadlineMs) break;
    }
    // The context is listed once and stays listed across wake-ups. The lock is held from the
    // failed check up to the sleep, so no change can slip in between.
    if (!blocked) {
      state.blocked.push_back(&wait);
      blocked = true;
    }
    state.changed.WaitUntil(lock, suspended ? kNoDeadline : deadlineMs, poll ? kPollIntervalMs : 0);
  }
  // The context lives on this stack frame, so it must leave the list before the function returns.
  if (blocked) state.blocked.erase(std::find(state.blocked.begin(), state.blocked.end(), &wait));
  return result;
}

// Being suspended outlasts the deadline: the function returns only when the thread is running and
// the time has come. With kNoDeadline it does not return.
void SleepUntil(uint64_t deadlineMs) {
  std::shared_ptr<ThreadObject> self = CurrentThreadObject();
  WaitState& state = State();
  std::unique_lock<std::mutex> lock(state.lock);
  for (;;) {
    bool suspended = self->IsSuspendedLocked();
    if (!suspended && deadlineMs != kNoDeadline && NowMs() >= deadlineMs) return;
    state.changed.WaitUntil(lock, suspended ? kNoDeadline : deadlineMs);
  }
}

void SuspensionPoint() {
  ThreadObject* self = CurrentThreadObjectIfAny();
  if (!self) return;  // nobody holds a handle that could have suspended it
  WaitState& state = State();
  std::unique_lock<std::mutex> lock(state.lock);
  while (self->IsSuspendedLocked()) state.changed.WaitUntil(lock, kNoDeadline);
}

std::shared_ptr<WaitableObject> LookupWaitable(HANDLE handle) {
  if (handle == kCurrentThreadPseudo) return CurrentThreadObject();
  return LookupHandleAs<WaitableObject>(handle);
}

}  // namespace yrel::platform

using namespace yrel::platform;

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // The deadline is fixed before the handle lookup, so time spent there counts towards the
  // timeout.
  uint64_t deadline = DeadlineAfter(milliseconds);
  std::shared_ptr<WaitableObject> object = LookupWaitable(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  WaitableObject* objects[] = {object.get()};
  return WaitForObjects(objects, 1, false, deadline);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  uint64_t deadline = DeadlineAfter(milliseconds);
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // WaitForObjects works on plain pointers; these shared pointers keep the objects alive should
  // another thread close a handle during the wait.
  std::vector<std::shared_ptr<WaitableObject>> held;
  std::vector<WaitableObject*> objects;
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<WaitableObject> object = LookupWaitable(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Objects are compared, not handles, so two handles to one object are caught too. A wait for
    // any object accepts duplicates.
    if (waitAll && std::find(objects.begin(), objects.end(), object.get()) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);  // one object twice cannot be taken at once
      return WAIT_FAILED;
    }
    objects.push_back(object.get());
    held.push_back(std::move(object));
  }
  return WaitForObjects(objects.data(), count, waitAll != FALSE, deadline);
}
