// The tool functions' check of the current recording against the simulated
// instrument: what it removes, adds and corrects, what it tells in the
// information window and the error box, and the light check after an
// attenuator change.
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/VobrinResource.h"

namespace kqv::testing {
namespace {

// The texts of the host's open information windows; the windows are closed.
std::vector<std::string> TakeInfoWindows() {
  std::vector<std::string> texts;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        HWND text = GetDlgItem(window, IDC_INFORMATION_TEXT);
        if (text && (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)) {
          char buffer[4096] = {};
          GetWindowTextA(text, buffer, sizeof buffer);
          reinterpret_cast<std::vector<std::string>*>(param)->push_back(buffer);
          DestroyWindow(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

class RecordingCheck : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }
};

TEST_F(RecordingCheck, ARecordingWithoutTracksIsRebuiltAndTheCheckFails) {
  Shown();
  EXPECT_FALSE(Tools().CheckRecordData());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Recording has no data.\nReset all data to default."});
  EXPECT_GT(Current().GetTrackCount(), 0) << "the default recording";
  EXPECT_EQ(Current().GetName().str(), "Default");
}

TEST_F(RecordingCheck, WhatTheHardwareLacksIsRepairedAndTold) {
  CComPtr<IDispatch> track, detection, data;
  track.Attach(AddTrack("Track1", 1));
  detection.Attach(AddDetection(track, "Ch1", true));
  data.Attach(AddData(track, "Ch1", true));
  // A laser the hardware lacks, switched on, and one switched off.
  for (const char* name : {"X", "Y"}) {
    CDarvoLaser laser;
    ASSERT_TRUE(laser.Attach(kqv, AddLaser()));
    laser.SetName(name);
    laser.SetAcquire(name[0] == 'X' ? 1 : 0);
  }
  Current().SetStartScanTriggerIn("X");
  Current().SetStopScanTriggerOut("NoSuchLine");
  // A sample time within the scanners' speeds stays (the simulated
  // scanners never mean a speed above their maximum).
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, Current().GetTrackByIndex(0)));
  CKetraScancontrol& scan = kqv->GetHardware().Scancontrol();
  const LONG maximum = scan.GetMaxSpeed();
  first.SetSampleObservationTime(scan.GetSampleObservationTime(5, 0));
  const double sampleTime = first.GetSampleObservationTime();
  ASSERT_LE(scan.GetScanSpeed(sampleTime, 0), maximum);
  Shown();
  TakeInfoWindows();

  EXPECT_TRUE(Tools().CheckRecordData());
  EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
  const std::vector<std::string> told = TakeInfoWindows();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Laser: X not exist.\n"), std::string::npos) << told[0];
  EXPECT_EQ(told[0].find("Laser: Y"), std::string::npos) << "a switched-off laser goes silently";

  EXPECT_FALSE(Current().LaserExists("X"));
  EXPECT_FALSE(Current().LaserExists("Y"));
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  for (LONG index = 0; index < lasers.GetCount(); ++index) {
    ASSERT_TRUE(lasers.SelectByIndex(index));
    EXPECT_TRUE(Current().LaserExists(lasers.GetName())) << lasers.GetName().str();
  }
  EXPECT_EQ(Current().GetMarkersCount(), 7);
  EXPECT_EQ(Current().GetTimerCount(), 6);
  EXPECT_EQ(Current().GetBleachTrackCount(), 1);
  EXPECT_EQ(Current().GetRatioTrackCount(), 1);
  EXPECT_EQ(Current().GetStartScanTriggerIn().str(), "None") << "one character";
  EXPECT_EQ(Current().GetStopScanTriggerOut().str(), "None") << "no such line";
  BOOL found = FALSE;
  CDarvoTrack zero;
  ASSERT_TRUE(zero.Attach(kqv, Current().GetTrackByMultiplexOrder(0, &found)));
  EXPECT_DOUBLE_EQ(zero.GetSampleObservationTime(), sampleTime);
}

TEST_F(RecordingCheck, AnAcquiredLaserHandsItsPowerToTheHardwareWithinItsLimits) {
  CComPtr<IDispatch> track, detection, data;
  track.Attach(AddTrack("Track1", 1));
  detection.Attach(AddDetection(track, "Ch1", true));
  data.Attach(AddData(track, "Ch1", true));
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  // The first laser changeable in percent with a maximum.
  CString name;
  for (LONG index = 0; index < lasers.GetCount() && name.IsEmpty(); ++index) {
    ASSERT_TRUE(lasers.SelectByIndex(index));
    if ((lasers.GetPowerChangeableFlags() & 1) && lasers.GetMaximumPower() > 0.0) name = lasers.GetName();
  }
  ASSERT_FALSE(name.IsEmpty()) << "the simulated instrument has a laser changeable in percent";
  ASSERT_TRUE(Current().AddLaser(name));
  CDarvoLaser laser;
  ASSERT_TRUE(laser.Attach(kqv, Current().GetLaserByName(name)));
  ASSERT_TRUE(lasers.Select(name));
  lasers.SetState(1);
  const double maximum = lasers.GetMaximumPower(), minimum = lasers.GetMinimumPowerPercent();
  const struct {
    double power, percent;
  } cases[] = {{maximum * 1.2, 100.0}, {maximum * 0.5, std::max(50.0, minimum)}, {0.0, minimum}};
  for (const auto& c : cases) {
    laser.SetAcquire(1);
    laser.SetPower(c.power);
    EXPECT_TRUE(Tools().CheckRecordData());
    ASSERT_TRUE(lasers.Select(name));
    EXPECT_NEAR(lasers.GetPowerPercent(), c.percent, 0.5) << c.power;
  }
  TakeInfoWindows();
}

TEST_F(RecordingCheck, TheLightCheckRestoresTheOwnEventsOnEveryWayOut) {
  ASSERT_TRUE(AreOwnEventsEnabled());
  Shown();
  EXPECT_FALSE(Tools().CheckTracks()) << "no tracks";
  EXPECT_TRUE(AreOwnEventsEnabled());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Recording has no data.\nReset all data to default."});
  Pump();
  sink.Take();
  EXPECT_TRUE(Tools().CheckTracks()) << "the default recording's tracks";
  EXPECT_TRUE(AreOwnEventsEnabled());
  Pump();
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowEvent(1002,empty)"});
}

TEST_F(RecordingCheck, TheRefreshAfterAHardwareStoreBringsTheTracksToTheHardwareAndTellsTheClients) {
  // As a modulator driver's store that the server took drives it.
  Shown();
  Tools().ClearCalls();
  app->UpdateTracksAndLaserDialog();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Recording has no data.\nReset all data to default."});
  EXPECT_GT(Current().GetTrackCount(), 0) << "rebuilt as the default recording";
  EXPECT_EQ(Tools().Calls().front(), "UpdateTracksFromHardware");
  Pump();
  sink.Take();

  // With tracks: each track's light follows the hardware, then "data changed".
  EXPECT_TRUE(Tools().UpdateTracksFromHardware());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(AreOwnEventsEnabled());
  Pump();
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowEvent(1002,empty)"});
}

}  // namespace
}  // namespace kqv::testing
