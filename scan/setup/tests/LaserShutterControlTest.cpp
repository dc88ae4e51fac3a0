// Main laser shutters opened only for the lines a scan or bleach needs, on
// the hardware double (the argon laser's 458, 488 and 514 nm lines sit
// behind MainShutter2).
#include <gtest/gtest.h>

#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/LaserShutterControl.h"

namespace {

using Calls = std::vector<std::string>;

// The parameter set is attached directly to the shutter control, so a test changes the set and
// then calls UpdateShutters or a mode switch to make the change count.
class LaserShutterTest : public AccessTest {
 protected:
  LaserShutterTest() { InitializeCriticalSection(&lock); }
  ~LaserShutterTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    // The expected call lists name three shutters and use attenuator 1 as the 488 nm line; these
    // checks stop the test early if the hardware double no longer agrees.
    ASSERT_EQ(model.GetNumberShutters(), 3);
    ASSERT_DOUBLE_EQ(model.GetAttenuatorWavelength(1), 488e-9);
    set.SetTrackCount(2, false);
    for (int t = 0; t < 2; ++t) {
      set.SetDetectorCount(t, 1, false);
      set.SetAttenuatorCount(t, model.GetNumberAttenuators(), false);
    }
    set.SetBleachCount(1, false);
    set.SetBleachAttenuatorCount(0, model.GetNumberAttenuators(), false);
    ASSERT_TRUE(shutters.Attach(&set, access.get(), &model, &lock));
    // Drops the calls made so far, so that the lists compared in the tests start empty.
    DeviceCalls();
  }
  // A track counts as used when it is acquired and has an acquired detector; the attenuator then
  // tells which laser line it needs.
  void UseTrack(int t, int attenuator) {
    set.SetTrackAcquire(t, 1);
    set.SetDetectorAcquire(t, 0, 1);
    set.SetAttenuatorOn(t, attenuator, 1);
  }
  CRITICAL_SECTION lock;
  CScanParameterSet set;
  CLaserShutterControl shutters;
};

// The first update sends all three shutters because no state is known yet. Later updates send just
// the differences, until ClearShutterState makes the states unknown again.
TEST_F(LaserShutterTest, AScanOpensOnlyTheShutterOfItsLineAndRepeatsNothing) {
  UseTrack(0, 1);
  ASSERT_TRUE(shutters.SetScanning(true));
  EXPECT_EQ(DeviceCalls(),
            (Calls{"MainShutter1.put_bOn(0)", "MainShutter2.put_bOn(1)", "MainShutter3.put_bOn(0)"}));
  ASSERT_TRUE(shutters.UpdateShutters());
  EXPECT_EQ(DeviceCalls(), Calls{}) << "nothing changed, nothing sent";
  ASSERT_TRUE(shutters.SetScanning(false));
  EXPECT_EQ(DeviceCalls(), Calls{"MainShutter2.put_bOn(0)"});
  shutters.ClearShutterState();
  ASSERT_TRUE(shutters.UpdateShutters());
  EXPECT_EQ(DeviceCalls().size(), 3u) << "every shutter again after clearing";
}

TEST_F(LaserShutterTest, AnUnusedTrackOpensNothing) {
  set.SetTrackAcquire(1, 1);
  set.SetAttenuatorOn(1, 1, 1);  // no acquired detector: the track is not used
  ASSERT_TRUE(shutters.SetScanning(true));
  EXPECT_EQ(DeviceCalls(),
            (Calls{"MainShutter1.put_bOn(0)", "MainShutter2.put_bOn(0)", "MainShutter3.put_bOn(0)"}));
}

TEST_F(LaserShutterTest, ABleachWaitingForNothingKeepsNoShutterOpenDuringAScan) {
  // No track is acquired here, so the bleach's line is the sole reason for a shutter to open.
  set.SetBleachAttenuatorOn(0, 2, 1);
  set.SetBleachStartEvent(0, eTimeSeriesNone);
  set.SetBleachTriggerIn(0, 0);
  ASSERT_TRUE(shutters.SetScanning(true));
  // The first update sends the shutters in order, so index 1 is MainShutter2.
  EXPECT_EQ(DeviceCalls()[1], "MainShutter2.put_bOn(0)");
  set.SetBleachStartEvent(0, eTimeSeriesNumber);
  ASSERT_TRUE(shutters.UpdateShutters());
  EXPECT_EQ(DeviceCalls(), Calls{"MainShutter2.put_bOn(1)"}) << "a bleach that will come keeps it open";
  // Ending the scan closes the shutter. Bleaching then opens it although the start event is none
  // again: the event matters for a bleach that is still to come, not for one that is running.
  set.SetBleachStartEvent(0, eTimeSeriesNone);
  ASSERT_TRUE(shutters.SetScanning(false));
  ASSERT_TRUE(shutters.SetBleaching(true));
  EXPECT_EQ(DeviceCalls(), (Calls{"MainShutter2.put_bOn(0)", "MainShutter2.put_bOn(1)"}));
}

TEST_F(LaserShutterTest, AFailingSwitchStopsTheUpdateAndKeepsItsState) {
  UseTrack(0, 1);
  // One scan switched on and off makes all shutter states known and closed, so a later call can
  // only come from a state that differs.
  ASSERT_TRUE(shutters.SetScanning(true));
  DeviceCalls();
  ASSERT_TRUE(shutters.SetScanning(false));
  DeviceCalls();
  server.FindDevice("pSwitches", "MainShutter2")->failures["put_bOn"] = E_FAIL;
  EXPECT_FALSE(shutters.SetScanning(true));
  server.FindDevice("pSwitches", "MainShutter2")->failures.clear();
  // Drops the calls of the failed attempt. The scanning request itself outlasts the failure, which
  // is why a plain UpdateShutters tries the shutter again.
  DeviceCalls();
  ASSERT_TRUE(shutters.UpdateShutters());
  EXPECT_EQ(DeviceCalls(), Calls{"MainShutter2.put_bOn(1)"}) << "sent again: its state was not taken as sent";
}

TEST_F(LaserShutterTest, AttachNeedsEverythingOnce) {
  CLaserShutterControl other;
  EXPECT_FALSE(other.Attach(nullptr, access.get(), &model, &lock));
  // A refused Attach leaves the object unattached, and updating it then reports failure.
  EXPECT_FALSE(other.UpdateShutters());
  EXPECT_FALSE(shutters.Attach(&set, access.get(), &model, &lock)) << "already attached";
}

}  // namespace
