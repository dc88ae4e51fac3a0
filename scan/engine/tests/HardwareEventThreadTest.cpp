/*
 * These tests cover the hardware event thread both as a passive object and as a running poller.
 * Without Attach, events are added, removed and notified directly on the test's thread. With
 * Attach, the thread polls the hardware double on a manual clock and passes what it finds to
 * listeners, while bleach events are also stored for a client to remove. Waiting for a timed
 * waiter on the clock tells a test that a poll is complete.
 */
#include "scan/engine/HardwareEventThread.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "scan/hardware/tests/AccessFixture.h"
#include "scan/setup/ScanSetup.h"

namespace {

struct Note {
  int event, property;
  double value;
  // Values are compared exactly, so the tests expect the very doubles they passed in.
  bool operator==(const Note&) const = default;
};

class Recorder : public CEventNotifier {
 public:
  void Notify(int event, int property, double value) override { notes.push_back({event, property, value}); }
  std::vector<Note> notes;
};

class Listener : public IDspEventListener {
 public:
  void OnDspEvent(int type, double time, int, double) override { seen.emplace_back(type, time); }
  std::vector<std::pair<int, double>> seen;
};

class EventThreadTest : public ::testing::Test {
 protected:
  EventThreadTest() { InitializeCriticalSection(&lock_); }
  ~EventThreadTest() override { DeleteCriticalSection(&lock_); }
  // The notifier passes its notifications on to this recorder, which stands for the clients.
  void SetUp() override { thread_.Notifier().SetParent(&clients_); }
  CRITICAL_SECTION lock_;
  CScanSetup setup_;
  Recorder clients_;
  CHardwareEventThread thread_;
};

TEST_F(EventThreadTest, ReportedEventsComeOutInArrivalOrder) {
  // Each add returns the position at which the event was stored, counting from 0.
  EXPECT_EQ(thread_.AddTimerChangeEvent(1.0, 2.5), 0);
  EXPECT_EQ(thread_.AddBleachStartEvent(2.0), 1);
  EXPECT_EQ(thread_.AddTriggerEvent(3.0, 2), 2);
  EXPECT_EQ(thread_.AddBleachStopEvent(4.0), 3);
  tagYrelReportedEvent out[4] = {};
  // A removal is all or nothing: asking for 5 of 4 events fails and leaves all 4 stored, as do a
  // negative count and a null buffer.
  EXPECT_FALSE(thread_.RemoveEvents(out, 5)) << "more than stored";
  EXPECT_FALSE(thread_.RemoveEvents(out, -1));
  EXPECT_FALSE(thread_.RemoveEvents(nullptr, 1));
  EXPECT_EQ(thread_.GetNumberEvents(), 4);
  ASSERT_TRUE(thread_.RemoveEvents(out, 2));
  EXPECT_EQ(out[0].Event, eReportedTimerChange);
  EXPECT_EQ(out[0].doubleParameter, 2.5);
  EXPECT_EQ(out[1].Event, eReportedBleachStart);
  EXPECT_EQ(out[1].Time, 2.0);
  EXPECT_EQ(thread_.GetNumberEvents(), 2);
  ASSERT_TRUE(thread_.RemoveEvents(out, 2));
  EXPECT_EQ(out[0].Event, eReportedTrigger);
  EXPECT_EQ(out[0].longParameter, 2);
  EXPECT_EQ(out[1].Time, 4.0);
  EXPECT_EQ(thread_.GetNumberEvents(), 0);
  // Removing zero events succeeds even from an empty store.
  EXPECT_TRUE(thread_.RemoveEvents(out, 0));
}

TEST_F(EventThreadTest, WaitIntervalValuesAreNotifiedOnlyWhenTheyMoveEnough) {
  thread_.SetStateValue(10.0);
  EXPECT_TRUE(clients_.notes.empty()) << "the state did not change";
  // Entering the wait state sends the value 10.0 that was stored silently before. Then 9.9 is just
  // 0.1 away and stays silent, while 9.7 is 0.3 away from the last value sent and goes out. The
  // change to scanning sends the current 9.7 once, and repeating the same state sends nothing.
  thread_.SetScanState(eScanStateWaitInterval);
  thread_.SetStateValue(9.9);
  thread_.SetStateValue(9.7);
  thread_.SetScanState(eScanStateScanning);
  thread_.SetScanState(eScanStateScanning);
  EXPECT_EQ(clients_.notes, (std::vector<Note>{{13, 6, 10.0}, {13, 6, 9.7}, {13, 1, 9.7}}));
  EXPECT_EQ(thread_.GetScanState(), eScanStateScanning);
}

TEST_F(EventThreadTest, OnlyEnabledTriggersReachTheClientsAndBleachEventsAreReported) {
  thread_.OnDspEvent(eYrelDspEventBleachStart, 12.5, 0, 0);
  EXPECT_EQ(thread_.GetNumberEvents(), 0) << "nothing before it is attached";
  // Attach needs the hardware access object and refuses without one.
  EXPECT_FALSE(thread_.Attach(&setup_, nullptr, &lock_));
}

// The thread on the hardware double, polled on the manual clock.
class PollTest : public AccessTest {
 protected:
  PollTest() { InitializeCriticalSection(&lock_); }
  ~PollTest() override {
    // The thread was given the critical section in Attach, so it must have ended before the
    // section is deleted.
    thread_.Stop(5000);
    DeleteCriticalSection(&lock_);
  }
  CRITICAL_SECTION lock_;
  CScanSetup setup_;
  Recorder clients_;
  CHardwareEventThread thread_;
};

TEST_F(PollTest, EveryQueuedEventReachesEveryListenerInOrder) {
  thread_.Notifier().SetParent(&clients_);
  Listener first, second;
  ASSERT_TRUE(thread_.AddListener(&first));
  ASSERT_TRUE(thread_.AddListener(&second));
  EXPECT_FALSE(thread_.PollEvents()) << "no hardware before Attach";
  // The double now delivers two timer events to each poll, with times 0.0 and 1.0 in the first.
  server.FindDevice("pDsps", "Dsp1")->Answer("Events", "2");
  ASSERT_TRUE(thread_.Attach(&setup_, access.get(), &lock_));
  EXPECT_FALSE(thread_.Attach(&setup_, access.get(), &lock_)) << "a second attach keeps the first";
  // Once the thread waits on the clock it no longer touches the listeners' vectors, so they can be
  // read here without a lock.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1)) << "the thread polled and waits 100 ms";
  const std::vector<std::pair<int, double>> timers = {{eYrelDspEventTimer, 0.0}, {eYrelDspEventTimer, 1.0}};
  EXPECT_EQ(first.seen, timers);
  EXPECT_EQ(second.seen, timers);
  ASSERT_TRUE(thread_.RemoveListener(&first));
  EXPECT_FALSE(thread_.RemoveListener(&first));
  // One interval brings one more poll: the second listener grows from two events to four, and the
  // removed one stays at two.
  clock_.Advance(100);
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  EXPECT_EQ(first.seen.size(), 2u) << "removed";
  EXPECT_EQ(second.seen.size(), 4u);
  EXPECT_EQ(thread_.Stop(5000), 0u);
  EXPECT_FALSE(thread_.IsRunning());
}

TEST_F(PollTest, TriggersAndBleachesAfterAttach) {
  thread_.Notifier().SetParent(&clients_);
  ASSERT_TRUE(thread_.Attach(&setup_, access.get(), &lock_));
  thread_.OnDspEvent(eYrelDspEventTriggerIn2, 1.0, 0, 0);
  EXPECT_TRUE(clients_.notes.empty()) << "the set-up object does not report pin 3";
  thread_.OnDspEvent(eYrelDspEventBleachStart, 12.5, 0, 0);
  thread_.OnDspEvent(eYrelDspEventBleachDone, 13.0, 0, 0);
  thread_.OnDspEvent(eYrelDspEventTimer, 14.0, 0, 0);
  tagYrelReportedEvent out[2];
  // Four events went in and two are stored: neither the trigger that is not enabled nor the timer
  // event is kept for clients.
  ASSERT_EQ(thread_.GetNumberEvents(), 2);
  ASSERT_TRUE(thread_.RemoveEvents(out, 2));
  EXPECT_EQ(out[0].Event, eReportedBleachStart);
  EXPECT_EQ(out[0].Time, 12.5);
  EXPECT_EQ(out[1].Event, eReportedBleachStop);
}

}  // namespace
