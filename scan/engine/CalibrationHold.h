#pragma once
// CCalibrationHold: how a calibration run borrows the user's parameters.
// Begin saves a complete copy of the requested set, releases the lock flags
// the run must not be stopped by (remembering them) and holds everything;
// Apply sends the requested set as the run changed it and holds again; End
// puts the lock flags and the user's requested set back at once and, when
// the run did not start, releases the hold, so the user's values return to
// the hardware. A run that started releases the hold itself when it ends.
//
// Owner: the calibration worker, for the length of its Start. Threads: the
// caller holds the engine lock throughout.
#include <initializer_list>
#include <utility>
#include <vector>

#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanLockFlags.h"

class CScanSetup;

class CCalibrationHold {
 public:
  // The flags a scanner calibration releases for its run.
  static constexpr std::initializer_list<EScanLock> kScannerLocks = {
      EScanLock::kLockAll, EScanLock::kScanSize, EScanLock::kRotation, EScanLock::kBiDirectional,
      EScanLock::kTracks, EScanLock::kRatios, EScanLock::kTimeSeries};

  // False, nothing changed, when the copy of the requested set fails.
  bool Begin(CScanSetup& setup, std::initializer_list<EScanLock> released);
  // The requested set to change for the run.
  CScanParameterSet& Requested();
  // Releases and sets the global hold: the changed set goes to the hardware.
  void Apply();
  void End(bool started);

 private:
  CScanSetup* m_setup = nullptr;
  CScanParameterSet m_saved;
  std::vector<std::pair<EScanLock, int32_t>> m_locks;
};
