// The update thread: listed objects are updated pass after pass once it
// runs, an unlisted one no more, and the timer target is called after an
// update only while the timer is enabled.
#include <gtest/gtest.h>

#include <atomic>

#include "hardware/core/UpdateThread.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

class Polled : public CKqvObject {
 public:
  void Update() override { ++updates; }
  std::atomic<int> updates{0};
};

// Waits (bounded) until the condition holds; answers whether it did.
template <class Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 5000 && !condition(); ++i) Sleep(2);
  return condition();
}

TEST(UpdateThread, ListedObjectsAreUpdatedOnceItRunsAndNoMoreWhenRemoved) {
  CUpdateThread thread;
  ASSERT_TRUE(thread.IsAlive());
  EXPECT_TRUE(thread.Paused());
  Polled first, second;
  ASSERT_TRUE(thread.AddObject(&first));
  ASSERT_TRUE(thread.AddObject(&second));
  EXPECT_TRUE(thread.Paused());  // adding keeps the pause as it was
  EXPECT_TRUE(thread.SetPaused(false));
  ASSERT_TRUE(Eventually([&] { return first.updates >= 2 && second.updates >= 2; }));
  ASSERT_TRUE(thread.RemoveObject(&first));
  const int kept = first.updates;
  const int target = second.updates + 2;
  ASSERT_TRUE(Eventually([&] { return second.updates >= target; }));
  EXPECT_EQ(first.updates, kept);
  EXPECT_FALSE(thread.SetPaused(true));
}

TEST(UpdateThread, TheTimerTargetIsCalledOnlyWhileEnabled) {
  CUpdateThread thread;
  Polled object;
  std::atomic<int> calls{0};
  thread.SetTimerTarget([&] { ++calls; });
  thread.SetTimerPeriod(0);
  ASSERT_TRUE(thread.AddObject(&object));
  thread.SetPaused(false);
  int target = object.updates + 3;
  ASSERT_TRUE(Eventually([&] { return object.updates >= target; }));
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(thread.SetTimerEnabled(true));
  ASSERT_TRUE(Eventually([&] { return calls >= 2; }));
  EXPECT_TRUE(thread.SetTimerEnabled(false));
  thread.SetPaused(true);
  ASSERT_TRUE(thread.RemoveObject(&object));  // waits for the pass in progress
  EXPECT_FALSE(thread.TimerEnabled());
}

TEST(UpdateThread, AStoppedThreadTakesNoObjects) {
  CUpdateThread thread;
  thread.Stop();
  Polled object;
  EXPECT_FALSE(thread.IsAlive());
  EXPECT_FALSE(thread.AddObject(&object));
  EXPECT_FALSE(thread.RemoveObject(&object));
}

}  // namespace
}  // namespace yrel::hardware
