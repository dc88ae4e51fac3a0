// The scan group's frame size, geometry, speed and state texts.
#include <algorithm>
#include <cmath>

#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/scan/ScanCommandGroup.h"

namespace frontis {

namespace {
// A spacing at or below this counts as zero: SetOffset then writes offset 0 instead of dividing by
// it, and OffsetStep leaves the camera offset alone.
constexpr double kSmallestSpacing = 1e-20;  // µm
constexpr double kPhaseLimit = 5.0;         // degrees
}  // namespace

// ---------------------------------------------------------------- ranges

double CScanCommandGroup::PixelsMaximum(bool x) {
  // Outside camera mode the limit is 2048 in both directions. In camera mode it is the frame size
  // of the matching camera mode, and 0 if no format matches or the camera can't be read.
  if (!CameraMode()) return 2048;
  const int format = FindCameraFormat();
  if (format < 0) return 0;
  CComPtr<IKetraCameras> cameras;
  // Cameras() returns a reference the caller owns, so it is attached. Assigning it would add a
  // second reference that nobody releases.
  cameras.Attach(Cameras());
  // FindCameraFormat gives an index into cameraFormats_ and has checked it against the list's
  // size; the entry's Value is the camera's own mode number.
  const LONG mode = cameraFormats_.GetAt(format)->Value;
  LONG pixels = 0;
  if (!cameras || FAILED(x ? cameras->GetCameraModeFrameWidth(mode, &pixels)
                           : cameras->GetCameraModeFrameHeight(mode, &pixels)))
    return 0;
  return pixels;
}

double CScanCommandGroup::OffsetHalfRange(bool x) {
  // Half the distance the frame can be moved, in µm, so that valid offsets run from minus to plus
  // this value. A failed read gives 0, which leaves the centre as the only valid offset.
  if (!Rec()) return 0;
  if (CameraMode()) {
    LONG size = 0;
    double spacing = 0;
    if (FAILED(x ? Rec()->get_CameraFrameWidth(&size) : Rec()->get_CameraFrameHeight(&size)) || !Spacing(x, spacing))
      return 0;
    // The free pixels are shared by both sides: with a maximum of 1000, a size of 600 and a
    // spacing of 0.5 µm, the result is 400 * 0.5 * 0.5 = 100 µm.
    return (PixelsMaximum(x) - size) * spacing * 0.5;
  }
  // A point has no extent to subtract, so half the field height serves for both x and y.
  if (ModeIs({kPoint})) {
    double height = 0;
    if (!Scan() || FAILED(Scan()->MaxScanfieldHeightZoom1(0, &height))) return 0;
    return height * 0.5;
  }
  double rotation = 0, sampleSpacing = 0, lineSpacing = 0, zoom = 0;
  LONG samples = 0, lines = 0;
  if (FAILED(Rec()->get_Rotation(&rotation)) || FAILED(Rec()->SampleSpacing(&sampleSpacing)) ||
      FAILED(Rec()->LineSpacing(&lineSpacing)) || FAILED(Rec()->get_SamplesPerLine(&samples)) ||
      FAILED(Rec()->get_LinesPerFrame(&lines)) || FAILED(Rec()->get_ZoomX(&zoom)))
    return 0;
  // acos(0) is π/2 and the factor is 1/90, so this turns degrees into radians: 90 gives π/2.
  const double r = std::acos(0.0) * rotation * 0.011111111111111112;
  // Measured from first to last sample, so n samples span n - 1 spacings. The extent in
  // GetDoubleScan counts n spacings instead.
  const double w = (samples - 1) * sampleSpacing, l = (lines - 1) * lineSpacing;
  // The field is taken as 5/3 of the longer side, times the zoom. At zoom 1 with both sides 300 µm
  // it is 500 µm, which leaves 100 µm each way without rotation.
  const double field = zoom * std::max(w, l) * 1.6666666666666667;
  // The absolute values make the extent independent of the direction of rotation.
  const double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  // c * w + s * l is the width of the upright box around the rotated frame, and s * w + c * l its
  // height. With the 300 µm square at 45 degrees the box is about 424 µm wide, so the half range
  // falls from 100 to about 38 µm.
  return x ? (field - c * w - s * l) * 0.5 : (field - s * w - c * l) * 0.5;
}

double CScanCommandGroup::GetMinimumScan(LONG id) {
  switch (id) {
    case 28: case 29: return -kPhaseLimit;
    // A line may shrink to a single sample in point mode only; the other modes need at least 4.
    case 39: case 41: return ModeIs({kPoint}) ? 1 : 4;
    case 40: case 42: case 54: return 1;
    case 50: return 0.7;
    case 43: return -OffsetHalfRange(true);
    case 44: return -OffsetHalfRange(false);
    default: return 0;
  }
}

double CScanCommandGroup::GetMaximumScan(LONG id) {
  switch (id) {
    case 28: case 29: return kPhaseLimit;
    case 39: case 41: return PixelsMaximum(true);
    case 40: case 42: return PixelsMaximum(false);
    // The limit is 40 unless the recording already holds a larger zoom, which then becomes the
    // limit so that the current value stays in range: 55 gives 55. A failed read gives 40.
    case 50: {
      double zoom = 0;
      return Rec() && SUCCEEDED(Rec()->get_ZoomX(&zoom)) && zoom >= 40 ? zoom : 40;
    }
    case 54: return 13;
    case 43: return OffsetHalfRange(true);
    case 44: return OffsetHalfRange(false);
    default: return 0;
  }
}

// ---------------------------------------------------------------- values

bool CScanCommandGroup::Spacing(bool x, double& value) {
  return Rec() && SUCCEEDED(x ? Rec()->SampleSpacing(&value) : Rec()->LineSpacing(&value));
}

bool CScanCommandGroup::OffsetValue(bool x, double& value) {
  // The value is in µm in both modes. The camera offset is stored in pixels and is scaled here: 20
  // pixels at 0.5 µm give 10 µm.
  if (!Rec()) return false;
  if (CameraMode()) {
    double offset = 0, spacing = 0;
    if (FAILED(x ? Rec()->get_CameraOffsetX(&offset) : Rec()->get_CameraOffsetY(&offset)) || !Spacing(x, spacing))
      return false;
    value = offset * spacing;
    return true;
  }
  return SUCCEEDED(x ? Rec()->get_Sample0X(&value) : Rec()->get_Sample0Y(&value));
}

bool CScanCommandGroup::SetOffset(bool x, double value) {
  // The inverse of OffsetValue: it takes µm and converts to pixels only in camera mode.
  if (!Rec()) return false;
  if (CameraMode()) {
    double spacing = 0;
    if (!Spacing(x, spacing)) return false;
    const double offset = spacing > kSmallestSpacing ? value / spacing : 0;
    return SUCCEEDED(x ? Rec()->put_CameraOffsetX(offset) : Rec()->put_CameraOffsetY(offset));
  }
  return SUCCEEDED(x ? Rec()->put_Sample0X(value) : Rec()->put_Sample0Y(value));
}

double CScanCommandGroup::GetDoubleScan(LONG id) {
  double value = 0;
  switch (id) {
    case 28: case 29:
      if (!Scan() || FAILED(id == 28 ? Scan()->get_PhaseShiftX(&value) : Scan()->get_PhaseShiftY(&value))) return 0;
      // The clamp affects the returned value only; what the scan holds is not changed.
      return std::clamp(value, -kPhaseLimit, kPhaseLimit);
    // Camera frames and scanned frames keep their pixel counts in different properties, while the
    // spacing comes from the same calls. 512 pixels at 0.5 µm give 256 µm.
    case 41: case 42: {
      LONG count = 0;
      double spacing = 0;
      if (!Rec() || !Spacing(id == 41, spacing)) return 0;
      const bool camera = CameraMode();
      const HRESULT hr = id == 41 ? (camera ? Rec()->get_CameraFrameWidth(&count) : Rec()->get_SamplesPerLine(&count))
                                  : (camera ? Rec()->get_CameraFrameHeight(&count) : Rec()->get_LinesPerFrame(&count));
      // The frame's extent, as the recording's plane width and the image
      // database give it: every sample covers one spacing of the field.
      return SUCCEEDED(hr) ? count * spacing : 0;
    }
    case 43: case 44: return OffsetValue(id == 43, value) ? value : 0;
    case 51:
      // Camera frames report no rotation, whatever angle the recording holds.
      if (CameraMode()) return 0;
      return Rec() && SUCCEEDED(Rec()->get_Rotation(&value)) ? value : 0;
    case 50: return Rec() && SUCCEEDED(Rec()->get_ZoomX(&value)) ? value : 0;
    default: return 0;
  }
}

BOOL CScanCommandGroup::SetDoubleScan(LONG id, double value) {
  switch (id) {
    case 28: return Scan() && SUCCEEDED(Scan()->put_PhaseShiftX(value));
    case 29: return Scan() && SUCCEEDED(Scan()->put_PhaseShiftY(value));
    // The extent is derived from pixel count and spacing, so a value set here is accepted without
    // writing anything.
    case 41: case 42: return TRUE;
    case 43: case 44:
      if (!SetOffset(id == 43, value)) return FALSE;
      if (id == 43)
        Announce({43, 41, 60});
      else
        Announce({44, 42, 61});
      return TRUE;
    case 51:
      if (!Rec() || FAILED(Rec()->put_Rotation(value))) return FALSE;
      // OffsetHalfRange depends on the rotation, so the offsets of both axes are announced along
      // with their extents and texts.
      Announce({43, 44, 41, 42, 60, 61});
      return TRUE;
    case 50: return SetZoom(value);
    default: return FALSE;
  }
}

// Any id other than 39 is read as the height, so callers must pass 39 or 40.
bool CScanCommandGroup::ReadPixels(LONG id, LONG& value) {
  if (!Rec()) return false;
  const bool camera = CameraMode();
  const HRESULT hr = id == 39 ? (camera ? Rec()->get_CameraFrameWidth(&value) : Rec()->get_SamplesPerLine(&value))
                              : (camera ? Rec()->get_CameraFrameHeight(&value) : Rec()->get_LinesPerFrame(&value));
  return SUCCEEDED(hr);
}

STDMETHODIMP CScanCommandGroup::GetLongValue(LONG lHandle, LONG* plValue) {
  if (!plValue) return E_INVALIDARG;
  // Pixel counts and speed are answered here so that a failed read reaches the caller as E_FAIL;
  // GetLongScan can only turn it into 0. Other commands, and handles out of range, go to the base
  // class.
  if (lHandle >= 0 && lHandle < Records().GetCount()) {
    const LONG id = Records().GetAt(lHandle)->CommandId;
    LONG value = 0;
    if (id == 39 || id == 40) {
      if (!ReadPixels(id, value)) return E_FAIL;
      *plValue = value;
      return S_OK;
    }
    if (id == 54) {
      if (!GetSpeed(value)) return E_FAIL;
      *plValue = value;
      return S_OK;
    }
  }
  return CCommandGroup<CScanCommandGroup>::GetLongValue(lHandle, plValue);
}

LONG CScanCommandGroup::GetLongScan(LONG id) {
  switch (id) {
    case 39: case 40: {
      LONG value = 0;
      return ReadPixels(id, value) ? value : 0;
    }
    case 54: {
      LONG speed = 0;
      return GetSpeed(speed) ? speed : 0;
    }
    case 57: case 58: case 59: case 64: case 66: {
      // The camera format has no single setting to look up, so it is found by matching. No match
      // (-1) selects entry 0.
      if (id == 66) return std::max(FindCameraFormat(), 0);
      LONG value = 0;
      if (!ListSetting(id, value)) return 0;
      // The result is an index into the list, not the setting itself. A setting the list lacks,
      // such as 3 among 1, 2, 4, 8 and 16, selects entry 0.
      const int index = ListOf(id)->IndexOfValue(value);
      return index < 0 ? 0 : index;
    }
    default: return 0;
  }
}

BOOL CScanCommandGroup::SetLongScan(LONG id, LONG value) {
  switch (id) {
    case 39: case 40: {
      if (!Rec()) return FALSE;
      // A camera frame has no scan speed to keep up, so only the scanned frame goes on to
      // ReapplySpeed.
      if (CameraMode()) return SUCCEEDED(id == 39 ? Rec()->put_CameraFrameWidth(value) : Rec()->put_CameraFrameHeight(value));
      if (FAILED(id == 39 ? Rec()->put_SamplesPerLine(value) : Rec()->put_LinesPerFrame(value))) return FALSE;
      return ReapplySpeed();
    }
    case 54: return SetSpeed(value);
    default: return FALSE;
  }
}

// ---------------------------------------------------------------- speed and zoom

bool CScanCommandGroup::GetSpeed(LONG& speed) {
  // The speed isn't stored: it is worked out from the sample time of the first scanning track, so
  // it fails without such a track.
  CComPtr<IDarvoTrack> track;
  track.Attach(FirstScanningTrack());
  double time = 0;
  return track && Scan() && SUCCEEDED(track->get_SampleObservationTime(&time)) &&
         SUCCEEDED(Scan()->ScanSpeed(time, 0, &speed));
}

bool CScanCommandGroup::SetSpeed(LONG speed) {
  double time = 0;
  LONG actual = 0;
  // The requested speed is turned into a sample time and back to learn which speed the scan really
  // uses for it.
  if (!Scan() || FAILED(Scan()->CalculateSampleObservationTime(speed, 0, &time)) ||
      FAILED(Scan()->ScanSpeed(time, 0, &actual)))
    return false;
  // If the scan answers with another speed, the time is worked out again for that one. Asked for 9
  // and answered 8, the track gets the time that belongs to 8.
  if (actual != speed && FAILED(Scan()->CalculateSampleObservationTime(actual, 0, &time))) return false;
  CComPtr<IDarvoTrack> track;
  track.Attach(FirstScanningTrack());
  if (!track || FAILED(track->put_SampleObservationTime(time))) return false;
  Announce({55, 56});
  return true;
}

// A failed read of the speed fails the caller (the speed is not re-applied).
bool CScanCommandGroup::ReapplySpeed() {
  // Reading the speed and setting it again rewrites the sample time to fit the current frame and
  // zoom. A speed of 0 counts as a failure.
  LONG speed = 0;
  return GetSpeed(speed) && speed != 0 && SetSpeed(speed);
}

bool CScanCommandGroup::SetZoom(double zoom) {
  LONG speed = 0;
  // The speed is checked before anything is written, so a scan without a usable speed keeps its
  // zoom.
  if (!GetSpeed(speed) || speed == 0 || !Rec()) return false;
  // Both axes get the same zoom; the readers in this class look at ZoomX only.
  if (FAILED(Rec()->put_ZoomX(zoom)) || FAILED(Rec()->put_ZoomY(zoom))) return false;
  // Below zoom 1 the frame can't stay rotated, which is why the rotation (51) is among the
  // announced commands.
  if (zoom < 1 && FAILED(Rec()->put_Rotation(0))) return false;
  // The speed is read again at the new zoom, so that the sample time follows the field.
  if (!ReapplySpeed()) return false;
  Announce({51, 43, 44, 41, 42, 60, 61, 54, 55, 56});
  return true;
}

// ---------------------------------------------------------------- frame commands

bool CScanCommandGroup::FrameSizePreset(LONG id) {
  // Ids 33 to 37 index this table, so 35 picks 512. Id 38 lies outside it and must be handled
  // before any lookup.
  static constexpr LONG kPresets[] = {128, 256, 512, 1024, 2048};
  if (!Rec()) return false;
  if (CameraMode()) {
    if (id == 38) return false;
    LONG width = kPresets[id - 33], height = kPresets[id - 33];
    // Both limits are read before the new size is written, because FindCameraFormat matches
    // against the recording's current frame size. Adding 0.5 rounds, since the cast truncates.
    const LONG maxX = static_cast<LONG>(PixelsMaximum(true) + 0.5), maxY = static_cast<LONG>(PixelsMaximum(false) + 0.5);
    width = std::min(width, maxX);
    height = std::min(height, maxY);
    if (FAILED(Rec()->put_CameraFrameWidth(width)) || FAILED(Rec()->put_CameraFrameHeight(height))) return false;
    // A larger frame leaves less room to move, so the offsets are pulled back into range once the
    // new size is stored. With a maximum of 1000, a size of 512 and a spacing of 0.5 µm the half
    // range is 122 µm, and an offset of 150 becomes 122.
    for (bool x : {true, false}) {
      double offset = 0;
      if (!OffsetValue(x, offset)) return false;
      const double h = OffsetHalfRange(x);
      // std::clamp needs its upper bound not to be below the lower one; the max keeps that true
      // even if h is negative.
      const double clamped = std::clamp(offset, -h, std::max(h, -h));
      if (clamped != offset && !SetOffset(x, clamped)) return false;
    }
    Announce({41, 42, 43, 44, 39, 40, 45, 46, 47, 48, 60, 61});
  } else {
    if (id == 38) {
      // Id 38 takes the largest optimal resolution of the acquired channels, so 700 and 900 give
      // 900. Bleach and ratio tracks don't count.
      double best = 0;
      LONG count = 0;
      if (FAILED(Rec()->TrackCount(&count))) return false;
      for (LONG order = 0; order < count; ++order) {
        // Declared inside the loop so that each track is released before the next one is attached.
        CComPtr<IDarvoTrack> track;
        track.Attach(TrackByOrder(order));
        VARIANT_BOOL bleach = VARIANT_FALSE, ratio = VARIANT_FALSE;
        if (!track || !IsAcquired(track) || FAILED(track->get_IsBleachTrack(&bleach)) ||
            FAILED(track->get_IsRatioTrack(&ratio)) || bleach || ratio)
          continue;
        LONG channels = 0;
        if (FAILED(track->DetectionChannelCount(&channels))) return false;
        for (LONG c = 0; c < channels; ++c) {
          SHORT found = 0;
          CComPtr<IDarvoDetectionChannel> channel;
          VARIANT_BOOL acquire = VARIANT_FALSE;
          LONG resolution = 0;
          if (FAILED(track->DetectionChannelObjectByIndex(c, &found, &channel)) || !found || !channel ||
              FAILED(channel->get_Acquire(&acquire)) || !acquire)
            continue;
          if (FAILED(channel->CalculateOptimalXYResolution(&resolution))) return false;
          best = std::max(best, static_cast<double>(resolution));
        }
      }
      // No channel qualified, so the frame is left as it is.
      if (best < 1) return false;
      best = std::min({best, PixelsMaximum(true), PixelsMaximum(false)});
      LONG samples = 0;
      // The sample count is read back because the recording may keep another value than the one
      // written; using it for the lines keeps the frame square.
      if (FAILED(Rec()->put_SamplesPerLine(static_cast<LONG>(best))) || FAILED(Rec()->get_SamplesPerLine(&samples)) ||
          FAILED(Rec()->put_LinesPerFrame(samples)))
        return false;
    } else if (FAILED(Rec()->put_SamplesPerLine(kPresets[id - 33])) ||
               FAILED(Rec()->put_LinesPerFrame(kPresets[id - 33]))) {
      return false;
    }
    // The sample time must follow the new line length; camera frames skip this.
    if (!ReapplySpeed()) return false;
  }
  Announce({41, 42, 43, 44, 39, 40, 54, 55, 56});
  return true;
}

bool CScanCommandGroup::OffsetStep(LONG id) {
  const bool x = id == 45 || id == 47;
  const bool down = id == 45 || id == 46;  // left and up subtract
  double spacing = 0, offset = 0;
  LONG count = 0;
  if (!Rec() || !Spacing(x, spacing) || !OffsetValue(x, offset)) return false;
  const bool camera = CameraMode();
  const HRESULT hr = x ? (camera ? Rec()->get_CameraFrameWidth(&count) : Rec()->get_SamplesPerLine(&count))
                       : (camera ? Rec()->get_CameraFrameHeight(&count) : Rec()->get_LinesPerFrame(&count));
  if (FAILED(hr)) return false;
  // One step is a hundredth of the frame's extent: 512 samples at 0.5 µm move by 2.56 µm.
  const double step = count * spacing * 0.01;
  const double h = OffsetHalfRange(x);
  // Only the limit in the direction of the step is applied.
  offset = down ? std::max(offset - step, -h) : std::min(offset + step, h);
  // With no usable camera spacing SetOffset would write 0 and lose the stored offset, so the write
  // is skipped and the step still succeeds.
  if (!(camera && spacing <= kSmallestSpacing) && !SetOffset(x, offset)) return false;
  if (x)
    Announce({43, 41, 60});
  else
    Announce({44, 42, 61});
  return true;
}

bool CScanCommandGroup::DefaultField() {
  if (!Rec()) return false;
  if (CameraMode()) {
    // In camera mode the default is the full, centred frame of the matching format.
    if (FAILED(Rec()->put_CameraOffsetX(0)) || FAILED(Rec()->put_CameraOffsetY(0)) ||
        FAILED(Rec()->put_CameraFrameWidth(static_cast<LONG>(PixelsMaximum(true) + 0.5))) ||
        FAILED(Rec()->put_CameraFrameHeight(static_cast<LONG>(PixelsMaximum(false) + 0.5))))
      return false;
    Announce({43, 44, 41, 42, 39, 40, 60, 61});
    return true;
  }
  // A scanned frame goes back to the centre at zoom 1 without rotation, but keeps its sample and
  // line counts.
  if (FAILED(Rec()->put_Sample0X(0)) || FAILED(Rec()->put_Sample0Y(0)) || FAILED(Rec()->put_ZoomX(1)) ||
      FAILED(Rec()->put_ZoomY(1)) || FAILED(Rec()->put_Rotation(0)))
    return false;
  Announce({51, 43, 44, 41, 42, 60, 61, 54, 55, 56, 50});
  return true;
}

// ---------------------------------------------------------------- texts

bool CScanCommandGroup::PixelTimeText(CCommandText& text) {
  CComPtr<IDarvoTrack> track;
  track.Attach(FirstScanningTrack());
  double t = 0;
  if (!track || FAILED(track->get_SampleObservationTime(&t))) return false;
  // Times are in seconds. 0.002 gives "2.00 ms" and 0.0000016 gives "1.60 µs"; exactly 0.001 is
  // still shown in µs.
  return t > 0.001 ? text.Format("%.2lf ms", t * 1000) : text.Format("%.2lf µs", t * 1000000);
}

bool CScanCommandGroup::ScanTimeText(CCommandText& text) {
  double total = 0;
  if (!Scan() || FAILED(Scan()->TotalTimePerFrame(&total))) return false;
  SHORT parts[5] = {};  // hours, minutes, seconds, milliseconds, microseconds
  // Filled by hand as a plain double, which owns nothing and needs no clearing.
  VARIANT seconds;
  VariantInit(&seconds);
  seconds.vt = VT_R8;
  seconds.dblVal = total;
  CComVariant ignored;
  // The call writes the parts through the pointers, so their type must stay SHORT to match VT_I2,
  // and the order must match that of parts.
  if (FAILED(LateCall(Tools(), u"ConvertSeconds", DISPATCH_METHOD,
                      {seconds, ByRef(VT_I2, &parts[0]), ByRef(VT_I2, &parts[1]), ByRef(VT_I2, &parts[2]),
                       ByRef(VT_I2, &parts[3]), ByRef(VT_I2, &parts[4])},
                      &ignored)))
    return false;
  // The track is only tested for existence: without a first track there is no time to show.
  CComPtr<IDarvoTrack> track;
  track.Attach(TrackByOrder(0));
  if (!track) return false;
  // The largest unit that isn't zero picks the format, and smaller remainders are dropped: 1 h 2
  // min 5 s reads "1 h 2 min", while 2 s 350 ms reads "2.35 sec".
  if (parts[0] >= 1) return text.Format("%d h %d min", parts[0], parts[1]);
  if (parts[1] >= 1) return text.Format("%d min %d sec", parts[1], parts[2]);
  if (parts[2] >= 1) return text.Format("%.2f sec", parts[2] + parts[3] * 0.001);
  // Below one millisecond the text is made from the total, which keeps the fractions of a
  // microsecond that the whole-number parts can't hold.
  if (parts[3] < 1) return text.Format("%.2f µsec", total * 1000000);
  return text.Format("%.2f msec", parts[3] + parts[4] * 0.001);
}

BOOL CScanCommandGroup::GetStringScan(LONG id, CCommandText& text) {
  switch (id) {
    case 55: return PixelTimeText(text);
    case 56: return ScanTimeText(text);
    case 60: case 61: {
      double value = 0;
      return OffsetValue(id == 60, value) && text.Format("%.2lf µm", value);
    }
    // Without a recording there is no text, but a failed read inside GetDoubleScan shows as 0.00
    // µm.
    case 41: case 42: return Rec() && text.Format("%.2lf µm", GetDoubleScan(id));
    case 57: case 58: case 59: case 64: {
      const LONG index = GetLongScan(id);
      CListItemArray* list = ListOf(id);
      // GetLongScan answers 0 even for an empty list, so the index must be checked before it is
      // used.
      if (!list || index >= list->GetCount()) return FALSE;
      return text.Assign(list->GetAt(index)->Text) != 0;
    }
    default: return FALSE;
  }
}

}  // namespace frontis
