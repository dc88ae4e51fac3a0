#include "dataserver/foundation/OwnerThreadLock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(OwnerThreadLock, RecursiveForTheOwnerClosedForOthers) {
  volatile LONG word = 0;
  COwnerThreadLock lock(&word);
  EXPECT_TRUE(lock.TryLock());
  EXPECT_TRUE(lock.TryLock());
  auto otherTry = [&] {
    BOOL got = TRUE;
    std::thread([&] { got = lock.TryLock(); }).join();
    return got;
  };
  EXPECT_FALSE(otherTry());
  std::thread([&] { lock.Unlock(); }).join();  // not the owner: nothing happens
  EXPECT_FALSE(otherTry());
  lock.Unlock();
  EXPECT_FALSE(otherTry());
  lock.Unlock();
  EXPECT_EQ(word, 0);
  EXPECT_TRUE(otherTry());
}

TEST(OwnerThreadLock, LockWaitsForTheOwner) {
  volatile LONG word = 0;
  COwnerThreadLock lock(&word);
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      lock.Lock();
      ++counter;
      lock.Unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 4000);
  COwnerThreadLock::Unlock(nullptr);
}
