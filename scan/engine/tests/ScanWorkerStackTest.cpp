// Stacks, Z scans and time series through the scan worker: the start flags
// of each mode, the Z drive's commands per plane and volume with the stack
// plane set for each, and time points paced by the time-series controller.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "scan/engine/HardwareEventThread.h"
#include "scan/engine/TimeSeriesController.h"
#include "scan/engine/ZDrive.h"
#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/ScanWorkerFixture.h"

namespace {

using Calls = std::vector<std::string>;

// A worker whose thread only waits to be stopped: what Start stored stays for its queries.
class IdleWorker : public CScanWorker {
 protected:
  DWORD Run() override {
    // This wait has no time limit, so the test has to stop the thread itself before the worker
    // goes out of scope.
    WaitForStopRequest(INFINITE);
    return 0;
  }
};

class ScanWorkerStackTest : public ScanWorkerTest {
 protected:
  // The answers are in place before the base set-up runs, so a device it asks already has them. An
  // answer of 1 counts as success; a test that wants a refusal overwrites it with 0.
  void SetUp() override {
    server.FindDevice("pFocus", "Focus")
        ->Answer("bZSectStartWait", "1")
        .Answer("bZSectStepWait", "1")
        .Answer("bZSectFinishWait", "1");
    server.FindDevice("pHighResFoc", "ZFIN")
        ->Answer("bZSectStart", "1")
        .Answer("bZSectStep", "1")
        .Answer("bZSectFinish", "1")
        .Answer("bSetZoom", "1")
        .Answer("bCalcStepsizeForSectioning", "1")
        .Answer("bCalcStepsizeForSectioning#2", "12")
        .Answer("bCalcStepsizeForSectioning#3", "34");
    ScanWorkerTest::SetUp();
  }
  // The current set becomes a stack of `planes` planes in this mode.
  void Stack(int mode, int planes) {
    // Running set and edit set get the same mode, plane count, spacing and offset, so the two
    // agree. In the Z commands the lengths come out a million times larger: offset 5e-5 becomes 50
    // and spacing 1e-6 becomes 1.
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanScanMode(mode);
    set.SetScanDimensionZ(planes);
    set.SetScanScalingZ(1e-6);
    set.SetScanOffsetZ(5e-5);
    setup.EditSet().SetScanScanMode(mode);
    setup.EditSet().SetScanDimensionZ(planes);
    setup.EditSet().SetScanScalingZ(1e-6);
    setup.EditSet().SetScanOffsetZ(5e-5);
    // Replaces the drive of an earlier row. A run holds it as a bare pointer, so the worker using
    // it has to be gone before the next call.
    drive = CZDrive::Create(mode);
    ASSERT_NE(drive, nullptr);
    ASSERT_TRUE(drive->Attach(&set, access.get(), &model, &lock));
    job.planes = planes;
    job.finishAfter = planes;
    job.onBuffer = [this] { planesSeen.push_back(setup.CurrentStackPlane()); };
  }
  CEngineRun StackRun() {
    CEngineRun run = Run(FALSE);
    run.zDrive = drive.get();
    return run;
  }
  // The Z commands and the unit's starts among the device calls.
  Calls ZCommands() {
    Calls out;
    // DeviceCalls hands out the calls since the last look, so a second ZCommands starts empty. Z
    // commands and unit starts stay in one list, which lets a test check how they interleave.
    for (const std::string& call : DeviceCalls())
      if (call.find("ZSect") != std::string::npos || call.rfind("Dsp1.StartScan", 0) == 0 ||
          call.rfind("Dsp1.ScanDemand", 0) == 0)
        out.push_back(call);
    return out;
  }
  std::unique_ptr<CZDrive> drive;
  std::vector<int> planesSeen;
};

TEST_F(ScanWorkerStackTest, EachStackModeDrivesItsAxisPlaneByPlane) {
  // In bZSectStartWait(50,1,2,1) the third number is the plane count less one, here 3 - 1 = 2, and
  // the last is 1 for the first volume and 0 for a repeat. Three planes stepped by the engine need
  // two steps between them; the modes without engine steps need one start, and their plane stays
  // 0.
  struct Row {
    int mode;
    Calls commands;
    std::vector<int> planes;  // the stack plane set up when each frame arrived
  } const rows[] = {
      {eScanModeStackFocus,
       {"Focus.bZSectStartWait(50,1,2,1)", "Dsp1.StartScan(0)", "Focus.bZSectStepWait()", "Dsp1.StartScan(0)",
        "Focus.bZSectStepWait()", "Dsp1.StartScan(0)", "Focus.bZSectFinishWait()"},
       {0, 1, 2}},
      // The unit scans the planes on demand.
      {eScanModeZScanFocus,
       {"Focus.bZSectStartWait(50,1,2,1)", "Dsp1.StartScan(2)", "Focus.bZSectStepWait()", "Dsp1.ScanDemand()",
        "Focus.bZSectStepWait()", "Dsp1.ScanDemand()", "Focus.bZSectFinishWait()"},
       {0, 1, 2}},
      // Stepped by the unit while it runs: no steps and no restarts.
      {eScanModeStackOnTheFly, {"Focus.bZSectStartWait(50,1,2,1)", "Dsp1.StartScan(0)", "Focus.bZSectFinishWait()"},
       {0, 0, 0}},
      {eScanModeStackScanner, {"ZFIN.bZSectStart(50,1,2)", "Dsp1.StartScan(32)", "ZFIN.bZSectFinish()"}, {0, 0, 0}},
      {eScanModeZScanScanner, {"ZFIN.bZSectStart(50,1,2)", "Dsp1.StartScan(32)", "ZFIN.bZSectFinish()"}, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    // Reset goes before Stack, which fills in the job's plane count, finish count and callback for
    // the new mode.
    job.Reset();
    planesSeen.clear();
    Stack(row.mode, 3);
    Queue(3);
    DeviceCalls();
    CScanWorker worker;
    ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(StackRun()); }));
    EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
    EXPECT_EQ(ZCommands(), row.commands);
    EXPECT_EQ(planesSeen, row.planes);
    EXPECT_EQ(setup.CurrentStackPlane(), 0) << "back at the first plane";
    EXPECT_GE(job.timings.size(), 1u) << "the Z move time reaches the jobs";
  }
}

// Two planes and four frames make two full volumes. The worker then starts a third that gets no
// frame, and the stop has to finish it, hence the last pair of commands without a step between
// them.
TEST_F(ScanWorkerStackTest, AContinuousStackStartsEveryVolumeAfterFinishingTheLast) {
  Stack(eScanModeStackFocus, 2);
  job.finishAfter = 0;
  Queue(4);
  std::vector<std::string> seen;
  CScanWorker worker;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start([&] {
    CEngineRun run = StackRun();
    run.continuous = TRUE;
    return run;
  }()); }));
  // Stopped once the third volume has started: its start follows the fourth frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The repeat start is sent for volumes two and three, so a count of 2 means the third has
  // started. The real-time deadline turns a start that never comes into a failed comparison
  // instead of a hang.
  while (server.CountCalls("Focus.bZSectStartWait(50,1,1,0)") < 2 && std::chrono::steady_clock::now() < deadline)
    Sleep(0);
  ASSERT_TRUE(worker.Stop());
  WaitForEnd(worker);
  Calls focus;
  for (const std::string& call : ZCommands())
    if (call.rfind("Focus.", 0) == 0) focus.push_back(call);
  // One finish per start: the second volume starts as a repeat.
  EXPECT_EQ(focus, (Calls{"Focus.bZSectStartWait(50,1,1,1)", "Focus.bZSectStepWait()", "Focus.bZSectFinishWait()",
                          "Focus.bZSectStartWait(50,1,1,0)", "Focus.bZSectStepWait()", "Focus.bZSectFinishWait()",
                          "Focus.bZSectStartWait(50,1,1,0)", "Focus.bZSectFinishWait()"}));
}

// With one plane per stack a frame is a time point, and a stack on the focus leaves the pacing to
// the engine. The stage has no end event, so the job's finish count of 3 ends the series.
TEST_F(ScanWorkerStackTest, AnEngineTimedSeriesStartsEveryTimePointAfterItsInterval) {
  Stack(eScanModeStackFocus, 1);
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanTimeSeries(1);
  ASSERT_TRUE(set.SetTimeStageCount(1, false));
  set.SetTimeStageUsed(0, 1);
  set.SetTimeStageEndEvent(0, eTimeSeriesNone);
  set.SetTimeStageTimeInterval(0, 1.0);
  ASSERT_EQ(setup.EditSet().CopyFrom(&set), 0);
  // Has to follow Stack, which set the count to its one plane and installed its own buffer
  // callback.
  job.finishAfter = 3;
  std::vector<uint64_t> arrivals;
  job.onBuffer = [&] { arrivals.push_back(clock_.Now()); };
  Queue(3);
  CHardwareEventThread events;
  CTimeSeriesController series;
  ASSERT_TRUE(series.Attach(&set, &setup, &model, access.get(), &shutters, &events, drive.get(), &lock));
  // Declared after the event thread and the controller its run points to, so it is destroyed
  // before them.
  CScanWorker worker;
  DeviceCalls();
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start([&] {
    CEngineRun run = StackRun();
    run.timeSeries = &series;
    run.eventThread = &events;
    return run;
  }()); }));
  // Time moves when two threads wait on the clock, here the worker and the controller's thread.
  // Moving it while one still works would blur the exact 1000 ms gaps. Up to 1000 steps of 10 ms
  // give 10 s, well over the two intervals needed.
  for (int i = 0; i < 1000 && worker.IsRunning(); ++i)
    if (clock_.WaitForTimedWaiters(2, std::chrono::milliseconds(20))) clock_.Advance(10);
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[1] - arrivals[0], 1000u);
  EXPECT_EQ(arrivals[2] - arrivals[1], 1000u);
  EXPECT_EQ(server.CountCalls("Dsp1.StartScan(0)"), 3) << "one start per time point";
  EXPECT_EQ(series.GetPhase(), CTimeSeriesController::kEnded);
  EXPECT_EQ(events.GetScanState(), eScanStateReady) << "not left waiting for an interval";
}

TEST_F(ScanWorkerStackTest, AFailingZStartRefusesTheScan) {
  Stack(eScanModeStackFocus, 3);
  // Overwrites the 1 from SetUp. The Z drive is started before the unit, so its refusal leaves the
  // unit without a start.
  server.FindDevice("pFocus", "Focus")->Answer("bZSectStartWait", "0");
  CScanWorker worker;
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(StackRun()); }));
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(server.CountCalls("Dsp1.StartScan(0)"), 0);
}

TEST_F(ScanWorkerStackTest, StartFlagsFollowModeSeriesPauseAndStartEvent) {
  CHardwareEventThread events;
  ASSERT_TRUE(setup.RunningSet().SetTimeStageCount(1, false));
  setup.RunningSet().SetTimeStageUsed(0, 1);
  // The flags add up: 576 for a time series, 128 for an interval taken as pause, 1 for continuous
  // and 256 for a start event other than none, so the fourth row gives 961. The scanner modes add
  // 32. Stacks on the focus or on the fly ignore series and continuous, and the Z scan on the
  // focus yields 2 even for a continuous series started by the clock.
  struct Row {
    int mode;
    bool timeSeries, pause, continuous;
    int startEvent;
    long flags;
  } const rows[] = {
      {eScanModeFrame, false, false, false, eTimeSeriesNone, 0},
      {eScanModeFrame, false, false, true, eTimeSeriesNone, 1},
      {eScanModeFrame, true, false, false, eTimeSeriesNone, 576},
      {eScanModeFrame, true, true, true, eTimeSeriesClock, 576 + 128 + 1 + 256},
      {eScanModeFrame, true, false, false, eTimeSeriesDuration, 576 + 256},
      {eScanModeLine, true, false, false, eTimeSeriesTrigger, 576 + 256},
      {eScanModeReadBack, true, false, true, eTimeSeriesNone, 4 + 576 + 1},
      {eScanModeZScanFocus, true, false, true, eTimeSeriesClock, 2},
      {eScanModeZScanOnTheFly, false, false, true, eTimeSeriesNone, 0},
      {eScanModeZScanScanner, false, false, true, eTimeSeriesNone, 33},
      {eScanModeZScanScanner, true, true, false, eTimeSeriesNone, 608 + 128},
      {eScanModeStackFocus, true, false, true, eTimeSeriesNone, 0},
      {eScanModeStackOnTheFly, true, false, true, eTimeSeriesNone, 0},
      {eScanModeStackScanner, false, false, true, eTimeSeriesNone, 33},
      {eScanModeStackScanner, true, false, false, eTimeSeriesNone, 576 + 32},
  };
  for (const Row& row : rows) {
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanScanMode(row.mode);
    set.SetScanTimeSeries(row.timeSeries ? 1 : 0);
    set.SetTimeSeriesIntervalIsTreatedAsPause(row.pause ? 1 : 0);
    set.SetTimeSeriesStartEvent(row.startEvent);
    // A trigger start without an input does not wait for one, so the trigger row gets input 1.
    set.SetTimeSeriesStartTriggerIn(row.startEvent == eTimeSeriesTrigger ? 1 : 0);
    ASSERT_EQ(setup.EditSet().CopyFrom(&set), 0);
    // A new controller for each row, because Attach refuses a controller that is already attached.
    CTimeSeriesController series;
    ASSERT_TRUE(series.Attach(&set, &setup, &model, access.get(), &shutters, &events, nullptr, &lock));
    IdleWorker worker;
    ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start([&] {
      CEngineRun run = Run(row.continuous ? TRUE : FALSE);
      run.timeSeries = &series;
      return run;
    }()); })) << row.mode;
    long flags = -1;
    EXPECT_TRUE(worker.ComputeStartFlags(&flags));
    EXPECT_EQ(flags, row.flags) << "mode " << row.mode << " series " << row.timeSeries << " pause " << row.pause
                                << " continuous " << row.continuous << " start " << row.startEvent;
    // Names the base class's Stop to send the request that Run waits for, before this row's
    // controller goes out of scope.
    worker.CScanThread::Stop(5000);
  }
}

}  // namespace
