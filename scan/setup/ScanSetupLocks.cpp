// The lock and hold setters of CScanSetup: releasing a flag applies the
// groups it held back.
#include "scan/setup/ScanSetup.h"

// Records a lock or hold flag and, when the flag is given up, applies the settings group that
// belongs to it. Without lock_ the flag is stored and nothing is applied; otherwise one section
// lock spans the change and its follow-up work. The flag is stored before the release branches
// run, so the Apply methods called there already see the new state. The return value is the flag's
// former state.
int32_t CScanSetup::SetLock(EScanLock group, int32_t state) {
  if (!lock_) return locks_.Set(group, state);
  yrel::platform::SectionLock held(*lock_);
  // Setting the attenuator or bleach lock first applies what is pending,
  // which then stays as it is until the release.
  if (state != 0 && group == EScanLock::kAttenuators) ApplyAttenuators();
  if (state != 0 && group == EScanLock::kBleach) ApplyBleach();
  const int32_t previous = locks_.Set(group, state);
  // True just for a change from set to clear: clearing kZoom after setting it applies the scan
  // parameters, while clearing it a second time finds previous at 0 and does nothing.
  const bool released = state == 0 && previous != 0;
  const auto sizeGroups = [&] {
    ApplyScanParameters();
    ApplyDetectors();
    ApplyTracks();
    ApplyRatios();
  };
  switch (group) {
    case EScanLock::kHoldScanSize:
      // Tests state and not released, so clearing this hold applies the size groups even if it was
      // not set before.
      if (state == 0) sizeGroups();
      break;
    case EScanLock::kScanSize:
      if (released) ClearShutterState();
      if (state == 0) sizeGroups();
      break;
    case EScanLock::kOffset:
    case EScanLock::kZoom:
    case EScanLock::kRotation:
    case EScanLock::kBiDirectional:
    case EScanLock::kAverage:
    case EScanLock::kObjective:
    case EScanLock::kFrequency:
      if (released) ApplyScanParameters();
      break;
    case EScanLock::kDetectors:
      if (released) ApplyDetectors();
      break;
    case EScanLock::kBeamSplitters:
      if (released) ApplyBeamSplitters();
      break;
    case EScanLock::kCollimators:
    case EScanLock::kTracks:
      if (released) ApplyTracks();
      break;
    case EScanLock::kRatios:
      if (released) ApplyRatios();
      break;
    case EScanLock::kTimeSeries:
      if (released) ApplyTimeSeries();
      break;
    case EScanLock::kAttenuators:
      // The shutter state is dropped before the attenuators are applied, and just on a real
      // release; the apply itself follows any clearing.
      if (released) ClearShutterState();
      if (state == 0) ApplyAttenuators();
      break;
    case EScanLock::kBleach:
      if (released) ClearShutterState();
      if (state == 0) ApplyBleach();
      break;
    case EScanLock::kReflectionBeampath:
    case EScanLock::kTransmissionBeampath:
      if (!released) break;
      if (group == EScanLock::kReflectionBeampath)
        snapshot_.ResetReflectionPath();
      else
        snapshot_.ResetTransmissionPath();
      ApplyTransmittedLightPath();
      if (group == EScanLock::kReflectionBeampath) ApplyBeamSplitters();
      ApplyLightPathShutters(&running_, currentTrack_);
      break;
    case EScanLock::kHoldAll:
    case EScanLock::kLockAll:
      if (released) ApplyAll();
      break;
    case EScanLock::kCount:
      break;
  }
  return previous;
}
