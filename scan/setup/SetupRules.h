#pragma once
// Small rules the set-up's apply steps share: which detectors take part,
// the track order that starts at the current track, and a set's objective
// name.
#include <string>
#include <vector>

#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanParameterQueries.h"

namespace yrel::scan::rules {

inline constexpr int kSpectralGroup = 600;

// With the spectral detector in use only it takes part, otherwise every
// detector but it.
inline bool DetectorTakesPart(const CScanParameterSet& set, const CScanHardwareModel& model, int detector) {
  const bool spectral = model.GetDetectorType(detector) == kSpectralGroup;
  return queries::UsesSpectralDetector(&set, &model) ? spectral : !spectral;
}

// The track list in order from start (0 when start is not a track).
inline std::vector<int> TracksFrom(int start, int count) {
  if (start < 0 || start >= count) start = 0;
  std::vector<int> order;
  for (int k = 0; k < count; ++k) order.push_back((start + k) % count);
  return order;
}

inline std::string ObjectiveOf(const CScanParameterSet& set) {
  CSafeString name;
  set.GetScanObjective(name);
  return std::string(name);
}

}  // namespace yrel::scan::rules
