// Scan field and timing arithmetic of CScanSetup: line samples, scanner
// steps and DAC values, integration times, scanner frequency, line time and
// Z step. DAC values are 12-bit.
#include <algorithm>
#include <cmath>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/DeviceGuard.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

// ComputeLineSamples doubles the oversampling factor until a line has at least this many samples,
// and gives up beyond the largest factor.
constexpr long kLeastLineSamples = 600;
constexpr long kLargestOversampling = 128;
constexpr long kPointSamples = 500;
constexpr double kStepsAtZoomOne = 2828;
constexpr double kDacSteps = 4095;
// Point scans use this zoom in the scanner frequency and integration time calculations, whatever
// zoom the parameter set holds.
constexpr double kPointZoom = 32;
constexpr double kDefaultRatio = 0.7;
constexpr double kLeast = 1e-10;
constexpr double kGainTolerance = 1e-5;
constexpr int kCameraGroup = 700;
constexpr int kHardwareTracks = 4;

using yrel::scan::DeviceGuard;

bool PointModeOf(const CScanParameterSet& set) { return CScanSetup::IsPointMode(set.GetScanScanMode()) != 0; }

// Modes in which the focus moves while lines are scanned, so the Z step depends on the line time
// and on the speeds the drive can run at.
bool IsOnTheFlyMode(int mode) {
  return mode == eScanModeZScanOnTheFly || mode == eScanModeStackOnTheFly || mode == eScanModeZSplineOnTheFly;
}

// Half extent and bounds of one offset DAC.
struct OffsetAxis {
  long value;
  // Full width of the allowed offset interval, converted from DAC steps to distance.
  double range;
};

// Turns an offset distance into a DAC value and keeps the field, which reaches half steps to
// either side, inside the DAC range. With limits 0 to 4095 and half 1414, the value stays within
// 1414 to 2681 and offset 0 gives 2048.
OffsetAxis PlaceOffset(double offset, double unit, long half, long minimum, long maximum) {
  // A unit of practically zero would blow up the division, so the offset is ignored and the middle
  // of the range is used.
  long value = unit <= 1e-20 ? long((maximum + minimum) * 0.5) : long((maximum + minimum + 1) * 0.5 + offset / unit);
  const long upper = std::min(long(kDacSteps) - half, maximum);
  const long lower = std::max(half, minimum);
  value = std::max(value, lower);
  // The upper bound is applied last, so it wins if the two bounds cross.
  value = std::min(value, upper);
  return {value, unit * double(upper - lower)};
}

}  // namespace

// Finds the smallest power-of-two oversampling that makes the line long enough. 512 pixels give 44
// turnaround samples on each side and 600 in total at factor 1; 256 pixels reach the same 600 at
// factor 2. The outputs are written only on success.
int CScanSetup::ComputeLineSamples(long* samples, long* turnAround, long* oversampling, long pixelsX,
                                   bool pointMode) const {
  if (!Ready() || !samples || !turnAround || !oversampling) return 0;
  if (pointMode) {
    *samples = kPointSamples;
    *turnAround = 0;
    *oversampling = 1;
    return 1;
  }
  long factor = 1, dead = 0, total = 0;
  for (; factor <= kLargestOversampling; factor *= 2) {
    // Multiplying before dividing matters in this integer arithmetic: 44 / 512 on its own would be
    // 0.
    dead = factor * pixelsX * 44 / 512;
    total = factor * pixelsX + 2 * dead;
    if (total >= kLeastLineSamples) break;
  }
  // The loop leaves factor at 256 when even 128 was not enough. This happens for 3 pixels, which
  // reach only 450 samples; 4 pixels just reach 600.
  if (factor > kLargestOversampling || total < 1) return 0;
  *samples = total;
  *turnAround = dead;
  *oversampling = factor;
  return 1;
}

int CScanSetup::GetPointScanSamples() const { return model_ ? int(kPointSamples) : 0; }

// Falls back to 1, meaning no oversampling, for a missing set, another interface board or a line
// that cannot be sampled, so callers can multiply or divide by the result without a check.
int CScanSetup::GetSoftwareOversampling(const CScanParameterSet* set) const {
  if (!Ready() || !set || !model_->IsZovInterfaceBoard()) return 1;
  long samples = 0, dead = 0, factor = 1;
  if (!ComputeLineSamples(&samples, &dead, &factor, set->GetScanDimensionX(), PointModeOf(*set))) return 1;
  return int(factor);
}

int CScanSetup::ComputeIntegrationTime(double* integration, double* ratio, double* sampleTime, double pixelTime,
                                       long pixelsX) {
  return DeviceGuard([&]() -> int {
    if (!Ready() || !integration || !ratio || !sampleTime) return 0;
    long samples = 0, dead = 0, factor = 1;
    if (!ComputeLineSamples(&samples, &dead, &factor, pixelsX, PointModeOf(edit_))) return 0;
    double sample = pixelTime / double(factor);
    const bool maximum = edit_.GetUseMaximumPossibleIntegrationTime() != 0;
    // 2.0 is a start value above any usable ratio; if it is still above 1 after the integrators
    // were asked, the default ratio replaces it.
    double share = maximum ? 2.0 : edit_.GetDefaultIntegrationTimeRatio();
    for (int d = 0; d < model_->GetNumberDetectors(); ++d) {
      CSafeString integrator;
      if (!model_->GetDetectorIntegratorName(d, integrator) || integrator.GetLength() <= 1) continue;
      sample = std::min(sample, model_->GetDetectorPixelTimeMax(d));
      // The minimum is applied after the maximum, so it wins for a detector whose limits conflict.
      sample = std::max(sample, model_->GetDetectorPixelTimeMin(d));
    }
    if (maximum) {
      // This needs a second pass, because the ratio each integrator allows depends on the final
      // sample time, which is known only after every detector has limited it.
      for (int d = 0; d < model_->GetNumberDetectors(); ++d) {
        CSafeString integrator;
        if (!model_->GetDetectorIntegratorName(d, integrator) || integrator.GetLength() <= 1) continue;
        share = std::min(share, access_->CalculateMaximumIntegrationTimeRatio(integrator, sample));
      }
      if (share > 1) share = kDefaultRatio;
    }
    *sampleTime = sample;
    *ratio = share;
    *integration = share * sample;
    return 1;
  });
}

// Works out the field in a local geometry and copies it to out at the very end, so a failure
// leaves out untouched. Zoom is split between the zoom DACs and the scanner steps, then the steps
// give pixel sizes, the extent of the rotated field and finally the offset limits.
int CScanSetup::ComputeScanField(const CScanFieldRequest& in, CScanFieldGeometry* out) {
  return DeviceGuard([&]() -> int {
    if (!Ready() || !out) return 0;
    CScanFieldGeometry g;
    CSafeString revolver;
    if (!model_->GetObjectiveRevolverName(revolver)) return 0;
    if (!ComputeLineSamples(&g.samples, &g.turnAround, &g.oversampling, in.pixelsX, in.pointMode)) return 0;
    const double S = double(g.samples), qf = double(g.oversampling);
    double X = double(in.pixelsX), lines = double(in.lines);
    // A point scan is treated as a square of S by S samples, so the step formulas below keep
    // non-zero divisors.
    if (in.pointMode) X = lines = S;

    // Zoom is limited to at least about 0.707, which bounds how far the steps can grow below zoom
    // one.
    const double zx = std::max(in.zoomX, std::sqrt(0.5)), zy = std::max(in.zoomY, std::sqrt(0.5));
    const double z = std::min(zx, zy);
    double electronic = 1, rx = zx, ry = zy;
    g.rotation = 0;
    // From zoom 1 upwards the zoom DACs take the common part and the steps only the remaining
    // aspect: zooms 2 and 4 give electronic 2, rx 1 and ry 2. Below 1 the DACs stay at their
    // maximum, the steps widen the field instead, and rotation is forced to 0.
    if (z >= 1) {
      g.rotation = in.rotation;
      electronic = z;
      rx = zx / z;
      ry = zy / z;
    }
    // Chooses the axis that limits the field. 512 x 512 at zoom 1 has 600 samples, so X limits and
    // both steps are 2828 / 600 = 4.71. With 1024 lines Y limits and both steps drop to 2.36. Both
    // branches keep stepY * ry equal to stepX * qf * rx, so equal zooms give square pixels.
    if (qf * lines * rx > S * ry) {
      g.stepY = X * qf * kStepsAtZoomOne / (lines * ry * S);
      g.stepX = g.stepY * ry / (rx * qf);
    } else {
      g.stepX = kStepsAtZoomOne / (S * rx);
      g.stepY = qf * g.stepX * rx / ry;
    }
    const double ax = model_->GetScannerMaximumAngle(0), ay = model_->GetScannerMaximumAngle(1);
    // Written as negated ranges so that a NaN angle is rejected too. The bounds also keep the
    // tangents below away from zero.
    if (!(ax >= 0.01 && ax <= 1.5) || !(ay >= 0.01 && ay <= 1.6)) return 0;
    // Rescales the Y step for scanners with different maximum angles; with equal angles the factor
    // is 1. Pixel size and extents below rely on the corrected step.
    g.stepY *= std::tan(ax / 2) / std::tan(ay / 2);
    g.zoomDacX = long(model_->GetZoomDacMaximum(0) / electronic);
    g.zoomDacY = long(model_->GetZoomDacMaximum(1) / electronic);

    // An empty objective name is passed on as a null pointer.
    const char* objective = in.objective.empty() ? nullptr : in.objective.c_str();
    const double dx = access_->TranslateObjectiveScanAngleToDistance(revolver, objective, ax);
    const double dy = ax == ay ? dx : access_->TranslateObjectiveScanAngleToDistance(revolver, objective, ay);
    // One pixel spans qf samples along X but a single line along Y, hence the extra factor here.
    // The lower limit keeps the pixel size above zero.
    g.pixelSizeX = std::max(dx * g.stepX / kDacSteps / electronic * qf, kLeast);
    g.pixelSizeY = std::max(dy * g.stepY / kDacSteps / electronic, kLeast);
    const double ux = dx / kDacSteps, uy = dy / kDacSteps;

    // Half extents of the box around the rotated field, in offset DAC steps. At 90 degrees the
    // lines determine hx and the samples hy. Point scans keep 0, so they can use the whole offset
    // range.
    long hx = 0, hy = 0;
    if (!in.pointMode) {
      const double theta = g.rotation * M_PI / 180;
      hx = long((std::fabs(lines * std::sin(theta) * g.stepY) + std::fabs(S * std::cos(theta) * g.stepX)) * 0.5 /
                electronic);
      hy = long((std::fabs(S * std::sin(theta) * g.stepX) + std::fabs(lines * std::cos(theta) * g.stepY)) * 0.5 /
                electronic);
    }
    const OffsetAxis offX =
        PlaceOffset(in.offsetX, ux, hx, model_->GetOffsetDacMinimum(0), model_->GetOffsetDacMaximum(0));
    const OffsetAxis offY =
        PlaceOffset(in.offsetY, uy, hy, model_->GetOffsetDacMinimum(1), model_->GetOffsetDacMaximum(1));
    g.offsetDacX = offX.value;
    g.offsetRangeX = offX.range;
    g.offsetDacY = offY.value;
    g.offsetRangeY = offY.range;
    // This must follow the pixel size and offset calculations, which still need the steps. The
    // requested rotation is put back even when a zoom below 1 had cleared it.
    if (in.pointMode) {
      g.stepX = g.stepY = 0;
      g.zoomDacX = g.zoomDacY = 0;
      g.rotation = in.rotation;
    }
    *out = g;
    return 1;
  });
}

// Any output pointer may be null if the caller does not want that value; on failure none of them
// is written.
int CScanSetup::GetScanFieldInfo(const CScanFieldRequest& request, long* samples, long* turnAround,
                                 long* oversampling, double* rotation, double* pixelSizeX, double* pixelSizeY,
                                 double* offsetRangeX, double* offsetRangeY) {
  CScanFieldGeometry g;
  if (!ComputeScanField(request, &g)) return 0;
  if (samples) *samples = g.samples;
  if (turnAround) *turnAround = g.turnAround;
  if (oversampling) *oversampling = g.oversampling;
  if (rotation) *rotation = g.rotation;
  if (pixelSizeX) *pixelSizeX = g.pixelSizeX;
  if (pixelSizeY) *pixelSizeY = g.pixelSizeY;
  if (offsetRangeX) *offsetRangeX = g.offsetRangeX;
  if (offsetRangeY) *offsetRangeY = g.offsetRangeY;
  return 1;
}

// Collects the timing of a parameter set for LineTimeOf. A result of 0 means that no time could be
// computed.
double CScanSetup::ComputeLineTime(const CScanParameterSet* set, bool countTracks) {
  return DeviceGuard([&]() -> double {
    if (!Ready() || !set) return 0;
    const bool point = PointModeOf(*set);
    const bool spectral = q::UsesSpectralDetector(set, model_) != 0;
    long tracks = 1;
    if (countTracks) {
      if (spectral) {
        int t = -1, d = -1;
        q::FindSpectralDetector(set, model_, &t, &d);
        // Spectral channels are read eight per pass, rounded up: 8 channels count as 1 track, 9 as
        // 2.
        tracks = (set->GetDetectorZovSpectralScanChannels(t, d) + 7) / 8;
      } else {
        tracks = set->GetTrackAcquireSize();
      }
    }
    CLineTiming timing;
    timing.pixelsX = set->GetScanDimensionX();
    timing.pixelTime = set->GetScanPixelPeriod();
    // The smaller zoom means the larger deflection, so it is the one used for the scanner
    // frequency.
    timing.zoom = std::min(set->GetScanZoomX(), set->GetScanZoomY());
    timing.lineAverage = q::GetLineAccumulationCount(set);
    timing.tracks = tracks;
    timing.bidirectional = set->GetScanBiDirectional() != 0;
    timing.point = point;
    timing.onePassPair = q::IsSinglePassScan(set, model_) || spectral;
    return LineTimeOf(timing);
  });
}

// Derives the scanner frequency from the integration time, then counts the scanner periods a line
// needs. At 500 Hz with average 2 and 3 tracks, one direction takes 2 * 3 / 500 = 12 ms and both
// directions take 4 * 2 / 500 / 2 = 8 ms. Returns 0 on failure.
double CScanSetup::LineTimeOf(const CLineTiming& timing) {
  const double zoom = timing.point ? kPointZoom : timing.zoom;
  double integration = 0, ratio = 0, sample = 0;
  if (!ComputeIntegrationTime(&integration, &ratio, &sample, timing.pixelTime, timing.pixelsX)) return 0;
  long samples = 0, dead = 0, factor = 1;
  if (!ComputeLineSamples(&samples, &dead, &factor, timing.pixelsX, timing.point)) return 0;
  double f = 0;
  if (!access_->DspCalculateScannerFrequency(&f, samples, integration, ratio, zoom) || f < kLeast) return 0;
  const double N = timing.lineAverage;
  const long tracks = timing.tracks;
  double seconds;
  // One-way scanning spends a full period per track and average. Otherwise each sweep costs half a
  // period, and the track count is rounded up to even so the scanner ends on a whole period; only
  // a single track with onePassPair set gets by with half a period.
  if (!timing.bidirectional && !timing.point)
    seconds = N * double(tracks) / f;
  else if (tracks == 1 && timing.onePassPair)
    seconds = N / f * 0.5;
  else
    seconds = double((tracks + 1) / 2 * 2) * N / f * 0.5;
  if (tracks != 0 && seconds < kLeast) return 0;
  return seconds;
}

// One frame: its lines at the line time of the given pixels, pixel time and
// zoom; the tracks count only when they are scanned in one pass.
int CScanSetup::ComputeFrameTime(double* seconds, const CLineTiming& timing, long lines) {
  return DeviceGuard([&]() -> int {
    if (!Ready() || !seconds || lines < 1 || timing.lineAverage < 1 || timing.tracks < 1) return 0;
    const double line = LineTimeOf(timing);
    // 0 is how LineTimeOf reports failure, so it must not be passed on as a valid frame time.
    if (line <= 0) return 0;
    *seconds = line * double(lines);
    return 1;
  });
}

// Uses the running parameters. In a single-pass scan the tracks are counted even if allTracks is
// false.
double CScanSetup::GetLineTime(bool allTracks) {
  return ComputeLineTime(&running_, allTracks || q::IsSinglePassScan(&running_, model_));
}

int CScanSetup::ComputeZStep(double* step, const CScanParameterSet* set) {
  if (!Ready() || !step || !set) return 0;
  // Works on a local copy, so the caller's step changes only when the adjustment succeeds.
  double value = set->GetScanScalingZ();
  const double lineTime = ComputeLineTime(set, q::IsSinglePassScan(set, model_) != 0);
  if (!AdjustZStepToFocusSpeed(&value, set->GetScanScanMode(), lineTime)) return 0;
  *step = value;
  return 1;
}

// Converts the step to a focus speed, lets the drive pick a speed it can run at and converts back.
// A step of 1 in a line time of 0.002 asks for speed 500; if the drive settles for 400, the step
// becomes 0.8. Other scan modes leave the step as it is and succeed.
int CScanSetup::AdjustZStepToFocusSpeed(double* step, int scanMode, double lineTime) {
  return DeviceGuard([&]() -> int {
    if (!Ready() || !step) return 0;
    // A line time of 0 (no line, or one that could not be computed) has no
    // speed; the step is kept.
    if (!IsOnTheFlyMode(scanMode) || lineTime <= 0) return 1;
    CSafeString focus;
    if (!model_->GetFocusDriveName(focus)) return 0;
    double speed = *step / lineTime;
    if (!access_->FocusAdjustToPossibleSpeed(focus, &speed)) return 0;
    *step = lineTime * speed;
    return 1;
  });
}

// Computes the scanner frequency for the given pixel time and reports the lower of the two
// scanners' speed indexes. ComputePixelTimeForSpeed goes the opposite way.
int CScanSetup::ComputeScanSpeedIndex(long* index, double pixelTime, long pixelsX, double zoom, bool pointMode) {
  return DeviceGuard([&]() -> int {
    if (!Ready() || !index) return 0;
    long samples = 0, dead = 0, factor = 1;
    if (!ComputeLineSamples(&samples, &dead, &factor, pixelsX, pointMode)) return 0;
    double integration = 0, ratio = 0, sample = 0;
    if (!ComputeIntegrationTime(&integration, &ratio, &sample, pixelTime, pixelsX)) return 0;
    double f = 0;
    if (!access_->DspCalculateScannerFrequency(&f, samples, integration, ratio, pointMode ? kPointZoom : zoom))
      return 0;
    CSafeString x, y;
    if (!model_->GetScannerName(0, x) || !model_->GetScannerName(1, y)) return 0;
    *index = std::min(access_->GetScannerSpeedFromFrequency(x, f), access_->GetScannerSpeedFromFrequency(y, f));
    return 1;
  });
}

int CScanSetup::ComputePixelTimeForSpeed(double* pixelTime, long speedIndex, long pixelsX, double zoom,
                                         bool pointMode) {
  return DeviceGuard([&]() -> int {
    if (!Ready() || !pixelTime) return 0;
    CSafeString x, y;
    if (!model_->GetScannerName(0, x) || !model_->GetScannerName(1, y)) return 0;
    const double atZoom = pointMode ? kPointZoom : zoom;
    // Both scanners must manage the frequency, so the lowest of their speed table values and their
    // maxima at this zoom is taken.
    double f = std::min(access_->GetScannerFrequencyFromSpeed(x, speedIndex),
                        access_->GetScannerFrequencyFromSpeed(y, speedIndex));
    f = std::min(f, access_->ReadScannerMaxFrequency(x, atZoom));
    f = std::min(f, access_->ReadScannerMaxFrequency(y, atZoom));
    // The frequency is a divisor below, so zero must be stopped here.
    if (f < kLeast) return 0;
    long samples = 0, dead = 0, factor = 1;
    if (!ComputeLineSamples(&samples, &dead, &factor, pixelsX, pointMode)) return 0;
    double integration = 0, ratio = 0, sample = 0;
    // One sweep lasts half a period, so a sample lasts 0.5 / (f * samples): 1.67 us at 500 Hz and
    // 600 samples, or 3.33 us per pixel at factor 2. Only the ratio from this call is used further
    // on; the time itself comes from the hardware calculation that follows.
    if (!ComputeIntegrationTime(&integration, &ratio, &sample, double(factor) * 0.5 / (f * double(samples)), pixelsX))
      return 0;
    double realised = 0;
    if (!access_->DspCalculateIntegrationTime(&realised, samples, f, ratio, atZoom)) return 0;
    *pixelTime = ratio < 0.001 ? double(factor) * realised : double(factor) * realised / ratio;
    return 1;
  });
}

// Sends the edited pixel timing to the scanner, integrators and amplifiers, and only then copies
// it to running_. If a step fails, running_ keeps its old timing although earlier hardware writes
// may already have taken effect.
int CScanSetup::ApplyScanFrequency() {
  return DeviceGuard([&]() -> int {
    if (!Ready()) return 0;
    const bool point = PointModeOf(running_);
    long samples = 0, dead = 0, factor = 1;
    if (!ComputeLineSamples(&samples, &dead, &factor, running_.GetScanDimensionX(), point)) return 0;
    // A locked zoom stays the one the scanner runs at.
    const CScanParameterSet& zoomSet =
        locks_.IsLocked(EScanLock::kZoom) && running_.GetScanZoomX() > 0 && running_.GetScanZoomY() > 0 ? running_ : edit_;
    const double zoom = point ? kPointZoom : std::min(zoomSet.GetScanZoomX(), zoomSet.GetScanZoomY());
    double integration = 0, ratio = 0, sample = 0;
    if (!ComputeIntegrationTime(&integration, &ratio, &sample, edit_.GetScanPixelPeriod(), edit_.GetScanDimensionX()))
      return 0;
    double f = 0, realised = 0;
    if (!access_->DspCalculateScannerFrequency(&f, samples, integration, ratio, zoom) ||
        !access_->DspCalculateIntegrationTime(&realised, samples, f, ratio, zoom) ||
        !access_->DspSetScanFrequency(f, ratio))
      return 0;
    for (int d = 0; d < model_->GetNumberDetectors(); ++d) {
      CSafeString integrator;
      if (!model_->GetDetectorIntegratorName(d, integrator) || integrator.GetLength() < 1) continue;
      if (!access_->ControlIntegratorTime(integrator, realised)) return 0;
      // The correction is stored in the snapshot because ApplyAmplifierGainCorrections reads it
      // from there, so this loop has to finish first.
      snapshot_.SetIntegratorGainCorrection(d, access_->CalculateIntegratorGainCorrection(integrator, sample, ratio));
    }
    if (!ApplyAmplifierGainCorrections()) return 0;
    running_.SetScanPixelPeriod(edit_.GetScanPixelPeriod());
    running_.SetUseMaximumPossibleIntegrationTime(edit_.GetUseMaximumPossibleIntegrationTime());
    running_.SetDefaultIntegrationTimeRatio(edit_.GetDefaultIntegrationTimeRatio());
    return 1;
  });
}

// With a spectral interface the index is the detector's position among the track's video outputs.
// Otherwise amplifiers are assigned in order to the used detectors: with 0, 2 and 5 in use,
// detector 5 gets index 2. Fails for a detector the track does not use.
int CScanSetup::GetAmplifierIndex(int* index, int track, int detector, const CScanParameterSet* set) const {
  if (!Ready() || !index || !set || !set->IsDetectorUsed(track, detector)) return 0;
  if (HasSpectralInterface()) {
    CSpectralMaps maps;
    if (track < 0 || track >= CSpectralMaps::kTracks || !BuildSpectralVideoMap(&maps, set)) return 0;
    const auto& outputs = maps.tracks[size_t(track)].outputs;
    const auto found = std::find(outputs.begin(), outputs.end(), detector);
    if (found == outputs.end()) return 0;
    *index = int(found - outputs.begin());
    return 1;
  }
  int before = 0;
  for (int d = 0; d < detector; ++d)
    if (set->IsDetectorUsed(track, d)) ++before;
  *index = before;
  return 1;
}

// Brings the amplifier corrections in line with the integrator corrections in the snapshot,
// writing only values that differ by more than the tolerance.
int CScanSetup::ApplyAmplifierGainCorrections() {
  return DeviceGuard([&]() -> int {
    if (!Ready()) return 0;
    // The snapshot is updated only after the hardware write succeeded, so a failed value is not
    // taken as already set and is tried again next time. Reading the record first preserves its
    // other fields.
    auto write = [&](int track, int amplifier, const CSafeString& name, double value) {
      if (!access_->WriteAmplifierGainCorrection(name, track, value)) return false;
      CSnapshotAmplifier record = snapshot_.GetAmplifier(track, amplifier);
      record.gainCorrection = value;
      return snapshot_.SetAmplifier(track, amplifier, record);
    };
    // Spectral detection uses no per-detector correction, so every named amplifier on all hardware
    // tracks goes back to a neutral 1.0, including values left by an earlier scan.
    if (q::UsesSpectralDetector(&running_, model_)) {
      for (int t = 0; t < kHardwareTracks; ++t)
        for (int a = 0; a < model_->GetNumberAmplifiers(); ++a) {
          CSafeString name;
          if (!model_->GetAmplifierName(a, name) || name.GetLength() < 1) continue;
          if (std::fabs(snapshot_.GetAmplifier(t, a).gainCorrection - 1.0) > kGainTolerance && !write(t, a, name, 1.0))
            return 0;
        }
      return 1;
    }
    for (int t = 0; t < running_.GetTrackCount(); ++t) {
      if (!running_.IsTrackUsed(t)) continue;
      for (int d = 0; d < running_.GetDetectorCount(t); ++d) {
        // Camera detectors are skipped before the amplifier lookup, so they get no correction
        // here.
        if (!running_.IsDetectorUsed(t, d) || q::DetectorGroup(model_->GetDetectorIdentifier(d)) == kCameraGroup)
          continue;
        int amplifier = -1;
        CSafeString name;
        if (!GetAmplifierIndex(&amplifier, t, d, &running_)) return 0;
        // Without that amplifier there is no correction to write.
        if (!model_->GetAmplifierName(amplifier, name) || name.GetLength() < 1) continue;
        const double wanted = snapshot_.GetIntegratorGainCorrection(d);
        if (std::fabs(wanted - snapshot_.GetAmplifier(t, amplifier).gainCorrection) > kGainTolerance &&
            !write(t, amplifier, name, wanted))
          return 0;
      }
    }
    return 1;
  });
}
