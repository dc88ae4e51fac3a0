// The scan commands as the program's controls drive them: the root created
// by ProgID, its groups registered with the program's own command
// distributor, and each command reached through the distributor by a bound
// client, with the message pump running. On the forwarding host the
// commands work on the real servers and the simulated instrument; the
// scripted host shows the stop-and-wait time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IKetraCameras.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/stand/Stativo.h"
#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/KeptLibraries.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/timeseries/TimeSeriesCommandGroup.h"
#include "uiroot/testing/ClockDriver.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

bool CalledWith(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& made : calls)
    if (made == call) return true;
  return false;
}

// Reads that expect the distributor's answer to succeed.
template <class Fixture>
class Expecting : public Fixture {
 protected:
  LONG LongOf(const std::string& name) {
    LONG value = -1;
    EXPECT_EQ(this->distributor.GetLongValue(this->Handle(name), &value), S_OK) << name;
    return value;
  }
  std::string TextOf(const std::string& name) {
    BSTR text = nullptr;
    EXPECT_EQ(this->distributor.GetStringValue(this->Handle(name), &text), S_OK) << name;
    const std::string out = text ? yrel::com::BstrToUtf8(text) : "";
    SysFreeString(text);
    return out;
  }
};

class ScanCommands : public Expecting<HostedRoot> {};

TEST_F(ScanCommands, NewImageAnswersItsWindowAndLetsItsDocumentGo) {
  FakeAutomationHost::Script().loggedIn = true;
  FakeAutomationHost::Script().hasRecording = true;
  Start("-offline");
  const int before = FakeAutomationHost::DocumentsAlive();
  EXPECT_EQ(Execute("Scan.New"), S_OK);
  EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), "NewScanWindow"));
  EXPECT_EQ(FakeAutomationHost::DocumentsAlive(), before);
  FakeAutomationHost::Script().hasRecording = false;
  EXPECT_EQ(Execute("Scan.New"), E_FAIL) << "no window, no success";
}

TEST_F(ScanCommands, AStopThatDoesNotEndTheScanInTimeStartsNothingAndFails) {
  ClockDriver clock;
  FakeAutomationHost::Script().loggedIn = true;
  FakeAutomationHost::Script().scanning = true;
  FakeAutomationHost::Script().stopEndsScan = false;
  Start("-offline");
  FakeAutomationHost::TakeCalls();
  for (const char* run : {"Scan.Run.Continuous", "Scan.Run.Single", "Scan.Run.Stop", "Scan.Run.FastXY"}) {
    const uint64_t before = clock.Now();
    EXPECT_EQ(Execute(run), E_FAIL) << run;
    EXPECT_GE(clock.Now() - before, 8000u) << run << ": the eight seconds were waited";
  }
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "Tools.WaitForScanEnd TRUE 8"));
  for (const char* start : {"StartContinuousScan", "StartScan", "StartFastScan"})
    EXPECT_FALSE(CalledWith(calls, start)) << start;
  // Without the host's recording every value answers neutrally and nothing breaks.
  EXPECT_FALSE(Visible("Scan.Run.StackFirst"));
  EXPECT_EQ(Execute("Scan.Run.StackFirst"), E_FAIL);
  // An unreadable pixel count fails the group's answer, which the
  // distributor turns into its neutral 0 (never the record's id, 39).
  LONG pixels = -1;
  EXPECT_EQ(distributor.GetLongValue(Handle("Scan.FrameSize.PixelsX"), &pixels), S_OK);
  EXPECT_EQ(pixels, 0);
  EXPECT_EQ(List("Scan.Average.Method"), (std::vector<std::string>{"Mean", "Sum"}));
}

// A stop is waited for on the clock for up to eight seconds: one that ends
// within them ends the command as soon as the scan has ended; one that
// takes longer fails it with the scan still running, and a later stop finds
// the scan ended once that stop's time has come.
TEST_F(ScanCommands, AStopIsWaitedForOnTheClockForUpToEightSeconds) {
  ClockDriver clock;
  FakeAutomationHost::Script().loggedIn = true;
  Start("-offline");
  struct Case {
    LONG stopTakesMs;
    bool ends;
  };
  for (const Case c : {Case{0, true}, Case{3000, true}, Case{7600, true}, Case{12000, false}}) {
    FakeAutomationHost::Script().scanning = true;
    FakeAutomationHost::Script().stopTakesMs = c.stopTakesMs;
    const uint64_t before = clock.Now();
    EXPECT_EQ(Execute("Scan.Run.Stop"), c.ends ? S_OK : E_FAIL) << c.stopTakesMs;
    const uint64_t waited = clock.Now() - before;
    EXPECT_EQ(FakeAutomationHost::Script().scanning, !c.ends) << c.stopTakesMs;
    if (c.ends) {
      EXPECT_GE(waited, uint64_t(c.stopTakesMs)) << c.stopTakesMs;
      EXPECT_LT(waited, uint64_t(c.stopTakesMs) + 1000) << c.stopTakesMs << ": not waited longer than the stop took";
    } else {
      EXPECT_GE(waited, 8000u) << c.stopTakesMs;
      EXPECT_LT(waited, uint64_t(c.stopTakesMs)) << c.stopTakesMs;
    }
  }
  EXPECT_EQ(Execute("Scan.Run.Stop"), S_OK) << "the stop under way ends the scan at its time";
  EXPECT_FALSE(FakeAutomationHost::Script().scanning);
}

// The double's scan, started through its entry object, ends by itself at
// the time its script gives: a wait without a stop ends then, or gives up
// after its seconds when the scan takes longer.
TEST_F(ScanCommands, AStartedScanEndsByItselfOnTheClockOrTheWaitGivesUp) {
  ClockDriver clock;
  FakeAutomationHost::Script().loggedIn = true;
  FakeAutomationHost::Script().hasRecording = true;
  Start("-offline");
  CComPtr<IKqv> host;
  host.Attach(FakeAutomationHost::EntryObject());
  ASSERT_TRUE(host);
  CComPtr<IDispatch> tools;
  ASSERT_EQ(host->Tools(&tools), S_OK);
  struct Case {
    LONG scanTakesMs;
    bool ends;
  };
  for (const Case c : {Case{2000, true}, Case{12000, false}}) {
    FakeAutomationHost::Script().scanTakesMs = c.scanTakesMs;
    CComPtr<IDarvoRecordingDoc> document;
    ASSERT_EQ(host->StartScan(&document), S_OK);
    EXPECT_TRUE(document);
    EXPECT_TRUE(FakeAutomationHost::Script().scanning);
    const uint64_t before = clock.Now();
    VARIANT stop;
    VariantInit(&stop);
    stop.vt = VT_BOOL;
    stop.boolVal = VARIANT_FALSE;
    VARIANT seconds;
    VariantInit(&seconds);
    seconds.vt = VT_I4;
    seconds.lVal = 8;
    CComVariant ended;
    ASSERT_EQ(LateCall(tools, u"WaitForScanEnd", DISPATCH_METHOD, {stop, seconds}, &ended), S_OK);
    const uint64_t waited = clock.Now() - before;
    bool result = !c.ends;
    ASSERT_TRUE(ResultBool(ended, result));
    EXPECT_EQ(result, c.ends) << c.scanTakesMs;
    EXPECT_EQ(FakeAutomationHost::Script().scanning, !c.ends) << c.scanTakesMs;
    EXPECT_GE(waited, uint64_t(c.ends ? c.scanTakesMs : 8000)) << c.scanTakesMs;
    EXPECT_LT(waited, uint64_t(c.ends ? c.scanTakesMs + 1000 : c.scanTakesMs)) << c.scanTakesMs;
  }
}

// The check of the stand's position before a scan start, over the
// recording's tracks and the stand's slider: the tracks decide the position
// a scan needs (none when both kinds or neither are acquired; a track with a
// lambda detection mode is a scanning one and ends the walk), a motorized
// slider is moved there, a manual one (or a motorized one the stand refuses
// to move) by the user through the slider question, which says where it
// has to go; a cancelled question starts nothing.
TEST_F(ScanCommands, TheStandIsBroughtToThePositionTheAcquiredTracksNeedBeforeAStart) {
  using Track = kqv::testing::FakeHostScript::Track;
  const Track scanning{true, 0, false}, camera{true, 6, false}, idle{false, 0, false}, lambda{false, 0, true};
  struct Case {
    const char* name;
    std::vector<Track> tracks;
    LONG state, kind;
    bool moves, confirmed;
    const char* asked;  // the call that brings the stand there, or ""
    bool read, started;
    const char* then = "";  // the question asked after a refused move, or ""
  };
  const Case cases[] = {
      {"scanning track at the eyepiece", {scanning}, 3, 2, true, true, "Info.SetSystemState 1", true, true},
      {"scanning track in place", {scanning}, 1, 2, true, true, "", true, true},
      {"camera track alone", {idle, camera}, 1, 2, true, true, "Info.SetSystemState 4", true, true},
      {"both kinds", {camera, scanning}, 3, 2, true, true, "", false, true},
      {"nothing acquired", {idle, idle}, 3, 2, true, true, "", false, true},
      {"lambda track ends the walk", {lambda, camera}, 4, 2, true, true, "Info.SetSystemState 1", true, true},
      {"manual slider, moved by the user", {scanning}, 3, 1, true, true, "Tools.ShowTubusSliderDialog 1", true, true},
      {"manual slider, question cancelled", {scanning}, 3, 1, true, false, "Tools.ShowTubusSliderDialog 1", true, false},
      {"motorized slider refuses, the user moves it", {scanning}, 3, 2, false, true, "Info.SetSystemState 1", true,
       true, "Tools.ShowTubusSliderDialog 1"},
      {"motorized slider refuses, question cancelled", {scanning}, 3, 2, false, false, "Info.SetSystemState 1", true,
       false, "Tools.ShowTubusSliderDialog 1"},
  };
  FakeAutomationHost::Script().loggedIn = true;
  FakeAutomationHost::Script().hasRecording = true;
  Start("-offline");
  for (const Case& c : cases) {
    kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
    script.scanning = false;
    script.tracks = c.tracks;
    script.systemState = c.state;
    script.systemKind = c.kind;
    script.systemMoves = c.moves;
    script.sliderConfirmed = c.confirmed;
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute("Scan.Run.Continuous"), c.started ? S_OK : E_FAIL) << c.name;
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    size_t read = calls.size(), asked = calls.size(), then = calls.size(), start = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == "Info.GetSystemState" && read == calls.size()) read = i;
      if (*c.asked && calls[i] == c.asked) asked = i;
      if (*c.then && calls[i] == c.then) then = i;
      if (calls[i] == "StartContinuousScan") start = i;
    }
    EXPECT_EQ(read < calls.size(), c.read) << c.name;
    EXPECT_EQ(start < calls.size(), c.started) << c.name;
    if (*c.asked) {
      EXPECT_TRUE(read < asked && asked < calls.size()) << c.name << ": " << c.asked << " after the read";
      if (c.started) EXPECT_LT(asked, start) << c.name << ": before the start";
    }
    if (*c.then) {
      EXPECT_TRUE(asked < then && then < calls.size()) << c.name << ": " << c.then << " after the refused move";
      if (c.started) EXPECT_LT(then, start) << c.name << ": before the start";
    }
    for (const char* move : {"Info.SetSystemState 1", "Info.SetSystemState 4", "Tools.ShowTubusSliderDialog 1",
                             "Tools.ShowTubusSliderDialog 4"})
      if (std::string(move) != c.asked && std::string(move) != c.then) EXPECT_FALSE(CalledWith(calls, move)) << c.name << ": " << move;
    EXPECT_EQ(script.scanning, c.started) << c.name;
  }
}

// A scan with settings of its own (line selection, one plane of a stack,
// a point selection) backs the recording up, scans with its settings and
// copies the backup back, whether the start succeeds or fails.
TEST_F(ScanCommands, AScanWithTemporarySettingsGivesTheRecordingItsSettingsBack) {
  struct Case {
    const char* command;
    const char* start;    // the entry object's member that starts it
    const char* failing;  // a call made to fail, or ""
    bool started;
  };
  const Case cases[] = {
      {"Scan.Run.StackXYScan", "StartScan", "", true},
      {"Scan.Run.StackXYContinuousScan", "StartContinuousScan", "", true},
      {"Scan.Run.LineSelection", "StartScan", "", true},
      {"Scan.Run.StackXYScan", "StartScan", "StartScan", false},
      {"Scan.Run.StackXYScan", "", "CreateBackupRecording", false},
      {"Scan.Run.StackXYScan", "", "Recording.Copy", false},
  };
  FakeAutomationHost::Script().loggedIn = true;
  FakeAutomationHost::Script().hasRecording = true;
  Start("-offline");
  for (const Case& c : cases) {
    const std::string name = std::string(c.command) + (*c.failing ? std::string(", failing ") + c.failing : "");
    kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
    script.scanning = false;
    script.tracks = {kqv::testing::FakeHostScript::Track{}};
    script.scanMode = "Stack";
    script.framesPerStack = 7;
    script.linesPerFrame = 256;
    script.frameSpacing = 1.5;
    script.failingCalls.clear();
    if (*c.failing) script.failingCalls = {c.failing};
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute(c.command), c.started ? S_OK : E_FAIL) << name;
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    size_t plane = calls.size(), start = calls.size(), back = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == "Recording.FramesPerStack 1") plane = i;
      if (*c.start && calls[i] == c.start) start = i;
      if (calls[i] == "Recording.Copy") back = i;
    }
    if (*c.start) {
      EXPECT_LT(plane, start) << name << ": one plane set before the start";
      EXPECT_LT(start, back) << name << ": the backup copied back after the start";
    } else {
      EXPECT_EQ(plane, calls.size()) << name << ": nothing written without a backup";
    }
    EXPECT_EQ(script.scanning, c.started) << name;
    EXPECT_EQ(script.scanMode, "Stack") << name;
    EXPECT_EQ(script.framesPerStack, 7) << name;
    EXPECT_EQ(script.linesPerFrame, 256) << name;
  }
}

// The scripted host with its hardware objects (one z-drive, one revolver,
// the focus drive, a camera, four trigger lines, the scan control) and the
// stand controller as built over the hardware doubles: a standard stand and
// revolver whose catalogue gives each objective its free working distance.
class ScriptedInstrument : public ScanCommands {
 protected:
  void SetUp() override {
    ScanCommands::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(STATIVO_SERVER_PATH), S_OK);
    server.Stand().AddStandardStand();
    server.Stand().AddStandardRevolver();
    for (auto& entry : server.Stand().catalogue)
      if (entry.summary == "Plan-Apochromat 20x/0.8") entry.distance = 0.55;
      else if (entry.summary == "Plan-Apochromat 63x/1.4 Oil") entry.distance = 0.005;
    kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
    script.standHardware = &server;
    script.loggedIn = true;
    script.hasRecording = true;
    script.tracks = {kqv::testing::FakeHostScript::Track{}};
    script.scanMode = "Stack";
    script.hasHardware = true;
    script.zDrives = {"ZFIN"};
    script.revolvers = {"OBJREV"};
    script.cameras = {{{1300, 1030, 1, 0, false}, {648, 514, 2, 0, false}, {2600, 2060, 1, 2, false},
                       {640, 480, 1, 0, true}}};
    script.triggersIn = {"In1", "In2"};
    script.triggersOut = {"Out1", "Out2", "Out3"};
    script.tracks.front().timeBetweenStacks = 2.5;
    script.timers = {{2.5, "", ""}, {10.0, "In1", "Out2"}};
    Start("-offline");
  }
  // Tells the groups that the recording changed, as the host does.
  void RecordingChanged() {
    VARIANT none;
    VariantInit(&none);
    FakeAutomationHost::FireEvent(1002, none);
    Pump();
  }
  // The focus drive at a position, announced as the host does when a move ends.
  void FocusAt(double position) {
    FakeAutomationHost::Script().focusPosition = position;
    CComVariant value(position);
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", 2, value), S_OK);
    Pump();
  }
  static std::vector<std::string> Messages(const std::vector<std::string>& calls) {
    std::vector<std::string> shown;
    for (const std::string& call : calls)
      if (call.rfind("Tools.DisplayMessage", 0) == 0) shown.push_back(call);
    return shown;
  }
  yrel::hardware::testing::FakeHardwareServer server;
};

// Depth d = spacing x (planes - 1) against the objective's distance w x 1000:
// a stack not above it scans; above it, the message names the limit and the
// objective and nothing starts; a failed read starts nothing and shows nothing.
TEST_F(ScriptedInstrument, AStackScansOnlyWithinTheWorkingDistanceOfItsObjective) {
  struct Case {
    const char* name;
    const char* command;
    const char* start;
    const char* objective;
    LONG frames;
    double spacing;
    const char* failing;
    bool started;
    const char* message;  // shown, or ""
  };
  const char* const kAbove63 =
      "Tools.DisplayMessage 1 'Range exceeds the limit of 5.00 µm for Plan-Apochromat 63x/1.4 Oil objective.\n"
      " Reduce number of slices or interval !\n'";
  const Case cases[] = {
      {"well within", "Scan.Run.Stack", "StartScan", "Plan-Apochromat 20x/0.8", 11, 1.0, "", true, ""},
      {"continuous, within", "Scan.Run.Continuous", "StartContinuousScan", "Plan-Apochromat 20x/0.8", 11, 1.0, "",
       true, ""},
      {"just at the limit", "Scan.Run.Stack", "StartScan", "Plan-Apochromat 63x/1.4 Oil", 11, 0.5, "", true, ""},
      {"a step above", "Scan.Run.Stack", "StartScan", "Plan-Apochromat 63x/1.4 Oil", 12, 0.5, "", false, kAbove63},
      {"continuous, above", "Scan.Run.Continuous", "StartContinuousScan", "Plan-Apochromat 63x/1.4 Oil", 6, 2.0, "",
       false, kAbove63},
      {"one plane is no stack", "Scan.Run.Stack", "StartScan", "Plan-Apochromat 63x/1.4 Oil", 1, 100.0, "", true, ""},
      {"objective not in the catalogue", "Scan.Run.Stack", "StartScan", "Unknown 100x", 11, 1.0, "", false, ""},
      {"depth not read", "Scan.Run.Stack", "StartScan", "Plan-Apochromat 20x/0.8", 11, 1.0, "Recording.StackDepth",
       false, ""},
  };
  for (const Case& c : cases) {
    kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
    script.scanning = false;
    script.objective = c.objective;
    script.framesPerStack = c.frames;
    script.frameSpacing = c.spacing;
    script.failingCalls.clear();
    if (*c.failing) script.failingCalls = {c.failing};
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute(c.command), S_OK) << c.name << ": a refused stack is no failure";
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    EXPECT_EQ(CalledWith(calls, c.start), c.started) << c.name;
    EXPECT_EQ(script.scanning, c.started) << c.name;
    const std::vector<std::string> shown = Messages(calls);
    if (*c.message) {
      EXPECT_EQ(shown, std::vector<std::string>{c.message}) << c.name;
    } else {
      EXPECT_TRUE(shown.empty()) << c.name << ": " << (shown.empty() ? "" : shown.front());
    }
    if (c.started) {
      script.scanning = false;
    }
  }
}

// A range selection whose stack is too deep for the objective copies the
// backup back and fails: the recording does not stay in ZScan.
TEST_F(ScriptedInstrument, ARangeSelectionTooDeepForTheObjectiveLeavesTheRecordingAsItWas) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.objective = "Plan-Apochromat 63x/1.4 Oil";
  script.framesPerStack = 21;
  script.frameSpacing = 1.0;
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Scan.Run.StackRangeSelectScan"), E_FAIL);
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Messages(calls).size(), 1u);
  EXPECT_FALSE(CalledWith(calls, "ScanVerticalFrameAndSelectRange"));
  EXPECT_TRUE(CalledWith(calls, "Recording.Copy"));
  EXPECT_EQ(script.scanMode, "Stack");
  EXPECT_EQ(script.framesPerStack, 21);
  EXPECT_FALSE(script.scanning);
}

// The scan group on the scripted instrument: the camera's modes give the
// format list, the bidirectional corrections go to the scan control, and a
// continuous scan runs on the instrument model until "Stop" ends it.
TEST_F(ScriptedInstrument, TheScanGroupDescribesTheCameraWritesTheCorrectionsAndRunsAScan) {
  EXPECT_EQ(List("Scan.Camera.Format"), (std::vector<std::string>{" 1300x1030 standard", " 648x514 binned 2x2",
                                                                   " 2600x2060 scanned", "RGB 640x480 standard"}));
  struct Correction {
    const char* command;
    double value;
    const char* logged;
  };
  const Correction corrections[] = {{"Scan.BiDirectional_CorrectionX", 1.5, "Scancontrol.PhaseShiftX 1.5"},
                                    {"Scan.BiDirectional_CorrectionY", -0.75, "Scancontrol.PhaseShiftY -0.75"}};
  for (const Correction& c : corrections) {
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(distributor.SetDoubleValue(Handle(c.command), c.value), S_OK) << c.command;
    EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), c.logged)) << c.command;
    EXPECT_DOUBLE_EQ(DoubleOf(c.command), c.value) << c.command;
  }
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.framesPerStack = 1;
  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(Execute("Scan.Run.Continuous"), S_OK);
  EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), "StartContinuousScan"));
  EXPECT_TRUE(script.scanning);
  ASSERT_EQ(Execute("Scan.Run.Stop"), S_OK);
  EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), "Tools.WaitForScanEnd TRUE 8"));
  EXPECT_FALSE(script.scanning);
}

// A zoom reads the speed again at the new field and sets it: the sample
// time stays and the speed follows the field. The scripted dwell times are
// divided by the zoom, so speed 6 (6.4 µs at zoom 1) is speed 5 at zoom 2
// and speed 4 at zoom 4.
TEST_F(ScriptedInstrument, AZoomReappliesTheSpeedReadAtTheNewField) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.dwellTimesFollowZoom = true;
  script.scanMode = "Plane";
  script.tracks.front().detectionMode = 2;  // a scanning track that reports its mode
  ASSERT_EQ(distributor.SetLongValue(Handle("Scan.Speed"), 6), S_OK);
  ASSERT_EQ(script.tracks.front().sampleObservationTime, 6.4e-6);
  struct Case {
    double zoom;
    LONG speed;
  } const cases[] = {{2.0, 5}, {4.0, 4}, {1.0, 6}};
  for (const Case& c : cases) {
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(distributor.SetDoubleValue(Handle("Scan.FrameSize.Zoom"), c.zoom), S_OK) << c.zoom;
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    const std::string zoom = std::to_string(static_cast<int>(c.zoom));
    EXPECT_TRUE(CalledWith(calls, "Recording.ZoomX " + zoom)) << c.zoom;
    EXPECT_TRUE(CalledWith(calls, "Recording.ZoomY " + zoom)) << c.zoom;
    EXPECT_EQ(script.tracks.front().sampleObservationTime, 6.4e-6) << "zoom " << c.zoom << ": the sample time stays";
    EXPECT_EQ(LongOf("Scan.Speed"), c.speed) << "zoom " << c.zoom;
  }
}

// A camera format chosen from the list gives the recording the mode's frame
// and switches the camera track's channels: the colour channels with their
// colours for an RGB mode, the mono channel alone otherwise.
TEST_F(ScriptedInstrument, ACameraFormatGivesTheRecordingItsFrameAndSwitchesTheCameraChannels) {
  using Channel = kqv::testing::FakeHostScript::Track::DetectionChannel;
  struct Case {
    LONG mode;
    std::vector<std::string> frame;     // the recording's writes, in order
    std::vector<std::string> switches;  // the camera track's channel switches, in order
  };
  const Case cases[] = {
      {3,
       {"Recording.CameraBinning 1", "Recording.CameraSuperSampling 0", "Recording.CameraFrameWidth 640",
        "Recording.CameraFrameHeight 480", "Recording.CameraOffsetX 0", "Recording.CameraOffsetY 0"},
       {"Track.SwitchDetectionChannelNoColor 0 23 FALSE", "Track.SwitchDetectionChannel 0 24 TRUE 255 0",
        "Track.SwitchDetectionChannel 0 25 TRUE 65280 0", "Track.SwitchDetectionChannel 0 26 TRUE 16711680 0"}},
      {1,
       {"Recording.CameraBinning 2", "Recording.CameraSuperSampling 0", "Recording.CameraFrameWidth 648",
        "Recording.CameraFrameHeight 514", "Recording.CameraOffsetX 0", "Recording.CameraOffsetY 0"},
       {"Track.SwitchDetectionChannelNoColor 0 24 FALSE", "Track.SwitchDetectionChannelNoColor 0 25 FALSE",
        "Track.SwitchDetectionChannelNoColor 0 26 FALSE", "Track.SwitchDetectionChannelNoColor 0 23 TRUE"}},
  };
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.scanMode = "Plane";
  script.tracks.front().detectionMode = 6;
  script.tracks.front().detectionChannels = {Channel{"TV", 23, true, 0.0, 0xFFFFFF}, Channel{"TVR", 24, false, 0.0, 0},
                                             Channel{"TVG", 25, false, 0.0, 0}, Channel{"TVB", 26, false, 0.0, 0}};
  script.cameraOffsetX = 12.5;
  RecordingChanged();
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(distributor.ExecuteListSelection(Handle("Scan.Camera.Format"), c.mode), S_OK);
    std::vector<std::string> frame, switches;
    for (const std::string& call : FakeAutomationHost::TakeCalls()) {
      if (call.rfind("Recording.Camera", 0) == 0) frame.push_back(call);
      if (call.rfind("Track.SwitchDetectionChannel", 0) == 0) switches.push_back(call);
    }
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(switches, c.switches);
    const bool rgb = c.mode == 3;
    const auto& channels = script.tracks.front().detectionChannels;
    EXPECT_EQ(channels[0].acquire, !rgb);
    for (size_t i = 1; i < channels.size(); ++i) EXPECT_EQ(channels[i].acquire, rgb) << channels[i].name;
    EXPECT_EQ(script.cameraFrameWidth, rgb ? 640 : 648);
    EXPECT_EQ(script.cameraOffsetX, 0.0);
  }
}

// "Stack.Page.ZSectioning" with the focus outside the stack brings the stack
// to the focus; a move beyond the objective's working distance is asked
// first (OK/Cancel), and a cancel or an objective without data moves nothing.
TEST_F(ScriptedInstrument, ZSectioningAsksBeforeAMoveBeyondTheWorkingDistanceAndACancelMovesNothing) {
  struct Case {
    const char* name;
    const char* objective;
    double z;                     // the focus's place from the first plane
    std::vector<LONG> answers;    // the buttons pressed
    bool asked, moved;
  };
  const Case cases[] = {
      {"within the distance", "Plan-Apochromat 20x/0.8", 50.0, {}, false, true},
      {"beyond it, OK", "Plan-Apochromat 63x/1.4 Oil", 50.0, {IDOK}, true, true},
      {"beyond it, cancelled", "Plan-Apochromat 63x/1.4 Oil", 50.0, {IDCANCEL}, true, false},
      {"below the stack, cancelled", "Plan-Apochromat 63x/1.4 Oil", -20.0, {IDCANCEL}, true, false},
      {"objective without data", "Unknown 100x", 50.0, {}, false, false},
      {"focus inside the stack", "Plan-Apochromat 63x/1.4 Oil", 2.0, {}, false, false},
  };
  for (const Case& c : cases) {
    kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
    script.scanMode = "Stack";
    script.specialScanMode = "FocusStep";
    script.objective = c.objective;
    script.framesPerStack = 5;
    script.frameSpacing = 1.0;
    script.sample0Z = c.z;
    script.messageAnswers = c.answers;
    ASSERT_NO_FATAL_FAILURE(FocusAt(100.0));
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute("Stack.Page.ZSectioning"), S_OK) << c.name;
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    bool asked = false;
    for (const std::string& call : calls) asked = asked || call.rfind("Tools.DisplayMessage 3 ", 0) == 0;
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_TRUE(script.messageAnswers.empty()) << c.name << ": every scripted button was pressed";
    EXPECT_EQ(CalledWith(calls, "Focus.Position " + std::to_string(int(100 - c.z))), c.moved) << c.name;
    EXPECT_DOUBLE_EQ(script.sample0Z, c.moved ? 0.0 : c.z) << c.name;
    EXPECT_DOUBLE_EQ(script.focusPosition, c.moved ? 100.0 - c.z : 100.0) << c.name;
  }
}

// "Go to First" and "Go to Last" of a stack marked from -4 to 4 µm move the
// focus to its end slices and scan there. The drive's report of a move comes
// in later, after that scan's start or inside it (while the recording holds
// the scan's one plane): either way the next move goes to the slice asked for
// and the stack stays between the marks.
TEST_F(ScriptedInstrument, GoToFirstAndLastReachTheMarkedSlicesWheneverTheDriveReportsItsMove) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  // The drive's report of where it stands, as it posts it after a move.
  auto report = [&] {
    CComVariant value(script.focusPosition);
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", 1, value), S_OK);
  };
  for (const bool insideTheScanStart : {false, true}) {
    const char* name = insideTheScanStart ? "reported inside the scan's start" : "reported after it";
    script.whileScanStarts = nullptr;
    script.scanning = false;
    script.scanMode = "Stack";
    script.specialScanMode = "FocusStep";
    script.objective = "Plan-Apochromat 20x/0.8";
    script.framesPerStack = 2;
    script.frameSpacing = 1.0;
    script.sample0Z = 0.0;
    ASSERT_EQ(Execute("Stack.Page.MarkFirstLast"), S_OK) << name;
    ASSERT_TRUE(Checked("Stack.KeepInterval")) << name;
    script.focusPosition = -4.0;
    ASSERT_NO_FATAL_FAILURE(report());
    ASSERT_EQ(Execute("Stack.MarkFirst"), S_OK) << name;
    script.focusPosition = 4.0;
    ASSERT_NO_FATAL_FAILURE(report());
    ASSERT_EQ(Execute("Stack.MarkLast"), S_OK) << name;
    ASSERT_EQ(script.framesPerStack, 9) << name;
    ASSERT_DOUBLE_EQ(script.sample0Z, 8.0) << name;
    if (insideTheScanStart) script.whileScanStarts = [&] { report(); };
    for (const auto& [command, focus, slice] : {std::tuple{"Stack.First", -4.0, 1.0}, {"Stack.Last", 4.0, 9.0},
                                                {"Stack.First", -4.0, 1.0}}) {
      script.scanning = false;  // the scan of the move before has ended
      FakeAutomationHost::TakeCalls();
      ASSERT_EQ(Execute(command), S_OK) << name << ", " << command;
      EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), "StartScan")) << name << ", " << command;
      if (!insideTheScanStart) {
        ASSERT_NO_FATAL_FAILURE(report());
      }
      Pump();
      EXPECT_DOUBLE_EQ(script.focusPosition, focus) << name << ", " << command;
      EXPECT_EQ(script.framesPerStack, 9) << name << ", " << command;
      double current = 0;
      ASSERT_EQ(distributor.GetDoubleValue(Handle("Stack.CurrentSlice"), &current), S_OK);
      EXPECT_EQ(current, slice) << name << ", " << command;
      EXPECT_EQ(TextOf("Stack.FirstMicrons"), "-4.00 µm") << name << ", " << command;
      EXPECT_EQ(TextOf("Stack.LastMicrons"), "4.00 µm") << name << ", " << command;
    }
  }
  script.whileScanStarts = nullptr;
}

// "Stack.Page.ZFINSectioning" levels the z-drive with the focus and puts the
// focus in the middle of the stack; a drive that cannot be selected refuses it.
TEST_F(ScriptedInstrument, TheZDrivePageLevelsTheDriveAndCentresTheStackOnTheFocus) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.framesPerStack = 11;
  script.frameSpacing = 2.0;
  script.sample0Z = 4.0;
  ASSERT_NO_FATAL_FAILURE(FocusAt(30.0));
  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(Execute("Stack.Page.ZFINSectioning"), S_OK);
  std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "Zfin.Leveling"));
  EXPECT_TRUE(CalledWith(calls, "Recording.SpecialScanMode 'ZScanner'"));
  EXPECT_DOUBLE_EQ(script.focusPosition, 30.0 - 4.0 + 10.0) << "the focus at the stack's middle";
  EXPECT_DOUBLE_EQ(script.sample0Z, 10.0);
  EXPECT_TRUE(Checked("Stack.Page.ZFINSectioning"));
  script.zDrives.clear();
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Stack.Page.ZFINSectioning"), E_FAIL);
  EXPECT_FALSE(CalledWith(FakeAutomationHost::TakeCalls(), "Zfin.Leveling"));
}

// The time-series trigger lists offer no trigger first, then the
// instrument's lines of their direction.
TEST_F(ScriptedInstrument, TheTimeSeriesTriggerListsNameTheInstrumentsLines) {
  const std::vector<std::string> in{"None", "In1", "In2"}, out{"None", "Out1", "Out2", "Out3"};
  for (const char* list : {"TimeSeries.Start.TriggerIn", "TimeSeries.End.TriggerIn", "TimeSeries.Interval.TriggerIn",
                           "TimeSeries.Marker1.TriggerIn"})
    EXPECT_EQ(List(list), in) << list;
  for (const char* list : {"TimeSeries.Start.TriggerOut", "TimeSeries.End.TriggerOut",
                           "TimeSeries.Interval.TriggerOut", "TimeSeries.Marker1.TriggerOut"})
    EXPECT_EQ(List(list), out) << list;
  // A choice is the recording's trigger by name; the list shows the
  // recording's one, in any case, and no trigger for a name it lacks.
  struct Choice {
    const char* list;
    LONG index;
    const char* logged;
    std::string kqv::testing::FakeHostScript::*field;
  };
  using Script = kqv::testing::FakeHostScript;
  const Choice choices[] = {
      {"TimeSeries.Start.TriggerIn", 2, "Recording.StartScanTriggerIn 'In2'", &Script::startTriggerIn},
      {"TimeSeries.Start.TriggerOut", 3, "Recording.StartScanTriggerOut 'Out3'", &Script::startTriggerOut},
      {"TimeSeries.End.TriggerIn", 1, "Recording.StopScanTriggerIn 'In1'", &Script::stopTriggerIn},
      {"TimeSeries.End.TriggerOut", 0, "Recording.StopScanTriggerOut 'None'", &Script::stopTriggerOut},
  };
  Script& script = FakeAutomationHost::Script();
  for (const Choice& c : choices) {
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(distributor.ExecuteListSelection(Handle(c.list), c.index), S_OK) << c.list;
    EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), c.logged)) << c.list;
    EXPECT_EQ(LongOf(c.list), c.index) << c.list;
    std::string& held = script.*c.field;
    std::transform(held.begin(), held.end(), held.begin(), [](char ch) { return char(std::toupper(ch)); });
    RecordingChanged();
    EXPECT_EQ(LongOf(c.list), c.index) << c.list << ": " << held;
    held = "Elsewhere";
    RecordingChanged();
    EXPECT_EQ(LongOf(c.list), 0) << c.list;
  }
  FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(FAILED(distributor.ExecuteListSelection(Handle("TimeSeries.Start.TriggerIn"), 3))) << "past the list";
  for (const std::string& call : FakeAutomationHost::TakeCalls())
    EXPECT_NE(call.rfind("Recording.StartScanTriggerIn", 0), 0u) << call;
}

// The time series starts and ends by hand, by a trigger or at a time of
// day: the choice is the recording's, checked alone, and shows the trigger
// line or the time it needs; a time goes to the recording as set.
TEST_F(ScriptedInstrument, TheTimeSeriesStartAndEndComeByHandByATriggerOrAtATime) {
  struct Case {
    const char* command;
    const char* logged;
    const char* triggerLine;  // shown only with this choice
    const char* time;         // the same
    std::vector<const char*> others;
  };
  const Case cases[] = {
      {"TimeSeries.Start.UseTrigger", "Recording.StartScanEvent 3", "TimeSeries.Start.TriggerIn",
       "TimeSeries.Start.Time", {"TimeSeries.Start.Manual", "TimeSeries.Start.UseTime"}},
      {"TimeSeries.Start.UseTime", "Recording.StartScanEvent 4", "TimeSeries.Start.TriggerIn",
       "TimeSeries.Start.Time", {"TimeSeries.Start.Manual", "TimeSeries.Start.UseTrigger"}},
      {"TimeSeries.Start.Manual", "Recording.StartScanEvent 0", "TimeSeries.Start.TriggerIn",
       "TimeSeries.Start.Time", {"TimeSeries.Start.UseTrigger", "TimeSeries.Start.UseTime"}},
      {"TimeSeries.End.UseTrigger", "Recording.StopScanEvent 1", "TimeSeries.End.TriggerIn", "TimeSeries.End.Time",
       {"TimeSeries.End.Manual", "TimeSeries.End.UseTime"}},
      {"TimeSeries.End.UseTime", "Recording.StopScanEvent 2", "TimeSeries.End.TriggerIn", "TimeSeries.End.Time",
       {"TimeSeries.End.Manual", "TimeSeries.End.UseTrigger"}},
      {"TimeSeries.End.Manual", "Recording.StopScanEvent 0", "TimeSeries.End.TriggerIn", "TimeSeries.End.Time",
       {"TimeSeries.End.UseTrigger", "TimeSeries.End.UseTime"}},
  };
  for (const Case& c : cases) {
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(Execute(c.command), S_OK) << c.command;
    EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), c.logged)) << c.command;
    EXPECT_TRUE(Checked(c.command)) << c.command;
    for (const char* other : c.others) EXPECT_FALSE(Checked(other)) << c.command << ": " << other;
    const std::string choice(c.command);
    EXPECT_EQ(Visible(c.triggerLine), choice.find("UseTrigger") != std::string::npos) << c.command;
    EXPECT_EQ(Visible(c.time), choice.find("UseTime") != std::string::npos) << c.command;
  }
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(distributor.SetDoubleValue(Handle("TimeSeries.Start.Time"), 0.25), S_OK);
  ASSERT_EQ(distributor.SetDoubleValue(Handle("TimeSeries.End.Time"), 0.75), S_OK);
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "Recording.StartScanTime 0.25"));
  EXPECT_TRUE(CalledWith(calls, "Recording.StopScanTime 0.75"));
  EXPECT_DOUBLE_EQ(script.startTime, 0.25);
  EXPECT_DOUBLE_EQ(script.stopTime, 0.75);
}

// The number of cycles is the time series' own: read and written with the
// time-series flag raised where the recording needs it (a 1, or any read),
// the flag as it was afterwards on every path.
TEST_F(ScriptedInstrument, TheCyclesAreReadAndSetWithTheTimeSeriesFlagGivenBack) {
  struct Case {
    bool series;
    LONG set;       // -1: only read
    LONG expected;  // the cycles the recording holds then
  };
  const Case cases[] = {{false, -1, 7}, {true, -1, 7}, {false, 20, 20}, {true, 20, 20},
                        {false, 1, 1},  {true, 1, 1}};
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.scanMode = "Plane";
  for (const Case& c : cases) {
    const std::string name = std::string(c.series ? "time series" : "no time series") + ", " +
                             (c.set < 0 ? std::string("read") : "set " + std::to_string(c.set));
    script.timeSeries = c.series;
    script.stacksPerRecord = 7;
    RecordingChanged();
    if (c.set >= 0) {
      FakeAutomationHost::TakeCalls();
      ASSERT_EQ(distributor.SetLongValue(Handle("TimeSeries.End.Number"), c.set), S_OK) << name;
      EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), "Recording.StacksPerRecord " + std::to_string(c.set)))
          << name;
    }
    EXPECT_EQ(script.stacksPerRecord, c.expected) << name;
    EXPECT_EQ(script.timeSeries, c.series) << name << ": the flag given back";
    RecordingChanged();
    EXPECT_EQ(LongOf("TimeSeries.End.Number"), c.expected) << name;
    EXPECT_EQ(script.timeSeries, c.series) << name << ": the flag given back after the read";
  }
}

// "TimeSeries.Pause" holds a running time series and goes on with the
// interval of the timer in use; choosing a timer gives the track its
// interval and shows its trigger lines; a failing pause holds nothing.
TEST_F(ScriptedInstrument, APausedTimeSeriesGoesOnWithTheIntervalOfTheTimerInUse) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.scanMode = "Plane";
  struct Step {
    LONG timer;  // chosen first, or -1
    const char* logged;
    bool paused;
  };
  const Step steps[] = {{-1, "PauseTimeSeries", true},
                        {-1, "ResumeTimeSeries 2.5", false},
                        {1, "PauseTimeSeries", true},
                        {-1, "ResumeTimeSeries 10", false}};
  for (const Step& step : steps) {
    const std::string name = std::string(step.logged) + (step.timer >= 0 ? " after a timer choice" : "");
    FakeAutomationHost::TakeCalls();
    if (step.timer >= 0) {
      ASSERT_EQ(distributor.ExecuteListSelection(Handle("TimeSeries.Interval.Timers"), step.timer), S_OK) << name;
      const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
      EXPECT_TRUE(CalledWith(calls, "Track.TimeBetweenStacks 0 10")) << name;
      EXPECT_TRUE(CalledWith(calls, "Recording.TimeIntervalActivated 1")) << name;
      EXPECT_EQ(LongOf("TimeSeries.Interval.TriggerIn"), 1) << "the timer's In1";
      EXPECT_EQ(LongOf("TimeSeries.Interval.TriggerOut"), 2) << "the timer's Out2";
    }
    ASSERT_EQ(Execute("TimeSeries.Pause"), S_OK) << name;
    EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), step.logged)) << name;
    EXPECT_EQ(script.timeSeriesPaused, step.paused) << name;
  }
  EXPECT_DOUBLE_EQ(script.tracks.front().timeBetweenStacks, 10.0);
  script.failingCalls = {"PauseTimeSeries"};
  EXPECT_EQ(Execute("TimeSeries.Pause"), E_FAIL);
  EXPECT_FALSE(script.timeSeriesPaused);
  script.failingCalls.clear();
  EXPECT_TRUE(FAILED(distributor.ExecuteListSelection(Handle("TimeSeries.Interval.Timers"), 2))) << "no third timer";
}

// A marker's trigger lines and description are its recording's (the
// description cut to 30 characters); a marker is set only in a running
// scan and only one the recording has.
TEST_F(ScriptedInstrument, TheMarkersShowTheirLinesAndAreSetOnlyInARunningScan) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.markers = {{"Drug", "In1", "Out2"}, {"", "None", "None"}};
  RecordingChanged();
  EXPECT_EQ(LongOf("TimeSeries.Marker1.TriggerIn"), 1);
  EXPECT_EQ(LongOf("TimeSeries.Marker1.TriggerOut"), 2);
  EXPECT_EQ(TextOf("TimeSeries.Marker1.Description"), "Drug");
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("TimeSeries.Marker2.TriggerOut"), 3), S_OK);
  EXPECT_EQ(script.markers[1].triggerOut, "Out3");
  const std::string longer = "Wash with 10 µM drug, then rest 5 min";  // 37 characters
  ASSERT_EQ(distributor.SetStringValue(Handle("TimeSeries.Marker2.Description"), CComBSTR(std::string_view(longer))),
            S_OK);
  EXPECT_EQ(script.markers[1].description, "Wash with 10 µM drug, then res");
  struct Case {
    const char* command;
    bool scanning;
    HRESULT result;
    const char* logged;
  };
  const Case cases[] = {{"TimeSeries.Marker1.Set", false, E_FAIL, "SetMarker 0"},
                        {"TimeSeries.Marker1.Set", true, S_OK, "SetMarker 0"},
                        {"TimeSeries.Marker2.Set", true, S_OK, "SetMarker 1"},
                        {"TimeSeries.Marker3.Set", true, E_FAIL, "SetMarker 2"},
                        {"TimeSeries.Marker2.Set", false, E_FAIL, "SetMarker 1"}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.command) + (c.scanning ? " scanning" : " idle");
    script.scanning = c.scanning;
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute(c.command), c.result) << name;
    EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), c.logged)) << name;
  }
  script.scanning = true;
  script.failingCalls = {"SetMarker"};
  EXPECT_EQ(Execute("TimeSeries.Marker1.Set"), E_FAIL) << "a failing placement";
  script.failingCalls.clear();
  script.scanning = false;
}

// A timer or marker setting saved under a typed name is listed, brings
// back the timers or markers it was saved with, and is deleted by name.
TEST_F(ScriptedInstrument, TimerAndMarkerSettingsAreSavedLoadedAndDeletedByName) {
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  script.markers = {{"Drug", "In1", "Out2"}};
  RecordingChanged();
  struct Kind {
    const char *list, *save, *load, *remove;
    std::vector<std::string> kqv::testing::FakeHostScript::*saved;
    std::function<void(bool)> change;  // true: as saved
    std::function<bool()> asSaved;
  };
  const Kind kinds[] = {
      {"TimeSeries.Interval.SavedTimers", "TimeSeries.Interval.SaveTimer", "TimeSeries.Interval.LoadTimer",
       "TimeSeries.Interval.DeleteTimer", &kqv::testing::FakeHostScript::savedTimers,
       [&](bool saved) { script.timers[1].interval = saved ? 10.0 : 60.0; },
       [&] { return script.timers.size() == 2 && script.timers[1].interval == 10.0; }},
      {"TimeSeries.Marker.SavedMarkers", "TimeSeries.Marker.SaveMarker", "TimeSeries.Marker.LoadMarker",
       "TimeSeries.Marker.DeleteMarker", &kqv::testing::FakeHostScript::savedMarkers,
       [&](bool saved) { script.markers[0].description = saved ? "Drug" : "Washed"; },
       [&] { return script.markers.size() == 1 && script.markers[0].description == "Drug"; }},
  };
  for (const Kind& k : kinds) {
    std::vector<std::string>& names = script.*k.saved;
    names = {"Other"};
    RecordingChanged();
    k.change(true);
    ASSERT_EQ(distributor.SetStringValue(Handle(k.list), CComBSTR(u"Baseline")), S_OK) << k.list;
    ASSERT_EQ(Execute(k.save), S_OK) << k.save;
    EXPECT_EQ(names, (std::vector<std::string>{"Baseline", "Other"})) << k.save;
    EXPECT_EQ(List(k.list), names) << k.list;
    EXPECT_EQ(TextOf(k.list), "Baseline") << k.list << ": the saved one chosen";
    k.change(false);
    EXPECT_FALSE(k.asSaved()) << k.list;
    ASSERT_EQ(Execute(k.load), S_OK) << k.load;
    EXPECT_TRUE(k.asSaved()) << k.load << ": brought back";
    script.failingCalls = {std::string("Recording.") + (k.saved == &kqv::testing::FakeHostScript::savedTimers
                                                            ? "SaveTimerSetting" : "SaveMarkerSetting")};
    EXPECT_EQ(Execute(k.save), E_FAIL) << k.save << ", failing";
    script.failingCalls.clear();
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(Execute(k.remove), S_OK) << k.remove;
    EXPECT_EQ(names, (std::vector<std::string>{"Other"})) << k.remove;
  }
}

// Each file and processing command reaches its host member; the answer of a
// dialog or calculation is the command's success, a save's or an export's
// is not; a failing call fails the command. The recent databases are the
// host's list and open by name.
TEST_F(ScriptedInstrument, EachFileCommandReachesItsHostMemberAndTheRecentDatabasesOpenByName) {
  struct Case {
    const char* command;
    const char* member;  // as logged
    bool byAnswer;       // the host's answer is the command's success
  };
  const Case cases[] = {
      {"File.NewDatabase", "NewDatabase ''", false},   {"File.OpenDatabase", "OpenDatabase ''", false},
      {"File.Save", "SaveRecording", false},           {"File.SaveAs", "SaveRecordingAs", false},
      {"File.Import", "ImportRecording ''", false},    {"File.Export", "ExportRecording", false},
      {"File.MultiPrint", "MultiImagePrintWindow", true}, {"Process.Add", "CalculateAdd", true},
      {"Process.Ratio", "CalculateRatio", true},       {"Process.Duplicate", "DuplicateDarvoRecordingDocObject", true},
      {"Process.Contrast", "NewRecordingWithCurrentBandC", true}, {"3D.Projection", "CalculateProjection", true},
      {"Options.Settings", "OptionsDialog", false},
  };
  kqv::testing::FakeHostScript& script = FakeAutomationHost::Script();
  for (const Case& c : cases) {
    for (bool answer : {true, false}) {
      script.fileAnswer = answer;
      script.failingCalls.clear();
      FakeAutomationHost::TakeCalls();
      EXPECT_EQ(Execute(c.command), answer || !c.byAnswer ? S_OK : E_FAIL) << c.command << ", answer " << answer;
      EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), c.member)) << c.command;
    }
    const std::string member(c.member);
    script.failingCalls = {member.substr(0, member.find(' '))};
    EXPECT_EQ(Execute(c.command), E_FAIL) << c.command << ", failing";
  }
  script.failingCalls.clear();
  script.fileAnswer = true;
  script.recentDatabases = {"/data/Cells.mdb", "/data/Tissue µ.mdb"};
  EXPECT_TRUE(Visible("File.RecentFile1"));
  EXPECT_TRUE(Visible("File.RecentFile2"));
  EXPECT_FALSE(Visible("File.RecentFile3"));
  EXPECT_EQ(TextOf("File.RecentFile2"), "/data/Tissue µ.mdb");
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("File.RecentFile2"), S_OK);
  EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), "OpenDatabase '/data/Tissue µ.mdb'"));
  EXPECT_EQ(Execute("File.RecentFile3"), E_FAIL) << "no third database";
  script.fileAnswer = false;
  EXPECT_EQ(Execute("File.RecentFile1"), E_FAIL) << "a database the host did not open";
}

// The scripted host hands out no recording and no hardware: every group
// still answers every question, neutrally, and refuses what needs them.
TEST_F(ScanCommands, WithoutTheHostsObjectsEveryGroupAnswersWithoutBreaking) {
  FakeAutomationHost::Script().loggedIn = true;
  Start("-offline");
  int served = 0;
  for (int i = 0; i < distributor.GetServedCount(); ++i) {
    CSmallString name;
    ASSERT_TRUE(distributor.GetServedName(i, name));
    const std::string command(name);
    if (command.rfind("Scan.", 0) && command.rfind("Stack.", 0) && command.rfind("TimeSeries.", 0)) continue;
    ++served;
    const LONG handle = Handle(command);
    VARIANT_BOOL flag = VARIANT_FALSE;
    LONG number = 0;
    double value = 0;
    BSTR text = nullptr;
    EXPECT_EQ(distributor.IsVisible(handle, &flag), S_OK) << command;
    EXPECT_EQ(distributor.IsEnabled(handle, &flag), S_OK) << command;
    EXPECT_EQ(distributor.IsChecked(handle, &flag), S_OK) << command;
    distributor.GetLongValue(handle, &number);
    distributor.GetDoubleValue(handle, &value);
    distributor.GetStringValue(handle, &text);
    SysFreeString(text);
    distributor.GetListSize(handle, &number);
  }
  EXPECT_EQ(served, 67 + 33 + 60);
  for (const char* command : {"Scan.Run.Continuous", "Stack.Page.ZSectioning", "Stack.First", "TimeSeries.Pause",
                              "TimeSeries.Start.UseTrigger", "Scan.FrameSize.512"})
    EXPECT_EQ(Execute(command), E_FAIL) << command;
}

// ---- on the simulated instrument ----

class ScanOnTheInstrument : public Expecting<HostedInstrument> {
 protected:
  void SetUp() override {
    HostedInstrument::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(SetUpFrame());
    // The user rescans over the frames scanned before, unsaved: asked to
    // save one first, they answer No; every other box gets its default.
    yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = call.kind != yrel::platform::UiKind::Box          ? 0
                      : call.text.rfind("Save changes in ", 0) == 0 ? IDNO
                                                                     : yrel::platform::DefaultMessageBoxAnswer(call.style);
      return answer;
    });
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    HostedInstrument::TearDown();
  }
  std::string Mode() {
    CComBSTR mode;
    recording->get_ScanMode(&mode);
    return yrel::com::BstrToUtf8(mode);
  }
  void SetMode(const char* mode, const char* special = "NoSpecialMode") {
    ASSERT_EQ(recording->put_SpecialScanMode(CComBSTR(std::string_view(special))), S_OK);
    ASSERT_EQ(recording->put_ScanMode(CComBSTR(std::string_view(mode))), S_OK);
  }
  CComPtr<IDarvoTrack> FirstTrack() {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    recording->TrackObjectByMultiplexOrder(0, &found, &track);
    return track;
  }

  // Stacks of the recording's objective "Plan 10x/0.3" run by "Scan.Run.Stack":
  // each starts, or is refused with the range message naming `limit`.
  struct StackCase {
    LONG frames;
    double spacing;
    bool started;
  };
  void ExpectStacksCheckedAgainstTheObjective(const std::vector<StackCase>& cases, const std::string& limit) {
    ASSERT_EQ(recording->put_Objective(CComBSTR(u"Plan 10x/0.3")), S_OK);
    const std::string message = "Range exceeds the limit of " + limit + " for Plan 10x/0.3 objective.";
    for (const StackCase& c : cases) {
      const std::string name = std::to_string(c.frames) + " planes at " + std::to_string(c.spacing) + " µm";
      SetMode("Stack", "FocusStep");
      ASSERT_EQ(recording->put_FramesPerStack(c.frames), S_OK);
      ASSERT_EQ(recording->put_FrameSpacing(c.spacing), S_OK);
      double depth = 0;
      ASSERT_EQ(recording->StackDepth(&depth), S_OK);
      ASSERT_DOUBLE_EQ(depth, (c.frames - 1) * c.spacing) << name;
      FakeAutomationHost::TakeCalls();
      EXPECT_EQ(Execute("Scan.Run.Stack"), S_OK) << name;
      const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
      EXPECT_EQ(CalledWith(calls, "StartScan"), c.started) << name;
      std::vector<std::string> shown;
      for (const std::string& call : calls)
        if (call.rfind("Tools.DisplayMessage", 0) == 0) shown.push_back(call);
      if (c.started) {
        EXPECT_TRUE(shown.empty()) << name;
        scan->StopScan();
        EXPECT_TRUE(PumpUntil([&] { return !Scanning(); }, 20000)) << name;
      } else {
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_NE(shown[0].find(message), std::string::npos) << shown[0];
        EXPECT_FALSE(Scanning()) << name;
      }
    }
  }

  // Pumps until the active image window's first 128-sample lines hold the
  // specimen (a non-zero sum); whether they came within 20 s.
  bool FramesReachTheImageWindow() {
    CComPtr<IDarvoRecordingDoc> document;
    if (kqv->get_DarvoRecordingActiveDocObject(&document) != S_OK || !document) return false;
    return PumpUntil(
        [&] {
          long long sum = 0;
          for (LONG line = 0; line < 128; line += 8) {
            LONG count = 128, bytes = 2;
            CComVariant data;
            if (FAILED(document->get_ScanLine(0, 0, 0, line, &count, &bytes, &data)) || !(data.vt & VT_ARRAY))
              continue;
            SAFEARRAY* array = (data.vt & VT_BYREF) ? *data.pparray : data.parray;
            void* raw = nullptr;
            if (FAILED(SafeArrayAccessData(array, &raw))) continue;
            const auto* words = static_cast<const unsigned short*>(raw);
            for (LONG i = 0; i < count; ++i) sum += words[i];
            SafeArrayUnaccessData(array);
          }
          return sum > 0;
        },
        20000);
  }
};

TEST_F(ScanOnTheInstrument, ContinuousScanFillsTheImageWindowWithTheSpecimenAndStopEndsIt) {
  int served = 0;
  for (int i = 0; i < distributor.GetServedCount(); ++i) {
    CSmallString name;
    ASSERT_TRUE(distributor.GetServedName(i, name));
    if (std::string(name).rfind("Scan.", 0) == 0) ++served;
  }
  EXPECT_EQ(served, 67);

  CRequeryClient client(&distributor);
  for (const char* name : {"Scan.Run.Continuous", "Scan.Mode.Frame", "Scan.FrameSize.PixelsX", "Scan.Speed"})
    ASSERT_EQ(client.Bind(name), S_OK) << name;
  SetMode("Line");
  ASSERT_EQ(Execute("Scan.Mode.Frame"), S_OK);
  EXPECT_EQ(Mode(), "Plane");
  client.ReadAll();
  EXPECT_TRUE(client.Of("Scan.Mode.Frame").checked);
  ASSERT_EQ(Execute("Scan.FrameSize.128"), S_OK);
  EXPECT_EQ(LongOf("Scan.FrameSize.PixelsX"), 128);
  EXPECT_EQ(LongOf("Scan.FrameSize.PixelsY"), 128);
  LONG samples = 0;
  recording->get_SamplesPerLine(&samples);
  EXPECT_EQ(samples, 128) << "the recording holds what the command wrote";
  // The frame's width is the recording's, as the image database shows it:
  // one sample spacing per sample, in µm with two decimals.
  double frameWidth = 0;
  ASSERT_EQ(recording->FrameWidth(&frameWidth), S_OK);
  ASSERT_GT(frameWidth, 0);
  EXPECT_NEAR(DoubleOf("Scan.FrameSize.Width"), frameWidth, 1e-9);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.2f \xC2\xB5m", frameWidth);
  EXPECT_EQ(TextOf("Scan.FrameSize.Width"), shown);
  client.ReadAll();
  EXPECT_TRUE(client.Of("Scan.Run.Continuous").visible);
  EXPECT_GT(client.Of("Scan.Run.Continuous").notices, 0) << "the frame size change was announced";

  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(Execute("Scan.Run.Continuous"), S_OK);
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "Tools.WaitForScanEnd TRUE 8"));
  EXPECT_TRUE(CalledWith(calls, "StartContinuousScan"));
  EXPECT_TRUE(Scanning());

  // The image window's document receives the specimen's frames.
  CComPtr<IDarvoRecordingDoc> document;
  ASSERT_EQ(kqv->get_DarvoRecordingActiveDocObject(&document), S_OK);
  ASSERT_TRUE(document);
  LONG width = 0;
  ASSERT_EQ(document->GetDimensionX(&width), S_OK);
  EXPECT_EQ(width, 128);
  ASSERT_TRUE(FramesReachTheImageWindow()) << "no frame reached the image window";

  ASSERT_EQ(Execute("Scan.Run.Stop"), S_OK);
  EXPECT_FALSE(Scanning());
  // With the scanned image window, the duplicate and the contrast copy make their documents.
  for (const char* command : {"Process.Duplicate", "Process.Contrast"}) EXPECT_EQ(Execute(command), S_OK) << command;
}

// Before a scan starts the group checks the stand's position: with the tube
// slider at the eyepiece the motorized stand is moved to the scanning
// position first; at the scanning position it is only read.
TEST_F(ScanOnTheInstrument, AScanStartMovesTheStandToTheScanningPositionFirst) {
  CComPtr<IKqvInfo> host;
  ASSERT_EQ(kqv->Info(&host), S_OK);
  LONG state = 0, kind = 0;
  SHORT known = 0;
  ASSERT_EQ(host->GetSystemState(&state, &kind, &known), S_OK);
  ASSERT_EQ(kind, 2) << "the simulated stand's slider is motorized";
  ASSERT_EQ(Execute("Scan.FrameSize.128"), S_OK);
  struct Case {
    LONG before;  // 3 the eyepiece, 1 the scanning position
    bool moved;
  };
  for (const Case c : {Case{3, true}, Case{1, false}}) {
    SHORT done = 0;
    ASSERT_EQ(host->SetSystemState(c.before, &done), S_OK);
    ASSERT_TRUE(done) << c.before;
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(Execute("Scan.Run.Continuous"), S_OK) << c.before;
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    size_t read = calls.size(), move = calls.size(), start = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == "Info.GetSystemState" && read == calls.size()) read = i;
      if (calls[i] == "Info.SetSystemState 1") move = i;
      if (calls[i] == "StartContinuousScan") start = i;
    }
    ASSERT_LT(start, calls.size()) << c.before;
    EXPECT_LT(read, start) << c.before;
    if (c.moved)
      EXPECT_TRUE(read < move && move < start) << "moved between the read and the start";
    else
      EXPECT_EQ(move, calls.size()) << "not moved";
    ASSERT_EQ(host->GetSystemState(&state, &kind, &known), S_OK);
    EXPECT_EQ(state, 1) << c.before;
    ASSERT_EQ(Execute("Scan.Run.Stop"), S_OK);
    EXPECT_FALSE(Scanning());
  }
}

// A scan start whose stop-and-wait, position check or start call fails
// reports the failure and leaves the instrument idle: a failed check starts
// nothing, a failed move leaves the slider where it was.
TEST_F(ScanOnTheInstrument, AFailedStepOfAScanStartFailsTheCommandAndStartsNothing) {
  CComPtr<IKqvInfo> host;
  ASSERT_EQ(kqv->Info(&host), S_OK);
  ASSERT_EQ(Execute("Scan.FrameSize.128"), S_OK);
  struct Case {
    const char* failing;
    bool started;  // the start call was made (and failed)
  };
  const Case cases[] = {{"Tools.WaitForScanEnd", false},
                        {"Info.GetSystemState", false},
                        {"Info.SetSystemState", false},
                        {"StartContinuousScan", true}};
  for (const Case& c : cases) {
    SHORT done = 0;
    ASSERT_EQ(host->SetSystemState(3, &done), S_OK);  // the eyepiece
    FakeAutomationHost::Script().failingCalls = {c.failing};
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute("Scan.Run.Continuous"), E_FAIL) << c.failing;
    const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
    FakeAutomationHost::Script().failingCalls.clear();
    EXPECT_TRUE(CalledWith(calls, std::string(c.failing) + " failed")) << c.failing;
    EXPECT_EQ(CalledWith(calls, "StartContinuousScan"), c.started) << c.failing;
    EXPECT_FALSE(Scanning()) << c.failing;
    LONG state = 0, kind = 0;
    SHORT known = 0;
    ASSERT_EQ(host->GetSystemState(&state, &kind, &known), S_OK);
    if (std::string(c.failing).rfind("Info.", 0) == 0) EXPECT_EQ(state, 3) << c.failing << ": the slider stays";
  }
  // Nothing is left broken: the next start scans.
  EXPECT_EQ(Execute("Scan.Run.Continuous"), S_OK);
  EXPECT_TRUE(Scanning());
  EXPECT_EQ(Execute("Scan.Run.Stop"), S_OK);
}

// While the host hands out no tool object, the
// group knows the modes by the names the recording stores and stops and
// waits through the scan control itself: a live scan still starts from
// "Scan.Run.Continuous" and "Scan.Run.Stop" ends it before it answers.
class ScanWithoutTheHostsTools : public ScanOnTheInstrument {
 protected:
  ScanWithoutTheHostsTools() { handsOutTools = false; }
};

TEST_F(ScanWithoutTheHostsTools, ContinuousScanStartsAndStopEndsIt) {
  SetMode("Line");
  ASSERT_EQ(Execute("Scan.Mode.Frame"), S_OK);
  EXPECT_EQ(Mode(), "Plane");
  EXPECT_TRUE(Checked("Scan.Mode.Frame"));
  EXPECT_FALSE(Checked("Scan.Mode.Line"));
  ASSERT_EQ(Execute("Scan.FrameSize.128"), S_OK);
  EXPECT_TRUE(Visible("Scan.Run.Continuous"));

  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(Execute("Scan.Run.Continuous"), S_OK);
  std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "StartContinuousScan"));
  EXPECT_FALSE(CalledWith(calls, "Tools.WaitForScanEnd TRUE 8")) << "no tool object was handed out";
  EXPECT_TRUE(Scanning());
  EXPECT_TRUE(FramesReachTheImageWindow()) << "no frame reached the image window";

  // A second start stops the running scan first, then starts again.
  ASSERT_EQ(Execute("Scan.Run.Continuous"), S_OK);
  EXPECT_TRUE(Scanning());
  ASSERT_EQ(Execute("Scan.Run.Stop"), S_OK);
  EXPECT_FALSE(Scanning()) << "the stop waits for the scan's end";
}

// The host's events reach the bound controls as change notices of the
// commands they touch, by name of the changed property without regard to case.
TEST_F(ScanOnTheInstrument, HostEventsAnnounceTheCommandsTheyChange) {
  CRequeryClient client(&distributor);
  for (const char* name : {"Scan.Speed", "Scan.State.PixelTime", "Scan.DataDepth.8Bit", "Scan.FrameSize.OffsetX",
                           "Scan.FrameSize.Frame", "Scan.Run.TimeSeriesBleach", "Scan.Mode.Frame"})
    ASSERT_EQ(client.Bind(name), S_OK) << name;
  auto notices = [&](const char* name) { return client.Of(name).notices; };
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_I4;
  zero.lVal = 0;
  struct Case {
    LONG event;
    const char* object;  // null: an application event
    const char* changed;
    const char* untouched;
  };
  const Case cases[] = {
      {33, "sampleobservationtime", "Scan.Speed", "Scan.DataDepth.8Bit"},
      {33, "BitsPerSample", "Scan.DataDepth.8Bit", "Scan.Speed"},
      {14, nullptr, "Scan.State.PixelTime", "Scan.Mode.Frame"},
      {13, nullptr, "Scan.Run.TimeSeriesBleach", "Scan.Speed"},
      {33, "Unrelated", nullptr, "Scan.Speed"},
  };
  for (const Case& c : cases) {
    const int before = c.changed ? notices(c.changed) : 0;
    const int quiet = notices(c.untouched);
    if (c.object)
      ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(c.event, c.object, 1, zero), S_OK);
    else
      ASSERT_EQ(FakeAutomationHost::FireEvent(c.event, zero), S_OK);
    Pump();
    if (c.changed) EXPECT_GT(notices(c.changed), before) << c.event << " " << (c.object ? c.object : "");
    EXPECT_EQ(notices(c.untouched), quiet) << c.event << " " << (c.object ? c.object : "");
  }
  // The noodle mode hides the offsets and the frame label, and shows them again.
  for (bool noodle : {false, true}) {
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = noodle ? VARIANT_TRUE : VARIANT_FALSE;
    ASSERT_EQ(FakeAutomationHost::FireEvent(15, flag), S_OK);
    Pump();
    EXPECT_EQ(client.Of("Scan.FrameSize.OffsetX").visible, noodle);
    EXPECT_EQ(client.Of("Scan.FrameSize.Frame").visible, noodle);
  }
}

// The XY scan of a stack scans one plane live with temporary settings and
// gives the recording its stack settings back at once.
TEST_F(ScanOnTheInstrument, AStacksXYScanRunsOnePlaneAndTheStackSettingsStay) {
  SetMode("Stack", "FocusStep");
  ASSERT_EQ(recording->put_FramesPerStack(12), S_OK);
  ASSERT_TRUE(Visible("Scan.Run.StackXYContinuousScan"));
  EXPECT_FALSE(Visible("Scan.Run.Continuous")) << "a stack has no live scan of its own";
  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(Execute("Scan.Run.StackXYContinuousScan"), S_OK);
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "CreateBackupRecording"));
  EXPECT_TRUE(CalledWith(calls, "StartContinuousScan"));
  EXPECT_TRUE(Scanning());
  EXPECT_EQ(Mode(), "Stack");
  LONG frames = 0;
  recording->get_FramesPerStack(&frames);
  EXPECT_EQ(frames, 12);
  ASSERT_EQ(Execute("Scan.Run.Stop"), S_OK);
  EXPECT_FALSE(Scanning());
  // A find scans the chosen track: the beam-path group's current track (shared value 1).
  EXPECT_EQ(Execute("Scan.Run.Find"), S_OK);
}

// The camera formats list every mode of camera 0, described from its data.
TEST_F(ScanOnTheInstrument, TheCameraFormatsDescribeEachModeOfTheCamera) {
  CComPtr<IKqvHardware> hardware;
  ASSERT_EQ(kqv->Hardware(&hardware), S_OK);
  CComPtr<IDispatch> object;
  ASSERT_EQ(hardware->KetraCameras(&object), S_OK);
  CComQIPtr<IKetraCameras> cameras(object.p);
  ASSERT_TRUE(cameras);
  VARIANT_BOOL selected = VARIANT_FALSE;
  ASSERT_EQ(cameras->Select(CComVariant(0L), &selected), S_OK);
  LONG modes = 0;
  ASSERT_EQ(cameras->GetCameraNumberModes(&modes), S_OK);
  const std::vector<std::string> formats = List("Scan.Camera.Format");
  ASSERT_EQ(formats.size(), static_cast<size_t>(modes));
  for (LONG i = 0; i < modes; ++i) {
    LONG binning = 0, sampling = 0, width = 0, height = 0;
    VARIANT_BOOL rgb = VARIANT_FALSE;
    cameras->GetCameraModeBinning(i, &binning);
    cameras->GetCameraModeSuperSampling(i, &sampling);
    cameras->GetCameraModeRGB(i, &rgb);
    cameras->GetCameraModeFrameWidth(i, &width);
    cameras->GetCameraModeFrameHeight(i, &height);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string expected =
        std::string(rgb ? "RGB" : "") + " " + size + " " +
        (binning < 2 ? std::string(sampling < 1 ? "standard" : "scanned")
                     : "binned " + std::to_string(binning) + "x" + std::to_string(binning));
    EXPECT_EQ(formats[static_cast<size_t>(i)], expected) << "mode " << i;
  }
  EXPECT_FALSE(Visible("Scan.Camera.Format")) << "only a camera track shows the formats";
}

TEST_F(ScanOnTheInstrument, ModeCommandsMoveBetweenModesAsTheirTableSays) {
  struct Case {
    const char* from;
    const char* command;
    const char* to;
  };
  const Case cases[] = {
      {"ZScan", "Scan.Mode.Stack", "Line"},   {"Stack", "Scan.Mode.Line", "ZScan"},
      {"ZScan", "Scan.Mode.Frame", "Stack"},  {"Point", "Scan.Mode.Stack", "Point"},
      {"Plane", "Scan.Mode.Stack", "Stack"},  {"Stack", "Scan.Mode.Stack", "Plane"},
      {"Line", "Scan.Mode.Spot", "Point"},    {"Point", "Scan.Mode.Line", "Line"},
      {"LineSelect", "Scan.Mode.Frame", "LineSelect"},
  };
  for (const Case& c : cases) {
    SetMode(c.from);
    EXPECT_EQ(Execute(c.command), S_OK) << c.from << " " << c.command;
    EXPECT_EQ(Mode(), c.to) << c.from << " " << c.command;
  }
  // Entering a stack with one frame per stack: 20 frames, the focus ten frame spacings in.
  SetMode("Plane");
  ASSERT_EQ(recording->put_FramesPerStack(1), S_OK);
  ASSERT_EQ(Execute("Scan.Mode.Stack"), S_OK);
  LONG frames = 0;
  double spacing = 0, z = 0;
  recording->get_FramesPerStack(&frames);
  recording->get_FrameSpacing(&spacing);
  recording->get_Sample0Z(&z);
  EXPECT_EQ(frames, 20);
  EXPECT_DOUBLE_EQ(z, spacing * 10);
  EXPECT_TRUE(Checked("Scan.Page.ZSettings")) << "the stack mode opens the Z page";
  EXPECT_TRUE(Checked("Scan.Mode.Stack"));
  EXPECT_TRUE(Visible("Scan.Run.Stack"));
  EXPECT_FALSE(Visible("Scan.Run.Single"));
}

TEST_F(ScanOnTheInstrument, AveragingListsFollowTheModeAndTheTrack) {
  CComPtr<IDarvoTrack> track = FirstTrack();
  ASSERT_TRUE(track);
  SetMode("Line");
  ASSERT_EQ(Execute("Scan.Mode.Line"), S_OK);  // no target: the lists are built again
  EXPECT_EQ(List("Scan.Average.Number"), (std::vector<std::string>{"1", "2", "4", "8", "16"}));
  EXPECT_EQ(List("Scan.Average.Mode"), (std::vector<std::string>{"Line"}));
  SetMode("Plane");
  ASSERT_EQ(track->put_SamplingMode(2), S_OK);
  ASSERT_EQ(track->put_SamplingNumber(3), S_OK);
  ASSERT_EQ(Execute("Scan.Mode.Frame"), S_OK);
  EXPECT_EQ(List("Scan.Average.Number"), (std::vector<std::string>{"1", "2", "3", "4", "8", "16", "Continous"}));
  EXPECT_EQ(List("Scan.Average.Mode"), (std::vector<std::string>{"Line", "Frame"}));
  EXPECT_EQ(LongOf("Scan.Average.Number"), 2) << "3 is the third item";
  EXPECT_EQ(TextOf("Scan.Average.Number"), "3");
  // Choosing "Continous" (item 6) writes 0: continuous averaging hides the live scan and shows Finish.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("Scan.Average.Number"), 6), S_OK);
  LONG number = -1;
  track->get_SamplingNumber(&number);
  EXPECT_EQ(number, 0);
  EXPECT_FALSE(Visible("Scan.Run.Continuous"));
  EXPECT_FALSE(Visible("Scan.State.ScanTime"));
  EXPECT_TRUE(Visible("Scan.Run.Finish"));
  VARIANT_BOOL enabled = VARIANT_TRUE;
  ASSERT_EQ(distributor.IsEnabled(Handle("Scan.Run.TimeSeries"), &enabled), S_OK);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(distributor.ExecuteListSelection(Handle("Scan.Average.Number"), 7), E_INVALIDARG) << "beyond the list";
  EXPECT_EQ(List("Scan.Scanline.Step").size(), 10u);
}

TEST_F(ScanOnTheInstrument, SpeedZoomAndFrameValuesGoToTheRecordingWithinTheirRanges) {
  SetMode("Plane");
  ASSERT_EQ(distributor.SetLongValue(Handle("Scan.Speed"), 5), S_OK);
  const LONG speed = LongOf("Scan.Speed");
  EXPECT_GE(speed, 1);
  EXPECT_LE(speed, 13);
  double time = 0;
  CComPtr<IDarvoTrack> track = FirstTrack();
  track->get_SampleObservationTime(&time);
  double expected = 0;
  scan->CalculateSampleObservationTime(speed, 0, &expected);
  EXPECT_DOUBLE_EQ(time, expected) << "the realised speed's sample time is written";
  const std::string pixel = TextOf("Scan.State.PixelTime");
  EXPECT_NE(pixel.find(time > 0.001 ? " ms" : " µs"), std::string::npos) << pixel;

  double minimum = 0, maximum = 0;
  ASSERT_EQ(distributor.GetMinimum(Handle("Scan.FrameSize.PixelsX"), &minimum), S_OK);
  ASSERT_EQ(distributor.GetMaximum(Handle("Scan.FrameSize.PixelsX"), &maximum), S_OK);
  EXPECT_EQ(minimum, 4);
  EXPECT_EQ(maximum, 2048);
  ASSERT_EQ(Execute("Scan.Mode.Spot"), S_OK);
  ASSERT_EQ(distributor.GetMinimum(Handle("Scan.FrameSize.PixelsX"), &minimum), S_OK);
  EXPECT_EQ(minimum, 1) << "a point scan may have one pixel";
  ASSERT_EQ(Execute("Scan.Mode.Frame"), S_OK);
  EXPECT_EQ(Mode(), "Plane");

  ASSERT_EQ(distributor.SetDoubleValue(Handle("Scan.FrameSize.Zoom"), 2.0), S_OK);
  double zoomX = 0, zoomY = 0;
  recording->get_ZoomX(&zoomX);
  recording->get_ZoomY(&zoomY);
  EXPECT_EQ(zoomX, 2.0);
  EXPECT_EQ(zoomY, 2.0);
  ASSERT_EQ(distributor.GetMaximum(Handle("Scan.FrameSize.Zoom"), &maximum), S_OK);
  EXPECT_EQ(maximum, 40);

  // An offset step left from the minimum does not go below it.
  ASSERT_EQ(distributor.GetMinimum(Handle("Scan.FrameSize.OffsetX"), &minimum), S_OK);
  EXPECT_LT(minimum, 0);
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Scan.FrameSize.OffsetX"), minimum), S_OK);
  ASSERT_EQ(Execute("Scan.FrameSize.OffsetLeft"), S_OK);
  double x = 0;
  recording->get_Sample0X(&x);
  EXPECT_GE(x, minimum - 1e-9);
  EXPECT_NE(TextOf("Scan.State.OffsetXMicrons").find(" µm"), std::string::npos);
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Scan.FrameSize.Rotation"), 30.0), S_OK);
  ASSERT_EQ(Execute("Scan.FrameSize.Default"), S_OK);
  double rotation = -1;
  recording->get_ZoomX(&zoomX);
  recording->get_Rotation(&rotation);
  EXPECT_EQ(zoomX, 1);
  EXPECT_EQ(rotation, 0);
}

// An objective the stand's catalogue does not hold: the range check cannot
// read its working distance.
constexpr const char16_t* kUncataloguedObjective = u"Plan 100x/1.45";

TEST_F(ScanOnTheInstrument, ARangeSelectionWhoseRangeCannotBeCheckedFailsAndLeavesTheRecordingAsItWas) {
  ASSERT_EQ(recording->put_Objective(CComBSTR(kUncataloguedObjective)), S_OK);
  SetMode("Stack", "FocusStep");
  ASSERT_EQ(recording->put_FramesPerStack(1025), S_OK);
  yrel::platform::TakeUiCalls();
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Scan.Run.StackRangeSelectScan"), E_FAIL);
  EXPECT_EQ(Mode(), "Stack") << "the backup is copied back, not left in ZScan";
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_TRUE(CalledWith(calls, "CreateBackupRecording"));
  EXPECT_FALSE(CalledWith(calls, "ScanVerticalFrameAndSelectRange"));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "a failed read shows nothing";
  LONG frames = 0;
  recording->get_FramesPerStack(&frames);
  EXPECT_EQ(frames, 1025);
  // The same check keeps a single scan of the stack from starting, with success and no message.
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Scan.Run.Stack"), S_OK);
  EXPECT_FALSE(CalledWith(FakeAutomationHost::TakeCalls(), "StartScan"));
  EXPECT_FALSE(Scanning());
}

// The same check on the real host with the stand controller over the
// hardware doubles, whose catalogue gives the simulated instrument's
// objective 4.5 µm of working distance: the depth the data server gives the
// stack against the objective's distance. (The stand double's own objective
// in the light path, which the recording takes at the start, is unknown to
// the hardware server, and a start fails with it: the recording gets the
// instrument's objective back.)
class ScanOnTheInstrumentWithTheStandDoubles : public ScanOnTheInstrument {
 protected:
  void SetUp() override {
    server.Stand().AddStandardStand();
    server.Stand().AddStandardRevolver();
    yrel::hardware::testing::FakeStandDevices::CatalogueEntry entry;
    entry.id = "440320";
    entry.summary = "Plan 10x/0.3";
    entry.producer = "Maker";
    entry.distance = 0.0045;
    server.Stand().catalogue.push_back(entry);
    standHardware = &server;
    ScanOnTheInstrument::SetUp();
  }
  yrel::hardware::testing::FakeHardwareServer server;
};

TEST_F(ScanOnTheInstrumentWithTheStandDoubles, AStackDeeperThanTheObjectivesWorkingDistanceIsNotScanned) {
  ExpectStacksCheckedAgainstTheObjective(
      {{1, 1.0, true}, {5, 1.0, true}, {10, 0.5, true}, {10, 1.0, false}, {2, 5.0, false}}, "4.50 µm");
}

// The instrument's own objective, Plan 10x/0.3, has 5.2 mm of working
// distance in the stand's catalogue: the depth the data server gives the
// stack is checked against it.
TEST_F(ScanOnTheInstrument, AStackDeeperThanTheInstrumentsObjectiveReachesIsNotScanned) {
  ExpectStacksCheckedAgainstTheObjective({{5, 1.0, true}, {2, 5200.0, true}, {2, 5210.0, false}, {3, 2700.0, false}},
                                         "5200.00 µm");
}

// ---- the stack commands on the same road ----

TEST_F(ScanOnTheInstrument, ZSectioningKeepsTheFocusAtItsSliceAndTheCurrentSliceInTheStack) {
  SetMode("Stack", "FocusStep");
  ASSERT_EQ(Execute("Stack.Page.ZSectioning"), S_OK);
  EXPECT_TRUE(Checked("Stack.Page.ZSectioning"));
  auto set = [&](const char* name, double value) { return distributor.SetDoubleValue(Handle(name), value); };
  auto z = [&] {
    double value = 0;
    recording->get_Sample0Z(&value);
    return value;
  };
  // n = 10, s = 1 µm, current slice 4 (z = 3): an interval of 2 keeps the focus at slice 4.
  ASSERT_EQ(set("Stack.NumberSlices", 10), S_OK);
  ASSERT_EQ(set("Stack.Interval", 1.0), S_OK);
  ASSERT_EQ(set("Stack.CurrentSlice", 4), S_OK);
  EXPECT_DOUBLE_EQ(z(), 3.0);
  ASSERT_EQ(set("Stack.Interval", 2.0), S_OK);
  EXPECT_DOUBLE_EQ(z(), 6.0);
  EXPECT_EQ(TextOf("Stack.SizeMicrons"), "18.00 µm");
  EXPECT_EQ(TextOf("Stack.IntervalMicrons"), "2.00 µm");
  // Five slices while the current slice is 8: the current slice becomes 5.
  ASSERT_EQ(set("Stack.CurrentSlice", 8), S_OK);
  ASSERT_EQ(set("Stack.NumberSlices", 5), S_OK);
  double slice = 0;
  ASSERT_EQ(distributor.GetDoubleValue(Handle("Stack.CurrentSlice"), &slice), S_OK);
  EXPECT_EQ(slice, 5);
  // One slice: z is 0.
  ASSERT_EQ(set("Stack.NumberSlices", 1), S_OK);
  EXPECT_EQ(z(), 0);
  EXPECT_TRUE(FAILED(set("Stack.NumberSlices", 0.5))) << "below one slice: no change";
  LONG frames = 0;
  recording->get_FramesPerStack(&frames);
  EXPECT_EQ(frames, 1);
  // The middle slice of 10 and of 11.
  struct Mid {
    double slices, middle;
  };
  for (const Mid& m : {Mid{10, 5}, Mid{11, 6}}) {
    ASSERT_EQ(set("Stack.NumberSlices", m.slices), S_OK);
    ASSERT_EQ(Execute("Stack.CurrentSliceMid"), S_OK);
    ASSERT_EQ(distributor.GetDoubleValue(Handle("Stack.CurrentSlice"), &slice), S_OK);
    EXPECT_EQ(slice, m.middle) << m.slices << " slices";
  }
  double minimum = 0, maximum = 0;
  ASSERT_EQ(distributor.GetMinimum(Handle("Stack.NumberSlices"), &minimum), S_OK);
  ASSERT_EQ(distributor.GetMaximum(Handle("Stack.NumberSlices"), &maximum), S_OK);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 2000);
  ASSERT_EQ(distributor.GetMaximum(Handle("Stack.Interval"), &maximum), S_OK);
  EXPECT_EQ(maximum, 200);
}

TEST_F(ScanOnTheInstrument, PagesNeedAStackModeAndTheMarksPageKeepsTheDepth) {
  SetMode("Plane");
  EXPECT_EQ(Execute("Stack.Page.MarkFirstLast"), E_FAIL) << "no stack mode";
  EXPECT_FALSE(Checked("Stack.Page.MarkFirstLast"));
  SetMode("Stack", "FocusStep");
  auto set = [&](const char* name, double value) { return distributor.SetDoubleValue(Handle(name), value); };
  ASSERT_EQ(Execute("Stack.Page.ZSectioning"), S_OK);
  ASSERT_EQ(set("Stack.NumberSlices", 11), S_OK);
  ASSERT_EQ(set("Stack.Interval", 1.0), S_OK);
  ASSERT_EQ(Execute("Stack.Page.MarkFirstLast"), S_OK);
  EXPECT_TRUE(Checked("Stack.Page.MarkFirstLast"));
  EXPECT_TRUE(Visible("Stack.MarkFirst"));
  // The depth (10 µm) stays: 21 slices share it with an interval of 0.5 µm.
  ASSERT_EQ(set("Stack.NumberSlices", 21), S_OK);
  double s = 0;
  recording->get_FrameSpacing(&s);
  EXPECT_DOUBLE_EQ(s, 0.5);
  // An interval of none cannot share the depth: refused, nothing divided.
  EXPECT_TRUE(FAILED(set("Stack.Interval", 0.0)));
  recording->get_FrameSpacing(&s);
  EXPECT_DOUBLE_EQ(s, 0.5);
  // 100 µm from 1 µm to 0.2 µm would need 501 slices: the count stops at 200.
  ASSERT_EQ(Execute("Stack.Page.ZSectioning"), S_OK);
  ASSERT_EQ(set("Stack.NumberSlices", 101), S_OK);
  ASSERT_EQ(set("Stack.Interval", 1.0), S_OK);
  ASSERT_EQ(Execute("Stack.Page.MarkFirstLast"), S_OK);
  ASSERT_EQ(set("Stack.Interval", 0.2), S_OK);
  LONG frames = 0;
  recording->get_FramesPerStack(&frames);
  recording->get_FrameSpacing(&s);
  EXPECT_EQ(frames, 200);
  EXPECT_NEAR(s, 100.0 / 199, 1e-9);
  EXPECT_TRUE(Checked("Stack.KeepInterval"));
  ASSERT_EQ(Execute("Stack.KeepSlice"), S_OK);
  EXPECT_TRUE(Checked("Stack.KeepSlice"));
  EXPECT_FALSE(Checked("Stack.KeepInterval"));
}

// A stack taken in with a recording, as a restart restores it, shows its
// first and last slice in the marks: 7 slices 3 µm apart, the focus 6 µm
// above the first.
TEST_F(ScanOnTheInstrument, ARecordingsStackTakenInShowsItsFirstAndLastSlices) {
  SetMode("Stack", "FocusStep");
  VARIANT p;
  VariantInit(&p);
  p.vt = VT_R8;
  p.dblVal = 40.0;
  for (LONG property = 1; property <= 2; ++property)
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", property, p), S_OK);
  Pump();
  // The recording is the instrument's for the tests after this one: its stack is given back.
  LONG frames = 0;
  double spacing = 0, z = 0;
  ASSERT_EQ(recording->get_FramesPerStack(&frames), S_OK);
  ASSERT_EQ(recording->get_FrameSpacing(&spacing), S_OK);
  ASSERT_EQ(recording->get_Sample0Z(&z), S_OK);
  ASSERT_EQ(recording->put_FramesPerStack(7), S_OK);
  ASSERT_EQ(recording->put_FrameSpacing(3.0), S_OK);
  ASSERT_EQ(recording->put_Sample0Z(6.0), S_OK);
  DataChanged();
  EXPECT_EQ(TextOf("Stack.FirstMicrons"), "34.00 µm");
  EXPECT_EQ(TextOf("Stack.LastMicrons"), "52.00 µm");
  recording->put_FramesPerStack(frames);
  recording->put_FrameSpacing(spacing);
  recording->put_Sample0Z(z);
  p.dblVal = 0.0;
  for (LONG property = 1; property <= 2; ++property) FakeAutomationHost::FirePropertyEvent(5, "Focus", property, p);
  DataChanged();
}

// The focus as the hardware reports it (property event 5 of "Focus": 1 while
// it moves, 2 when it arrived) drives the marks.
TEST_F(ScanOnTheInstrument, MarksSetAtTwoFocusPositionsGiveTheSlicesAndTheStackFollowsTheFocus) {
  SetMode("Stack", "FocusStep");
  auto set = [&](const char* name, double value) { return distributor.SetDoubleValue(Handle(name), value); };
  // A move: the position while moving, then the arrival.
  auto focusAt = [&](LONG lastProperty, double position) {
    VARIANT p;
    VariantInit(&p);
    p.vt = VT_R8;
    p.dblVal = position;
    for (LONG property = 1; property <= lastProperty; ++property)
      ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", property, p), S_OK);
    Pump();
  };
  ASSERT_EQ(Execute("Stack.Page.ZSectioning"), S_OK);
  ASSERT_EQ(set("Stack.NumberSlices", 2), S_OK);
  ASSERT_EQ(set("Stack.Interval", 0.5), S_OK);
  ASSERT_EQ(Execute("Stack.Page.MarkFirstLast"), S_OK);
  ASSERT_TRUE(Checked("Stack.KeepInterval"));
  // Marks at 10 and 13.2 with an interval of 0.5: 7 slices, 3 µm deep.
  focusAt(2, 10.0);
  ASSERT_EQ(Execute("Stack.MarkFirst"), S_OK);
  focusAt(2, 13.2);
  ASSERT_EQ(Execute("Stack.MarkLast"), S_OK);
  LONG frames = 0;
  double z = 0;
  recording->get_FramesPerStack(&frames);
  recording->get_Sample0Z(&z);
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(TextOf("Stack.FirstMicrons"), "10.20 µm") << "the other mark moved to keep 3 µm";
  EXPECT_EQ(TextOf("Stack.LastMicrons"), "13.20 µm");
  EXPECT_NEAR(z, 3.0, 1e-9) << "the focus at 13.2 is 3 µm above the lower mark";
  // A focus move of 2 µm keeps the stack where it is: Sample0Z grows by 2.
  focusAt(1, 15.2);
  recording->get_Sample0Z(&z);
  EXPECT_NEAR(z, 5.0, 1e-9);
  // Without keeping the interval, 11 slices over marks 10 µm apart give an interval of 1.
  ASSERT_EQ(Execute("Stack.KeepSlice"), S_OK);
  ASSERT_EQ(set("Stack.NumberSlices", 11), S_OK);
  focusAt(2, 0.0);
  ASSERT_EQ(Execute("Stack.MarkFirst"), S_OK);
  focusAt(2, 10.0);
  ASSERT_EQ(Execute("Stack.MarkLast"), S_OK);
  double s = 0;
  recording->get_FrameSpacing(&s);
  EXPECT_NEAR(s, 1.0, 1e-9);
}

TEST_F(ScanOnTheInstrument, ZSectioningWithTheFocusOutsideTheStackMovesNothingWhenTheRangeCannotBeChecked) {
  ASSERT_EQ(recording->put_Objective(CComBSTR(kUncataloguedObjective)), S_OK);
  SetMode("Stack", "FocusStep");
  ASSERT_EQ(recording->put_FramesPerStack(5), S_OK);
  ASSERT_EQ(recording->put_FrameSpacing(1.0), S_OK);
  ASSERT_EQ(recording->put_Sample0Z(50.0), S_OK);  // the focus lies 46 µm above the stack
  ASSERT_EQ(Execute("Stack.Page.ZSectioning"), S_OK);
  double z = 0;
  recording->get_Sample0Z(&z);
  EXPECT_EQ(z, 50.0) << "no allowed move: the stack stays where it was";
}

TEST_F(ScanOnTheInstrument, TheChannelSliceListNamesTheAcquiredPinholeChannelsWithTheirThickness) {
  LONG size = -1;
  ASSERT_EQ(distributor.GetListSize(Handle("Stack.ChannelSliceThickness"), &size), S_OK);
  const std::vector<std::string> names = List("Stack.ChannelSliceThickness");
  EXPECT_EQ(names.size(), static_cast<size_t>(size));
  for (size_t i = 0; i < names.size(); ++i) {
    double thickness = 0;
    ASSERT_EQ(distributor.GetListDoubleValue(Handle("Stack.ChannelSliceThickness"), static_cast<LONG>(i), &thickness),
              S_OK);
    EXPECT_GT(thickness, 0) << names[i];
  }
  // The user's choice in the list is the one shown, whatever the Detectors selected.
  for (LONG i = static_cast<LONG>(names.size()) - 1; i >= 0; --i) {
    ASSERT_EQ(distributor.ExecuteListSelection(Handle("Stack.ChannelSliceThickness"), i), S_OK) << names[i];
    LONG chosen = -1;
    ASSERT_EQ(distributor.GetLongValue(Handle("Stack.ChannelSliceThickness"), &chosen), S_OK);
    EXPECT_EQ(chosen, i) << names[i];
  }
  EXPECT_NE(distributor.ExecuteListSelection(Handle("Stack.ChannelSliceThickness"), LONG(names.size())), S_OK)
      << "past the list's end";
  if (names.empty()) {
    LONG frames = 0;
    recording->get_FramesPerStack(&frames);
    EXPECT_EQ(Execute("Stack.OptimalInterval"), E_FAIL) << "no channel, no optimal interval";
    ASSERT_EQ(Execute("Stack.OptimalZResolutionUndo"), S_OK) << "the snapshot taken before is put back";
    LONG after = 0;
    recording->get_FramesPerStack(&after);
    EXPECT_EQ(after, frames);
    VARIANT_BOOL enabled = VARIANT_TRUE;
    ASSERT_EQ(distributor.IsEnabled(Handle("Stack.OptimalZResolutionUndo"), &enabled), S_OK);
    EXPECT_FALSE(enabled) << "an undo is used once";
  }
}

// ---- the file and processing commands on the same road ----

TEST_F(ScanOnTheInstrument, EachFileAndProcessingCommandReachesItsHostMember) {
  struct Case {
    const char* command;
    const char* member;
  };
  const Case cases[] = {
      {"File.MultiPrint", "MultiImagePrintWindow"}, {"Process.Add", "CalculateAdd"},
      {"Process.Subtract", "CalculateSubtract"},   {"Process.Divide", "CalculateDivide"},
      {"Process.Multiply", "CalculateMultiply"},   {"Process.Ratio", "CalculateRatio"},
      {"Process.CopyChannel", "DisplayChannelCopy"}, {"Process.Duplicate", "DuplicateDarvoRecordingDocObject"},
      {"Process.Filter", "CalculateFilter"},       {"Process.Contrast", "NewRecordingWithCurrentBandC"},
      {"Process.Interpolate", "InterpolateContrast"}, {"Process.Shift", "CalculatePixelShiftDialog"},
      {"Process.Deconvolution", "CalculateDeconvolution"}, {"Process.ImageScaling", "ImageScalingDialog"},
      {"Process.LinearUnmixing", "LinearUnmixingDialog"}, {"Process.IonConcentration", "IonConcentrationDialog"},
      {"3D.DepthCoding", "CalculateDepthCoding"},  {"3D.Projection", "CalculateProjection"},
      {"3D.StereoImages", "CalculateStereoImage"},
  };
  for (const Case& c : cases) {
    FakeAutomationHost::TakeCalls();
    const HRESULT hr = Execute(c.command);
    EXPECT_TRUE(CalledWith(FakeAutomationHost::TakeCalls(), c.member)) << c.command;
    // The two that make a new document have none to copy without an image window.
    if (c.command == std::string("Process.Duplicate") || c.command == std::string("Process.Contrast"))
      EXPECT_EQ(hr, E_FAIL) << c.command;
    EXPECT_TRUE(Visible(c.command)) << c.command;
  }
  EXPECT_TRUE(Visible("Options.Settings")) << "the simulated instrument scans";
  // No image database was used yet: no recent entry is offered.
  for (const char* recent : {"File.RecentFile1", "File.RecentFile5"}) {
    EXPECT_FALSE(Visible(recent)) << recent;
    EXPECT_EQ(Execute(recent), E_FAIL) << recent;
  }
}

// ---- the time-series commands ----

TEST(TimeSeriesTexts, IntervalsChooseTheirUnitAndPrintThreeDigitFractions) {
  using frontis::CTimeSeriesCommandGroup;
  struct Unit {
    double seconds;
    LONG unit;  // 0 min, 1 sec, 2 msec
  };
  for (const Unit& u : {Unit{600.0, 1}, Unit{600.001, 0}, Unit{0.6, 2}, Unit{0.61, 1}, Unit{0.0125, 2}})
    EXPECT_EQ(CTimeSeriesCommandGroup::UnitFor(u.seconds), u.unit) << u.seconds;
  struct Text {
    SHORT h, m, s, ms, us;
    const char* text;
  };
  for (const Text& t : {Text{1, 2, 5, 0, 0, "1 h 2 min"}, Text{0, 1, 5, 0, 0, "1 min 5 sec"},
                        Text{0, 0, 2, 50, 0, "2.050 sec"}, Text{0, 0, 0, 12, 500, "12.500 msec"},
                        Text{0, 0, 0, 0, 7, "0.007 msec"}}) {
    frontis::CCommandText text;
    ASSERT_TRUE(CTimeSeriesCommandGroup::TimeText(t.h, t.m, t.s, t.ms, t.us, text));
    EXPECT_STREQ(static_cast<const char*>(text), t.text);
  }
}

TEST_F(ScanOnTheInstrument, TimeSeriesStartEndTriggersCyclesMarkersAndStateReachTheRecording) {
  // Start and end conditions, with the rows they show.
  ASSERT_EQ(Execute("TimeSeries.Start.UseTrigger"), S_OK);
  LONG event = -1;
  recording->get_StartScanEvent(&event);
  EXPECT_EQ(event, 3);
  EXPECT_TRUE(Checked("TimeSeries.Start.UseTrigger"));
  EXPECT_TRUE(Visible("TimeSeries.Start.TriggerIn"));
  EXPECT_FALSE(Visible("TimeSeries.Start.Time"));
  ASSERT_EQ(Execute("TimeSeries.End.UseTime"), S_OK);
  recording->get_StopScanEvent(&event);
  EXPECT_EQ(event, 2);
  EXPECT_TRUE(Visible("TimeSeries.End.Time"));
  ASSERT_EQ(Execute("TimeSeries.Start.Manual"), S_OK);
  EXPECT_FALSE(Visible("TimeSeries.Start.TriggerIn"));

  // The input triggers: the text for nothing first, then the hardware's.
  const std::vector<std::string> inputs = List("TimeSeries.Start.TriggerIn");
  ASSERT_GE(inputs.size(), 1u);
  EXPECT_EQ(LongOf("TimeSeries.Start.TriggerIn") >= 0, true);
  if (inputs.size() > 1) {
    ASSERT_EQ(distributor.ExecuteListSelection(Handle("TimeSeries.Start.TriggerIn"), 1), S_OK);
    CComBSTR written;
    recording->get_StartScanTriggerIn(&written);
    EXPECT_EQ(yrel::com::BstrToUtf8(written), inputs[1]);
  }
  EXPECT_EQ(distributor.ExecuteListSelection(Handle("TimeSeries.Start.TriggerIn"), static_cast<LONG>(inputs.size())),
            E_INVALIDARG);

  // The number of cycles: writing 1 leaves the time series flag as it was.
  ASSERT_EQ(recording->put_TimeSeries(VARIANT_FALSE), S_OK);
  ASSERT_EQ(distributor.SetLongValue(Handle("TimeSeries.End.Number"), 1), S_OK);
  VARIANT_BOOL flag = VARIANT_TRUE;
  recording->get_TimeSeries(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(distributor.SetLongValue(Handle("TimeSeries.End.Number"), 25), S_OK);
  EXPECT_EQ(LongOf("TimeSeries.End.Number"), 25);
  recording->get_TimeSeries(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE) << "reading raises and puts back the flag";
  double maximum = 0;
  ASSERT_EQ(distributor.GetMaximum(Handle("TimeSeries.End.Number"), &maximum), S_OK);
  EXPECT_EQ(maximum, 10000.0) << "a frame scan";
  EXPECT_FALSE(Visible("TimeSeries.End.NumberFactor"));

  // A marker's description is kept to its first 30 characters.
  VARIANT_BOOL added = VARIANT_FALSE;
  ASSERT_EQ(recording->MarkersAddNew(CComBSTR(std::string_view("M1")), &added), S_OK);
  const std::string long45(45, 'd');
  ASSERT_EQ(distributor.SetStringValue(Handle("TimeSeries.Marker1.Description"), CComBSTR(long45)), S_OK);
  EXPECT_EQ(TextOf("TimeSeries.Marker1.Description"), std::string(30, 'd'));
  EXPECT_EQ(Execute("TimeSeries.Marker7.Set"), E_FAIL) << "no scan runs: the data server takes no marker";

  // The running state as the host reports it.
  struct State {
    LONG state;
    double wait;
    const char* text;
  };
  for (const State& st : {State{6, 12.34, "Wait Interval: 12.3 sec"}, State{6, 0.5, "Wait Interval: 0.0 sec"},
                          State{3, 0, "Waiting for Trigger"}, State{0, 0, ""}}) {
    VARIANT wait;
    VariantInit(&wait);
    wait.vt = VT_R8;
    wait.dblVal = st.wait;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(13, "ScanState", st.state, wait), S_OK);
    Pump();
    EXPECT_EQ(TextOf("TimeSeries.State"), st.text) << st.state;
  }
  EXPECT_EQ(TextOf("TimeSeries.Pause"), "Pause");
  EXPECT_FALSE(Checked("TimeSeries.Pause"));
  // No saved settings: one empty entry, so the setting actions are enabled.
  EXPECT_EQ(List("TimeSeries.Interval.SavedTimers"), (std::vector<std::string>{""}));
  VARIANT_BOOL enabled = VARIANT_FALSE;
  ASSERT_EQ(distributor.IsEnabled(Handle("TimeSeries.Interval.SaveTimer"), &enabled), S_OK);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(List("TimeSeries.Interval.TimeUnit"), (std::vector<std::string>{"min", "sec", "msec"}));
  // The log-in's default recording brings its timers: one entry each.
  LONG timers = 0;
  ASSERT_EQ(recording->TimersCount(&timers), S_OK);
  EXPECT_GT(timers, 0);
  EXPECT_EQ(List("TimeSeries.Interval.Timers").size(), static_cast<size_t>(timers));
}

// The timers are read when the group is made (at log-in): a timer added
// before the next log-in is shown in its unit and rescaled by a unit change.
TEST_F(ScanOnTheInstrument, AnIntervalTimerIsShownInItsUnitAndAUnitChangeRescalesIt) {
  VARIANT_BOOL added = VARIANT_FALSE;
  ASSERT_EQ(recording->TimersAddNew(CComBSTR(std::string_view("T1")), &added), S_OK);
  SHORT found = 0;
  CComPtr<IDarvoTimers> timer;
  ASSERT_EQ(recording->TimersObjectByIndex(0, &found, &timer), S_OK);
  ASSERT_TRUE(found && timer);
  // Online and back: the groups go with the log-out and are made anew at the next load.
  for (const char* mode : {"Configuration.Online", "Configuration.Offline"}) {
    ASSERT_EQ(Execute(mode), S_OK) << mode;
    Pump();
    VARIANT_BOOL go = 0;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_BOOL;
    ref.pboolVal = &go;
    ASSERT_EQ(Call(root, kPreConfigurationLoad, {CComVariant(ref)}), S_OK) << mode;
    Pump();
    ASSERT_NE(go, 0) << mode;
  }
  LONG timers = 0;
  recording->TimersCount(&timers);
  if (timers < 1) GTEST_SKIP() << "the log-in gave the recording no timer back";
  // The log-in made the default recording again: the interval is set on it.
  CComPtr<IDarvoTrack> track = FirstTrack();
  ASSERT_TRUE(track);
  ASSERT_EQ(track->put_TimeBetweenStacks(5.0), S_OK);
  VARIANT none;
  VariantInit(&none);
  FakeAutomationHost::FireEvent(1002, none);
  Pump();
  EXPECT_EQ(List("TimeSeries.Interval.Timers").size(), static_cast<size_t>(timers));
  EXPECT_EQ(LongOf("TimeSeries.Interval.TimeUnit"), 1) << "5 s is shown in seconds";
  double shown = 0;
  ASSERT_EQ(distributor.GetDoubleValue(Handle("TimeSeries.Interval.Time"), &shown), S_OK);
  EXPECT_DOUBLE_EQ(shown, 5.0);
  EXPECT_EQ(TextOf("TimeSeries.Interval.TimeDisplay"), "5.000 sec");
  // From sec to min while 5 is shown: the interval becomes 300 s, 5 is still shown.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("TimeSeries.Interval.TimeUnit"), 0), S_OK);
  double seconds = 0;
  timer.Release();
  ASSERT_EQ(recording->TimersObjectByIndex(0, &found, &timer), S_OK);
  timer->get_TimeInterval(&seconds);
  EXPECT_DOUBLE_EQ(seconds, 300.0);
  ASSERT_EQ(distributor.GetDoubleValue(Handle("TimeSeries.Interval.Time"), &shown), S_OK);
  EXPECT_DOUBLE_EQ(shown, 5.0);
  // Setting 2 (min) writes 120 s to the timer and to the first track.
  ASSERT_EQ(distributor.SetDoubleValue(Handle("TimeSeries.Interval.Time"), 2.0), S_OK);
  timer->get_TimeInterval(&seconds);
  EXPECT_DOUBLE_EQ(seconds, 120.0);
  track = FirstTrack();
  double between = 0;
  track->get_TimeBetweenStacks(&between);
  EXPECT_DOUBLE_EQ(between, 120.0);
  EXPECT_EQ(TextOf("TimeSeries.Interval.TimeDisplay"), "2 min 0 sec");
}

}  // namespace
}  // namespace frontis::testing
