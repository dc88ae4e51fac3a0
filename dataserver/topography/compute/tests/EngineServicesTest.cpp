// The display engine's entry points under the topography code's names, on
// height maps of known levels: the gradient levels, the iso-line marks, the
// display bytes, the interpolated profile and the level histogram.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/EngineServices.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace {

// Holds the reference that MakeHeightMap returns and gives it back at the end of the scope, which
// also covers a test left early by a failed ASSERT.
struct Map {
  CImageDataStore* store;
  Map(int samples, int lines, const SurfaceHeight& level) : store(MakeHeightMap(samples, lines, level)) {}
  ~Map() { store->Release(); }
};

// The parameters of a map's XY section at plane 0.
struct XySection : CDisplayParameters {
  XySection() {
    m_displayMode = 0;
    for (int& reverse : m_axisGroupZoom) reverse = 0;
    m_plane = m_timeIndex = 0, m_sectionX = m_sectionY = m_sectionZ = 0;
  }
};

// Levels with steps of every size and holes.
double Uneven(int x, int y) {
  // The hole counts as level 0, so the pixel between it and the 4095 sees a step of 4095: 10 x
  // 4095 / 160 is 255, one above the limit of 254.
  if (y == 4 && x == 4) return NAN;  // beside the top level: the steepest step
  if (y == 4 && x == 6) return 4095;
  if ((x * 7 + y * 3) % 11 == 0) return NAN;
  // Gives 50 to 3949, so a level of 0 in this map can only come from a hole.
  return 50 + ((x * x * 37 + y * 91 + x * y * 13) % 3900);
}

TEST(EngineServices, TheGradientImageHoldsTheLargestWeightedStepOverOneHundredSixty) {
  const int W = 12, H = 9;
  Map height(W, H, Uneven);
  CImageDataStore* gradient = new CImageDataStore;
  const int type = kImageType8Bit;
  ASSERT_TRUE(gradient->Allocate(0, 0, 0, H, W, &type, 0, nullptr));
  const XySection p;
  ASSERT_EQ(ComputeGradientImage(gradient, height.store, &p, FALSE), 1);
  const std::vector<int> h = ReadPlane(height.store), g = ReadPlane(gradient);
  auto at = [&](int x, int y) { return h[y * W + x]; };
  int steep = 0;
  // The last line is left out of the comparison; the first line, both edge columns and the holes
  // must be 0.
  for (int y = 0; y + 1 < H; ++y)
    for (int x = 0; x < W; ++x) {
      int want = 0;
      if (y > 0 && x > 0 && x + 1 < W && at(x, y)) {
        // Recomputes the expected value from central differences, with the diagonals weighted 7
        // against 10 because their pixels lie about 1.4 times as far apart. Neighbours that are
        // holes enter as 0 and are not skipped. A horizontal difference of 160 levels gives 1600 /
        // 160 = 10.
        const int D = std::max({10 * std::abs(at(x + 1, y) - at(x - 1, y)), 10 * std::abs(at(x, y + 1) - at(x, y - 1)),
                                7 * std::abs(at(x + 1, y + 1) - at(x - 1, y - 1)),
                                7 * std::abs(at(x + 1, y - 1) - at(x - 1, y + 1))});
        want = std::min(D / 160, 254);
        steep += want == 254;
      }
      ASSERT_EQ(g[y * W + x], want) << x << "," << y;
    }
  EXPECT_GT(steep, 0) << "some steps reach the limit";
  gradient->Release();
}

TEST(EngineServices, IsoLinesMarkWhereTheLevelCrossesAMultipleOfTheDistance) {
  const XySection p;
  // 1 nm per level: a line every 50 nm is one every 50 levels.
  const double distance = 50e-9, offset = 0, low = 0, high = 4095e-9;
  struct Case {
    const char* what;
    SurfaceHeight level;
  } cases[] = {{"flat", FlatSurface(120)}, {"ramp", TiltedPlane(10, 13, 0)}};
  for (const Case& c : cases) {
    const int W = 16, H = 3;
    Map map(W, H, c.level);
    CRowBuffer plane;
    ASSERT_EQ(DrawIsoLines(&plane, &p, map.store, distance, offset, low, high, FALSE), 1) << c.what;
    ASSERT_EQ(plane.GetColumns(), W);
    ASSERT_EQ(plane.GetRows(), H);
    const std::vector<int> levels = ReadPlane(map.store);
    int marks = 0;
    for (int x = 0; x + 1 < W; ++x) {
      // A mark belongs to the column before the crossing: levels 49 and 62 give 0 and 1, so the
      // column holding 49 is marked. The flat map stays at 120 / 50 = 2 and has no crossing.
      const bool crosses = levels[x] / 50 != levels[x + 1] / 50;
      EXPECT_EQ(plane.GetRow(1)[x] != 0, crosses) << c.what << " column " << x;
      marks += crosses;
    }
    // Demands marks on the ramp and none on the flat map, so the column loop cannot pass merely
    // because nothing was ever drawn.
    EXPECT_EQ(marks > 0, c.what[0] == 'r') << c.what;
  }
}

TEST(EngineServices, DisplayBytesCoverTheSectionAndFollowTheLevels) {
  const int W = 10, H = 4;
  // Levels run from 1 to 4051 in steps of 450, wide enough for ten columns to stay distinct after
  // the reduction to bytes. Level 0 is avoided because it means no height.
  Map map(W, H, [](int x, int) { return 1.0 + 450 * x; });
  const XySection p;
  BYTE* bytes = nullptr;
  int width = 0, height = 0;
  ASSERT_EQ(ConvertToDisplaySamples(&bytes, &width, &height, &p, map.store, FALSE), 1);
  ASSERT_EQ(width, W);
  ASSERT_EQ(height, H);
  for (int y = 0; y < H; ++y)
    for (int x = 1; x < W; ++x) ASSERT_GT(bytes[y * W + x], bytes[y * W + x - 1]) << x << "," << y;
  // The caller owns the returned array and releases it with free; the same holds for the profile
  // and the histogram below.
  std::free(bytes);
  EXPECT_EQ(ConvertToDisplaySamples(&bytes, &width, &height, nullptr, map.store, TRUE), 0);
}

TEST(EngineServices, TheLineProfileInterpolatesAlongTheGivenLineAndZeroesNextToHoles) {
  const int W = 12, H = 5;
  // Each line holds its own level; line 3 has a hole at column 6.
  Map map(W, H, [](int x, int y) { return y == 3 && x == 6 ? NAN : 100.0 * (y + 1); });
  double* values = nullptr;
  int count = 0;
  double step = 0;
  ASSERT_EQ(ExtractLineProfile(&values, &count, &step, map.store, 0, 0, 2, 0, 0, W - 1, 2, 0, 0, FALSE), 1);
  ASSERT_GE(count, 999);
  for (int i = 0; i < count; ++i) ASSERT_EQ(values[i], 300.0) << i;
  EXPECT_NEAR(step, (W - 1) * 1e-6 / 1000, 1e-15) << "the length over the 1000 values asked for";
  std::free(values);

  ASSERT_EQ(ExtractLineProfile(&values, &count, nullptr, map.store, 0, 0, 3, 0, 0, W - 1, 3, 0, 0, FALSE), 1);
  ASSERT_GT(count, 2);
  int zeros = 0;
  for (int i = 0; i < count; ++i) {
    // A value is either the full level or 0. Blending the hole's 0 with its neighbour would give
    // something between 0 and 400, which would look like a real height.
    EXPECT_TRUE(values[i] == 0 || values[i] == 400.0) << i;
    zeros += values[i] == 0;
  }
  EXPECT_GT(zeros, 0) << "the hole and the voxel before it";
  // The hole affects about two of the eleven intervals between columns, so the zeros must stay
  // well below half of the profile.
  EXPECT_LT(zeros, count / 2);
  std::free(values);
}

TEST(EngineServices, TheDisplayHistogramCountsEveryLevelOfTheMap) {
  const int W = 9, H = 7;
  Map map(W, H, [](int x, int y) { return (x + y) % 4 == 0 ? NAN : 1.0 + 1000 * ((x * 5 + y) % 5); });
  const XySection p;
  DWORD* histogram = nullptr;
  int count = 0;
  ASSERT_EQ(ComputeDisplayHistogram(&histogram, &count, &p, map.store, 0, 1, nullptr, FALSE), 1);
  ASSERT_EQ(count, 4096);
  std::vector<DWORD> want(4096, 0);
  // Holes come back from ReadPlane as 0 and are counted in bin 0, so the histogram has to include
  // the pixels without height as well.
  for (int v : ReadPlane(map.store)) ++want[v];
  EXPECT_EQ(std::vector<DWORD>(histogram, histogram + count), want);
  std::free(histogram);
}

}  // namespace
