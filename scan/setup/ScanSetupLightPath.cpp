// Camera tracks and the stand's light path of CScanSetup: lamps, condenser,
// field stop, transmitted-light filters, tube lens and the two light-path
// shutters.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

constexpr double kStandTolerance = 0.0001;
constexpr int kTransmissionGroup = 300;
constexpr int kReflectionGroup = 400;
constexpr int kNonDescannedMainSplitter = 200;

std::string Text(const CSafeString& text) { return std::string(text); }

bool Named(int (CScanHardwareModel::*read)(CSafeString&) const, const CScanHardwareModel& model, CSafeString& name) {
  return (model.*read)(name) && name.GetLength() >= 1;
}

bool AnyUsedTrackUses(const CScanParameterSet& set, const CScanHardwareModel& model, int group) {
  for (int t = 0; t < set.GetTrackCount(); ++t)
    if (set.IsTrackUsed(t) && q::TrackUsesDetectorKind(&set, &model, t, group)) return true;
  return false;
}

bool IsNone(const CSafeString& name) {
  std::string text = Text(name);
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text == "none";
}

}  // namespace

int CScanSetup::IsCameraTrack(const CScanParameterSet* set, int track) const {
  return model_ && set ? q::TrackUsesCamera(set, model_, track, false) : 0;
}

int CScanSetup::ApplyCamera(const CScanParameterSet* set, int track) {
  if (!Ready() || !set) return 0;
  const int tracks = set->GetTrackCount();
  if (track < 0) track = 0;
  bool camera = false;
  for (int k = 0; k < tracks && !camera; ++k) camera = IsCameraTrack(set, (track + k) % tracks) != 0;
  if (!camera) return 1;
  // The access layer has no camera commands: a camera track cannot be set up.
  return 0;
}

int CScanSetup::ApplyReflectionShutters(const CScanParameterSet* set) {
  transmissionMode_ = 0;
  return ApplyLightPathShutters(set, currentTrack_);
}

int CScanSetup::ApplyTransmissionShutters(const CScanParameterSet* set) {
  transmissionMode_ = 1;
  return ApplyLightPathShutters(set, currentTrack_);
}

int CScanSetup::ApplyLightPathShutters(const CScanParameterSet* set, int track) {
  if (!lock_ || !set) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!Ready()) return 0;
  return yrel::scan::DeviceGuard([&] {
    const bool onePass = q::IsSinglePassScan(set, model_) != 0;
    CSafeString shutter;
    if (!locks_.IsLocked(EScanLock::kReflectionBeampath) &&
        Named(&CScanHardwareModel::GetReflectedLightShutterName, *model_, shutter)) {
      int value = AnyUsedTrackUses(*set, *model_, kReflectionGroup) ? 1 : 0;
      const int splitter = model_->BeamSplitterIndexFromIdentifier(kNonDescannedMainSplitter);
      if (!value && transmissionMode_ == 0 && splitter >= 1) {
        CSafeString filter;
        set->GetBeamSplitterFilter(track, splitter, filter);
        bool lampOn = set->GetReflectedLightLamp(track) > 0;
        for (int t = 0; onePass && !lampOn && t < set->GetTrackCount(); ++t) lampOn = set->GetReflectedLightLamp(t) > 0;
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
      int value = 1;
      if (transmissionMode_ == 0) {
        const bool detector = onePass ? AnyUsedTrackUses(*set, *model_, kTransmissionGroup)
                                      : q::TrackUsesDetectorKind(set, model_, track, kTransmissionGroup) != 0;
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
    if (edit_.GetTrackCount() != running_.GetTrackCount())
      return locks_.IsScanSizeFixed() ? 1 : (ApplyTracks() ? 1 : 0);
    return LightPathLocked();
  });
}

// Condenser front lens, aperture and revolver, field stop and the
// transmitted-light filter sets for one track of a set.
int CScanSetup::ApplyCondenser(const CScanParameterSet& set, int track) {
  CSafeString name;
  const int frontLens = set.GetCondensorFrontlens(track);
  if (Named(&CScanHardwareModel::GetCondensorFrontlensName, *model_, name) && frontLens >= 0 &&
      frontLens != snapshot_.GetCondensorFrontlens()) {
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
    snapshot_.SetFilterTransmission(transmission);
  }
  return 1;
}

int CScanSetup::LightPathLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  const int tracks = req.GetTrackCount();
  std::vector<int> order;
  const int start = currentTrack_ >= 0 && currentTrack_ < tracks ? currentTrack_ : 0;
  for (int k = 0; k < tracks; ++k) order.push_back((start + k) % tracks);
  const auto first = [&](auto&& fits) {
    for (int t : order)
      if (req.IsTrackUsed(t) && fits(t)) return t;
    return -1;
  };
  CSafeString name;

  if (!locks_.IsLocked(EScanLock::kReflectionBeampath)) {
    if (Named(&CScanHardwareModel::GetReflectedLightLampName, *model_, name)) {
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
      if (Text(lens) != snapshot_.GetTubeLens()) {
        if (!access_->ControlFilterSet(name, lens)) return 0;
        snapshot_.SetTubeLens(Text(lens));
      }
    }
  }
  for (int t = 0; t < tracks; ++t) {
    CSafeString lens;
    req.GetTubeLens(t, lens);
    cur.SetTubeLens(t, lens);
  }
  return 1;
}
