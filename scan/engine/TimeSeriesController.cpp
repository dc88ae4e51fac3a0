/*
 * Paces a time series in one of two modes fixed by Prepare: the engine times it (m_softwareTimed)
 * or the electronics unit does. Prepare comes first, then Begin, OnTimePoint between time points,
 * and End. In an engine-timed series Begin and OnTimePoint block their caller, while Run moves
 * m_phase on clock and duration conditions and OnDspEvent moves it on triggers. The two sides meet
 * in m_phase, the current stage and the pending flags, so the polling loops sleep outside the
 * engine lock to let the other side advance. UpdateScanState derives the reported state from the
 * same members and the unit.
 */
#include "scan/engine/TimeSeriesController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "interfaces/hardware/YrelDspTypes.h"
#include "interfaces/scan/RastrionEventTypes.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/Clock.h"
#include "scan/engine/EngineLockHold.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/engine/HardwareEventThread.h"
#include "scan/engine/ZDrive.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {
constexpr long kBleachWithoutGrab = 16;
constexpr long kSystemModeScanning = 1;
constexpr long kSystemModeCamera = 4;
constexpr double kShortestInterval = 0.0001;
constexpr double kShortestUnitInterval = 0.1;
constexpr double kCloseShuttersAbove = 5.0;
constexpr double kOpenShuttersWithin = 2.5;
constexpr double kShutterReadySeconds = 3.0;
constexpr double kReadySeconds = 6.0;
constexpr int kBusyPolls = 100;
}  // namespace

CTimeSeriesController::CTimeSeriesController() : m_localNow(&CErrorMessageList::LocalNow) {}

// The thread must end here, while the members that Run uses still exist.
CTimeSeriesController::~CTimeSeriesController() { EndThread(); }

BOOL CTimeSeriesController::Attach(CScanParameterSet* set, CScanSetup* setup, const CScanHardwareModel* model,
                                   CHardwareAccess* access, CLaserShutterControl* shutters,
                                   CHardwareEventThread* events, CZDrive* zDrive, CRITICAL_SECTION* lock) {
  // Attaching works once; the Z drive is the one object that may be null. The lock passed in is
  // held directly, as m_lock is not set yet.
  if (IsAttached() || !set || !setup || !model || !access || !shutters || !events) return FALSE;
  CEngineLockHold hold(lock);
  m_lock = lock;
  m_set = set;
  m_setup = setup;
  m_model = model;
  m_access = access;
  m_shutters = shutters;
  m_events = events;
  m_zDrive = zDrive;
  return TRUE;
}

bool CTimeSeriesController::IsAttached() const {
  return m_set && m_setup && m_model && m_access && m_shutters && m_events;
}

bool CTimeSeriesController::TicksElapsed(DWORD tick, double seconds) {
  // The difference, not the sum, so the 32-bit wrap of the tick count does no harm.
  const DWORD passed = GetTickCount() - tick;
  return double(passed) >= std::max(seconds, 0.0) * 1000.0;
}

// Dates count in days, and only the time of day of the argument matters: the first such time after
// m_startDate is due. For a start at 100.75, a clock time of .9 is due at 100.9 and one of .25 at
// 101.25. A time equal to the start's waits for the next day.
bool CTimeSeriesController::ClockReached(double date) const {
  const double timeOfDay = date - std::floor(date);
  const double startDay = std::floor(m_startDate);
  double due = startDay + timeOfDay;
  if (!(timeOfDay > m_startDate - startDay)) due += 1.0;
  return m_localNow() >= due;
}

// A trigger start without an input counts as immediate, since no event could ever release it.
bool CTimeSeriesController::StartsImmediately() const {
  const int event = m_set->GetTimeSeriesStartEvent();
  if (event == eTimeSeriesTrigger && m_set->GetTimeSeriesStartTriggerIn() > 0) return false;
  return event != eTimeSeriesClock && event != eTimeSeriesDuration;
}

// With stages 1 and 3 used out of four, from = 0 gives 1, from = 2 gives 3 and from = 4 gives -1.
int CTimeSeriesController::FirstUsedStage(int from) const {
  for (int s = std::max(from, 0); s < m_set->GetTimeStageCount(); ++s)
    if (m_set->GetTimeStageUsed(s) > 0) return s;
  return -1;
}

// Outside point mode a bleach counts only with a mask that is not empty. On -1 RunBleach and
// TriggerBleach do nothing and return FALSE.
int CTimeSeriesController::StageBleach() const {
  const int b = m_set->GetTimeStageBleachIndex(m_stage);
  if (b < 0 || b >= m_set->GetBleachCount()) return -1;
  if (m_set->GetScanScanMode() == eScanModePoint) return b;
  const CRegionMask* mask = m_set->GetBleachRoiMask(b);
  return mask && mask->Width() > 0 && mask->Height() > 0 ? b : -1;
}

int CTimeSeriesController::StageBleachStartIndex() const { return q::GetStageBleachStartNumber(m_set, m_stage); }

int CTimeSeriesController::StageBleachPeriod() const {
  return StageBleachStartIndex() < 0 ? -1 : q::GetStageBleachRepeat(m_set, m_stage);
}

double CTimeSeriesController::StageInterval() const { return m_set->GetTimeStageTimeInterval(m_stage); }

// Pin 0 stands for no output and 1 to 4 for an output line; other values are refused. During a
// pause the go actions still reach the unit, but without their trigger output.
BOOL CTimeSeriesController::FireSoftwareEvent(long actions, int pin) {
  if (!m_access || pin < 0 || pin > 4) return FALSE;
  if (actions == kActionTriggerOut && pin == 0) return TRUE;
  if (Paused()) {
    // Trigger outputs stay quiet while paused.
    if (actions == kActionTriggerOut) return TRUE;
    actions &= ~long(kActionTriggerOut);
    pin = 0;
  }
  if (pin == 0) actions &= ~long(kActionTriggerOut);
  // The unit takes a bit mask, so pin 3 becomes 4.
  return m_access->DspSetSoftwareEvent(actions, pin > 0 ? 1L << (pin - 1) : 0);
}

BOOL CTimeSeriesController::SetPause(BOOL pause) {
  CEngineLockHold hold(m_lock);
  const LONG value = pause ? 1 : 0;
  if (value == m_paused) return TRUE;
  if (!IsAttached() || !m_access->DspSetPause(value)) return FALSE;
  const LONG before = m_paused;
  // The new state is stored before the delayed trigger is fired, because FireSoftwareEvent drops
  // trigger outputs during a pause.
  m_paused = value;
  // A start that came while paused fires its trigger now.
  if (!value && m_startTriggerAfterPause.exchange(0) &&
      !FireSoftwareEvent(kActionScanGo | kActionTriggerOut, m_set->GetTimeSeriesStartTriggerOut())) {
    m_startTriggerAfterPause = 1;
    m_paused = before;
    return FALSE;
  }
  UpdateScanState();
  return TRUE;
}

// Needs an idle unit, a time series in the set and at least one used stage, and is refused when
// already prepared. The pending flags are cleared so that a trigger or bleach requested in an
// earlier series does not fire in this one.
BOOL CTimeSeriesController::Prepare() {
  CEngineLockHold hold(m_lock);
  if (m_prepared || !IsAttached()) return FALSE;
  if (m_access->DspIsGrabbing() || m_access->DspIsBleaching()) return FALSE;
  if (!m_set->GetScanTimeSeries()) return FALSE;
  const int first = FirstUsedStage(0);
  if (first < 0) return FALSE;
  m_stage = first;
  if (!m_setup->SelectTimeStageInterval(first)) return FALSE;
  m_softwareTimed = q::IsSoftwareTimedSeries(m_set, m_model) ? TRUE : FALSE;
  // No time point has this index, so End fires the stage's output unless OnTimePoint has already
  // done so for the same index.
  m_lastStageTriggerIndex = -1;
  m_events->ClearEvents();
  m_lastInterval = StageInterval();
  m_startTriggerPending = 0;
  m_stageTriggerPending = 0;
  m_bleachPending = 0;
  m_shuttersOpen = TRUE;
  m_prepared = TRUE;
  return TRUE;
}

// For a unit-timed series this starts the thread and returns. For an engine-timed one it blocks
// until Run or a trigger leaves kWaitingForStart, then runs a bleach due at index 0 and starts the
// first interval. A stop request gives FALSE; a series that ended during the wait gives TRUE.
BOOL CTimeSeriesController::Begin() {
  {
    CEngineLockHold hold(m_lock);
    if (!m_prepared || !IsAttached() || !m_set->GetScanTimeSeries()) return FALSE;
    m_startLatch = 0;
    m_phase = kWaitingForStart;
    m_phaseTick = GetTickCount();
    // An immediate unit series enters kRunning before the thread is resumed, so Run does not send
    // it a go event. Its trigger output is fired here, or by SetPause when the pause ends.
    if (!m_softwareTimed && StartsImmediately()) {
      m_phase = kRunning;
      if (Paused())
        m_startTriggerAfterPause = 1;
      else
        FireSoftwareEvent(kActionTriggerOut, m_set->GetTimeSeriesStartTriggerOut());
    }
    // ClockReached compares this date with m_localNow, so both must come from the same clock.
    m_startDate = m_localNow();
  }
  // Its start and stage events must not wait behind the scan's buffers.
  SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
  if (!m_softwareTimed) {
    if (CScanThread::Resume()) return TRUE;
    EndSeries();
    return FALSE;
  }
  if (!WaitWhilePaused()) return FALSE;
  if (!CScanThread::Resume()) {
    EndSeries();
    return FALSE;
  }
  // The lock is free here, since Run needs it to change the phase. Bleaches requested before the
  // start are run meanwhile.
  while (m_phase == kWaitingForStart) {
    if (m_bleachPending.exchange(0)) RunBleach();
    if (WaitForStopRequest(0)) return FALSE;
    Sleep(kWorkerPollMs);
  }
  if (WaitForStopRequest(0)) return FALSE;
  if (m_phase == kEnded) return TRUE;
  if (StageBleachStartIndex() == 0) RunBleach();
  CEngineLockHold hold(m_lock);
  if (m_startTriggerPending.exchange(0)) {
    FireSoftwareEvent(kActionTriggerOut, m_set->GetTimeSeriesStartTriggerOut());
    m_access->DspSetPause(Paused() ? TRUE : FALSE);
  }
  StartInterval();
  return TRUE;
}

BOOL CTimeSeriesController::Resume() {
  CEngineLockHold hold(m_lock);
  if (!m_prepared || !IsAttached() || !m_set->GetScanTimeSeries()) return FALSE;
  // Begin has already resumed the thread of an engine-timed series.
  if (m_softwareTimed) return TRUE;
  if (CScanThread::Resume()) return TRUE;
  EndSeries();
  return FALSE;
}

BOOL CTimeSeriesController::WaitWhilePaused() {
  while (Paused()) {
    if (WaitForStopRequest(0)) return FALSE;
    Sleep(kWorkerPollMs);
  }
  return TRUE;
}

bool CTimeSeriesController::SeriesEnded() { return m_phase == kEnded || WaitForStopRequest(0); }

// Checks the start and stage-end conditions under the lock and sleeps outside it in
// WaitForStopRequest, which also notices a stop. During a pause no phase changes here, but clock
// times and ticks run on, so a duration can be over as soon as the pause ends.
DWORD CTimeSeriesController::Run() {
  UpdateScanState();
  if (WaitForStopRequest(0)) {
    EndSeries();
    return 0;
  }
  for (;;) {
    bool leave = false;
    {
      CEngineLockHold hold(m_lock);
      if (!Paused()) {
        switch (m_phase) {
          case kWaitingForStart:
            switch (m_set->GetTimeSeriesStartEvent()) {
              case eTimeSeriesNone:
                if (StartsImmediately() && m_startLatch == 0) {
                  m_startLatch = 1;
                  StartSeries();
                }
                break;
              case eTimeSeriesTrigger:
                // A start on a trigger input waits for its event.
                if (m_set->GetTimeSeriesStartTriggerIn() <= 0 && m_startLatch == 0) {
                  m_startLatch = 1;
                  StartSeries();
                }
                break;
              case eTimeSeriesClock:
                if (ClockReached(m_set->GetTimeSeriesStartClockTime())) StartSeries();
                break;
              case eTimeSeriesDuration:
                if (TicksElapsed(m_phaseTick, m_set->GetTimeSeriesStartTime())) StartSeries();
                break;
              default:
                leave = true;
                break;
            }
            // The latch keeps an immediate series from being started again on a later poll;
            // changing to another kind of start rearms it.
            if (!StartsImmediately()) m_startLatch = 0;
            break;
          case kRunning:
            switch (m_set->GetTimeStageEndEvent(m_stage)) {
              case eTimeSeriesClock:
                if (ClockReached(m_set->GetTimeStageClockTime(m_stage))) NextStage();
                break;
              case eTimeSeriesDuration:
                if (TicksElapsed(m_phaseTick, m_set->GetTimeStageDuration(m_stage))) NextStage();
                break;
              case eTimeSeriesInvalid:
                EndSeries();
                leave = true;
                break;
              default:
                break;
            }
            break;
          // The go event is out, and OnDspEvent sets kRunning when the unit reports the scan.
          // Waiting in a phase of its own keeps Run from sending the event twice.
          case kRunByUnit:
            break;
          default:
            leave = true;
            break;
        }
      }
    }
    if (leave) break;
    if (WaitForStopRequest(kThreadPollMs)) {
      EndSeries();
      break;
    }
    UpdateScanState();
  }
  UpdateScanState();
  return 0;
}

// An engine-timed series runs at once and leaves its trigger output to Begin or OnTimePoint, which
// fire it just before they let the scan go on. If the go event of a unit series fails, the phase
// stays kWaitingForStart.
BOOL CTimeSeriesController::StartSeries() {
  m_phaseTick = GetTickCount();
  if (m_softwareTimed) {
    m_phase = kRunning;
    m_startTriggerPending = 1;
    return TRUE;
  }
  if (!FireSoftwareEvent(kActionScanGo | kActionTriggerOut, m_set->GetTimeSeriesStartTriggerOut())) return FALSE;
  m_phase = kRunByUnit;
  return TRUE;
}

// Run comes here for clock and duration ends and the phase stays kRunning; an end by trigger is
// handled in OnTrigger instead. After the last used stage the series ends.
BOOL CTimeSeriesController::NextStage() {
  const int next = FirstUsedStage(m_stage + 1);
  if (next < 0) {
    EndSeries();
    return TRUE;
  }
  m_stage = next;
  // A stage's duration runs from its own start.
  m_phaseTick = GetTickCount();
  return m_setup->SelectTimeStageInterval(next) ? TRUE : FALSE;
}

// Takes the lock although some callers hold it already, as UpdateScanState does too; this relies
// on a critical section being re-entrant on its own thread.
void CTimeSeriesController::EndSeries() {
  CEngineLockHold hold(m_lock);
  if (!IsAttached()) return;
  m_phase = kEnded;
  m_inInterval = FALSE;
  m_access->DspStopScan();
  m_shutters->SetBleaching(false);
  m_shutters->SetScanning(false);
  UpdateScanState();
}

void CTimeSeriesController::StartIntervalNow() {
  m_intervalStart = GetTickCount();
  m_inInterval = StageInterval() > kShortestInterval ? TRUE : FALSE;
  UpdateScanState();
}

// Used where a time point starts: the interval then runs from start to start, so with 10 s and a
// scan of 4 s there are 6 s left to wait.
void CTimeSeriesController::StartInterval() {
  if (m_softwareTimed && !m_set->GetTimeSeriesIntervalIsTreatedAsPause()) StartIntervalNow();
}

// Used when the scan of a time point is over: the interval is then a gap, and after a scan of 4 s
// the full 10 s are waited.
void CTimeSeriesController::StartIntervalIfPause() {
  if (m_softwareTimed && m_set->GetTimeSeriesIntervalIsTreatedAsPause()) StartIntervalNow();
}

// Holds the caller between two time points until the next may start; index begins at 1, as Begin
// deals with 0. A unit series passes straight through because the unit does the waiting.
BOOL CTimeSeriesController::OnTimePoint(int index) {
  {
    CEngineLockHold hold(m_lock);
    if (!m_prepared || !IsAttached() || !m_set->GetScanTimeSeries() || index <= 0) return FALSE;
    if (!m_softwareTimed) return TRUE;
    StartIntervalIfPause();
    if (m_stageTriggerPending.exchange(0)) {
      FireSoftwareEvent(kActionTriggerOut, m_set->GetTimeStageTriggerOut(m_stage));
      // End compares its index with this one so that the output is not fired twice.
      m_lastStageTriggerIndex = index;
    }
  }
  if (SeriesEnded()) return TRUE;
  if (!WaitWhilePaused()) return FALSE;
  bool bleached = false;
  // A stage ended by a trigger puts the phase back to kWaitingForStart, which holds the scan here
  // until the start condition is met again.
  for (;;) {
    if (m_bleachPending.exchange(0)) {
      RunBleach();
      bleached = true;
    }
    if (m_phase != kWaitingForStart) break;
    if (WaitForStopRequest(0)) return FALSE;
    Sleep(kWorkerPollMs);
  }
  if (m_phase == kEnded) return FALSE;
  int start, period;
  {
    CEngineLockHold hold(m_lock);
    start = StageBleachStartIndex();
    period = StageBleachPeriod();
  }
  if (index == start) {
    RunBleach();
    CEngineLockHold hold(m_lock);
    StartInterval();
  } else {
    // Start 2 and period 3 bleach at 2 (the branch above), 5 and 8. Testing period > 0 first also
    // keeps the modulo from dividing by zero.
    if (period > 0 && start >= 0 && start < index && (index - start) % period == 0) {
      RunBleach();
      bleached = true;
    }
    // A bleach takes the place of the wait: the time point goes on at once, and an interval not
    // treated as a pause is counted from here.
    if (bleached) {
      CEngineLockHold hold(m_lock);
      StartInterval();
    } else if (!WaitInterval()) {
      return FALSE;
    }
  }
  CEngineLockHold hold(m_lock);
  if (m_startTriggerPending.exchange(0)) {
    FireSoftwareEvent(kActionTriggerOut, m_set->GetTimeSeriesStartTriggerOut());
    m_access->DspSetPause(Paused() ? TRUE : FALSE);
  }
  return TRUE;
}

// The interval is read anew on each pass, so if a timer trigger cuts 60 s to 10 s when 12 s have
// passed, the wait ends on the next unpaused pass. A bleach request ends it as well; a stop
// request gives FALSE.
BOOL CTimeSeriesController::WaitInterval() {
  if (!m_softwareTimed) return TRUE;
  for (;;) {
    if (WaitForStopRequest(0)) {
      CEngineLockHold hold(m_lock);
      m_inInterval = FALSE;
      UpdateScanState();
      return FALSE;
    }
    // A pause leaves m_intervalStart alone, so paused time counts towards the interval.
    if (!Paused()) {
      if (m_bleachPending.exchange(0)) {
        RunBleach();
        return TRUE;
      }
      CEngineLockHold hold(m_lock);
      const double interval = StageInterval();
      if (std::fabs(interval - m_lastInterval) > 1e-6) {
        m_lastInterval = interval;
        m_events->AddTimerChangeEvent(m_access->DspGetCurrentTime(), interval);
      }
      // In an interval of 20 s the shutters close if less than 15 s have passed and open again
      // from 17.5 s on. With 5 s or less they stay open, because TicksElapsed treats a negative
      // time as 0 and is true at once.
      if (m_shuttersOpen && !TicksElapsed(m_intervalStart, interval - kCloseShuttersAbove)) {
        if (!m_setup->ApplyTransmissionShutters(m_set) || !m_shutters->SetScanning(false)) return FALSE;
        m_shuttersOpen = FALSE;
      } else if (!m_shuttersOpen && TicksElapsed(m_intervalStart, interval - kOpenShuttersWithin)) {
        if (!m_setup->ApplyReflectionShutters(m_set) || !m_shutters->SetScanning(true)) return FALSE;
        m_setup->WaitForShuttersReady(kShutterReadySeconds);
        m_shuttersOpen = TRUE;
      }
      // An interval too short to count has passed at once.
      if (interval <= kShortestInterval || TicksElapsed(m_intervalStart, interval)) {
        m_inInterval = FALSE;
        // Starts the next start-to-start interval just before its time point is scanned; does
        // nothing when intervals are pauses.
        StartInterval();
        UpdateScanState();
        return TRUE;
      }
      UpdateScanState();
    }
    Sleep(kWorkerPollMs);
  }
}

// Takes the lock for each query and frees it for the sleep. After kBusyPolls polls it returns
// without telling the caller, so the next step follows even if the device is still busy.
template <typename Busy>
void CTimeSeriesController::WaitWhileBusy(Busy busy) {
  for (int i = 0; i < kBusyPolls; ++i) {
    {
      CEngineLockHold hold(m_lock);
      if (!busy()) return;
    }
    Sleep(kWorkerPollMs);
  }
}

// Turns a hardware exception into FALSE, so it does not unwind the caller's wait loop. The callers
// ignore the result, and a bleach that could not run does not end the series.
BOOL CTimeSeriesController::RunBleach() {
  try {
    return RunBleachSteps();
  } catch (const CHardwareComError&) {
    return FALSE;
  }
}

// Runs one bleach for an engine-timed series; a unit series is refused. Mode switch and focus move
// are requested first and waited for outside the lock, and only then does the unit start. Track 0
// is set up again afterwards.
BOOL CTimeSeriesController::RunBleachSteps() {
  int bleach;
  bool camera = false, moved = false;
  double saved = 0.0;
  CSafeString focus;
  {
    CEngineLockHold hold(m_lock);
    if (!m_softwareTimed || !IsAttached()) return FALSE;
    bleach = StageBleach();
    if (bleach < 0) return FALSE;
    for (int t = 0; t < m_set->GetTrackCount(); ++t)
      if (m_set->IsTrackUsed(t) && m_setup->IsCameraTrack(m_set, t)) camera = true;
    if (camera && !m_access->ControlSystemMode(kSystemModeScanning)) return FALSE;
    // The offset is relative: from a saved position of 12, an offset of -2.5 bleaches at 9.5 and
    // the focus then returns to 12. With a Z drive this path is taken even for offset 0, so that
    // the drive is finished before the bleach and started again after it.
    const double offset = m_set->GetBleachPositionZ(bleach);
    // A focus drive without a name skips the move.
    if ((std::fabs(offset) > 1e-9 || m_zDrive) && m_model->GetFocusDriveName(focus) && focus.GetLength() > 0) {
      if (m_zDrive) m_zDrive->Finish();
      if (!m_access->FocusGetPosition(focus, &saved) || !m_access->FocusMoveToPosition(focus, saved + offset))
        return FALSE;
      moved = true;
    }
    if (!m_setup->SetUpCameraBeamPath()) return FALSE;
  }
  if (moved) WaitWhileBusy([&] { return m_access->IsFocusDriveBusy(focus) != 0; });
  if (camera) WaitWhileBusy([&] { return m_access->IsSystemModeBusy() != 0; });
  {
    CEngineLockHold hold(m_lock);
    FireSoftwareEvent(kActionTriggerOut, m_set->GetBleachTriggerOut(bleach));
    if (!m_access->DspStartScan(kBleachWithoutGrab)) return FALSE;
    UpdateScanState();
  }
  // The end of the bleach is found by polling, with the lock free between polls so that unit
  // events can be handled.
  for (;;) {
    {
      CEngineLockHold hold(m_lock);
      if (!m_access->DspIsBleaching()) break;
    }
    if (WaitForStopRequest(0)) return FALSE;
    Sleep(kWorkerPollMs);
  }
  CEngineLockHold hold(m_lock);
  UpdateScanState();
  if (!moved) {
    if (camera) {
      if (!m_access->ControlSystemMode(kSystemModeCamera)) return FALSE;
      m_setup->WaitForHardwareReady(kReadySeconds, false, nullptr);
    }
    return m_setup->SetUpTrack(0) ? TRUE : FALSE;
  }
  bool ok = m_access->FocusMoveToPosition(focus, saved) && m_setup->SetUpTrack(0);
  // The drive's return is waited for before the Z drive starts, as both move the focus.
  WaitWhileBusy([&] { return m_access->IsFocusDriveBusy(focus) != 0; });
  if (ok && m_zDrive) ok = m_zDrive->Start(TRUE) != 0;
  return ok ? TRUE : FALSE;
}

// An engine-timed series only notes the request, and the thread in Begin, OnTimePoint or
// WaitInterval runs the bleach between time points. A unit series gets a go event instead.
BOOL CTimeSeriesController::TriggerBleach() {
  CEngineLockHold hold(m_lock);
  if (!IsAttached() || !m_set->GetScanTimeSeries()) return FALSE;
  const int bleach = StageBleach();
  if (bleach < 0 || !m_shutters->SetBleaching(true)) return FALSE;
  if (m_softwareTimed)
    m_bleachPending = 1;
  else if (!Paused())
    FireSoftwareEvent(kActionBleachGo | kActionTriggerOut, m_set->GetBleachTriggerOut(bleach));
  return TRUE;
}

void CTimeSeriesController::End(int index) {
  // Stopped before the lock is taken here, because Run needs the lock on each pass before it
  // reaches its stop check.
  CScanThread::Stop(5000);
  CEngineLockHold hold(m_lock);
  if (!IsAttached()) return;
  if (index != m_lastStageTriggerIndex) FireSoftwareEvent(kActionTriggerOut, m_set->GetTimeStageTriggerOut(m_stage));
  if (!m_softwareTimed) m_phase = kEnded;
  UpdateScanState();
}

BOOL CTimeSeriesController::ActivateTimer(int timer) {
  CEngineLockHold hold(m_lock);
  if (!IsAttached() || timer < 0 || timer >= m_set->GetTimerCount() || !m_access->DspIsGrabbing()) return FALSE;
  return FireSoftwareEvent(kActionTriggerOut, m_set->GetTimerTriggerOut(timer));
}

BOOL CTimeSeriesController::ActivateMarker(int marker) {
  CEngineLockHold hold(m_lock);
  if (!IsAttached() || marker < 0 || marker >= m_set->GetMarkerCount()) return FALSE;
  return FireSoftwareEvent(kActionTriggerOut, m_set->GetMarkerTriggerOut(marker));
}

void CTimeSeriesController::OnDspEvent(int eventType, double eventTime, int origin, double timeInterval) {
  CEngineLockHold hold(m_lock);
  if (!IsAttached()) return;
  switch (eventType) {
    case eYrelDspEventTriggerIn0: case eYrelDspEventTriggerIn1: case eYrelDspEventTriggerIn2:
    case eYrelDspEventTriggerIn3:
      // Parameters number the trigger inputs from 1, so eYrelDspEventTriggerIn2 becomes 3. This
      // needs the four event values to be consecutive.
      OnTrigger(eventType - eYrelDspEventTriggerIn0 + 1, eventTime);
      UpdateScanState();
      break;
    case eYrelDspEventScanInterval: {
      if (m_softwareTimed) break;
      m_events->AddTimerChangeEvent(eventTime, timeInterval);
      m_set->SetTimeStageTimeInterval(m_stage, timeInterval);
      // Listeners get 0 when no timer caused the change, otherwise the timer's index plus 1; the
      // first timer on the input wins.
      int property = 0;
      if (origin >= eYrelDspEventTriggerIn0 && origin <= eYrelDspEventTriggerIn3) {
        for (int t = 0; t < m_set->GetTimerCount(); ++t)
          if (m_set->GetTimerTriggerIn(t) == origin - eYrelDspEventTriggerIn0 + 1) {
            property = t + 1;
            break;
          }
      }
      m_events->Notifier().Notify(kEventTimeIntervalChanged, property, timeInterval);
      break;
    }
    case eYrelDspEventBleachDone:
      m_shutters->SetBleaching(false);
      UpdateScanState();
      break;
    case eYrelDspEventScanRunning:
      // Takes a unit series from kRunByUnit to kRunning. Without the test, a report from the unit
      // could end an engine-timed series' wait for its start.
      if (!m_softwareTimed || m_phase == kRunByUnit) m_phase = kRunning;
      UpdateScanState();
      break;
    case eYrelDspEventBleachStart:
      UpdateScanState();
      break;
    case eYrelDspEventScanHalted:
      // A series the engine paces halts the unit after every time point and
      // each bleach; only the unit's own series waits for its start again.
      if (!m_softwareTimed && m_phase != kEnded) {
        if (!StartsImmediately()) m_startLatch = 0;
        m_phase = kWaitingForStart;
      }
      UpdateScanState();
      break;
    default:
      break;
  }
}

void CTimeSeriesController::OnTrigger(int number, double time) {
  if (m_softwareTimed && Paused()) return;
  // Several markers may share one input and each adds its own event, whereas the timer loop below
  // stops at the first match. Only an engine-timed series fires the marker outputs from here.
  for (int m = 0; m < m_set->GetMarkerCount(); ++m) {
    if (m_set->GetMarkerTriggerIn(m) != number) continue;
    if (m_softwareTimed) FireSoftwareEvent(kActionTriggerOut, m_set->GetMarkerTriggerOut(m));
    m_events->AddTriggerEvent(time, number - 1);
  }
  if (m_softwareTimed) {
    for (int t = 0; t < m_set->GetTimerCount(); ++t) {
      if (m_set->GetTimerTriggerIn(t) != number) continue;
      const double interval = m_set->GetTimerTimeInterval(t);
      // WaitInterval picks the new value up on its next pass, so the interval already running
      // changes too.
      m_set->SetTimeStageTimeInterval(m_stage, interval);
      FireSoftwareEvent(kActionTriggerOut, m_set->GetTimerTriggerOut(t));
      m_events->Notifier().Notify(kEventTimeIntervalChanged, t + 1, interval);
      break;
    }
    if (!Paused()) {
      if (m_phase == kWaitingForStart && m_set->GetTimeSeriesStartEvent() == eTimeSeriesTrigger &&
          m_set->GetTimeSeriesStartTriggerIn() == number) {
        m_phase = kRunning;
        // The stage's duration counts from the trigger, not from Begin.
        m_phaseTick = GetTickCount();
        m_startTriggerPending = 1;
      } else if (m_phase == kRunning && m_set->GetTimeStageEndEvent(m_stage) == eTimeSeriesTrigger &&
                 m_set->GetTimeStageTriggerIn(m_stage) == number) {
        if (!StartsImmediately()) m_startLatch = 0;
        m_phase = kWaitingForStart;
        // OnTimePoint fires the stage's output at the next boundary between time points, not in
        // the middle of the scan.
        m_stageTriggerPending = 1;
      }
    }
  }
  const int bleach = m_set->GetTimeStageBleachIndex(m_stage);
  if (bleach >= 0 && bleach < m_set->GetBleachCount() && m_set->GetBleachCycles(bleach) >= 0 &&
      m_set->GetBleachTriggerIn(bleach) == number)
    m_bleachPending = 1;
}

// Bleaching outranks a pause, and a pause outranks the rest. After that an engine-timed series is
// judged by m_phase and m_inInterval, a unit series mainly by what the unit reports. The remaining
// seconds are 0 except in an interval wait.
void CTimeSeriesController::UpdateScanState() {
  CEngineLockHold hold(m_lock);
  if (!IsAttached()) return;
  const int startEvent = m_set->GetTimeSeriesStartEvent();
  const int waiting = startEvent == eTimeSeriesClock || startEvent == eTimeSeriesDuration
                          ? eScanStateWaitingForStartTime
                          : eScanStateWaitingForTrigger;
  int state;
  double remaining = 0.0;
  double alarm = 0.0;
  if (m_access->DspIsBleaching()) {
    state = eScanStateBleaching;
  } else if (Paused()) {
    state = eScanStatePause;
  } else if (m_softwareTimed) {
    if (m_phase == kWaitingForStart)
      state = waiting;
    else if (m_inInterval)
      state = eScanStateWaitInterval;
    else
      state = m_phase != kEnded ? eScanStateScanning : eScanStateReady;
    if (state == eScanStateWaitInterval) {
      // The unsigned difference survives the wrap of the tick count: a start at 0xFFFFFF00 and a
      // count of 0x100 give 512 ms, or 0.512 s.
      const double passed = double(DWORD(GetTickCount() - m_intervalStart)) * 0.001;
      remaining = std::max(StageInterval() - passed, 0.0);
    }
  } else if (!m_access->DspIsGrabbing()) {
    state = eScanStateReady;
  } else if (m_phase == kWaitingForStart) {
    state = waiting;
  } else if (!m_access->DspGetWaitTimer(&alarm)) {
    state = m_phase != kEnded ? eScanStateScanning : eScanStateReady;
  } else if (StageInterval() >= kShortestUnitInterval) {
    state = eScanStateWaitInterval;
    remaining = std::max(alarm, 0.0);
  } else {
    // The unit's wait timer runs, but an interval below 0.1 s is reported as scanning.
    state = eScanStateScanning;
  }
  m_events->SetStateValue(remaining);
  m_events->SetScanState(state);
}
