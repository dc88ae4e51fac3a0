// The time-series controller: start events, stages, intervals with the
// laser shutters, pause, triggers, timers and markers, scan states and the
// two pacing regimes, on the manual clock.
#include "scan/engine/tests/TimeSeriesControllerFixture.h"

namespace {

using Calls = std::vector<std::string>;

TEST_F(TimeSeriesTest, TicksElapsedCountsTheDifferenceAcrossTheTickWrap) {
  // The clock stands at 2^32 - 500 ms, so this tick plus 1000 wraps to 500. At 100 ms a comparison
  // with that sum would already call the second over; the difference of the two unsigned ticks is
  // still 100.
  clock_.Advance(0xFFFFFFFFull - 499);  // 500 ms before the 32-bit tick count wraps
  const DWORD tick = GetTickCount();
  struct Row {
    uint64_t advanceMs;
    double seconds;
    bool elapsed;
  } const rows[] = {
      {0, 0.0, true}, {0, -3.0, true}, {100, 1.0, false},  // tick + 1000 wraps: a sum would say elapsed
      {300, 1.0, false}, {599, 1.0, false}, {1, 1.0, true}, {2000, 3.0, true}, {0, 3.1, false},
  };
  // The advances add up over the rows: 0, 0, 100, 400, 999, 1000, 3000 and 3000 ms since the tick
  // was taken. One second is therefore missed by a millisecond in the fifth row and met in the
  // sixth. A negative time counts as elapsed at once.
  for (const Row& row : rows) {
    clock_.Advance(row.advanceMs);
    EXPECT_EQ(CTimeSeriesController::TicksElapsed(tick, row.seconds), row.elapsed)
        << "at " << DWORD(GetTickCount() - tick) << " ms for " << row.seconds << " s";
  }
}

TEST_F(TimeSeriesTest, AClockTimeIsReachedOnTheStartDayOrTheNextDay) {
  Prepare();
  controller->SetLocalTimeSource([this] { return startDate + double(clock_.Now()) / 86400000.0; });
  SoftwareTimed();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });  // start date 6 a.m.
  // The rows replace the time source, so Begin must have taken its start date from the running one
  // first.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  const double hour = 1.0 / 24;
  // Times are fractions of a day. The start date ends in .25, which is 6 a.m., so noon is due
  // after 6 hours and 3 a.m. after 21. A clock time equal to the start's is due a full day later,
  // not at once.
  struct Row {
    double clockTime;  // any day: only the time of day counts
    double now;        // days after the start
    bool reached;
  } const rows[] = {
      {12 * hour, 0.0, false},         {12 * hour, 6 * hour - 1e-6, false}, {12 * hour, 6 * hour, true},
      {3 * hour, 20 * hour, false},    {3 * hour, 21 * hour, true},  // earlier in the day: the next day
      {6 * hour, 23 * hour, false},    {6 * hour, 1.0, true},        // the start's own time: the next day
      {40000 + 7 * hour, hour, true},  // the date part is not read
  };
  for (const Row& row : rows) {
    const double now = startDate + row.now;
    controller->SetLocalTimeSource([now] { return now; });
    EXPECT_EQ(controller->ClockReached(row.clockTime), row.reached) << row.clockTime << " at +" << row.now;
  }
  controller->End(1);
  begin.wait();
}

TEST_F(TimeSeriesTest, ADurationStartWaitsForItsTimeThenTheSeriesStarts) {
  SoftwareTimed();
  Set().SetTimeSeriesStartEvent(eTimeSeriesDuration);
  Set().SetTimeSeriesStartTime(10.0);
  // Outputs are numbered from 1 and sent as a bit: output 2 becomes 2, output 3 becomes 4 and
  // output 4 becomes 8. The (32,2) expected below is this trigger.
  Set().SetTimeSeriesStartTriggerOut(2);
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  // The two waiters are the helper inside Begin and the controller's own thread; with both on the
  // clock, state and phase have settled.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(2));
  EXPECT_EQ(State(), eScanStateWaitingForStartTime);
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kWaitingForStart);
  const uint64_t waited = RunUntilDone(begin, 100, 20000);
  EXPECT_GE(waited, 10000u);
  EXPECT_LE(waited, 10200u) << "polled every 100 ms";
  ASSERT_TRUE(Done(begin));
  EXPECT_EQ(begin.get(), TRUE);
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kRunning);
  EXPECT_EQ(State(), eScanStateScanning);
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  // The start trigger on output 2, then the pause state sent again.
  EXPECT_EQ(SoftwareEvents(), Calls{"SetSoftwareEvent(32,2)"});
  controller->End(1);
}

TEST_F(TimeSeriesTest, ATriggerStartWaitsForItsInputAndOthersDoNotStartIt) {
  SoftwareTimed();
  Set().SetTimeSeriesStartEvent(eTimeSeriesTrigger);
  // The set counts the inputs from 1 and the event names count them from 0, so input 2 arrives as
  // TriggerIn1. Its neighbours on both sides must not start the series.
  Set().SetTimeSeriesStartTriggerIn(2);
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  Pass(100, 2);
  EXPECT_EQ(State(), eScanStateWaitingForTrigger);
  controller->OnDspEvent(eYrelDspEventTriggerIn0, 1.0, 0, 0);  // input 1
  controller->OnDspEvent(eYrelDspEventTriggerIn2, 1.0, 0, 0);  // input 3
  Pass(1000, 2);
  EXPECT_FALSE(Done(begin));
  EXPECT_EQ(State(), eScanStateWaitingForTrigger);
  controller->OnDspEvent(eYrelDspEventTriggerIn1, 2.0, 0, 0);  // input 2
  RunUntilDone(begin, 10, 1000);
  ASSERT_TRUE(Done(begin));
  EXPECT_EQ(begin.get(), TRUE);
  EXPECT_EQ(State(), eScanStateScanning);
  controller->End(1);
}

// The engine restarts the unit for every time point, so the unit halts
// after each one (and after each bleach): whatever started the series, the
// next time point follows its interval.
TEST_F(TimeSeriesTest, AnEnginePacedSeriesRunsOnThroughTheUnitsHaltAfterEachTimePoint) {
  struct Case {
    const char* name;
    int event, triggerIn;
    double startTime;
  } cases[] = {{"none", eTimeSeriesNone, 0, 0.0},
               {"trigger without input", eTimeSeriesTrigger, 0, 0.0},
               {"trigger input 2", eTimeSeriesTrigger, 2, 0.0},
               {"duration", eTimeSeriesDuration, 0, 1.0},
               {"clock", eTimeSeriesClock, 0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Attach and Prepare each succeed once per controller, so a case needs a new one.
    controller = std::make_unique<CTimeSeriesController>();
    controller->SetLocalTimeSource([this] { return startDate + double(clock_.Now()) / 86400000.0; });
    SoftwareTimed();
    Set().SetTimeSeriesStartEvent(c.event);
    Set().SetTimeSeriesStartTriggerIn(c.triggerIn);
    Set().SetTimeSeriesStartTime(c.startTime);
    // A second after the begin, on the clock as the cases before left it.
    Set().SetTimeSeriesStartClockTime(startDate + (double(clock_.Now()) + 1000.0) / 86400000.0);
    Set().SetTimeStageTimeInterval(0, 0.5);
    Prepare();
    std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
    if (c.triggerIn > 0) {
      Pass(100, 2);
      controller->OnDspEvent(eYrelDspEventTriggerIn1, 1.0, 0, 0);
    }
    RunUntilDone(begin, 10, 2000);
    // A start that never comes must not hold the test: the stop ends the wait.
    if (!Done(begin)) controller->RequestStop();
    ASSERT_EQ(begin.get(), TRUE) << "the series did not start";
    for (int index = 1; index <= 3; ++index) {
      // A halt sends a series timed by the unit back to waiting for its start; here it is the
      // normal end of a time point, and the phase must stay running.
      controller->OnDspEvent(eYrelDspEventScanHalted, double(index), 0, 0);
      EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kRunning) << "after time point " << index;
      std::future<BOOL> point = OnHelper([&] { return controller->OnTimePoint(index); });
      // The interval of 500 ms runs from the start of the time point, which lies before this call,
      // so somewhat less may be left. A wait for a new start would use up the 2000 ms limit
      // instead.
      const uint64_t waited = RunUntilDone(point, 10, 2000);
      if (!Done(point)) controller->RequestStop();
      ASSERT_EQ(point.get(), TRUE) << "time point " << index << " waited for a start that had come";
      EXPECT_GE(waited, 400u) << "the interval, from the time point's start";
      EXPECT_LE(waited, 520u);
    }
    controller->End(3);
  }
}

TEST_F(TimeSeriesTest, TheUnitTimedSeriesStartsTheUnitAtTheClockTime) {
  Set().SetTimeSeriesStartEvent(eTimeSeriesClock);
  // The series begins at 6:00 and 6.5 / 24 is 6:30, which makes a wait of 1800 s.
  Set().SetTimeSeriesStartClockTime(6.5 / 24);  // half an hour after the start date
  Set().SetTimeSeriesStartTriggerOut(1);
  Prepare();
  EXPECT_FALSE(controller->IsSoftwareTimed());
  dsp->Answer("IsGrabbing", "1");
  // Begin does not block here, so no helper thread is needed: the controller's thread watches the
  // clock and sends the go.
  EXPECT_EQ(controller->Begin(), TRUE) << "the unit waits for its go";
  EXPECT_EQ(controller->Resume(), TRUE);
  Pass();
  EXPECT_EQ(State(), eScanStateWaitingForStartTime);
  EXPECT_EQ(SoftwareEvents(), Calls{});
  // 17 passes of 100 s make 1700 s, still short of the 1800 s; the two after them reach 1900 s.
  for (int i = 0; i < 17; ++i) Pass(100000);  // 28 min 20 s
  EXPECT_EQ(SoftwareEvents(), Calls{});
  for (int i = 0; i < 2; ++i) Pass(100000);
  // Scan go with the start trigger on output 1.
  EXPECT_EQ(SoftwareEvents(), Calls{"SetSoftwareEvent(34,1)"});
  // The go alone does not make the series running; the unit first has to report that it scans.
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kRunByUnit);
  controller->OnDspEvent(eYrelDspEventScanRunning, 2.0, 0, 0);
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kRunning);
  EXPECT_EQ(State(), eScanStateScanning);
  controller->OnDspEvent(eYrelDspEventScanHalted, 3.0, 0, 0);
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kWaitingForStart);
  EXPECT_EQ(State(), eScanStateWaitingForStartTime);
  controller->End(1);
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kEnded);
}

TEST_F(TimeSeriesTest, AnImmediateUnitTimedSeriesFiresItsStartTriggerAtBegin) {
  Set().SetTimeSeriesStartTriggerOut(4);
  Prepare();
  ASSERT_EQ(controller->Begin(), TRUE);
  // The thread's first pass has to be over before phase and calls are read. Output 4 goes out as
  // 8.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  EXPECT_EQ(SoftwareEvents(), Calls{"SetSoftwareEvent(32,8)"});
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kRunning);
  EXPECT_TRUE(controller->IsRunning());
  EXPECT_EQ(controller->GetPriority(), THREAD_PRIORITY_ABOVE_NORMAL) << "its thread runs above the scan's";
  controller->End(1);
}

TEST_F(TimeSeriesTest, StagesEndOnTheirDurationAndTheLastEndsTheSeries) {
  SoftwareTimed();
  Set().SetTimeStageEndEvent(0, eTimeSeriesDuration);
  Set().SetTimeStageDuration(0, 2.0);
  Set().SetTimeStageTimeInterval(0, 0.5);
  Set().SetTimeStageUsed(1, 1);
  Set().SetTimeStageEndEvent(1, eTimeSeriesDuration);
  Set().SetTimeStageDuration(1, 1.0);
  Set().SetTimeStageTimeInterval(1, 0.25);
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  RunUntilDone(begin, 10, 1000);
  ASSERT_EQ(begin.get(), TRUE);
  DeviceCalls();
  // At a poll of 100 ms, 19 passes make 1.9 s of the first stage's 2 s; the two passes after the
  // check leave one poll of slack for the change.
  for (int i = 0; i < 19; ++i) Pass();
  EXPECT_EQ(controller->GetCurrentStage(), 0);
  Pass();
  Pass();
  EXPECT_EQ(controller->GetCurrentStage(), 1);
  EXPECT_EQ(Commands(), Calls{"Dsp1.SetScanInterval(0.25)"}) << "the second stage's interval";
  // The second stage's one second counts from its own start. Measured from the start of the
  // series, it would have been over before the stage began.
  for (int i = 0; i < 8; ++i) Pass();
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kRunning) << "a second from its own start";
  // Leaves the loop as soon as the series has ended: Pass needs a thread waiting on the clock and
  // would fail without one.
  for (int i = 0; i < 3 && controller->GetPhase() != CTimeSeriesController::kEnded; ++i) Pass();
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kEnded);
  const Calls calls = Commands();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "Dsp1.StopScan()");
  EXPECT_EQ(State(), eScanStateReady);
  controller->End(1);
}

TEST_F(TimeSeriesTest, ALongIntervalClosesTheShuttersAndReopensThemBeforeTheNextTimePoint) {
  SoftwareTimed();
  // Twenty seconds are long enough to close the shutters. One second goes to the time point, 19
  // remain, and opening 2.5 s ahead gives 19000 - 2500 = 16500 ms.
  Set().SetTimeStageTimeInterval(0, 20.0);
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  RunUntilDone(begin, 10, 1000);
  ASSERT_EQ(begin.get(), TRUE);
  EXPECT_EQ(controller->GetPhase(), 3);
  EXPECT_EQ(State(), eScanStateWaitInterval);
  clock_.Advance(1000);  // the first time point took a second
  std::future<BOOL> point = OnHelper([&] { return controller->OnTimePoint(1); });
  ASSERT_TRUE(clock_.WaitForTimedWaiters(2));
  EXPECT_FALSE(controller->AreShuttersOpen()) << "19 s remain: closed at once";
  EXPECT_EQ(State(), eScanStateWaitInterval);
  std::vector<RecordingNotifier::Note> seen = notes.Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().event, CHardwareEventThread::kEventScanStateChanged);
  EXPECT_NEAR(seen.back().value, 19.0, 0.05) << "the state carries the seconds left";
  uint64_t passed = 0;
  while (controller->AreShuttersOpen() == FALSE && passed < 20000) {
    clock_.Advance(10);
    passed += 10;
    // Both threads must be back on the clock before the next step; otherwise the opening could be
    // seen a step late and the exact count would drift.
    ASSERT_TRUE(clock_.WaitForTimedWaiters(2));
  }
  EXPECT_EQ(passed, 16500u) << "open again 2.5 s before the next time point";
  passed += RunUntilDone(point, 10, 5000);
  ASSERT_TRUE(Done(point));
  EXPECT_EQ(point.get(), TRUE);
  EXPECT_EQ(passed, 19000u);
  controller->End(1);
}

TEST_F(TimeSeriesTest, AnIntervalTooShortToCountNeverWaits) {
  SoftwareTimed();
  // This is 0.05 ms, less than the clock's step of one millisecond, and it is treated like no
  // interval.
  Set().SetTimeStageTimeInterval(0, 0.00005);
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  RunUntilDone(begin, 10, 1000);
  ASSERT_EQ(begin.get(), TRUE);
  notes.Take();
  for (int index = 1; index <= 3; ++index) {
    std::future<BOOL> point = OnHelper([&] { return controller->OnTimePoint(index); });
    // RunUntilDone returns 0 when the helper answers before the clock is moved for the first time.
    EXPECT_EQ(RunUntilDone(point, 10, 1000), 0u) << "no time passes";
    EXPECT_EQ(point.get(), TRUE);
  }
  // The notes keep states that came and went, which a look at the final state alone would miss.
  for (const RecordingNotifier::Note& note : notes.Take()) EXPECT_NE(note.property, eScanStateWaitInterval);
  EXPECT_EQ(State(), eScanStateScanning);
  controller->End(3);
}

TEST_F(TimeSeriesTest, APausedSeriesReportsPauseAndKeepsItsTriggerOutputsQuiet) {
  SoftwareTimed();
  // Marker 0 listens to input 1 and sends on output 2. While paused it is tried both ways, by
  // ActivateMarker and by its trigger; the call still answers TRUE although nothing is sent.
  Set().SetMarkerCount(1, false);
  Set().SetMarkerTriggerIn(0, 1);
  Set().SetMarkerTriggerOut(0, 2);
  Prepare();
  ASSERT_TRUE(controller->SetPause(TRUE));
  EXPECT_EQ(server.CountCalls("Dsp1.SetScanPause(-1)"), 1);
  EXPECT_TRUE(controller->SetPause(TRUE));
  EXPECT_EQ(server.CountCalls("Dsp1.SetScanPause(-1)"), 1) << "unchanged: nothing sent";
  EXPECT_EQ(State(), eScanStatePause);
  EXPECT_TRUE(controller->ActivateMarker(0));
  controller->OnDspEvent(eYrelDspEventTriggerIn0, 1.0, 0, 0);
  EXPECT_EQ(SoftwareEvents(), Calls{});
  EXPECT_EQ(events.GetNumberEvents(), 0) << "a paused engine-timed series ignores triggers";
  EXPECT_EQ(State(), eScanStatePause);
  ASSERT_TRUE(controller->SetPause(FALSE));
  EXPECT_TRUE(controller->ActivateMarker(0));
  EXPECT_EQ(SoftwareEvents(), Calls{"SetSoftwareEvent(32,2)"});
  EXPECT_FALSE(controller->ActivateMarker(1)) << "no such marker";
}

TEST_F(TimeSeriesTest, APauseThatCannotBeSentKeepsTheOldState) {
  Prepare();
  dsp->failures["SetScanPause"] = E_FAIL;
  EXPECT_FALSE(controller->SetPause(TRUE));
  dsp->failures.clear();
  EXPECT_NE(State(), eScanStatePause);
  // The refused pause must not be remembered. If it were, this call would count as unchanged and
  // nothing would be sent to the unit.
  EXPECT_TRUE(controller->SetPause(TRUE));
  EXPECT_EQ(State(), eScanStatePause);
}

TEST_F(TimeSeriesTest, TriggerInputsReachTimersAndMarkers) {
  SoftwareTimed();
  Set().SetTimeStageTimeInterval(0, 5.0);
  Set().SetMarkerCount(2, false);
  // Input 3 is wired to marker 0 and timer 1, input 4 to marker 1 and timer 0, so an action of the
  // wrong pair shows up as a wrong output or timer number.
  Set().SetMarkerTriggerIn(0, 3);
  Set().SetMarkerTriggerOut(0, 1);
  Set().SetMarkerTriggerIn(1, 4);
  Set().SetTimerCount(2, false);
  Set().SetTimerTriggerIn(0, 4);
  Set().SetTimerTriggerIn(1, 3);
  Set().SetTimerTimeInterval(1, 1.5);
  Set().SetTimerTriggerOut(1, 4);
  Prepare();
  notes.Take();
  controller->OnDspEvent(eYrelDspEventTriggerIn2, 7.5, 0, 0);  // input 3
  // The marker's output, then the timer's.
  EXPECT_EQ(SoftwareEvents(), (Calls{"SetSoftwareEvent(32,1)", "SetSoftwareEvent(32,8)"}));
  EXPECT_DOUBLE_EQ(Set().GetTimeStageTimeInterval(0), 1.5);
  bool told = false;
  for (const RecordingNotifier::Note& note : notes.Take())
    if (note.event == CTimeSeriesController::kEventTimeIntervalChanged) {
      EXPECT_EQ(note.property, 2) << "the timer's number, from 1";
      told = true;
    }
  EXPECT_TRUE(told);
  // One trigger is reported once, although both a marker and a timer acted on it.
  ASSERT_EQ(events.GetNumberEvents(), 1);
  tagYrelReportedEvent reported{};
  ASSERT_TRUE(events.RemoveEvents(&reported, 1));
  EXPECT_EQ(reported.Event, eReportedTrigger);
  EXPECT_EQ(reported.longParameter, 2) << "the input, from 0";
  EXPECT_DOUBLE_EQ(reported.Time, 7.5);
}

TEST_F(TimeSeriesTest, TheUnitsIntervalEventsChangeTheStageInterval) {
  Set().SetTimerCount(2, false);
  Set().SetTimerTriggerIn(0, 1);
  Set().SetTimerTriggerIn(1, 2);
  Prepare();
  notes.Take();
  // The origin picks the timer number that goes out with the note: TriggerIn1 is input 2, which
  // belongs to the timer at index 1, numbered 2. An origin that matches no timer's input gives 0,
  // but the interval is changed all the same.
  struct Row {
    int origin;
    double interval;
    int property;
  } const rows[] = {{eYrelDspEventTriggerIn1, 3.0, 2}, {eYrelDspEventTriggerIn0, 4.0, 1},
                    {eYrelDspEventTimer, 5.0, 0}, {eYrelDspEventTriggerIn3, 6.0, 0}};
  for (const Row& row : rows) {
    controller->OnDspEvent(eYrelDspEventScanInterval, 9.0, row.origin, row.interval);
    EXPECT_DOUBLE_EQ(Set().GetTimeStageTimeInterval(0), row.interval);
    std::vector<RecordingNotifier::Note> seen = notes.Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().event, CTimeSeriesController::kEventTimeIntervalChanged);
    EXPECT_EQ(seen.back().property, row.property) << row.origin;
  }
  EXPECT_EQ(events.GetNumberEvents(), 4) << "one timer change each";
}

TEST_F(TimeSeriesTest, ATimerIsFiredOnlyWhileTheUnitGrabs) {
  Set().SetTimerCount(1, false);
  Set().SetTimerTriggerOut(0, 3);
  Prepare();
  // The fixture answers 0 for IsGrabbing, so this call is refused; index 1 below is refused
  // because there is one timer. Neither leaves an event behind.
  EXPECT_FALSE(controller->ActivateTimer(0));
  dsp->Answer("IsGrabbing", "1");
  EXPECT_TRUE(controller->ActivateTimer(0));
  EXPECT_FALSE(controller->ActivateTimer(1));
  EXPECT_EQ(SoftwareEvents(), Calls{"SetSoftwareEvent(32,4)"});
}

TEST_F(TimeSeriesTest, PrepareRefusesABusyUnitAndASeriesWithoutUsedStages) {
  ASSERT_EQ(setup.EditSet().CopyFrom(&Set()), 0);
  EXPECT_FALSE(controller->Prepare()) << "not attached";
  ASSERT_TRUE(controller->Attach(&Set(), &setup, &model, access.get(), &shutters, &events, nullptr, &lock));
  EXPECT_FALSE(controller->Attach(&Set(), &setup, &model, access.get(), &shutters, &events, nullptr, &lock));
  dsp->Answer("IsBleaching", "1");
  EXPECT_FALSE(controller->Prepare());
  dsp->Answer("IsBleaching", "0");
  // With the unit idle again, the missing stage alone makes Prepare refuse. These refusals do not
  // use up the one Prepare: with stage 1 switched on it works and skips stage 0.
  Set().SetTimeStageUsed(0, 0);
  EXPECT_FALSE(controller->Prepare());
  Set().SetTimeStageUsed(1, 1);
  EXPECT_TRUE(controller->Prepare());
  EXPECT_EQ(controller->GetCurrentStage(), 1);
  EXPECT_FALSE(controller->Prepare()) << "once";
}

TEST_F(TimeSeriesTest, AStageBleachRunsBeforeTheFirstTimePointUntilTheUnitIsDone) {
  SoftwareTimed();
  AddBleach(0.0, 0);
  Prepare();
  // Set after Prepare, which refuses a unit that is bleaching.
  dsp->Answer("IsBleaching", "1");
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  // RunUntilDone gives up after 300 ms of clock time, while Begin stays blocked as long as the
  // unit answers that it is bleaching.
  RunUntilDone(begin, 10, 300);
  EXPECT_FALSE(Done(begin)) << "bleaching";
  EXPECT_EQ(State(), eScanStateBleaching);
  const Calls calls = DeviceCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Dsp1.SetSoftwareEvent(32,4)"), calls.end()) << "bleach trigger";
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Dsp1.StartScan(16)"), calls.end()) << "bleach without grab";
  // A missing track set-up would be found at the end of the list and fail this comparison too.
  EXPECT_LT(std::find(calls.begin(), calls.end(), "Dsp1.SetTrackCount(1,4,-1,-1,-1)"),
            std::find(calls.begin(), calls.end(), "Dsp1.StartScan(16)"))
      << "the bleach runs on its own track";
  dsp->Answer("IsBleaching", "0");
  RunUntilDone(begin, 10, 1000);
  ASSERT_TRUE(Done(begin));
  EXPECT_EQ(begin.get(), TRUE);
  EXPECT_EQ(State(), eScanStateScanning);
  controller->End(1);
}

TEST_F(TimeSeriesTest, ABleachWithAFocusOffsetMovesTheFocusAndBack) {
  SoftwareTimed();
  // The offset 5e-6 is 5 in the focus device's units, so from 100 the focus goes to 105 and back
  // to 100. The bleach is due at time point 2.
  AddBleach(5e-6, 2);
  server.FindDevice("pFocus", "Focus")->Answer("dPosition", "100");
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  RunUntilDone(begin, 10, 1000);
  ASSERT_EQ(begin.get(), TRUE);
  DeviceCalls();
  std::future<BOOL> first = OnHelper([&] { return controller->OnTimePoint(1); });
  RunUntilDone(first, 10, 1000);
  ASSERT_EQ(first.get(), TRUE);
  Calls calls = DeviceCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Dsp1.StartScan(16)"), 0) << "not at time point 1";
  std::future<BOOL> second = OnHelper([&] { return controller->OnTimePoint(2); });
  RunUntilDone(second, 10, 1000);
  ASSERT_EQ(second.get(), TRUE);
  calls = DeviceCalls();
  // The busy polls are left out, as their number depends on how the threads run.
  std::vector<std::string> focus;
  for (const std::string& call : calls)
    if (call.rfind("Focus.", 0) == 0 && call.find("IsBusy") == std::string::npos) focus.push_back(call);
  EXPECT_EQ(focus, (Calls{"Focus.dPosition()", "Focus.put_dPosition(105)", "Focus.put_dPosition(100)"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Dsp1.StartScan(16)"), 1);
  controller->End(2);
}

TEST_F(TimeSeriesTest, AClientBleachWaitsForTheWorkerOrGoesToTheUnit) {
  // Start number -1 matches no time point, so the bleach runs when TriggerBleach asks for it.
  AddBleach(0.0, -1);
  Prepare();
  ASSERT_FALSE(controller->IsSoftwareTimed());
  EXPECT_TRUE(controller->TriggerBleach());
  EXPECT_EQ(SoftwareEvents(), Calls{"SetSoftwareEvent(48,4)"}) << "bleach go with its trigger";
  ASSERT_TRUE(controller->SetPause(TRUE));
  // A paused series still answers TRUE; the FALSE below stands for a stage without a bleach.
  EXPECT_TRUE(controller->TriggerBleach());
  EXPECT_EQ(SoftwareEvents(), Calls{}) << "paused: nothing goes";
  Set().SetTimeStageBleachIndex(0, -1);
  EXPECT_FALSE(controller->TriggerBleach()) << "the stage has no bleach";
}

TEST_F(TimeSeriesTest, AStopRequestEndsTheWaitAndTheSeries) {
  SoftwareTimed();
  Set().SetTimeSeriesStartEvent(eTimeSeriesDuration);
  Set().SetTimeSeriesStartTime(100.0);
  Prepare();
  std::future<BOOL> begin = OnHelper([&] { return controller->Begin(); });
  Pass(100, 2);
  // The start is 100 s away, so Begin can return within the next second only because of the stop.
  // One waiter is enough from here, as the helper and the controller's thread need not both come
  // back to the clock.
  controller->RequestStop();
  RunUntilDone(begin, 10, 1000, 1);
  ASSERT_TRUE(Done(begin));
  EXPECT_EQ(begin.get(), FALSE);
  controller->End(0);
  EXPECT_EQ(controller->GetPhase(), CTimeSeriesController::kEnded);
  EXPECT_EQ(State(), eScanStateReady);
}

}  // namespace
