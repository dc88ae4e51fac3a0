/*
 * Lets a job that runs scans of its own drive the engine. The job picks its destination, then asks
 * for a scan, which wraps that destination in a fresh image acquisition job and hands it to a new
 * worker. The calling thread polls until that worker has ended, then reads the outcome from the
 * job. The destination stays set for further scans until the job reports its end.
 */
#include "scan/engine/EngineJobPort.h"

#include <new>

#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"
#include "scan/engine/ScanEngine.h"
#include "scan/engine/ScanWorker.h"
#include "scan/jobs/ImageAcquisitionJob.h"

using yrel::platform::SectionLock;

namespace {
EScanLock LockOf(IScanJobEngine::EngineLock lock) {
  switch (lock) {
    case IScanJobEngine::kLockAll: return EScanLock::kLockAll;
    case IScanJobEngine::kLockScanSize: return EScanLock::kScanSize;
    case IScanJobEngine::kLockRotation: return EScanLock::kRotation;
    case IScanJobEngine::kLockTimeSeries: return EScanLock::kTimeSeries;
  }
  // A value outside the enumeration takes the lock over everything, the widest choice.
  return EScanLock::kLockAll;
}
}  // namespace

CEngineJobPort::CEngineJobPort(CScanEngine& engine) : m_engine(engine) {}

CEngineJobPort::~CEngineJobPort() = default;

CScanParameterSet* CEngineJobPort::GetScanParameters() {
  CScanSetup* setup = m_engine.GetSetup();
  return setup ? &setup->EditSet() : nullptr;
}

CScanParameterSet* CEngineJobPort::GetRunningScanParameters() {
  CScanSetup* setup = m_engine.GetSetup();
  return setup ? &setup->RunningSet() : nullptr;
}

BOOL CEngineJobPort::SetEngineLockFlag(EngineLock lock, BOOL value) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  return setup && setup->SetLock(LockOf(lock), value ? 1 : 0) != 0;
}

BOOL CEngineJobPort::SetJobFlag(BOOL value) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  return setup && setup->HoldAll(value ? 1 : 0) != 0;
}

// Refused while the engine scans, so the destination of a scan under way is not exchanged.
BOOL CEngineJobPort::SetJobDestination(CScanDestination* destination) {
  SectionLock hold(*m_engine.GetLock());
  if (m_engine.IsScanning()) return FALSE;
  m_destination = destination;
  return TRUE;
}

BOOL CEngineJobPort::ComputeIntegrationTime(double* integrationTime, double pixelPeriod, int samplesPerLine) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  // The set-up also yields a ratio and a sample time; both are dropped here.
  double ratio = 0, sample = 0;
  return setup && integrationTime &&
         setup->ComputeIntegrationTime(integrationTime, &ratio, &sample, pixelPeriod, samplesPerLine) != 0;
}

BOOL CEngineJobPort::RunJobScan() {
  const CEngineThread* running = nullptr;
  {
    SectionLock hold(*m_engine.GetLock());
    if (!m_destination || m_engine.IsScanning()) return FALSE;
    std::unique_ptr<CEngineThread> worker(new (std::nothrow) CScanWorker);
    m_job.reset(new (std::nothrow) CImageAcquisitionJob);
    if (!worker || !m_job || !m_job->SetDestinationImage(m_destination) || !m_job->SetSetup(m_engine.GetSetup()))
      return FALSE;
    // Taken before the move, which leaves worker empty; the wait below needs it to tell this
    // worker from others.
    running = worker.get();
    if (FAILED(m_engine.StartPrivateScan(std::move(worker), m_job.get()))) return FALSE;
  }
  while (m_engine.IsWorkerRunning(running)) Sleep(kPollMs);
  // m_job still holds the job after the worker has ended, so an aborted scan can be told from a
  // finished one.
  return m_job->IsFinished() ? TRUE : FALSE;
}

void CEngineJobPort::OnJobScanEnd() {
  SectionLock hold(*m_engine.GetLock());
  m_destination = nullptr;
}
