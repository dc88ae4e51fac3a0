/*
 * Exercises events, mutexes, semaphores, critical sections and interlocked operations with real
 * threads. The event tests block a group of threads in Waiters, signal the event, let the group
 * settle, and then advance a manual clock so that the leftover threads time out; no test has to
 * sleep. Elsewhere a wait with timeout zero serves as a probe: it tells whether an object is
 * signaled without blocking, but it also takes what it finds, be it a semaphore count, an
 * auto-reset signal or mutex ownership. Last errors are read straight after the call they belong
 * to, on the thread that made it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/base/CriticalSection.h"
#include "platform/base/EventObject.h"
#include "platform/base/Interlocked.h"
#include "platform/base/LastError.h"
#include "platform/base/ManualClock.h"
#include "platform/base/MutexObject.h"
#include "platform/base/SemaphoreObject.h"
#include "platform/base/ThreadObject.h"

using namespace yrel::platform;

namespace {

// Threads blocked in timed waits on one object; each counts itself when it
// gets through. The manual clock tells when every thread that did not get
// through has gone back to waiting.
struct Waiters {
  // Held by reference, so the clock must be created before the group and outlive it.
  ManualClock& clock;
  HANDLE object;
  // Atomic because the threads raise it while Settle polls it. Both this and the vector are ready
  // before the constructor body starts the first thread.
  std::atomic<int> through{0};
  std::vector<std::thread> threads;

  // Returns once all threads are blocked; otherwise a test could signal the event before anyone
  // waits on it. The threads keep a pointer to this object, so it must stay in place until Finish
  // has joined them.
  Waiters(ManualClock& c, HANDLE h, int count) : clock(c), object(h) {
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([this] {
        // The timeout runs on the manual clock, so it does not expire until Finish advances it. A
        // thread that times out leaves the counter alone.
        if (WaitForSingleObject(object, 60000) == WAIT_OBJECT_0) ++through;
      });
    }
    EXPECT_TRUE(clock.WaitForTimedWaiters(count));
  }
  // Waits until `count` got through and the rest are blocked again.
  void Settle(int count) {
    while (through < count) std::this_thread::yield();
    // With four threads and a count of 1, this waits for three to be blocked again. Only then is
    // it certain that no further thread is about to slip through, and the caller's exact check of
    // the counter means something.
    EXPECT_TRUE(clock.WaitForTimedWaiters(threads.size() - count));
  }
  // Advances by the full timeout, which ends the remaining waits so that the joins can return. It
  // has to run before destruction, since destroying a joinable std::thread terminates the program.
  void Finish() {
    clock.Advance(60000);
    for (auto& t : threads) t.join();
  }
};

}  // namespace

TEST(Events, AnAutoResetEventReleasesExactlyOneWaiterPerSet) {
  ManualClock clock;
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Waiters waiters(clock, event, 4);
  // Each set must settle before the next one. An auto-reset event holds a single signal, so two
  // quick sets could merge into one and release one thread in place of two.
  for (int round = 1; round <= 3; ++round) {
    EXPECT_TRUE(SetEvent(event));
    waiters.Settle(round);
    EXPECT_EQ(waiters.through, round);
  }
  waiters.Finish();
  EXPECT_EQ(waiters.through, 3);
  // The last set was used up by the waiter it released, so nothing is left for a late caller.
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(event);
}

TEST(Events, AManualResetEventReleasesEveryWaiterAndStaysSet) {
  ManualClock clock;
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Waiters waiters(clock, event, 3);
  SetEvent(event);
  // Here no thread should remain blocked, so Settle waits for zero timed waiters.
  waiters.Settle(3);
  waiters.Finish();
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(event);
}

TEST(Events, PulseReleasesTheCurrentWaitersAndLeavesTheEventReset) {
  struct Case {
    BOOL manualReset;
    int released;
  };
  // The same pulse frees all three waiters of a manual-reset event but one of an auto-reset event.
  for (Case c : {Case{TRUE, 3}, Case{FALSE, 1}}) {
    ManualClock clock;
    HANDLE event = CreateEvent(nullptr, c.manualReset, FALSE, nullptr);
    Waiters waiters(clock, event, 3);
    EXPECT_TRUE(PulseEvent(event));
    waiters.Settle(c.released);
    // Probed while leftover threads may still be blocked: the event is already reset, so this late
    // wait gets nothing.
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    waiters.Finish();
    EXPECT_EQ(waiters.through, c.released);
    CloseHandle(event);
  }
  // The event starts out set. A pulse with no waiters releases nobody and still leaves it reset.
  HANDLE nobodyWaits = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  PulseEvent(nobodyWaits);
  EXPECT_EQ(WaitForSingleObject(nobodyWaits, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(nobodyWaits);
}

TEST(Mutexes, OwnershipIsRecursiveAndOnlyTheOwnerReleases) {
  // Created already owned, so the wait below makes it two holds, and two releases are needed to
  // free it.
  HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // twice now
  DWORD otherWait = 0;
  BOOL otherRelease = TRUE;
  DWORD otherError = 0;
  std::thread other([&] {
    otherWait = WaitForSingleObject(mutex, 0);
    otherRelease = ReleaseMutex(mutex);
    // The last error belongs to the thread, so it has to be fetched here and carried out in a
    // variable. The join makes it readable without a race.
    otherError = GetLastError();
  });
  other.join();
  EXPECT_EQ(otherWait, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(otherRelease);
  EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Clears the old value so that the error checked below must come from this third, surplus
  // release.
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  std::thread taker([&] {
    otherWait = WaitForSingleObject(mutex, 0);
    // Released before the thread ends, because ending as owner would abandon the mutex.
    ReleaseMutex(mutex);
  });
  taker.join();
  EXPECT_EQ(otherWait, WAIT_OBJECT_0);
  CloseHandle(mutex);
}

TEST(Mutexes, AThreadThatEndsOwningAMutexAbandonsItOnce) {
  HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
  // The result of the wait becomes the thread's exit code, which shows that it did own the mutex
  // when it ended.
  HANDLE thread = StartThread([&] { return WaitForSingleObject(mutex, 0); }, 0, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  // An abandoned wait still grants ownership, which is why the release succeeds. The abandoned
  // state is reported once; the next wait is an ordinary one.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(thread);
  CloseHandle(mutex);
}

TEST(NamedObjects, ANameStandsForOneObjectOfOneType) {
  HANDLE first = CreateEvent(nullptr, TRUE, FALSE, "Local\\Acquisition Ready");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // Asks for an auto-reset event that starts set, but the name exists, so these arguments don't
  // apply and the call returns another handle to the first event. The bare name and the Local and
  // Global prefixes all lead to it.
  HANDLE second = CreateEvent(nullptr, FALSE, TRUE, "Acquisition Ready");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenEvent(EVENT_ALL_ACCESS, FALSE, "Global\\Acquisition Ready");
  ASSERT_NE(opened, nullptr);
  SetEvent(opened);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // manual reset: the first creation's kind

  SetLastError(0);
  // The name is held by an event, so creating or opening another type under it fails with an
  // invalid handle error, not with "not found".
  EXPECT_EQ(CreateSemaphore(nullptr, 0, 1, "Acquisition Ready"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, "Acquisition Ready"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  CloseHandle(first);
  CloseHandle(second);
  CloseHandle(opened);
  // The name went with its last handle.
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "Acquisition Ready"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // With the name free again, an object of a different type may take it, and it counts as new.
  HANDLE again = CreateSemaphore(nullptr, 0, 1, "Acquisition Ready");
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
}

TEST(Semaphores, CountsAreCheckedAgainstTheMaximum) {
  struct Case {
    LONG initial, maximum, release;
    BOOL ok;
    DWORD error;
    LONG previous;
  };
  // A release is all or nothing: 2 + 2 exceeds 3, so the count stays at 2, though the previous
  // count is still reported. For a release of zero or less nothing is reported, and the -1 set
  // beforehand remains.
  for (Case c : {Case{0, 3, 2, TRUE, 0, 0}, Case{2, 3, 1, TRUE, 0, 2}, Case{2, 3, 2, FALSE, ERROR_TOO_MANY_POSTS, 2},
                 Case{1, 1, 0, FALSE, ERROR_INVALID_PARAMETER, -1}, Case{1, 1, -1, FALSE, ERROR_INVALID_PARAMETER, -1}}) {
    HANDLE semaphore = CreateSemaphore(nullptr, c.initial, c.maximum, nullptr);
    ASSERT_NE(semaphore, nullptr);
    LONG previous = -1;
    SetLastError(0);
    EXPECT_EQ(ReleaseSemaphore(semaphore, c.release, &previous), c.ok) << c.initial << "+" << c.release;
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(previous, c.previous);
    LONG expected = c.ok ? c.initial + c.release : c.initial;
    // Takes the count down one wait at a time. For 0 + 2 two waits succeed and the next must time
    // out, which proves the count exactly.
    for (LONG i = 0; i < expected; ++i) EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(semaphore);
  }
  // Refused are a maximum of zero, a negative start and a start above the maximum.
  for (auto [initial, maximum] : {std::pair{0, 0}, std::pair{-1, 2}, std::pair{3, 2}}) {
    SetLastError(0);
    EXPECT_EQ(CreateSemaphore(nullptr, initial, maximum, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(CriticalSections, AreRecursiveAndExcludeOtherThreads) {
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  EXPECT_EQ(CriticalSectionRecursion(&section), 2);
  EXPECT_EQ(CriticalSectionOwner(&section), GetCurrentThreadId());
  BOOL otherGot = TRUE;
  // The thread is joined within the statement, so the result is settled before it is checked.
  std::thread([&] { otherGot = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGot);
  LeaveCriticalSection(&section);
  // One of two entries has been left, so the section is still owned and the other thread stays
  // out.
  std::thread([&] { otherGot = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGot);
  LeaveCriticalSection(&section);
  EXPECT_EQ(CriticalSectionOwner(&section), 0u);

  long counter = 0;  // guarded by the section
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        // Entered twice on purpose: if the first leave already freed the section, another thread
        // could get in between the pair. Four threads of 20000 rounds must give exactly 80000.
        EnterCriticalSection(&section);
        EnterCriticalSection(&section);
        ++counter;
        LeaveCriticalSection(&section);
        LeaveCriticalSection(&section);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&section);
}

TEST(Interlocked, OperationsAnswerAsDocumented) {
  // Increment and decrement return the new value, while the exchange forms return the one before:
  // adding -4 to 9 answers 9 and stores 5.
  volatile LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, -4), 9);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 4), 5);  // no match: unchanged
  EXPECT_EQ(value, 5);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 5), 5);
  EXPECT_EQ(value, 1);

  int a = 0, b = 0;
  PVOID volatile pointer = &a;
  EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
  // The new value comes before the comparand. The pointer holds &b, not &a, so nothing is stored
  // and &b is returned.
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &a), &b);
  EXPECT_EQ(pointer, &b);
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &b), &b);
  EXPECT_EQ(pointer, &a);
}

TEST(Interlocked, ConcurrentIncrementsAreNeverLost) {
  volatile LONG counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      // A plain ++ is a separate read and write, and two threads could overwrite each other's
      // result. Here 8 × 50000 must all arrive.
      for (int i = 0; i < 50000; ++i) InterlockedIncrement(&counter);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 400000);
}
