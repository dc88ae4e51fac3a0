#pragma once
// CScanLockFlags: the lock flag of each group of scan settings. While a
// group's flag (or a global one) is set its apply operation leaves the
// hardware alone. Every flag starts released (0).
//
// Owner: CScanSetup. Threads: read and written under the engine's lock.
#include <array>
#include <cstdint>

enum class EScanLock : int {
  kHoldScanSize,
  kScanSize,
  kOffset,
  kZoom,
  kRotation,
  kBiDirectional,
  kAverage,
  kObjective,
  kFrequency,
  kDetectors,
  kAttenuators,
  kBeamSplitters,
  kCollimators,
  kTracks,
  kRatios,
  kTimeSeries,
  kBleach,
  kTransmissionBeampath,
  kReflectionBeampath,
  kHoldAll,
  kLockAll,
  kCount
};

class CScanLockFlags {
 public:
  // Stores the state and returns the one before.
  int32_t Set(EScanLock group, int32_t state) {
    int32_t& flag = flags_[size_t(group)];
    const int32_t previous = flag;
    flag = state;
    return previous;
  }
  int32_t Get(EScanLock group) const { return flags_[size_t(group)]; }
  // The group's flag or a global hold or lock is set.
  bool IsLocked(EScanLock group) const {
    return Get(group) != 0 || Get(EScanLock::kHoldAll) != 0 || Get(EScanLock::kLockAll) != 0;
  }
  // The scan size is held by a worker or locked by a client (or globally).
  bool IsScanSizeFixed() const { return IsLocked(EScanLock::kScanSize) || Get(EScanLock::kHoldScanSize) != 0; }

 private:
  std::array<int32_t, size_t(EScanLock::kCount)> flags_{};
};
