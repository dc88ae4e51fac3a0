// Track and stack-plane steps of a running scan: the hardware follows the
// current set for one acquired track, or for one plane of a stack with
// brightness correction. Devices whose last-sent value matches are skipped.
#include <cmath>
#include <string>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"
#include "scan/setup/SetupRules.h"

namespace q = yrel::scan::queries;
using yrel::scan::rules::DetectorTakesPart;
using yrel::scan::DeviceGuard;

namespace {

// For values around 1, neighbouring doubles lie about 2e-16 apart, so this tolerance lets
// practically every real change through. Only very small values can differ by less.
constexpr double kTolerance = 1e-20;
// Lamp intensities are compared with the last value sent, not the last one asked for, so small
// steps add up: after 0.5, a request for 0.50006 is skipped, but a later 0.50012 goes out.
constexpr double kStandTolerance = 0.0001;
// Matches the four track slots that DspSetUsedTracks takes. SetUpTrack sizes its slot array by it,
// so the two must change together.
constexpr int kHardwareTracks = 4;
constexpr int kCameraGroup = 700;
constexpr int kTransmissionGroup = 300;
constexpr int kNonDescannedMainSplitter = 200;

// The regions that apply to a plane, in list order.
std::vector<const CRegionMask*> RegionsOfPlane(const CScanRoiList& list, int plane) {
  // Holds pointers into the list, not copies. Two results are equal only if the same list entries
  // apply in the same order, which is how SetStackPlane sees that the mask changes, so the list
  // must not be altered between its two calls.
  std::vector<const CRegionMask*> regions;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!list.GetAt(i)->IsEmpty() && list.GetAt(i)->CoversPlane(plane)) regions.push_back(list.GetAt(i));
  return regions;
}

}  // namespace

// n counts acquisition steps, not track indices: it means the n-th used track, or the n-th pass
// over all spectral blocks. With tracks 0, 2 and 3 in use, n = 1 selects track 2. The result is 0
// when n lies past the last step or a device step fails. Settings recorded in the snapshot before
// a failure stay there, so a repeated call can skip them.
int CScanSetup::SetUpTrack(int n) {
  if (!lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!HasHardwareLinks()) return 0;
  return DeviceGuard([&]() -> int {
    CScanParameterSet& cur = running_;
    const bool spectralInUse = q::UsesSpectralDetector(&cur, model_) != 0;
    // block starts from the stored value so that a scan without a spectral detector writes it back
    // unchanged at the end.
    int track = -1, block = currentSpectralBlock_, pass = 0;
    double centre = 0;
    bool cameraTracks = false, otherTracks = false;
    if (spectralInUse) {
      // Each block is acquired in passes of eight channels.
      CSpectralBlocks blocks;
      int detector = -1;
      if (!ComputeSpectralBlocks(&blocks, &cur) || !q::FindSpectralDetector(&cur, model_, &track, &detector))
        return 0;
      int left = n;
      block = -1;
      for (size_t b = 0; b < blocks.channels.size(); ++b) {
        // Rounds up: 8 channels take one pass, 9 take two and 20 take three.
        const int passes = (blocks.channels[b] + 7) / 8;
        // left is what remains of n after the passes of the earlier blocks. With blocks of 20 and
        // 8 channels, which take 3 and 1 passes, n = 2 gives block 0 pass 2, n = 3 gives block 1
        // pass 0, and n = 4 runs off the end and leaves block at -1.
        if (left < passes) {
          block = int(b);
          pass = left;
          centre = blocks.centres[b];
          break;
        }
        left -= passes;
      }
      if (block < 0) return 0;
    } else {
      // The loop goes on after the match because it must also learn whether the scan mixes camera
      // tracks with others.
      for (int t = 0, used = 0; t < cur.GetTrackCount(); ++t) {
        if (!cur.IsTrackUsed(t)) continue;
        (IsCameraTrack(&cur, t) ? cameraTracks : otherTracks) = true;
        if (used++ == n) track = t;
      }
      if (track < 0) return 0;
      centre = cur.GetTrackZovCenterWavelength(track);
    }

    if (!ApplyLightPathShutters(&cur, track)) return 0;
    // The mode is switched only in a mixed scan, where it can differ from track to track. A
    // spectral scan leaves both flags false and never gets here.
    if (cameraTracks && otherTracks && !access_->ControlSystemMode(IsCameraTrack(&cur, track) ? 4 : 1)) return 0;

    // Filters and pinholes of the track's detectors.
    bool moved = false;
    for (int d = 0; d < cur.GetDetectorCount(track); ++d) {
      if (!cur.IsDetectorUsed(track, d) || !DetectorTakesPart(cur, *model_, d)) continue;
      if (!ApplyDetectorFilter(track, d, &cur, &moved)) return 0;
      CSafeString pinhole;
      const int index = model_->GetDetectorPinholeIndex(d);
      const double diameter = cur.GetDetectorPinholeDiameter(track, d);
      if (model_->GetDetectorPinholeName(d, pinhole) && pinhole.GetLength() >= 1 &&
          std::fabs(snapshot_.GetPinholeDiameter(index) - diameter) > kTolerance) {
        if (!access_->ControlPinholeDiameter(pinhole, diameter)) return 0;
        // Recorded only after the device call succeeded, as in the steps below. Recorded earlier,
        // a failed move would look done and be skipped the next time.
        snapshot_.SetPinholeDiameter(index, diameter);
      }
    }

    // High voltages: in one pass the first track from this one that uses
    // the detector supplies it, otherwise only this track.
    const bool onePass = q::IsSinglePassScan(&cur, model_) != 0;
    const int tracks = cur.GetTrackCount();
    for (int d = 0; d < model_->GetNumberDetectors(); ++d) {
      int supplier = -1;
      if (onePass) {
        // The search wraps round: with 4 tracks and track 2 being set up, the order is 2, 3, 0, 1.
        for (int k = 0; k < tracks && supplier < 0; ++k)
          if (cur.IsDetectorUsed((track + k) % tracks, d)) supplier = (track + k) % tracks;
      } else if (cur.IsDetectorUsed(track, d)) {
        supplier = track;
      }
      CSafeString multiplier;
      if (supplier < 0 || !model_->GetDetectorPhotomultiplierName(d, multiplier) || multiplier.GetLength() < 1)
        continue;
      double volts = 0;
      // Uses the correction of currentPlane_, so a track change within a stack keeps the voltage
      // that belongs to that plane.
      q::GetCorrectedDetectorVoltage(&cur, model_, supplier, d, currentPlane_, &volts);
      const int index = model_->GetDetectorPhotomultiplierIndex(d);
      if (std::fabs(snapshot_.GetDetectorVoltage(index) - volts) > kTolerance) {
        if (!access_->ControlDetectorVoltage(multiplier, volts)) return 0;
        snapshot_.SetDetectorVoltage(index, volts);
      }
    }

    // Beam splitters serving this track's detectors, or none.
    const bool pathLocked =
        locks_.IsLocked(EScanLock::kReflectionBeampath) || locks_.IsLocked(EScanLock::kTransmissionBeampath);
    for (int s = 0; s < model_->GetNumberBeamSplitters(); ++s) {
      if (pathLocked && model_->GetBeamSplitterIdentifier(s) == kNonDescannedMainSplitter) continue;
      CSafeString filter;
      cur.GetBeamSplitterFilter(track, s, filter);
      // A name shorter than two characters counts as no filter chosen, and the splitter stays
      // where it is.
      if (filter.GetLength() < 2 || std::string(filter) == snapshot_.GetBeamSplitterFilter(s)) continue;
      const int served = model_->GetNumberBeamSplitterDetectors(s);
      // A splitter without listed detectors is set for whichever track comes up. Otherwise one of
      // its detectors must be in use on this track, so wheels that do not matter to the track stay
      // still.
      bool serves = served == 0;
      for (int k = 0; k < served && !serves; ++k) serves = cur.IsDetectorUsed(track, model_->GetBeamSplitterDetector(s, k));
      if (serves && !ApplyBeamSplitterFilter(track, s, &cur, &moved)) return 0;
    }
    // Runs once after all wheels have been handled, however many of them moved. The flag gathers
    // changes from the detector filter loop as well as from the splitter loop.
    if (moved && !MovePinholesToStoredPositions()) return 0;

    const int collimators[2] = {cur.GetTrackCollimator1Position(track), cur.GetTrackCollimator2Position(track)};
    for (int c = 0; c < 2; ++c) {
      CSafeString name;
      if (!model_->GetCollimatorName(c, name) || name.GetLength() < 2 ||
          snapshot_.GetCollimatorPosition(c) == collimators[c])
        continue;
      if (!access_->ControlCollimator(name, collimators[c])) return 0;
      snapshot_.SetCollimatorPosition(c, collimators[c]);
    }

    CSafeString name;
    if (!locks_.IsLocked(EScanLock::kReflectionBeampath) && model_->GetReflectedLightLampName(name) &&
        name.GetLength() >= 1) {
      const int on = cur.GetReflectedLightLamp(track);
      const double intensity = cur.GetReflectedLightLampIntensity(track);
      // A negative state or intensity means there is nothing to send, and the lamp keeps its last
      // setting.
      if (on >= 0 && intensity >= 0 &&
          (on != snapshot_.GetReflectedLampOn() ||
           std::fabs(intensity - snapshot_.GetReflectedLampIntensity()) > kStandTolerance)) {
        if (!access_->ControlLamp(name, on > 0, intensity)) return 0;
        snapshot_.SetReflectedLampOn(on);
        snapshot_.SetReflectedLampIntensity(intensity);
      }
    }
    if (!locks_.IsLocked(EScanLock::kTransmissionBeampath)) {
      // Read outside the lamp test because the condenser decision below needs the lamp state even
      // when the model names no lamp.
      const int on = cur.GetTransmittedLightLamp(track);
      const double intensity = cur.GetTransmittedLightLampIntensity(track);
      if (model_->GetTransmittedLightLampName(name) && name.GetLength() >= 1 && on >= 0 && intensity >= 0 &&
          (on != snapshot_.GetTransmittedLampOn() ||
           std::fabs(intensity - snapshot_.GetTransmittedLampIntensity()) > kStandTolerance)) {
        if (!access_->ControlLamp(name, on > 0, intensity)) return 0;
        snapshot_.SetTransmittedLampOn(on);
        snapshot_.SetTransmittedLampIntensity(intensity);
      }
      if ((IsCameraTrack(&cur, track) || on > 0 || q::TrackUsesDetectorKind(&cur, model_, track, kTransmissionGroup)) &&
          !ApplyCondenser(cur, track))
        return 0;
    }
    if (!pathLocked && model_->GetTubeLensRevolverName(name) && name.GetLength() >= 1) {
      CSafeString lens;
      cur.GetTubeLens(track, lens);
      if (lens.GetLength() > 1 && std::string(lens) != snapshot_.GetTubeLens()) {
        if (!access_->ControlFilterSet(name, lens)) return 0;
        snapshot_.SetTubeLens(std::string(lens));
      }
    }
    // The servo takes the wavelength scaled by 1e9, so 5.5e-7 goes out as 550. The snapshot takes
    // the centre even if the model names no grating servo, which keeps this step quiet until the
    // centre changes.
    if (HasSpectralInterface() && centre != snapshot_.GetGratingWavelength()) {
      CSafeString grating;
      if (model_->GetGratingServoName(grating) && grating.GetLength() >= 2 &&
          !access_->ControlServo(grating, centre * 1e9))
        return 0;
      snapshot_.SetGratingWavelength(centre);
    }
    if (spectralInUse && !RouteSpectralBlock(block)) return 0;

    // The tracks the electronics unit runs.
    long used[kHardwareTracks] = {-1, -1, -1, -1};
    long count = 0;
    if (spectralInUse) {
      used[count++] = pass;  // each pass of a block has its own slot on the board
    } else if (!onePass) {
      used[count++] = track;
    } else if (q::IsLineTimeSeries(&cur)) {
      // A line time series in one pass lists the same track twice: track 1 gives count 2 and the
      // slots 1, 1, -1, -1.
      used[count++] = track;
      used[count++] = track;
    } else {
      // The bound keeps the index inside the four slots, so only tracks 0 to 3 can be listed here.
      for (int t = 0; t < std::min(tracks, kHardwareTracks); ++t)
        if (cur.IsTrackUsed(t)) used[count++] = t;
    }
    if (!access_->DspSetUsedTracks(count, used[0], used[1], used[2], used[3])) return 0;
    if (!ApplyCamera(&cur, track)) return 0;
    // Stored only after the devices, the board and the camera have accepted the track, so a
    // failure up to here leaves the old track current. SetStackPlane and the functions that share
    // devices between tracks start from this value.
    currentTrack_ = track;
    currentSpectralBlock_ = block;

    const int mode = cur.GetScanScanMode();
    if ((mode == eScanModeZScanScanner || mode == eScanModeStackScanner || mode == eScanModeZSplineScanner) &&
        !locks_.IsScanSizeFixed()) {
      // The Z scanner step goes out again for this track.
      cur.SetScanScalingZ(cur.GetScanScalingZ() - 1e-9);
      if (!ApplyScanParameters()) return 0;
    }
    return 1;
  });
}

// Moves the corrected settings from currentPlane_ to plane. The inner function answers 0 for
// failure, 1 when there is nothing to wait for and 2 when the devices need time. A failure leaves
// currentPlane_ at the old plane.
int CScanSetup::SetStackPlane(int plane) {
  if (!lock_) return 0;
  yrel::platform::SectionLock held(*lock_);
  if (!HasHardwareLinks()) return 0;
  const int ok = DeviceGuard([&]() -> int {
    CScanParameterSet& cur = running_;
    CScanRoiList* rois = cur.GetScanRoiList();
    if (cur.GetScanScanMode() == eScanModeStackFocus && rois && rois->GetSize() > 0) {
      const std::vector<const CRegionMask*> before = RegionsOfPlane(*rois, currentPlane_);
      const std::vector<const CRegionMask*> after = RegionsOfPlane(*rois, plane);
      // Planes that share the same regions keep the loaded mask. The plane number goes along only
      // while the edited set is in stack focus mode too; otherwise -1 is passed.
      if (before != after &&
          !ApplyScanRegionMask(cameraOffsets_[0], cameraOffsets_[1], cur.GetScanDimensionX(), cur.GetScanDimensionY(),
                               cur.GetScanInterpolationY(), maskOversampling_,
                               edit_.GetScanScanMode() == eScanModeStackFocus ? plane : -1))
        return 0;
    }
    if (!q::UsesFocusStackCorrection(&cur, model_)) return 1;

    const bool spectralInUse = q::UsesSpectralDetector(&cur, model_) != 0;
    // High voltages follow the current track only, while the amplifier loop inside covers each
    // track that uses the detector, because amplifier settings are held per hardware track.
    const int track = currentTrack_;
    for (int d = 0; d < cur.GetDetectorCount(track); ++d) {
      if (!cur.IsDetectorUsed(track, d) || !DetectorTakesPart(cur, *model_, d)) continue;
      double volts = 0;
      q::GetCorrectedDetectorVoltage(&cur, model_, track, d, plane, &volts);
      const int index = model_->GetDetectorPhotomultiplierIndex(d);
      CSafeString multiplier;
      if (model_->GetDetectorPhotomultiplierName(d, multiplier) && multiplier.GetLength() >= 1 &&
          std::fabs(snapshot_.GetDetectorVoltage(index) - volts) > kTolerance) {
        if (!access_->ControlDetectorVoltage(multiplier, volts)) return 0;
        snapshot_.SetDetectorVoltage(index, volts);
      }
      for (int t = 0; t < cur.GetTrackCount(); ++t) {
        if (!cur.IsDetectorUsed(t, d)) continue;
        std::vector<std::pair<int, int>> amplifiers;
        if (spectralInUse) {
          // A spectral scan uses the board slots for passes instead of tracks, so each slot gets
          // the same values: 2 amplifiers make 8 pairs.
          for (int hw = 0; hw < kHardwareTracks; ++hw)
            for (int a = 0; a < model_->GetNumberAmplifiers(); ++a) amplifiers.push_back({hw, a});
        } else if (model_->GetDetectorType(d) != kCameraGroup) {
          int a = 0;
          if (GetAmplifierIndex(&a, t, d, &cur)) amplifiers.push_back({t, a});
        }
        double gainNow = 0, gainStepNow = 0, gain = 0, gainStep = 0;
        double offsetNow = 0, offsetStepNow = 0, offset = 0, offsetStep = 0;
        // The old plane's values are computed again with the same functions, so planes with equal
        // corrections compare exactly equal and nothing is sent for them.
        q::GetCorrectedAmplifierGain(&cur, model_, t, d, currentPlane_, &gainNow, &gainStepNow);
        q::GetCorrectedAmplifierGain(&cur, model_, t, d, plane, &gain, &gainStep);
        q::GetCorrectedAmplifierOffset(&cur, model_, t, d, currentPlane_, &offsetNow, &offsetStepNow);
        q::GetCorrectedAmplifierOffset(&cur, model_, t, d, plane, &offset, &offsetStep);
        for (const auto& [hw, a] : amplifiers) {
          CSafeString amplifier;
          if (!model_->GetAmplifierName(a, amplifier)) continue;
          // Starts from the recorded setting so that the half that does not change, gain or
          // offset, keeps its value when the entry is written back.
          CSnapshotAmplifier sent = snapshot_.GetAmplifier(hw, a);
          if (gain != gainNow || gainStep != gainStepNow) {
            if (!access_->ControlAmplifierGain(amplifier, hw, gain, gainStep)) return 0;
            sent.gain = gain;
            sent.gainStep = gainStep;
          }
          if (offset != offsetNow || offsetStep != offsetStepNow) {
            if (!access_->ControlAmplifierOffset(amplifier, hw, offset, offsetStep)) return 0;
            sent.offset = offset;
            sent.offsetStep = offsetStep;
          }
          snapshot_.SetAmplifier(hw, a, sent);
        }
      }
    }
    for (int t = 0; t < cur.GetTrackCount(); ++t) {
      if (!cur.IsTrackUsed(t)) continue;
      for (int a = 0; a < cur.GetAttenuatorCount(t); ++a) {
        if (!cur.GetAttenuatorOn(t, a)) continue;
        double now[3] = {}, next[3] = {};
        q::GetCorrectedTransmission(&cur, model_, t, a, currentPlane_, &now[0], &now[1], &now[2]);
        q::GetCorrectedTransmission(&cur, model_, t, a, plane, &next[0], &next[1], &next[2]);
        // All three values must agree to skip the attenuator, since one call sends them together.
        if (now[0] == next[0] && now[1] == next[1] && now[2] == next[2]) continue;
        if (!access_->ControlAttenuator(t, model_->GetAttenuatorWavelength(a), next[0], next[1], next[2], TRUE))
          return 0;
        snapshot_.SetAttenuator(t, a, {next[0], next[1], next[2], 1});
      }
    }
    return 2;  // settings sent: wait for the devices
  });
  if (ok == 0) return 0;
  if (ok == 2) {
    // Leaves the lock while it sleeps; its answer is only a report.
    std::string busy;
    WaitForHardwareReady(6.0, true, &busy);
  }
  // Changed last because the old values above are computed from it; set earlier, old and new would
  // always match and no amplifier or attenuator would be updated.
  currentPlane_ = plane;
  return 1;
}
