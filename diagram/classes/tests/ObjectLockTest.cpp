#include "diagram/classes/ObjectLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/base/ThreadObject.h"

namespace {

// Spins (yielding) until the lock reports n waiting threads.
void AwaitWaiters(const CObjectLock& lock, int n) {
  while (lock.Waiting() < n) std::this_thread::yield();
}

// A thread that takes a shared hold, keeps it until told, then gives it back.
class Reader {
 public:
  explicit Reader(CObjectLock& lock)
      : m_thread([this, &lock] {
          lock.LockShared();
          m_holding = true;
          while (!m_release) std::this_thread::yield();
          lock.UnlockShared();
        }) {
    while (!m_holding) std::this_thread::yield();
  }
  ~Reader() { Release(); }
  void Release() {
    m_release = true;
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::atomic<bool> m_holding{false};
  std::atomic<bool> m_release{false};
  std::thread m_thread;
};

void ExpectFree(const CObjectLock& lock) {
  EXPECT_EQ(lock.ReaderCount(), 0);
  EXPECT_EQ(lock.Writer(), 0u);
  EXPECT_EQ(lock.SharedDepth(), 0);
  EXPECT_EQ(lock.ExclusiveDepth(), 0);
}

TEST(ObjectLockTest, OneThreadNestsHoldsInAnyOrderAndUnwinds) {
  // S: shared, X: exclusive; each sequence is unwound in reverse.
  const char* sequences[] = {"S", "X", "SS", "XX", "SXS", "XSX", "SSXX", "XSSX", "SXSXS"};
  for (const char* sequence : sequences) {
    CObjectLock lock;
    std::string held(sequence);
    for (char c : held) (c == 'S') ? lock.LockShared() : lock.LockExclusive();
    int shared = 0;
    for (char c : held) shared += c == 'S';
    EXPECT_EQ(lock.SharedDepth(), shared) << sequence;
    EXPECT_EQ(lock.ExclusiveDepth(), static_cast<int>(held.size()) - shared) << sequence;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
      EXPECT_TRUE(*it == 'S' ? lock.UnlockShared() : lock.UnlockExclusive()) << sequence;
    ExpectFree(lock);
  }
}

TEST(ObjectLockTest, GivingBackAHoldThatIsNotHeldIsRefused) {
  CObjectLock lock;
  EXPECT_FALSE(lock.UnlockShared());
  EXPECT_FALSE(lock.UnlockExclusive());
  ExpectFree(lock);

  // Another thread's holds cannot be given back by this one.
  Reader reader(lock);
  EXPECT_FALSE(lock.UnlockShared());
  EXPECT_EQ(lock.ReaderCount(), 1);
  reader.Release();

  lock.LockShared();
  EXPECT_FALSE(lock.UnlockExclusive());
  EXPECT_TRUE(lock.UnlockShared());
  EXPECT_FALSE(lock.UnlockShared());
  ExpectFree(lock);
}

TEST(ObjectLockTest, AWriterShutsOutOtherThreadsButNotItself) {
  CObjectLock lock;
  lock.LockExclusive();
  BOOL otherShared = TRUE, otherExclusive = TRUE;
  std::thread([&] {
    otherShared = lock.TryLockShared();
    otherExclusive = lock.TryLockExclusive();
  }).join();
  EXPECT_FALSE(otherShared);
  EXPECT_FALSE(otherExclusive);
  EXPECT_TRUE(lock.TryLockShared());
  EXPECT_TRUE(lock.TryLockExclusive());
  EXPECT_TRUE(lock.UnlockExclusive());
  EXPECT_TRUE(lock.UnlockShared());

  // Depth 2: still the writer after one give-back, free after the second.
  EXPECT_EQ(lock.ExclusiveDepth(), 1);
  lock.LockExclusive();
  EXPECT_TRUE(lock.UnlockExclusive());
  EXPECT_EQ(lock.Writer(), GetCurrentThreadId());
  EXPECT_TRUE(lock.UnlockExclusive());
  ExpectFree(lock);
}

TEST(ObjectLockTest, AFourthReaderWaitsForAFreeSlot) {
  CObjectLock lock;
  Reader first(lock), second(lock), third(lock);
  EXPECT_EQ(lock.ReaderCount(), 3);
  EXPECT_FALSE(lock.TryLockShared());

  std::atomic<bool> got{false};
  std::thread fourth([&] {
    lock.LockShared();
    got = true;
    lock.UnlockShared();
  });
  AwaitWaiters(lock, 1);
  EXPECT_FALSE(got);
  second.Release();
  fourth.join();
  EXPECT_TRUE(got);
  first.Release();
  third.Release();
  ExpectFree(lock);
}

TEST(ObjectLockTest, AReaderBecomesWriterAndKeepsItsSharedDepth) {
  CObjectLock lock;
  // Alone: the upgrade is direct.
  lock.LockShared();
  lock.LockExclusive();
  EXPECT_EQ(lock.SharedDepth(), 1);
  EXPECT_EQ(lock.ExclusiveDepth(), 1);
  lock.UnlockExclusive();
  lock.UnlockShared();

  // Beside another reader: gives back, waits, retakes.
  Reader other(lock);
  lock.LockShared();
  lock.LockShared();
  std::atomic<bool> upgraded{false};
  int shared = -1, exclusive = -1;
  std::thread writer([&] {
    lock.LockShared();
    lock.LockShared();
    lock.LockExclusive();
    upgraded = true;
    shared = lock.SharedDepth();
    exclusive = lock.ExclusiveDepth();
    lock.UnlockExclusive();
    lock.UnlockShared();
    lock.UnlockShared();
  });
  AwaitWaiters(lock, 1);
  EXPECT_FALSE(upgraded);
  EXPECT_EQ(lock.UnlockShared(), TRUE);
  EXPECT_EQ(lock.UnlockShared(), TRUE);
  EXPECT_FALSE(upgraded);
  other.Release();
  writer.join();
  EXPECT_TRUE(upgraded);
  EXPECT_EQ(shared, 2);
  EXPECT_EQ(exclusive, 1);
  ExpectFree(lock);
}

TEST(ObjectLockTest, AWaitingWriterDoesNotHoldBackNewReaders) {
  CObjectLock lock;
  lock.LockShared();
  std::atomic<bool> wrote{false};
  std::thread writer([&] {
    lock.LockExclusive();
    wrote = true;
    lock.UnlockExclusive();
  });
  AwaitWaiters(lock, 1);

  // Another thread that holds nothing reads beside the waiting writer, both
  // by one attempt and by waiting, and the holder still nests.
  BOOL tried = FALSE;
  LONG readersBeside = 0;
  std::thread([&] {
    tried = lock.TryLockShared();
    if (!tried) return;  // shut out: waiting would wait for ever
    lock.UnlockShared();
    lock.LockShared();
    readersBeside = lock.ReaderCount();
    lock.UnlockShared();
  }).join();
  EXPECT_TRUE(tried);
  EXPECT_EQ(readersBeside, 2);
  EXPECT_TRUE(lock.TryLockShared());
  EXPECT_TRUE(lock.UnlockShared());
  EXPECT_FALSE(wrote);

  if (!tried) {  // shut out: let the writer finish
    lock.UnlockShared();
    writer.join();
    return;
  }

  // A reader that keeps its hold keeps the writer waiting after the first
  // reader has gone.
  Reader stream(lock);
  lock.UnlockShared();
  EXPECT_EQ(lock.ReaderCount(), 1);
  EXPECT_FALSE(wrote);
  stream.Release();
  writer.join();
  EXPECT_TRUE(wrote);
  ExpectFree(lock);
}

TEST(ObjectLockTest, FourThreadsLoseNoWrite) {
  CObjectLock lock;
  constexpr int kRounds = 2000;
  long counter = 0;
  std::atomic<bool> torn{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        if ((i + t) % 3 == 0) {
          // A getter that calls a setter: the upgrade path.
          CSharedLockGuard read(lock);
          CExclusiveLockGuard write(lock);
          long before = counter;
          counter = before + 1;
        } else if ((i + t) % 3 == 1) {
          CExclusiveLockGuard write(lock);
          CSharedLockGuard nested(lock);
          long before = counter;
          counter = before + 1;
        } else {
          CSharedLockGuard read(lock);
          long first = counter;
          std::this_thread::yield();
          if (counter != first) torn = true;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  long writes = 0;
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < kRounds; ++i) writes += (i + t) % 3 != 2;
  EXPECT_EQ(counter, writes);
  EXPECT_FALSE(torn);
  ExpectFree(lock);
}

}  // namespace
