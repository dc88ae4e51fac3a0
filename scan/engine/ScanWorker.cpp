#include "scan/engine/ScanWorker.h"

#include <string>

#include "interfaces/hardware/IYrelDsp.h"
#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"
#include "scan/automation/ScanSetupOperations.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;
using yrel::scan::queries::IsSinglePassScan;

namespace {
constexpr long kFlagContinuous = 1;
constexpr long kFlagReadBack = 4;
constexpr long kFlagUseRoiDescription = 8;
constexpr long kFlagUnderEventControl = 256;
constexpr DWORD kIdleSleepMs = 10;
}  // namespace

CScanWorker::~CScanWorker() { EndThread(); }

BOOL CScanWorker::Start(const CEngineRun& run) {
  try {
    return Prepare(run);
  } catch (const CHardwareComError&) {
    if (m_run.shutters) m_run.shutters->SetScanning(false);
    if (m_run.setup) m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 0);
    Clear();
    return FALSE;
  }
}

BOOL CScanWorker::Prepare(const CEngineRun& run) {
  if (!run.target || !run.setup || !run.parameters || !run.model || !run.access) return FALSE;
  if (IsRunning()) return FALSE;
  if (run.access->DspIsGrabbing() || run.access->DspIsBleaching()) return FALSE;
  m_run = run;
  m_lock = run.lock;
  m_dataComplete = FALSE;
  if (!SetUpFirstTrack()) {
    Clear();
    return FALSE;
  }
  if (m_run.shutters && !m_run.shutters->SetScanning(true)) {
    m_run.shutters->SetScanning(false);
    Clear();
    return FALSE;
  }
  WarnOfUnreadyHardware();
  // Changes of the scan's parameters stay pending while it runs.
  m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 1);
  if (!Resume()) {
    if (m_run.shutters) m_run.shutters->SetScanning(false);
    m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 0);
    Clear();
    return FALSE;
  }
  return TRUE;
}

void CScanWorker::ReleaseScanHold() {
  if (!m_run.setup || m_run.setup->LockFlags().Set(EScanLock::kHoldScanSize, 0) == 0) return;
  if (m_run.apply) m_run.apply->ApplyScanParameters();
}

// The scan field is on the hardware already (the apply steps sent it): the
// first acquired track is what is left.
BOOL CScanWorker::SetUpFirstTrack() { return m_run.setup->SetUpTrack(0) ? TRUE : FALSE; }

void CScanWorker::WarnOfUnreadyHardware() {
  if (!m_run.errors) return;
  std::string message;
  if (!m_run.setup->CheckPinholesAdjusted(&message) && !message.empty()) m_run.errors->AddWarning(message.c_str());
  message.clear();
  if (m_run.setup->WaitForHardwareReady(kReadyTimeoutSeconds, false, &message) && !message.empty())
    m_run.errors->AddWarning(message.c_str());
}

BOOL CScanWorker::Stop() {
  if (!m_lock) return TRUE;
  SectionLock hold(*m_lock);
  return IsRunning() ? RequestStop() : TRUE;
}

BOOL CScanWorker::Finish() {
  if (!m_lock) return TRUE;
  SectionLock hold(*m_lock);
  if (IsRunning() && m_run.target) m_run.target->RequestStop();
  return TRUE;
}

void CScanWorker::Clear() {
  CRITICAL_SECTION* lock = m_run.lock;
  m_run = CEngineRun{};
  m_run.lock = lock;
}

BOOL CScanWorker::ComputeStartFlags(long* flags) {
  if (!flags || !m_run.parameters || !m_run.target || !m_run.model) return FALSE;
  const CScanParameterSet* set = m_run.parameters;
  bool single = IsSinglePassScan(set, m_run.model) != 0;
  bool roi = m_run.target->UsesScanRegions() && set->GetScanUseScanRois();
  // No time-series controller runs here, so the sequence is the continuous bit alone.
  long sequence = m_run.continuous ? kFlagContinuous : 0;
  long result = 0;
  switch (set->GetScanScanMode()) {
    case eScanModePoint: case eScanModeLine: case eScanModeSpline:
      result = single ? sequence : 0;
      break;
    case eScanModeSplineReadBack: case eScanModeReadBack:
      result = kFlagReadBack | (single ? sequence : 0);
      break;
    case eScanModeFrame:
      result = (single ? sequence : 0) | (roi ? kFlagUseRoiDescription : 0);
      break;
    default:
      // Z drives and stacks need parts not built yet.
      return FALSE;
  }
  *flags = result;
  return TRUE;
}

DWORD CScanWorker::Run() {
  BOOL result = GrabLoop();
  if (m_run.shutters) m_run.shutters->SetScanning(false);
  if (m_lock) {
    SectionLock hold(*m_lock);
    ReleaseScanHold();
    Clear();
  }
  return result;
}

BOOL CScanWorker::GrabLoop() {
  CHardwareAccess* access = m_run.access;
  CAcquisitionJob* jobs = m_run.target;
  if (!access || !m_run.model || !jobs || !m_run.parameters) return FALSE;
  long flags = 0;
  bool ranOut = false;
  bool started;
  {
    SectionLock hold(*m_lock);
    started = jobs->Start(m_run.continuous) != 0;
  }
  try {
    if (started && ComputeStartFlags(&flags) && access->DspStartScan(flags)) {
      for (;;) {
        bool working = access->DspIsGrabbing() != 0;
        long bytes = 0;
        if (!ProcessNextBuffer(&bytes)) break;
        if (bytes > 0 && jobs->GetProgressY() == 0 && !m_dataComplete && !RestartScan(flags)) break;
        if (bytes == 0 && !working) {
          ranOut = true;
          break;
        }
        if (WaitForStopRequest(0)) break;
      }
    }
  } catch (const CHardwareComError&) {
    ranOut = false;
  }
  // A failing stop still releases every buffer and stops the jobs.
  BOOL stopped = TRUE;
  try {
    if (!ranOut) {
      stopped = access->DspStopScan();
      Drain();
    }
    access->DspCleanupEventBuffer();
    access->DspCleanupTimestampBuffer();
  } catch (const CHardwareComError&) {
    stopped = FALSE;
  }
  if (started) jobs->Stop();
  return stopped;
}

void CScanWorker::Drain() {
  CHardwareAccess* access = m_run.access;
  DWORD begin = GetTickCount();
  while (GetTickCount() - begin < kDrainTimeoutMs) {
    bool working = access->DspIsGrabbing() != 0;
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    BOOL error = FALSE;
    bool released = false;
    if (access->DspWaitForNextGrabBuffer(0.0, &bytes, &data, &stamps, &handle, &error)) {
      access->DspReleaseGrabBuffer(handle);
      released = true;
    }
    if (released) continue;
    if (!working) return;
    Sleep(kIdleSleepMs);
  }
}

BOOL CScanWorker::RestartScan(long flags) {
  if (!m_run.target || !m_run.parameters || !m_run.model || !m_run.access) return FALSE;
  CAcquisitionJob* jobs = m_run.target;
  bool inside = jobs->GetProgressZ() != 0 || jobs->GetProgressAverage() != 0 || jobs->GetProgressTrack() != 0;
  if (!m_run.continuous && (!inside || jobs->GetProgressCycle() > 0)) return TRUE;
  if (IsSinglePassScan(m_run.parameters, m_run.model)) return TRUE;
  return m_run.access->DspStartScan(flags & ~kFlagUnderEventControl);
}

BOOL CScanWorker::ProcessNextBuffer(long* bytes) {
  CHardwareAccess* access = m_run.access;
  *bytes = 0;
  long valid = 0, stampCount = 0, handle = 0;
  void* data = nullptr;
  BOOL error = FALSE;
  if (!access->DspWaitForNextGrabBuffer(kBufferWaitSeconds, &valid, &data, &stampCount, &handle, &error))
    return error ? FALSE : TRUE;
  bool ok = true;
  long waiting = 0;
  if (!access->DspGetNumberTimestamps(&waiting)) ok = false;
  if (ok && static_cast<long>(m_stamps.size()) < waiting) m_stamps.resize(waiting);
  if (ok && static_cast<long>(m_stamps.size()) < stampCount) m_stamps.resize(stampCount);
  if (ok && stampCount > 0 && !access->DspRemoveTimestamps(m_stamps.data(), stampCount)) ok = false;
  if (ok && !m_dataComplete) {
    if (m_run.target->ProcessGrabBuffer(data, valid, m_stamps.data(), stampCount) && m_run.target->IsFinished()) {
      m_dataComplete = TRUE;
      access->DspStopScan();
    }
  }
  access->DspReleaseGrabBuffer(handle);
  *bytes = valid;
  return ok && !error;
}
