/*
 * A run has two halves. Prepare, on the caller's thread, finds the spectral detector, borrows the
 * set-up, writes the one-band parameters and allocates the histogram before the base class starts
 * the thread. Run then grabs between two moves of the grating servo and reduces the histogram to
 * m_results. A step that fails ends the run with FALSE, and hardware COM errors from the
 * preparation or the grab are caught in Start and Run and count as failure too.
 */
#include "scan/engine/PmtArrayIntensityWorker.h"

#include <cstdint>
#include <new>

#include "platform/base/Clock.h"
#include "scan/engine/CalibrationHold.h"
#include "scan/engine/EngineLockHold.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

CPmtArrayIntensityWorker::~CPmtArrayIntensityWorker() { EndThread(); }

double CPmtArrayIntensityWorker::GetIntensity(int channel) const {
  return channel >= 0 && channel < m_results.GetSize() ? m_results.GetAt(channel) : 0.0;
}

BOOL CPmtArrayIntensityWorker::Start(const CEngineRun& run) {
  try {
    return Prepare(run);
  } catch (const CHardwareComError&) {
    return FALSE;
  }
}

BOOL CPmtArrayIntensityWorker::Prepare(const CEngineRun& run) {
  if (!run.target || !MayStartCalibration(run)) return FALSE;
  CScanSetup& setup = *run.setup;
  int track = -1, detector = -1;
  if (!yrel::scan::queries::FindSpectralDetector(&setup.RunningSet(), run.model, &track, &detector)) return FALSE;
  m_histogram.reset();
  CEngineLockHold hold(run.lock);
  CCalibrationHold borrowed;
  if (!borrowed.Begin(setup, {EScanLock::kLockAll})) return FALSE;
  m_results.Free();
  const BOOL started = SetUpRun(run, track, detector);
  // End is told whether the thread took over; after a successful start, Run calls HoldAll(0)
  // itself when it is done.
  borrowed.End(started != FALSE);
  return started;
}

BOOL CPmtArrayIntensityWorker::SetUpRun(const CEngineRun& run, int track, int detector) {
  CScanSetup& setup = *run.setup;
  CScanParameterSet& requested = setup.EditSet();
  const double width = run.model->GetDetectorWavelengthBandWidth(detector);
  const int channels = run.model->GetDetectorNumberImageChannels(detector);
  const double centre = requested.GetTrackZovCenterWavelength(track);
  // Half the width of the whole array: 32 channels of 10 nm give 160 nm, so around 550 nm the
  // single band spans 390 to 710 nm.
  const double half = double(channels) * width * 0.5;
  if (!requested.SetZovWavelengthCount(track, detector, 1, true) ||
      !requested.SetZovWavelengthStart(track, detector, 0, centre - half) ||
      !requested.SetZovWavelengthEnd(track, detector, 0, centre + half) ||
      !requested.SetDetectorZovSpectralScanChannels(track, detector, channels))
    return FALSE;
  requested.SetScanTimeSeries(0);
  setup.HoldAll(0);
  setup.HoldAll(1);
  const CScanParameterSet& current = setup.RunningSet();
  int type = 0;
  switch (current.GetScanBitsPerSample()) {
    case 8: type = 1; break;
    case 12: type = 2; break;
    case 16: type = 3; break;
    default: return FALSE;
  }
  m_histogram.reset(new (std::nothrow) CHistogramScanDestination);
  if (!m_histogram || channels < 1 ||
      !m_histogram->Allocate(type, channels, current.GetScanDimensionT(), current.GetScanDimensionZ(),
                             current.GetScanDimensionY(), current.GetScanDimensionX()))
    return FALSE;
  if (!run.target->SetDestinationImage(m_histogram.get()) || !run.target->SetSetup(&setup)) return FALSE;
  if (!m_results.SetSize(channels)) return FALSE;
  CEngineRun own = run;
  own.continuous = FALSE;
  own.parameters = &setup.RunningSet();
  own.timeSeries = nullptr;
  own.zDrive = nullptr;
  return CScanWorker::Start(own);
}

BOOL CPmtArrayIntensityWorker::TurnAndGrab() {
  CEngineRun& run = CurrentRun();
  CSafeString servo;
  double before = 0.0;
  // The starting position is read first, since without it the servo could not be put back; nothing
  // has moved when this fails.
  if (!run.model->GetGratingServoName(servo) || servo.GetLength() <= 1 ||
      !run.access->GetServoCurrentPosition(servo, &before))
    return FALSE;
  // Metres become nanometres: 5.5e-7 is sent as 550.
  const BOOL turned = run.access->ControlServo(servo, m_centerWavelength * 1e9);
  // The wait is bounded: 100 polls of 100 ms come to about 10 s.
  for (int poll = 0; poll < kServoPolls && run.access->IsServoBusy(servo); ++poll) Sleep(kServoPollMs);
  const BOOL grabbed = turned ? GrabLoop() : FALSE;
  // The servo is sent back also when the turn was refused or the grab returned FALSE; the return
  // value is the grab's alone.
  run.access->ControlServo(servo, before);
  return grabbed;
}

BOOL CPmtArrayIntensityWorker::Evaluate() {
  if (!m_histogram || m_histogram->GetChannelCount() < 1) return FALSE;
  for (int k = 0; k < m_histogram->GetChannelCount(); ++k) {
    DWORD counted = 0;
    int bins = 0;
    const DWORD* histogram = m_histogram->GetHistogram(k, &counted, &bins);
    if (!histogram || counted < 1 || bins < 2) return FALSE;
    // The result is the mean bin divided by the bin count: with 256 bins, samples all in bin 64
    // give 0.25, and all in the top bin 255/256. The sums are 64 bits wide because a bin index
    // times a DWORD count can exceed 32 bits.
    uint64_t s0 = 0, s1 = 0;
    for (int j = 0; j < bins; ++j) {
      s0 += histogram[j];
      s1 += uint64_t(j) * histogram[j];
    }
    if (s0 == 0 || !m_results.SetAtGrow(k, double(s1) / double(s0) / double(bins))) return FALSE;
  }
  return TRUE;
}

DWORD CPmtArrayIntensityWorker::Run() {
  BOOL result = FALSE;
  try {
    result = TurnAndGrab() && Evaluate();
  } catch (const CHardwareComError&) {
    result = FALSE;
  }
  CEngineRun& run = CurrentRun();
  if (run.shutters) run.shutters->SetScanning(false);
  CEngineLockHold hold(EngineLock());
  try {
    if (run.setup) {
      run.setup->HoldAll(0);
      run.setup->HoldScanSize(0);
    }
  } catch (const CHardwareComError&) {
  }
  Clear();
  return result;
}
