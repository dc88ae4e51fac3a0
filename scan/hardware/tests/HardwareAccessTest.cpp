// The traced wrappers of the hardware access layer against the double.
#include <gtest/gtest.h>

#include <cmath>

#include "scan/hardware/tests/AccessFixture.h"

namespace {

using Calls = std::vector<std::string>;

// The result is a double so that BOOL, long and double wrappers fit one table. An empty calls list
// means no device call, while a trace of one empty string stands for no trace line at all.
struct Case {
  const char* name;
  std::function<double(CHardwareAccess&)> run;
  double result;
  Calls calls;
  Calls trace;
};

// Callers use SI units, fractions and positions from 0; the devices get micrometres, percent and
// positions from 1. So filter 0 is sent as 1, 1.25e-4 m as 125, power 0.25 as 25, and 487.6e-9 m
// as 488 nm. The sectioning rows send one plane as 0. Where a name is unknown, the fallback is
// FALSE, -1 for a detector translation, 0.7 for the time ratio and 1.0 for the gain correction.
TEST_F(AccessTest, EachWrapperCallsItsMemberWithConvertedArguments) {
  // EF1 is told to accept both calls. EF2 gets no answer, which is what makes the "filter refused"
  // row fail after its device call.
  server.FindDevice("pFilterSets", "EF1")->Answer("bSetByPosition", "1").Answer("bSetByFilterID", "1");
  // The key includes the argument, so the gain of 2.5 is returned for a voltage of 500.
  server.FindDevice("pPhotoDetectors", "Pmt1")->Answer("bIsBusy", "1").Answer("dTranslateVolatageToGain(500)", "2.5");
  // With the servo at 3, a target of 3.0 + 1e-11 counts as reached: the position is read and no
  // move is sent. LFB1 has no such answer and does move.
  server.FindDevice("pServos", "KAB1")->Answer("dPosition", "3");
  server.FindDevice("pLaserLines", "")->Answer("bSetPowerPercWithIncr", "1").Answer("bEnableAOM", "1");
  server.FindDevice("pFocus", "Focus")->Answer("lZSectQuickStartWait", "250");
  // A negative observation value counts as refused. The wrapper then traces the failure and
  // returns 0.7, the same value as for a missing integrator but with a trace line.
  server.FindDevice("pIntegrators", "Integrator1")->Answer("dCalcObservationPerc", "-1");
  // The entries with #2 and #3 are what the call hands back through its two output arguments: 12
  // ends up in dac and 34 in zoom.
  server.FindDevice("pHighResFoc", "ZFIN")
      ->Answer("bZSectStart", "1")
      .Answer("bCalcStepsizeForSectioning", "1")
      .Answer("bCalcStepsizeForSectioning#2", "12")
      .Answer("bCalcStepsizeForSectioning#3", "34");
  // With this answer the lamp wrapper goes on to send remote, on and intensity, in that order, and
  // 0.4 becomes 40 percent.
  server.FindDevice("pLamps", "Halogen")->Answer("lGetLampPossibilities", "19");
  // All four outputs start at -1, a value no row delivers, so a wrapper that forgets to write one
  // is noticed after the loop.
  long dac = -1, zoom = -1;
  double position = -1, wait = -1;
  // The order of the rows matters: "focus position" reads back the 2000 µm that "focus move" has
  // just sent, so it must stay behind it.
  const Case cases[] = {
      {"filter by position", [](CHardwareAccess& a) { return a.ControlFilterSet("EF1", 0L); }, 1,
       {"EF1.bSetByPosition(1)"}, {"ControlFilterSet EF1 -> 0"}},
      {"filter by id", [](CHardwareAccess& a) { return a.ControlFilterSet("EF1", "EF1-2"); }, 1,
       {"EF1.bSetByFilterID(EF1-2)"}, {"ControlFilterSet EF1 -> EF1-2"}},
      {"filter refused", [](CHardwareAccess& a) { return a.ControlFilterSet("EF2", 1L); }, 0,
       {"EF2.bSetByPosition(2)"}, {"ControlFilterSet EF2 -> 1!!! FAILED !!!"}},
      {"missing wheel", [](CHardwareAccess& a) { return a.ControlFilterSet("EF9", 1L); }, 0, {},
       {"ControlFilterSet EF9 -> 1!!! FAILED !!!"}},
      {"short name", [](CHardwareAccess& a) { return a.ControlFilterSet("E", 1L); }, 0, {},
       {"ControlFilterSet E -> 1!!! FAILED !!!"}},
      {"busy detector", [](CHardwareAccess& a) { return double(a.IsDetectorBusy("Pmt1")); }, 1,
       {"Pmt1.bIsBusy()"}, {"IsDetectorBusy Pmt1 <- 1"}},
      {"voltage", [](CHardwareAccess& a) { return a.ControlDetectorVoltage("Pmt2", 650.4); }, 1,
       {"Pmt2.put_dVoltage(650.4)"}, {"ControlDetectorVoltage Pmt2 -> 650"}},
      {"detector on", [](CHardwareAccess& a) { return a.SwitchDetectorOn("Pmt2", TRUE); }, 1,
       {"Pmt2.put_bOn(-1)"}, {"SwitchDetectorOn Pmt2 -> 1"}},
      {"gain", [](CHardwareAccess& a) { return a.TranslateDetectorVoltageToGain("Pmt1", 500); }, 2.5,
       {"Pmt1.dTranslateVolatageToGain(500)"}, {""}},
      {"gain without detector", [](CHardwareAccess& a) { return a.TranslateDetectorGainToVoltage("PmtX", 1); }, -1,
       {}, {""}},
      {"amplifier gain", [](CHardwareAccess& a) { return a.ControlAmplifierGain("Amplifier1", 2, 1.5, 0.01); }, 1,
       {"Amplifier1.WriteGainWithIncr(2,1.5,0.01)"}, {"ControlAmplifierGain Amplifier1 Track2 -> 1.50, delta 0.0100"}},
      {"amplifier busy", [](CHardwareAccess& a) { return a.IsAmplifierBusy("Amplifier1"); }, 0, {},
       {"IsAmplifierBusy Amplifier1 <- 0"}},
      {"pinhole", [](CHardwareAccess& a) { return a.ControlPinholeDiameter("PH1", 1.25e-4); }, 1,
       {"PH1.put_dDiameter(125)"}, {"ControlPinholeDiameter PH1 -> 125.0 µm"}},
      {"integration time", [](CHardwareAccess& a) { return a.ControlIntegratorTime("Integrator1", 2.5e-6); }, 1,
       {"Integrator1.put_dIntegrationTime(2.5e-06)"}, {"ControlIntegratorTime Integrator1 -> 2.5 µs"}},
      {"integrator mode", [](CHardwareAccess& a) { return a.SetIntegratorMode("Integrator1", 0x1f); }, 1,
       {"Integrator1.put_lModeBits(31)"}, {"SetIntegratorMode Integrator1 -> 0x1f"}},
      {"ratio refused",
       [](CHardwareAccess& a) { return a.CalculateMaximumIntegrationTimeRatio("Integrator1", 1e-6); }, 0.7,
       {"Integrator1.dCalcObservationPerc(1e-06)"},
       {"CalculateMaximumIntegrationTimeRatio failed Integrator1, 0.00000100 s"}},
      {"ratio without integrator",
       [](CHardwareAccess& a) { return a.CalculateMaximumIntegrationTimeRatio("IntegratorX", 1e-6); }, 0.7, {}, {""}},
      {"gain correction without integrator",
       [](CHardwareAccess& a) { return a.CalculateIntegratorGainCorrection("IntegratorX", 1e-6, 0.5); }, 1.0, {},
       {""}},
      {"integrator busy", [](CHardwareAccess& a) { return a.IsIntegratorBusy("Integrator1"); }, 0, {},
       {"IsIntegratorBusy Integrator1 <- 0"}},
      {"dac", [](CHardwareAccess& a) { return a.ControlDac("DAC350", 2048); }, 1, {"DAC350.put_lValue(2048)"},
       {"ControlDac DAC350 -> 2048"}},
      {"switch", [](CHardwareAccess& a) { return a.ControlSwitch("MainShutter1", TRUE); }, 1,
       {"MainShutter1.put_bOn(1)"}, {"ControlSwitch MainShutter1 -> 1"}},
      {"servo already there", [](CHardwareAccess& a) { return a.ControlServo("KAB1", 3.0 + 1e-11); }, 1,
       {"KAB1.dPosition()"}, {"ControlServo KAB1 -> 3.0 Already correct position"}},
      {"servo moves", [](CHardwareAccess& a) { return a.ControlServo("LFB1", 7.5); }, 1,
       {"LFB1.dPosition()", "LFB1.put_dPosition(7.5)"}, {"ControlServo LFB1 -> 7.5"}},
      {"attenuator", [](CHardwareAccess& a) { return a.ControlAttenuator(1, 487.6e-9, 0.25, 0.01, 0.5, TRUE); }, 1,
       {".PutbChannelOn(1,488,1)", ".bSetPowerPercWithIncr(1,488,25,1,50)"},
       {"ControlAttenuator 488 nm Track1 -> 25.0 1 delta:1.0000"}},
      {"aom", [](CHardwareAccess& a) { return a.EnableAom(2, 3, TRUE); }, 1, {".bEnableAOM(2,3,1)"},
       {"EnableAom Track2 Number3 -> 1 "}},
      {"z sectioning of one plane",
       [](CHardwareAccess& a) { return a.ZScannerSectionningStart("ZFIN", 1e-5, 2e-7, 1); }, 1,
       {"ZFIN.bZSectStart(10,0.2,0)"}, {"ZScannerSectionningStart ZFIN -> Pos: 0.010 mm, Step 0.20 µm, Planes 1"}},
      {"z step size",
       [&](CHardwareAccess& a) { return a.CalculateZScannerStepSize("ZFIN", 1e-6, 10, &dac, &zoom); }, 1,
       {"ZFIN.bCalcStepsizeForSectioning(1,10)"},
       {"CalculateZScannerStepSize ZFIN Step 1.00 µm, Planes 10", "<- Scanner Dac 12, Zoom Dac 34"}},
      {"focus move", [](CHardwareAccess& a) { return a.FocusMoveToPosition("Focus", 2e-3); }, 1,
       {"Focus.put_dPosition(2000)"}, {"FocusMoveToPosition Focus -> 2000.0 µm"}},
      {"focus position", [&](CHardwareAccess& a) { return a.FocusGetPosition("Focus", &position); }, 1,
       {"Focus.dPosition()"}, {"FocusGetPosition Focus <- 2000.0 µm"}},
      {"focus on the fly",
       [&](CHardwareAccess& a) {
         // The last flag is turned round on its way: FALSE here is sent as 1 and traced as "First
         // 1", while TRUE in the sectioning row is sent as 0. The velocity of 1e-4 m/s goes out as
         // 100 µm/s, and the device's answer of 250 ms comes back as 0.25 s.
         return a.FocusZScanOnTheFlyReadyToGo("Focus", &wait, 1e-3, 1e-6, 5, 1e-4, FALSE);
       },
       1, {"Focus.lZSectQuickStartWait(1000,1,5,100,1)"},
       {"FocusZScanOnTheFlyReadyToGo Focus -> Pos: 1.000 mm, Step 1.00 µm, Planes 5, Vel 0.100 mm/s, First 1",
        "FocusZScanOnTheFlyReadyToGo - TimeToWait 0.250 s"}},
      {"focus sectioning refused",
       [](CHardwareAccess& a) { return a.FocusZSectionningStart("Focus", 0, 1e-6, 1, TRUE); }, 0,
       {"Focus.bZSectStartWait(0,1,0,0)"},
       {"FocusZSectionningStart Focus -> Pos: 0.000 mm, Step 1.00 µm, Planes 1, First 0!!! FAILED !!!"}},
      {"lamp", [](CHardwareAccess& a) { return a.ControlLamp("Halogen", TRUE, 0.4); }, 1,
       {"Halogen.lGetLampPossibilities()", "Halogen.put_bRemote(1)", "Halogen.put_bOn(1)",
        "Halogen.put_dIntensityPerc(40)"},
       {"Control lamp Halogen -> 1, 40.0 %"}},
  };
  for (const Case& c : cases) {
    // Both records are emptied first, which also removes the leftovers of the row before.
    DeviceCalls();
    Trace();
    EXPECT_DOUBLE_EQ(c.run(*access), c.result) << c.name;
    // A copy, because the labels are cut in place: eleven characters go and the dot stays, so
    // "pLaserLines.bEnableAOM(2,3,1)" is compared as ".bEnableAOM(2,3,1)".
    Calls calls = DeviceCalls();
    // Laser-line calls are compared without the object's label.
    for (std::string& call : calls)
      if (call.compare(0, 12, "pLaserLines.") == 0) call.erase(0, 11);
    EXPECT_EQ(calls, c.calls) << c.name;
    Calls trace = Trace();
    // trace[0] is read for the message only when there is a line to show, as indexing an empty
    // vector is undefined.
    if (c.trace == Calls{""}) EXPECT_TRUE(trace.empty()) << c.name << ": " << (trace.empty() ? "" : trace[0]);
    else EXPECT_EQ(trace, c.trace) << c.name;
  }
  // These can be checked only here, since the lambdas fill the variables while the loop runs.
  EXPECT_EQ(dac, 12);
  EXPECT_EQ(zoom, 34);
  EXPECT_DOUBLE_EQ(position, 2e-3) << "the position moved to";
  EXPECT_DOUBLE_EQ(wait, 0.25);
}

// Callers have to expect two kinds of failure. A refused pinhole write arrives as
// CHardwareComError with the original result code, while lamp switching and reading a servo
// position turn the error into FALSE.
TEST_F(AccessTest, DispatchOnlyFailuresLeaveAsOneExceptionAndLampFailuresAsFalse) {
  server.FindDevice("pPinholes", "PH1")->failures["put_dDiameter"] = E_ACCESSDENIED;
  try {
    access->ControlPinholeDiameter("PH1", 1e-4);
    // Reached only if the wrapper returned normally; it ends the test, so the checks below do not
    // run on a false basis.
    FAIL() << "no exception";
  } catch (const CHardwareComError& error) {
    EXPECT_EQ(error.Error(), E_ACCESSDENIED);
  }
  server.FindDevice("pLamps", "HBO")->failures["put_bOn"] = E_FAIL;
  EXPECT_FALSE(access->ControlLamp("HBO", TRUE, 0.5));
  server.FindDevice("pServos", "GS1")->failures["dPosition"] = E_FAIL;
  double position = 0;
  EXPECT_FALSE(access->GetServoCurrentPosition("GS1", &position));
}

// The mode is sent only with state 1 and kind 2; the second and third rows each change one of
// them. Skipping the call still counts as success, so TRUE does not prove that the mode was set.
// Mode 9 has no name and is traced as "Unknown", but it is sent all the same.
TEST_F(AccessTest, TheSystemModeIsSetOnlyOnAMotorisedSwitch) {
  struct Case {
    LONG state, kind, mode;
    bool set;
    Calls trace;
  } cases[] = {{1, 2, 3, true, {"ControlSystemMode -> VIS"}},
               {3, 2, 3, false, {}},
               {1, 1, 3, false, {}},
               {1, 2, 9, true, {"ControlSystemMode -> Unknown"}}};
  for (const Case& c : cases) {
    server.systemState = c.state;
    server.systemKind = c.kind;
    server.ClearCalls();
    Trace();
    EXPECT_TRUE(access->ControlSystemMode(c.mode));
    // Counting this one call ignores the state queries that the wrapper also makes.
    EXPECT_EQ(server.CountCalls("bSetSystemState(" + std::to_string(c.mode) + ")"), c.set ? 1 : 0) << c.mode;
    EXPECT_EQ(Trace(), c.trace);
  }
  server.systemModeBusy = VARIANT_TRUE;
  EXPECT_EQ(access->IsSystemModeBusy(), -1) << "the 16-bit answer, sign-extended";
  // The mode cannot be judged without the current state, so a failing state query is raised and
  // not treated as a skip.
  server.failing.insert("bGetSystemState");
  EXPECT_THROW(access->ControlSystemMode(2), CHardwareComError);
}

// This object was never attached to a server. The wrappers then return their usual failure values,
// which for the gain correction is the neutral factor 1.0 and not 0.
TEST_F(AccessTest, WithoutHardwareObjectsEveryWrapperFails) {
  CHardwareAccess unbound;
  EXPECT_FALSE(unbound.CheckHardwareObjects());
  EXPECT_FALSE(unbound.ControlDac("DAC350", 1));
  EXPECT_DOUBLE_EQ(unbound.CalculateIntegratorGainCorrection("Integrator1", 1e-6, 1), 1.0);
  EXPECT_FALSE(unbound.DspStartScan(0));
}

TEST_F(AccessTest, SwitchedOffTracingWritesNothing) {
  access->SetTraceFlags(0);
  long mask = -1;
  ASSERT_TRUE(access->GetTraceFlags(&mask));
  EXPECT_EQ(mask, 0);
  access->ControlDac("DAC350", 1);
  // A missing filter wheel would normally leave a failure line; with mask 0 even that is held
  // back.
  access->ControlFilterSet("EF9", 1L);
  access->DspStopScan();
  EXPECT_TRUE(Trace().empty());
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  // Setting the flags also stores them. The default of 7 would come back if nothing had been
  // written, so 0 proves the write.
  EXPECT_EQ(settings.ReadLong(nullptr, "Trace", 7, LONG_MIN, LONG_MAX), 0);
  // The mask selects levels by bit: with 16 the busy poll is traced, while the DAC write is not.
  access->SetTraceFlags(16);
  ASSERT_TRUE(access->GetTraceFlags(&mask));
  EXPECT_EQ(mask, 16);
  EXPECT_FALSE(access->GetTraceFlags(nullptr));
  access->ControlDac("DAC350", 1);
  access->IsSwitchBusy("MainShutter1");
  EXPECT_EQ(Trace(), Calls{"IsSwitchBusy MainShutter1 <- 0"});
}

// Uses TEST without the fixture because the constructor itself is under test. A stored 0 asks
// nothing, so the first row's answer goes unused. With 6 stored, No keeps the mask, and Yes clears
// it both in the object and in the settings.
TEST(HardwareAccessTrace, TheStoredTraceSwitchIsAskedAboutAtConstruction) {
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  struct Case {
    long stored;
    int answer;
    bool asked;
    long mask, storedAfter;
  } cases[] = {{0, IDYES, false, 0, 0}, {6, IDNO, true, 6, 6}, {6, IDYES, true, 0, 0}};
  for (const Case& c : cases) {
    settings.WriteLong(nullptr, "Trace", c.stored);
    yrel::platform::UiAnswer answer;
    answer.result = c.answer;
    // The answer must be in place before the object is built, since the question comes from the
    // constructor. The next line discards older UI calls so that the count below starts at zero.
    yrel::platform::SetUiScript({answer});
    yrel::platform::TakeUiCalls();
    CHardwareAccess access;
    const auto asked = yrel::platform::TakeUiCalls();
    // Removes an answer that was not used, as in the first row, before it can reach a later
    // question.
    yrel::platform::ClearUiScript();
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << c.stored;
    if (c.asked) {
      EXPECT_EQ(asked[0].caption, "YREL Scan Controller");
      EXPECT_EQ(asked[0].text, "Warning!\n\nThe diagnostics tracer is enabled.\nDisable now (recommended)?");
      // Masking lets the box carry further style bits, such as an icon, without failing the test.
      EXPECT_EQ(asked[0].style & MB_YESNO, UINT(MB_YESNO));
    }
    long mask = -1;
    access.GetTraceFlags(&mask);
    EXPECT_EQ(mask, c.mask);
    EXPECT_EQ(settings.ReadLong(nullptr, "Trace", 99, LONG_MIN, LONG_MAX), c.storedAfter);
  }
  // Leaves the switch at 0, so that objects built later from the same settings do not ask.
  settings.WriteLong(nullptr, "Trace", 0);
}

}  // namespace
