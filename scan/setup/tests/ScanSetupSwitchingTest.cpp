// Tracks and planes during a scan: shared devices follow the current track,
// SetUpTrack and SetStackPlane send only what the snapshot lacks.
#include <thread>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "platform/base/CriticalSection.h"
#include "scan/setup/tests/ApplyFixture.h"

namespace {

// Each test edits the set, applies it, and then reads the trace of what SetUpTrack or
// SetStackPlane added. The trace is emptied by reading it, so the order of reads matters as much
// as the order of calls.
class ScanSetupSwitchingTest : public ApplyFixture {
 protected:
  // Tracks 0 and 1 both acquire with the first photomultiplier, at other voltages.
  void TwoTracksOnePmt(int multiplex) {
    // Only track 1 is switched on here; track 0 keeps the acquisition the fixture gave it.
    // Voltages 300 and 700 make it plain in the trace which track a write came from.
    CScanParameterSet& set = setup.EditSet();
    set.SetTrackAcquire(1, 1);
    set.SetDetectorAcquire(1, 0, 1);
    set.SetDetectorVoltage(0, 0, 300);
    set.SetDetectorVoltage(1, 0, 700);
    set.SetScanTrackMultiplexType(multiplex);
  }
  // Takes the whole trace, so lines with another prefix are lost as well. A test that looks for
  // several kinds of line must keep one Trace() and search that.
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Trace())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
  // The name comes from the model, so the expected lines follow whatever device serves detector 0.
  std::string Pmt() {
    CSafeString name;
    model.GetDetectorPhotomultiplierName(0, name);
    return std::string(name);
  }
};

TEST_F(ScanSetupSwitchingTest, ASharedPhotomultiplierTakesTheCurrentTracksVoltageAndSetUpTrackSwitchesIt) {
  TwoTracksOnePmt(eMultiplexTypeFrame);
  // Chosen before the apply: the shared device can hold one voltage, and the current track decides
  // which. Comparing the whole list below proves that the 300 of track 0 was not written in
  // between.
  setup.SetCurrentTrack(1);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(Lines("ControlDetectorVoltage"), (std::vector<std::string>{"ControlDetectorVoltage " + Pmt() + " -> 700"}));
  ASSERT_EQ(setup.SetUpTrack(0), 1);
  EXPECT_EQ(setup.CurrentTrack(), 0);
  const std::vector<std::string> trace = Trace();
  const std::vector<std::string> ops = Operations(trace);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "ControlDetectorVoltage " + Pmt() + " -> 300"), trace.end());
  // The list has four places, and those beyond the count are filled with -1.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "DspSetUsedTracks -> Count 1, 0 -1 -1 -1"), trace.end());
  EXPECT_EQ(Count(ops, "ControlSystemMode"), 0) << "two detector tracks need no system mode";
  ASSERT_EQ(setup.SetUpTrack(1), 1);
  // The prefix includes the value, so this finds the write of 700 and not any other voltage.
  EXPECT_NE(Lines("ControlDetectorVoltage " + Pmt() + " -> 700").size(), 0u);
  // The same track again: only the used tracks go out, the rest is known.
  ASSERT_EQ(setup.SetUpTrack(1), 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"DspSetUsedTracks"}));
  // Tracks 0 and 1 are in use, so index 2 is refused with 0.
  EXPECT_EQ(setup.SetUpTrack(2), 0) << "beyond the used tracks";
}

TEST_F(ScanSetupSwitchingTest, TheUsedTrackListFollowsThePassesOfTheScan) {
  struct Case {
    const char* name;
    int tracks;
    int mode, bidirectional, timeSeries;
    std::string line;
  } cases[] = {
      {"one pass of three", 3, eScanModeFrame, 0, 0, "DspSetUsedTracks -> Count 3, 0 1 2 -1"},
      {"bidirectional line series", 1, eScanModeLine, 1, 1, "DspSetUsedTracks -> Count 2, 0 0 -1 -1"},
      {"one frame track", 1, eScanModeFrame, 0, 0, "DspSetUsedTracks -> Count 1, 0 -1 -1 -1"},
  };
  for (const Case& c : cases) {
    CScanParameterSet& set = setup.EditSet();
    for (int t = 0; t < set.GetTrackCount(); ++t) {
      // Written for every track, not just the wanted ones, so the three tracks of the first case
      // do not linger in the next. Track t takes detector t, so no two tracks share one.
      set.SetTrackAcquire(t, t < c.tracks);
      set.SetDetectorAcquire(t, t, t < c.tracks);
    }
    set.SetScanTrackMultiplexType(eMultiplexTypeLine);
    set.SetScanScanMode(c.mode);
    set.SetScanBiDirectional(c.bidirectional);
    set.SetScanTimeSeries(c.timeSeries);
    ASSERT_TRUE(setup.ApplyAll()) << c.name;
    // Throws away the lines of the full apply, so the comparison below sees what SetUpTrack sent
    // and nothing earlier.
    Trace();
    ASSERT_EQ(setup.SetUpTrack(0), 1) << c.name;
    EXPECT_EQ(Lines("DspSetUsedTracks"), (std::vector<std::string>{c.line})) << c.name;
  }
}

TEST_F(ScanSetupSwitchingTest, SetStackPlaneSendsTheVoltageOfThePlaneOnlyWithBrightnessCorrection) {
  CScanParameterSet& set = setup.EditSet();
  set.SetScanScanMode(eScanModeStackFocus);
  set.SetScanDimensionZ(10);
  set.SetScanScalingZ(1e-6);
  set.SetPositionFirst(0);
  set.SetPositionLast(-10e-6);
  // The voltage runs from 100 to 600 over the 10 um between first and last position. Plane 3 lies
  // 3 um in: 100 + 500 * 3 / 10 = 250, and plane 4 gives 300. Dividing by the nine gaps between
  // ten planes would give about 267 for plane 3.
  set.SetDetectorVoltageFirst(0, 0, 100);
  set.SetDetectorVoltageLast(0, 0, 600);
  ASSERT_TRUE(setup.ApplyAll());
  Trace();
  ASSERT_EQ(setup.SetStackPlane(3), 1);
  EXPECT_TRUE(Sent().empty()) << "without brightness correction the plane is only stored";
  EXPECT_EQ(setup.CurrentStackPlane(), 3);

  set.SetScanStackBrightnessCorrection(1);
  // No plane is set again here: the apply picks up plane 3, stored by the earlier call that sent
  // nothing.
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(Lines("ControlDetectorVoltage"), (std::vector<std::string>{"ControlDetectorVoltage " + Pmt() + " -> 250"}))
      << "the voltage of the current plane";
  ASSERT_EQ(setup.SetStackPlane(4), 1);
  EXPECT_EQ(Lines("ControlDetectorVoltage"), (std::vector<std::string>{"ControlDetectorVoltage " + Pmt() + " -> 300"}));
  EXPECT_EQ(setup.CurrentStackPlane(), 4);
  // Repeating a plane still answers 1; an empty trace means there was nothing to change, not that
  // the call failed.
  ASSERT_EQ(setup.SetStackPlane(4), 1);
  EXPECT_TRUE(Lines("ControlDetectorVoltage").empty()) << "the snapshot holds it";
}

TEST_F(ScanSetupSwitchingTest, TheSettleWaitOfAPlaneLeavesTheEngineLockHeldByTheWorker) {
  CScanParameterSet& set = setup.EditSet();
  set.SetScanScanMode(eScanModeStackFocus);
  set.SetScanStackBrightnessCorrection(1);
  set.SetScanScalingZ(1e-6);
  set.SetPositionLast(-10e-6);
  set.SetDetectorVoltageLast(0, 0, 600);
  ASSERT_TRUE(setup.ApplyAll());
  // A detector that reports busy keeps SetStackPlane waiting until the answer changes below.
  server.FindDevice("pPhotoDetectors", Pmt())->Answer("bIsBusy", "1");
  // Neither of the answers 0 and 1, so a worker that never stored its result would show.
  int result = -1;
  std::thread worker([&] {
    // The scan worker holds the lock itself around the step.
    EnterCriticalSection(&lock);
    EnterCriticalSection(&lock);
    result = setup.SetStackPlane(1);
    LeaveCriticalSection(&lock);
    LeaveCriticalSection(&lock);
  });
  for (int poll = 0; poll < 3; ++poll) {
    // Waits until the worker sleeps on the fake clock. Without this the try below could run before
    // the worker reached its wait, and the result would depend on timing.
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1)) << poll;
    // Succeeds only when no other thread holds the lock, which is why it is tried from the test's
    // thread and not from the worker.
    EXPECT_TRUE(TryEnterCriticalSection(&lock)) << "free during poll " << poll;
    LeaveCriticalSection(&lock);
    // Changed while the worker still sleeps and before the clock moves, so its next look finds the
    // detector ready. Polls 0 and 1 send it back to waiting.
    if (poll == 2) server.FindDevice("pPhotoDetectors", Pmt())->Answer("bIsBusy", "0");
    clock_.Advance(100);
  }
  // The result may be read only after the join, as the worker writes it without further
  // synchronisation.
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(setup.CurrentStackPlane(), 1);
}

TEST_F(ScanSetupSwitchingTest, TheFieldStopOpeningIsAPlaceOnItsServoRange) {
  CScanParameterSet& set = setup.EditSet();
  set.SetTransmittedLightLamp(0, 1);
  set.SetFieldStop(0, 0.5);
  ASSERT_TRUE(setup.ApplyAll());
  const double least = model.GetFieldStopMinimum(), most = model.GetFieldStopMaximum();
  // With an empty range every opening would map to the same place and the comparison would prove
  // nothing.
  ASSERT_GT(most - least, 1e-10);
  char expected[64];
  // An opening of 0 is the servo's minimum and 1 its maximum, so 0.5 is halfway. The single
  // decimal has to match the way the trace prints the value.
  std::snprintf(expected, sizeof expected, "ControlServo LFB1 -> %.1lf", least + 0.5 * (most - least));
  EXPECT_EQ(Lines("ControlServo LFB1"), (std::vector<std::string>{expected}));
  // A move of 0.00005 of the range. The edit set does change, but the servo is left where it is.
  set.SetFieldStop(0, 0.50005);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Lines("ControlServo LFB1").empty()) << "below the stand's tolerance";
}

// With the spectral interface board the spectral detector is acquired in
// blocks of passes: each step routes its block and runs its pass's slot.
class ScanSetupSpectralSwitchingTest : public ScanSetupSwitchingTest {
 protected:
  // Answered in the constructor, which gtest runs before SetUp, so the board and the servo range
  // are in place when the fixture sets up.
  ScanSetupSpectralSwitchingTest() {
    server.FindDevice("pDsps", "Dsp1")->Answer("IsZovInterfaceBoard", "1");
    server.FindDevice("pServos", "GS1")->Answer("dMinPosition", "300").Answer("dMaxPosition", "1000");
  }
  // The running set acquires the spectral detector alone over channels of
  // binning times its channel width from 500 nm.
  void RunSpectral(int channels, int binning) {
    CScanParameterSet& set = setup.EditSet();
    const int d = model.DetectorIndexFromIdentifier(eDetectorSpectralDetector1);
    for (int u = 0; u < set.GetDetectorCount(0); ++u) set.SetDetectorAcquire(0, u, u == d);
    const double width = model.GetDetectorWavelengthBandWidth(d);
    set.SetDetectorZovSpectralScanChannels(0, d, channels);
    ASSERT_TRUE(set.SetZovWavelengthCount(0, d, 1, false));
    set.SetZovWavelengthStart(0, d, 0, 500e-9);
    // The range covers channels * binning physical channels: 16 for (16, 1) and 48 for (12, 4).
    set.SetZovWavelengthEnd(0, d, 0, 500e-9 + channels * binning * width);
    // Copied straight into the running set, with no apply. The routing is therefore still unknown
    // at the first SetUpTrack, which has to switch every input.
    ASSERT_EQ(setup.RunningSet().CopyFrom(&set), 0);
    DeviceCalls();
    Trace();
  }
  struct Step {
    std::vector<std::string> switched;  // video switch calls
    int multiplexers = 0, flushes = 0;
    std::vector<std::string> used;
  };
  // Empties both recordings, the device calls and the trace. Call it once for each step, or the
  // second call finds nothing and the steps blur.
  Step Take() {
    Step step;
    for (const std::string& call : DeviceCalls())
      if (call.rfind("VideoSwitch.SetVideoChannel", 0) == 0) step.switched.push_back(call);
    for (const std::string& line : Trace()) {
      if (line.rfind("DspSetZovMultiplexer", 0) == 0) ++step.multiplexers;
      if (line.rfind("ZovVideoSwitchFlush", 0) == 0) ++step.flushes;
      if (line.rfind("DspSetUsedTracks", 0) == 0) step.used.push_back(line);
    }
    return step;
  }
  // Compares the whole call text, so track, input, output and the on flag must all agree.
  static bool Has(const Step& step, const std::string& call) {
    return std::find(step.switched.begin(), step.switched.end(), call) != step.switched.end();
  }
};

TEST_F(ScanSetupSpectralSwitchingTest, EachPassRunsItsSlotAndABlockIsRoutedOnce) {
  // 16 channels unbinned: one block slid down to channels 16-31, two passes.
  RunSpectral(16, 1);
  ASSERT_EQ(setup.SetUpTrack(0), 1);
  Step first = Take();
  EXPECT_EQ(first.used, (std::vector<std::string>{"DspSetUsedTracks -> Count 1, 0 -1 -1 -1"}));
  EXPECT_EQ(first.multiplexers, 4);
  // Four slots of 36 inputs make 144 calls, and those that switch an input off count too.
  EXPECT_EQ(first.switched.size(), 4u * 36u) << "every input of every slot the first time";
  EXPECT_EQ(first.flushes, 1);
  // (the switch counts from 1: track, input, output, on)
  EXPECT_TRUE(Has(first, "VideoSwitch.SetVideoChannel(0,17,1,-1)"));
  // Input 24 is physical channel 23, on the last of eight outputs. Slot 0 thus carries channels
  // 16-23, and slot 1 starts again at output 1 with input 25, channel 24. Eight outputs a pass
  // make two passes of the 16 channels.
  EXPECT_TRUE(Has(first, "VideoSwitch.SetVideoChannel(0,24,8,-1)"));
  EXPECT_TRUE(Has(first, "VideoSwitch.SetVideoChannel(1,25,1,-1)"));
  EXPECT_TRUE(Has(first, "VideoSwitch.SetVideoChannel(0,1,1,0)"));
  EXPECT_EQ(setup.CurrentSpectralBlock(), 0);

  ASSERT_EQ(setup.SetUpTrack(1), 1);
  Step second = Take();
  // The second pass differs from the first only in the slot it names; the routing for both went
  // out with the block.
  EXPECT_EQ(second.used, (std::vector<std::string>{"DspSetUsedTracks -> Count 1, 1 -1 -1 -1"}));
  EXPECT_TRUE(second.switched.empty()) << "the same block is routed already";
  EXPECT_EQ(second.multiplexers + second.flushes, 0);
  EXPECT_EQ(setup.SetUpTrack(2), 0) << "beyond the passes";
}

TEST_F(ScanSetupSpectralSwitchingTest, TheNextBlockSwitchesOnlyTheInputsThatMove) {
  // 12 channels at binning 4: blocks of eight and four image channels; the
  // second slides to physical channels 16-31.
  RunSpectral(12, 4);
  // 12 channels of four make 48 physical channels, more than one block of 32 holds. Eight image
  // channels fill the first block, and the four left over need 16 inputs. Each block fits the
  // eight outputs of one slot, so both run slot 0.
  ASSERT_EQ(setup.SetUpTrack(0), 1);
  // Discards the routing of the first block, so that only the difference is counted next.
  Take();
  ASSERT_EQ(setup.SetUpTrack(1), 1);
  Step next = Take();
  EXPECT_EQ(next.used, (std::vector<std::string>{"DspSetUsedTracks -> Count 1, 0 -1 -1 -1"}));
  EXPECT_EQ(setup.CurrentSpectralBlock(), 1);
  // Inputs 16-31 stay in use but change outputs: channel 16 was in the fifth group of four and is
  // now in the first. One call moves an input, with no separate call to switch it off.
  EXPECT_EQ(next.switched.size(), 32u) << "inputs 0-15 off, 16-31 onto outputs 0-3";
  EXPECT_TRUE(Has(next, "VideoSwitch.SetVideoChannel(0,17,1,-1)"));
  EXPECT_TRUE(Has(next, "VideoSwitch.SetVideoChannel(0,1,1,0)"));
  EXPECT_EQ(next.flushes, 1);
  EXPECT_EQ(next.multiplexers, 1) << "only the first slot's outputs changed";
}

}  // namespace
