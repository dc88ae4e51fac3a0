// The recording, track, detection and data channel records and the
// hardware lock, translated into the current parameter set.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "scan/compat/OldRastrion.h"
#include "scan/compat/OldRecordTransfer.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"

using namespace yrel::scan::records;
using yrel::scan::compat::PackRecord;
using yrel::scan::compat::UnpackRecord;

namespace {

// The range test relies on the enum keeping the line and z-scan modes next to each other; a mode
// inserted between them would count as a line mode too. Callers treat such a mode as having one
// line, whatever Y dimension is stored.
bool LineMode(int mode) { return (mode >= eScanModeLine && mode <= eScanModeZScanScanner) || mode == eScanModeReadBack; }

// Matches the track name without regard to case, so "ratio1" counts as well. TrackSet leaves the
// shared multiplex type alone for these tracks.
bool SpecialTrack(const Track& r) {
  const std::string name = r.Name(track::TrackName);
  for (const char* special : {"Ratio1", "RatioTrack", "Bleach1"})
    if (strcasecmp(name.c_str(), special) == 0) return true;
  return false;
}

// Integer division drops the remainder and the minimum catches a result of zero: 1023 with
// multiple 4 gives 1020, while 3 gives 0 and is raised to 4.
int RoundDown(int value, int multiple, int minimum) { return std::max(value / multiple * multiple, minimum); }

}  // namespace

// The code picks the row and the special mode the column, so code 3 with special 2 gives the
// on-the-fly z-scan. A result of -1 means no match, and callers test for a value above zero before
// using it.
int COldRastrion::ScanModeFromCode(int code, int special) {
  static const int kTable[11][4] = {
      {-1, -1, -1, -1},
      {eScanModePoint, eScanModePoint, eScanModePoint, eScanModePoint},
      {eScanModeLine, eScanModeLine, eScanModeLine, eScanModeLine},
      {eScanModeFrame, eScanModeZScanFocus, eScanModeZScanOnTheFly, eScanModeZScanScanner},
      {eScanModeStackFocus, eScanModeStackFocus, eScanModeStackOnTheFly, eScanModeStackScanner},
      {eScanModeFrame, eScanModeFrame, eScanModeFrame, eScanModeFrame},
      {eScanModeStackFocus, eScanModeStackFocus, eScanModeStackOnTheFly, eScanModeStackScanner},
      {eScanModeSplineReadBack, eScanModeSplineReadBack, eScanModeSplineReadBack, eScanModeSplineReadBack},
      {eScanModeSpline, eScanModeSpline, eScanModeSpline, eScanModeSpline},
      {eScanModeZSplineFocus, eScanModeZSplineFocus, eScanModeZSplineOnTheFly, eScanModeZSplineScanner},
      {eScanModeReadBack, eScanModeReadBack, eScanModeReadBack, eScanModeReadBack},
  };
  if (code < 1 || code > 10) return -1;
  // A special mode outside 0 to 3 falls back to the first column, except for code 3, where the
  // columns are different kinds of scan and no default is picked. So code 4 with special 7 is a
  // focus stack, but code 3 with special 7 returns -1.
  if (special < 0 || special > 3) return code == 3 ? -1 : kTable[code][0];
  return kTable[code][special];
}

// Works by difference: the unpacked record is compared with the stored one, and only groups with a
// changed field are written to the parameter set and applied to the engine. A record that cannot
// be unpacked changes nothing.
HRESULT COldRastrion::RecordingSet(VARIANT parameters) {
  if (!Bound() || !engine_->HasCore()) return E_FAIL;
  Records next;
  const HRESULT unpacked = UnpackRecord(parameters, &next);
  if (FAILED(unpacked)) return E_FAIL;
  CScanParameterSet& set = *set_;
  // This is a reference, not a copy, so recording_ must stay untouched until the last comparison
  // is done; assigning it earlier would make every later group look unchanged.
  const Records& old = recording_;
  const bool modeChanged = next.Int(recording::ScanMode) != old.Int(recording::ScanMode);
  auto intsDiffer = [&](std::initializer_list<int> offsets) {
    for (int o : offsets)
      if (next.Int(o) != old.Int(o)) return true;
    return false;
  };
  auto realsDiffer = [&](std::initializer_list<int> offsets) {
    for (int o : offsets)
      if (next.Real(o) != old.Real(o)) return true;
    return false;
  };
  using namespace recording;
  const std::string objective = next.Name(AvailableObjective);
  // These fields are handled as one group because the offset limits depend on size, zoom, rotation
  // and objective together. A change in one of them rewrites all of them.
  const bool geometry =
      intsDiffer({SamplesPerLine, LinesPerPlane, PlanesPerVolume, StacksPerRecord, InterpolationY, Reserved, ScanMode,
                  SpecialScanMode, ScanDirection, CameraBinning, CameraSuperSampling, CameraFrameWidth,
                  CameraFrameHeight}) ||
      realsDiffer({SpacingPlane, Rotation, Sample0X, Sample0Y, Sample0Z, ZoomX, ZoomY, CameraOffsetX, CameraOffsetY}) ||
      strcasecmp(objective.c_str(), old.Name(AvailableObjective).c_str()) != 0;
  if (geometry) {
    // Code 3 with a special mode outside the table keeps the scan mode;
    // a code outside the table makes the recording a frame scan.
    const int mode = ScanModeFromCode(next.Int(ScanMode), next.Int(SpecialScanMode));
    if (mode > 0)
      set.SetScanScanMode(mode);
    else if (next.Int(ScanMode) != 3)
      set.SetScanScanMode(eScanModeFrame);
    // The mode is read back from the set because code 3 with an unmatched special mode leaves the
    // previous mode in force, and the size rules below must follow the mode really in use.
    const int used = set.GetScanScanMode();
    int samples = next.Int(SamplesPerLine), lines = next.Int(LinesPerPlane);
    if (used == eScanModePoint) {
      // A point scan is limited to 100000 stacks, and the limited count is also what gets stored.
      // The single sample and line apply to the geometry request only; the dimensions written
      // further down still come from the record.
      next.SetInt(StacksPerRecord, std::min(next.Int(StacksPerRecord), 100000));
      samples = lines = 1;
    } else if (LineMode(used)) {
      lines = 1;
    }
    CScanGeometryRequest request;
    request.samples = samples;
    request.lines = lines;
    request.zoomX = next.Real(ZoomX);
    request.zoomY = next.Real(ZoomY);
    request.rotation = next.Real(Rotation);
    request.objective.Assign(objective.c_str());
    request.point = used == eScanModePoint;
    CScanGeometry result;
    // If the geometry cannot be computed, the offsets are passed on without limits and the rest of
    // the group is still applied.
    if (engine_->ComputeScanGeometry(request, result)) {
      // A field wider than the offset DACs leave a negative travel: no room,
      // so the origin stays in the middle instead of at an edge.
      const double limitX = std::max(result.travelX, 0.0) * 500000.0;
      // The factor turns metres into micrometres and halves the travel, since the offset runs both
      // ways from the centre: a travel of 0.0002 m allows -100 to 100. Raising a negative travel
      // to zero also keeps the lower bound from exceeding the upper one, which std::clamp
      // requires.
      const double limitY = std::max(result.travelY, 0.0) * 500000.0;
      next.SetReal(Sample0X, std::clamp(next.Real(Sample0X), -limitX, limitX));
      next.SetReal(Sample0Y, std::clamp(next.Real(Sample0Y), -limitY, limitY));
    }
    const int s = next.Int(CameraSuperSampling);
    const int width = next.Int(CameraFrameWidth), height = next.Int(CameraFrameHeight);
    // Without supersampling the camera frame is cut to a multiple of 4 in width and 2 in height,
    // but never below one such step.
    if (s < 2) {
      next.SetInt(CameraFrameWidth, RoundDown(width, 4, 4));
      next.SetInt(CameraFrameHeight, RoundDown(height, 2, 2));
    } else {
      // With supersampling the multiple must hold for the frame divided by s, so the division
      // comes first and s is multiplied back last. For s = 3 and width 1000 this runs 333, 83, 332
      // and ends at 996; the smallest width is 12.
      next.SetInt(CameraFrameWidth, std::max(width / s / 4 * 4 * s, 4 * s));
      next.SetInt(CameraFrameHeight, std::max(height / s / 2 * 2 * s, 2 * s));
    }
    set.SetScanDimensionX(next.Int(SamplesPerLine));
    set.SetScanDimensionY(next.Int(LinesPerPlane));
    set.SetScanDimensionZ(next.Int(PlanesPerVolume));
    set.SetScanDimensionT(next.Int(StacksPerRecord));
    set.SetScanInterpolationY(next.Int(InterpolationY));
    // Plane spacing and offsets are in micrometres in the record and in metres in the parameter
    // set, hence the factor here and on the offsets below.
    set.SetScanScalingZ(next.Real(SpacingPlane) * 1e-6);
    set.SetScanRotation(next.Real(Rotation));
    set.SetScanOffsetX(next.Real(Sample0X) * 1e-6);
    set.SetScanOffsetY(next.Real(Sample0Y) * 1e-6);
    set.SetScanOffsetZ(next.Real(Sample0Z) * 1e-6);
    set.SetScanZoomX(next.Real(ZoomX));
    set.SetScanZoomY(next.Real(ZoomY));
    set.SetScanBiDirectional(next.Int(ScanDirection) != 0);
    set.SetScanObjective(objective.c_str());
    set.SetCameraBinning(next.Int(CameraBinning));
    set.SetCameraSuperSampling(next.Int(CameraSuperSampling));
    set.SetCameraFrameWidth(next.Int(CameraFrameWidth));
    set.SetCameraFrameHeight(next.Int(CameraFrameHeight));
    set.SetCameraOffsetX(next.Real(CameraOffsetX));
    set.SetCameraOffsetY(next.Real(CameraOffsetY));
    // Applied once after the whole group is written, so the engine does not work from a
    // half-updated set.
    engine_->ApplyScanSettings();
  }
  if (realsDiffer({PositionBCCorrectionFirst, PositionBCCorrectionLast}) || intsDiffer({BCCorrection})) {
    set.SetScanStackBrightnessCorrection(next.Int(BCCorrection));
    set.SetPositionFirst(next.Real(PositionBCCorrectionFirst) * 1e-6);
    set.SetPositionLast(next.Real(PositionBCCorrectionLast) * 1e-6);
    // The scan settings are applied only when the correction type itself changed; moving just the
    // first or last position needs the detector settings alone.
    if (intsDiffer({BCCorrection})) engine_->ApplyScanSettings();
    engine_->ApplyDetectorSettings();
  }
  if (intsDiffer({TimeSeries})) {
    set.SetScanTimeSeries(next.Int(TimeSeries) != 0);
    engine_->ApplyScanSettings();
    engine_->ApplyMultiplexSettings();
  }
  // A change of scan mode also rewrites this group, even when no trigger, event or time differs.
  if (intsDiffer({StartScanTriggerIn, StopScanTriggerIn, StartScanTriggerOut, StopScanTriggerOut, StartScanEvent,
                  StopScanEvent}) ||
      realsDiffer({StartScanTime, StopScanTime}) || modeChanged) {
    set.SetTimeSeriesStartTriggerIn(next.Int(StartScanTriggerIn));
    set.SetTimeSeriesStartTriggerOut(next.Int(StartScanTriggerOut));
    // The stop condition is kept in time stage 0, while the start condition belongs to the series
    // as a whole.
    set.SetTimeStageTriggerIn(0, next.Int(StopScanTriggerIn));
    set.SetTimeStageTriggerOut(0, next.Int(StopScanTriggerOut));
    set.SetTimeSeriesStartClockTime(next.Real(StartScanTime));
    set.SetTimeStageClockTime(0, next.Real(StopScanTime));
    set.SetTimeStageBleachOnly(0, 0);
    const int start = next.Int(StartScanEvent), stop = next.Int(StopScanEvent);
    // Start events other than 4 (clock) and 3 (trigger) mean no start condition. The stop event on
    // the next line has its own numbering, 2 for clock and 1 for trigger, and otherwise ends by
    // number.
    set.SetTimeSeriesStartEvent(start == 4 ? eTimeSeriesClock : start == 3 ? eTimeSeriesTrigger : eTimeSeriesNone);
    set.SetTimeStageEndEvent(0, stop == 2 ? eTimeSeriesClock : stop == 1 ? eTimeSeriesTrigger : eTimeSeriesNumber);
    engine_->ApplyTimeSeriesSettings();
  }
  if (modeChanged) engine_->ApplyAttenuatorSettings();
  // Stored last, with the limited offsets and rounded camera sizes, so the next call compares
  // against the values that were applied.
  recording_ = next;
  return S_OK;
}

// Refreshes the spacings in the stored recording before packing it. They come from the camera when
// only camera tracks are in use, and otherwise from the scan geometry.
HRESULT COldRastrion::RecordingGet(VARIANT* parameters) {
  if (!Bound() || !engine_->HasCore() || !engine_->Access() || !engine_->Model()) return E_FAIL;
  CScanParameterSet& set = *set_;
  using namespace recording;
  const int mode = set.GetScanScanMode();
  const int lines = LineMode(mode) ? 1 : set.GetScanDimensionY();
  // Both flags stay false when no track is in use, which leads to the geometry branch just like a
  // mix of camera and other tracks.
  bool camera = false, other = false;
  for (int t = 0; t < set.GetTrackCount(); ++t) {
    if (!set.IsTrackUsed(t)) continue;
    if (engine_->IsCameraTrack(set, t))
      camera = true;
    else
      other = true;
  }
  double pixel = 0.0;
  if (camera && !other && engine_->Access()->CameraGetPixelSize(&pixel) && pixel > 0.0) {
    recording_.SetReal(SpacingSample, pixel);
    recording_.SetReal(SpacingLine, pixel);
  } else if (!(camera && !other)) {
    // The request is built from the parameter set, except for the objective name, which comes from
    // the stored recording.
    CScanGeometryRequest request;
    request.samples = set.GetScanDimensionX();
    request.lines = lines;
    request.offsetX = set.GetScanOffsetX();
    request.offsetY = set.GetScanOffsetY();
    request.zoomX = set.GetScanZoomX();
    request.zoomY = set.GetScanZoomY();
    request.rotation = set.GetScanRotation();
    request.objective.Assign(recording_.Name(AvailableObjective).c_str());
    request.point = mode == eScanModePoint;
    CScanGeometry geometry;
    if (!engine_->ComputeScanGeometry(request, geometry)) return E_FAIL;
    recording_.SetReal(SpacingSample, geometry.spacingX);
    recording_.SetReal(SpacingLine, geometry.spacingY);
    recording_.SetReal(Rotation, geometry.rotationUsed);
    // In the on-the-fly modes the plane spacing depends on how long a frame takes, so it is
    // adjusted to the computed frame time.
    if (mode == eScanModeZScanOnTheFly || mode == eScanModeStackOnTheFly || mode == eScanModeZSplineOnTheFly) {
      const bool onTheFly = engine_->IsOnTheFlyPossible(set);
      // Averaging lengthens the frame only with the line filter; any other filter, or a count of
      // zero, is taken as one pass.
      const int average = set.GetScanFilterMode() == eFilterModeLine && set.GetScanFilterSamplingNumber() > 0
                              ? set.GetScanFilterSamplingNumber()
                              : 1;
      double frame = 0.0;
      if (!engine_->ComputeFrameTime(frame, set.GetScanDimensionX(), set.GetScanZoomX(), set.GetScanZoomY(),
                                     set.GetScanPixelPeriod(), average, onTheFly ? set.GetTrackAcquireSize() : 1,
                                     set.GetScanBiDirectional() != 0, onTheFly, false))
        return E_FAIL;
      // The stored spacing is in micrometres and AdjustPlaneSpacing works on metres, so the value
      // is converted before the call and back after it.
      double spacing = recording_.Real(SpacingPlane) * 1e-6;
      if (!engine_->AdjustPlaneSpacing(spacing, mode, frame)) return E_FAIL;
      recording_.SetReal(SpacingPlane, spacing * 1e6);
    }
  } else {
    // The camera pixel size could not be read: the stored spacings stay.
    Records copy = recording_;
    // Returning here skips the conversion below, which is for spacings just obtained in metres. A
    // spacing kept from a completed call is already in micrometres and would be scaled twice.
    return PackRecord(copy, parameters);
  }
  // Fresh spacings are in metres up to this point. The micrometre values go both to the caller and
  // into the stored recording.
  Records out = recording_;
  out.SetReal(SpacingSample, recording_.Real(SpacingSample) * 1e6);
  out.SetReal(SpacingLine, recording_.Real(SpacingLine) * 1e6);
  recording_.SetReal(SpacingSample, out.Real(SpacingSample));
  recording_.SetReal(SpacingLine, out.Real(SpacingLine));
  return PackRecord(out, parameters);
}

// Stores the record and passes it on through ApplyRecords. The record is unpacked before the index
// is checked, so a bad record gives E_FAIL even when the index is wrong too.
HRESULT COldRastrion::TrackSet(LONG index, VARIANT parameters) {
  Track next;
  const HRESULT unpacked = UnpackRecord(parameters, &next);
  if (FAILED(unpacked)) return E_FAIL;
  COldRecordTrack* t = RecordTrack(index);
  if (!t) return E_INVALIDARG;
  bool changed = false;
  // The multiplex type is a single setting shared by the tracks, so only a normal track that is
  // being acquired may change it.
  if (set_ && !SpecialTrack(next) && next.Int(track::IsBleachTrack) == 0 && next.Int(track::Acquire) != 0) {
    const int multiplex = next.Int(track::MultiplexType) == 0 ? eMultiplexTypeLine : eMultiplexTypeFrame;
    // The comparison has to come before the setter below, or a new multiplex type would never be
    // noticed. Times closer than 1e-9 count as equal, which absorbs rounding from the caller.
    changed = set_->GetScanTrackMultiplexType() != multiplex ||
              next.Int(track::SamplingNumber) != set_->GetScanFilterSamplingNumber() ||
              std::fabs(next.Real(track::SampleObservationTime) - set_->GetScanPixelPeriod()) > 1e-9;
    set_->SetScanTrackMultiplexType(multiplex);
  }
  t->record = next;
  if (!ApplyRecords()) return E_FAIL;
  // The extra work comes after ApplyRecords, so that the engine and its timing see the new track
  // record.
  if (changed) {
    engine_->ApplyScanSettings();
    engine_->UpdateTiming();
  }
  return S_OK;
}

// An unknown index yields a default record rather than an error. For a camera track the
// observation time is replaced by the live integration time, unless the hardware is locked, when
// the record is returned as stored.
HRESULT COldRastrion::TrackGet(LONG index, VARIANT* parameters) {
  const COldRecordTrack* t = RecordTrack(index);
  Track out = t ? t->record : Track{};
  if (t && !hardwareLocked_ && Bound()) {
    // Record tracks and parameter tracks are numbered separately, so the search runs over the
    // parameter tracks and stops at the first camera track that maps to this record.
    for (int p = 0; p < set_->GetTrackCount(); ++p)
      if (FindRecordTrack(p) == index && engine_->IsCameraTrack(*set_, p)) {
        out.SetReal(track::SampleObservationTime, set_->GetTrackCameraIntegrationTime(p));
        break;
      }
  }
  return PackRecord(out, parameters);
}

// Returns the stored channel with gains and offsets overwritten by live values where a parameter
// track and a detector can be found. While the hardware is locked the stored values are returned.
HRESULT COldRastrion::DetectionChannelGet(LONG index, LONG channel, VARIANT* parameters) {
  const COldRecordTrack* t = RecordTrack(index);
  Detection out = t ? *t->detection.GetAt(channel) : Detection{};
  if (t && !hardwareLocked_ && Bound() && channel >= 0 && channel < t->detection.GetSize()) {
    int p = -1;
    for (int q = 0; q < set_->GetTrackCount() && p < 0; ++q)
      if (FindRecordTrack(q) == index) p = q;
    const int d = DetectorIndexFromName(out.Name(detection::Name).c_str());
    // The detector with identifier 601 is read from track 0, whichever track the record maps to,
    // and even if it maps to none.
    if (d >= 0 && d == engine_->Model()->DetectorIndexFromIdentifier(601)) p = 0;
    // If the track or the detector is not found, or the detector lies beyond the track's count,
    // the stored values stay as they are.
    if (p >= 0 && d >= 0 && d < set_->GetDetectorCount(p)) {
      out.SetReal(detection::DetectorGain, set_->GetDetectorVoltage(p, d));
      out.SetReal(detection::DetectorGainFirstImage, set_->GetDetectorVoltageFirst(p, d));
      out.SetReal(detection::DetectorGainLastImage, set_->GetDetectorVoltageLast(p, d));
      out.SetReal(detection::AmplifierGain, set_->GetDetectorAmplifierGain(p, d));
      out.SetReal(detection::AmplifierGainFirstImage, set_->GetDetectorAmplifierGainFirst(p, d));
      out.SetReal(detection::AmplifierGainLastImage, set_->GetDetectorAmplifierGainLast(p, d));
      out.SetReal(detection::AmplifierOffset, set_->GetDetectorAmplifierOffset(p, d));
      out.SetReal(detection::AmplifierOffsetFirstImage, set_->GetDetectorAmplifierOffsetFirst(p, d));
      out.SetReal(detection::AmplifierOffsetLastImage, set_->GetDetectorAmplifierOffsetLast(p, d));
    }
  }
  return PackRecord(out, parameters);
}

HRESULT COldRastrion::DataChannelSet(LONG index, LONG channel, VARIANT parameters) {
  DataChannel next;
  if (FAILED(UnpackRecord(parameters, &next)) || !set_) return E_FAIL;
  COldRecordTrack* t = RecordTrack(index);
  // The range check comes before GetOrCreate, so an index past the end is refused instead of
  // adding a channel.
  if (!t || channel < 0 || channel >= t->data.GetSize()) return E_INVALIDARG;
  DataChannel& stored = *t->data.GetOrCreate(channel);
  bool changed = false;
  // Only an acquired channel may change the bit depth, which is one value for the whole scan. It
  // is compared with the old record before that is overwritten below.
  if (next.Int(data::Acquire)) {
    changed = next.Int(data::BitsPerSample) != stored.Int(data::BitsPerSample);
    set_->SetScanBitsPerSample(next.Int(data::BitsPerSample));
  }
  stored = next;
  if (changed) engine_->ApplyScanSettings();
  return ApplyRecords() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::DataChannelGet(LONG index, LONG channel, VARIANT* parameters) {
  const COldRecordTrack* t = RecordTrack(index);
  DataChannel out = t ? *t->data.GetAt(channel) : DataChannel{};
  // The ratio number counts from one and zero means the channel is not a ratio, so number 3 reads
  // ratio constants at index 2. Gain and offset then replace the stored unmix values.
  const int ratio = t ? t->ratioOfDataChannel.GetAt(channel) : 0;
  if (ratio > 0 && set_) {
    out.SetReal(data::UnmixGain, set_->GetRatioConstant(ratio - 1, 32));
    out.SetReal(data::UnmixOffset, set_->GetRatioConstant(ratio - 1, 33));
  }
  return PackRecord(out, parameters);
}

// Repeating the current state does nothing and returns S_OK. A second lock therefore cannot
// overwrite the token needed for the release.
HRESULT COldRastrion::LockHardware(VARIANT_BOOL lock) {
  if (!engine_) return E_FAIL;
  if (!hardwareLocked_ && lock) {
    lockToken_ = engine_->LockHardware(1);
    hardwareLocked_ = 1;
  } else if (hardwareLocked_ && !lock) {
    // The flag is cleared and the records are applied before the token goes back to the engine, so
    // the stored records are passed on while the engine's lock is still held.
    hardwareLocked_ = 0;
    ApplyRecords();
    engine_->LockHardware(lockToken_);
  }
  return S_OK;
}
