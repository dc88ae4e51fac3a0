// The regions of region-mean recordings: counts, enabled and shown regions
// and the plane of each region's means, with regions disabled, none
// enabled, a bar without a list, and recordings that do not use regions.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/analysis/ScanMeanOfRoiRegions.h"

namespace scan_mean_of_roi_regions_test {

TEST(ScanMeanOfRoiRegionsTest, PlanesFollowTheEnabledRegions) {
  ScanMeanOfRoiRegions regions;
  regions.usesRegions = true, regions.hasPlanes = true;
  regions.enabled = {true, false, true, true};
  regions.selected = {true, true, false, true};
  EXPECT_EQ(regions.GetRoiCount(), 4);
  EXPECT_EQ(regions.GetEnabledRoiCount(), 3);
  EXPECT_EQ(regions.GetShownRoiCount(), 2) << "regions 1 and 4: region 2 is off, region 3 not selected";
  const int planes[] = {0, 1, 1, 2};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(regions.GetRoiPlane(r), planes[r]) << r;
  EXPECT_FALSE(regions.IsRoiShown(1));
  EXPECT_FALSE(regions.IsRoiShown(2));
  EXPECT_TRUE(regions.IsRoiShown(3));
  // Without the bar's list only region 0 counts as selected.
  regions.selected.clear();
  EXPECT_EQ(regions.GetShownRoiCount(), 1);
  EXPECT_TRUE(regions.IsRoiShown(0));
}

TEST(ScanMeanOfRoiRegionsTest, NoEnabledRegionOrNoRegionsAtAll) {
  struct Case {
    bool usesRegions, hasPlanes;
    std::vector<bool> enabled;
    int count, enabledCount, shown, planeOf2;
    const char* what;
  } cases[] = {
      {true, true, {false, false, false}, 1, 1, 1, 0, "none enabled: one region, plane 0"},
      {false, true, {}, 1, 1, 1, 2, "no regions, planes: region r in plane r"},
      {false, false, {}, 0, 0, 0, 0, "no regions, no planes: nothing"},
  };
  for (const Case& c : cases) {
    ScanMeanOfRoiRegions regions;
    regions.usesRegions = c.usesRegions, regions.hasPlanes = c.hasPlanes, regions.enabled = c.enabled;
    EXPECT_EQ(regions.GetRoiCount(), c.count) << c.what;
    EXPECT_EQ(regions.GetEnabledRoiCount(), c.enabledCount) << c.what;
    EXPECT_EQ(regions.GetShownRoiCount(), c.shown) << c.what;
    EXPECT_EQ(regions.GetRoiPlane(2), c.planeOf2) << c.what;
  }
}

TEST(ScanMeanOfRoiRegionsTest, ReadFromTheRegionOverlay) {
  CVectorOverlay overlay;
  const OverlayPoint knots[2] = {{1, 1}, {5, 5}};
  for (int i = 0; i < 3; ++i) ASSERT_GE(overlay.AddElement(kOverlayRectangle, 2, knots), 0);
  overlay.SetElementEnabled(1, FALSE);
  const ScanMeanOfRoiRegions regions = ScanMeanOfRoiRegions::From(&overlay, true, true, {true, true, true});
  EXPECT_EQ(regions.GetRoiCount(), 3);
  EXPECT_EQ(regions.GetEnabledRoiCount(), 2);
  EXPECT_EQ(regions.GetRoiPlane(2), 1) << "region 3 after one enabled region";
  EXPECT_EQ(ScanMeanOfRoiRegions::From(nullptr, true, true, {}).GetRoiCount(), 1) << "no overlay: no element enabled";
}

}  // namespace scan_mean_of_roi_regions_test
