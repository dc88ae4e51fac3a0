// Region masks combined, cropped and merged per plane.
#include <gtest/gtest.h>

#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/setup/ScanRegionSet.h"

namespace {

// A filled rectangle as a mask covering planes first..last.
CRegionMask Filled(int x, int y, int w, int h, int first = 0, int last = 2147483647) {
  // The default last plane is the largest 32-bit int, so a mask made without planes is valid from
  // plane 0 onwards.
  std::vector<uint8_t> bytes(RegionMaskBytes(w, h), 0);
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < w; ++i) bytes[size_t(r) * RegionMaskRowBytes(w) + size_t(i) / 8] |= uint8_t(1u << (i % 8));
  CRegionMask mask;
  // gtest's ASSERT macros return without a value and can't be used in a function that returns one,
  // hence EXPECT here.
  EXPECT_TRUE(mask.Set(bytes.data(), bytes.size(), x, y, w, h, first, last));
  return mask;
}

// Frame pixels of a mask, as (x, y) pairs.
std::vector<std::pair<int, int>> Pixels(const CRegionMask& mask) {
  // Contains takes coordinates within the mask, so the origin is added to get frame pixels. They
  // come out row by row, left to right, and expected lists must be written in that order.
  std::vector<std::pair<int, int>> pixels;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      if (mask.Contains(x, y)) pixels.push_back({mask.Left() + x, mask.Top() + y});
  return pixels;
}

TEST(RegionMaskOperations, AUnionCoversBothMasksAtTheirOffsets) {
  const CRegionMask a = Filled(2, 3, 2, 1, 0, 4), b = Filled(10, 5, 1, 2, 3, 9);
  CRegionMask u;
  // An index of -1 joins the masks whatever their planes are, and the result spans both plane
  // ranges.
  ASSERT_TRUE(u.Union(a, b, -1));
  EXPECT_EQ(u.Left(), 2);
  EXPECT_EQ(u.Top(), 3);
  // Columns 2 to 10 make a width of 9, rows 3 to 6 a height of 4. The pixels between the two masks
  // stay unset.
  EXPECT_EQ(u.Width(), 9);
  EXPECT_EQ(u.Height(), 4);
  EXPECT_EQ(u.FirstPlane(), 0);
  EXPECT_EQ(u.LastPlane(), 9);
  EXPECT_EQ(Pixels(u), (std::vector<std::pair<int, int>>{{2, 3}, {3, 3}, {10, 5}, {10, 6}}));
  // Only masks valid for the index take part.
  ASSERT_TRUE(u.Union(a, b, 7));
  EXPECT_TRUE(u.Equals(b));
  ASSERT_TRUE(u.Union(a, b, 20));
  EXPECT_TRUE(u.IsEmpty());
}

TEST(RegionMaskOperations, CroppingKeepsThePartInsideWithItsNewOrigin) {
  CRegionMask mask = Filled(10, 10, 40, 4);
  // The mask covers columns 10 to 49 and rows 10 to 13. The crop leaves columns 30 to 49 and rows
  // 11 and 12, which is 20 by 2.
  ASSERT_TRUE(mask.Crop({30, 11, 100, 2}));
  EXPECT_EQ(mask.Left(), 30);
  EXPECT_EQ(mask.Top(), 11);
  EXPECT_EQ(mask.Width(), 20);
  EXPECT_EQ(mask.Height(), 2);
  EXPECT_EQ(Pixels(mask).size(), 40u);
  // Losing all pixels is a valid outcome: the call succeeds and the mask is empty.
  ASSERT_TRUE(mask.Crop({0, 0, 5, 5}));
  EXPECT_TRUE(mask.IsEmpty()) << "no overlap";
  CRegionMask empty;
  EXPECT_TRUE(empty.SetEmpty(0, 0, 0, 5, 0, 0));
  EXPECT_TRUE(empty.IsEmpty()) << "a width of 0 leaves it empty";
  EXPECT_FALSE(empty.SetEmpty(-1, 0, 5, 5, 0, 0));
}

TEST(ScanRegionSet, PlanesCoveredByTheSameRegionsShareOneMergedMask) {
  CScanRegionSet source;
  ASSERT_TRUE(source.Add(Filled(0, 0, 4, 4, 0, 1)));
  ASSERT_TRUE(source.Add(Filled(8, 8, 4, 4, 1, 3)));
  CScanRegionSet planes;
  ASSERT_TRUE(planes.BuildPlanes(source, 5));
  // Planes 0 | 1 | 2-3 | 4: four merged masks, the last one empty.
  EXPECT_EQ(planes.MaskCount(), 4);
  // Comparing the pointers shows that planes 2 and 3 share one mask object, not just equal
  // contents.
  EXPECT_EQ(planes.PlaneMask(2), planes.PlaneMask(3));
  // Plane 1 has both squares: columns 0 to 3 and 8 to 11 span 12.
  EXPECT_EQ(planes.PlaneMask(1)->Width(), 12);
  EXPECT_TRUE(planes.PlaneMask(4)->IsEmpty());
  EXPECT_EQ(planes.PlaneMask(5), nullptr);
  EXPECT_NE(planes.GetRow(0, 0), nullptr);
  EXPECT_EQ(planes.GetRow(4, 0), nullptr) << "outside the mask's rows";
  EXPECT_EQ(planes.PlaneCount(), 5);
}

TEST(ScanRegionSet, BoundingBoxAndClipStayWithinTheFrame) {
  CScanRegionSet set;
  ASSERT_TRUE(set.Add(Filled(50, 10, 40, 10)));
  ASSERT_TRUE(set.Add(Filled(5, 30, 10, 10)));
  CRegionRect frame{0, 0, 64, 64};
  // The rectangle is both input and output: it goes in as the frame and comes back as the box.
  // Columns 5 to 89 are cut at 64, which leaves 59; rows 10 to 39 give 30.
  ASSERT_TRUE(set.BoundingBox(frame));
  EXPECT_EQ(frame.x, 5);
  EXPECT_EQ(frame.y, 10);
  EXPECT_EQ(frame.width, 59) << "clipped at the frame's right edge";
  EXPECT_EQ(frame.height, 30);
  CRegionRect outside{100, 100, 10, 10};
  EXPECT_FALSE(set.BoundingBox(outside));
  CScanRegionSet planes;
  ASSERT_TRUE(planes.BuildPlanes(set, 1));
  // Clipping has to trim the set's rectangle and the plane masks alike, or the two would disagree
  // about the right edge.
  ASSERT_TRUE(planes.Clip({0, 0, 64, 64}));
  EXPECT_EQ(planes.Rect().x + planes.Rect().width, 64);
  EXPECT_EQ(planes.PlaneMask(0)->Left() + planes.PlaneMask(0)->Width(), 64);
}

TEST(ScanRegionSet, ASetOfEmptyMasksIsEmpty) {
  CScanRegionSet set;
  EXPECT_TRUE(set.IsEmpty());
  CRegionMask empty;
  // Adding an empty mask succeeds but doesn't make the set count as filled, so IsEmpty looks at
  // the masks and not at their number.
  ASSERT_TRUE(set.Add(empty));
  EXPECT_TRUE(set.IsEmpty());
  CRegionRect frame{0, 0, 64, 64};
  EXPECT_FALSE(set.BoundingBox(frame));
  ASSERT_TRUE(set.Add(Filled(1, 1, 2, 2)));
  EXPECT_FALSE(set.IsEmpty());
  CScanRegionSet copy;
  ASSERT_TRUE(copy.CopyFrom(set));
  EXPECT_TRUE(copy.Equals(set));
}

}  // namespace
