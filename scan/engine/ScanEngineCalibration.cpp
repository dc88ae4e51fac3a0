// The scan engine's calibration runs and their cached workers.
#include <new>

#include "platform/base/SectionLock.h"
#include "scan/engine/AutoBrightnessContrastWorker.h"
#include "scan/engine/BiDirectionalShiftWorker.h"
#include "scan/engine/PmtArrayIntensityWorker.h"
#include "scan/engine/ReadBackGrabWorker.h"
#include "scan/engine/ScanEngine.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/engine/EngineJobPort.h"
#include "scan/jobs/IntegratorAdjustmentJob.h"

using yrel::platform::SectionLock;

HRESULT CScanEngine::RunWorker(CEngineThread* worker, CAcquisitionJob* target, std::unique_ptr<CEngineThread> owned,
                               Leftovers& left) {
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  if (!worker) return E_OUTOFMEMORY;
  StopScanEndWatcher();
  // The previous worker has ended, so deleting it waits for nothing.
  if (m_worker == m_ownWorker.get()) m_ownWorker.reset();
  m_worker = nullptr;
  left.series = std::move(m_timeSeries);
  left.drive = std::move(m_zDrive);
  DropJobGroup();
  // A calibration run is a grab like a scan: its group (the run's own job,
  // when it has one) tells it from a bleach and answers its progress.
  m_jobGroup.reset(new (std::nothrow) CJobGroup);
  if (!m_jobGroup || (target && !m_jobGroup->AddJob(target))) return E_OUTOFMEMORY;
  if (owned) m_ownWorker = std::move(owned);
  worker->Notifier().SetParent(&m_notifier);
  m_worker = worker;
  if (worker->Start(MakeRun(target))) return S_OK;
  // A worker made for this start goes at once; a cached one stays.
  if (m_worker == m_ownWorker.get()) m_ownWorker.reset();
  m_worker = nullptr;
  return E_FAIL;
}

HRESULT CScanEngine::StartAutoBiDirectionalShiftCorrection(LONG track, LONG detector) {
  Leftovers left;
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  std::unique_ptr<CEngineThread> worker(new (std::nothrow) CBiDirectionalShiftWorker(track, detector));
  CEngineThread* made = worker.get();
  return RunWorker(made, nullptr, std::move(worker), left);
}

HRESULT CScanEngine::StartCalibrationReadBackGrab(LONG average, BOOL) {
  Leftovers left;
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  CReadBackGrabWorker* worker = GetReadBackGrabWorker();
  if (worker) worker->SetAverage(average);
  return RunWorker(worker, nullptr, nullptr, left);
}

HRESULT CScanEngine::StartPmtArrayIntensityScan(double centerWavelength) {
  Leftovers left;
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  CPmtArrayIntensityWorker* worker = GetPmtArrayWorker();
  // Each run its own job: nothing of the last run's job carries over. The
  // last group, which knew the old job, goes first.
  DropJobGroup();
  m_privateJob.reset(new (std::nothrow) CImageAcquisitionJob);
  if (!worker || !m_privateJob) return E_OUTOFMEMORY;
  worker->SetCenterWavelength(centerWavelength);
  return RunWorker(worker, m_privateJob.get(), nullptr, left);
}

HRESULT CScanEngine::StartAutoBrightnessContrastAdjustment(LONG track, LONG detector) {
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  StopScanEndWatcher();
  // The last adjustment has ended: deleting it waits for nothing.
  if (m_worker == m_autoBc.get()) m_worker = nullptr;
  m_autoBc.reset(new (std::nothrow) CAutoBrightnessContrastWorker(track, detector));
  if (!m_autoBc) return E_OUTOFMEMORY;
  // The bound images' jobs see the adjustment scans.
  return StartScan(m_autoBc.get(), FALSE);
}

HRESULT CScanEngine::StartIntegratorAdjustment(double pixelPeriod, double ratio, LONG mode, double* integrationTime) {
  if (!integrationTime) return E_INVALIDARG;
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  CIntegratorAdjustmentJob* job = GetIntegratorWorker();
  if (!job) return E_OUTOFMEMORY;
  job->SetRequest(pixelPeriod, ratio, mode);
  if (!job->Start(m_jobPort.get(), m_access.get(), m_model.get())) return E_FAIL;
  *integrationTime = job->GetIntegrationTime();
  return S_OK;
}

CIntegratorAdjustmentJob* CScanEngine::GetIntegratorWorker() {
  SectionLock hold(m_lock);
  if (!m_integrator) m_integrator.reset(new (std::nothrow) CIntegratorAdjustmentJob);
  return m_integrator.get();
}

HRESULT CScanEngine::GetIntegratorAdjustmentResult(double* average) {
  if (!average) return E_INVALIDARG;
  CIntegratorAdjustmentJob* job = GetIntegratorWorker();
  if (!job) return E_OUTOFMEMORY;
  *average = job->GetAverage();
  return S_OK;
}

HRESULT CScanEngine::StartPrivateScan(std::unique_ptr<CEngineThread> worker, CAcquisitionJob* target) {
  Leftovers left;
  SectionLock hold(m_lock);
  CEngineThread* made = worker.get();
  return RunWorker(made, target, std::move(worker), left);
}

BOOL CScanEngine::IsWorkerRunning(const CEngineThread* worker) {
  SectionLock hold(m_lock);
  return worker && m_worker == worker && m_worker->IsRunning();
}

BOOL CScanEngine::StartScanEndWatcher() {
  SectionLock hold(m_lock);
  if (!m_watcher) return FALSE;
  StopScanEndWatcher();
  m_watched = m_worker;
  return m_watcher->Resume();
}

void CScanEngine::StopScanEndWatcher() {
  if (!m_watcher) return;
  // It never takes the engine lock, so it ends at once, also while a
  // caller holds that lock.
  m_watcher->Stop(5000);
  m_watched = nullptr;
}

CReadBackGrabWorker* CScanEngine::GetReadBackGrabWorker() {
  SectionLock hold(m_lock);
  if (!m_readBackGrab) m_readBackGrab.reset(new (std::nothrow) CReadBackGrabWorker);
  return m_readBackGrab.get();
}

CPmtArrayIntensityWorker* CScanEngine::GetPmtArrayWorker() {
  SectionLock hold(m_lock);
  if (!m_pmtArray) m_pmtArray.reset(new (std::nothrow) CPmtArrayIntensityWorker);
  return m_pmtArray.get();
}
