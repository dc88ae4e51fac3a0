// The signal-processor wrappers against the double's DSP "Dsp1".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>

#include "scan/hardware/tests/AccessFixture.h"

namespace {

using Calls = std::vector<std::string>;

// The separator depends on the text built so far, and std::to_string never yields an empty string,
// so only the first value goes without a comma: {1, 0, 1, 1} becomes "1,0,1,1". An empty list
// gives an empty string.
std::string Join(std::initializer_list<long> values) {
  std::string text;
  for (long value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
  return text;
}

TEST_F(AccessTest, TheScanFieldGeometryFollowsRotationAndRoiBounds) {
  struct Case {
    double degrees;
    long roiFirst, roiEnd, bleachFirst, bleachEnd;
    long offsetX, offsetY, height, lines, bleachX, bleachY, bleachHeight, bleachLines;
  } cases[] = {
      // A region covering the whole frame has no offsets at any rotation.
      {0, 0, 512, 0, 512, 0, 0, 5120, 512, 0, 0, 5120, 512},
      {37, 0, 512, 0, 512, 0, 0, 5120, 512, 0, 0, 5120, 512},
      // Lines 100 to 300 of 512: K = (512 - 400) * 10 / 2 = 560 DAC units.
      {0, 100, 300, 0, 0, 0, -560, 2000, 200, 0, -2560, 0, 0},
      {90, 100, 300, 0, 0, -560, 0, 2000, 200, -2560, 0, 0, 0},
      // 560 * sin 30° computes a hair below 280, and conversions truncate toward zero.
      {30, 100, 300, 0, 0, -279, -484, 2000, 200, -1279, -2217, 0, 0},
  };
  for (const Case& c : cases) {
    // Reading the device calls also empties the record, so this statement drops whatever was
    // recorded before the wrapper runs.
    DeviceCalls();
    ASSERT_TRUE(access->DspSetScanField(512, 512, 1, 1, 2, 8.0, 10.0, 1.0, c.degrees, 1, 2, 1, 1, 0, c.roiFirst,
                                        c.roiEnd, c.bleachFirst, c.bleachEnd));
    char rotation[32];
    // %g writes 37 as "37", the form the double records. std::to_string would write "37.000000"
    // and the comparison would fail.
    std::snprintf(rotation, sizeof rotation, "%g", c.degrees);
    const std::string width = "4128";  // (512 + 2 * 2) * 8
    // The order counts as well as the content: field first, illumination second, angle last. The
    // angle call repeats the offsets, width and heights sent with the field, so a change to the
    // geometry must reach both. With two dead pixels the illumination argument is 0.
    const Calls expected = {
        "Dsp1.SetScanField(" + width + "," + Join({c.offsetX, 512, 1, 2, 2}) + ",8," +
            Join({c.height, c.offsetY, c.lines, 2, 1, 1}) + ",10," + Join({1, 0, 1, 1}) + ",0," +
            Join({1, 1, c.bleachX, c.bleachHeight, c.bleachY, c.bleachLines, 0}) + ")",
        "Dsp1.SetTrackAOTFConstantIllumination(4,0)",
        std::string("Dsp1.SetScanAngle(") + rotation + "," +
            Join({c.offsetX, c.offsetY, 4128, c.height, c.bleachX, c.bleachY, c.bleachHeight}) + ")"};
    EXPECT_EQ(DeviceCalls(), expected) << c.degrees << " " << c.roiFirst;
  }
  // Without dead pixels the constant illumination is on; one plane has depth 1.
  ASSERT_TRUE(access->DspSetScanField(256, 256, 1, 1, 0, 16.0, 16.0, 5.0, 0, 1, 1, 1, 1, 0, 0, 256, 0, 0));
  // Kept in a variable because a second DeviceCalls() would return an empty list. The size is
  // asserted before the entries are indexed.
  const Calls calls = DeviceCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1], "Dsp1.SetTrackAOTFConstantIllumination(4,-1)");
  // The call passes a plane step of 5.0, yet the value after the line step of 16 must be 1, since
  // a single plane does not use the step.
  EXPECT_NE(calls[0].find(",16,1,0,1,1,0,1,1,"), std::string::npos) << calls[0];
  Trace();
  // Setting the angle alone has to reproduce the numbers of the 90° row above: width (512 + 2 * 2)
  // * 8 = 4128, height 200 * 10 = 2000, offset -560 and bleach offset -2560. It sends one device
  // call, without field or illumination.
  ASSERT_TRUE(access->DSPSetScanAngle(512, 512, 2, 8.0, 10.0, 90, 100, 300, 0, 0));
  EXPECT_EQ(DeviceCalls(), Calls{"Dsp1.SetScanAngle(90,-560,0,4128,2000,-2560,0,0)"});
  EXPECT_EQ(Trace().size(), 6u);
}

// The tenth argument, 1 in the calls above, is 0 here. The wrapper writes its eight parameter
// lines first and then refuses, so the trace shows what was asked for although the DSP received
// nothing. The last line carries no failure mark, which leaves the return value as the sign of the
// refusal.
TEST_F(AccessTest, AScanFieldWithoutAveragingSendsNothing) {
  EXPECT_FALSE(access->DspSetScanField(512, 512, 1, 1, 2, 8, 8, 1, 0, 0, 1, 1, 1, 0, 0, 512, 0, 0));
  EXPECT_TRUE(DeviceCalls().empty());
  const Calls trace = Trace();
  ASSERT_EQ(trace.size(), 8u);
  EXPECT_EQ(trace[0], "DspSetScanField -> Pixels X 512, Y 512, Z 1, T 1");
  EXPECT_EQ(trace[3], "DspSetScanField -> dRotation 0.00 °");
  EXPECT_EQ(trace[7], "DspSetScanField -> Bleach Roi Y Start 0, End 0");
}

// Rows pin both the arguments sent and the exact trace text, which use different units: 0.125 s is
// sent as 0.125 and traced as 125.00 ms, and acos(0) / 90 is one degree in radians, sent as
// 0.0174533 and traced as 1.000. Flags are combined by OR, so 2 | 8 | 1 arrives as 11. Ten bits
// are refused before any device call, and setting the tracks also informs the laser lines, after
// the DSP.
TEST_F(AccessTest, EachDspWrapperCallsItsMemberAndTraces) {
  const long mask[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The low and high flags alternate: entries 0, 2, 4, 6 are traced as lo 1010 and entries 1, 3,
  // 5, 7 as hi 0110. A BOOL of 1 reaches the DSP as -1, the COM value for true.
  const BOOL lowHigh[8] = {1, 0, 0, 1, 1, 1, 0, 0}, external[4] = {0, 0, 1, 0};
  LONG positions[3] = {5, 6, 7};
  // An empty calls list demands that no device call was made; it does not skip the check. The
  // lambdas run later, in the loop, and those that capture the arrays do so by reference, so the
  // arrays must outlive the table.
  struct Case {
    const char* name;
    std::function<BOOL(CHardwareAccess&)> run;
    BOOL result;
    Calls calls, trace;
  } cases[] = {
      {"multiplexer", [](CHardwareAccess& a) { return a.DspSetMultiplexer(1, 0, 1, -1, -1); }, TRUE,
       {"Dsp1.SetMultiplexer(1,0,1,-1,-1)"}, {"DspSetMultiplexer Track1 -> 0 1 -1 -1"}},
      {"spectral multiplexer", [&](CHardwareAccess& a) { return a.DspSetZovMultiplexer(2, lowHigh, external); },
       TRUE, {"Dsp1.SetZovMultiplexer(2,-1,0,0,-1,-1,-1,0,0,0,0,-1,0)"},
       {"DspSetZovMultiplexer Track2 -> lo: 1010 hi: 0110 ex: 0010"}},
      {"processing 10 bits", [](CHardwareAccess& a) { return a.DspSetProcessingMode(10, 1, 1, FALSE); }, FALSE, {},
       {"DspSetProcessingMode -> Bits 10, AveX 1, AveY 1, Sum Mode 0!!! FAILED !!!"}},
      {"processing 12 bits", [](CHardwareAccess& a) { return a.DspSetProcessingMode(12, 2, 1, TRUE); }, TRUE,
       {"Dsp1.SetImageProcessingMode(12,2,1,-1)"}, {"DspSetProcessingMode -> Bits 12, AveX 2, AveY 1, Sum Mode 1"}},
      {"tracks", [](CHardwareAccess& a) { return a.DspSetUsedTracks(2, 0, 1, 0, 0); }, TRUE,
       {"Dsp1.SetTrackCount(2,0,1,0,0)", "pLaserLines.SetTracks(2,0,1,0,0)"},
       {"DspSetUsedTracks -> Count 2, 0 1 0 0"}},
      {"interval", [](CHardwareAccess& a) { return a.DspSetInterval(0.125); }, TRUE, {"Dsp1.SetScanInterval(0.125)"},
       {"DspSetInterval -> 125.00 ms"}},
      {"roi mask", [&](CHardwareAccess& a) { return a.DspSetRoiMask(3, 1, mask); }, TRUE,
       {"Dsp1.SetRoiMask(3,1,1,2,3,4,5,6,7,8,9,10,11,12)"},
       {"DspSetRoiMask -> Number 3 Repeat 1, 1 2 3 4 5 6 7 8 9 10 11 12"}},
      {"shift", [](CHardwareAccess& a) { return a.DspSetBiDirectionalShiftCorrection(std::acos(0.0) / 90, 0); },
       TRUE, {"Dsp1.SetBiDirectionalShiftCorrection(0.0174533,0)"},
       {"DspSetBiDirectionalShiftCorrection -> X 1.000 Y 0.000°"}},
      {"positions", [&](CHardwareAccess& a) { return a.DspSendScannerPositions(3, positions); }, TRUE,
       {"Dsp1.SendScannerPositions(3,5,6,7)"}, {"DspSendScannerPositions -> 3 Positions"}},
      {"event",
       [](CHardwareAccess& a) { return a.DspConfigureEvent(eYrelDspEventTimer, 2 | 8 | 1, TRUE, 3, 1.5f, 0.25f, 2); },
       TRUE, {"Dsp1.ConfigureEvent(7,11,-1,3,1.5,0.25,2)"},
       {"DspConfigureEvent -> Event Timer        ", "DspConfigureEvent -> Action ScanIntervalScanGo      Report      ",
        "DspConfigureEvent -> On 1, Vol 3", "DspConfigureEvent -> Start 1.50 s, Interval 250.0 ms",
        "DspConfigureEvent -> TriggerOut 2"}},
      {"software event", [](CHardwareAccess& a) { return a.DspSetSoftwareEvent(16 | 32, 1); }, TRUE,
       {"Dsp1.SetSoftwareEvent(48,1)"}, {"DspSetSoftwareEvent -> Action BleachGo    TriggerOut  , TriggerOut 1"}},
      {"start", [](CHardwareAccess& a) { return a.DspStartScan(SCANFLAG_CONTINUOUS | SCANFLAG_USE_Z_SCANNER); }, TRUE,
       {"Dsp1.StartScan(33)"}, {"DspStartScan -> Mode CONTINUOUS Z_SCANNER "}},
      {"stop", [](CHardwareAccess& a) { return a.DspStopScan(); }, TRUE, {"Dsp1.StopScan()"}, {"DspStopScan"}},
  };
  for (const auto& c : cases) {
    // Both records are emptied before each run, so a row is compared with its own calls and lines
    // alone.
    DeviceCalls();
    Trace();
    EXPECT_EQ(c.run(*access), c.result) << c.name;
    EXPECT_EQ(DeviceCalls(), c.calls) << c.name;
    EXPECT_EQ(Trace(), c.trace) << c.name;
  }
}

// A failing DSP member comes back as FALSE and not as an exception. The failure mark is joined to
// the line of the call itself.
TEST_F(AccessTest, AFailingDspCallIsReportedAsFailed) {
  server.FindDevice("pDsps", "Dsp1")->failures["StopScan"] = E_FAIL;
  EXPECT_FALSE(access->DspStopScan());
  EXPECT_EQ(Trace(), Calls{"DspStopScan!!! FAILED !!!"});
  server.FindDevice("pDsps", "Dsp1")->failures["ScanDemand"] = E_FAIL;
  // Level mask 2 hides the poll line, since 8 & 2 is 0, while the failure mark still passes. The
  // mark then stands alone, without the name of the wrapper.
  access->Tracer().SetLevelMask(2);
  EXPECT_FALSE(access->DspScanDemand());
  EXPECT_EQ(Trace(), Calls{"!!! FAILED !!!"}) << "the poll line is level 8, its failure level 2";
}

TEST_F(AccessTest, StatusPollsAnswerFromTheDsp) {
  yrel::hardware::testing::FakeDevice& dsp = *server.FindDevice("pDsps", "Dsp1");
  // IsBleaching is left without an answer, so its poll below has to give 0.
  dsp.Answer("Time", "12.5").Answer("IsGrabbing", "1").Answer("IsTimerWait", "1").Answer("TimerAlarm", "0.02");
  EXPECT_DOUBLE_EQ(access->DspGetCurrentTime(), 12.5);
  EXPECT_EQ(access->DspIsGrabbing(), 1);
  EXPECT_EQ(access->DspIsBleaching(), 0);
  // Starting at -1 shows that the wrapper writes the variable. While the timer waits it receives
  // the alarm time; otherwise the result is FALSE and it is set to 0, not left at the old 0.02.
  double alarm = -1;
  EXPECT_TRUE(access->DspGetWaitTimer(&alarm));
  EXPECT_DOUBLE_EQ(alarm, 0.02);
  EXPECT_TRUE(access->DspAreQueuesEmpty());
  // One filled queue is enough to make the answer FALSE; before this line the double reported
  // none.
  dsp.Answer("OutputQueue", "0.5");
  EXPECT_FALSE(access->DspAreQueuesEmpty());
  dsp.Answer("IsTimerWait", "0");
  EXPECT_FALSE(access->DspGetWaitTimer(&alarm));
  EXPECT_EQ(alarm, 0.0);
  const Calls trace = Trace();
  EXPECT_EQ(trace.front(), "DspGetCurrentTime <- 12.500s");
  // Index 3 holds because the time, grabbing and bleaching polls wrote one line each. The alarm of
  // 0.02 s is traced as 20.0 ms, and the line without a waiting timer leaves the time out.
  EXPECT_EQ(trace[3], "DspGetWaitTimer <- 1 20.0 ms");
  EXPECT_EQ(trace.back(), "DspGetWaitTimer <- 0");
}

TEST_F(AccessTest, IntegrationTimeAndScannerFrequencyConvertThroughTheDsp) {
  // ScannerX allows 1400 Hz; the double's pixel time is integration time / ratio.
  double integration = 0;
  // The requested 2000 Hz would give 0.5 / 500 / 2000 * 0.5 = 2.5e-7 s. At the permitted 1400 Hz
  // the result is about 3.57e-7 s, so the tolerance tells the two apart clearly.
  ASSERT_TRUE(access->DspCalculateIntegrationTime(&integration, 500, 2000, 0.5, 1.0));
  EXPECT_NEAR(integration, 0.5 / 500 / 1400 * 0.5, 1e-15) << "the frequency is lowered to the maximum";
  double frequency = 0;
  // A long integration time needs a slower line than the scanner's maximum.
  ASSERT_TRUE(access->DspCalculateScannerFrequency(&frequency, 500, 1e-5, 0.5, 1.0));
  // An integration time of 1e-5 s means a pixel time of 2e-5 s, which gives 50 Hz. In the next
  // call 2e-8 s and 100 pixels would ask for 250000 Hz, so the limit of 1400 applies.
  EXPECT_NEAR(frequency, 0.5 / 500 / 2e-5, 1e-9);
  // A short one is served at the maximum.
  ASSERT_TRUE(access->DspCalculateScannerFrequency(&frequency, 100, 1e-8, 0.5, 1.0));
  EXPECT_DOUBLE_EQ(frequency, 1400);
  // Zero pixels cannot be turned into a frequency and are refused. Without ScannerX there is no
  // maximum to apply, so the integration time fails too.
  EXPECT_FALSE(access->DspCalculateScannerFrequency(&frequency, 0, 1e-6, 0.5, 1.0));
  server.RemoveDevice("pScanner", "ScannerX");
  EXPECT_FALSE(access->DspCalculateIntegrationTime(&integration, 500, 2000, 0.5, 1.0));
}

TEST_F(AccessTest, GrabBuffersArriveUntilTheTimeOutIsAnsweredAsPending) {
  server.grabBuffers.push_back(std::vector<unsigned char>(64, 7));
  long bytes = 0, stamps = 0, handle = 0;
  void* buffer = nullptr;
  // Starts as TRUE so that the check after the first wait proves the wrapper clears it. FALSE from
  // the wait has two meanings, and this flag separates them: cleared for a time-out, set for a
  // failure.
  BOOL error = TRUE;
  ASSERT_TRUE(access->DspWaitForNextGrabBuffer(0.5, &bytes, &buffer, &stamps, &handle, &error));
  EXPECT_EQ(bytes, 64);
  EXPECT_EQ(static_cast<unsigned char*>(buffer)[63], 7);
  EXPECT_FALSE(error);
  // The handle from the wait has to be given back, and the double records which one came.
  ASSERT_TRUE(access->DspReleaseGrabBuffer(handle));
  EXPECT_EQ(server.releasedHandles, std::vector<long>{handle});
  EXPECT_FALSE(access->DspWaitForNextGrabBuffer(0.5, &bytes, &buffer, &stamps, &handle, &error));
  EXPECT_FALSE(error) << "a time-out is no error";
  server.dspReady = false;
  EXPECT_FALSE(access->DspWaitForNextGrabBuffer(0.5, &bytes, &buffer, &stamps, &handle, &error));
  EXPECT_TRUE(error);
  // The three outcomes differ in the trace: a received buffer and a time-out each add a second
  // line, while a failure marks the first one.
  EXPECT_EQ(Trace(), (Calls{"DspWaitForNextGrabBuffer -> Timeout 0.500000s ",
                            "DspWaitForNextGrabBuffer -> Received 64 bytes", "DspReleaseGrabBuffer",
                            "DspWaitForNextGrabBuffer -> Timeout 0.500000s ", "DspWaitForNextGrabBuffer -> Pending",
                            "DspWaitForNextGrabBuffer -> Timeout 0.500000s !!! FAILED !!!"}));
  long events = 0;
  server.FindDevice("pDsps", "Dsp1")->Answer("Events", "2");
  ASSERT_TRUE(access->DspGetNumberEvents(&events));
  EXPECT_EQ(events, 2);
  YrelDspEvent records[2];
  EXPECT_TRUE(access->DspRemoveEvents(records, 2));
  // Looking at the second record shows that the array was filled beyond its first entry.
  EXPECT_EQ(records[1].dEventTime, 1.0);
}

TEST_F(AccessTest, TheDspIsBoundOnceAndStaysBound) {
  // Earlier lookups are counted first, so the test demands exactly one more, however many threads
  // arrive together.
  const int before = server.CountCalls("pDsps.ItemFromName(Dsp1)");
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([this] { access->CheckDsp(); });
  // All threads must have finished before the count is read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(server.CountCalls("pDsps.ItemFromName(Dsp1)"), before + 1);
  server.RemoveDevice("pDsps", "Dsp1");
  EXPECT_TRUE(access->CheckDsp()) << "a bound DSP is not looked up again";
}

// A failed binding must not be remembered: the first StopScan finds a DSP without grab buffers,
// and the last one succeeds because the lookup is repeated. Each reason gets its own trace line,
// and the failed StopScan line itself carries no mark.
TEST_F(AccessTest, BindingFailuresAreTracedAndTriedAgain) {
  yrel::hardware::testing::FakeDevice& dsp = *server.FindDevice("pDsps", "Dsp1");
  dsp.Answer("GrabBuffers", "0");
  EXPECT_FALSE(access->DspStopScan());
  dsp.Answer("GrabBuffers", "1");
  server.RemoveDevice("pVideoSwitches", "VideoSwitch");
  EXPECT_FALSE(access->CheckVideoSwitch());
  server.FindDevice("pCameras", "Kaltrix")->Answer("GrabBuffers", "0");
  EXPECT_FALSE(access->CheckCamera()) << "a camera without grab buffers";
  EXPECT_TRUE(access->DspStopScan());
  EXPECT_EQ(Trace(), (Calls{"DspStopScan", "!!! CheckDsp FAILED - no grab buffers interface for DSP!!!",
                            "!!! CheckVideoSwitch FAILED - no hardware object found !!!",
                            "!!! CheckCamera FAILED - no grab buffers interface for Camera!!!", "DspStopScan"}));
}

}  // namespace
