/*
 * Checks waits on one and on several objects: which index is answered, what a wait takes from the
 * objects, when it times out and which arguments it refuses. A time-out of 0 turns a wait into a
 * probe, which is how the tests read an object's state, though a probe that succeeds also takes an
 * auto-reset event, a semaphore count or a mutex. Tests of real blocking run the wait on a second
 * thread and move a ManualClock once that thread is waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/base/EventObject.h"
#include "platform/base/LastError.h"
#include "platform/base/ManualClock.h"
#include "platform/base/MutexObject.h"
#include "platform/base/SemaphoreObject.h"
#include "platform/base/ThreadObject.h"

using namespace yrel::platform;

namespace {

// A mutex owned by a thread that ended without releasing it.
HANDLE AbandonedMutex() {
  HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
  // The lambda ends without ReleaseMutex, and the join makes sure that the owner is gone before
  // the mutex is handed out.
  std::thread owner([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); });
  owner.join();
  return mutex;
}

// A manual event stays set after a wait, while an auto-reset one is cleared by the wait that takes
// it.
HANDLE Event(bool manual, bool set) { return CreateEvent(nullptr, manual, set, nullptr); }

void CloseAll(std::initializer_list<HANDLE> handles) {
  for (HANDLE h : handles) CloseHandle(h);
}

}  // namespace

TEST(WaitForMultipleObjects, WaitAnyAnswersTheLowestSignalledIndex) {
  struct Case {
    bool first, second, third;
    DWORD expected;
  };
  // With the second and third set the answer is index 1, not 2; with all three set it is 0.
  for (Case c : {Case{false, true, false, WAIT_OBJECT_0 + 1}, Case{false, true, true, WAIT_OBJECT_0 + 1},
                 Case{true, true, true, WAIT_OBJECT_0}, Case{false, false, true, WAIT_OBJECT_0 + 2},
                 Case{false, false, false, static_cast<DWORD>(WAIT_TIMEOUT)}}) {
    HANDLE events[] = {Event(true, c.first), Event(true, c.second), Event(true, c.third)};
    // Time-out 0 answers at once, so the case with nothing set gives WAIT_TIMEOUT without
    // blocking.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), c.expected);
    CloseAll({events[0], events[1], events[2]});
  }
}

TEST(WaitForMultipleObjects, WaitAllTakesNothingUntilItCanTakeEverything) {
  // Two of the three can be taken and the manual event cannot, so the wait for all must fail as a
  // whole.
  HANDLE autoEvent = Event(false, true);
  HANDLE semaphore = CreateSemaphore(nullptr, 1, 5, nullptr);
  HANDLE manual = Event(true, false);
  HANDLE all[] = {autoEvent, semaphore, manual};
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // The failed wait left the auto-reset event and the count alone.
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
  // The probe above has used up the auto-reset event, so it is set again. The semaphore was not
  // probed and still has its count of 1.
  SetEvent(autoEvent);
  SetEvent(manual);
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_OBJECT_0);
  // The successful wait took the event and the semaphore's only count; the manual event alone is
  // still signalled.
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  CloseAll({autoEvent, semaphore, manual});
}

TEST(WaitForMultipleObjects, WaitAllCompletesWhenTheLastObjectIsSignalledLater) {
  ManualClock clock;
  HANDLE first = Event(true, true);
  HANDLE second = Event(false, false);
  HANDLE both[] = {first, second};
  // A value that none of the expected waits returns, so it means that the wait has not ended.
  std::atomic<DWORD> result{0xDEAD};
  std::thread waiter([&] { result = WaitForMultipleObjects(2, both, TRUE, 1000); });
  // Proves that the wait is blocked on the second event before it is set, so that it is woken and
  // does not simply find both signalled.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  SetEvent(second);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  CloseAll({first, second});
}

TEST(WaitForMultipleObjects, AbandonedMutexesAnswerWithTheirIndex) {
  HANDLE unsignalled = Event(true, false);
  HANDLE mutex = AbandonedMutex();
  HANDLE any[] = {unsignalled, mutex};
  EXPECT_EQ(WaitForMultipleObjects(2, any, FALSE, 0), WAIT_ABANDONED_0 + 1);
  // The caller owns it now; the abandonment is reported once.
  EXPECT_EQ(WaitForMultipleObjects(2, any, FALSE, 0), WAIT_OBJECT_0 + 1);
  // Two waits took the mutex on this thread, so it has to be released twice.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));

  HANDLE signalled = Event(true, true);
  HANDLE second = AbandonedMutex();
  HANDLE all[] = {signalled, second};
  // A wait for all also reports the abandoned mutex, with its index 1, although the other object
  // is an ordinary signalled event.
  EXPECT_EQ(WaitForMultipleObjects(2, all, TRUE, 0), WAIT_ABANDONED_0 + 1);
  EXPECT_TRUE(ReleaseMutex(second));
  CloseAll({unsignalled, mutex, signalled, second});
}

TEST(WaitForMultipleObjects, ATimeOutEndsTheWaitOnlyWhenTheClockPassesIt) {
  ManualClock clock;
  HANDLE events[] = {Event(false, false), Event(false, false)};
  // Both kinds of wait must time out alike. The events are never set, so the same pair serves both
  // rounds.
  for (BOOL waitAll : {FALSE, TRUE}) {
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForMultipleObjects(2, events, waitAll, 300); });
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(299);
    // At 299 of 300 ms the waiter must still be registered, and the result untouched; the last
    // millisecond ends the wait.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    EXPECT_EQ(result, 0xDEADu);
    clock.Advance(1);
    waiter.join();
    EXPECT_EQ(result, static_cast<DWORD>(WAIT_TIMEOUT));
  }
  CloseAll({events[0], events[1]});
}

TEST(WaitForMultipleObjects, BadArgumentsFail) {
  HANDLE event = Event(true, true);
  HANDLE closed = Event(true, true);
  CloseHandle(closed);
  struct Case {
    std::vector<HANDLE> handles;
    BOOL waitAll;
    DWORD error;
  };
  // The handles are checked before any is taken: the first one is signalled, yet a closed or null
  // one beside it fails the call. Naming the same handle twice is refused for a wait for all.
  std::vector<Case> cases = {
      {{}, FALSE, ERROR_INVALID_PARAMETER},
      {std::vector<HANDLE>(MAXIMUM_WAIT_OBJECTS + 1, event), FALSE, ERROR_INVALID_PARAMETER},
      {{event, closed}, FALSE, ERROR_INVALID_HANDLE},
      {{event, nullptr}, TRUE, ERROR_INVALID_HANDLE},
      {{event, event}, TRUE, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(c.handles.size()), c.handles.data(), c.waitAll, 0),
              WAIT_FAILED);
    EXPECT_EQ(GetLastError(), c.error) << c.handles.size();
  }
  // A handle that is no waitable object.
  HANDLE notWaitable = InsertHandle(std::make_shared<KernelObject>());
  // The handle itself is valid and open, but its object is a plain KernelObject that offers
  // nothing to wait on, so the wait answers like one on a bad handle.
  EXPECT_EQ(WaitForSingleObject(notWaitable, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseAll({event, notWaitable});
}

TEST(Threads, AThreadHandleIsSignalledWhenTheThreadEnds) {
  HANDLE go = Event(true, false);
  HANDLE thread = StartThread([&] { return WaitForSingleObject(go, INFINITE); }, 0, 0, nullptr);
  HANDLE both[] = {go, thread};
  // The body is held by the event, so the thread cannot have ended yet, whether or not it has
  // started to run.
  EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(go);
  // The manual event stays set after the thread has seen it, so waiting for both completes as soon
  // as the thread ends.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
  CloseAll({go, thread});
}
