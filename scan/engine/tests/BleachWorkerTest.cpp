// A bleach on its own worker: with and without a focus offset, ended by the
// unit, by its done event or by Stop, and always leaving the focus, the
// scan hold and the shutters as they were.
#include "scan/engine/BleachWorker.h"

#include <gtest/gtest.h>

#include "scan/engine/HardwareEventThread.h"
#include "scan/engine/tests/ScanWorkerFixture.h"

namespace {

using Calls = std::vector<std::string>;

class BleachWorkerTest : public ScanWorkerTest {
 protected:
  void SetUp() override {
    ScanWorkerTest::SetUp();
    server.FindDevice("pFocus", "Focus")->Answer("dPosition", "200");
    ASSERT_TRUE(setup.RunningSet().SetBleachCount(1, false));
  }
  CEngineRun BleachRun() {
    CEngineRun run = Run(FALSE);
    run.target = nullptr;
    run.shutters = &shutters;
    run.errors = &errors;
    run.eventThread = &events;
    return run;
  }
  void Offset(double metres) { setup.RunningSet().SetBleachPositionZ(0, metres); }
  // Moves the clock until the worker has ended; the milliseconds it took.
  uint64_t RunToEnd(CBleachWorker& worker, uint64_t limitMs = 5000) {
    uint64_t passed = 0;
    while (worker.IsRunning() && passed < limitMs) {
      if (!clock_.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) continue;
      clock_.Advance(10);
      passed += 10;
    }
    return passed;
  }
  Calls FocusCommands(const Calls& calls) {
    Calls out;
    for (const std::string& call : calls)
      if (call.rfind("Focus.", 0) == 0 && call.find("IsBusy") == std::string::npos) out.push_back(call);
    return out;
  }
  int Count(const Calls& calls, const std::string& call) { return int(std::count(calls.begin(), calls.end(), call)); }
  CErrorMessageList errors;
  CHardwareEventThread events;
};

TEST_F(BleachWorkerTest, ABleachWithoutOffsetLeavesTheFocusAloneAndEndsWithTheUnit) {
  CBleachWorker worker;
  ASSERT_TRUE(worker.Start(BleachRun()));
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));  // started the unit, first look after a poll
  dsp->Answer("IsBleaching", "1");
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 1);
  EXPECT_GE(RunToEnd(worker, 300), 300u) << "bleaching";
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  dsp->Answer("IsBleaching", "0");
  EXPECT_LE(RunToEnd(worker), 100u);
  EXPECT_EQ(worker.CScanThread::Stop(0), DWORD(TRUE));
  const Calls calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Dsp1.StartScan(16)"), 1) << "bleach without grab";
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  EXPECT_LT(at("Dsp1.SetTrackCount(1,4,-1,-1,-1)"), at("Dsp1.StartScan(16)")) << "the bleach runs on its own track";
  EXPECT_EQ(FocusCommands(calls), Calls{});
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0) << "scan hold released";
}

TEST_F(BleachWorkerTest, TheDoneEventEndsTheBleachAndTheFocusGoesBack) {
  Offset(-4e-6);
  CBleachWorker worker;
  ASSERT_TRUE(worker.Start(BleachRun()));
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));  // started the unit, first look after a poll
  dsp->Answer("IsBleaching", "1");
  RunToEnd(worker, 200);
  ASSERT_TRUE(worker.IsRunning());
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  worker.OnDspEvent(eYrelDspEventBleachStart, 1.0, 0, 0);
  EXPECT_TRUE(worker.IsRunning()) << "only the done event ends it";
  worker.OnDspEvent(eYrelDspEventBleachDone, 2.0, 0, 0);
  EXPECT_LE(RunToEnd(worker), 100u) << "while the unit still says it bleaches";
  EXPECT_EQ(worker.CScanThread::Stop(0), DWORD(TRUE));
  EXPECT_EQ(FocusCommands(DeviceCalls()),
            (Calls{"Focus.dPosition()", "Focus.put_dPosition(196)", "Focus.put_dPosition(200)"}));
}

// A scan started once the stopped worker has ended finds the unit ready:
// the worker runs on while the unit still bleaches or grabs after the stop,
// and gives up on a unit that never stops after kUnitStopSeconds.
TEST_F(BleachWorkerTest, StopStopsTheUnitAndTheWorkerEndsOnceTheUnitHasStopped) {
  const struct {
    const char* busy;  // what the unit still says after the stop
    bool stops;        // and whether it stops saying it
  } cases[] = {{"IsBleaching", true}, {"IsGrabbing", true}, {"IsBleaching", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.busy) + (c.stops ? " stops" : " never stops"));
    Offset(3e-6);
    dsp->Answer("IsBleaching", "0").Answer("IsGrabbing", "0");
    CBleachWorker worker;
    EXPECT_TRUE(worker.Stop()) << "nothing to stop yet";
    ASSERT_TRUE(worker.Start(BleachRun()));
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
    dsp->Answer("IsBleaching", "1");
    RunToEnd(worker, 200);
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
    DeviceCalls();
    ASSERT_TRUE(worker.Stop());
    if (std::string(c.busy) == "IsGrabbing") dsp->Answer("IsBleaching", "0").Answer("IsGrabbing", "1");
    const uint64_t bound = uint64_t(CBleachWorker::kUnitStopSeconds * 1000);
    if (c.stops) {
      EXPECT_GE(RunToEnd(worker, 1000), 1000u) << "ended while the unit still winds down";
      ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
      dsp->Answer(c.busy, "0");
      EXPECT_LE(RunToEnd(worker), 100u);
    } else {
      const uint64_t took = RunToEnd(worker, 2 * bound);
      EXPECT_GE(took, bound - 100);
      EXPECT_LE(took, bound + 1000) << "waited on past its bound";
    }
    EXPECT_FALSE(worker.IsRunning());
    // One look at the calls: the worker may move the focus back before or
    // after the stop's own call returns.
    const Calls calls = DeviceCalls();
    EXPECT_EQ(Count(calls, "Dsp1.StopScan()"), 1);
    EXPECT_EQ(FocusCommands(calls), Calls{"Focus.put_dPosition(200)"});
    EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0);
  }
}

// A stop that comes before the thread has begun the unit's bleach: the
// unit is never told to bleach.
TEST_F(BleachWorkerTest, ABleachStoppedBeforeItBeganNeverBegins) {
  Offset(3e-6);
  server.FindDevice("pFocus", "Focus")->Answer("bIsBusy", "1");
  CBleachWorker worker;
  ASSERT_TRUE(worker.Start(BleachRun()));
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));  // waiting for the focus
  ASSERT_TRUE(worker.Stop());
  server.FindDevice("pFocus", "Focus")->Answer("bIsBusy", "0");
  RunToEnd(worker);
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(Count(DeviceCalls(), "Dsp1.StartScan(16)"), 0);
}

TEST_F(BleachWorkerTest, AFailedStartOfTheUnitStillMovesTheFocusBack) {
  Offset(1e-5);
  dsp->failures["StartScan"] = E_FAIL;
  CBleachWorker worker;
  ASSERT_TRUE(worker.Start(BleachRun()));
  RunToEnd(worker);
  EXPECT_EQ(worker.CScanThread::Stop(0), DWORD(FALSE));
  EXPECT_EQ(FocusCommands(DeviceCalls()),
            (Calls{"Focus.dPosition()", "Focus.put_dPosition(210)", "Focus.put_dPosition(200)"}));
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0);
}

TEST_F(BleachWorkerTest, StartRefusesABusyUnitAndMissingParts) {
  CEngineRun missing = BleachRun();
  missing.eventThread = nullptr;
  CBleachWorker worker;
  EXPECT_FALSE(worker.Start(missing));
  missing = BleachRun();
  missing.errors = nullptr;
  EXPECT_FALSE(worker.Start(missing));
  dsp->Answer("IsGrabbing", "1");
  EXPECT_FALSE(worker.Start(BleachRun()));
  dsp->Answer("IsGrabbing", "0").Answer("IsBleaching", "1");
  EXPECT_FALSE(worker.Start(BleachRun()));
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0);
  EXPECT_EQ(Count(DeviceCalls(), "Dsp1.StartScan(16)"), 0);
}

}  // namespace
