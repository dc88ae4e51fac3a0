#include "dataserver/foundation/ThreadsLeftRunning.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "dataserver/foundation/testing/TrueWithin.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"

namespace {

DWORD WaitForItsEvent(LPVOID event) {
  WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
  return 0;
}

}  // namespace

// Threads kept while they run, let go in the order of each row: the library
// is held until the last of them has ended, and not a moment longer.
TEST(ThreadsLeftRunning, TheLibraryIsHeldUntilTheLastKeptThreadHasEnded) {
  const std::vector<std::vector<int>> orders = {{0}, {0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    ASSERT_TRUE(TrueWithin([] { return !AnyThreadLeftRunning(); })) << "an earlier test's thread still runs";
    std::vector<HANDLE> events;
    for (size_t k = 0; k < order.size(); ++k) {
      HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
      ASSERT_TRUE(event);
      events.push_back(event);
      HANDLE thread = CreateThread(nullptr, 0, &WaitForItsEvent, event, 0, nullptr);
      ASSERT_TRUE(thread);
      KeepUntilEnded(thread);
    }
    for (size_t step = 0; step < order.size(); ++step) {
      EXPECT_TRUE(AnyThreadLeftRunning()) << "before letting go thread " << order[step];
      SetEvent(events[order[step]]);
      if (step + 1 < order.size()) {
        // The others still wait: the one let go ending does not free the library.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(AnyThreadLeftRunning()) << "after letting go thread " << order[step];
      }
    }
    EXPECT_TRUE(TrueWithin([] { return !AnyThreadLeftRunning(); })) << "every kept thread has ended";
    for (HANDLE event : events) CloseHandle(event);
  }
}

TEST(ThreadsLeftRunning, AnEndedOrMissingThreadHoldsNothing) {
  ASSERT_TRUE(TrueWithin([] { return !AnyThreadLeftRunning(); }));
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, &WaitForItsEvent, event, 0, nullptr);
  ASSERT_TRUE(thread);
  ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
  KeepUntilEnded(thread);
  KeepUntilEnded(nullptr);
  EXPECT_FALSE(AnyThreadLeftRunning());
  CloseHandle(event);
}
