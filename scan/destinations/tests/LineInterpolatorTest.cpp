/*
 * Checks the interpolator that turns a reduced number of scanned lines into a full set of image
 * lines. BuildTables fixes, for n output lines and zoom z, the two source lines and weights behind
 * every output line, and the other calls rest on those tables. Source lines are then pushed in
 * order, CountReadyLines tells how many outputs can be made from what has arrived, and
 * InterpolateLine blends them. Output ranges and region masks are mapped the other way, to the
 * source lines they need.
 */
#include "scan/destinations/LineInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "scan/parameters/RegionMask.h"

namespace {

// With m = max(1, n / z) source lines, output i sits at source position (m - 1) / 2 + (i - (n - 1)
// / 2) / z. The floor gives the lower line, the fraction the upper weight, and both line numbers
// are clamped to 0..m-1. For n 8, z 2, output 0 lies at 1.5 - 1.75 = -0.25: lines -1 and 0 both
// clamp to 0 and the weight is 0.75.
TEST(LineInterpolatorTest, TablesCentreOutputLinesOnTheSourceLines) {
  const struct {
    int n, z;
    std::vector<int> lower, upper;
    std::vector<double> f;
  } cases[] = {
      {8, 2, {0, 0, 0, 1, 1, 2, 2, 3}, {0, 1, 1, 2, 2, 3, 3, 3}, {0.75, 0.25, 0.75, 0.25, 0.75, 0.25, 0.75, 0.25}},
      {4, 1, {0, 1, 2, 3}, {1, 2, 3, 3}, {0, 0, 0, 0}},
      {3, 5, {0, 0, 0}, {0, 0, 0}, {0.8, 0.0, 0.2}},
      {6, 3, {0, 0, 0, 0, 1, 1}, {0, 1, 1, 1, 1, 1}, {2.0 / 3, 0, 1.0 / 3, 2.0 / 3, 0, 1.0 / 3}},
  };
  for (const auto& c : cases) {
    CLineInterpolator interpolator;
    ASSERT_TRUE(interpolator.BuildTables(c.n, c.z));
    for (int i = 0; i < c.n; ++i) {
      EXPECT_EQ(interpolator.GetLower(i), c.lower[i]) << c.n << "/" << c.z << " line " << i;
      EXPECT_EQ(interpolator.GetUpper(i), c.upper[i]) << c.n << "/" << c.z << " line " << i;
      EXPECT_NEAR(interpolator.GetUpperWeight(i), c.f[i], 1e-12) << c.n << "/" << c.z << " line " << i;
      EXPECT_NEAR(interpolator.GetLowerWeight(i) + interpolator.GetUpperWeight(i), 1.0, 1e-12);
    }
  }
  CLineInterpolator bad;
  EXPECT_FALSE(bad.BuildTables(0, 2));
  EXPECT_FALSE(bad.BuildTables(4, 0));
}

TEST(LineInterpolatorTest, LinesBecomeReadyAsTheirSourcesArrive) {
  CLineInterpolator interpolator;
  ASSERT_TRUE(interpolator.BuildTables(8, 2));
  const BYTE line[4] = {1, 2, 3, 4};
  EXPECT_EQ(interpolator.CountReadyLines(0), 0);
  ASSERT_TRUE(interpolator.PushSourceLine(line, 4));
  EXPECT_EQ(interpolator.CountReadyLines(0), 1) << "output 0 uses source 0 twice";
  ASSERT_TRUE(interpolator.PushSourceLine(line, 4));
  EXPECT_EQ(interpolator.CountReadyLines(0), 3);
  EXPECT_EQ(interpolator.CountReadyLines(3), 0);
  ASSERT_TRUE(interpolator.PushSourceLine(line, 4));
  // Source 2 completes outputs 3 and 4, while output 5 also needs source 3.
  EXPECT_EQ(interpolator.CountReadyLines(3), 2);
  ASSERT_TRUE(interpolator.SetOutputRange(0, 4));
  // The range covers outputs 0 to 3, so output 4 no longer counts although its sources are there.
  EXPECT_EQ(interpolator.CountReadyLines(3), 1) << "the output range ends the count";
  EXPECT_FALSE(interpolator.PushSourceLine(nullptr, 4));
  EXPECT_FALSE(interpolator.PushSourceLine(line, 0));
}

TEST(LineInterpolatorTest, PushesWrapInsideTheSourceRange) {
  CLineInterpolator interpolator;
  ASSERT_TRUE(interpolator.BuildTables(32, 2));
  // 32 lines at zoom 2 have 16 source lines, 0 to 15, and this range would end at 17.
  EXPECT_FALSE(interpolator.SetSourceRange(14, 4)) << "beyond the last source line";
  EXPECT_FALSE(interpolator.SetSourceRange(-1, 2));
  ASSERT_TRUE(interpolator.SetSourceRange(10, 4));
  const BYTE line[2] = {0, 0};
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    // A skipped line still moves the position on, so the lines after it keep their numbers: the
    // third entry below is 12 although nothing was pushed for it.
    if (i == 2)
      interpolator.SkipSourceLine();
    else
      ASSERT_TRUE(interpolator.PushSourceLine(line, 2));
    seen.push_back(interpolator.GetCurrent());
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13, 10, 11}));
  EXPECT_FALSE(interpolator.SetOutputRange(30, 3));
}

// The result runs from the lower source of the first output to the upper source of the last.
// Outputs 5 to 7 start at source 2 and end at source 3, giving first 2 and count 2. A refused
// range leaves both arguments as they were.
TEST(LineInterpolatorTest, MapOutputRangeGivesTheSourceLinesNeeded) {
  CLineInterpolator interpolator;
  ASSERT_TRUE(interpolator.BuildTables(8, 2));
  const struct {
    int first, count;
    BOOL ok;
    int mappedFirst, mappedCount;
  } cases[] = {{1, 2, TRUE, 0, 2}, {0, 8, TRUE, 0, 4}, {5, 3, TRUE, 2, 2}, {7, 2, FALSE, 7, 2}, {-1, 2, FALSE, -1, 2}};
  for (const auto& c : cases) {
    int first = c.first, count = c.count;
    EXPECT_EQ(interpolator.MapOutputRange(first, count), c.ok) << c.first;
    EXPECT_EQ(first, c.mappedFirst) << c.first;
    EXPECT_EQ(count, c.mappedCount) << c.first;
  }
}

// Blends against a double-precision reference of the same weights.
TEST(LineInterpolatorTest, BlendsMatchTheReferenceAtEightAndTwelveBits) {
  for (int z : {1, 2, 3, 4}) {
    const int n = 12;
    CLineInterpolator interpolator;
    ASSERT_TRUE(interpolator.BuildTables(n, z));
    // The same source line count that BuildTables uses, so the loop pushes one complete frame.
    const int m = std::max(1, n / z);
    auto value8 = [](int s, int k) { return static_cast<BYTE>((s * 53 + k * 29) & 0xFF); };
    auto value12 = [](int s, int k) { return static_cast<WORD>((s * 977 + k * 131) & 0xFFF); };
    CLineInterpolator twelve;
    ASSERT_TRUE(twelve.BuildTables(n, z));
    int next = 0;
    for (int s = 0; s < m; ++s) {
      BYTE line8[16];
      WORD line12[16];
      for (int k = 0; k < 16; ++k) {
        line8[k] = value8(s, k);
        line12[k] = value12(s, k);
      }
      ASSERT_TRUE(interpolator.PushSourceLine(line8, 16));
      // Lengths are in bytes, not samples: 16 samples of 12 bits, each in a word, make 32.
      ASSERT_TRUE(twelve.PushSourceLine(reinterpret_cast<BYTE*>(line12), 32));
      // Outputs are drained after every push, so each is made as soon as its upper source has
      // arrived. Both interpolators get the same pushes, so the count of one serves for both.
      for (int ready = interpolator.CountReadyLines(next); ready > 0; --ready, ++next) {
        const int lo = interpolator.GetLower(next), up = interpolator.GetUpper(next);
        const double f = interpolator.GetUpperWeight(next);
        BYTE out8[16];
        WORD out12[16];
        ASSERT_TRUE(interpolator.InterpolateLine(out8, next, 16, 8));
        ASSERT_TRUE(twelve.InterpolateLine(reinterpret_cast<BYTE*>(out12), next, 32, 12));
        for (int k = 0; k < 16; ++k) {
          const double r8 = (1 - f) * value8(lo, k) + f * value8(up, k);
          const double r12 = (1 - f) * value12(lo, k) + f * value12(up, k);
          // A blend may differ from the exact value by integer rounding, but it must not exceed
          // the exact value rounded up.
          EXPECT_NEAR(out8[k], r8, 1.0) << "z " << z << " line " << next;
          EXPECT_LE(out8[k], std::ceil(r8));
          EXPECT_NEAR(out12[k], r12, 1.0) << "z " << z << " line " << next;
          if (lo == up) {
            EXPECT_EQ(out8[k], value8(lo, k)) << "equal samples blend to themselves";
            EXPECT_EQ(out12[k], value12(lo, k));
          }
        }
      }
    }
    EXPECT_EQ(next, n) << "every output line was produced, z " << z;
  }
}

// Weights such as 1/3 and 2/3 have no exact binary form, so rounding the two products separately
// could turn 255 into 254. Six lines at zoom 3 bring up these weights.
TEST(LineInterpolatorTest, EqualFullScaleSamplesStayFullScale) {
  CLineInterpolator interpolator;
  ASSERT_TRUE(interpolator.BuildTables(6, 3));
  const BYTE white[4] = {255, 255, 255, 255};
  ASSERT_TRUE(interpolator.PushSourceLine(white, 4));
  ASSERT_TRUE(interpolator.PushSourceLine(white, 4));
  for (int a = 0; a < 6; ++a) {
    BYTE out[4] = {};
    ASSERT_TRUE(interpolator.InterpolateLine(out, a, 4, 8));
    EXPECT_EQ(out[0], 255) << "line " << a << " weight " << interpolator.GetUpperWeight(a);
  }
  BYTE out[4];
  // A depth of 16 bits is refused, and so is a length of zero.
  EXPECT_FALSE(interpolator.InterpolateLine(out, 0, 4, 16));
  EXPECT_FALSE(interpolator.InterpolateLine(out, 0, 0, 8));
}

TEST(LineInterpolatorTest, RegionMasksMapToTheSourceLinesTheyNeed) {
  CLineInterpolator interpolator;
  ASSERT_TRUE(interpolator.BuildTables(8, 2));
  // Image lines 1 and 2, columns 3..7: line 1 has bit 0, line 2 bit 4.
  const uint32_t rows[2] = {0x01, 0x10};
  CRegionMask image, scanned;
  // The arguments after the size are left, top, width, height, first plane and last plane. Bit 0
  // of a row is its leftmost column, here column 3.
  ASSERT_TRUE(image.Set(rows, sizeof rows, 3, 1, 5, 2, 0, 4));
  ASSERT_TRUE(interpolator.MapMaskToSourceLines(scanned, image));
  EXPECT_EQ(scanned.Top(), 0);
  EXPECT_EQ(scanned.Height(), 2);
  EXPECT_EQ(scanned.Left(), 3);
  EXPECT_EQ(scanned.Width(), 5);
  EXPECT_EQ(scanned.LastPlane(), 4);
  // Lines 1 and 2 both blend sources 0 and 1.
  for (int y = 0; y < 2; ++y) {
    EXPECT_TRUE(scanned.Contains(0, y));
    EXPECT_TRUE(scanned.Contains(4, y));
    EXPECT_FALSE(scanned.Contains(2, y));
  }
  // Line 0 uses source 0 only, line 1 sources 0 and 1.
  CRegionMask top;
  ASSERT_TRUE(top.Set(rows, sizeof rows, 0, 0, 5, 2, 0, 0));
  ASSERT_TRUE(interpolator.MapMaskToSourceLines(scanned, top));
  EXPECT_EQ(scanned.Height(), 2);
  EXPECT_TRUE(scanned.Contains(0, 0));
  EXPECT_TRUE(scanned.Contains(4, 0));
  EXPECT_FALSE(scanned.Contains(0, 1)) << "source 1 is not needed by image line 0";
  EXPECT_TRUE(scanned.Contains(4, 1));
  CRegionMask empty;
  // An empty mask is valid input and also clears what the previous call left in scanned.
  ASSERT_TRUE(interpolator.MapMaskToSourceLines(scanned, empty));
  EXPECT_TRUE(scanned.IsEmpty());
  const uint32_t low[1] = {1};
  CRegionMask outside;
  ASSERT_TRUE(outside.Set(low, sizeof low, 0, 8, 1, 1, 0, 0));
  EXPECT_FALSE(interpolator.MapMaskToSourceLines(scanned, outside)) << "lines below the frame";
}

}  // namespace
