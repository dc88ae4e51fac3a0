// The scan worker's grab loop on the hardware server double: buffers reach
// the jobs in order, a scan ends on its own once its data is complete, and
// every end stops the hardware and releases every buffer.
#include "scan/engine/ScanWorker.h"

#include <future>

#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/ScanWorkerFixture.h"

#include "platform/com/Bstr.h"

namespace {

TEST_F(ScanWorkerTest, ASingleScanEndsOnItsOwnOnceItsDataIsComplete) {
  // Two of the four queued buffers complete the data; the other two must be dropped unprocessed
  // but still released.
  job.finishAfter = 2;
  Queue(4);
  CScanWorker worker;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Run(FALSE)); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  EXPECT_TRUE(worker.IsDataComplete());
  EXPECT_TRUE(job.started);
  EXPECT_EQ(job.startedContinuous, FALSE);
  EXPECT_TRUE(job.stopped);
  ASSERT_EQ(job.buffers.size(), 2u) << "buffers after the data is complete are not processed";
  EXPECT_EQ(job.buffers[0], std::vector<unsigned char>(8, 1));
  EXPECT_EQ(job.buffers[1], std::vector<unsigned char>(8, 2));
  EXPECT_EQ(server.releasedHandles.size(), 4u) << "every buffer is released";
  const std::vector<std::string> calls = DeviceCalls();
  // The list's size stands for not found, and the first match is kept. A missing track set-up
  // therefore fails the order check, and a missing start fails the count below.
  size_t tracks = calls.size(), start = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].rfind("Dsp1.SetTrackCount(", 0) == 0 && tracks == calls.size()) tracks = i;
    if (calls[i].rfind("Dsp1.StartScan(", 0) == 0 && start == calls.size()) start = i;
  }
  EXPECT_LT(tracks, start) << "the first track is set up before the start";
  EXPECT_EQ(Count(calls, "Dsp1.StartScan(0)"), 1) << "a single frame starts without the continuous flag";
  EXPECT_EQ(Count(calls, "Dsp1.StopScan()"), 1) << "the unit is stopped when the data is complete";
}

// Moves the clock by hand rather than through SettledStart, whose 10 ms steps could not tell 19 ms
// from 20.
TEST_F(ScanWorkerTest, AStartAnswersTwentyMillisecondsAfterItLetTheThreadGo) {
  CScanWorker worker;
  // Nothing to grab: the thread ends at once and only the start waits on the clock.
  std::future<BOOL> start = std::async(std::launch::async, [&] { return worker.Start(Run(FALSE)); });
  // The start has to be waiting before time moves; a step taken earlier would not count towards
  // its 20 ms.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1, std::chrono::seconds(5)));
  clock_.Advance(19);
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1, std::chrono::seconds(5)));
  EXPECT_EQ(start.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "19 ms are not enough";
  clock_.Advance(1);
  EXPECT_EQ(start.get(), TRUE);
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
}

// No finish count is set, so the data is not complete at the end. Nobody calls Stop either: the
// run ends when the five queued buffers are used up.
TEST_F(ScanWorkerTest, AContinuousScanHandsEveryBufferInOrderAndStartsContinuously) {
  Queue(5);
  CScanWorker worker;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Run(TRUE)); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  ASSERT_EQ(job.buffers.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(job.buffers[i][0], i + 1);
  EXPECT_FALSE(worker.IsDataComplete());
  EXPECT_EQ(job.startedContinuous, TRUE);
  const std::vector<std::string> calls = DeviceCalls();
  // The argument 1 is the continuous flag; the single scan starts with 0.
  EXPECT_EQ(Count(calls, "Dsp1.StartScan(1)"), 1);
  EXPECT_EQ(Count(calls, "Dsp1.CleanupEventBuffer()"), 1);
  EXPECT_EQ(Count(calls, "Dsp1.CleanupTimestampBuffer()"), 1);
}

// Two failures in a row: the first buffer's time stamps cannot be read, which ends the loop, and
// then the unit refuses to stop. The result is FALSE, yet the clean-up runs to its end: three
// handles released, the jobs stopped, the time stamps cleaned up.
TEST_F(ScanWorkerTest, AFailingStopStillReleasesEveryBufferAndStopsTheJobs) {
  dsp->failures["GetNumberTimestamps"] = E_FAIL;  // the first buffer ends the loop
  dsp->failures["StopScan"] = E_FAIL;
  Queue(3);
  CScanWorker worker;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Run(TRUE)); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(FALSE)) << "the failed stop is reported";
  EXPECT_TRUE(job.buffers.empty()) << "a buffer without its time stamps is not processed";
  EXPECT_EQ(server.releasedHandles.size(), 3u) << "the pending buffers are drained";
  EXPECT_TRUE(job.stopped);
  const std::vector<std::string> calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Dsp1.StopScan()"), 1);
  EXPECT_EQ(Count(calls, "Dsp1.CleanupTimestampBuffer()"), 1);
}

TEST_F(ScanWorkerTest, StartRefusesWhatTheScanCannotRunWith) {
  struct Case {
    const char* what;
    const char* grabbing;
    const char* bleaching;
    bool noTarget;
    bool noTrack;
  } cases[] = {
      {"the unit is grabbing", "1", "0", false, false},
      {"the unit is bleaching", "0", "1", false, false},
      {"there is no job", "0", "0", true, false},
      {"no track is acquired", "0", "0", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both answers are set in each pass, as is the track below, so a case does not inherit the
    // obstacle of the one before.
    dsp->Answer("IsGrabbing", c.grabbing).Answer("IsBleaching", c.bleaching);
    CEngineRun run = Run(TRUE);
    if (c.noTarget) run.target = nullptr;
    setup.RunningSet().SetTrackAcquire(0, c.noTrack ? 0 : 1);
    CScanWorker worker;
    EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(run); }));
    EXPECT_FALSE(worker.IsRunning());
    // The run is continuous, so a start would show as StartScan(1).
    EXPECT_EQ(Count(DeviceCalls(), "Dsp1.StartScan(1)"), 0);
  }
}

TEST_F(ScanWorkerTest, StopAndFinishWithoutAThreadAskNothing) {
  CScanWorker idle;
  EXPECT_TRUE(idle.Stop());
  EXPECT_TRUE(idle.Finish());
  // The same worker is started after Stop and Finish, so neither may leave it unusable or marked
  // as stopped.
  job.finishAfter = 1;
  Queue(1);
  ASSERT_TRUE(SettledStart(clock_, [&] { return idle.Start(Run(FALSE)); }));
  EXPECT_EQ(WaitForEnd(idle), DWORD(TRUE));
  EXPECT_TRUE(idle.Stop()) << "after the run";
  EXPECT_FALSE(job.IsStopRequested()) << "Finish after the run asks the jobs nothing";
  EXPECT_TRUE(idle.Finish());
  EXPECT_FALSE(job.IsStopRequested());
}

}  // namespace

namespace {

TEST_F(ScanWorkerTest, AStartWarnsOfPinholesNotAdjustedAndStillScans) {
  CSafeString pinhole;
  ASSERT_TRUE(model.GetDetectorPinholeName(0, pinhole));
  // Tracks and detectors as the set-up sized them, one detector acquired.
  CScanParameterSet& set = setup.RunningSet();
  // The copy overwrites size, zoom, mode and acquire flags, so this test's own values are set
  // after it.
  ASSERT_EQ(set.CopyFrom(&setup.EditSet()), 0);
  set.SetScanDimensionX(4);
  set.SetScanDimensionY(2);
  set.SetScanZoomX(1.0);
  set.SetScanScanMode(eScanModeFrame);
  for (int t = 0; t < set.GetTrackCount(); ++t) set.SetTrackAcquire(t, t == 0);
  set.SetDetectorAcquire(0, 0, 1);
  // A filter the first beam splitter's wheel holds, so the track step can set it.
  CSafeString splitterFilter;
  ASSERT_TRUE(model.GetBeamSplitterFilterName(0, 0, splitterFilter));
  set.SetBeamSplitterFilter(0, 0, splitterFilter);
  for (yrel::hardware::testing::FakeDevice& wheel : server.devices["pFilterSets"]) wheel.Answer("bSetByFilterID", "1");
  // Job and set-up are shared by both passes, so the buffers are cleared to count one per pass,
  // and the pinhole's answer is set anew.
  for (bool adjusted : {true, false}) {
    SCOPED_TRACE(adjusted);
    server.FindDevice("pPinholes", std::string(pinhole))->Answer("bIsPinholeAdjusted", adjusted ? "1" : "0");
    // Declared before the worker, which gets its address through the run, so the list outlives it.
    CErrorMessageList errors;
    job.finishAfter = 1;
    job.buffers.clear();
    Queue(1);
    CScanWorker worker;
    CEngineRun run = Run(FALSE);
    run.errors = &errors;
    ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(run); })) << "a warning does not stop the start";
    EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
    EXPECT_EQ(job.buffers.size(), 1u);
    LONG type = -1;
    BSTR text = nullptr;
    double time = 0.0;
    // An empty list answers E_FAIL, which is how the adjusted pass shows that no warning was
    // queued.
    if (adjusted) {
      EXPECT_EQ(errors.PopMessage(&type, &text, &time), E_FAIL) << "nothing to warn of";
      continue;
    }
    ASSERT_EQ(errors.PopMessage(&type, &text, &time), S_OK);
    EXPECT_EQ(type, eErrorTypeWarning);
    EXPECT_EQ(yrel::com::BstrToUtf8(text), "Pinhole " + std::string(pinhole) + " is not adjusted.");
    // PopMessage hands the text over as a BSTR, which the caller has to free.
    SysFreeString(text);
  }
}

}  // namespace
