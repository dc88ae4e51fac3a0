#pragma once
// A scan set-up that records the applies asked of it. An apply of a group
// that is not locked copies the requested set into the current set (as if
// the hardware took every difference); a failing group answers false and
// copies nothing; a locked group answers true and copies nothing.
#include <set>
#include <string>
#include <vector>

#include "platform/base/CriticalSection.h"
#include "platform/base/ThreadObject.h"
#include "scan/automation/ScanSetupOperations.h"
#include "scan/parameters/ScanParameterSet.h"

class CRecordingScanSetup : public IScanSetupOperations {
 public:
  CRecordingScanSetup() { InitializeCriticalSection(&lock); }
  ~CRecordingScanSetup() override { DeleteCriticalSection(&lock); }

  // Tracks with detectors and attenuators, both sets alike.
  void Size(int tracks, int detectors, int attenuators) {
    requested.SetTrackCount(tracks, false);
    for (int t = 0; t < tracks; ++t) {
      requested.SetDetectorCount(t, detectors, false);
      requested.SetAttenuatorCount(t, attenuators, false);
    }
    current.CopyFrom(&requested);
  }
  // The applies since the last look; "!" marks one run without the lock held.
  std::vector<std::string> Calls() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }

  CScanParameterSet* RequestedSet() override { return &requested; }
  CScanParameterSet* CurrentSet() override { return &current; }
  const CScanHardwareModel* HardwareModel() override { return model; }
  CRITICAL_SECTION* Lock() override { return &lock; }

  bool ApplyScanParameters() override { return Run("ApplyScanParameters"); }
  bool ApplyEvents() override { return Run("ApplyEvents"); }
  bool ApplyTimeSeries() override { return Run("ApplyTimeSeries"); }
  bool ApplyAttenuators() override { return Run("ApplyAttenuators"); }
  bool ApplySplinePixelTime() override { return Run("ApplySplinePixelTime"); }
  bool ApplyTracks() override { return Run("ApplyTracks"); }
  bool ApplyDetectors() override { return Run("ApplyDetectors"); }
  bool ApplyBeamSplitters() override { return Run("ApplyBeamSplitters"); }
  bool ApplyRatios() override { return Run("ApplyRatios"); }
  bool ApplyScanRegions() override { return Run("ApplyScanRegions"); }
  bool ApplyBleach() override { return Run("ApplyBleach"); }

  // Releasing a lock applies its group (the way the set-up does).
  void Unlock(const std::string& group) {
    locked.erase(group);
    Run(group);
  }

  CScanParameterSet requested;
  CScanParameterSet current;
  const CScanHardwareModel* model = nullptr;
  CRITICAL_SECTION lock;
  std::set<std::string> failing;
  std::set<std::string> locked;
  // When set, applies check the lock is held by the caller's thread.
  bool expectLockHeld = true;

 private:
  bool Run(const std::string& name) {
    const bool held = yrel::platform::CriticalSectionOwner(&lock) == GetCurrentThreadId();
    calls.push_back(expectLockHeld && !held ? "!" + name : name);
    if (failing.count(name)) return false;
    if (!locked.count(name)) current.CopyFrom(&requested);
    return true;
  }
  std::vector<std::string> calls;
};
