// The scan engine's starts, stops and progress.
#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/base/SectionLock.h"
#include "scan/engine/BleachWorker.h"
#include "scan/engine/ScanEngine.h"
#include "scan/engine/ScanWorker.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/jobs/MeanOfRoisJob.h"
#include "scan/jobs/ReadBackJob.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/jobs/SplineImageAcquisitionJob.h"
#include "scan/jobs/SplineReadBackJob.h"

using yrel::platform::SectionLock;

// Success with an empty job means the slot takes no part in this mode, which StartScan skips; a
// region-mean slot in a line scan is such a case. An image slot must have a job, so an unknown
// mode is an error there. The job is emptied first, so a failure cannot leave an old one behind.
HRESULT CScanEngine::MakeSlotJob(const CDestinationSlot& slot, int mode, std::unique_ptr<CAcquisitionJob>& job) {
  job.reset();
  if (slot.type == eDestinationImageTypeXYZT) {
    // Point, line, z-scan, frame and stack scans: one image job each.
    if (mode >= eScanModePoint && mode <= eScanModeStackScanner) {
      job.reset(new (std::nothrow) CImageAcquisitionJob);
      return job ? S_OK : E_OUTOFMEMORY;
    }
    if (mode == eScanModeReadBack) {
      job.reset(new (std::nothrow) CReadBackJob);
      return job ? S_OK : E_OUTOFMEMORY;
    }
    if (mode == eScanModeSplineReadBack) return MakeSplineReadBackJob(job);
    if (mode >= eScanModeSpline && mode <= eScanModeZSplineScanner) {
      // Lines follow the measured path once a read-back grab has measured one.
      std::unique_ptr<CSplineImageAcquisitionJob> spline(new (std::nothrow) CSplineImageAcquisitionJob);
      if (!spline) return E_OUTOFMEMORY;
      // The calibration object is created on first request, so its existence says nothing about a
      // measurement. The position count decides: with 0 positions the job is still made, but
      // without a calibration.
      CReadBackCalibration* calibration = GetReadBackCalibration();
      if (calibration && calibration->GetPositionCount() > 0 && !spline->SetReadBackCalibration(calibration))
        return E_UNEXPECTED;
      job = std::move(spline);
      return S_OK;
    }
    return E_UNEXPECTED;
  }
  // Frames and stacks: region means.
  if (slot.type == eDestinationImageMeanOfRois && mode >= eScanModeFrame && mode <= eScanModeStackScanner) {
    job.reset(new (std::nothrow) CMeanOfRoisJob);
    return job ? S_OK : E_OUTOFMEMORY;
  }
  return S_OK;
}

// Bound to the read-back calibration, with the turn-around samples of the
// scan field at zoom 1 and its metres per DAC step.
HRESULT CScanEngine::MakeSplineReadBackJob(std::unique_ptr<CAcquisitionJob>& job) {
  CReadBackCalibration* calibration = GetReadBackCalibration();
  std::unique_ptr<CSplineReadBackJob> made(new (std::nothrow) CSplineReadBackJob);
  if (!calibration || !made) return E_OUTOFMEMORY;
  const CScanParameterSet& set = m_setup->RunningSet();
  CScanFieldRequest request;
  request.pixelsX = set.GetScanDimensionX();
  request.lines = 0;
  CScanFieldGeometry field;
  // The steps are divisors below, so a zero or negative step has to be refused here.
  if (!m_setup->ComputeScanField(request, &field) || field.stepX <= 0 || field.stepY <= 0) return E_FAIL;
  // Only x is oversampled. A pixel of 0.2 µm spanning 4 DAC steps at oversampling 2 gives 0.2 / (4
  // * 2) = 0.025 µm per step, while the same pixel and step in y give 0.05 µm.
  const double scaleX = field.pixelSizeX / (field.stepX * double(field.oversampling));
  const double scaleY = field.pixelSizeY / field.stepY;
  if (!made->SetReadBackCalibration(calibration) || !made->SetDeadSamples(int(field.turnAround), int(field.turnAround)) ||
      !made->SetScaleFactors(scaleY, scaleX))
    return E_FAIL;
  job = std::move(made);
  return S_OK;
}

// Builds one job per bound slot, then the z drive and time series, and hands them all to a worker
// as one run. A null worker makes the engine create and own a CScanWorker. A failure on the way
// leaves m_worker null, so the engine counts as not scanning and the next start clears the partly
// built objects.
HRESULT CScanEngine::StartScan(CEngineThread* worker, BOOL continuous) {
  // The last scan's series and drive go after the lock is left: the
  // series' thread may still want the lock on its way out.
  std::unique_ptr<CTimeSeriesController> lastSeries;
  std::unique_ptr<CZDrive> lastDrive;
  // Has to stay below the two pointers: locals are destroyed in reverse order, so the lock is
  // released before either old object is deleted.
  SectionLock hold(m_lock);
  if (IsScanning() || !m_setup) return E_ACCESSDENIED;
  StopScanEndWatcher();
  CScanParameterSet& set = m_setup->RunningSet();
  // The previous worker has ended (not scanning), so deleting it waits for nothing.
  if (m_worker == m_ownWorker.get()) m_ownWorker.reset();
  m_worker = nullptr;
  lastSeries = std::move(m_timeSeries);
  lastDrive = std::move(m_zDrive);
  DropJobGroup();
  m_jobGroup.reset(new (std::nothrow) CJobGroup);
  if (!m_jobGroup) return E_OUTOFMEMORY;
  int mode = set.GetScanScanMode();
  int added = 0;
  for (auto& slotPointer : m_destinations) {
    if (!slotPointer || !slotPointer->binding) continue;
    CDestinationSlot& slot = *slotPointer;
    std::unique_ptr<CAcquisitionJob> job;
    HRESULT hr = MakeSlotJob(slot, mode, job);
    if (FAILED(hr)) return hr;
    if (!job) continue;  // no job for this kind of slot in this mode
    // Set before the count goes up, so it is the index of the job about to be adopted: a
    // region-mean job followed by an image job makes 1 current. With several image slots the last
    // one wins.
    if (slot.type == eDestinationImageTypeXYZT) m_jobGroup->SetCurrentJob(added);
    // The move below empties the unique_ptr, so the address is taken first. The group owns the
    // job; slot.job only borrows it, which is why DropJobGroup clears it.
    CAcquisitionJob* made = job.get();
    if (!m_jobGroup->AdoptJob(std::move(job))) return E_OUTOFMEMORY;
    ++added;
    slot.job = made;
    if (!made->SetDestinationImage(slot.binding.get()) || !made->SetSetup(m_setup.get())) return E_UNEXPECTED;
    if (slot.channelMap && !made->SetChannelMap(*slot.channelMap)) return E_UNEXPECTED;
  }
  HRESULT hr = MakeScanParts(set);
  if (FAILED(hr)) return hr;
  // Remembered because worker is overwritten below; a failed start deletes only a worker made
  // here.
  bool own = worker == nullptr;
  if (own) {
    m_ownWorker.reset(new (std::nothrow) CScanWorker);
    if (!m_ownWorker) return E_OUTOFMEMORY;
    worker = m_ownWorker.get();
  }
  worker->Notifier().SetParent(&m_notifier);
  m_worker = worker;
  CEngineRun run = MakeRun(m_jobGroup.get());
  // MakeRun leaves these three to the caller. The series and drive are borrowed from the engine,
  // which replaces them only in a start that finds no scan running.
  run.continuous = continuous ? TRUE : FALSE;
  run.timeSeries = m_timeSeries.get();
  run.zDrive = m_zDrive.get();
  if (worker->Start(run)) return S_OK;
  if (own) m_ownWorker.reset();
  m_worker = nullptr;
  return E_FAIL;
}

// During a scan the bleach is passed to its time series, and a scan without one refuses it.
// Otherwise a bleach worker of the engine's own is started, after the last scan's jobs, series and
// drive have been taken away.
HRESULT CScanEngine::StartBleach() {
  std::unique_ptr<CTimeSeriesController> lastSeries;
  std::unique_ptr<CZDrive> lastDrive;
  SectionLock hold(m_lock);
  if (IsScanning()) {
    if (!m_timeSeries) return E_ACCESSDENIED;
    return m_timeSeries->TriggerBleach() ? S_OK : E_UNEXPECTED;
  }
  if (!m_setup) return E_UNEXPECTED;
  StopScanEndWatcher();
  // No job group exists during a bleach run, so IsGrabbing is FALSE and the progress calls give
  // their empty values while IsScanning is TRUE.
  DropJobGroup();
  if (m_worker == m_ownWorker.get()) m_ownWorker.reset();
  m_worker = nullptr;
  lastSeries = std::move(m_timeSeries);
  lastDrive = std::move(m_zDrive);
  m_ownWorker.reset(new (std::nothrow) CBleachWorker);
  if (!m_ownWorker) return E_OUTOFMEMORY;
  m_ownWorker->Notifier().SetParent(&m_notifier);
  m_worker = m_ownWorker.get();
  // A worker that does not start stays current and idle.
  return m_worker->Start(MakeRun(nullptr)) ? S_OK : E_FAIL;
}

// Clears the slots' borrowed job pointers before the group that owns the jobs is deleted. Callers
// may hold the lock already: a critical section can be entered again by the thread that owns it.
void CScanEngine::DropJobGroup() {
  SectionLock hold(m_lock);
  for (auto& slot : m_destinations)
    if (slot) slot->job = nullptr;
  m_jobGroup.reset();
}

// Fills a run with borrowed pointers; the engine stays the owner, so it must keep these objects
// until the worker has ended. The worker also gets the engine's own lock, so both guard the run
// with the same one.
CEngineRun CScanEngine::MakeRun(CAcquisitionJob* target) {
  CEngineRun run;
  run.target = target;
  run.setup = m_setup.get();
  run.parameters = m_setup ? &m_setup->RunningSet() : nullptr;
  run.model = m_model.get();
  run.access = m_access.get();
  run.shutters = m_shutters.get();
  run.errors = m_errors.get();
  run.eventThread = m_eventThread.get();
  run.lock = &m_lock;
  return run;
}

HRESULT CScanEngine::MakeScanParts(CScanParameterSet& set) {
  // The drive comes before the series because the series is attached to it. A null drive is normal
  // in a mode that does not move z, and counts as out of memory in one that does.
  m_zDrive = CZDrive::Create(set.GetScanScanMode());
  if (CZDrive::MovesInMode(set.GetScanScanMode()) && !m_zDrive) return E_OUTOFMEMORY;
  if (m_zDrive && !m_zDrive->Attach(&set, m_access.get(), m_model.get(), &m_lock)) return E_UNEXPECTED;
  // The member stays null here, as StartScan has already moved the last series out of it.
  if (!set.GetScanTimeSeries()) return S_OK;
  m_timeSeries.reset(new (std::nothrow) CTimeSeriesController);
  if (!m_timeSeries) return E_OUTOFMEMORY;
  if (!m_timeSeries->Attach(&set, m_setup.get(), m_model.get(), m_access.get(), m_shutters.get(),
                            m_eventThread.get(), m_zDrive.get(), &m_lock))
    return E_UNEXPECTED;
  // The client's pause holds from the start.
  return m_timeSeries->SetPause(m_pause) ? S_OK : E_UNEXPECTED;
}

// The engine keeps one calibration across scans and gives the same object to spline read-back and
// spline image jobs, which is how a measured path reaches a later scan. Null means that the
// allocation failed.
CReadBackCalibration* CScanEngine::GetReadBackCalibration() {
  SectionLock hold(m_lock);
  if (!m_readBack) m_readBack.reset(new (std::nothrow) CReadBackCalibration);
  return m_readBack.get();
}

HRESULT CScanEngine::GetNoodleLength(double* length) {
  if (!length) return E_INVALIDARG;
  SectionLock hold(m_lock);
  // Does not create the calibration: until something has asked for one, there is no length to
  // give.
  if (!m_readBack) return E_FAIL;
  *length = m_readBack->GetPathLength();
  return S_OK;
}

// The lock covers only the reading of the pointer. The next StartScan or StartBleach may delete
// the object, so callers must not keep it across a start.
CTimeSeriesController* CScanEngine::GetTimeSeries() {
  SectionLock hold(m_lock);
  return m_timeSeries.get();
}

CZDrive* CScanEngine::GetZDrive() {
  SectionLock hold(m_lock);
  return m_zDrive.get();
}

// Having no worker counts as success. With a CScanWorker this only requests the stop, so the scan
// may still be running on return.
HRESULT CScanEngine::Stop() {
  SectionLock hold(m_lock);
  if (!m_worker) return S_OK;
  return m_worker->Stop() ? S_OK : E_FAIL;
}

HRESULT CScanEngine::Finish() {
  SectionLock hold(m_lock);
  if (!m_worker) return S_OK;
  return m_worker->Finish() ? S_OK : E_FAIL;
}

BOOL CScanEngine::IsScanning() {
  SectionLock hold(m_lock);
  // An ended worker stays in m_worker until the next start, so the pointer alone does not mean a
  // scan.
  return m_worker && m_worker->IsRunning();
}

BOOL CScanEngine::IsGrabbing() {
  SectionLock hold(m_lock);
  return IsScanning() && m_jobGroup;
}

CJobGroup* CScanEngine::GetJobGroup() {
  SectionLock hold(m_lock);
  return m_jobGroup.get();
}

// A fraction of the bytes: 256 of 1024 gives 0.25. A total of 0 gives 0.0 instead of a division by
// zero. The group outlives its scan, so the last value stays readable until the next start.
double CScanEngine::GetProgress() {
  SectionLock hold(m_lock);
  if (!m_jobGroup) return 0.0;
  int64_t total = m_jobGroup->GetBytesToGrab();
  return total > 0 ? double(m_jobGroup->GetBytesGrabbed()) / double(total) : 0.0;
}

HRESULT CScanEngine::GetProgressCoordinates(LONG* y, LONG* z, LONG* time, LONG* track, LONG* channel, LONG* average,
                                            LONG* cycle) {
  SectionLock hold(m_lock);
  CJobGroup* group = m_jobGroup.get();
  // Null pointers are skipped, so a caller may ask for just some of the values. Without a group
  // they are 0 and the call still succeeds.
  if (y) *y = group ? group->GetProgressY() : 0;
  if (z) *z = group ? group->GetProgressZ() : 0;
  if (time) *time = group ? group->GetProgressTime() : 0;
  if (track) *track = group ? group->GetProgressTrack() : 0;
  if (channel) *channel = group ? group->GetProgressChannel() : 0;
  if (average) *average = group ? group->GetProgressAverage() : 0;
  if (cycle) *cycle = group ? group->GetProgressCycle() : 0;
  return S_OK;
}

int64_t CScanEngine::GetProgressBytesGrabbed() {
  SectionLock hold(m_lock);
  return m_jobGroup ? m_jobGroup->GetBytesGrabbed() : 0;
}

int64_t CScanEngine::GetProgressBytesToGrab() {
  SectionLock hold(m_lock);
  return m_jobGroup ? m_jobGroup->GetBytesToGrab() : 0;
}

double CScanEngine::GetProgressRemainingTime() {
  SectionLock hold(m_lock);
  // -1 marks a missing group, since 0 seconds would be a valid answer.
  return m_jobGroup ? m_jobGroup->GetRemainingTime() : -1.0;
}

double CScanEngine::GetProgressTotalTime() {
  SectionLock hold(m_lock);
  return m_jobGroup ? m_jobGroup->GetTotalTime() : -1.0;
}
