#pragma once
// The regions of a region-mean recording as the scan-mean-of-regions view
// and its panes count them: which regions were scanned, which are shown,
// and which plane holds each region's means (the scan wrote one plane per
// enabled region, in element order). A recording that does not use regions
// has one plane per region, or none.
//
// A value type read once from the recording's region overlay and the bar's
// region list. Threads: the user-interface thread.
#include <functional>
#include <vector>

class CVectorOverlay;

struct ScanMeanOfRoiRegions {
  bool usesRegions = false;  // the recording's UseROIs property
  bool hasPlanes = false;    // the region-mean data has planes
  std::vector<bool> enabled;   // per overlay element
  std::vector<bool> selected;  // per element, from the bar's list (empty: only region 0)

  // From the overlay (null: no elements).
  static ScanMeanOfRoiRegions From(const CVectorOverlay* overlay, bool usesRegions, bool hasPlanes,
                                   std::vector<bool> selected);

  int GetRoiCount() const;
  bool IsRoiEnabled(int r) const;
  bool IsRoiShown(int r) const;
  int GetShownRoiCount() const;
  int GetEnabledRoiCount() const;
  int GetRoiPlane(int r) const;

 private:
  bool AnyEnabled() const;
  bool IsSelected(int r) const;
};
