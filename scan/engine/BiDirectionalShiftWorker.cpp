/*
 * Runs a calibration in two halves. Prepare, on the starting thread, turns the borrowed parameters
 * into a small frame, applies them and builds an image and a job for it. Run, on the worker's
 * thread, repeats sending the phases, grabbing and evaluating until the pass state reaches kDone,
 * a call fails or a stop is asked for. States 0 to 6 work on the X phase, 7 to 13 on the Y phase.
 * The parameters must be applied before the image is built, because its size comes from the
 * running set.
 */
#include "scan/engine/BiDirectionalShiftWorker.h"

#include <cmath>
#include <new>

#include "interfaces/hardware/IHardware.h"
#include "platform/base/Module.h"
#include "platform/base/SectionLock.h"
#include "platform/base/Resources.h"
#include "scan/RastrionResource.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/engine/CalibrationHold.h"
#include "scan/engine/EngineLockHold.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanCalibrationSettings.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLeastPixelPeriod = 1e-10;
constexpr double kLineTimeSeconds = 0.0002;
constexpr int kMostLines = 100;

// The phase tried after a failed pass of state s, and the state after it.
bool TrialAfterFailure(int s, double& value, int& next) {
  // In radians: pi/120 is 1.5 degrees. A failure in state 8 gives step 1, so the next pass tries
  // +1.5 degrees in state 9. Zero is a trial of its own because an axis starts from the stored
  // phase.
  static const double kTrials[] = {0.0, kPi / 120.0, -kPi / 120.0, kPi / 60.0, -kPi / 60.0};
  const int first = s < 7 ? 0 : 7;
  const int step = s - first;
  // States 5, 6, 12 and 13 have no trial left: value and next stay untouched and the caller gives
  // up.
  if (step < 0 || step > 4) return false;
  value = kTrials[step];
  next = s + 1;
  return true;
}

std::string TableText(UINT id) {
  char buffer[1024];
  // LoadString returns 0 for an id it cannot find, which gives an empty text here.
  const int length = LoadString(YREL_THIS_MODULE(), id, buffer, int(sizeof buffer));
  return std::string(buffer, size_t(length > 0 ? length : 0));
}

}  // namespace

CBiDirectionalShiftWorker::CBiDirectionalShiftWorker(int track, int detector) : m_track(track), m_detector(detector) {}

CBiDirectionalShiftWorker::~CBiDirectionalShiftWorker() {
  // The thread must end first, because its passes use the image and the job.
  EndThread();
  DeleteDestination();
}

void CBiDirectionalShiftWorker::DeleteDestination() {
  // The job goes before the image, since it was given a plain pointer to it.
  m_job.reset();
  m_image.reset();
}

// The result is even, so that lines pair up, and lies between 4 and 100: a period of 6
// microseconds gives 33, cut to 32; 1 microsecond gives about 200, cut to 100; 100 microseconds
// are raised to 4. A period below 1e-10, zero included, returns 0, and Prepare then starts
// nothing.
int CBiDirectionalShiftWorker::LinesForPixelPeriod(double seconds) {
  if (seconds < kLeastPixelPeriod) return 0;
  int lines = std::max(4, int(kLineTimeSeconds / seconds));
  if (lines > kMostLines) return kMostLines;
  return lines % 2 ? lines - 1 : lines;
}

BOOL CBiDirectionalShiftWorker::Start(const CEngineRun& run) {
  try {
    return Prepare(run);
  } catch (const CHardwareComError&) {
      return FALSE;
  }
}

BOOL CBiDirectionalShiftWorker::Prepare(const CEngineRun& run) {
  if (!MayStartCalibration(run)) return FALSE;
  DeleteDestination();
  CEngineLockHold hold(run.lock);
  CScanSetup& setup = *run.setup;
  CCalibrationHold borrowed;
  if (!borrowed.Begin(setup, CCalibrationHold::kScannerLocks)) return FALSE;
  BOOL started = FALSE;
  const int lines = LinesForPixelPeriod(setup.RunningSet().GetScanPixelPeriod());
  if (lines > 0) {
    CScanParameterSet& set = borrowed.Requested();
    set.SetScanDimensionY(lines);
    set.SetScanInterpolationY(1);
    set.SetScanScanMode(eScanModeFrame);
    // The huge zoom shrinks the field in Y until the lines practically coincide, so neighbouring
    // lines can be compared with each other.
    set.SetScanZoomY(10000.0);
    set.SetScanBitsPerSample(12);
    set.SetScanTimeSeries(0);
    set.SetScanBiDirectional(1);
    set.SetScanFilterSamplingNumber(1);
    set.SetScanTrackMultiplexType(eMultiplexTypeFrame);
    for (int r = 0; r < set.GetRatioCount(); ++r) {
      if (!set.IsRatioUsed(r)) continue;
      // The first source channel of an unmix ratio is acquired directly, so it still delivers an
      // image once the ratio is switched off.
      if (set.GetRatioType(r) == eRatioUnmix)
        set.SetDetectorAcquire(set.GetRatioTrackSource(r, 0), set.GetRatioChannelSource(r, 0), 1);
      set.SetRatioUsed(r, 0);
    }
    // A negative m_track leaves the user's choice of tracks as it is.
    if (m_track >= 0)
      for (int t = 0; t < set.GetTrackCount(); ++t)
        if (t != m_track) set.SetTrackAcquire(t, 0);
    borrowed.Apply();
      started = BuildDestination(run);
  }
  borrowed.End(started != FALSE);
  return started;
}

BOOL CBiDirectionalShiftWorker::BuildDestination(const CEngineRun& run) {
  CScanSetup& setup = *run.setup;
  const CScanParameterSet& current = setup.RunningSet();
  CChannelMap map;
  if (!map.BuildFromParameters(&current)) return FALSE;
  int channels = map.GetRowCount();
  // With a spectral detector the map's row count does not give the number of image channels, so
  // the setup's count replaces it.
  if (yrel::scan::queries::UsesSpectralDetector(&current, run.model) &&
      !setup.CountSpectralImageChannels(&channels, &current))
    return FALSE;
  m_image.reset(new (std::nothrow) CMemoryScanDestination);
  m_job.reset(new (std::nothrow) CImageAcquisitionJob);
  if (!m_image || !m_job || channels < 1 ||
      !m_image->Allocate(2, channels, 1, 1, current.GetScanDimensionY(), current.GetScanDimensionX()))
    return FALSE;
  if (!m_job->SetDestinationImage(m_image.get()) || !m_job->SetSetup(&setup) || !m_job->SetChannelMap(map))
    return FALSE;
  // The copy leaves the caller's run unchanged and sends the frames to the private job instead of
  // the user's target.
  CEngineRun own = run;
  own.continuous = FALSE;
  own.target = m_job.get();
  own.parameters = &setup.RunningSet();
  own.timeSeries = nullptr;
  own.zDrive = nullptr;
  return CScanWorker::Start(own);
}

// Computes the geometry of a single line at the given rotation and sends it to the hardware. The
// running set takes the new rotation only after the hardware accepted it.
BOOL CBiDirectionalShiftWorker::SetUpField(double rotation) {
  CEngineRun& run = CurrentRun();
  CScanParameterSet& current = run.setup->RunningSet();
  CScanFieldRequest request;
  request.pixelsX = current.GetScanDimensionX();
  request.lines = 1;
  request.offsetX = current.GetScanOffsetX();
  request.offsetY = current.GetScanOffsetY();
  request.zoomX = current.GetScanZoomX();
  request.zoomY = current.GetScanZoomY();
  request.rotation = rotation;
  CSafeString objective;
  current.GetScanObjective(objective);
  request.objective = static_cast<const char*>(objective);
  CScanFieldGeometry field;
  if (!run.setup->ComputeScanField(request, &field)) return FALSE;
  // The turn-around is taken off both ends of the line: 1200 samples with a turn-around of 100
  // leave 1000.
  if (!run.access->DSPSetScanAngle(field.samples - 2 * field.turnAround, 1, field.turnAround, field.stepX,
                                   field.stepY, rotation, 0, 1, 0, 1))
    return FALSE;
  current.SetScanRotation(rotation);
  return TRUE;
}

CShiftResult CBiDirectionalShiftWorker::Evaluate() {
  CEngineRun& run = CurrentRun();
  const CScanParameterSet& current = run.setup->RunningSet();
  long samples = 0, dead = 0, oversampling = 1;
  const bool point = current.GetScanScanMode() == eScanModePoint;
  if (!m_image || !run.setup->ComputeLineSamples(&samples, &dead, &oversampling, current.GetScanDimensionX(), point))
    return CShiftResult{};
  // Oversampled samples are reduced to the number per line: 4096 with an oversampling of 2 gives
  // 2048. The lower bound of 1 prevents a division by zero.
  return EvaluateShift(*m_image, samples / std::max(1L, oversampling), current.GetScanDimensionX());
}

// A pass that can be evaluated adds its measured step to the phase and leads to one refining pass
// (state 6 or 13); a failed one moves on to the next trial phase. If X fails in states 0 and 1,
// the phases 0 and then pi/120 are tried; if state 2 then measures a step of 0.002, x becomes
// about 0.0282 and state 6 measures again.
BOOL CBiDirectionalShiftWorker::RunPasses() {
  CEngineRun& run = CurrentRun();
  double x = 0.0, y = 0.0;
  CScanCalibrationSettings::ReadBiDirectionalShiftCorrection(&x, &y);
  CShiftResult last;
  bool evaluated = false;
  bool broken = false;  // a hardware call or scan failed
  try {
    for (int s = 0; s < kDone;) {
      // States 0 and 7 are entered at most once, so the field is set up once per axis and kept
      // through its retries.
      if ((s == 0 || s == 7) && !SetUpField(s == 0 ? 0.0 : 90.0)) {
        broken = true;
        break;
      }
      // Both phases go out together, so x keeps its found value while y is being adjusted.
      if (!run.access->DspSetBiDirectionalShiftCorrection(x, y) || !GrabLoop()) {
        broken = true;
        break;
      }
      last = Evaluate();
      evaluated = true;
      double& value = s < 7 ? x : y;
      if (last.failure == EShiftFailure::kNone) {
        value += last.phaseStep;
        s = s <= 5 ? 6 : s == 6 ? 7 : s <= 12 ? 13 : kDone;
      } else if (!TrialAfterFailure(s, value, s)) {
        if (run.errors)
          run.errors->AddError(TableText(last.failure == EShiftFailure::kOutOfRange ? IDS_SHIFT_OUT_OF_RANGE
                                                                                     : IDS_SHIFT_LOW_CONTRAST)
                                   .c_str());
        s = kDone;
      }
      if (WaitForStopRequest(0)) break;
    }
  } catch (const CHardwareComError&) {
    broken = true;
  }
  // A failing call is told, not passed over in silence.
  if (broken && run.errors) run.errors->AddError(TableText(IDS_SHIFT_HARDWARE_FAILED).c_str());
  const bool succeeded = evaluated && last.failure == EShiftFailure::kNone;
  if (succeeded && CScanCalibrationSettings::WriteBiDirectionalShiftCorrection(x, y)) {
    Notifier().Notify(eEventAutoDdsOk, 0, 0.0);
    return TRUE;
  }
  // The passes may have changed x and y, so the stored pair is read again before it goes back.
  CScanCalibrationSettings::ReadBiDirectionalShiftCorrection(&x, &y);
  try {
    run.access->DspSetBiDirectionalShiftCorrection(x, y);
  } catch (const CHardwareComError&) {
  }
  // The intensity event stands for every failure whose last evaluated pass was not out of range, a
  // failed hardware call included.
  Notifier().Notify(evaluated && last.failure == EShiftFailure::kOutOfRange ? eEventAutoDdsFailedRange
                                                                             : eEventAutoDdsFailedIntensity,
                    0, 0.0);
  return FALSE;
}

DWORD CBiDirectionalShiftWorker::Run() {
  const BOOL result = RunPasses();
  CEngineRun& run = CurrentRun();
  if (run.shutters) run.shutters->SetScanning(false);
  CEngineLockHold hold(EngineLock());
  try {
    // Releases the hold that Prepare left on, which lets the user's restored set reach the
    // hardware. A hardware exception is swallowed so that Clear still runs.
    run.setup->HoldAll(0);
    run.setup->HoldScanSize(0);
    run.setup->ApplyLightPathShutters(&run.setup->RunningSet(), run.setup->CurrentTrack());
  } catch (const CHardwareComError&) {
  }
  Clear();
  return result;
}
