#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/CriticalSection.h"
#include "platform/base/ThreadObject.h"

namespace CriticalSectionStress {
namespace {

using yrel::platform::CriticalSectionOwner;
using yrel::platform::CriticalSectionRecursion;

// Another thread's calls on a section this thread holds: none may take it or
// leave it for the owner.
TEST(CriticalSectionOwnership, OtherThreadsNeitherTakeNorLeaveAHeldSection) {
  struct Case {
    const char* what;
    int depth;  // how deep the owner holds it
  };
  for (const Case& c : {Case{"held once", 1}, Case{"held recursively", 3}}) {
    SCOPED_TRACE(c.what);
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    for (int d = 0; d < c.depth; ++d) EnterCriticalSection(&section);
    const DWORD self = GetCurrentThreadId();
    BOOL otherGot = TRUE;
    DWORD ownerSeenByOther = 0;
    std::thread([&] {
      LeaveCriticalSection(&section);  // not the caller's: must change nothing
      LeaveCriticalSection(&section);
      ownerSeenByOther = CriticalSectionOwner(&section);
      otherGot = TryEnterCriticalSection(&section);
    }).join();
    EXPECT_FALSE(otherGot);
    EXPECT_EQ(ownerSeenByOther, self);
    EXPECT_EQ(CriticalSectionRecursion(&section), c.depth);
    for (int d = 0; d < c.depth; ++d) LeaveCriticalSection(&section);
    EXPECT_EQ(CriticalSectionOwner(&section), 0u);
    std::thread([&] {
      otherGot = TryEnterCriticalSection(&section);
      if (otherGot) LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(otherGot);
    DeleteCriticalSection(&section);
  }
}

// Several threads enter, try and recurse on one section, some holding it
// across a yield or a sleep so that others block and must be woken. Every
// way in is checked for exclusion (one thread inside), ownership and depth;
// a waiter left asleep shows as a time-out rather than a hung test.
TEST(CriticalSectionStress, ThreadsEnteringTryingAndRecursingStayExcludedAndAllFinish) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 20000;
  struct Shared {
    CRITICAL_SECTION section;
    long counter = 0;  // guarded by the section
    std::atomic<int> inside{0};
    std::atomic<int> faults{0};
    std::mutex doneLock;
    std::condition_variable doneSignal;
    int done = 0;
  };
  // The workers may outlive a failed wait, so they share ownership.
  auto shared = std::make_shared<Shared>();
  InitializeCriticalSection(&shared->section);

  for (int t = 0; t < kThreads; ++t) {
    std::thread([shared, t] {
      Shared& s = *shared;
      const DWORD self = GetCurrentThreadId();
      for (int i = 0; i < kRounds; ++i) {
        const int road = (i + t) % 4;
        int depth = 1;
        if (road == 1) {
          while (!TryEnterCriticalSection(&s.section)) std::this_thread::yield();
        } else {
          EnterCriticalSection(&s.section);
        }
        if (s.inside.fetch_add(1) != 0) s.faults.fetch_add(1);
        if (road == 2) {
          // Recursion through both ways in.
          EnterCriticalSection(&s.section);
          if (!TryEnterCriticalSection(&s.section)) s.faults.fetch_add(1);
          depth = 3;
        }
        if (CriticalSectionOwner(&s.section) != self || CriticalSectionRecursion(&s.section) != depth)
          s.faults.fetch_add(1);
        const long before = s.counter;
        // Short holds are outwaited by spinning; long ones put the others to sleep.
        if (road == 3 && i % 16 == 0) std::this_thread::yield();
        if (road == 3 && i % 512 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        s.counter = before + 1;
        for (int d = 1; d < depth; ++d) LeaveCriticalSection(&s.section);
        if (s.inside.fetch_sub(1) != 1) s.faults.fetch_add(1);
        LeaveCriticalSection(&s.section);
        if (CriticalSectionRecursion(&s.section) != 0) s.faults.fetch_add(1);
        LeaveCriticalSection(&s.section);  // no longer the owner: a no-op
      }
      std::lock_guard<std::mutex> hold(s.doneLock);
      ++s.done;
      s.doneSignal.notify_all();
    }).detach();
  }

  std::unique_lock<std::mutex> wait(shared->doneLock);
  const bool finished =
      shared->doneSignal.wait_for(wait, std::chrono::seconds(60), [&] { return shared->done == kThreads; });
  ASSERT_TRUE(finished) << shared->done << " of " << kThreads << " threads finished: a waiter was never woken";
  EXPECT_EQ(shared->faults.load(), 0);
  EXPECT_EQ(shared->counter, static_cast<long>(kThreads) * kRounds);
  EXPECT_EQ(CriticalSectionOwner(&shared->section), 0u);
  DeleteCriticalSection(&shared->section);
}

}  // namespace
}  // namespace CriticalSectionStress
