// The apply step of CScanSetup: the requested set reaches the hardware
// group by group, only what differs from the current set, in a fixed order.
#include <algorithm>
#include <cstring>
#include <string>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/LineInterpolator.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"
#include "scan/setup/SetupRules.h"

namespace q = yrel::scan::queries;
using yrel::scan::rules::ObjectiveOf;

namespace {

// Which lines the scan region and the bleach region cover, [first, end).
struct LineRange {
  long first = 0;
  long end = 0;
};


// Compares the lists entry by entry in order, so the same regions in another order count as
// different. A missing list also counts as different, which makes the callers send rather than
// skip.
bool RoiListsEqual(CScanParameterSet& a, CScanParameterSet& b) {
  const CScanRoiList* first = a.GetScanRoiList();
  const CScanRoiList* second = b.GetScanRoiList();
  if (!first || !second || first->GetSize() != second->GetSize()) return false;
  for (int i = 0; i < first->GetSize(); ++i)
    if (!first->GetAt(i)->Equals(*second->GetAt(i))) return false;
  return true;
}

// The first bleach's regions of both sets are equal; false when one is missing.
bool BleachRegionsEqual(CScanParameterSet& a, CScanParameterSet& b) {
  const CRegionMask* first = a.GetBleachRoiMask(0);
  const CRegionMask* second = b.GetBleachRoiMask(0);
  return first && second && first->Equals(*second);
}

// Effective direction: 1 bidirectional or point mode, 0 not, -1 not known.
int Direction(const CScanParameterSet& set) {
  // A negative flag is kept apart as -1, so it differs from both real directions and the
  // comparison in ScanParametersLocked leads to a command.
  if (set.GetScanBiDirectional() < 0) return -1;
  return set.GetScanBiDirectional() || CScanSetup::IsPointMode(set.GetScanScanMode()) ? 1 : 0;
}

// Compares the three inputs of the integration timing exactly, without tolerance. Callers test the
// frequency lock themselves before they act on the answer.
bool PixelTimeDiffers(const CScanParameterSet& a, const CScanParameterSet& b) {
  if (a.GetScanPixelPeriod() != b.GetScanPixelPeriod()) return true;
  if (a.GetUseMaximumPossibleIntegrationTime() != b.GetUseMaximumPossibleIntegrationTime()) return true;
  return a.GetDefaultIntegrationTimeRatio() != b.GetDefaultIntegrationTimeRatio();
}

// Modes in which a time series does not add time points to the scan field: ScanParametersLocked
// leaves the count at 1 for them.
bool IsFocusMode(int mode) {
  return mode == eScanModeZScanFocus || mode == eScanModeZScanOnTheFly || mode == eScanModeStackFocus ||
         mode == eScanModeStackOnTheFly || mode == eScanModeZSplineFocus || mode == eScanModeZSplineOnTheFly;
}

// Modes for which ScanParametersLocked has the Z scanner's step and zoom calculated and sent
// before the scan field.
bool IsZScannerMode(int mode) {
  return mode == eScanModeZScanScanner || mode == eScanModeStackScanner || mode == eScanModeZSplineScanner;
}

// Camera frame offset along one axis: half the spare frame, never negative.
long CameraOffset(int frame, int scanned) { return std::max(0L, long((frame - scanned) / 2)); }

// Clamps first before end, so end can never fall below first. With 512 lines, -5 to 20 becomes 0
// to 20, and 600 to 700 becomes the empty range 512 to 512.
LineRange ClampRange(long first, long end, long lines) {
  first = std::clamp(first, 0L, lines);
  end = std::clamp(end, first, lines);
  return {first, end};
}

// Image lines [first, end) of a frame of `lines` to the scanned lines they
// are interpolated from; an empty range stays empty at its mapped start.
bool ScannedLines(const CLineInterpolator& tables, long lines, LineRange& range) {
  if (range.end <= range.first) {
    // Before image line `first`, or after the whole frame's scanned lines.
    const bool inside = range.first < lines;
    // An empty range has no line to map, so a neighbour stands in for it: the line at its start,
    // or the whole frame when it starts at or past the last line. Only the resulting position is
    // used, and both ends are set to it.
    int first = inside ? int(range.first) : 0, count = inside ? 1 : int(lines);
    if (!tables.MapOutputRange(first, count)) return false;
    range.first = range.end = inside ? first : first + count;
    return true;
  }
  // MapOutputRange rewrites first and count in place, from image lines to scanned lines; the end
  // is rebuilt from the two afterwards.
  int first = int(range.first), count = int(range.end - range.first);
  if (!tables.MapOutputRange(first, count)) return false;
  range = {first, long(first) + count};
  return true;
}

}  // namespace

// Runs after a failed body in Apply, still under the lock. How far the hardware got is then
// unknown, so the records used for skipping commands are dropped together. The zero in
// maskOversampling_ makes the next frame with a non-zero factor send its region masks again.
void CScanSetup::ForgetHardware() {
  running_.Invalidate();
  snapshot_.ResetAll();
  routedBlock_.reset();
  maskOversampling_ = 0;
}

// The && chain fixes the order and skips the later groups after a failure. Each step takes the
// lock for itself, so a caller that needs the requested set unchanged between steps must hold the
// lock around the whole call, as ApplyParameterSet does.
bool CScanSetup::ApplyAll() {
  return ApplyScanParameters() && ApplyDetectors() && ApplyAttenuators() && ApplyBeamSplitters() && ApplyTracks() &&
         ApplyRatios() && ApplyEvents() && ApplyTimeSeries() && ApplyBleach() && ApplyScanRegions() &&
         ApplySplinePixelTime();
}

bool CScanSetup::ApplyParameterSet(const CScanParameterSet* set) {
  if (!lock_) return false;
  yrel::platform::SectionLock held(*lock_);
  // A caller may pass the edit set itself, got from RequestedSet; it is then not copied onto
  // itself. CopyFrom answers 0 for success.
  if (set && set != &edit_ && edit_.CopyFrom(set) != 0) return false;
  return ApplyAll();
}

bool CScanSetup::ApplyScanParameters() {
  return Apply([&] {
    // The depth tells ApplyScanRegions that it was reached from within this step, so that it does
    // not start the step again. The lock can be taken again by the same thread, which is what lets
    // the group methods call one another from inside a body.
    ++scanApplyDepth_;
    const int ok = ScanParametersLocked();
    --scanApplyDepth_;
    return ok;
  });
}

// A shorter route than ScanParametersLocked for a spline whose pixel time or positions alone
// changed: it works out the path anew and sends DACs, points and frequency, but not the scan
// field. Width and objective come from the current set, since those are what the hardware is set
// to.
bool CScanSetup::ApplySplinePixelTime() {
  return Apply([&]() -> int {
    CScanParameterSet& req = edit_;
    CScanParameterSet& cur = running_;
    if (!IsSplineMode(req.GetScanScanMode())) return 1;
    const bool pixelTimeChanged = !locks_.IsLocked(EScanLock::kFrequency) && PixelTimeDiffers(req, cur);
    const std::vector<CScannerPosition> wanted = PositionsOf(req), held = PositionsOf(cur);
    const bool positionsChanged =
        wanted.size() != held.size() ||
        !std::equal(wanted.begin(), wanted.end(), held.begin(), [](const CScannerPosition& a, const CScannerPosition& b) {
          // Compares the bytes of the coordinates, not their values: a NaN equals the same NaN and
          // so does not cause a resend on each call, while 0.0 and -0.0 count as different.
          return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
        });
    if (!pixelTimeChanged && !positionsChanged) return 1;
    const std::string objective = ObjectiveOf(cur);
    CSplinePath path;
    // Each input comes from the requested set only when it changed. With the frequency locked,
    // pixelTimeChanged is false, so new positions are still planned with the pixel time in force.
    splineStatus_ = ComputeSplinePath(&path, cur.GetScanDimensionX(),
                                      (pixelTimeChanged ? req : cur).GetScanPixelPeriod(),
                                      positionsChanged ? wanted : held, objective.empty() ? nullptr : objective.c_str());
    // Two outcomes besides a usable path: an impossible one fails the step, which makes Apply
    // forget the hardware, while a lesser problem answers success without sending. In the second
    // case the running set keeps its old values, so the next call sees the difference and tries
    // again.
    if (splineStatus_ >= kSplinePathImpossible) return 0;
    if (splineStatus_ != kSplinePathUsable) return 1;  // the status tells why; the last path stays
    const long dacValues[4] = {path.zoomDacX, path.zoomDacY, path.offsetDacX, path.offsetDacY};
    for (int i = 0; i < 4; ++i) {
      CSafeString dac;
      // Indexes 0 and 1 are the zoom DACs for X and Y, 2 and 3 the offset DACs, asked for as 0 and
      // 1. An axis without a named DAC is skipped.
      if (!(i < 2 ? model_->GetZoomDacName(i, dac) : model_->GetOffsetDacName(i - 2, dac)) || dac.GetLength() < 1)
        continue;
      if (!access_->ControlDac(dac, dacValues[i])) return 0;
    }
    // Points are replaced here only when a path is already loaded. The first path is left to
    // ScanParametersLocked, which turns line generation off before it sends the points.
    if (path.points != storedPositions_ && !storedPositions_.empty()) {
      if (!access_->DspSendScannerPositions(long(path.points.size()), path.points.data())) return 0;
      storedPositions_ = path.points;
    }
    if (pixelTimeChanged && !ApplyScanFrequency()) return 0;
    // The positions go into the running set last, after the commands have succeeded;
    // SetScannerPositions takes the coordinates as two separate arrays.
    std::vector<double> x(wanted.size()), y(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
      x[i] = wanted[i].x;
      y[i] = wanted[i].y;
    }
    return cur.SetScannerPositions(x.data(), y.data(), int(wanted.size())) ? 1 : 0;
  });
}

bool CScanSetup::ApplyScanRegions() {
  return Apply([&] {
    // With the scan size locked or held, the difference stays between the two sets and is found
    // again by a later call.
    if (locks_.IsScanSizeFixed()) return 1;
    if (!edit_.GetScanRoiList() || !running_.GetScanRoiList()) return 0;
    // Turning the use of regions on or off matters only when the request has regions; with an
    // empty list the flag alone starts nothing.
    const bool differ = !RoiListsEqual(edit_, running_) ||
                        (edit_.GetScanUseScanRois() != running_.GetScanUseScanRois() && edit_.GetScanRoiCount() > 0);
    if (!differ) return 1;
    // A height of -1 differs from a requested frame height, so the next scan parameter step sees a
    // size change and sends the whole scan field with the new line ranges, even if nothing else
    // changed.
    running_.SetScanDimensionY(-1);
    // Inside the scan step the outer run sends the field and masks itself.
    if (InsideScanApply()) return 1;
    return ApplyScanParameters() ? 1 : 0;
  });
}

// Runs inside Apply with the lock held. Each group is compared with the running set, sent, then
// copied into it, so the running set has to keep its old values until the last comparison that
// needs them. sizeChanged and pixelTimeChanged collect what the early groups found and decide
// which commands the later ones send. A return of 0 makes Apply forget the hardware.
int CScanSetup::ScanParametersLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  const bool spectral = HasSpectralInterface() != 0;
  const auto bits = [&](const CScanParameterSet& set) {
    const int b = q::GetEffectiveBitsPerSample(&set);
    return spectral && b == 12 ? 16 : b;
  };

  // Objective. Stored before the bleach spot follows it, so that a bleach
  // that re-runs this step finds the objective in place.
  if (!locks_.IsLocked(EScanLock::kObjective)) {
    // Compared by name. The running set's objective is also the one the scan field is calculated
    // with further down, so a locked revolver gives a field for the objective that is in place,
    // not for the requested one.
    const std::string wanted = ObjectiveOf(req);
    if (wanted != ObjectiveOf(cur)) {
      CSafeString revolver;
      if (!model_->GetObjectiveRevolverName(revolver)) return 0;
      if (!access_->ControlObjectiveRevolver(revolver, wanted.c_str())) return 0;
      cur.SetScanObjective(wanted.c_str());
      if (!ApplyBleach()) return 0;
    }
  }

  // Camera frame.
  if ((req.GetCameraBinning() != cur.GetCameraBinning() ||
       req.GetCameraSuperSampling() != cur.GetCameraSuperSampling() ||
       req.GetCameraFrameWidth() != cur.GetCameraFrameWidth() ||
       req.GetCameraFrameHeight() != cur.GetCameraFrameHeight() || req.GetCameraOffsetX() != cur.GetCameraOffsetX() ||
       req.GetCameraOffsetY() != cur.GetCameraOffsetY()) &&
      model_->GetNumberCameras() > 0) {
    // Copied into the running set only after the camera took the settings. Without a camera in the
    // model the whole group is skipped and the running values stay as they were.
    if (!ApplyCamera(&req, currentTrack_)) return 0;
    cur.SetCameraBinning(req.GetCameraBinning());
    cur.SetCameraSuperSampling(req.GetCameraSuperSampling());
    cur.SetCameraFrameWidth(req.GetCameraFrameWidth());
    cur.SetCameraFrameHeight(req.GetCameraFrameHeight());
    cur.SetCameraOffsetX(req.GetCameraOffsetX());
    cur.SetCameraOffsetY(req.GetCameraOffsetY());
  }

  // Direction.
  if (!locks_.IsLocked(EScanLock::kBiDirectional)) {
    // The effective direction decides on the command, but the raw flag is stored. In point mode a
    // change of the flag from 0 to 1 sends nothing, since both give 1, yet the running set still
    // follows.
    if (Direction(req) != Direction(cur) && !access_->DspSetBiDirectional(Direction(req) == 1)) return 0;
    cur.SetScanBiDirectional(req.GetScanBiDirectional());
  }

  const int mode = req.GetScanScanMode();
  const bool point = IsPointMode(mode) != 0;
  // Taken before the running mode is overwritten further down; the mask and processing decisions
  // below rely on this comparison with the old mode.
  const bool pointChanged = point != (IsPointMode(cur.GetScanScanMode()) != 0);
  const bool onePass = q::IsSinglePassScan(&req, model_) != 0;
  bool sizeChanged = false;
  bool pixelTimeChanged = false;

  // Scan size and processing mode.
  if (!locks_.IsScanSizeFixed()) {
    // Gathers the values that go into the full scan field command or decide its planes, time
    // points and averages. One difference is enough to send that command in place of the shorter
    // angle command.
    sizeChanged = req.GetScanDimensionX() != cur.GetScanDimensionX() ||
                  req.GetScanDimensionY() != cur.GetScanDimensionY() ||
                  req.GetScanDimensionZ() != cur.GetScanDimensionZ() ||
                  req.GetScanDimensionT() != cur.GetScanDimensionT() ||
                  req.GetScanInterpolationY() != cur.GetScanInterpolationY() || mode != cur.GetScanScanMode() ||
                  req.GetScanTimeSeries() != cur.GetScanTimeSeries() ||
                  req.GetScanTrackMultiplexType() != cur.GetScanTrackMultiplexType() ||
                  req.GetScanStackBrightnessCorrection() != cur.GetScanStackBrightnessCorrection() ||
                  req.GetScanScalingZ() != cur.GetScanScalingZ() ||
                  q::GetFrameAccumulationCount(&req) != q::GetFrameAccumulationCount(&cur) ||
                  onePass != (q::IsSinglePassScan(&cur, model_) != 0);
    const bool bitsChanged = bits(req) != bits(cur);
    const bool filterModeChanged = req.GetScanFilterMode() != cur.GetScanFilterMode();
    // A new line average count or a change between mean and sum is the unit's
    // arithmetic too.
    const bool accumulationChanged = q::GetLineAccumulationCount(&req) != q::GetLineAccumulationCount(&cur) ||
                                     req.GetScanFilterMethod() != cur.GetScanFilterMethod();
    // A change to or from a point scan changes the positions per pixel.
    bool processing = req.GetScanDimensionX() != cur.GetScanDimensionX() || bitsChanged || filterModeChanged ||
                      accumulationChanged || pointChanged;
    // When only the width or point mode changed, the unit's arithmetic depends on the oversampling
    // alone. If the old and the new width both give a factor of 4, say, the processing command is
    // skipped. A running width below 1 is not a real one, so then no comparison is tried.
    if (processing && !bitsChanged && !filterModeChanged && !accumulationChanged && cur.GetScanDimensionX() >= 1) {
      long s1 = 0, d1 = 0, f1 = 0, s2 = 0, d2 = 0, f2 = 0;
      if (ComputeLineSamples(&s1, &d1, &f1, req.GetScanDimensionX(), point) &&
          ComputeLineSamples(&s2, &d2, &f2, cur.GetScanDimensionX(), IsPointMode(cur.GetScanScanMode()) != 0) &&
          f1 == f2)
        processing = false;
    }
    // A changed filter mode must not get through while averaging is locked. Nothing is copied in
    // that case, so the difference is still there after the release.
    if (processing && !(locks_.IsLocked(EScanLock::kAverage) && filterModeChanged)) {
      long samples = 0, dead = 0, factor = 1;
      if (!ComputeLineSamples(&samples, &dead, &factor, req.GetScanDimensionX(), point)) return 0;
      const bool sum = req.GetScanFilterMethod() == eFilterMethodSum;
      // With a spectral interface the factor sent is 1, matching pixelAverage below, and 12 bits
      // are sent as 16 through the bits helper.
      if (!access_->DspSetProcessingMode(bits(req), q::GetLineAccumulationCount(&req), spectral ? 1 : factor, sum))
        return 0;
      if (spectral) {
        int multiplexed = 0;
        // Asks the running set, because the tracks are applied in a later step and the routing in
        // force is still the running one.
        NeedsSpectralMultiplexing(&multiplexed, &cur);
        if (!access_->DspSetZovInputDataType(bits(req), multiplexed != 0)) return 0;
      }
      cur.SetScanFilterMode(req.GetScanFilterMode());
      cur.SetScanFilterMethod(req.GetScanFilterMethod());
      cur.SetScanFilterSamplingNumber(req.GetScanFilterSamplingNumber());
      cur.SetScanBitsPerSample(req.GetScanBitsPerSample());
      // A new processing mode forces the full scan field to be sent again, even when the
      // dimensions are the same.
      sizeChanged = true;
    }
    // In a spline mode the path itself depends on the pixel time, so a new pixel time means new
    // geometry. Other modes need only the frequency command and are tested separately below.
    if (IsSplineMode(mode) && !locks_.IsLocked(EScanLock::kFrequency) && PixelTimeDiffers(req, cur)) {
      pixelTimeChanged = true;
      sizeChanged = true;
    }
    // Stored only after the comparison above, which uses the Z scaling to detect a size change.
    cur.SetScanScalingZ(req.GetScanScalingZ());
    cur.SetScanOffsetZ(req.GetScanOffsetZ());
    cur.SetScanFitFramesizeToRoi(req.GetScanFitFramesizeToRoi());
    cur.SetTimeSeriesIntervalIsTreatedAsPause(req.GetTimeSeriesIntervalIsTreatedAsPause());
  }

  // Averaging.
  if (!locks_.IsLocked(EScanLock::kAverage) &&
      (req.GetScanFilterMethod() != cur.GetScanFilterMethod() ||
       req.GetScanFilterSamplingNumber() != cur.GetScanFilterSamplingNumber())) {
    // Reached when the processing step did not run, for example with a fixed scan size: that step
    // already copies method and count, which leaves no difference here. The bit depth is the
    // running one, since it was not changed.
    if (!access_->DspSetLineAverage(bits(cur), q::GetLineAccumulationCount(&req),
                                    req.GetScanFilterMethod() == eFilterMethodSum))
      return 0;
    cur.SetScanFilterMethod(req.GetScanFilterMethod());
    cur.SetScanFilterSamplingNumber(req.GetScanFilterSamplingNumber());
  }

  // A locked group keeps the value the hardware has.
  const auto pick = [](bool locked, double current, double requested) {
    // A current value at or below -10000 is not taken as a real setting, so the requested one is
    // used despite the lock. Example: locked with a current zoom of 2 and a requested 4 gives 2;
    // locked with a current -10000 gives 4.
    return locked && current > -10000.0 ? current : requested;
  };
  const bool offsetLocked = locks_.IsLocked(EScanLock::kOffset);
  const bool zoomLocked = locks_.IsLocked(EScanLock::kZoom);
  const bool rotationLocked = locks_.IsLocked(EScanLock::kRotation);
  const bool offsetChanged =
      !offsetLocked && (req.GetScanOffsetX() != cur.GetScanOffsetX() || req.GetScanOffsetY() != cur.GetScanOffsetY());
  const bool zoomChanged =
      !zoomLocked && (req.GetScanZoomX() != cur.GetScanZoomX() || req.GetScanZoomY() != cur.GetScanZoomY());
  const bool rotationChanged = !rotationLocked && req.GetScanRotation() != cur.GetScanRotation();
  if (!IsSplineMode(mode) && !locks_.IsLocked(EScanLock::kFrequency) && PixelTimeDiffers(req, cur))
    pixelTimeChanged = true;

  // Camera region offsets.
  bool cameraTrack = false, otherTrack = false;
  // Offsets apply only when a used track is a camera track. The last two, for bleaching, are
  // filled only when a track without the camera is used as well. A camera frame of 1024 and a scan
  // of 512 pixels give an offset of (1024 - 512) / 2 = 256.
  for (int t = 0; t < req.GetTrackCount(); ++t) {
    if (!req.IsTrackUsed(t)) continue;
    (IsCameraTrack(&req, t) ? cameraTrack : otherTrack) = true;
  }
  std::array<long, 4> offsets{};
  if (cameraTrack) {
    offsets[0] = CameraOffset(req.GetCameraFrameWidth(), req.GetScanDimensionX());
    offsets[1] = CameraOffset(req.GetCameraFrameHeight(), req.GetScanDimensionY());
    if (otherTrack) {
      offsets[2] = offsets[0];
      offsets[3] = offsets[1];
    }
  }
  const bool cameraOffsetsChanged = offsets != cameraOffsets_;

  // The regions switched on or off change the scanned lines and the mask,
  // with nothing else changed.
  const bool regionsSwitched = !locks_.IsScanSizeFixed() && req.GetScanUseScanRois() != cur.GetScanUseScanRois() &&
                               req.GetScanRoiCount() > 0;

  // Everything up to the frequency step is skipped when none of these changed. A pixel time change
  // alone in a mode without splines therefore sends no scan field, only the frequency.
  if (sizeChanged || zoomChanged || rotationChanged || offsetChanged || cameraOffsetsChanged || pointChanged ||
      regionsSwitched) {
    // The geometry is calculated as a whole, so locked values have to be fed in as well: a new
    // offset under a locked zoom is worked out with the zoom in force.
    const double offsetX = pick(offsetLocked, cur.GetScanOffsetX(), req.GetScanOffsetX());
    const double offsetY = pick(offsetLocked, cur.GetScanOffsetY(), req.GetScanOffsetY());
    const double zoomX = pick(zoomLocked, cur.GetScanZoomX(), req.GetScanZoomX());
    const double zoomY = pick(zoomLocked, cur.GetScanZoomY(), req.GetScanZoomY());
    const double rotation = pick(rotationLocked, cur.GetScanRotation(), req.GetScanRotation());

    // Scan field.
    CScanFieldRequest field;
    field.pixelsX = req.GetScanDimensionX();
    field.offsetX = offsetX;
    field.offsetY = offsetY;
    field.rotation = rotation;
    field.objective = ObjectiveOf(cur);
    field.pointMode = point;
    CScanFieldGeometry g;
    long lines = 1;
    LineRange scanRegion, bleachRegion;
    const bool spline = IsSplineMode(mode) != 0;
    const bool frame = !point && !IsLineMode(mode) && !spline;
    CSplinePath path;
    if (spline) {
      // Outside frames the line count is 1, except in on-the-fly Z modes, where the planes are
      // scanned as lines: 40 planes give 40 lines.
      lines = mode == eScanModeZSplineOnTheFly ? req.GetScanDimensionZ() : 1;
      splineStatus_ = ComputeSplinePath(&path, req.GetScanDimensionX(), req.GetScanPixelPeriod(), PositionsOf(req),
                                        field.objective.empty() ? nullptr : field.objective.c_str());
      if (splineStatus_ >= kSplinePathImpossible) return 0;
      g.samples = path.samples;
      g.turnAround = path.turnAround;
      g.oversampling = path.oversampling;
      g.zoomDacX = path.zoomDacX;
      g.zoomDacY = path.zoomDacY;
      g.offsetDacX = path.offsetDacX;
      g.offsetDacY = path.offsetDacY;
      scanRegion = bleachRegion = {0, lines};
    } else if (!frame) {
      lines = mode == eScanModeZScanOnTheFly ? req.GetScanDimensionZ() : 1;
      field.lines = 0;
      // A line has no height of its own, so the X zoom serves for both axes, and the Y step is
      // cleared afterwards to keep the lines on one another.
      field.zoomX = field.zoomY = zoomX;
      if (!ComputeScanField(field, &g)) return 0;
      g.stepY = 0;
      scanRegion = bleachRegion = {0, lines};
    } else {
      lines = req.GetScanDimensionY();
      field.lines = lines;
      field.zoomX = zoomX;
      field.zoomY = zoomY;
      if (!ComputeScanField(field, &g)) return 0;
      // The whole frame is the default; a box narrows it only if it is not empty. Switching
      // regions off therefore widens the range to the full frame again.
      scanRegion = bleachRegion = {0, lines};
      CRegionRect box;
      if (req.GetScanUseScanRois())
        if (const CScanRoiList* rois = req.GetScanRoiList())
          for (int i = 0; i < rois->GetSize(); ++i) rois->GetAt(i)->ExtendRect(box);
      if (!box.IsEmpty()) scanRegion = ClampRange(box.y - offsets[1], box.y + box.height - offsets[1], lines);
      CRegionRect bleachBox;
      if (const CRegionMask* bleach = req.GetBleachRoiMask(0)) bleach->ExtendRect(bleachBox);
      if (!bleachBox.IsEmpty())
        bleachRegion = ClampRange(bleachBox.y - offsets[3], bleachBox.y + bleachBox.height - offsets[3], lines);
      const long n = req.GetScanInterpolationY();
      if (n < 1) return 0;
      if (n > 1) {
        // The scanned lines are those the image lines are interpolated
        // from: the same mapping makes the region masks and the job's
        // source ranges.
        CLineInterpolator tables;
        if (!tables.BuildTables(int(lines), int(n)) || !ScannedLines(tables, lines, scanRegion) ||
            !ScannedLines(tables, lines, bleachRegion))
          return 0;
        LineRange frameLines{0, lines};
        // The frame is mapped last, because lines is still the image line count that the two
        // region ranges are mapped against. From here on it holds the number of scanned lines.
        if (!ScannedLines(tables, lines, frameLines)) return 0;
        lines = frameLines.end;
        // Fewer lines must cover the same height, so the step grows by the same factor: a step of
        // 2 with interpolation 4 becomes 8.
        g.stepY *= double(n);
      }
    }

    // Z scanner and planes.
    long planes = 1, zoomDacZ = 0, stepDacZ = 0;
    if (IsZScannerMode(mode)) {
      double step = 0;
      CSafeString scanner;
      if (!ComputeZStep(&step, &req) || !model_->GetScannerName(2, scanner)) return 0;
      // The step is calculated first, since both the zoom sent to the scanner and the step passed
      // on with the scan field come out of this call.
      if (!access_->CalculateZScannerStepSize(scanner, step, req.GetScanDimensionZ(), &stepDacZ, &zoomDacZ) ||
          !access_->ZScannerSetZoomZ(scanner, zoomDacZ))
        return 0;
      // The unit counts planes itself only when the scan runs in one pass or is a Z scan by
      // scanner; otherwise it is set up for a single plane.
      if (onePass || mode == eScanModeZScanScanner) planes = req.GetScanDimensionZ();
    } else if ((mode == eScanModeZScanFocus || mode == eScanModeZSplineFocus) && onePass) {
      planes = req.GetScanDimensionZ();
    }
    long timePoints = 1;
    // In point mode two time points share one entry, rounded up: 5 become 3 and 4 become 2.
    if (req.GetScanTimeSeries() && onePass && !IsFocusMode(mode))
      timePoints = point ? (req.GetScanDimensionT() + 1) / 2 : req.GetScanDimensionT();

    // Averages.
    const CScanParameterSet& passSet = locks_.IsLocked(EScanLock::kTracks) ? cur : req;
    long averageZ = 1, averageT = 1;
    if (q::IsSinglePassScan(&passSet, model_)) {
      const long frames = q::GetFrameAccumulationCount(&cur);
      (mode == eScanModeZScanScanner ? averageT : averageZ) = frames;
    }
    const long pixelAverage = spectral ? 1 : g.oversampling;
    // The turnaround lies at both ends of a line and is sent separately: 1200 samples with a
    // turnaround of 100 leave 1000.
    const long samples = g.samples - 2 * g.turnAround;

    if (sizeChanged) {
      // The full command also carries planes, time points, averages and bleach cycles. The angle
      // command in the other branch has only line geometry and ranges, which is enough for a zoom,
      // rotation or offset change.
      if (!access_->DspSetScanField(samples, lines, planes, timePoints, g.turnAround, g.stepX, g.stepY,
                                    double(stepDacZ), g.rotation, pixelAverage, q::GetLineAccumulationCount(&cur),
                                    averageZ, averageT, req.GetBleachCycles(0), scanRegion.first, scanRegion.end,
                                    bleachRegion.first, bleachRegion.end))
        return 0;
      // The frequency has to follow a new scan field, even when the pixel time is the same.
      pixelTimeChanged = true;
    } else if (!access_->DSPSetScanAngle(samples, lines, g.turnAround, g.stepX, g.stepY, g.rotation,
                                         scanRegion.first, scanRegion.end, bleachRegion.first, bleachRegion.end)) {
      return 0;
    }

    // Zoom and offset DACs, each only when it holds another value. A
    // spline path that cannot be scanned leaves the last one in place.
    const long dacValues[4] = {g.zoomDacX, g.zoomDacY, g.offsetDacX, g.offsetDacY};
    for (int i = 0; spline ? splineStatus_ == kSplinePathUsable && i < 4 : i < 4; ++i) {
      CSafeString dac;
      if (!(i < 2 ? model_->GetZoomDacName(i, dac) : model_->GetOffsetDacName(i - 2, dac)) || dac.GetLength() < 1)
        continue;
      if (access_->GetDacValue(dac) != dacValues[i] && !access_->ControlDac(dac, dacValues[i])) return 0;
    }

    if (spline) {
      // An empty stored path means the unit still generates lines itself, so that is switched off
      // once, before the first points are sent. Later paths only replace the points.
      if (splineStatus_ == kSplinePathUsable && path.points != storedPositions_) {
        if (storedPositions_.empty() && !access_->DspEnableLineGeneration(FALSE)) return 0;
        if (!access_->DspSendScannerPositions(long(path.points.size()), path.points.data())) return 0;
        storedPositions_ = path.points;
      }
    } else if (!storedPositions_.empty()) {
      // Line generation back on after a spline path.
      if (!access_->DspEnableLineGeneration(TRUE)) return 0;
      // An empty list doubles as the mark that line generation is on; it must be cleared only
      // after the command succeeded.
      storedPositions_.clear();
    }

    // Region masks.
    const long interpolation = req.GetScanInterpolationY();
    const bool interpolationChanged = interpolation != cur.GetScanInterpolationY();
    if (frame) {
      // The mask depends on more than the regions: interpolation changes its rows, oversampling
      // its sample counts and the camera offsets its position. A change in one of them sends the
      // mask again with the regions unchanged.
      const bool scanMask = !RoiListsEqual(req, cur) || interpolationChanged ||
                            (req.GetScanUseScanRois() != cur.GetScanUseScanRois() && req.GetScanRoiCount() > 0) ||
                            maskOversampling_ != g.oversampling || pointChanged || cameraOffsetsChanged;
      if (scanMask && !ApplyScanRegionMask(offsets[0], offsets[1], req.GetScanDimensionX(),
                                           req.GetScanDimensionY(), interpolation, g.oversampling,
                                           mode == eScanModeStackFocus ? currentPlane_ : -1))
        return 0;
      // Without a bleach there is no bleach mask; a locked bleach list
      // that is not in the current set yet follows at the release.
      if (req.GetBleachCount() >= 1) {
        // The running set needs a bleach before its mask can be compared. ApplyBleach can answer
        // true without creating one, for instance while locked, so the count is read again before
        // the mask is sent.
        if (cur.GetBleachCount() < 1 && !ApplyBleach()) return 0;
        const bool bleachMask = cur.GetBleachCount() >= 1 &&
                                (!BleachRegionsEqual(req, cur) || interpolationChanged ||
                                 maskOversampling_ != g.oversampling || pointChanged || cameraOffsetsChanged);
        if (bleachMask && !ApplyBleachRegionMask(offsets[2], offsets[3], req.GetScanDimensionX(),
                                                 req.GetScanDimensionY(), interpolation, g.oversampling))
          return 0;
      }
      // Updated only after both masks are through, because the bleach decision compares with the
      // old factor too.
      maskOversampling_ = g.oversampling;
    } else {
      // Regions play no part outside frames; the current set follows.
      CScanRoiList* mine = cur.GetScanRoiList();
      const CScanRoiList* wanted = req.GetScanRoiList();
      // Copied without a command, so that switching back to a frame compares with the regions last
      // requested; the change of point mode or oversampling then decides whether masks are sent.
      if (!mine || !wanted || !mine->CopyMasks(*wanted)) return 0;
      cur.SetScanUseScanRois(req.GetScanUseScanRois());
      if (req.GetBleachCount() >= 1 && cur.GetBleachCount() >= 1) {
        CRegionMask* held = cur.GetBleachRoiMask(0);
        const CRegionMask* bleach = req.GetBleachRoiMask(0);
        if (!held || !bleach || !held->CopyFrom(*bleach)) return 0;
      }
      // On entering point mode both masks are replaced by one fixed entry. Further applies in
      // point mode skip this, as pointChanged is then false.
      if (point && pointChanged) {
        const long counts[12] = {0, 500};
        const long end[12] = {};
        if (!access_->DspSetRoiMask(0, 1, counts) || !access_->DspSetRoiMask(1, 0, end) ||
            !access_->DspSetBleachRoiMask(0, 1, counts) || !access_->DspSetBleachRoiMask(1, 0, end))
          return 0;
      }
    }
    // Remembered only now that the masks were placed with these offsets; set earlier, a later
    // comparison would miss the change.
    cameraOffsets_ = offsets;

    if (sizeChanged) {
      // Both sets are asked before the new dimensions and mode are copied, because the answers for
      // the running set must still describe the old scan.
      const int stackCorrection = q::UsesScannerStackCorrection(&req, model_);
      const int zScanCorrection = q::IsScannerZScanCorrection(&req, model_);
      if ((stackCorrection != q::UsesScannerStackCorrection(&cur, model_) ||
           zScanCorrection != q::IsScannerZScanCorrection(&cur, model_)) &&
          !access_->DspSetAOTFDacIncrementStack(stackCorrection != 0, zScanCorrection == 0))
        return 0;
      cur.SetScanTrackMultiplexType(req.GetScanTrackMultiplexType());
      cur.SetScanDimensionX(req.GetScanDimensionX());
      cur.SetScanDimensionY(req.GetScanDimensionY());
      cur.SetScanDimensionZ(req.GetScanDimensionZ());
      cur.SetScanDimensionT(req.GetScanDimensionT());
      cur.SetScanInterpolationY(req.GetScanInterpolationY());
      cur.SetScanScanMode(mode);
      cur.SetScanTimeSeries(req.GetScanTimeSeries());
      cur.SetScanStackBrightnessCorrection(req.GetScanStackBrightnessCorrection());
    }
    // Stores the values the field was calculated with, not the requested ones, so a locked offset
    // or rotation that differs from the request shows up as a change after the release.
    cur.SetScanOffsetX(offsetX);
    cur.SetScanOffsetY(offsetY);
    cur.SetScanRotation(rotation);
  }

  // Frequency, zoom and the events.
  if (pixelTimeChanged || zoomChanged) {
    // Runs after the scan field and before the new zoom is stored, so a failure here does not
    // leave a zoom recorded that was not fully applied.
    if (!ApplyScanFrequency()) return 0;
  }
  if (!zoomLocked) {
    cur.SetScanZoomX(req.GetScanZoomX());
    cur.SetScanZoomY(req.GetScanZoomY());
  }
  cur.SetPositionFirst(req.GetPositionFirst());
  cur.SetPositionLast(req.GetPositionLast());
  // Events come last, after the size, mode and timing they may depend on are in the running set;
  // their result is the result of the step.
  return ApplyEvents() ? 1 : 0;
}
