// The electronics unit's event table built from time series, timers,
// markers and bleaches of the current set, sent by difference.
#include "interfaces/hardware/YrelDspTypes.h"
#include "scan/setup/tests/ApplyFixture.h"

namespace {

// Each test starts from a complete apply with both logs emptied, so what it sees is only the
// difference its own edits make.
class ScanSetupEventsTest : public ApplyFixture {
 protected:
  void SetUp() override {
    ApplyFixture::SetUp();
    ASSERT_TRUE(setup.ApplyAll());
    DeviceCalls();
    Trace();
  }
  // The unit's ConfigureEvent calls since the last look, by their arguments
  // (the on flag as an automation boolean).
  std::vector<std::string> Configured() {
    // Cuts the method name and the closing bracket off, so "Dsp1.ConfigureEvent(3,1,-1,0,0,0,0)"
    // becomes "3,1,-1,0,0,0,0". The first number is the entry, one above the trigger input; then
    // come the action bits and the on flag. The sixth is the interval in seconds, the last the
    // trigger output as a bit.
    std::vector<std::string> found;
    const std::string head = "Dsp1.ConfigureEvent(";
    for (const std::string& call : DeviceCalls())
      if (call.rfind(head, 0) == 0) found.push_back(call.substr(head.size(), call.size() - head.size() - 1));
    return found;
  }
  CScanParameterSet& Edit() { return setup.EditSet(); }
};

TEST_F(ScanSetupEventsTest, AMarkerAndTheReportBitOnOneInputMakeOneReportEntrySentOnce) {
  ASSERT_TRUE(Edit().SetMarkerCount(1, false));
  Edit().SetMarkerTriggerIn(0, 2);
  ASSERT_TRUE(setup.ApplyTimeSeries());
  // Input 2 makes entry 3, and its only action is the report.
  EXPECT_EQ(Configured(), (std::vector<std::string>{"3,1,-1,0,0,0,0"}));
  EXPECT_EQ(setup.EnableTriggerInReport(2, true), 1);
  EXPECT_EQ(setup.IsTriggerInReportEnabled(2), 1);
  EXPECT_TRUE(Configured().empty()) << "the entry already reports";
  // Inputs run from 1 to 4; numbers on either side are refused with 0.
  EXPECT_EQ(setup.EnableTriggerInReport(5, true), 0);
  EXPECT_EQ(setup.EnableTriggerInReport(0, true), 0);
  EXPECT_EQ(setup.IsTriggerInReportEnabled(5), 0);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Configured().empty());
}

// The unit keeps one bleach quantity: after any change it holds the last
// bleach's count, as after a first apply; an unchanged apply sends none.
TEST_F(ScanSetupEventsTest, AChangedBleachCountLeavesTheUnitOnTheLastBleachsCount) {
  // Takes the whole call log and keeps the quantity calls, so each use covers only the apply just
  // before it.
  auto quantities = [&] {
    std::vector<std::string> sent;
    for (const std::string& call : DeviceCalls())
      if (call.rfind("Dsp1.SetBleachQuantity(", 0) == 0) sent.push_back(call);
    return sent;
  };
  ASSERT_TRUE(Edit().SetBleachCount(2, false));
  Edit().SetBleachCycles(0, 5);
  Edit().SetBleachCycles(1, 10);
  ASSERT_TRUE(setup.ApplyBleach());
  EXPECT_EQ(quantities(), (std::vector<std::string>{"Dsp1.SetBleachQuantity(5)", "Dsp1.SetBleachQuantity(10)"}));
  // Only the first bleach changes, yet 10 must be sent again after 6. If just the changed count
  // went out, the unit would stay on 6.
  Edit().SetBleachCycles(0, 6);
  ASSERT_TRUE(setup.ApplyBleach());
  EXPECT_EQ(quantities(), (std::vector<std::string>{"Dsp1.SetBleachQuantity(6)", "Dsp1.SetBleachQuantity(10)"}))
      << "the unit is left on the last bleach's count";
  ASSERT_TRUE(setup.ApplyBleach());
  EXPECT_TRUE(quantities().empty());
}

TEST_F(ScanSetupEventsTest, TimersSetTheScanIntervalAndTheirRemovalSwitchesItOff) {
  ASSERT_TRUE(Edit().SetTimerCount(1, false));
  Edit().SetTimerTriggerIn(0, 1);
  Edit().SetTimerTimeInterval(0, 0.5);
  Edit().SetTimerTriggerOut(0, 3);
  ASSERT_TRUE(setup.ApplyTimeSeries());
  // The timer both sets the interval and pulses its output, so its entry carries two actions.
  // Output 3 appears as bit value 4, and input 1 as entry 2.
  const long actions = eYrelDspActionScanInterval | eYrelDspActionTriggerOut;
  EXPECT_EQ(Configured(), (std::vector<std::string>{"2," + std::to_string(actions) + ",-1,0,0,0.5,4"}));
  // The step is 0.05 ms, under the threshold of 0.1 ms, so the entry on the unit counts as
  // unchanged.
  Edit().SetTimerTimeInterval(0, 0.50005);
  ASSERT_TRUE(setup.ApplyTimeSeries());
  EXPECT_TRUE(Configured().empty()) << "a change below 0.1 ms sends nothing";
  ASSERT_TRUE(Edit().SetTimerCount(0, false));
  ASSERT_TRUE(setup.ApplyTimeSeries());
  // Switching off goes to the same entry with the same actions, but with the on flag, interval and
  // output at 0.
  EXPECT_EQ(Configured(), (std::vector<std::string>{"2," + std::to_string(actions) + ",0,0,0,0,0"}));
}

// Both cases use the same triggers, input 1 and output 2, so the scan mode alone decides the
// entry. The frame series gets the scan start and the output pulse (output 2 is bit value 2); the
// focus stack gets just the report action, 1, with no output.
TEST_F(ScanSetupEventsTest, ASoftwareTimedSeriesOnlyReportsItsTriggers) {
  struct Case {
    int mode;
    int timeSeries;
    std::string expected;
  } cases[] = {
      // Frame series: the unit starts the scan and pulses output 2.
      {eScanModeFrame, 1,
       "2," + std::to_string(eYrelDspActionScanGo | eYrelDspActionTriggerOut) + ",-1,0,0,0,2"},
      // Stacks with the focus drive are paced by the controller.
      {eScanModeStackFocus, 1, "2,1,-1,0,0,0,0"},
  };
  for (const Case& c : cases) {
    // A new set-up per case starts without earlier entries, so the expected list is complete. It
    // shares the fixture's access layer, model and lock, which is why Configured() still sees its
    // calls.
    CScanSetup fresh;
    CLaserShutterControl freshShutters;
    // The shutter control is attached to the new set-up's own current set before Initialize
    // receives it.
    ASSERT_TRUE(freshShutters.Attach(&fresh.RunningSet(), access.get(), &model, &lock));
    ASSERT_EQ(fresh.Initialize(access.get(), &model, &lock, &freshShutters), S_OK);
    CScanParameterSet& set = fresh.EditSet();
    set.SetScanObjective("Obj40");
    set.SetTrackAcquire(0, 1);
    set.SetDetectorAcquire(0, 0, 1);
    set.SetScanScanMode(c.mode);
    set.SetScanTimeSeries(c.timeSeries);
    set.SetTimeSeriesStartTriggerIn(1);
    set.SetTimeSeriesStartTriggerOut(2);
    // Drops whatever was logged before this case's apply.
    DeviceCalls();
    ASSERT_TRUE(fresh.ApplyAll()) << c.mode;
    EXPECT_EQ(Configured(), (std::vector<std::string>{c.expected})) << c.mode;
  }
}

TEST_F(ScanSetupEventsTest, ATriggerInputAboveFourFailsTheEvents) {
  ASSERT_TRUE(Edit().SetMarkerCount(1, false));
  // The setter takes the 5 without complaint; it is the apply that rejects it, before any entry is
  // sent.
  Edit().SetMarkerTriggerIn(0, 5);
  EXPECT_FALSE(setup.ApplyTimeSeries());
  EXPECT_TRUE(Configured().empty());
  Edit().SetMarkerTriggerIn(0, 4);
  ASSERT_TRUE(setup.ApplyAll()) << "the next apply resends everything";
  EXPECT_EQ(Configured(), (std::vector<std::string>{"5,1,-1,0,0,0,0"}));
}

TEST_F(ScanSetupEventsTest, OnlyTheSelectedStageIntervalIsOnTheUnit) {
  ASSERT_TRUE(Edit().SetTimeStageCount(2, false));
  Edit().SetTimeStageTimeInterval(0, 0.25);
  Edit().SetTimeStageTimeInterval(1, 2.0);
  ASSERT_TRUE(setup.ApplyTimeSeries());
  // One interval goes out for two stages. It is the first stage's, as selecting stage 0 next has
  // nothing to send.
  EXPECT_EQ(Count(Sent(), "DspSetInterval"), 1);
  EXPECT_EQ(setup.SelectTimeStageInterval(0), 1);
  EXPECT_TRUE(Sent().empty());
  // Two stages have the indices 0 and 1, so 2 is refused.
  EXPECT_EQ(setup.SelectTimeStageInterval(2), 0);
  EXPECT_EQ(setup.SelectTimeStageInterval(1), 1);
  const std::vector<std::string> trace = Trace();
  // Stage times are in seconds and the trace shows milliseconds: 2.0 becomes 2000.00.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "DspSetInterval -> 2000.00 ms"), trace.end());
  Edit().SetTimeStageTimeInterval(0, 0.5);
  ASSERT_TRUE(setup.ApplyTimeSeries());
  EXPECT_EQ(Count(Sent(), "DspSetInterval"), 0) << "stage 0 is not on the unit now";
  // The current set takes the new time even though the unit was not told.
  EXPECT_EQ(setup.RunningSet().GetTimeStageTimeInterval(0), 0.5);
}

}  // namespace
