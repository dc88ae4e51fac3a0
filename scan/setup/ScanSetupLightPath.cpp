// Camera tracks of CScanSetup (mode, region, exposure, the camera beam path)
// and the stand's light path: lamps, condenser, field stop, transmitted-light
// filters, tube lens and the two light-path shutters.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

// Smallest change of a stand value that is sent; differences up to this size from the last sent
// value are taken as no change.
constexpr double kStandTolerance = 0.0001;
constexpr int kTransmissionGroup = 300;
constexpr int kReflectionGroup = 400;
constexpr int kNonDescannedMainSplitter = 200;
constexpr const char* kCameraTubeLens = "Lens KQV";
constexpr const char* kNoSplitter = "None";

// Makes a std::string, so that names are compared and stored by their content.
std::string Text(const CSafeString& text) { return std::string(text); }

// Reads a part's name through the given model getter and tells whether there is one. Callers use
// it to skip parts the stand does not have. It overwrites name, so it has to run before the name
// is used for a control call.
bool Named(int (CScanHardwareModel::*read)(CSafeString&) const, const CScanHardwareModel& model, CSafeString& name) {
  return (model.*read)(name) && name.GetLength() >= 1;
}

// Tracks that are not in use do not count, whatever detectors they have.
bool AnyUsedTrackUses(const CScanParameterSet& set, const CScanHardwareModel& model, int group) {
  for (int t = 0; t < set.GetTrackCount(); ++t)
    if (set.IsTrackUsed(t) && q::TrackUsesDetectorKind(&set, &model, t, group)) return true;
  return false;
}

// Compares without regard to case, so "None" and "NONE" both match. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
bool IsNone(const CSafeString& name) {
  std::string text = Text(name);
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text == "none";
}

}  // namespace

int CScanSetup::IsCameraTrack(const CScanParameterSet* set, int track) const {
  return model_ && set ? q::TrackUsesCamera(set, model_, track, false) : 0;
}

// Sets the camera for one track in the order mode, region, exposure. Each value is compared with
// snapshot_, sent if it differs, and recorded after the camera has accepted it, so a repeated call
// with the same set sends nothing again.
int CScanSetup::ApplyCamera(const CScanParameterSet* set, int track) {
  if (!lock_ || !set) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!Ready()) return 0;
  const int tracks = set->GetTrackCount();
  if (track < 0) track = 0;
  int cameraTrack = -1;
  // Looks for a camera track from the given one onwards and wraps around: with three tracks and
  // track 2 the order is 2, 0, 1. With no tracks the loop does not run, so there is no division by
  // zero. Finding none counts as success.
  for (int k = 0; k < tracks && cameraTrack < 0; ++k)
    if (IsCameraTrack(set, (track + k) % tracks)) cameraTrack = (track + k) % tracks;
  if (cameraTrack < 0) return 1;
  if (model_->GetNumberCameras() < 1) return 0;
  return yrel::scan::DeviceGuard([&]() -> int {
    const bool grabbing = access_->CameraIsGrabbing() != 0;
    const bool sizeHeld = locks_.Get(EScanLock::kHoldScanSize) != 0 || locks_.Get(EScanLock::kScanSize) != 0;
    // While frames come in, or the size may not change, the frame stays the
    // one on the hardware.
    const CScanParameterSet& frame = grabbing || sizeHeld ? running_ : *set;

    // Looks at the used detectors of the track. One camera detector is enough to go on, and one in
    // the range from red to blue asks for a colour mode.
    bool cameraChannel = false, colour = false;
    for (int d = 0; d < set->GetDetectorCount(cameraTrack); ++d) {
      if (!set->IsDetectorUsed(cameraTrack, d)) continue;
      const int id = model_->GetDetectorIdentifier(d);
      if (id < eDetectorCameraFirst || id > eDetectorCameraLast) continue;
      cameraChannel = true;
      if (id >= eDetectorCameraRed1 && id <= eDetectorCameraBlue1) colour = true;
    }
    if (!cameraChannel) return 0;

    const int width = frame.GetCameraFrameWidth(), height = frame.GetCameraFrameHeight();
    // A mode fits when it is at least as large as the frame and matches in colour. Binning and
    // supersampling are compared just on request.
    const auto fits = [&](int m, bool withSampling) {
      return (!withSampling || (model_->GetCameraModeBinning(0, m) == set->GetCameraBinning() &&
                                model_->GetCameraModeSuperSampling(0, m) == set->GetCameraSuperSampling())) &&
             model_->GetCameraModeFrameWidth(0, m) >= width && model_->GetCameraModeFrameHeight(0, m) >= height &&
             (model_->GetCameraModeRGB(0, m) != 0) == colour;
    };
    int mode = -1;
    // The first pass insists on the requested binning and supersampling, the second drops that
    // condition. Within a pass the first fitting mode wins.
    for (int pass = 0; pass < 2 && mode < 0; ++pass)
      for (int m = 0; m < model_->GetCameraNumberModes(0) && mode < 0; ++m)
        if (fits(m, pass == 0)) mode = m;
    // With no fitting mode the camera keeps its settings, and the call still counts as success.
    if (mode < 0) return 1;

    const CCameraRegion region = CenteredCameraRegion(model_->GetCameraModeFrameWidth(0, mode),
                                                      model_->GetCameraModeFrameHeight(0, mode), width, height,
                                                      set->GetCameraOffsetX(), set->GetCameraOffsetY());
    if (!grabbing || sizeHeld) {
      const int index = model_->GetCameraModeIndex(0, mode);
      const int rgb = colour ? 1 : 0;
      // A colour change is followed by the resolution even if the mode index is the same as
      // before; otherwise the resolution is sent when its index changes.
      if (rgb != snapshot_.GetCameraColour()) {
        if (!access_->CameraSetRGB(rgb)) return 0;
        snapshot_.SetCameraColour(rgb);
        if (!access_->CameraSetResolution(index)) return 0;
        snapshot_.SetCameraResolution(index);
      } else if (index != snapshot_.GetCameraResolution()) {
        if (!access_->CameraSetResolution(index)) return 0;
        snapshot_.SetCameraResolution(index);
      }
    }
    if (region.left != snapshot_.GetCameraLeft() || region.top != snapshot_.GetCameraTop() ||
        region.right != snapshot_.GetCameraRight() || region.bottom != snapshot_.GetCameraBottom()) {
      // While frames come in or the size is held, the region may move but not change its size.
      // Going from 0-400 to 100-500 is accepted, going to 0-500 fails.
      if ((grabbing || sizeHeld) &&
          (region.right - region.left != snapshot_.GetCameraRight() - snapshot_.GetCameraLeft() ||
           region.bottom - region.top != snapshot_.GetCameraBottom() - snapshot_.GetCameraTop()))
        return 0;
      if (!access_->CameraSetRegion(region.left, region.top, region.right, region.bottom)) return 0;
      snapshot_.SetCameraLeft(region.left);
      snapshot_.SetCameraTop(region.top);
      snapshot_.SetCameraRight(region.right);
      snapshot_.SetCameraBottom(region.bottom);
    }
    const double exposure = set->GetTrackCameraIntegrationTime(cameraTrack);
    if (exposure != snapshot_.GetCameraExposure()) {
      if (!access_->CameraSetExposureTime(exposure)) return 0;
      snapshot_.SetCameraExposure(exposure);
    }
    return 1;
  });
}

// Sets up track 0 first and then changes the tube lens and main splitter for the camera. The order
// matters, because the track setup could otherwise undo the camera's positions.
int CScanSetup::SetUpCameraBeamPath() {
  if (!lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!HasHardwareLinks() || !SetUpTrack(0)) return 0;
  return yrel::scan::DeviceGuard([&]() -> int {
    const CScanParameterSet& cur = running_;
    bool camera = false;
    for (int t = 0; t < cur.GetTrackCount() && !camera; ++t) camera = IsCameraTrack(&cur, t) != 0;
    if (camera) {
      CSafeString name;
      // The camera port needs its own tube lens; a stand without it still grabs.
      if (Named(&CScanHardwareModel::GetTubeLensRevolverName, *model_, name) &&
          access_->ControlFilterSet(name, kCameraTubeLens))
        snapshot_.SetTubeLens(kCameraTubeLens);
      // An index below 1 means the stand has no such splitter, and there is then nothing to clear
      // from the path.
      const int splitter = model_->BeamSplitterIndexFromIdentifier(kNonDescannedMainSplitter);
      if (splitter >= 1 && model_->GetBeamSplitterFiltersetName(splitter, name) && name.GetLength() >= 1) {
        // Unlike the tube lens, a splitter that cannot be moved out fails the call.
        if (!access_->ControlFilterSet(name, kNoSplitter) || !snapshot_.SetBeamSplitterFilter(splitter, kNoSplitter))
          return 0;
      }
    }
    // The camera's own track, after the four scan tracks.
    return access_->DspSetUsedTracks(1, 4, -1, -1, -1) ? 1 : 0;
  });
}

// Centres the frame in the mode, shifts it by the offset and pushes it back inside without
// changing its size. A 400 wide frame in a 1000 wide mode lies at 300 to 700; an offset of 500
// would give 800 to 1200 and ends at 600 to 1000.
CCameraRegion CenteredCameraRegion(int modeWidth, int modeHeight, int width, int height, double offsetX,
                                   double offsetY) {
  CCameraRegion region;
  region.left = int(offsetX + modeWidth / 2.0 - width / 2.0);
  region.top = int(offsetY + modeHeight / 2.0 - height / 2.0);
  region.right = region.left + width;
  region.bottom = region.top + height;
  if (region.right > modeWidth) {
    region.right = modeWidth;
    region.left = modeWidth - width;
  }
  if (region.bottom > modeHeight) {
    region.bottom = modeHeight;
    region.top = modeHeight - height;
  }
  // Tested after the right edge, so a frame wider than the mode starts at 0 and reaches past its
  // right end. ApplyCamera chooses modes at least as large as the frame, so this does not happen
  // there.
  if (region.left < 0) {
    region.left = 0;
    region.right = width;
  }
  if (region.top < 0) {
    region.top = 0;
    region.bottom = height;
  }
  return region;
}

// Stores the mode before applying it. The mode stays in force for later calls of
// ApplyLightPathShutters, which read it again.
int CScanSetup::ApplyReflectionShutters(const CScanParameterSet* set) {
  transmissionMode_ = 0;
  return ApplyLightPathShutters(set, currentTrack_);
}

int CScanSetup::ApplyTransmissionShutters(const CScanParameterSet* set) {
  transmissionMode_ = 1;
  return ApplyLightPathShutters(set, currentTrack_);
}

// Works out the wanted position of each shutter, the reflected one first, and moves those that
// differ from the snapshot. A locked beam path, or a shutter the stand does not have, is passed
// over without failing the call.
int CScanSetup::ApplyLightPathShutters(const CScanParameterSet* set, int track) {
  if (!lock_ || !set) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!Ready()) return 0;
  return yrel::scan::DeviceGuard([&] {
    // In a single-pass scan the tracks run together, so the other tracks count as well as the
    // given one.
    const bool onePass = q::IsSinglePassScan(set, model_) != 0;
    CSafeString shutter;
    if (!locks_.IsLocked(EScanLock::kReflectionBeampath) &&
        Named(&CScanHardwareModel::GetReflectedLightShutterName, *model_, shutter)) {
      // A used track with a detector of the reflection group is enough to set the shutter to 1, in
      // either mode.
      int value = AnyUsedTrackUses(*set, *model_, kReflectionGroup) ? 1 : 0;
      const int splitter = model_->BeamSplitterIndexFromIdentifier(kNonDescannedMainSplitter);
      // Without such a detector the shutter can still be set to 1 in reflection mode, if the main
      // splitter holds a real filter and there is lamp light.
      if (!value && transmissionMode_ == 0 && splitter >= 1) {
        CSafeString filter;
        set->GetBeamSplitterFilter(track, splitter, filter);
        bool lampOn = set->GetReflectedLightLamp(track) > 0;
        // In a single pass one track with its lamp on is enough; otherwise the lamp of the given
        // track decides.
        for (int t = 0; onePass && !lampOn && t < set->GetTrackCount(); ++t) lampOn = set->GetReflectedLightLamp(t) > 0;
        // A lamp that cannot be switched counts as lit, whatever the set says.
        if (filter.GetLength() > 1 && !IsNone(filter) && (!model_->IsReflectedLightLampSwitchable() || lampOn))
          value = 1;
      }
      if (value != snapshot_.GetReflectedShutter()) {
        if (!access_->ControlShutter(shutter, value)) return 0;
        snapshot_.SetReflectedShutter(value);
      }
    }
    if (!locks_.IsLocked(EScanLock::kTransmissionBeampath) &&
        Named(&CScanHardwareModel::GetTransmittedLightShutterName, *model_, shutter)) {
      // Transmission mode sets 1 without looking at the tracks.
      int value = 1;
      if (transmissionMode_ == 0) {
        const bool detector = onePass ? AnyUsedTrackUses(*set, *model_, kTransmissionGroup)
                                      : q::TrackUsesDetectorKind(set, model_, track, kTransmissionGroup) != 0;
        // In reflection mode 0 is left for one case: no transmission detector in use, the track's
        // transmitted lamp on and, in a single pass, the track itself used. With lamp 1 and no
        // detector the value is 0; with lamp 0 it is 1.
        value = detector || set->GetTransmittedLightLamp(track) <= 0 || (onePass && !set->IsTrackUsed(track)) ? 1 : 0;
      }
      if (value != snapshot_.GetTransmittedShutter()) {
        if (!access_->ControlShutter(shutter, value)) return 0;
        snapshot_.SetTransmittedShutter(value);
      }
    }
    return 1;
  });
}

bool CScanSetup::ApplyTransmittedLightPath() {
  return Apply([&] {
    // The light path is copied track by track, so both sets need the same number of tracks. If
    // they differ, the tracks are applied instead, or nothing is done while the scan size is
    // fixed.
    if (edit_.GetTrackCount() != running_.GetTrackCount())
      return locks_.IsScanSizeFixed() ? 1 : (ApplyTracks() ? 1 : 0);
    return LightPathLocked();
  });
}

// Condenser front lens, aperture and revolver, field stop and the
// transmitted-light filter sets for one track of a set.
int CScanSetup::ApplyCondenser(const CScanParameterSet& set, int track) {
  // Each part below is skipped when the stand has no name for it, when the set holds no usable
  // value, or when the value matches the snapshot. The snapshot follows each successful move, so
  // after a failure the parts already moved are not moved again.
  CSafeString name;
  const int frontLens = set.GetCondensorFrontlens(track);
  if (Named(&CScanHardwareModel::GetCondensorFrontlensName, *model_, name) && frontLens >= 0 &&
      frontLens != snapshot_.GetCondensorFrontlens()) {
    // The front lens is driven like a shutter: values above 0 become 1. The snapshot keeps the
    // value from the set, since that is what the next call compares.
    if (!access_->ControlShutter(name, frontLens > 0 ? 1 : 0)) return 0;
    snapshot_.SetCondensorFrontlens(frontLens);
  }
  const double aperture = set.GetCondensorAperture(track);
  if (Named(&CScanHardwareModel::GetCondensorApertureName, *model_, name) && aperture >= 0 &&
      std::fabs(aperture - snapshot_.GetCondensorAperture()) > kStandTolerance) {
    if (!access_->ControlServo(name, aperture)) return 0;
    snapshot_.SetCondensorAperture(aperture);
  }
  CSafeString filter;
  set.GetCondensorRevolver(track, filter);
  if (Named(&CScanHardwareModel::GetCondensorRevolverName, *model_, name) && filter.GetLength() > 1 &&
      Text(filter) != snapshot_.GetCondensorRevolverFilter()) {
    if (!access_->ControlFilterSet(name, filter)) return 0;
    snapshot_.SetCondensorRevolverFilter(Text(filter));
  }
  // The opening is a fraction of the servo's range: with limits 2 and 10, an opening of 0.25 goes
  // to 4. A range of practically zero cannot be set and is skipped. The snapshot holds the
  // fraction, not the servo position.
  const double opening = set.GetFieldStop(track);
  const double least = model_->GetFieldStopMinimum(), most = model_->GetFieldStopMaximum();
  if (Named(&CScanHardwareModel::GetFieldStopName, *model_, name) && most - least > 1e-10 && opening >= 0 &&
      std::fabs(opening - snapshot_.GetFieldStop()) > kStandTolerance) {
    if (!access_->ControlServo(name, least + (most - least) * opening)) return 0;
    snapshot_.SetFieldStop(opening);
  }
  const double transmission = set.GetFilterTransmission(track);
  const int sets = model_->GetNumberTransmittedLightFilterSets();
  if (sets >= 1 && transmission >= 0 &&
      std::fabs(transmission - snapshot_.GetFilterTransmission()) > kStandTolerance) {
    // Every combination of one position per set, first set fastest;
    // the first closest product wins.
    std::vector<int> position(size_t(sets), 0), best(size_t(sets), 0);
    double bestGap = 1e300;
    for (;;) {
      double product = 1;
      for (int s = 0; s < sets; ++s) product *= model_->GetTransmittedLightFilterTransmission(s, position[size_t(s)]);
      if (std::fabs(product - transmission) < bestGap) {
        bestGap = std::fabs(product - transmission);
        best = position;
      }
      // Counts like an odometer: a set that passes its last filter returns to 0 and moves the next
      // set on by one. When the last set wraps too, all combinations have been tried and the loop
      // ends.
      int s = 0;
      while (s < sets && ++position[size_t(s)] >= model_->GetTransmittedLightFilters(s)) position[size_t(s++)] = 0;
      if (s == sets) break;
    }
    for (int s = 0; s < sets; ++s) {
      CSafeString filterSet, filterName;
      if (!model_->GetTransmittedLightFilterSetName(s, filterSet) ||
          !model_->GetTransmittedLightFilterName(s, best[size_t(s)], filterName) ||
          !access_->ControlFilterSet(filterSet, filterName))
        return 0;
    }
    // Records the requested transmission, not the product reached. Comparing with the product
    // would start the search again on every call whenever no combination meets the request
    // exactly.
    snapshot_.SetFilterTransmission(transmission);
  }
  return 1;
}

// The stand has one lamp, condenser and tube lens for all tracks, so for each part one track is
// chosen whose values are sent. The running set still receives the values of every track.
// Reflected light comes first, then transmitted light, then the tube lens.
int CScanSetup::LightPathLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  const int tracks = req.GetTrackCount();
  std::vector<int> order;
  // The search begins at the current track and wraps around: with four tracks and track 2 the
  // order is 2, 3, 0, 1. A current track outside the range starts at 0.
  const int start = currentTrack_ >= 0 && currentTrack_ < tracks ? currentTrack_ : 0;
  for (int k = 0; k < tracks; ++k) order.push_back((start + k) % tracks);
  // Gives the first used track in that order that meets the condition, or -1, in which case the
  // part is left as it is.
  const auto first = [&](auto&& fits) {
    for (int t : order)
      if (req.IsTrackUsed(t) && fits(t)) return t;
    return -1;
  };
  CSafeString name;

  if (!locks_.IsLocked(EScanLock::kReflectionBeampath)) {
    if (Named(&CScanHardwareModel::GetReflectedLightLampName, *model_, name)) {
      // Negative values mean that a track sets nothing for the lamp, so such tracks are passed
      // over.
      const int t = first([&](int k) { return req.GetReflectedLightLamp(k) >= 0 && req.GetReflectedLightLampIntensity(k) >= 0; });
      if (t >= 0) {
        const int on = req.GetReflectedLightLamp(t);
        const double intensity = req.GetReflectedLightLampIntensity(t);
        if (on != snapshot_.GetReflectedLampOn() ||
            std::fabs(intensity - snapshot_.GetReflectedLampIntensity()) > kStandTolerance) {
          if (!access_->ControlLamp(name, on > 0, intensity)) return 0;
          snapshot_.SetReflectedLampOn(on);
          snapshot_.SetReflectedLampIntensity(intensity);
        }
      }
    }
    // Copied after the lamp has accepted its values; a refused lamp leaves the running set
    // unchanged.
    for (int t = 0; t < tracks; ++t) {
      cur.SetReflectedLightLamp(t, req.GetReflectedLightLamp(t));
      cur.SetReflectedLightLampIntensity(t, req.GetReflectedLightLampIntensity(t));
    }
  }

  if (!locks_.IsLocked(EScanLock::kTransmissionBeampath)) {
    // The track that decides: its transmitted lamp is on or it uses a
    // non-descanned transmission detector.
    const int decider = first([&](int k) {
      return req.GetTransmittedLightLamp(k) > 0 || q::TrackUsesDetectorKind(&cur, model_, k, kTransmissionGroup);
    });
    if (decider >= 0 && Named(&CScanHardwareModel::GetTransmittedLightLampName, *model_, name)) {
      // The lamp values may come from another track than the deciding one, since that one can
      // qualify through its detector while its lamp values are negative.
      const int t = first([&](int k) {
        return req.GetTransmittedLightLamp(k) >= 0 && req.GetTransmittedLightLampIntensity(k) >= 0;
      });
      if (t >= 0) {
        const int on = req.GetTransmittedLightLamp(t);
        const double intensity = req.GetTransmittedLightLampIntensity(t);
        if (on != snapshot_.GetTransmittedLampOn() ||
            std::fabs(intensity - snapshot_.GetTransmittedLampIntensity()) > kStandTolerance) {
          if (!access_->ControlLamp(name, on > 0, intensity)) return 0;
          snapshot_.SetTransmittedLampOn(on);
          snapshot_.SetTransmittedLampIntensity(intensity);
        }
      }
    }
    // Without a deciding track no transmitted light is needed, and the lamp and the condenser stay
    // where they are.
    if (decider >= 0 && !ApplyCondenser(req, decider)) return 0;
    for (int t = 0; t < tracks; ++t) {
      cur.SetTransmittedLightLamp(t, req.GetTransmittedLightLamp(t));
      cur.SetTransmittedLightLampIntensity(t, req.GetTransmittedLightLampIntensity(t));
      cur.SetCondensorFrontlens(t, req.GetCondensorFrontlens(t));
      cur.SetCondensorAperture(t, req.GetCondensorAperture(t));
      CSafeString filter;
      req.GetCondensorRevolver(t, filter);
      cur.SetCondensorRevolver(t, filter);
      cur.SetFieldStop(t, req.GetFieldStop(t));
      cur.SetFilterTransmission(t, req.GetFilterTransmission(t));
    }
  }

  // The tube lens serves both light paths, so a lock on either one keeps it in place and leaves
  // the running lens names unchanged.
  if (locks_.IsLocked(EScanLock::kReflectionBeampath) || locks_.IsLocked(EScanLock::kTransmissionBeampath)) return 1;
  if (Named(&CScanHardwareModel::GetTubeLensRevolverName, *model_, name)) {
    const int t = first([&](int k) {
      CSafeString lens;
      req.GetTubeLens(k, lens);
      return lens.GetLength() > 1;
    });
    if (t >= 0) {
      CSafeString lens;
      req.GetTubeLens(t, lens);
      // SetUpCameraBeamPath records its own lens in the same snapshot value, so after camera use
      // the track's lens is seen as different and is moved back.
      if (Text(lens) != snapshot_.GetTubeLens()) {
        if (!access_->ControlFilterSet(name, lens)) return 0;
        snapshot_.SetTubeLens(Text(lens));
      }
    }
  }
  // All tracks get their requested lens name, including those that are not used or were not chosen
  // for the move.
  for (int t = 0; t < tracks; ++t) {
    CSafeString lens;
    req.GetTubeLens(t, lens);
    cur.SetTubeLens(t, lens);
  }
  return 1;
}
