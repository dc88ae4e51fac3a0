/*
 * Finds gain, offset and exposure for the scan's channels by repeating a fast scan into
 * histograms. Start borrows the scan setup, builds a job group from the user's images and a
 * histogram job, fills one record per histogram channel and starts the thread. Run then repeats
 * passes, for one track after another or for all together: apply the records, clear the
 * histograms, grab, evaluate. During the passes values go to the running set; only a run that
 * succeeds throughout writes its results to the edit set. Access to the setup from the thread is
 * held under the engine lock.
 */
#include "scan/engine/AutoBrightnessContrastWorker.h"

#include "interfaces/scan/ScanHardwareIdentifiers.h"

#include <algorithm>
#include <new>
#include <string>

#include "scan/engine/CalibrationHold.h"
#include "scan/engine/EngineLockHold.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanCalibrationSettings.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

bool LineLike(int mode) {
  // The ranges rely on the order of the scan mode enumerators; a mode inserted between them would
  // count as line-like.
  return (mode >= eScanModeLine && mode <= eScanModeZScanScanner) ||
         (mode >= eScanModeSpline && mode <= eScanModeReadBack);
}

// The result is the data type the histogram destination allocates with; 0 stands for a sample size
// without histogram and makes SetUpRun fail.
int HistogramType(int bits) { return bits == 8 ? 1 : bits == 12 ? 2 : bits == 16 ? 3 : 0; }

// Visits every job of a group and of the groups within it; false when a
// visit fails.
template <class Visit>
bool EveryJob(CAcquisitionJob* job, Visit visit) {
  // A null job counts as visited, and a job without sub-jobs is visited itself, which includes an
  // empty group.
  if (!job) return true;
  if (job->GetJobCount() == 0) return visit(*job);
  for (int i = 0; i < job->GetJobCount(); ++i)
    if (!EveryJob(job->GetJob(i), visit)) return false;
  return true;
}

constexpr long kScanningSystemMode = 1, kCameraSystemMode = 4;
// A floor above zero matters because the exposure search multiplies: starting from 0 it would
// never grow.
constexpr double kLeastExposure = 0.00001;  // seconds
constexpr double kLeastIntensity = 1e-10;

}  // namespace

CAutoBrightnessContrastWorker::CAutoBrightnessContrastWorker(int track, int detector)
    : m_track(track), m_detector(detector) {}

// The thread works on this object's records and jobs, so it has to end before the members are
// destroyed.
CAutoBrightnessContrastWorker::~CAutoBrightnessContrastWorker() { EndThread(); }

BOOL CAutoBrightnessContrastWorker::Start(const CEngineRun& run) {
  try {
    return Prepare(run);
  } catch (const CHardwareComError&) {
    return FALSE;
  }
}

BOOL CAutoBrightnessContrastWorker::Prepare(const CEngineRun& run) {
  if (!MayStartCalibration(run)) return FALSE;
  // The group holds a plain pointer to the histogram job and the job one to the histogram, so
  // users are released before what they use.
  m_group.reset();
  m_histogramJob.reset();
  m_histogram.reset();
  m_records.clear();
  // The lock is taken before the setup is borrowed and stays held until SetUpRun has changed the
  // sets and started the thread.
  CEngineLockHold hold(run.lock);
  CCalibrationHold borrowed;
  if (!borrowed.Begin(*run.setup, {})) return FALSE;
  const BOOL started = SetUpRun(run);
  // The hold learns whether the thread was started, so it can tell a running adjustment from a
  // failed start.
  borrowed.End(started != FALSE);
  return started;
}

BOOL CAutoBrightnessContrastWorker::SetUpRun(const CEngineRun& run) {
  CScanSetup& setup = *run.setup;
  CScanParameterSet& requested = setup.EditSet();
  // A reference, not a copy: the bit depth and sizes read further down are those the running set
  // has after the HoldAll calls.
  const CScanParameterSet& current = setup.RunningSet();
  bool camera = false, other = false;
  for (int t = 0; t < current.GetTrackCount(); ++t) {
    // A negative m_track stands for all tracks. Only used tracks decide whether the run involves
    // the camera, other detectors or both.
    if (!current.IsTrackUsed(t) || (m_track >= 0 && t != m_track)) continue;
    (setup.IsCameraTrack(&current, t) ? camera : other) = true;
  }
  if (!camera && !other) return FALSE;
  m_cameraPresent = camera;
  m_otherPresent = other;
  m_exposureFactor = 1.0;
  m_spectral = q::UsesSpectralDetector(&current, run.model) != 0;
  // Tracks are adjusted one by one only if the scan needs several passes, no spectral detector is
  // used and no single track was asked for; otherwise Run makes one adjustment for all.
  m_trackByTrack = !q::IsSinglePassScan(&current, run.model) && !m_spectral && m_track < 0;
  m_adjustAmplifierGain = CScanCalibrationSettings::ReadAutoBcAdjustAmplifierGain();

  m_group.reset(new (std::nothrow) CJobGroup);
  m_histogramJob.reset(new (std::nothrow) CImageAcquisitionJob);
  m_histogram.reset(new (std::nothrow) CHistogramScanDestination);
  if (!m_group || !m_histogramJob || !m_histogram) return FALSE;
  // The user's images take part only when a non-camera track does; a camera-only run may change
  // the frame size in ChooseCameraMode.
  if (other && run.target && run.target->GetJobCount() > 0 && !m_group->AddJob(run.target)) return FALSE;
  if (!m_group->AddJob(m_histogramJob.get())) return FALSE;
  // Every map not built yet comes from the user's set, before the fast scan
  // changes it: the user's images keep each channel in its place while only
  // some of them are adjusted.
  const bool mapped = EveryJob(m_group.get(), [&](CAcquisitionJob& job) {
    CChannelMap* jobMap = job.GetChannelMap();
    return jobMap && (!jobMap->IsDefault() || jobMap->BuildFromParameters(&requested));
  });
  CChannelMap* map = m_histogramJob->GetChannelMap();
  if (!mapped || !map) return FALSE;

  // The fast scan.
  const int mode = requested.GetScanScanMode();
  if (mode != eScanModePoint) requested.SetScanScanMode(LineLike(mode) ? eScanModeLine : eScanModeFrame);
  requested.SetScanInterpolationY(8);
  requested.SetScanTimeSeries(0);
  requested.SetScanBiDirectional(1);
  requested.SetScanFilterSamplingNumber(1);
  double fast = 0.0;
  // The pixel period is only ever shortened; a user who already scans faster keeps the shorter
  // time.
  if (setup.ComputePixelTimeForSpeed(&fast, kFastSpeed, requested.GetScanDimensionX(), requested.GetScanZoomX(),
                                     mode == eScanModePoint) &&
      requested.GetScanPixelPeriod() > fast)
    requested.SetScanPixelPeriod(fast);
  // With other detectors in the run the camera mode stays as it is, and so does the exposure
  // factor of 1.
  if (camera && !other) ChooseCameraMode(setup, *run.model);
  for (int r = 0; r < requested.GetRatioCount(); ++r) {
    if (m_spectral && requested.GetRatioType(r) == eRatioUnmix) {
      // Constants 32 and 33 are the factor and offset that WriteResults sets at the end; 1 and 0
      // let the histograms see the unmixed channels unscaled. Other ratio channels are switched
      // off for the run.
      requested.SetRatioConstant(r, 32, 1.0);
      requested.SetRatioConstant(r, 33, 0.0);
    } else {
      requested.SetRatioUsed(r, 0);
    }
  }
  if (!m_spectral && m_track >= 0)
    for (int t = 0; t < requested.GetTrackCount(); ++t)
      if (t != m_track) requested.SetTrackAcquire(t, 0);
  setup.HoldAll(0);
  setup.HoldAll(1);

  // Rows the current set does not acquire take no part, in every job.
  CChannelMap acquired;
  // This second map is built after the fast scan's changes and serves only for comparison. Rows
  // are looked up by track and detector or by ratio, then disabled rather than removed, so row
  // numbers keep matching the histogram channels.
  if (!acquired.BuildFromParameters(&current)) return FALSE;
  EveryJob(m_group.get(), [&](CAcquisitionJob& job) {
    CChannelMap* jobMap = job.GetChannelMap();
    for (int row = 0; jobMap && row < jobMap->GetRowCount(); ++row) {
      const bool detector = jobMap->GetKind(row) == CChannelMap::kKindDetector;
      const int found = detector ? acquired.FindDetectorChannel(jobMap->GetTrack(row), jobMap->GetDetector(row))
                                 : acquired.FindRatioChannel(jobMap->GetRatio(row));
      if (found < 0 || !acquired.GetEnabled(found)) jobMap->SetEnabled(row, 0);
    }
    return true;
  });
  int channels = map->GetRowCount();
  if (m_spectral && !setup.CountSpectralImageChannels(&channels, &current)) return FALSE;
  const int type = HistogramType(current.GetScanBitsPerSample());
  // The buffer must hold the larger of camera frame and scan field in each direction, as one
  // histogram serves both in a mixed run.
  int width = 0, height = 0;
  if (camera) {
    width = current.GetCameraFrameWidth();
    height = current.GetCameraFrameHeight();
  }
  if (other) {
    width = std::max(width, current.GetScanDimensionX());
    height = std::max(height, current.GetScanDimensionY());
  }
  if (type == 0 || channels < 1 ||
      !m_histogram->Allocate(type, channels, current.GetScanDimensionT(), current.GetScanDimensionZ(), height,
                             width))
    return FALSE;
  if (!m_histogramJob->SetDestinationImage(m_histogram.get()) || !m_histogramJob->SetSetup(&setup)) return FALSE;
  m_group->SetCurrentJob(0);
  // This has to follow Allocate, because the number of records is the histogram's channel count.
  if (!FillRecords(run)) return FALSE;
  // A single track needs its system mode set just once, here; a track-by-track run over both kinds
  // switches in Run.
  if (m_track >= 0 && !run.access->ControlSystemMode(camera ? kCameraSystemMode : kScanningSystemMode)) return FALSE;
  // The thread gets a changed copy, so the caller's run keeps its own target, parameters and time
  // series.
  CEngineRun own = run;
  own.continuous = FALSE;
  own.target = m_group.get();
  own.parameters = &setup.RunningSet();
  own.timeSeries = nullptr;
  own.zDrive = nullptr;
  return CScanWorker::Start(own);
}

// The camera mode that gathers the most light per pixel for the fast scan
// (the smallest intensity factor among the modes of the same colour kind),
// with the frame scaled to it; the exposure factor takes the found exposure
// back to the user's mode.
void CAutoBrightnessContrastWorker::ChooseCameraMode(CScanSetup& setup, const CScanHardwareModel& model) {
  CScanParameterSet& requested = setup.EditSet();
  bool colour = false, camera = false;
  for (int t = 0; t < requested.GetTrackCount(); ++t) {
    if (!requested.IsTrackUsed(t)) continue;
    for (int d = 0; d < requested.GetDetectorCount(t); ++d) {
      if (!requested.IsDetectorUsed(t, d)) continue;
      const int id = model.GetDetectorIdentifier(d);
      if (id < eDetectorCameraFirst || id > eDetectorCameraLast) continue;
      camera = true;
      if (id >= eDetectorCameraRed1 && id <= eDetectorCameraBlue1) colour = true;
    }
  }
  if (!camera || model.GetNumberCameras() < 1) return;
  const int modes = model.GetCameraNumberModes(0);
  const int width = requested.GetCameraFrameWidth(), height = requested.GetCameraFrameHeight();
  auto fits = [&](int m, bool sampling) {
    return (!sampling || (model.GetCameraModeBinning(0, m) == requested.GetCameraBinning() &&
                          model.GetCameraModeSuperSampling(0, m) == requested.GetCameraSuperSampling())) &&
           model.GetCameraModeFrameWidth(0, m) >= width && model.GetCameraModeFrameHeight(0, m) >= height &&
           (model.GetCameraModeRGB(0, m) != 0) == colour;
  };
  // The first pass looks for a mode with the user's binning and super sampling, the second for any
  // mode of the right colour kind with a large enough frame; the first match wins. Without one, or
  // with an intensity factor too small to divide by, the settings stay untouched, bit depth
  // included.
  int current = -1;
  for (int pass = 0; pass < 2 && current < 0; ++pass)
    for (int m = 0; m < modes && current < 0; ++m)
      if (fits(m, pass == 0)) current = m;
  if (current < 0 || model.GetCameraModeIntensityFactor(0, current) <= kLeastIntensity) return;
  int chosen = current;
  for (int k = 0; k < modes; ++k) {
    // The search starts at the current mode and needs a strictly smaller factor, so a tie never
    // causes a change.
    const int m = (current + k) % modes;
    const double intensity = model.GetCameraModeIntensityFactor(0, m);
    if ((model.GetCameraModeRGB(0, m) != 0) == colour && intensity > kLeastIntensity &&
        intensity < model.GetCameraModeIntensityFactor(0, chosen))
      chosen = m;
  }
  if (chosen != current) {
    // With factors of 1.0 for the user's mode and 0.25 for the chosen one this gives 4: an
    // exposure of 0.01 s found here becomes 0.04 s in WriteResults.
    m_exposureFactor = model.GetCameraModeIntensityFactor(0, current) / model.GetCameraModeIntensityFactor(0, chosen);
    const double sx = double(model.GetCameraModeFrameWidth(0, chosen)) / model.GetCameraModeFrameWidth(0, current);
    const double sy = double(model.GetCameraModeFrameHeight(0, chosen)) / model.GetCameraModeFrameHeight(0, current);
    requested.SetCameraBinning(model.GetCameraModeBinning(0, chosen));
    requested.SetCameraSuperSampling(model.GetCameraModeSuperSampling(0, chosen));
    // Width is cut to a multiple of 4 and height to a multiple of 2, with 4 and 2 as the least:
    // 1388 x 0.5 = 694 becomes 692.
    requested.SetCameraFrameWidth(std::max(int(width * sx) / 4 * 4, 4));
    requested.SetCameraFrameHeight(std::max(int(height * sy) / 2 * 2, 2));
    requested.SetCameraOffsetX(requested.GetCameraOffsetX() * sx);
    requested.SetCameraOffsetY(requested.GetCameraOffsetY() * sy);
  }
  // Twelve bits select histogram type 2 with its 4096 bins and the larger exposure step of 25.
  requested.SetScanBitsPerSample(12);
}

BOOL CAutoBrightnessContrastWorker::FillRecords(const CEngineRun& run) {
  const CScanHardwareModel& model = *run.model;
  CHardwareAccess& access = *run.access;
  const CScanParameterSet& current = run.setup->RunningSet();
  const CChannelMap& map = *m_histogramJob->GetChannelMap();
  int spectralTrack = -1, spectralDetector = -1;
  if (m_spectral) q::FindSpectralDetector(&current, &model, &spectralTrack, &spectralDetector);
  // Fresh records are idle, so rows skipped below take no part in any pass. Row, record and
  // histogram channel share one index.
  m_records.assign(size_t(m_histogram->GetChannelCount()), CAutoBcRecord{});
  for (int row = 0; row < map.GetRowCount() && row < int(m_records.size()); ++row) {
    CAutoBcRecord& r = m_records[size_t(row)];
    const bool ratio = map.GetKind(row) == CChannelMap::kKindRatio;
    if (!map.GetEnabled(row) || (ratio && !m_spectral)) continue;
    // All channels of a spectral scan come from one detector, so each record points to the same
    // track and detector.
    r.track = m_spectral ? spectralTrack : map.GetTrack(row);
    r.detector = m_spectral ? spectralDetector : map.GetDetector(row);
    if (!m_spectral && run.setup->IsCameraTrack(&current, r.track)) {
      r.camera = true;
      r.state = kAutoBcGain;
      // The search starts at the shortest exposure and works upwards. Raising the maximum to at
      // least the minimum keeps the limits ordered, so the clamp applies.
      r.exposureMin = std::max(model.GetCameraMinimumExposureTime(0), kLeastExposure);
      r.exposureMax = std::max(model.GetCameraMaximumExposureTime(0), r.exposureMin);
      r.exposure = r.exposureMin;
      r.ratio = -1;
      continue;
    }
    int amplifier = 0;
    // Without an amplifier entry the limits of amplifier 0 are used, as they are for a spectral
    // scan.
    if (!m_spectral && !run.setup->GetAmplifierIndex(&amplifier, r.track, r.detector, &current)) amplifier = 0;
    r.amplifierIndex = amplifier;
    CSafeString name;
    if (model.GetAmplifierName(amplifier, name)) r.amplifier = static_cast<const char*>(name);
    if (!model.GetDetectorPhotomultiplierName(r.detector, name)) return FALSE;
    r.photomultiplier = static_cast<const char*>(name);
    // A shorter name means there is no photomultiplier: the gain search is skipped and the record
    // starts with the offset steps. The same length test guards the voltage in
    // ApplyWorkingSettings and WriteResults.
    if (r.photomultiplier.size() >= 2) {
      r.state = kAutoBcGain;
      r.gain = access.TranslateDetectorVoltageToGain(r.photomultiplier.c_str(), 100.0);
      // Limits are translated from volts to gain units because the steps scale the gain by
      // brightness ratios; values go back to volts only when they are stored.
      r.gainMin = access.TranslateDetectorVoltageToGain(r.photomultiplier.c_str(), model.GetDetectorVoltageMin(r.detector));
      r.gainMax = access.TranslateDetectorVoltageToGain(r.photomultiplier.c_str(), model.GetDetectorVoltageMax(r.detector));
      ClampAutoBcGain(r);
    } else {
      r.state = kAutoBcGainDone;
    }
    r.amplifierGainMin = model.GetAmplifierGainMin(amplifier);
    r.amplifierGainMax = model.GetAmplifierGainMax(amplifier);
    r.amplifierOffsetMin = model.GetAmplifierOffsetMin(amplifier);
    r.amplifierOffsetMax = model.GetAmplifierOffsetMax(amplifier);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    r.amplifierGain = std::clamp(1.0, r.amplifierGainMin, std::max(r.amplifierGainMin, r.amplifierGainMax));
    r.amplifierOffset =
        std::clamp(m_spectral ? 0.1 : 0.0, r.amplifierOffsetMin, std::max(r.amplifierOffsetMin, r.amplifierOffsetMax));
    r.level = CScanCalibrationSettings::ReadAutoBcAdjustmentLevel(r.detector);
    r.correction = CScanCalibrationSettings::ReadAutoBcAfterwardsGainCorrection(r.detector);
    r.ratio = ratio ? map.GetRatio(row) : -1;
  }
  return TRUE;
}

BOOL CAutoBrightnessContrastWorker::SendAmplifier(const CAutoBcRecord& r, int track) {
  CEngineRun& run = CurrentRun();
  if (!m_spectral)
    return r.amplifier.empty() || (run.access->ControlAmplifierGain(r.amplifier.c_str(), track, r.amplifierGain, 0.0) &&
                                   run.access->ControlAmplifierOffset(r.amplifier.c_str(), track, r.amplifierOffset, 0.0));
  // In a spectral scan each amplifier that has a name gets the same gain and offset; the first
  // refusal ends the loop.
  for (int a = 0; a < run.model->GetNumberAmplifiers(); ++a) {
    CSafeString name;
    if (!run.model->GetAmplifierName(a, name)) continue;
    if (!run.access->ControlAmplifierGain(name, track, r.amplifierGain, 0.0) ||
        !run.access->ControlAmplifierOffset(name, track, r.amplifierOffset, 0.0))
      return FALSE;
  }
  return TRUE;
}

BOOL CAutoBrightnessContrastWorker::ApplyWorkingSettings(int track) {
  CEngineRun& run = CurrentRun();
  CEngineLockHold hold(EngineLock());
  CScanParameterSet& current = run.setup->RunningSet();
  for (const CAutoBcRecord& r : m_records) {
    // Finished records are not sent again; their last step takes effect in WriteResults.
    if (r.state < kAutoBcGain || !InTrack(r, track)) continue;
    if (r.camera) {
      if (!run.access->CameraSetExposureTime(r.exposure)) return FALSE;
      current.SetTrackCameraIntegrationTime(r.track, r.exposure);
      continue;
    }
    if (!SendAmplifier(r, r.track)) return FALSE;
    if (r.photomultiplier.size() >= 2)
      current.SetDetectorVoltage(r.track, r.detector,
                                 run.access->TranslateDetectorGainToVoltage(r.photomultiplier.c_str(), r.gain));
  }
  // The track is set up after the loop because the voltages were only stored in the running set so
  // far.
  if (!run.setup->SetUpTrack(0)) return FALSE;
  std::string message;
  // A message from the wait becomes a warning for the user and does not end the adjustment.
  if (run.setup->WaitForHardwareReady(kTrackReadySeconds, false, &message) && !message.empty() && run.errors)
    run.errors->AddWarning(message.c_str());
  return TRUE;
}

BOOL CAutoBrightnessContrastWorker::EvaluatePass(int track, bool* done) {
  const CChannelMap& map = *m_histogramJob->GetChannelMap();
  const bool onePass = q::IsSinglePassScan(&CurrentRun().setup->RunningSet(), CurrentRun().model) != 0;
  std::vector<double> lows(m_records.size(), 0.0), highs(m_records.size(), 0.0);
  // Ranges are gathered for every record before any is stepped, since related records use each
  // other's values. Finished records are included for that reason. One empty histogram fails the
  // pass, and with it the run.
  for (size_t k = 0; k < m_records.size(); ++k) {
    if (m_records[k].state == kAutoBcIdle || !InTrack(m_records[k], track)) continue;
    DWORD samples = 0;
    int bins = 0;
    const DWORD* histogram = m_histogram->GetHistogram(int(k), &samples, &bins);
    if (!HistogramRange(histogram, bins, samples, &lows[k], &highs[k])) return FALSE;
  }
  *done = true;
  const bool twelveBit = CurrentRun().setup->RunningSet().GetScanBitsPerSample() == 12;
  for (size_t k = 0; k < m_records.size(); ++k) {
    CAutoBcRecord& r = m_records[k];
    if (r.state == kAutoBcIdle || !InTrack(r, track)) continue;
    if (r.camera) {
      // The run of rows of this track that follow one another share one step.
      size_t end = k;
      double H = 0.0;
      while (end < m_records.size() && m_records[end].camera && m_records[end].track == r.track) {
        // One exposure serves the whole track, so its brightest channel decides: peaks of 0.3 and
        // 0.6 both step with 0.6.
        if (m_records[end].state >= kAutoBcGain) H = std::max(H, highs[end]);
        ++end;
      }
      for (size_t j = k; j < end; ++j) {
        StepAutoBcExposure(m_records[j], H, twelveBit);
        if (m_records[j].state != kAutoBcFinished && m_records[j].state != kAutoBcIdle) *done = false;
      }
      // The loop's own increment then moves on to the first row after the run.
      k = end - 1;
      continue;
    }
    // Starting from 1 and 0 lets the first related row set both ends; rows of 0.1 to 0.5 and 0.2
    // to 0.9 combine to 0.1 to 0.9.
    double L = 1.0, H = 0.0;
    for (size_t j = 0; j < m_records.size(); ++j) {
      const CAutoBcRecord& other = m_records[j];
      if (other.state == kAutoBcIdle || other.camera || !InTrack(other, track) || !map.GetEnabled(int(j))) continue;
      // Channels that share a photomultiplier within one pass share its voltage, so they must step
      // by a common range. In a scan of several passes each track can have its own voltage, and
      // only rows of the same track are combined.
      const bool related = m_spectral || (other.photomultiplier == r.photomultiplier && (onePass || other.track == r.track));
      if (!related) continue;
      L = std::min(L, lows[j]);
      H = std::max(H, highs[j]);
    }
    // The factor would stretch the channel's own peak to full range, 0.5 giving 2. A peak of 0.01
    // or less keeps the former factor instead of producing a huge one.
    if (m_spectral && r.ratio >= 0 && highs[k] > 0.01) r.ratioFactor = 1.0 / highs[k];
    StepAutoBcRecord(r, L, H, m_adjustAmplifierGain, m_spectral);
    if (r.state != kAutoBcFinished) *done = false;
  }
  return TRUE;
}

BOOL CAutoBrightnessContrastWorker::AdjustTrack(int track) {
  for (int pass = 0; pass < kMostPasses; ++pass) {
    // The order matters: the histograms are cleared once the new settings are in place, so that
    // the grab counts only samples taken with them.
    if (!ApplyWorkingSettings(track)) return FALSE;
    m_histogram->ResetHistograms();
    if (!GrabLoop()) return FALSE;
    bool done = false;
    if (!EvaluatePass(track, &done)) return FALSE;
    // A stop request fails the run even if this pass was the last one needed, so nothing is
    // written back.
    if (WaitForStopRequest(0)) return FALSE;
    if (done) return TRUE;
  }
  return TRUE;  // twelve passes count as done
}

BOOL CAutoBrightnessContrastWorker::WriteResults() {
  CEngineRun& run = CurrentRun();
  CScanParameterSet& requested = run.setup->EditSet();
  // The factors are scaled so that the smallest becomes 1: 2 and 5 turn into 1 and 2.5. The
  // quotient is capped at 10.
  double least = 10.0;
  for (const CAutoBcRecord& r : m_records)
    if (r.ratio >= 0) least = std::min(least, r.ratioFactor);
  for (CAutoBcRecord& r : m_records) {
    // Only idle records are left out; one that ran out of passes before finishing still delivers
    // its latest values.
    if (r.state == kAutoBcIdle) continue;
    if (r.camera) {
      // The exposure of the camera mode the user scans with.
      r.exposure *= m_exposureFactor;
      // The factor may carry the exposure past the camera's limits, so it is clamped again before
      // it is sent.
      ClampAutoBcExposure(r);
      if (!run.access->CameraSetExposureTime(r.exposure)) return FALSE;
      requested.SetTrackCameraIntegrationTime(r.track, r.exposure);
      continue;
    }
    ClampAutoBcGain(r);
    if (!SendAmplifier(r, r.track)) return FALSE;
    requested.SetDetectorAmplifierGain(r.track, r.detector, r.amplifierGain);
    requested.SetDetectorAmplifierOffset(r.track, r.detector, r.amplifierOffset);
    if (r.photomultiplier.size() >= 2)
      requested.SetDetectorVoltage(r.track, r.detector,
                                   run.access->TranslateDetectorGainToVoltage(r.photomultiplier.c_str(), r.gain));
    if (r.ratio >= 0) {
      const double factor = least > 0.001 ? std::min(r.ratioFactor / least, 10.0) : r.ratioFactor;
      requested.SetRatioConstant(r.ratio, 32, factor);
      requested.SetRatioConstant(r.ratio, 33, r.ratioOffset);
    }
  }
  return TRUE;
}

DWORD CAutoBrightnessContrastWorker::Run() {
  CEngineRun& run = CurrentRun();
  BOOL result = TRUE;
  try {
    if (m_trackByTrack) {
      CScanParameterSet& current = run.setup->RunningSet();
      for (int t = 0; result && t < current.GetTrackCount(); ++t) {
        // A track without an active record is skipped, since it has nothing to adjust.
        const bool rows = std::any_of(m_records.begin(), m_records.end(),
                                      [&](const CAutoBcRecord& r) { return r.state != kAutoBcIdle && r.track == t; });
        if (!rows) continue;
        {
          // The lock covers only the switch to the track; it is released before AdjustTrack, which
          // takes it itself and then grabs.
          CEngineLockHold hold(EngineLock());
          for (int u = 0; u < current.GetTrackCount(); ++u) current.SetTrackAcquire(u, u == t ? 1 : 0);
          // The system mode changes between tracks only when the run mixes camera and other
          // tracks.
          if (m_cameraPresent && m_otherPresent &&
              !run.access->ControlSystemMode(run.setup->IsCameraTrack(&current, t) ? kCameraSystemMode
                                                                                   : kScanningSystemMode))
            result = FALSE;
        }
        if (result) result = AdjustTrack(t);
      }
      CEngineLockHold hold(EngineLock());
      // The loop left just one track acquiring, so all are switched on again.
      for (int u = 0; u < current.GetTrackCount(); ++u) current.SetTrackAcquire(u, 1);
    } else {
      result = AdjustTrack(-1);
    }
  } catch (const CHardwareComError&) {
    result = FALSE;
  }
  if (run.shutters) run.shutters->SetScanning(false);
  CEngineLockHold hold(EngineLock());
  try {
    // Results go to the edit set before HoldAll. After a failed or stopped run they are skipped,
    // while the hold and the light path shutters are still handled.
    if (result && !WriteResults()) result = FALSE;
    run.setup->HoldAll(0);
    run.setup->HoldScanSize(0);
    run.setup->ApplyLightPathShutters(&run.setup->RunningSet(), run.setup->CurrentTrack());
  } catch (const CHardwareComError&) {
    result = FALSE;
  }
  Clear();
  return result;
}
