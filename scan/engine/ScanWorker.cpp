/*
 * Runs one scan on its own thread. Start sets up the track, z drive, time series and shutters on
 * the caller's thread, then lets the thread go. There GrabLoop feeds buffers to the job target
 * and, after a completed frame, moves section, track, time point and drive on before restarting
 * the source. These steps read the target's progress counters, which by then point at what comes
 * next. The run data in m_run is emptied when the scan ends, so Stop and Finish read it under the
 * engine's lock.
 */
#include "scan/engine/ScanWorker.h"

#include <string>

#include "interfaces/hardware/IYrelDsp.h"
#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/engine/HardwareEventThread.h"
#include "scan/engine/TimeSeriesController.h"
#include "scan/engine/ZDrive.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;
using yrel::scan::queries::IsSinglePassScan;

namespace {
// Single bits that are combined into the start mask: a continuous single-pass frame scan with
// regions starts with 1 | 8 = 9.
constexpr long kFlagContinuous = 1;
constexpr long kFlagOnDemand = 2;
constexpr long kFlagReadBack = 4;
constexpr long kFlagUseRoiDescription = 8;
constexpr long kFlagUseZScanner = 32;
constexpr long kFlagIntervalIsScanPeriod = 64;
constexpr long kFlagIntervalIsPause = 128;
constexpr long kFlagUnderEventControl = 256;
constexpr long kFlagBleachOnEvent = 512;
constexpr DWORD kIdleSleepMs = 10;
constexpr DWORD kStartSettleMs = 20;
constexpr double kTrackReadySeconds = 6.0;

// Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ticks,
// or 0.032 s.
double SecondsSince(DWORD tick) { return double(GetTickCount() - tick) * 0.001; }
}  // namespace

CScanWorker::~CScanWorker() { EndThread(); }

// Hardware calls in Prepare may throw at any step, so the shutters and the size hold are put back
// here whether or not they had been set.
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
  // These five are required; drive, series, shutters, error list and event thread may be null and
  // are tested where they are used.
  if (!run.target || !run.setup || !run.parameters || !run.model || !run.access) return FALSE;
  if (IsRunning()) return FALSE;
  if (run.access->DspIsGrabbing() || run.access->DspIsBleaching()) return FALSE;
  if (run.model->GetNumberCameras() > 0 && run.access->CameraIsGrabbing()) return FALSE;
  m_run = run;
  // Kept beside m_run so that Stop and Finish can still take the lock after Clear. Null means that
  // no run was ever accepted.
  m_lock = run.lock;
  m_dataComplete = FALSE;
  if (!SetUpFirstTrack()) {
    Clear();
    return FALSE;
  }
  if (m_run.zDrive) {
    // The drive needs the line time before StartVolume starts it.
    m_run.zDrive->SetLineTime(m_run.setup->GetLineTime(false));
    if (!StartVolume(TRUE)) {
      Clear();
      return FALSE;
    }
  }
  if (TimeSeriesActive() && !m_run.timeSeries->Prepare()) {
    Clear();
    return FALSE;
  }
  // Scanning closes the light path to the stand's lamps; the end opens it again.
  if (m_run.shutters && (!m_run.shutters->SetScanning(true) || !m_run.setup->ApplyReflectionShutters(m_run.parameters))) {
    m_run.setup->ApplyTransmissionShutters(m_run.parameters);
    m_run.shutters->SetScanning(false);
    Clear();
    return FALSE;
  }
  WarnOfUnreadyHardware();
  // Changes of the scan's parameters stay pending while it runs.
  m_run.setup->HoldScanSize(1);
  // If the thread does not start, Run will not clean up, so its closing steps are done here.
  if (!Resume()) {
    m_run.setup->ApplyTransmissionShutters(m_run.parameters);
    if (m_run.shutters) m_run.shutters->SetScanning(false);
    ReleaseScanHold();
    Clear();
    return FALSE;
  }
  // The thread gets going before the caller looks at the scan.
  Sleep(kStartSettleMs);
  return TRUE;
}

// Scan parameters, detectors, tracks and ratios follow the requested set
// again, whatever the run left pending.
void CScanWorker::ReleaseScanHold() {
  if (m_run.setup) m_run.setup->HoldScanSize(0);
}

// The scan field is on the hardware already (the apply steps sent it): the
// first acquired track is what is left.
BOOL CScanWorker::SetUpFirstTrack() { return m_run.setup->SetUpTrack(0) ? TRUE : FALSE; }

// The wait runs with or without an error list; only the warnings need one.
void CScanWorker::WarnOfUnreadyHardware() {
  std::string message;
  if (!m_run.setup->CheckPinholesAdjusted(&message) && !message.empty() && m_run.errors)
    m_run.errors->AddWarning(message.c_str());
  message.clear();
  if (m_run.setup->WaitForHardwareReady(kReadyTimeoutSeconds, false, &message) && !message.empty() && m_run.errors)
    m_run.errors->AddWarning(message.c_str());
}

// Asks without waiting. The series has a thread of its own and is asked separately. The lock keeps
// Run from emptying m_run between the tests and the calls.
BOOL CScanWorker::Stop() {
  if (!m_lock) return TRUE;
  SectionLock hold(*m_lock);
  BOOL ok = IsRunning() ? RequestStop() : TRUE;
  if (m_run.timeSeries && m_run.timeSeries->IsRunning() && !m_run.timeSeries->RequestStop()) ok = FALSE;
  return ok;
}

// A controller alone is not enough; the parameters must have the time series switched on as well.
bool CScanWorker::TimeSeriesActive() const {
  return m_run.timeSeries && m_run.parameters && m_run.parameters->GetScanTimeSeries();
}

// Starts the drive for a volume and books the time this took with the jobs, then selects plane 0.
BOOL CScanWorker::StartVolume(BOOL first) {
  const DWORD begin = GetTickCount();
  if (!m_run.zDrive->Start(first)) return FALSE;
  m_run.target->AddTiming(SecondsSince(begin));
  return m_run.setup->SetStackPlane(0) ? TRUE : FALSE;
}

BOOL CScanWorker::Finish() {
  if (!m_lock) return TRUE;
  SectionLock hold(*m_lock);
  // Goes to the job target and leaves the thread's stop event alone, unlike Stop, so GrabLoop does
  // not break off at its next stop check.
  if (IsRunning() && m_run.target) m_run.target->RequestStop();
  return TRUE;
}

BOOL CScanWorker::MayStartCalibration(const CEngineRun& run) {
  if (!run.access || !run.setup || !run.model || IsRunning()) return FALSE;
  return !run.access->DspIsGrabbing() && !run.access->DspIsBleaching();
}

// Drops every borrowed pointer except the lock, so an ended worker does not refer to objects the
// engine may delete.
void CScanWorker::Clear() {
  CRITICAL_SECTION* lock = m_run.lock;
  m_run = CEngineRun{};
  m_run.lock = lock;
}

// Translates mode and parameters into the start mask. Continuous, series and event bits are set
// only for single-pass scans; in the others RestartScan starts the passes one by one.
BOOL CScanWorker::ComputeStartFlags(long* flags) {
  if (!flags || !m_run.parameters || !m_run.target || !m_run.model) return FALSE;
  const CScanParameterSet* set = m_run.parameters;
  const bool single = IsSinglePassScan(set, m_run.model) != 0;
  const bool roi = m_run.target->UsesScanRegions() && set->GetScanUseScanRois();
  const bool series = TimeSeriesActive();
  const bool pause = series && set->GetTimeSeriesIntervalIsTreatedAsPause();
  const int startEvent = set->GetTimeSeriesStartEvent();
  // A trigger start counts only with an input number above 0; clock and duration starts need no
  // input.
  const bool event = series && ((startEvent == eTimeSeriesTrigger && set->GetTimeSeriesStartTriggerIn() > 0) ||
                                startEvent == eTimeSeriesClock || startEvent == eTimeSeriesDuration);
  const long tail = (pause ? kFlagIntervalIsPause : 0) | (m_run.continuous ? kFlagContinuous : 0) |
                    (event ? kFlagUnderEventControl : 0);
  // A continuous series whose interval is a pause gives 512 + 64 + 128 + 1 = 705, and 961 with a
  // start event.
  const long sequence = (series ? kFlagBleachOnEvent | kFlagIntervalIsScanPeriod : 0) | tail;
  const long regions = roi ? kFlagUseRoiDescription : 0;
  long result = 0;
  switch (set->GetScanScanMode()) {
    case eScanModePoint: case eScanModeLine: case eScanModeSpline:
      result = single ? sequence : 0;
      break;
    case eScanModeSplineReadBack: case eScanModeReadBack:
      result = kFlagReadBack | (single ? sequence : 0);
      break;
    case eScanModeZScanFocus: case eScanModeZSplineFocus:
      // On demand, the unit waits between planes until RestartScan asks for the next one, which
      // leaves time for the drive to step.
      result = single ? kFlagOnDemand : 0;
      break;
    case eScanModeZScanOnTheFly: case eScanModeStackOnTheFly: case eScanModeZSplineOnTheFly:
      result = 0;
      break;
    case eScanModeZScanScanner: case eScanModeZSplineScanner:
      result = single ? kFlagUseZScanner | sequence : kFlagUseZScanner;
      break;
    case eScanModeFrame:
      result = (single ? sequence : 0) | regions;
      break;
    case eScanModeStackFocus:
      result = regions;
      break;
    case eScanModeStackScanner:
      result = (single ? sequence | kFlagUseZScanner : 0) | regions;
      break;
    default:
      // Without a mask GrabLoop never starts the source and goes straight to its clean-up.
      return FALSE;
  }
  *flags = result;
  return TRUE;
}

DWORD CScanWorker::Run() {
  // The series hears the unit's events while the scan runs; without them it
  // cannot run, and neither does the scan.
  bool listening = true;
  if (m_run.eventThread && m_run.timeSeries) listening = m_run.eventThread->AddListener(m_run.timeSeries) != 0;
  BOOL result = listening ? GrabLoop() : FALSE;
  if (m_run.shutters) m_run.shutters->SetScanning(false);
  if (m_run.setup && m_run.parameters) m_run.setup->ApplyTransmissionShutters(m_run.parameters);
  // Stop and Finish read m_run under this lock. The listener is removed before Clear, which would
  // lose both pointers needed for it.
  if (m_lock) {
    SectionLock hold(*m_lock);
    if (listening && m_run.eventThread && m_run.timeSeries) m_run.eventThread->RemoveListener(m_run.timeSeries);
    ReleaseScanHold();
    Clear();
  }
  return result;
}

// The result tells whether the hardware was stopped properly, not whether all data came. Whatever
// fails before or inside the loop, the clean-up below it still runs.
BOOL CScanWorker::GrabLoop() {
  CHardwareAccess* access = m_run.access;
  CAcquisitionJob* jobs = m_run.target;
  if (!access || !m_run.model || !jobs || !m_run.parameters) return FALSE;
  // A calibration run grabs once per pass.
  m_dataComplete = FALSE;
  long flags = 0;
  bool ranOut = false, complete = false;
  bool started;
  {
    SectionLock hold(*m_lock);
    started = jobs->Start(m_run.continuous) != 0;
  }
  const bool series = TimeSeriesActive();
  try {
    // The order matters, and the first failure skips the rest: the series begins and the drive is
    // sent off before the source starts, and the series' thread runs only once there is a scan to
    // follow.
    if (started && ComputeStartFlags(&flags) && (!series || m_run.timeSeries->Begin()) && CheckZDrive() &&
        StartSource(flags) && (!series || m_run.timeSeries->Resume())) {
      for (;;) {
        // Read before the wait for a buffer. Read afterwards, a last buffer arriving between the
        // time-out and the unit's stop would be taken for the end of the data and lost.
        bool working = HardwareWorking();
        // Every value is in and the unit has stopped: no buffer comes any more,
        // and what still waits is released below without waiting for more.
        if (m_dataComplete && !working) {
          complete = true;
          break;
        }
        long bytes = 0;
        if (!ProcessNextBuffer(&bytes)) break;
        // A frame has just been completed.
        if (bytes > 0 && jobs->GetProgressY() == 0 && !m_dataComplete &&
            !(NextSection() && NextTrack() && NextTimePoint() && CheckZDrive() && RestartScan(flags)))
          break;
        if (bytes == 0 && !working) {
          // Nothing came and nothing was running before the wait, so the source is dry: neither a
          // stop command nor a drain is needed.
          ranOut = true;
          break;
        }
        if (WaitForStopRequest(0)) break;
      }
    }
  } catch (const CHardwareComError&) {
    // Forces the stop and the drain below after a hardware error.
    ranOut = false;
  }
  // A failing stop still releases every buffer and stops the jobs.
  BOOL stopped = TRUE;
  try {
    if (!ranOut && !complete) stopped = access->DspStopScan();
    if (!ranOut && stopped && HasCamera() && access->CameraIsGrabbing()) stopped = access->CameraStopGrab();
    if (m_run.zDrive) m_run.zDrive->Finish();
    if (!ranOut) Drain();
    access->DspCleanupEventBuffer();
    access->DspCleanupTimestampBuffer();
    if (HasCamera()) access->CameraCleanupTimestampBuffer();
  } catch (const CHardwareComError&) {
    stopped = FALSE;
  }
  if (series) {
    m_run.timeSeries->End(jobs->GetProgressTime());
    m_run.timeSeries->SetPause(FALSE);
  }
  try {
    // Plane 0 is selected again only when the unit is idle.
    if (m_run.zDrive && !access->DspIsGrabbing()) m_run.setup->SetStackPlane(0);
  } catch (const CHardwareComError&) {
    stopped = FALSE;
  }
  if (started) jobs->Stop();
  return stopped;
}

// Releases waiting buffers unread until the hardware is idle and both queues are empty, or the
// time-out has passed. The working state is read before the polls, so a buffer filled just before
// the stop is found on the next pass.
void CScanWorker::Drain() {
  CHardwareAccess* access = m_run.access;
  DWORD begin = GetTickCount();
  while (GetTickCount() - begin < kDrainTimeoutMs) {
    bool working = HardwareWorking();
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    BOOL error = FALSE;
    bool released = false;
    if (access->DspWaitForNextGrabBuffer(0.0, &bytes, &data, &stamps, &handle, &error)) {
      access->DspReleaseGrabBuffer(handle);
      released = true;
    }
    if (HasCamera() && access->CameraWaitForNextGrabBuffer(0.0, &bytes, &data, &stamps, &handle, &error)) {
      access->CameraReleaseGrabBuffer(handle);
      released = true;
    }
    if (released) continue;
    if (!working) return;
    Sleep(kIdleSleepMs);
  }
}

// TRUE also means that no start is needed, because the unit goes on by itself or the scan has
// nothing more to do.
BOOL CScanWorker::RestartScan(long flags) {
  if (!m_run.target || !m_run.parameters || !m_run.model || !m_run.access) return FALSE;
  CAcquisitionJob* jobs = m_run.target;
  const int z = jobs->GetProgressZ(), average = jobs->GetProgressAverage(), cycle = jobs->GetProgressCycle();
  // False when plane, average and track are all 0, that is, at a time point boundary. Without
  // continuous mode or an active series nothing follows there, so nothing is restarted.
  const bool inside = z != 0 || average != 0 || jobs->GetProgressTrack() != 0;
  if (!m_run.continuous) {
    if (inside && cycle > 0) return TRUE;
    if (!inside && (!TimeSeriesActive() || cycle > 0)) return TRUE;
  }
  const bool single = IsSinglePassScan(m_run.parameters, m_run.model) != 0;
  // The wait for a start event belongs to the first start, so restarts do not carry that bit.
  const long restart = flags & ~kFlagUnderEventControl;
  switch (m_run.parameters->GetScanScanMode()) {
    case eScanModeZScanFocus: case eScanModeZSplineFocus:
      if (!single) break;
      return z != 0 ? m_run.access->DspScanDemand() : TRUE;
    case eScanModeZScanScanner: case eScanModeZSplineScanner:
      if (single) return TRUE;
      [[fallthrough]];
    case eScanModeZScanOnTheFly: case eScanModeZSplineOnTheFly:
      // One start covers a whole volume here, so only plane 0 needs a new one.
      return z == 0 && !CameraTrackNow() ? m_run.access->DspStartScan(restart) : TRUE;
    case eScanModeStackFocus:
      // In single pass the averages belong to one start; otherwise each average is started
      // separately.
      if (cycle != 0 || (single && average != 0)) return TRUE;
      break;
    case eScanModeStackOnTheFly:
      return TRUE;
    default:
      if (single) return TRUE;
      break;
  }
  if (!CameraTrackNow()) return m_run.access->DspStartScan(restart);
  // A free-running camera is still grabbing; otherwise each restart asks for one image.
  return IsFreeRunningCameraGrab() ? TRUE : m_run.access->CameraStartGrab(1);
}

// Holds only for a continuous frame scan without a time series and with exactly one used track,
// where nothing has to be set up between images.
BOOL CScanWorker::IsFreeRunningCameraGrab() {
  if (!m_lock || !m_run.parameters) return FALSE;
  SectionLock hold(*m_lock);
  const CScanParameterSet* set = m_run.parameters;
  if (!m_run.continuous || set->GetScanScanMode() != eScanModeFrame || TimeSeriesActive()) return FALSE;
  int used = 0;
  for (int t = 0; t < set->GetTrackCount(); ++t) used += set->IsTrackUsed(t) ? 1 : 0;
  return used == 1 ? TRUE : FALSE;
}

bool CScanWorker::HasCamera() const { return m_run.model && m_run.model->GetNumberCameras() > 0; }

// Depends on the track the jobs have reached, so the source can change between camera and unit
// within a scan.
bool CScanWorker::CameraTrackNow() const {
  return HasCamera() && m_run.target && m_run.parameters &&
         yrel::scan::queries::TrackUsesCamera(m_run.parameters, m_run.model, m_run.target->GetProgressTrack(), true);
}

bool CScanWorker::HardwareWorking() const {
  return m_run.access->DspIsGrabbing() != 0 || (HasCamera() && m_run.access->CameraIsGrabbing() != 0);
}

BOOL CScanWorker::StartSource(long flags) {
  CHardwareAccess* access = m_run.access;
  if (!CameraTrackNow()) return access->DspStartScan(flags);
  // Added to later camera stamps: with the unit at 120.5 and the camera at 20.0 the offset is
  // 100.5, and a camera stamp of 21.0 becomes 121.5.
  m_cameraClockOffset = access->DspGetCurrentTime() - access->CameraGetCurrentTime();
  // The largest 32-bit count keeps a free-running camera going until it is stopped.
  return access->CameraStartGrab(IsFreeRunningCameraGrab() ? 0x7FFFFFFF : 1);
}

// Moves z for the section about to be grabbed. Modes in which the unit or the drive moves by
// itself return TRUE untouched.
BOOL CScanWorker::NextSection() {
  if (!m_run.zDrive || m_dataComplete) return TRUE;
  if (!m_run.parameters || !m_run.model || !m_run.setup || !m_run.target) return FALSE;
  CAcquisitionJob* jobs = m_run.target;
  CZDrive* drive = m_run.zDrive;
  const int mode = m_run.parameters->GetScanScanMode();
  const bool single = IsSinglePassScan(m_run.parameters, m_run.model) != 0;
  const int z = jobs->GetProgressZ(), track = jobs->GetProgressTrack();
  const bool stepped = mode == eScanModeZScanFocus || mode == eScanModeStackFocus ||
                       mode == eScanModeZSplineFocus || mode == eScanModeStackScanner;
  if (mode == eScanModeStackOnTheFly) return TRUE;
  if (stepped) {
    if (mode == eScanModeStackScanner && single) return TRUE;
    if (mode == eScanModeStackFocus && jobs->GetProgressAverage() != 0) return TRUE;
    // With z 0 and track 1 the plane still has a track to come, so nothing moves. With z 1 and
    // track 0 the drive steps and plane 1 is selected. Both at 0 means that the volume is done.
    if (z != 0 || track != 0) {
      if (track != 0) return TRUE;
      const DWORD begin = GetTickCount();
      if (!drive->Step()) return FALSE;
      jobs->AddTiming(SecondsSince(begin));
      return m_run.setup->SetStackPlane(z) ? TRUE : FALSE;
    }
    if (!drive->Finish()) return FALSE;
  } else {
    if ((mode == eScanModeZScanScanner || mode == eScanModeZSplineScanner) && single) return TRUE;
    if (z != 0) return TRUE;
    // A drive that cannot finish its volume is left where it is.
    if (!drive->Finish()) return TRUE;
  }
  // A new volume.
  if (!m_run.continuous && jobs->GetProgressCycle() != 0) return TRUE;
  return StartVolume(FALSE);
}

BOOL CScanWorker::NextTrack() {
  if (m_dataComplete) return TRUE;
  if (!m_run.target || !m_run.setup || !m_run.parameters || !m_run.model) return FALSE;
  CAcquisitionJob* jobs = m_run.target;
  // In single pass the tracks are not switched from here.
  if (jobs->GetProgressY() != 0 || IsSinglePassScan(m_run.parameters, m_run.model)) return TRUE;
  switch (m_run.parameters->GetScanScanMode()) {
    case eScanModeStackOnTheFly:
      return TRUE;
    case eScanModeZScanOnTheFly: case eScanModeZScanScanner: case eScanModeZSplineOnTheFly:
    case eScanModeZSplineScanner:
      // These modes run through a whole volume per track, so the track changes only between
      // volumes.
      if (jobs->GetProgressZ() != 0) return TRUE;
      break;
    default:
      break;
  }
  if (!m_run.setup->SetUpTrack(jobs->GetProgressTrack())) return FALSE;
  std::string message;
  if (m_run.setup->WaitForHardwareReady(kTrackReadySeconds, false, &message) && !message.empty() && m_run.errors)
    m_run.errors->AddWarning(message.c_str());
  return TRUE;
}

BOOL CScanWorker::NextTimePoint() {
  if (!m_run.timeSeries || m_dataComplete) return TRUE;
  if (!m_run.parameters || !m_run.target) return FALSE;
  CAcquisitionJob* jobs = m_run.target;
  // A time point is complete only when plane, track and average are all back at 0. Time 0 is no
  // completed step either, so the series is not told of it.
  if (jobs->GetProgressZ() != 0 || jobs->GetProgressTrack() != 0 || jobs->GetProgressAverage() != 0) return TRUE;
  const int time = jobs->GetProgressTime();
  if (time == 0 || !m_run.parameters->GetScanTimeSeries()) return TRUE;
  return m_run.timeSeries->OnTimePoint(time);
}

// Sends the drive off at the start of a volume, before the source is started. Within a volume, and
// for stacks on the fly, nothing is done.
BOOL CScanWorker::CheckZDrive() {
  if (!m_run.zDrive) return TRUE;
  if (!m_run.parameters || !m_run.target) return FALSE;
  if (m_run.target->GetProgressZ() != 0 || m_run.parameters->GetScanScanMode() == eScanModeStackOnTheFly) return TRUE;
  if (!m_run.continuous && m_run.target->GetProgressCycle() != 0) return TRUE;
  return m_run.zDrive->Go();
}

// A wait that times out is no failure: it returns TRUE with 0 bytes. FALSE ends the grab loop.
BOOL CScanWorker::ProcessNextBuffer(long* bytes) {
  CHardwareAccess* access = m_run.access;
  *bytes = 0;
  // Decided once for the whole call: processing the buffer may move the track on, yet the buffer
  // must go back to the source it came from.
  const bool camera = CameraTrackNow();
  long valid = 0, stampCount = 0, handle = 0;
  void* data = nullptr;
  BOOL error = FALSE;
  const BOOL came = camera ? access->CameraWaitForNextGrabBuffer(kBufferWaitSeconds, &valid, &data, &stampCount,
                                                                 &handle, &error)
                           : access->DspWaitForNextGrabBuffer(kBufferWaitSeconds, &valid, &data, &stampCount,
                                                              &handle, &error);
  if (!came) return error ? FALSE : TRUE;
  bool ok = true;
  long waiting = 0;
  if (!(camera ? access->CameraGetNumberTimestamps(&waiting) : access->DspGetNumberTimestamps(&waiting))) ok = false;
  // The stamp buffer only grows, so later buffers reuse the memory.
  if (ok && static_cast<long>(m_stamps.size()) < waiting) m_stamps.resize(waiting);
  if (ok && static_cast<long>(m_stamps.size()) < stampCount) m_stamps.resize(stampCount);
  // Stamps are taken out even when the data is complete, so the queue keeps in step with the
  // buffers.
  if (ok && stampCount > 0 &&
      !(camera ? access->CameraRemoveTimestamps(m_stamps.data(), stampCount)
               : access->DspRemoveTimestamps(m_stamps.data(), stampCount)))
    ok = false;
  if (ok && !m_dataComplete) {
    // Camera stamps on the unit's clock, like every other buffer's.
    for (long i = 0; camera && i < stampCount; ++i) m_stamps[size_t(i)] += m_cameraClockOffset;
    if (m_run.target->ProcessGrabBuffer(data, valid, m_stamps.data(), stampCount) && m_run.target->IsFinished()) {
      // Stops the source as soon as the last value is in. Buffers still on their way are then
      // released without being processed, and GrabLoop ends when the hardware is idle.
      m_dataComplete = TRUE;
      if (camera)
        access->CameraStopGrab();
      else
        access->DspStopScan();
    }
  }
  // Reached after a failure as well, so a buffer that came is always given back.
  if (camera)
    access->CameraReleaseGrabBuffer(handle);
  else
    access->DspReleaseGrabBuffer(handle);
  *bytes = valid;
  return ok && !error;
}
