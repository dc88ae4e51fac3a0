// Tracks, detectors, beam splitters, attenuators and ratios of CScanSetup.
// Devices that tracks share get the setting of the first used track that
// needs them, starting at the current track, so the current track wins.
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"
#include "scan/setup/SetupRules.h"

namespace q = yrel::scan::queries;
using yrel::scan::rules::DetectorTakesPart;
using yrel::scan::rules::TracksFrom;

namespace {

constexpr double kTolerance = 1e-20;
constexpr int kHardwareTracks = 4;
constexpr int kCameraGroup = 700;
constexpr int kNonDescannedMainSplitter = 200;

std::string Text(const CSafeString& text) { return std::string(text); }

// Used against snapshot values, so a setting counts as changed when it differs from what the
// device last received, whatever the running set says.
bool Differs(double a, double b) { return std::fabs(a - b) > kTolerance; }

}  // namespace

// A lock on the tracks counts as success with nothing done, so callers that chain these functions
// carry on. The work calls ApplyDetectors and others that go through Apply again, so Apply has to
// allow nested calls.
bool CScanSetup::ApplyTracks() {
  return Apply([&] {
    if (locks_.IsLocked(EScanLock::kTracks)) return 1;
    return TracksLocked();
  });
}

// Brings the running set and the devices to the edited tracks. The order matters: the track count
// is adopted first, the acquire flags only after the first round of detector, attenuator and
// splitter updates, and a last round then works from the adopted flags.
int CScanSetup::TracksLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  // Going from one pass to several, or back, changes the scan itself, so the scan parameters are
  // applied before any track setting.
  if (q::IsSinglePassScan(&req, model_) != q::IsSinglePassScan(&cur, model_) && !ApplyScanParameters()) return 0;
  if (!locks_.IsScanSizeFixed()) {
    bool changed = false;
    if (cur.GetTrackCount() != req.GetTrackCount()) {
      // The running count must match before ApplyDetectors and the others are called. They answer
      // a differing count by calling ApplyTracks, and the two would otherwise call each other
      // without end.
      if (!cur.SetTrackCount(req.GetTrackCount(), true)) return 0;
      changed = true;
    }
    for (int t = 0; t < req.GetTrackCount(); ++t)
      if (req.GetTrackAcquire(t) != cur.GetTrackAcquire(t)) changed = true;
    // Runs while the running acquire flags still hold the old values, because DetectorsLocked
    // finds out from that difference that the multiplexers need new inputs.
    if (changed && !(ApplyDetectors() && ApplyAttenuators() && ApplyBeamSplitters())) return 0;
  }
  if (!locks_.IsLocked(EScanLock::kCollimators)) {
    int track = -1;
    for (int t : TracksFrom(currentTrack_, req.GetTrackCount()))
      if (req.IsTrackUsed(t)) {
        track = t;
        break;
      }
    // Without a used track no collimator or grating is moved, but the values are still copied to
    // the running set below.
    if (track >= 0) {
      const int positions[2] = {req.GetTrackCollimator1Position(track), req.GetTrackCollimator2Position(track)};
      for (int c = 0; c < 2; ++c) {
        CSafeString name;
        if (!model_->GetCollimatorName(c, name) || name.GetLength() < 1) continue;
        if (snapshot_.GetCollimatorPosition(c) == positions[c]) continue;
        if (!access_->ControlCollimator(name, positions[c])) return 0;
        snapshot_.SetCollimatorPosition(c, positions[c]);
      }
      const double centre = req.GetTrackZovCenterWavelength(track);
      // With a spectral detector in use the grating follows the centre of the block being
      // acquired, which SetUpTrack sets, so the centre of the track must not override it here.
      if (HasSpectralInterface() && !q::UsesSpectralDetector(&req, model_) &&
          centre != snapshot_.GetGratingWavelength()) {
        CSafeString grating;
        if (model_->GetGratingServoName(grating) && grating.GetLength() >= 2 &&
            !access_->ControlServo(grating, centre * 1e9))
          return 0;
        snapshot_.SetGratingWavelength(centre);
      }
    }
    // The counts can still differ here, because a fixed scan size keeps the running count. Only
    // tracks that both sets have are copied.
    for (int t = 0; t < std::min(req.GetTrackCount(), cur.GetTrackCount()); ++t) {
      cur.SetTrackCollimator1Position(t, req.GetTrackCollimator1Position(t));
      cur.SetTrackCollimator2Position(t, req.GetTrackCollimator2Position(t));
      cur.SetTrackZovCenterWavelength(t, req.GetTrackZovCenterWavelength(t));
    }
  }
  // Copied only now, after the devices have followed the change. With a fixed scan size the
  // running scan keeps its own flags.
  if (!locks_.IsScanSizeFixed())
    for (int t = 0; t < std::min(req.GetTrackCount(), cur.GetTrackCount()); ++t)
      cur.SetTrackAcquire(t, req.GetTrackAcquire(t));
  if (!ApplyCamera(&req, currentTrack_)) return 0;
  for (int t = 0; t < std::min(req.GetTrackCount(), cur.GetTrackCount()); ++t)
    cur.SetTrackCameraIntegrationTime(t, req.GetTrackCameraIntegrationTime(t));
  // The chain stops at the first failure. Detectors come before beam splitters because the
  // splitters choose their track by the detector flags of the running set.
  return ApplyDetectors() && ApplyAttenuators() && ApplyBeamSplitters() && ApplyRatios() ? 1 : 0;
}

bool CScanSetup::ApplyDetectors() {
  return Apply([&] {
    if (locks_.IsLocked(EScanLock::kTracks) || locks_.IsLocked(EScanLock::kDetectors)) return 1;
    // With 3 edited and 2 running tracks, the indices of the two sets do not match, so the whole
    // track update runs instead and comes back here once the counts agree. If the scan size is
    // fixed, nothing is applied and the call still succeeds.
    if (edit_.GetTrackCount() != running_.GetTrackCount())
      return locks_.IsScanSizeFixed() ? 1 : (ApplyTracks() ? 1 : 0);
    return DetectorsLocked();
  });
}

// Works in three steps: multiplexer and amplifiers for each used track, then the devices that
// tracks share, then the copy of the shared settings to the running set.
int CScanSetup::DetectorsLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  const int tracks = req.GetTrackCount();
  bool acquireChanged = false;
  for (int t = 0; t < tracks; ++t) {
    if (req.GetTrackAcquire(t) != cur.GetTrackAcquire(t)) acquireChanged = true;
    // The running list gets its new length before the loops below compare and write it entry by
    // entry.
    if (req.IsTrackUsed(t) && cur.GetDetectorCount(t) != req.GetDetectorCount(t) &&
        !cur.SetDetectorCount(t, req.GetDetectorCount(t), true))
      return 0;
  }
  const bool spectral = HasSpectralInterface() != 0;
  // With a spectral interface this call takes the place of the input list that is sent for each
  // track below.
  if (spectral && !ApplySpectralMultiplexer()) return 0;
  const bool spectralInUse = q::UsesSpectralDetector(&req, model_) != 0;

  for (int t = 0; t < tracks; ++t) {
    if (!req.IsTrackUsed(t)) continue;
    const int detectors = req.GetDetectorCount(t);
    if (!locks_.IsScanSizeFixed()) {
      // A change in the acquire flag of one track makes the inputs of all used tracks go out
      // again, not just those of the track that changed.
      bool flagsChanged = acquireChanged;
      for (int d = 0; d < detectors; ++d)
        if (req.GetDetectorAcquire(t, d) != cur.GetDetectorAcquire(t, d)) flagsChanged = true;
      if (!spectral && flagsChanged) {
        // Indexed by amplifier, with -1 where none is connected. If detector 0 uses amplifier 1
        // and detector 2 uses amplifier 0, the list holds the channel of detector 2, the channel
        // of detector 0, -1, -1.
        long inputs[4] = {-1, -1, -1, -1};
        for (int d = 0; d < detectors; ++d) {
          if (!req.IsDetectorUsed(t, d) || model_->GetDetectorType(d) == kCameraGroup) continue;
          int amplifier = 0;
          if (!GetAmplifierIndex(&amplifier, t, d, &req)) continue;
          // The board call has four inputs, so a higher amplifier index has no place in the list
          // and fails the whole step.
          if (amplifier > 3) return 0;
          inputs[amplifier] = model_->GetDetectorVideoChannel(d);
        }
        if (!access_->DspSetMultiplexer(t, inputs[0], inputs[1], inputs[2], inputs[3])) return 0;
      }
      // Adopted after the multiplexer call, so a failed call leaves the difference in place and
      // the next attempt sends the inputs again.
      for (int d = 0; d < detectors; ++d) cur.SetDetectorAcquire(t, d, req.GetDetectorAcquire(t, d));
    }
    for (int d = 0; d < detectors; ++d) {
      if (!req.IsDetectorUsed(t, d) || !DetectorTakesPart(req, *model_, d)) continue;
      // The amplifiers the detector drives, by hardware track.
      std::vector<std::pair<int, int>> amplifiers;
      if (spectralInUse) {
        for (int hw = 0; hw < kHardwareTracks; ++hw)
          for (int a = 0; a < model_->GetNumberAmplifiers(); ++a) amplifiers.push_back({hw, a});
      } else if (model_->GetDetectorType(d) != kCameraGroup) {
        int a = 0;
        if (GetAmplifierIndex(&a, t, d, &req)) amplifiers.push_back({t, a});
      }
      double gain = 0, gainStep = 0, offset = 0, offsetStep = 0;
      // The devices get the values corrected for the current plane, while the running set below
      // gets the uncorrected ones.
      q::GetCorrectedAmplifierGain(&req, model_, t, d, currentPlane_, &gain, &gainStep);
      q::GetCorrectedAmplifierOffset(&req, model_, t, d, currentPlane_, &offset, &offsetStep);
      for (const auto& [hw, a] : amplifiers) {
        CSafeString name;
        if (!model_->GetAmplifierName(a, name)) continue;
        CSnapshotAmplifier sent = snapshot_.GetAmplifier(hw, a);
        if (Differs(sent.gain, gain) || Differs(sent.gainStep, gainStep)) {
          if (!access_->ControlAmplifierGain(name, hw, gain, gainStep)) return 0;
          sent.gain = gain;
          sent.gainStep = gainStep;
          // Stored before the offset is tried, so a gain that went out is remembered even if the
          // offset then fails.
          snapshot_.SetAmplifier(hw, a, sent);
        }
        if (Differs(sent.offset, offset) || Differs(sent.offsetStep, offsetStep)) {
          if (!access_->ControlAmplifierOffset(name, hw, offset, offsetStep)) return 0;
          sent.offset = offset;
          sent.offsetStep = offsetStep;
          snapshot_.SetAmplifier(hw, a, sent);
        }
      }
      // The plain, first and last values are kept without correction because SetStackPlane
      // computes the correction from the running set for each plane; corrected values here would
      // be corrected twice.
      cur.SetDetectorAmplifierGain(t, d, req.GetDetectorAmplifierGain(t, d));
      cur.SetDetectorAmplifierGainFirst(t, d, req.GetDetectorAmplifierGainFirst(t, d));
      cur.SetDetectorAmplifierGainLast(t, d, req.GetDetectorAmplifierGainLast(t, d));
      cur.SetDetectorAmplifierOffset(t, d, req.GetDetectorAmplifierOffset(t, d));
      cur.SetDetectorAmplifierOffsetFirst(t, d, req.GetDetectorAmplifierOffsetFirst(t, d));
      cur.SetDetectorAmplifierOffsetLast(t, d, req.GetDetectorAmplifierOffsetLast(t, d));
    }
  }

  // Shared wheels, pinholes and high voltages: the first track wins.
  std::set<int> wheels, pinholes, multipliers;
  bool moved = false;
  for (int t : TracksFrom(currentTrack_, tracks)) {
    if (!req.IsTrackUsed(t)) continue;
    for (int d = 0; d < req.GetDetectorCount(t); ++d) {
      if (!req.IsDetectorUsed(t, d) || !DetectorTakesPart(req, *model_, d)) continue;
      CSafeString filter, wheel, pinhole, multiplier;
      req.GetDetectorFilter(t, d, filter);
      // Filters that sit on a beam splitter wheel are left out here, because ApplyBeamSplitters at
      // the end picks a wheel position for splitter and detectors together.
      if (filter.GetLength() > 1 && model_->GetDetectorFiltersetName(d, wheel) && wheel.GetLength() >= 1 &&
          wheels.insert(model_->GetDetectorFiltersetIndex(d)).second &&
          q::FindSwitchElementOfDetector(model_->GetDetectorIdentifier(d), model_) < 0 &&
          !ApplyDetectorFilter(t, d, &req, &moved))
        return 0;
      if (model_->GetDetectorPinholeName(d, pinhole) && pinhole.GetLength() > 1 &&
          pinholes.insert(model_->GetDetectorPinholeIndex(d)).second) {
        const int index = model_->GetDetectorPinholeIndex(d);
        const double diameter = req.GetDetectorPinholeDiameter(t, d);
        if (Differs(snapshot_.GetPinholeDiameter(index), diameter)) {
          if (!access_->ControlPinholeDiameter(pinhole, diameter)) return 0;
          snapshot_.SetPinholeDiameter(index, diameter);
        }
      }
      double volts = 0;
      q::GetCorrectedDetectorVoltage(&req, model_, t, d, currentPlane_, &volts);
      if (model_->GetDetectorPhotomultiplierName(d, multiplier) && multiplier.GetLength() >= 2 &&
          multipliers.insert(model_->GetDetectorPhotomultiplierIndex(d)).second) {
        const int index = model_->GetDetectorPhotomultiplierIndex(d);
        if (Differs(snapshot_.GetDetectorVoltage(index), volts)) {
          if (!access_->ControlDetectorVoltage(multiplier, volts)) return 0;
          snapshot_.SetDetectorVoltage(index, volts);
        }
      }
    }
  }
  // Each used track keeps its own wishes in the running set, including those that lost a shared
  // device above. SetUpTrack reads them from there when that track has its turn.
  for (int t = 0; t < tracks; ++t) {
    if (!req.IsTrackUsed(t)) continue;
    for (int d = 0; d < req.GetDetectorCount(t); ++d) {
      CSafeString filter;
      req.GetDetectorFilter(t, d, filter);
      cur.SetDetectorFilter(t, d, filter);
      cur.SetDetectorPinholeDiameter(t, d, req.GetDetectorPinholeDiameter(t, d));
      cur.SetDetectorVoltage(t, d, req.GetDetectorVoltage(t, d));
      cur.SetDetectorVoltageFirst(t, d, req.GetDetectorVoltageFirst(t, d));
      cur.SetDetectorVoltageLast(t, d, req.GetDetectorVoltageLast(t, d));
    }
  }
  // Beam splitters follow the detectors because their choice of track reads the detector flags
  // that were just copied.
  return ApplyAmplifierGainCorrections() && ApplyBeamSplitters() && ApplyTransmittedLightPath() ? 1 : 0;
}

// The result is 1 when the filter is in place or there is nothing to set, and 0 only on failure.
// changed is passed on to the splitter function, which raises it when a wheel moves.
int CScanSetup::ApplyDetectorFilter(int track, int detector, const CScanParameterSet* set, bool* changed) {
  if (!Ready() || !set) return 0;
  const int splitter = q::FindSwitchElementOfDetector(model_->GetDetectorIdentifier(detector), model_);
  if (splitter >= 0) return ApplyBeamSplitterFilter(track, splitter, set, changed);
  CSafeString filter, wheel;
  set->GetDetectorFilter(track, detector, filter);
  // The snapshot entry belongs to the wheel, not to the detector, so detectors on the same wheel
  // see each other's changes.
  const int index = model_->GetDetectorFiltersetIndex(detector);
  if (filter.GetLength() < 2 || !model_->GetDetectorFiltersetName(detector, wheel) || wheel.GetLength() < 2 ||
      Text(filter) == snapshot_.GetEmissionFilter(index))
    return 1;
  if (!access_->ControlFilterSet(wheel, filter)) return 0;
  snapshot_.SetEmissionFilter(index, Text(filter));
  return 1;
}

// Sets the filter that track wants in this splitter. Missing names and a filter already in place
// count as success. changed may be null; it is only ever raised, never cleared, so a caller can
// gather it over several calls.
int CScanSetup::ApplyBeamSplitterFilter(int track, int splitter, const CScanParameterSet* set, bool* changed) {
  if (!Ready() || !set) return 0;
  CSafeString filter, wheel;
  set->GetBeamSplitterFilter(track, splitter, filter);
  if (filter.GetLength() <= 1 || !model_->GetBeamSplitterFiltersetName(splitter, wheel) || wheel.GetLength() < 1)
    return 1;
  const int coupled = model_->GetNumberBeamSplitterCoupledDetectors(splitter);
  if (coupled == 0) {
    if (Text(filter) == snapshot_.GetBeamSplitterFilter(splitter)) return 1;
    if (!access_->ControlFilterSet(wheel, filter)) return 0;
    snapshot_.SetBeamSplitterFilter(splitter, Text(filter));
    if (changed) *changed = true;
    return 1;
  }
  // The wheel carries detector filters too: a position must fit them all.
  for (int position = 0; position < model_->GetNumberBeamSplitterFilters(splitter); ++position) {
    CSafeString name;
    if (!model_->GetBeamSplitterFilterName(splitter, position, name) || Text(name) != Text(filter)) continue;
    // The wheel has to move if the splitter filter or just one of the coupled detector filters
    // differs from what was last set.
    bool fits = true, differs = Text(filter) != snapshot_.GetBeamSplitterFilter(splitter);
    std::vector<std::pair<int, std::string>> detectorFilters;
    for (int k = 0; k < coupled && fits; ++k) {
      const int d = model_->GetBeamSplitterCoupledDetector(splitter, k);
      CSafeString there, wanted;
      model_->GetDetectorFilterName(d, position, there);
      set->GetDetectorFilter(track, d, wanted);
      fits = Text(there) == Text(wanted);
      const int index = model_->GetDetectorFiltersetIndex(d);
      if (snapshot_.GetEmissionFilter(index) != Text(wanted)) differs = true;
      detectorFilters.push_back({index, Text(wanted)});
    }
    if (!fits) continue;
    if (!differs) return 1;
    // Sent by position number, because the filter name alone does not tell apart positions that
    // share it.
    if (!access_->ControlFilterSet(wheel, long(position))) return 0;
    snapshot_.SetBeamSplitterFilter(splitter, Text(filter));
    // One move changes all filters on the wheel, so each coupled entry is recorded too; otherwise
    // ApplyDetectorFilter would compare against outdated names.
    for (const auto& [index, name] : detectorFilters) snapshot_.SetEmissionFilter(index, name);
    if (changed) *changed = true;
    return 1;
  }
  // If no position fits, the wheel and the snapshot stay as they are, and the call still reports
  // success.
  return 1;
}

int CScanSetup::MovePinholesToStoredPositions() {
  if (!Ready()) return 0;
  std::string previous;
  for (int d = 0; d < model_->GetNumberDetectors(); ++d) {
    CSafeString pinhole;
    // Detectors that share a pinhole are skipped when they follow each other: the names A, A, B
    // cause two moves. Only the last moved name is remembered.
    if (!model_->GetDetectorPinholeName(d, pinhole) || pinhole.GetLength() <= 1 || Text(pinhole) == previous) continue;
    if (!access_->MovePinholeToStoredXYZPositions(pinhole)) return 0;
    previous = Text(pinhole);
  }
  return 1;
}

bool CScanSetup::ApplyBeamSplitters() {
  return Apply([&] {
    if (locks_.IsLocked(EScanLock::kTracks) || locks_.IsLocked(EScanLock::kBeamSplitters)) return 1;
    if (edit_.GetTrackCount() != running_.GetTrackCount())
      return locks_.IsScanSizeFixed() ? 1 : (ApplyTracks() ? 1 : 0);
    return BeamSplittersLocked();
  });
}

// Moves each splitter to the filter of the first used track it serves, then copies the filters of
// all tracks to the running set.
int CScanSetup::BeamSplittersLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  const bool reflectionLocked = locks_.IsLocked(EScanLock::kReflectionBeampath);
  bool moved = false;
  for (int s = 0; s < model_->GetNumberBeamSplitters(); ++s) {
    if (reflectionLocked && model_->GetBeamSplitterIdentifier(s) == kNonDescannedMainSplitter) continue;
    const bool coupled = model_->GetNumberBeamSplitterCoupledDetectors(s) > 0;
    // A splitter without any detectors is taken to fit each track, so the first used one decides
    // its filter.
    const bool serves = coupled || model_->GetNumberBeamSplitterDetectors(s) > 0;
    int track = -1;
    for (int t : TracksFrom(currentTrack_, req.GetTrackCount())) {
      if (!req.IsTrackUsed(t)) continue;
      bool fits = !serves;
      const int count =
          coupled ? model_->GetNumberBeamSplitterCoupledDetectors(s) : model_->GetNumberBeamSplitterDetectors(s);
      for (int k = 0; k < count && !fits; ++k) {
        const int d = coupled ? model_->GetBeamSplitterCoupledDetector(s, k) : model_->GetBeamSplitterDetector(s, k);
        // Asks the running set, not the edited one, so the detector flags must have been adopted
        // before the splitters are applied.
        fits = cur.IsDetectorUsed(t, d);
      }
      if (fits) {
        track = t;
        break;
      }
    }
    // No used track needs this splitter, so it keeps its position.
    if (track < 0) continue;
    CSafeString filter;
    req.GetBeamSplitterFilter(track, s, filter);
    if (filter.GetLength() > 1 && Text(filter) != snapshot_.GetBeamSplitterFilter(s) &&
        !ApplyBeamSplitterFilter(track, s, &req, &moved))
      return 0;
  }
  for (int t = 0; t < req.GetTrackCount(); ++t) {
    const int count = req.GetBeamSplitterCount(t);
    if (cur.GetBeamSplitterCount(t) != count && !cur.SetBeamSplitterCount(t, count, true)) return 0;
    for (int s = 0; s < count; ++s) {
      // The splitter that was held back above is left out of the copy as well, so the running set
      // does not claim a filter that was never sent.
      if (reflectionLocked && model_->GetBeamSplitterIdentifier(s) == kNonDescannedMainSplitter) continue;
      CSafeString filter;
      req.GetBeamSplitterFilter(t, s, filter);
      cur.SetBeamSplitterFilter(t, s, filter);
    }
  }
  return moved ? MovePinholesToStoredPositions() : 1;
}

bool CScanSetup::ApplyAttenuators() {
  return Apply([&] {
    if (locks_.IsLocked(EScanLock::kTracks) || locks_.IsLocked(EScanLock::kAttenuators)) return 1;
    if (edit_.GetTrackCount() != running_.GetTrackCount())
      return locks_.IsScanSizeFixed() ? 1 : (ApplyTracks() ? 1 : 0);
    return AttenuatorsLocked();
  });
}

// Switches the modulators first, then sends transmissions, then updates the shutters. SetUpTrack
// sends no transmissions, so the values of each used track are loaded here ahead of time.
int CScanSetup::AttenuatorsLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  const bool spectralInUse = q::UsesSpectralDetector(&req, model_) != 0;
  // A modulator is on (1) when an attenuator on it is on, off (0) when it
  // has attenuators but none is on, unknown (-1) otherwise.
  const auto modulators = [&](const CScanParameterSet& set, int t) {
    std::map<int, int> states;
    for (int a = 0; a < set.GetAttenuatorCount(t); ++a) {
      const int on = set.GetAttenuatorOn(t, a);
      if (on < 0) continue;
      // try_emplace keeps an existing entry, so attenuators that are on and then off on the same
      // modulator leave it at 1. Attenuators with a negative state add no entry.
      int& state = states.try_emplace(model_->GetAttenuatorAomNumber(a), 0).first->second;
      if (on > 0 && set.IsTrackUsed(t)) state = 1;
    }
    return states;
  };
  for (int t = 0; t < req.GetTrackCount(); ++t) {
    if (!req.IsTrackUsed(t)) continue;
    // In a spectral scan the slots stand for passes of one track, so each of the four needs the
    // same light settings; otherwise the slot is the track itself.
    std::vector<int> hardwareTracks;
    if (spectralInUse)
      hardwareTracks = {0, 1, 2, 3};
    else
      hardwareTracks = {t};
    const int count = req.GetAttenuatorCount(t);
    // After a change of length the running entries no longer tell what was sent before, so the
    // modulators go out whatever their recorded state.
    bool resized = false;
    if (cur.GetAttenuatorCount(t) != count) {
      if (!cur.SetAttenuatorCount(t, count, true)) return 0;
      resized = true;
    }
    const std::map<int, int> wanted = modulators(req, t), held = modulators(cur, t);
    for (const auto& [modulator, state] : wanted) {
      const auto before = held.find(modulator);
      // Skips a modulator only if its earlier state is known and equal; one without an entry in
      // the running set is always sent.
      if (!resized && before != held.end() && before->second == state) continue;
      for (int hw : hardwareTracks)
        if (!access_->EnableAom(hw, modulator, state != 0)) return 0;
    }
    for (int a = 0; a < count; ++a) {
      double transmission = 0, step = 0, mid = 0;
      q::GetCorrectedTransmission(&req, model_, t, a, currentPlane_, &transmission, &step, &mid);
      const int on = req.GetAttenuatorOn(t, a) ? 1 : 0;
      for (int hw : hardwareTracks) {
        const CSnapshotAttenuator sent = snapshot_.GetAttenuator(hw, a);
        // The three values and the on state travel in one call, so a change in one of them resends
        // all four.
        if (!Differs(sent.transmission, transmission) && !Differs(sent.step, step) && !Differs(sent.midValue, mid) &&
            sent.on == on)
          continue;
        if (!access_->ControlAttenuator(hw, model_->GetAttenuatorWavelength(a), transmission, step, mid, on != 0))
          return 0;
        snapshot_.SetAttenuator(hw, a, {transmission, step, mid, on});
      }
      // The uncorrected values are stored, since the correction depends on the plane and is worked
      // out again from the running set.
      cur.SetAttenuatorOn(t, a, req.GetAttenuatorOn(t, a));
      cur.SetAttenuatorTransmission(t, a, req.GetAttenuatorTransmission(t, a));
      cur.SetAttenuatorTransmissionFirst(t, a, req.GetAttenuatorTransmissionFirst(t, a));
      cur.SetAttenuatorTransmissionLast(t, a, req.GetAttenuatorTransmissionLast(t, a));
    }
  }
  // Called even if no attenuator changed, and after the running set holds the new on states. Its
  // answer decides the result of the whole step.
  return shutters_->UpdateShutters() ? 1 : 0;
}

bool CScanSetup::ApplyRatios() {
  return Apply([&] {
    if (locks_.IsLocked(EScanLock::kRatios)) return 1;
    return RatiosLocked();
  });
}

// Touches no device; it only copies to the running set. Count, use and sources wait while the scan
// size is fixed, but type and constants can change during such a scan.
int CScanSetup::RatiosLocked() {
  CScanParameterSet& req = edit_;
  CScanParameterSet& cur = running_;
  if (!locks_.IsScanSizeFixed()) {
    if (cur.GetRatioCount() != req.GetRatioCount() && !cur.SetRatioCount(req.GetRatioCount(), false)) return 0;
    for (int r = 0; r < req.GetRatioCount(); ++r) {
      cur.SetRatioUsed(r, req.GetRatioUsed(r));
      for (int s = 0; s < 2; ++s) {
        cur.SetRatioChannelSource(r, s, req.GetRatioChannelSource(r, s));
        cur.SetRatioTrackSource(r, s, req.GetRatioTrackSource(r, s));
        cur.SetRatioFirstImages(r, s, req.GetRatioFirstImages(r, s));
      }
    }
  }
  // While the scan size is fixed the counts may differ: with 3 edited and 2 running ratios, only
  // ratios 0 and 1 are updated.
  for (int r = 0; r < std::min(req.GetRatioCount(), cur.GetRatioCount()); ++r) {
    cur.SetRatioType(r, req.GetRatioType(r));
    for (int k = 0; k < 34; ++k) cur.SetRatioConstant(r, k, req.GetRatioConstant(r, k));
  }
  return 1;
}
