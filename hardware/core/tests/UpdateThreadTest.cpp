// The update thread: listed objects are updated pass after pass once it
// runs, an unlisted one no more, and the timer target is called after an
// update only while the timer is enabled.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "hardware/core/UpdateThread.h"
#include "hardware/testing/ClockDriver.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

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

TEST(UpdateThread, HandOversQueueAndNoneIsDropped) {
  CUpdateThread thread;
  std::vector<std::unique_ptr<Polled>> objects;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(std::make_unique<Polled>());
    ASSERT_TRUE(thread.AddObject(objects.back().get()));
  }
  ASSERT_TRUE(thread.AddObject(objects.front().get()));  // twice: still one entry
  thread.SetPaused(false);
  ASSERT_TRUE(Eventually([&] {
    for (const auto& object : objects)
      if (object->updates < 1) return false;
    return true;
  }));
  thread.SetPaused(true);
  for (const auto& object : objects) ASSERT_TRUE(thread.RemoveObject(object.get()));
  const int first = objects.front()->updates, second = objects[1]->updates;
  EXPECT_LE(first, second + 1);  // not updated twice a pass
}

// Blocks in its update until released.
class Stuck : public CKqvObject {
 public:
  void Update() override {
    std::unique_lock<std::mutex> guard(lock);
    entered = true;
    changed.notify_all();
    changed.wait(guard, [this] { return released; });
  }
  void Release() {
    std::lock_guard<std::mutex> guard(lock);
    released = true;
    changed.notify_all();
  }
  std::mutex lock;
  std::condition_variable changed;
  bool entered = false, released = false;
};

TEST(UpdateThread, ARemovalThatTimesOutIsNotConfirmed) {
  // The main thread has a message queue (as once any window was made): the
  // box of a removal asked from a worker is answered there.
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  platform::TakeUiCalls();
  platform::ManualClock clock;
  CUpdateThread thread;
  Stuck stuck;
  Polled other;
  ASSERT_TRUE(thread.AddObject(&stuck));
  ASSERT_TRUE(thread.AddObject(&other));
  thread.SetPaused(false);
  clock.Advance(200);  // the first pass begins
  {
    std::unique_lock<std::mutex> guard(stuck.lock);
    ASSERT_TRUE(stuck.changed.wait_for(guard, std::chrono::seconds(10), [&] { return stuck.entered; }));
  }
  auto [removed, waited] = testing::RunWithClock(clock, [&] { return thread.RemoveObject(&stuck); }, 1000);
  EXPECT_FALSE(removed);
  EXPECT_GE(waited, 10000u);
  const std::vector<platform::UiCall> calls = platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Update ?");
  EXPECT_FALSE(calls[0].fromMainThread);
  stuck.Release();
  // Unlisted all the same: once the pass is over it is confirmed at once.
  auto [again, waited2] = testing::RunWithClock(clock, [&] { return thread.RemoveObject(&other); }, 100);
  EXPECT_TRUE(again);
  // The thread ends on the test clock too.
  testing::RunWithClock(clock, [&] {
    thread.Stop();
    return true;
  }, 100);
  platform::ClearUiScript();
}

// The pause between two passes follows the update interval a client sets:
// the pass period, shortened to the interval minus 50 ms; an interval under
// 50 ms sets no limit, so the pass period holds and no core spins.
TEST(UpdateThread, OneObjectIsUpdatedOncePerIntervalAndTheTimerKeepsTheInterval) {
  // Each update is followed by 50 ms, then the pause after the pass: the
  // pass period (150 ms), or the interval less 50 ms when that is shorter
  // (an interval under 50 ms sets no limit). The timer target is called in
  // the first pass at least an interval after the last call.
  const struct {
    long intervalMs;
    uint64_t updateMs, timerMs;
  } cases[] = {{500, 200, 600}, {200, 200, 200}, {120, 120, 120}, {60, 60, 60},
               {49, 200, 200},  {20, 200, 200},  {0, 200, 200},   {-5, 200, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intervalMs);
    platform::ManualClock clock;
    struct Stamps {
      void Add(uint64_t t) {
        std::lock_guard<std::mutex> guard(lock);
        times.push_back(t);
      }
      size_t Count() {
        std::lock_guard<std::mutex> guard(lock);
        return times.size();
      }
      std::mutex lock;
      std::vector<uint64_t> times;
    } updates, calls;
    struct Stamped : CKqvObject {
      Stamped(platform::ManualClock& clock, Stamps& stamps) : clock(clock), stamps(stamps) {}
      void Update() override { stamps.Add(clock.Now()); }
      platform::ManualClock& clock;
      Stamps& stamps;
    } object(clock, updates);
    CUpdateThread thread;  // ends before the object it updates
    thread.SetTimerPeriod(c.intervalMs);
    thread.SetTimerTarget([&] { calls.Add(clock.Now()); });
    thread.SetTimerEnabled(true);
    ASSERT_TRUE(thread.AddObject(&object));
    thread.SetPaused(false);
    // The clock moves only while the thread sleeps, 10 ms at a time: every
    // sleep here is a multiple of that, so each one ends exactly on a step.
    for (int step = 0; step < 500 && (updates.Count() < 4 || calls.Count() < 3); ++step) {
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));
      if (updates.Count() >= 4 && calls.Count() >= 3) break;
      clock.Advance(10);
    }
    ASSERT_GE(updates.Count(), 4u);
    ASSERT_GE(calls.Count(), 3u);
    thread.SetPaused(true);
    for (size_t i = 2; i < 4; ++i) EXPECT_EQ(updates.times[i] - updates.times[i - 1], c.updateMs) << "pass " << i;
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(calls.times[i] - calls.times[i - 1], c.timerMs) << "call " << i;
    // The pass may be in the gap after the update: the removal waits for it.
    EXPECT_TRUE(testing::RunWithClock(clock, [&] { return thread.RemoveObject(&object); }, 10).first);
    testing::RunWithClock(clock, [&] {
      thread.Stop();
      return true;
    }, 10);
  }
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
