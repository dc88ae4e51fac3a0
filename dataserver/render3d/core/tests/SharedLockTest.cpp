/*
 * Checks which thread may hold the lock in which mode, what its counters report, and how a blocked
 * acquire waits. Holds belong to threads, so the fixture's two actor threads take and release them
 * by turns, and a hold taken through a.Run has to go back through a.Run. The tests with Try calls
 * never block; the two with blocking calls use a manual clock, so that the waiter's sleep ends
 * when the test says so. The guards are tested on the test's own thread, and a final stress test
 * runs real writers and readers against each other.
 */
#include "dataserver/render3d/core/SharedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/testing/ThreadActor.h"
#include "platform/base/ManualClock.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/HResult.h"

namespace {

using yrel::testing::ThreadActor;

class SharedLockTest : public ::testing::Test {
 protected:
  CSharedLock lock;
  ThreadActor a, b;
  // Asked on the actor's own thread, since that is the id GetOwner reports after the actor took
  // the lock.
  DWORD Id(ThreadActor& actor) {
    return actor.Run([] { return GetCurrentThreadId(); });
  }
};

TEST_F(SharedLockTest, SharedHoldersJoinAndNoneOfThemMayTakeItWhileAnotherHolds) {
  EXPECT_TRUE(a.Run([&] { return lock.TryLockShared(); }));
  EXPECT_TRUE(b.Run([&] { return lock.TryLockShared(); })) << "a second thread joins";
  EXPECT_EQ(lock.GetShareCount(), 2);
  EXPECT_FALSE(b.Run([&] { return lock.TryLockExclusive(); }));
  EXPECT_FALSE(a.Run([&] { return lock.TryLockExclusive(); })) << "the other thread's hold keeps it shared";
  EXPECT_TRUE(b.Run([&] { return lock.UnlockShared(); }));
  // Taking it exclusively does not use up the shared hold: the count stays 1, and thread a has to
  // give back both.
  EXPECT_TRUE(a.Run([&] { return lock.TryLockExclusive(); })) << "the only holder takes it";
  EXPECT_EQ(lock.GetOwner(), Id(a));
  EXPECT_FALSE(b.Run([&] { return lock.TryLockShared(); }));
  EXPECT_EQ(lock.GetShareCount(), 1) << "a refused try changes nothing";
  EXPECT_TRUE(a.Run([&] { return lock.UnlockExclusive() && lock.UnlockShared(); }));
  EXPECT_EQ(lock.GetOwner(), 0u);
  EXPECT_EQ(lock.GetShareCount(), 0);
}

TEST_F(SharedLockTest, TheExclusiveHolderReentersAndFreesItAtItsLastUnlock) {
  EXPECT_TRUE(a.Run([&] { return lock.TryLockExclusive() && lock.TryLockExclusive(); }));
  // Counts the levels beyond the first: two takes give 1.
  EXPECT_EQ(lock.GetRecursion(), 1);
  EXPECT_FALSE(b.Run([&] { return lock.TryLockShared(); }));
  EXPECT_TRUE(a.Run([&] { return lock.UnlockExclusive(); }));
  EXPECT_FALSE(b.Run([&] { return lock.TryLockShared(); })) << "one level is left";
  EXPECT_TRUE(a.Run([&] { return lock.UnlockExclusive(); }));
  EXPECT_TRUE(b.Run([&] { return lock.TryLockShared() && lock.UnlockShared(); }));
}

TEST_F(SharedLockTest, TheExclusiveHolderTakesItSharedTooAndKeepsItExclusive) {
  EXPECT_TRUE(a.Run([&] { return lock.TryLockExclusive() && lock.TryLockShared(); }));
  EXPECT_EQ(lock.GetShareCount(), 1);
  EXPECT_FALSE(b.Run([&] { return lock.TryLockShared(); })) << "the holder's shared hold lets nobody in";
  EXPECT_TRUE(a.Run([&] { return lock.UnlockShared(); }));
  EXPECT_EQ(lock.GetOwner(), Id(a));
  EXPECT_TRUE(a.Run([&] { return lock.UnlockExclusive(); }));
  EXPECT_EQ(lock.GetOwner(), 0u);
}

TEST_F(SharedLockTest, AnUnlockByAThreadThatHoldsNothingChangesNothing) {
  a.Run([&] { lock.LockShared(); });
  EXPECT_FALSE(b.Run([&] { return lock.UnlockShared(); }));
  EXPECT_FALSE(b.Run([&] { return lock.UnlockExclusive(); }));
  EXPECT_EQ(lock.GetShareCount(), 1);
  EXPECT_FALSE(a.Run([&] { return lock.UnlockExclusive(); })) << "a shared holder holds no exclusive level";
  EXPECT_TRUE(a.Run([&] { return lock.UnlockShared(); }));
  EXPECT_FALSE(a.Run([&] { return lock.UnlockShared(); })) << "one unlock per hold";
  EXPECT_EQ(lock.GetShareCount(), 0);
}

TEST_F(SharedLockTest, ABlockedAcquireSleeps100msOnEveryThousandthRefusal) {
  yrel::platform::ManualClock clock;
  a.Run([&] { lock.LockExclusive(); });
  std::future<DWORD> waiting = b.Start([&] {
    // Sleeps on the clock made above, which therefore has to exist before this wait starts. The
    // number of tries is read on the waiting thread, right after its wait.
    lock.LockShared();
    return CSharedLock::LastWaitTries();
  });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the thousandth refusal sleeps on the clock";
  // The lock is free from here on, but the sleeper does not notice before its 100 ms are over.
  a.Run([&] { lock.UnlockExclusive(); });
  EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "still asleep";
  clock.Advance(100);
  EXPECT_EQ(waiting.get(), 1000u) << "granted on the try after the nap";
  EXPECT_EQ(lock.GetShareCount(), 1);
  b.Run([&] { lock.UnlockShared(); });
}

TEST_F(SharedLockTest, ASecondUpgraderIsRefusedInsteadOfWaitingForever) {
  yrel::platform::ManualClock clock;
  a.Run([&] { lock.LockShared(); });
  b.Run([&] { lock.LockShared(); });
  std::future<BOOL> upgrade = a.Start([&] { return lock.LockExclusive(); });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the first upgrader waits for the other holder";
  // Both threads hold the lock shared, so two waiting upgraders would each wait for the other's
  // hold to go. The second gets FALSE and E_UNEXPECTED at once and keeps its shared hold.
  const auto [granted, code] = b.Run([&] {
    ClearRecordedError();
    const BOOL result = lock.LockExclusive();
    return std::pair<BOOL, HRESULT>(result, GetRecordedError());
  });
  EXPECT_FALSE(granted);
  EXPECT_EQ(code, E_UNEXPECTED);
  // The refused thread must give up its shared hold, or the first upgrader could never become the
  // only holder.
  b.Run([&] {
    ClearRecordedError();
    lock.UnlockShared();
  });
  clock.Advance(100);
  EXPECT_TRUE(upgrade.get()) << "the first upgrader gets it once the other hold is gone";
  EXPECT_EQ(lock.GetOwner(), Id(a));
  EXPECT_TRUE(a.Run([&] { return lock.UnlockExclusive() && lock.UnlockShared(); }));
}

TEST_F(SharedLockTest, NullGuardsDoNothingAndGuardsGiveTheirHoldBack) {
  {
    CSharedReadGuard read(nullptr);
    CExclusiveGuard write(nullptr);
    // A guard without a lock counts as granted, so callers need no special case for null.
    EXPECT_TRUE(write.IsGranted());
  }
  {
    CExclusiveGuard write(&lock);
    EXPECT_TRUE(write.IsGranted());
    // Guards are destroyed in reverse order, so the shared hold goes back before the exclusive
    // one.
    CSharedReadGuard read(&lock);
    EXPECT_EQ(lock.GetShareCount(), 1);
    EXPECT_EQ(lock.GetOwner(), GetCurrentThreadId());
  }
  EXPECT_EQ(lock.GetShareCount(), 0);
  EXPECT_EQ(lock.GetOwner(), 0u);
  {
    CSharedReadGuard read(&lock);
    read.Release();
    EXPECT_EQ(lock.GetShareCount(), 0);
  }
  EXPECT_EQ(lock.GetShareCount(), 0) << "a released guard gives nothing back twice";
}

TEST(SharedLockStress, WritersAreAloneAndReadersSeeNoHalfWrite) {
  CSharedLock lock;
  // Plain variables on purpose of the test: nothing but the lock keeps the threads apart here.
  long first = 0, second = 0;
  std::atomic<int> inside{0};
  std::atomic<bool> broken{false};
  auto writer = [&] {
    for (int i = 0; i < 2000; ++i) {
      CExclusiveGuard hold(&lock);
      if (inside.fetch_add(1) != 0) broken = true;
      ++first;
      // Taken between the two increments, while first is one ahead of second. Were the lock to let
      // a reader in during this nested hold, the reader would see the pair differ.
      CSharedReadGuard nested(&lock);  // the holder re-enters shared
      ++second;
      inside.fetch_sub(1);
    }
  };
  auto reader = [&] {
    for (int i = 0; i < 2000; ++i) {
      CSharedReadGuard hold(&lock);
      if (inside.load() != 0 || first != second) broken = true;
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) threads.emplace_back(writer);
  for (int i = 0; i < 3; ++i) threads.emplace_back(reader);
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(broken);
  // Two writers with 2000 rounds each; a lost increment would leave less.
  EXPECT_EQ(first, 4000);
  EXPECT_EQ(lock.GetShareCount(), 0);
  EXPECT_EQ(lock.GetOwner(), 0u);
}

}  // namespace
