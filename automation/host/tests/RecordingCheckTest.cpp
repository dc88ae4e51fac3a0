// The tool functions' check of the current recording against the simulated
// instrument: what it removes, adds and corrects, what it tells in the
// information window and the error box, and the light check after an
// attenuator change; on the instrument whose lines offer choices, the
// switch of a switchable channel and the tuning of a tunable one.
#include <algorithm>
#include <string>
#include <vector>

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoLaser.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/CountedForwarder.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/VobrinResource.h"
#include "automation/hardware/KetraLaserLines.h"
#include "automation/hardware/KetraScancontrol.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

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

// At its end the check lets every detection channel of a scan track
// acquire as its data channel does.
TEST_F(RecordingCheck, AtTheEndEveryDetectionChannelAcquiresAsItsDataChannel) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  const struct {
    const char* name;
    bool detection, data;
  } channels[] = {{"Ch1", true, true}, {"Ch2", false, true}, {"Ch3", true, false}};
  for (const auto& c : channels) {
    CComPtr<IDispatch> detection, data;
    detection.Attach(AddDetection(track, c.name, c.detection));
    data.Attach(AddData(track, c.name, c.data));
  }
  Shown();
  TakeInfoWindows();
  EXPECT_TRUE(Tools().CheckRecordData());
  TakeInfoWindows();
  BOOL found = FALSE;
  CDarvoTrack checked;
  ASSERT_TRUE(checked.Attach(kqv, Current().GetTrackByMultiplexOrder(0, &found)));
  ASSERT_EQ(checked.GetName().str(), "Track1");
  for (const auto& c : channels) {
    CDarvoDetectionChannel detection;
    ASSERT_TRUE(detection.Attach(kqv, checked.GetDetectionChannelByName(c.name), &checked)) << c.name;
    EXPECT_EQ(detection.GetAcquire() != 0, c.data) << c.name;
  }
}

// A bleach track kept from a session before a line was installed or taken
// away bleaches with the lines installed now, as the scan tracks do: a line
// gone is dropped, a line added is offered.
TEST_F(RecordingCheck, TheBleachTrackOffersTheLinesInstalledNow) {
  ASSERT_TRUE(Tools().ResetRecordData());
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  std::vector<LONG> installed;
  for (LONG n = 0; n < lines.GetCount(); ++n) installed.push_back(lines.GetWavelengthFromIndex(n));
  std::sort(installed.begin(), installed.end());
  ASSERT_GE(installed.size(), 2u);
  CDarvoTrack bleach;
  ASSERT_TRUE(bleach.Attach(kqv, Current().FindBleachTrack()));
  const auto wavelengths = [&] {
    std::vector<LONG> found;
    for (LONG c = 0; c < bleach.GetIlluminationChannelCount(); ++c) {
      CDarvoIlluminationChannel light;
      if (light.Attach(kqv, bleach.GetIlluminationChannelByIndex(c)) && light.GetWavelength() > 0)
        found.push_back(light.GetWavelength());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  ASSERT_EQ(wavelengths(), installed);
  // The kept track: the second line missing, a line the instrument lacks.
  for (LONG c = 0; c < bleach.GetIlluminationChannelCount(); ++c) {
    CDarvoIlluminationChannel light;
    ASSERT_TRUE(light.Attach(kqv, bleach.GetIlluminationChannelByIndex(c)));
    if (light.GetWavelength() != installed[1]) continue;
    light.Detach();
    ASSERT_TRUE(bleach.RemoveIlluminationChannel(c));
    break;
  }
  ASSERT_TRUE(bleach.AddIlluminationChannel("999"));
  CDarvoIlluminationChannel gone;
  ASSERT_TRUE(gone.Attach(kqv, bleach.GetIlluminationChannelByName("999")));
  gone.SetWavelength(999);
  gone.Detach();
  ASSERT_NE(wavelengths(), installed);
  TakeInfoWindows();
  EXPECT_TRUE(Tools().CheckRecordData());
  TakeInfoWindows();
  EXPECT_EQ(wavelengths(), installed);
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
  Settle();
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
  // The default recording's pinholes arrive later; their events are not the refresh's.
  Settle();

  // With tracks: each track's light follows the hardware, then "data changed".
  EXPECT_TRUE(Tools().UpdateTracksFromHardware());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(AreOwnEventsEnabled());
  Pump();
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowEvent(1002,empty)"});
}

// A server object seen through a dispatch that notes the members called in
// one log shared by several objects, so their order across objects shows.
// As a scanner it scans until it is halted.
class LineCallLog final : public kqv::testing::CountedForwarder {
 public:
  static constexpr DISPID kIsScanning = 49, kHalt = 48;  // of the scan controller
  LineCallLog(IDispatch* inner, const char* who, std::vector<std::string>* log, bool scanning = false)
      : CountedForwarder(inner), who_(who), log_(log), scanning_(scanning) {
    inner_->AddRef();
  }
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    if (scanning_ && id == kIsScanning && v) {
      VariantInit(v);
      v->vt = VT_BOOL;
      v->boolVal = VARIANT_TRUE;
      return S_OK;
    }
    if (id == kHalt) scanning_ = false;
    log_->push_back(who_ + ":" + std::to_string(id));
    return inner_->Invoke(id, r, l, flags, p, v, e, a);
  }

 private:
  std::string who_;
  std::vector<std::string>* log_;
  bool scanning_;
};

// The instrument whose laser lines offer choices: its helium-neon channel is
// switchable between 543 nm and its present 633 nm.
class RecordingCheckWithLineChoices : public RecordingCheck {
 protected:
  void SetUp() override {
    // Every test meets the channels as the database describes them.
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome(),
                                                             yrel::instrument::DatabaseLayout::kLineChoices));
    RecordingCheck::SetUp();
  }
  static void TearDownTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  }
  LONG IndexOf(LONG nm) {
    CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
    for (LONG j = 0; j < lines.GetCount(); ++j)
      if (lines.GetWavelengthFromIndex(j) == nm) return j;
    return -1;
  }
};

TEST_F(RecordingCheckWithLineChoices, ARequestedLineSwitchesAnUnrequestedSwitchableChannelAfterTheScanStops) {
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  const LONG red = IndexOf(633), blue = IndexOf(488);
  ASSERT_GE(red, 0);
  ASSERT_GE(blue, 0);
  ASSERT_LT(IndexOf(543), 0) << "no channel carries 543 nm yet";
  ASSERT_EQ(lines.GetChannelStatusFromIndex(red).str(), "switchable");
  ASSERT_EQ(lines.GetChannelStatusFromIndex(blue).str(), "switchable");
  std::vector<LONG> choices;
  for (LONG k = 0; k < lines.GetWavelengthsPerIndex(red); ++k) choices.push_back(lines.GetWavelengthFromIndexIndex(red, k));
  ASSERT_NE(std::find(choices.begin(), choices.end(), 543), choices.end()) << "543 nm is one of its lines";

  // A track asks for 488 nm, which a channel has, and for 543 nm.
  CComPtr<IDispatch> track, detection, data;
  track.Attach(AddTrack("Track1", 1));
  detection.Attach(AddDetection(track, "Ch1", true));
  data.Attach(AddData(track, "Ch1", true));
  for (LONG nm : {488L, 543L}) {
    CDarvoIlluminationChannel light;
    ASSERT_TRUE(light.Attach(kqv, AddIllumination(track)));
    light.SetName(std::to_string(nm).c_str());
    light.SetWavelength(nm);
    light.SetAcquire(1);
  }

  // A scan runs; the scanner and the laser lines note their calls in one log.
  std::vector<std::string> log;
  CKqvProxy<IOldRastrion>& scanner = kqv->GetHardware().Scancontrol().Rastrion();
  CKqvProxy<ILaserLines>& driver = lines.LinesDriver();
  IDispatch* realScanner = scanner.m_lpDispatch;
  IDispatch* realLines = driver.m_lpDispatch;
  realScanner->AddRef();
  realLines->AddRef();
  scanner.AttachDispatch(new LineCallLog(realScanner, "scanner", &log, true), TRUE);
  driver.AttachDispatch(new LineCallLog(realLines, "lines", &log), TRUE);
  const BOOL checked = Tools().CheckRecordData();
  scanner.AttachDispatch(realScanner, TRUE);
  driver.AttachDispatch(realLines, TRUE);
  const std::vector<std::string> told = TakeInfoWindows(), boxes = Shown();
  EXPECT_TRUE(checked) << ::testing::PrintToString(boxes) << ::testing::PrintToString(told);

  EXPECT_EQ(lines.GetWavelengthFromIndex(red), 543) << "the channel of the unrequested line took the requested one";
  EXPECT_EQ(lines.GetWavelengthFromIndex(blue), 488) << "a channel whose line is requested stays";
  const auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
  const std::string store = "lines:27", halt = "scanner:48", switched = "lines:39";
  ASSERT_EQ(std::count(log.begin(), log.end(), switched), 1) << "one switch";
  ASSERT_EQ(std::count(log.begin(), log.end(), store), 1) << "the attenuator data stored once";
  ASSERT_EQ(std::count(log.begin(), log.end(), halt), 1) << "the scan halted";
  EXPECT_LT(at(switched), at(halt));
  EXPECT_LT(at(halt), at(store)) << "the scan stops before the store";

  // The line information of the channel tells the new line.
  LONG wavelength = 0;
  ASSERT_TRUE(lines.GetLineInfo(red, &wavelength, nullptr, nullptr, nullptr));
  EXPECT_EQ(wavelength, 543);
}

TEST_F(RecordingCheckWithLineChoices, RequestedLinesThatChannelsCarryLeaveTheChannelsAlone) {
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  const LONG red = IndexOf(633);
  ASSERT_GE(red, 0);
  CComPtr<IDispatch> track, detection, data;
  track.Attach(AddTrack("Track1", 1));
  detection.Attach(AddDetection(track, "Ch1", true));
  data.Attach(AddData(track, "Ch1", true));
  for (LONG nm : {488L, 633L}) {
    CDarvoIlluminationChannel light;
    ASSERT_TRUE(light.Attach(kqv, AddIllumination(track)));
    light.SetName(std::to_string(nm).c_str());
    light.SetWavelength(nm);
    light.SetAcquire(1);
  }
  std::vector<std::string> log;
  CKqvProxy<ILaserLines>& driver = lines.LinesDriver();
  IDispatch* realLines = driver.m_lpDispatch;
  realLines->AddRef();
  driver.AttachDispatch(new LineCallLog(realLines, "lines", &log), TRUE);
  const BOOL checked = Tools().CheckRecordData();
  driver.AttachDispatch(realLines, TRUE);
  const std::vector<std::string> told = TakeInfoWindows(), boxes = Shown();
  EXPECT_TRUE(checked) << ::testing::PrintToString(boxes) << ::testing::PrintToString(told);
  EXPECT_EQ(lines.GetWavelengthFromIndex(red), 633);
  EXPECT_EQ(std::count(log.begin(), log.end(), "lines:39"), 0) << "no switch";
  EXPECT_EQ(std::count(log.begin(), log.end(), "lines:27"), 0) << "nothing to store";
}

TEST_F(RecordingCheckWithLineChoices, ARequestedRangeTunesTheTunableChannelWhenItLiesWithinTheChannelsRange) {
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  const LONG tunable = IndexOf(561);
  ASSERT_GE(tunable, 0);
  ASSERT_EQ(Tools().MakeIlluminationChannelName(tunable + 1).str(), "561 (540-600)");
  CComPtr<IDispatch> track, detection, data;
  track.Attach(AddTrack("Track1", 1));
  detection.Attach(AddDetection(track, "Ch1", true));
  data.Attach(AddData(track, "Ch1", true));
  const struct {
    LONG requested;
    const char* name;
    LONG tuned;  // nm the channel carries afterwards
  } cases[] = {
      {620, "620 (540-600)", 561},  // beyond the range: left alone
      {540, "540 (540-600)", 540},  // the range's ends belong to it
      {570, "570 (540-600)", 540},  // the channel's present line is requested as well: it stays
  };
  for (const auto& c : cases) {
    // A new line each time: the track's own check switches off one the hardware cannot give.
    CDarvoIlluminationChannel light;
    ASSERT_TRUE(light.Attach(kqv, AddIllumination(track)));
    light.SetName(c.name);
    light.SetWavelength(c.requested);
    light.SetAcquire(1);
    const BOOL checked = Tools().CheckRecordData();
    const std::vector<std::string> told = TakeInfoWindows(), boxes = Shown();
    EXPECT_TRUE(checked) << c.name << ::testing::PrintToString(boxes);
    EXPECT_EQ(lines.GetWavelengthFromIndex(tunable), c.tuned) << c.name;
  }
  EXPECT_EQ(Tools().MakeIlluminationChannelName(tunable + 1).str(), "540 (540-600)") << "the tuned line keeps its range";
}

}  // namespace
}  // namespace kqv::testing
