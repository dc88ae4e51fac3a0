// Histograms and the straight-line profile against direct counts on random
// stores, in memory and swapped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/MeasureWorkers.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

// The test parameter is the storage mode handed to TestStore, so each body runs once on a store in
// memory and once on a swapped one.
class MeasureTest : public ::testing::TestWithParam<int> {
 protected:
  // Scratch slots belong to the thread, so a slot that an engine call did not give back is
  // reported against the test that took it rather than a later one.
  void TearDown() override { EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0); }
  SilentImageMessages messages_;
};

TEST_P(MeasureTest, HistogramsCountEverySampleOfTheirRangesAndMask) {
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    TestStore s(2, 3, 4, 5, 6, type, GetParam(), 61);
    const int values = type == kImageType8Bit ? 256 : 4096;
    // Width 0 has to act like width 1; 3 does not divide 256 or 4096, and 64 is the widest
    // accepted, as 65 is refused in the next test.
    for (int width : {0, 1, 3, 64}) {
      CDisplayParameters p;
      p.m_displayMode = 1;  // XZ at line 2, time 1
      p.SetSectionY(2);
      p.SetTimeIndex(1);
      CRowBuffer mask;
      ASSERT_EQ(mask.Resize(6, 4, 1, TRUE), 1);
      // A nonzero mask byte takes its sample out of the count; the mask has one byte per X and Z
      // of the section.
      for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 6; ++x) mask.GetRow(z)[x] = static_cast<BYTE>((x + z) % 3 == 0);
      DWORD* counts = nullptr;
      int bins = 0;
      ASSERT_EQ(ComputeSectionHistogram(&counts, &bins, &p, s.store(), 1, width, &mask, TRUE), 1);
      const int w = width ? width : 1;
      // The bin count is rounded up: 256 values at width 3 give (255 + 3) / 3 = 86 bins, the last
      // holding value 255 alone.
      ASSERT_EQ(bins, (values - 1 + w) / w);
      std::vector<DWORD> expected(bins, 0);
      for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 6; ++x)
          if (!mask.GetRow(z)[x]) ++expected[s.Sample(1, x, 2, z, 1) / w];
      EXPECT_EQ(std::vector<DWORD>(counts, counts + bins), expected) << "type " << type << " width " << width;
      // The engine allocates the counts and the caller frees them, so each round gives its array
      // back before the pointer is reused.
      std::free(counts);
    }
    DWORD* counts = nullptr;
    int bins = 0;
    // After the channel come first and last index for T, Z, Y and X, with both ends included: X 2
    // to 5 covers four samples.
    ASSERT_EQ(ComputeBoxHistogram(&counts, &bins, s.store(), 0, 0, 2, 1, 3, 0, 4, 2, 5, TRUE), 1);
    std::vector<DWORD> expected(values, 0);
    for (int t = 0; t <= 2; ++t)
      for (int z = 1; z <= 3; ++z)
        for (int y = 0; y <= 4; ++y)
          for (int x = 2; x <= 5; ++x) ++expected[s.Sample(0, x, y, z, t)];
    EXPECT_EQ(std::vector<DWORD>(counts, counts + bins), expected);
    std::free(counts);
  }
}

TEST_P(MeasureTest, HistogramArgumentsOutsideTheirLimitsAreRefused) {
  TestStore s(1, 1, 2, 3, 4, kImageType8Bit, GetParam(), 62);
  CDisplayParameters p;
  DWORD* counts = nullptr;
  int bins = 0;
  EXPECT_EQ(ComputeSectionHistogram(&counts, &bins, &p, s.store(), 0, 65, nullptr, TRUE), 0) << "width 65";
  EXPECT_EQ(ComputeSectionHistogram(&counts, &bins, &p, s.store(), 1, 1, nullptr, TRUE), 0) << "channel";
  CRowBuffer mask;
  mask.Resize(4, 3, 1, TRUE);
  p.m_displayMode = 4;  // YZ takes no mask
  EXPECT_EQ(ComputeSectionHistogram(&counts, &bins, &p, s.store(), 0, 1, &mask, TRUE), 0);
  // Ends are inclusive, so with four samples the last valid X is 3 and an end of 4 is already
  // outside.
  EXPECT_EQ(ComputeBoxHistogram(&counts, &bins, s.store(), 0, 0, 0, 1, 0, 0, 2, 0, 4, TRUE), 0) << "x beyond";
  EXPECT_EQ(ComputeBoxHistogram(&counts, &bins, s.store(), 0, 0, 0, 1, 0, 0, 2, 3, 2, TRUE), 0) << "end before start";
  // A refused call must leave the caller's pointer as it was, so there is nothing to free here.
  EXPECT_EQ(counts, nullptr);
}

TEST_P(MeasureTest, LineProfilesReadTheVoxelsOfTheirPoints) {
  TestStore s(1, 2, 3, 8, 9, kImageType12Bit, GetParam(), 63);
  const double from[4] = {0, 0, 0, 0}, to[4] = {8, 7, 2, 1};
  int* values = nullptr;
  int count = 0;
  double step = 0;
  ASSERT_EQ(GetLineProfile(&values, &count, nullptr, s.store(), 0, from, to, TRUE), 1);
  // The length counts index steps over X, Y, Z and T alike: the root of 118 is 10.86, and adding 1
  // and truncating gives 11 points.
  const double length = std::sqrt(64.0 + 49 + 4 + 1) + 1;
  const int n = static_cast<int>(length);
  ASSERT_EQ(count, n);
  for (int i = 0; i < n; ++i) {
    int at[4];
    // Both end points are hit, with n - 1 = 10 steps between them. Point 5 is (4, 3.5, 1, 0.5),
    // which truncates to voxel (4, 3, 1, 0).
    for (int a = 0; a < 4; ++a) at[a] = static_cast<int>(from[a] + (to[a] - from[a]) / (n - 1) * i);
    EXPECT_EQ(values[i], s.Sample(0, at[0], at[1], at[2], at[3])) << i;
  }
  std::free(values);
  // Leading points outside the image are dropped; a step asks for 1000 points.
  const double outside[4] = {-5, 0, 0, 0}, end[4] = {3, 0, 0, 0};
  ASSERT_EQ(GetLineProfile(&values, &count, &step, s.store(), 0, outside, end, TRUE), 1);
  EXPECT_EQ(values[0], s.Sample(0, 0, 0, 0, 0));
  EXPECT_LT(count, 1000);
  // Truncation toward zero puts X between -1 and 0 on voxel 0, so about half of the 1000 points
  // stay; keeping them only from X = 0 on would leave about 375.
  EXPECT_GT(count, 400);
  // The step is that of the whole requested line, 8 voxels over 1000 points, whatever number of
  // points was dropped.
  EXPECT_NEAR(step, 8 * 1e-6 / 1000, 1e-12);
  std::free(values);
  // At one point per voxel step this line would need about 1e12 points, more than an int count can
  // hold.
  const double huge[4] = {1e12, 0, 0, 0};
  EXPECT_EQ(GetLineProfile(&values, &count, nullptr, s.store(), 0, from, huge, TRUE), 0) << "a line far beyond the image";
}

INSTANTIATE_TEST_SUITE_P(Stores, MeasureTest, ::testing::Values(kStorageMemory, kStorageSwap),
                         [](const auto& info) { return info.param == kStorageSwap ? "Swapped" : "InMemory"; });

}  // namespace
