/*
 * Start prepares light path, shutters and scan size hold under the engine lock and then resumes
 * the thread, which bleaches and undoes these settings at its end. Two signals end the wait: the
 * stop request, raised by Stop as well as by the unit's done event, and m_stopped, which Stop
 * alone sets. The thread takes the lock for single hardware calls and sleeps without it, so that
 * Stop can get in between.
 */
#include "scan/engine/BleachWorker.h"

#include <cmath>
#include <string>

#include "interfaces/hardware/YrelDspTypes.h"
#include "platform/base/Clock.h"
#include "scan/engine/EngineLockHold.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/engine/HardwareEventThread.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"

namespace {
constexpr long kBleachWithoutGrab = 16;
constexpr DWORD kFocusPollMs = 10;
constexpr int kFocusPolls = 100;
constexpr double kSmallestOffset = 1e-9;
}  // namespace

CBleachWorker::~CBleachWorker() { EndThread(); }

BOOL CBleachWorker::Start(const CEngineRun& run) {
  if (!run.setup || !run.access || !run.shutters || !run.parameters || !run.model || !run.errors ||
      !run.eventThread)
    return FALSE;
  CEngineLockHold hold(run.lock);
  if (IsRunning()) return FALSE;
  try {
    if (run.access->DspIsGrabbing() || run.access->DspIsBleaching()) return FALSE;
    m_run = run;
    m_lock = run.lock;
    m_stopped = false;
    // The scanning light path of the first track, with the bleach's shutters open.
    if (m_run.setup->SetUpCameraBeamPath() && m_run.shutters->SetBleaching(true)) {
      std::string message;
      if (m_run.setup->WaitForHardwareReady(kReadyTimeoutSeconds, false, &message) && !message.empty())
        m_run.errors->AddWarning(message.c_str());
      m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 1);
      // Resume comes last, because the thread reads m_run and clears the scan size hold itself.
      if (Resume()) return TRUE;
      m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 0);
    }
  } catch (const CHardwareComError&) {
  }
  // The pointer is tested because a hardware call can throw before m_run has been filled.
  if (m_run.shutters) m_run.shutters->SetBleaching(false);
  Clear();
  return FALSE;
}

BOOL CBleachWorker::Stop() {
  if (!m_lock) return TRUE;
  CEngineLockHold hold(m_lock);
  if (!IsRunning() || !m_run.access) return TRUE;
  // Set before the request: a thread woken by the request must already see m_stopped, or it would
  // skip the wait for the unit.
  m_stopped = true;
  RequestStop();
  try {
    return m_run.access->DspStopScan();
  } catch (const CHardwareComError&) {
    return FALSE;
  }
}

void CBleachWorker::OnDspEvent(int eventType, double, int, double) {
  // m_stopped stays false here, so a bleach that finished by itself goes straight on to the focus.
  if (eventType == eYrelDspEventBleachDone) RequestStop();
}

void CBleachWorker::Clear() {
  CRITICAL_SECTION* lock = m_run.lock;
  m_run = CEngineRun{};
  m_run.lock = lock;
}

DWORD CBleachWorker::Run() {
  // Listening begins before the bleach does, so an early done event is not missed. If it fails,
  // the thread has to undo Start's settings here.
  if (!m_run.eventThread || !m_run.eventThread->AddListener(this)) {
    CEngineLockHold hold(m_lock);
    if (m_run.setup) m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 0);
    if (m_run.shutters) m_run.shutters->SetBleaching(false);
    Clear();
    return FALSE;
  }
  BOOL result = FALSE;
  try {
    result = Bleach();
  } catch (const CHardwareComError&) {
    result = FALSE;
  }
  // Must come before Clear, which wipes the pointer to the event thread.
  m_run.eventThread->RemoveListener(this);
  CEngineLockHold hold(m_lock);
  m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 0);
  m_run.shutters->SetBleaching(false);
  Clear();
  return result;
}

BOOL CBleachWorker::MoveFocus(double metres) {
  CEngineLockHold hold(m_lock);
  return m_run.access->FocusMoveToPosition(m_focus, metres);
}

void CBleachWorker::WaitForFocus() {
  // Gives up after 100 polls of 10 ms, about one second, and the caller goes on even if the drive
  // is still busy.
  for (int i = 0; i < kFocusPolls; ++i) {
    {
      CEngineLockHold hold(m_lock);
      if (!m_run.access->IsFocusDriveBusy(m_focus)) return;
    }
    Sleep(kFocusPollMs);
  }
}

void CBleachWorker::WaitForUnitStop() {
  // 5 seconds at 100 ms make 50 polls; after that the thread ends whatever the unit reports.
  const int polls = int(kUnitStopSeconds * 1000 / kPollMs);
  for (int i = 0; i < polls; ++i) {
    {
      CEngineLockHold hold(m_lock);
      if (!m_run.access->DspIsBleaching() && !m_run.access->DspIsGrabbing()) return;
    }
    Sleep(kPollMs);
  }
}

BOOL CBleachWorker::Bleach() {
  double offset = 0.0, saved = 0.0;
  bool moved = false;
  {
    CEngineLockHold hold(m_lock);
    if (m_run.parameters->GetBleachCount() > 0) offset = m_run.parameters->GetBleachPositionZ(0);
    // Offsets up to a nanometre, a missing bleach or a missing focus drive leave the focus alone.
    // Otherwise, with the drive at 0.002 m and an offset of 0.00001 m, the bleach runs at 0.00201
    // m and the drive then returns to 0.002 m.
    if (std::fabs(offset) > kSmallestOffset && m_run.model->GetFocusDriveName(m_focus) && m_focus.GetLength() > 0) {
      if (!m_run.access->FocusGetPosition(m_focus, &saved)) return FALSE;
      moved = true;
    }
  }
  if (moved) {
    if (!MoveFocus(saved + offset)) return FALSE;
    WaitForFocus();
  }
  bool started;
  {
    // Under the lock Stop takes: a bleach stopped before it began never begins.
    CEngineLockHold hold(m_lock);
    started = !m_stopped && m_run.access->DspStartScan(kBleachWithoutGrab) != 0;
  }
  if (started) {
    // The poll also ends the bleach when no done event arrives, at the latest about 100 ms after
    // the unit has left it.
    while (!WaitForStopRequest(kPollMs)) {
      CEngineLockHold hold(m_lock);
      if (!m_run.access->DspIsBleaching()) break;
    }
    if (m_stopped) WaitForUnitStop();
  }
  if (!moved) return started ? TRUE : FALSE;
  // The focus goes back even after a failed start.
  const BOOL back = MoveFocus(saved);
  WaitForFocus();
  // A bleach cut short by Stop still counts as TRUE if it had started and the focus move back was
  // accepted.
  return started && back ? TRUE : FALSE;
}
