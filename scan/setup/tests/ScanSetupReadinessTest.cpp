// Waiting for the hardware and the shutters on the hardware double, on the
// test clock: the engine lock is free while the wait sleeps, busy devices
// are named from the string table.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "scan/hardware/tests/AccessFixture.h"
#include "scan/setup/ScanSetup.h"

namespace {

class ScanSetupReadinessTest : public AccessTest {
 protected:
  // The lock must exist before SetUp hands its address to the set-up.
  ScanSetupReadinessTest() { InitializeCriticalSection(&lock); }
  ~ScanSetupReadinessTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
    CScanParameterSet& edit = setup.EditSet();
    // Only track 0 acquires, with its first detector switched on below, so the tests know which
    // devices the current track uses.
    for (int t = 0; t < edit.GetTrackCount(); ++t) edit.SetTrackAcquire(t, t == 0);
    edit.SetDetectorAcquire(0, 0, 1);
    // Gives the running set the same tracks and detectors without an apply.
    setup.RunningSet().CopyFrom(&edit);
  }
  void SetBusy(const char* kind, const char* name, bool busy) {
    server.FindDevice(kind, name)->Answer("bIsBusy", busy ? "1" : "0");
  }
  // Runs the wait on a worker thread that holds the engine lock, moving the
  // test clock on by one poll each time the worker sleeps; between polls the
  // lock must be free and `between` runs.
  template <class Wait>
  int RunWait(Wait wait, int polls, const std::function<void(int)>& between = {}) {
    // Written by the worker and read only after the join, so it needs no lock of its own.
    int result = -1;
    std::thread worker([&] {
      // The worker enters the lock itself because a critical section belongs to a thread. The test
      // thread's try below can then succeed only if the wait has really let go; tried by the
      // owner, it would succeed in any case.
      EnterCriticalSection(&lock);
      result = wait();
      LeaveCriticalSection(&lock);
    });
    // polls must match the number of times the wait sleeps. With too few, the join would wait for
    // a worker whose clock no longer moves.
    for (int p = 0; p < polls; ++p) {
      EXPECT_TRUE(clock_.WaitForTimedWaiters(1)) << "poll " << p;
      EXPECT_TRUE(TryEnterCriticalSection(&lock)) << "the lock is free while the wait sleeps";
      LeaveCriticalSection(&lock);
      // The worker is still asleep here, so a state changed by the callback is seen at its next
      // poll.
      if (between) between(p);
      clock_.Advance(100);
    }
    worker.join();
    return result;
  }
  CRITICAL_SECTION lock;
  CScanSetup setup;
};

TEST_F(ScanSetupReadinessTest, ShuttersAreAwaitedWithTheLockFree) {
  // Runs on the test thread, which is possible only because a wait that finds nothing busy returns
  // without sleeping on the test clock.
  EXPECT_EQ(setup.WaitForShuttersReady(1.0), 1) << "nothing busy: no wait";
  SetBusy("pSwitches", "MainShutter2", true);
  // The shutter is busy at 0 and 0.1 s. The callback frees it during the second sleep, so the poll
  // at 0.2 s ends the wait.
  const int ready = RunWait([&] { return setup.WaitForShuttersReady(1.0); }, 2, [&](int p) {
    if (p == 1) SetBusy("pSwitches", "MainShutter2", false);
  });
  EXPECT_EQ(ready, 1);
  SetBusy("pSwitches", "MainShutter3", true);
  // 0.25 s: polls at 0, 0.1, 0.2 and 0.3 s.
  EXPECT_EQ(RunWait([&] { return setup.WaitForShuttersReady(0.25); }, 3), 0);
  CScanSetup idle;
  EXPECT_EQ(idle.WaitForShuttersReady(1.0), 0);
}

TEST_F(ScanSetupReadinessTest, BusyDevicesOfTheCurrentTrackAreListedAfterTheTimeout) {
  std::string message = "untouched";
  // The result has the opposite sense to the shutter wait: 0 means ready, 1 means still busy at
  // the timeout. The message is written only in the second case.
  EXPECT_EQ(setup.WaitForHardwareReady(1.0, false, &message), 0);
  EXPECT_EQ(message, "untouched");

  CSafeString detector;
  ASSERT_TRUE(model.GetDetectorPhotomultiplierName(0, detector));
  SetBusy("pPhotoDetectors", detector, true);
  SetBusy("pSwitches", "MainShutter1", true);
  server.FindDevice("pDsps", "Dsp1")->Answer("IsGrabbing", "1");
  // A timeout of 0 polls once more after 100 ms.
  EXPECT_EQ(RunWait([&] { return setup.WaitForHardwareReady(0, false, &message); }, 1), 1);
  EXPECT_EQ(message, "Hardware is busy for more than 0 s.\n" + std::string(detector) +
                         " is busy.\nMainShutter1 is busy.\nDSP is busy.\n");
  // Two sleeps, as 0.1 s is still within 0.15 s and 0.2 s is past it. The message shows whole
  // seconds, so 0.15 appears as 0.
  EXPECT_EQ(RunWait([&] { return setup.WaitForHardwareReady(0.15, true, &message); }, 2), 1);
  EXPECT_EQ(message, "Hardware is busy for more than 0 s.\n" + std::string(detector) +
                         " is busy.\nMainShutter1 is busy.\n")
      << "the electronics unit left out";

  // Ready at the second poll.
  const int busy = RunWait([&] { return setup.WaitForHardwareReady(5, false, &message); }, 1, [&](int) {
    SetBusy("pPhotoDetectors", detector, false);
    SetBusy("pSwitches", "MainShutter1", false);
    server.FindDevice("pDsps", "Dsp1")->Answer("IsGrabbing", "0");
  });
  EXPECT_EQ(busy, 0);

  SetBusy("pSwitches", "MainShutter1", true);
  // The shutter is still busy, so the result 0 comes from the missing track alone.
  setup.SetCurrentTrack(7);
  EXPECT_EQ(setup.WaitForHardwareReady(1, false, &message), 0) << "no such track: nothing to wait for";
}

}  // namespace

namespace {

TEST_F(ScanSetupReadinessTest, PinholesNotAdjustedAreNamedOnce) {
  CSafeString first, second;
  ASSERT_TRUE(model.GetDetectorPinholeName(0, first));
  ASSERT_TRUE(model.GetDetectorPinholeName(1, second));
  struct Case {
    const char* name;
    bool secondTrack;
    bool firstAdjusted, secondAdjusted;
    int ok;
    std::string message;
  } cases[] = {
      {"all adjusted", false, true, true, 1, "untouched"},
      {"one", false, false, true, 0, "Pinhole " + std::string(first) + " is not adjusted."},
      {"two", false, false, false, 0,
       "Pinholes " + std::string(first) + ", " + std::string(second) + " are not adjusted."},
      {"shared by two tracks", true, false, true, 0, "Pinhole Track 1 " + std::string(first) + " is not adjusted."},
  };
  for (const Case& c : cases) {
    CScanParameterSet& running = setup.RunningSet();
    // With the second track on, its detector 0 shares the first pinhole with track 0. The message
    // then carries a track name and still lists the pinhole once.
    running.SetTrackAcquire(1, c.secondTrack);
    running.SetDetectorAcquire(1, 0, c.secondTrack);
    // Detector 1 of track 0 acquires in every case, so the second pinhole is always among those
    // checked.
    running.SetDetectorAcquire(0, 1, 1);
    running.SetBeamSplitterFilter(0, 0, "NT 80/20");
    server.FindDevice("pPinholes", std::string(first))->Answer("bIsPinholeAdjusted", c.firstAdjusted ? "1" : "0");
    server.FindDevice("pPinholes", std::string(second))->Answer("bIsPinholeAdjusted", c.secondAdjusted ? "1" : "0");
    // Drops the calls recorded so far, so that the search below sees only those of the check.
    DeviceCalls();
    std::string message = "untouched";
    EXPECT_EQ(setup.CheckPinholesAdjusted(&message), c.ok) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    bool filterPassed = false;
    // Four pairs: each beam splitter's filter set and the track's filter in it.
    std::string pairs;
    for (int k = 0; k < 4; ++k) {
      CSafeString set, filter;
      model.GetBeamSplitterFiltersetName(k, set);
      running.GetBeamSplitterFilter(0, k, filter);
      pairs += std::string(k ? "," : "") + std::string(set) + "," + std::string(filter);
    }
    // Makes sure that the first pair really holds a filter set and the chosen filter; a search for
    // empty names would prove little. The 0 is the position of the match, not a failure.
    ASSERT_EQ(pairs.rfind("HT,NT 80/20,", 0), 0u) << pairs;
    for (const std::string& call : DeviceCalls())
      if (call.find(".bIsPinholeAdjusted(" + pairs + ")") != std::string::npos) filterPassed = true;
    EXPECT_TRUE(filterPassed) << c.name << ": the pinhole is asked with the pairs " << pairs;
  }
}

}  // namespace
