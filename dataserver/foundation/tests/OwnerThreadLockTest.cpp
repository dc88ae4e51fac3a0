#include "dataserver/foundation/OwnerThreadLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/base/ManualClock.h"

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

// A display thread waiting for the lock while a test clock stands still: it
// gets the lock as soon as the owner lets go, in real time.
TEST(OwnerThreadLock, AWaiterGetsTheLockUnderAStandingTestClock) {
  volatile LONG word = 0;
  COwnerThreadLock lock(&word);
  std::thread waiter;
  std::future<void> got;
  {
    yrel::platform::ManualClock clock;
    ASSERT_TRUE(lock.TryLock());
    auto done = std::make_shared<std::promise<void>>();
    got = done->get_future();
    waiter = std::thread([&lock, done] {
      lock.Lock();
      lock.Unlock();
      done->set_value();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // many failed tries
    lock.Unlock();
    EXPECT_EQ(got.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the waiter still waits";
  }
  waiter.join();  // with the real clock back, an old-style waiter's sleep ends too
}
