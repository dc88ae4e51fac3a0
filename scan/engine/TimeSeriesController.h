#pragma once
// CTimeSeriesController: runs the time series of a scan whose current set
// has ScanTimeSeries. It waits for the series' start event, advances the
// time stages on their end events, fires the trigger outputs of the start,
// stages, timers, markers and bleaches as software events of the
// electronics unit, runs a stage's bleach, paces the time points with the
// stage interval when the engine paces the series (software-timed), closes
// the laser shutters during long intervals, and reports the scan state.
// Hardware-timed series are run by the unit; the controller starts it and
// relays its events.
//
// Owner: the engine, one per scan with a time series. Threads: the scan
// worker (Prepare, Begin, Resume, OnTimePoint, End), the controller's own
// thread (start and stage end events, the state every 100 ms), the hardware
// event thread (OnDspEvent) and the client's through the engine. Every
// decision is taken under the engine lock; waits happen outside it; the
// request flags are taken with exchanges so one thread consumes each.
#include <atomic>
#include <functional>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/CriticalSection.h"
#include "scan/engine/DspEventListener.h"
#include "scan/engine/ScanThread.h"

class CHardwareAccess;
class CHardwareEventThread;
class CLaserShutterControl;
class CScanHardwareModel;
class CScanParameterSet;
class CScanSetup;
class CZDrive;

class CTimeSeriesController : public CScanThread, public IDspEventListener {
 public:
  enum EPhase { kEnded = 0, kWaitingForStart = 2, kRunning = 3, kRunByUnit = 4 };
  // Software event actions of the electronics unit.
  enum EAction { kActionScanGo = 2, kActionBleachGo = 16, kActionTriggerOut = 32 };
  // The client event of a changed time interval.
  static constexpr int kEventTimeIntervalChanged = 12;
  // Polling periods, milliseconds.
  static constexpr DWORD kThreadPollMs = 100;
  static constexpr DWORD kWorkerPollMs = 10;

  CTimeSeriesController();
  ~CTimeSeriesController() override;

  // FALSE when already attached or an object other than the Z drive is missing.
  BOOL Attach(CScanParameterSet* set, CScanSetup* setup, const CScanHardwareModel* model, CHardwareAccess* access,
              CLaserShutterControl* shutters, CHardwareEventThread* events, CZDrive* zDrive, CRITICAL_SECTION* lock);
  // The local time as an automation date; tests give their own.
  void SetLocalTimeSource(std::function<double()> now) { m_localNow = std::move(now); }

  BOOL SetPause(BOOL pause);
  BOOL Prepare();
  // Before the hardware starts; FALSE stops the scan.
  BOOL Begin();
  // After the hardware started (hides the thread base's Resume); FALSE stops the scan.
  BOOL Resume();
  // After time point `index` (1-based) completed; FALSE stops the scan.
  BOOL OnTimePoint(int index);
  void End(int index);
  BOOL TriggerBleach();
  BOOL ActivateTimer(int timer);
  BOOL ActivateMarker(int marker);
  void OnDspEvent(int eventType, double eventTime, int origin, double timeInterval) override;
  void UpdateScanState();

  int GetPhase() const { return m_phase; }
  int GetCurrentStage() const { return m_stage; }
  BOOL IsSoftwareTimed() const { return m_softwareTimed; }
  BOOL AreShuttersOpen() const { return m_shuttersOpen; }
  // GetTickCount has passed tick by the seconds (none when negative); right
  // across the 32-bit wrap of the tick count.
  static bool TicksElapsed(DWORD tick, double seconds);
  // The time of day of date on the start date's day, or on the next day
  // when it is not later than the start's time of day, has come.
  bool ClockReached(double date) const;

 protected:
  DWORD Run() override;

 private:
  bool IsAttached() const;
  bool StartsImmediately() const;
  int FirstUsedStage(int from) const;
  // The stage's bleach index when that bleach has a region; -1 otherwise.
  int StageBleach() const;
  int StageBleachStartIndex() const;
  int StageBleachPeriod() const;
  BOOL FireSoftwareEvent(long actions, int pin);
  BOOL StartSeries();
  BOOL NextStage();
  void EndSeries();
  void StartInterval();
  void StartIntervalIfPause();
  void StartIntervalNow();
  BOOL WaitInterval();
  BOOL RunBleach();
  BOOL RunBleachSteps();
  void OnTrigger(int number, double time);
  // Waits in 10 ms steps while paused; FALSE on a stop request.
  BOOL WaitWhilePaused();
  bool SeriesEnded();
  bool Paused() const { return m_paused == 1; }
  double StageInterval() const;
  // Polls a busy flag every 10 ms outside the lock, at most 100 times.
  template <typename Busy>
  void WaitWhileBusy(Busy busy);

  CRITICAL_SECTION* m_lock = nullptr;
  CScanParameterSet* m_set = nullptr;
  CHardwareAccess* m_access = nullptr;
  CScanSetup* m_setup = nullptr;
  const CScanHardwareModel* m_model = nullptr;
  CLaserShutterControl* m_shutters = nullptr;
  CHardwareEventThread* m_events = nullptr;
  CZDrive* m_zDrive = nullptr;
  std::function<double()> m_localNow;

  LONG m_startLatch = 0;
  LONG m_paused = -1;  // unknown until first sent
  BOOL m_shuttersOpen = FALSE;
  std::atomic<LONG> m_startTriggerPending{0}, m_stageTriggerPending{0}, m_bleachPending{0},
      m_startTriggerAfterPause{0};
  DWORD m_intervalStart = 0;
  BOOL m_inInterval = FALSE;
  int m_stage = 0;
  int m_lastStageTriggerIndex = -1;
  BOOL m_prepared = FALSE;
  BOOL m_softwareTimed = TRUE;
  double m_startDate = 0.0;
  double m_lastInterval = 0.0;
  DWORD m_phaseTick = 0;
  std::atomic<int> m_phase{kEnded};
};
