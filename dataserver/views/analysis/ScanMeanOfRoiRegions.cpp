/*
 * Answers how many regions a region-mean recording has, which are enabled or shown, and which
 * plane holds the means of a region. From copies the overlay's enabled flags and takes over the
 * bar's selection; the queries then work on that snapshot alone.
 */
#include "dataserver/views/analysis/ScanMeanOfRoiRegions.h"

#include <algorithm>

#include "dataserver/overlay/VectorOverlay.h"

ScanMeanOfRoiRegions ScanMeanOfRoiRegions::From(const CVectorOverlay* overlay, bool usesRegions, bool hasPlanes,
                                                std::vector<bool> selected) {
  ScanMeanOfRoiRegions regions;
  regions.usesRegions = usesRegions, regions.hasPlanes = hasPlanes;
  regions.selected = std::move(selected);
  const int n = overlay ? overlay->GetElementCount() : 0;
  for (int i = 0; i < n; ++i) regions.enabled.push_back(overlay->IsElementEnabled(i) != FALSE);
  return regions;
}

bool ScanMeanOfRoiRegions::AnyEnabled() const { return std::find(enabled.begin(), enabled.end(), true) != enabled.end(); }

bool ScanMeanOfRoiRegions::IsSelected(int r) const {
  if (selected.empty()) return r == 0;
  return r >= 0 && r < static_cast<int>(selected.size()) && selected[static_cast<size_t>(r)];
}

int ScanMeanOfRoiRegions::GetRoiCount() const {
  // With regions in use but none enabled, the recording counts as one region: the count is 1,
  // region 0 passes as enabled and shown, and its plane is 0.
  if (usesRegions) return AnyEnabled() ? static_cast<int>(enabled.size()) : 1;
  return hasPlanes ? 1 : 0;
}

bool ScanMeanOfRoiRegions::IsRoiEnabled(int r) const {
  if (!usesRegions) return hasPlanes;
  if (!AnyEnabled()) return true;
  return r >= 0 && r < static_cast<int>(enabled.size()) && enabled[static_cast<size_t>(r)];
}

bool ScanMeanOfRoiRegions::IsRoiShown(int r) const {
  if (!usesRegions) return hasPlanes;
  if (!AnyEnabled()) return true;
  return IsRoiEnabled(r) && IsSelected(r);
}

int ScanMeanOfRoiRegions::GetShownRoiCount() const {
  int n = 0;
  for (int r = 0; r < GetRoiCount(); ++r) n += IsRoiShown(r) ? 1 : 0;
  return n;
}

int ScanMeanOfRoiRegions::GetEnabledRoiCount() const {
  int n = 0;
  for (int r = 0; r < GetRoiCount(); ++r) n += IsRoiEnabled(r) ? 1 : 0;
  return n;
}

int ScanMeanOfRoiRegions::GetRoiPlane(int r) const {
  // With regions in use, the plane is the number of enabled elements before r: for the flags on,
  // off, on, region 2 lies in plane 1. The result means something only for an enabled r, since a
  // disabled one gets the plane of the next enabled region.
  if (!usesRegions) return hasPlanes ? r : 0;
  if (!AnyEnabled()) return 0;
  int plane = 0;
  for (int i = 0; i < r && i < static_cast<int>(enabled.size()); ++i) plane += enabled[static_cast<size_t>(i)] ? 1 : 0;
  return plane;
}
