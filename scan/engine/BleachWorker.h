#pragma once
// CBleachWorker: a bleach without acquisition, run when the engine is asked
// to bleach while nothing scans. Start sets the hardware up for the first
// track, opens the shutters the bleach needs and holds the scan size; the
// thread moves the focus by bleach 0's focus offset (BleachPositionZ),
// lets the electronics unit bleach until it is done, a done event comes or
// Stop stops the unit, and moves the focus back. After a Stop the thread
// ends only once the unit says it has left the bleach (or after
// kUnitStopSeconds): until then the engine counts it running, so a scan
// started after the stop is not turned down by a unit still winding down.
//
// Owner: the engine (its current worker). Threads: Start and Stop on the
// client's thread under the engine lock; Run on the worker's thread;
// OnDspEvent on the hardware event thread, which only asks for the stop.
#include <atomic>

#include "dataserver/foundation/SafeString.h"
#include "scan/engine/DspEventListener.h"
#include "scan/engine/EngineThread.h"

class CBleachWorker : public CEngineThread, public IDspEventListener {
 public:
  // Milliseconds between looks at the unit while it bleaches.
  static constexpr DWORD kPollMs = 100;
  // Seconds the start waits for busy devices before it warns and bleaches.
  static constexpr double kReadyTimeoutSeconds = 6.0;
  // Seconds a stopped bleach waits for the unit to leave it.
  static constexpr double kUnitStopSeconds = 5.0;

  ~CBleachWorker() override;

  BOOL Start(const CEngineRun& run) override;
  // Stops the unit's bleach (one not yet begun never begins); the thread
  // ends once the unit has stopped. TRUE when nothing runs.
  BOOL Stop() override;
  BOOL Finish() override { return TRUE; }
  void OnDspEvent(int eventType, double eventTime, int origin, double timeInterval) override;

 protected:
  DWORD Run() override;

 private:
  BOOL Bleach();
  BOOL MoveFocus(double metres);
  void WaitForFocus();
  void WaitForUnitStop();
  void Clear();

  CEngineRun m_run;
  CRITICAL_SECTION* m_lock = nullptr;  // the engine's, kept after a run
  CSafeString m_focus;
  std::atomic<bool> m_stopped{false};  // Stop stopped the unit (not its done event)
};
