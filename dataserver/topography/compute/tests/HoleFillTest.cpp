// Hole filling of height maps: inside the hull of the measured pixels by
// the push-pull pyramid, outside left empty.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/HeightMapHoleFilling.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace {

std::vector<int> Filled(int samples, int lines, const SurfaceHeight& level) {
  CImageDataStore* source = MakeHeightMap(samples, lines, level);
  CImageDataStore* output = MakeHeightMap(samples, lines, FlatSurface(9));
  EXPECT_TRUE(CTopographyWorker::FillHeightMapHoles(output, source));
  std::vector<int> out = ReadPlane(output);
  source->Release();
  output->Release();
  return out;
}

double Nan() { return std::nan(""); }

TEST(HoleFill, AMapWithoutHolesComesOutUnchanged) {
  const SurfaceHeight plane = TiltedPlane(100, 7, 3);
  CImageDataStore* reference = MakeHeightMap(33, 17, plane);
  EXPECT_EQ(Filled(33, 17, plane), ReadPlane(reference));
  reference->Release();
}

TEST(HoleFill, HolesInsideTheHullAreFilledBetweenTheirNeighbours) {
  struct Case {
    const char* name;
    int samples, lines;
  } cases[] = {{"even sizes", 32, 24}, {"odd sizes", 31, 23}, {"odd and tiny", 5, 3}, {"one column", 1, 9}};
  for (const Case& c : cases) {
    // a ramp in x with a hole block in the middle (for one column: a gap in y)
    const int cx = c.samples / 2, cy = c.lines / 2;
    const SurfaceHeight level = [&](int x, int y) {
      const bool hole = c.samples == 1 ? std::abs(y - cy) <= 1 : std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1;
      return hole ? Nan() : 1000.0 + 10 * x + 10 * y;
    };
    const std::vector<int> out = Filled(c.samples, c.lines, level);
    for (int y = 0; y < c.lines; ++y)
      for (int x = 0; x < c.samples; ++x) {
        const int v = out[y * c.samples + x];
        ASSERT_GE(v, 1000) << c.name << " at " << x << "," << y;
        ASSERT_LE(v, 1000 + 10 * (c.samples + c.lines)) << c.name << " at " << x << "," << y;
        if (std::isnan(level(x, y))) {
          EXPECT_NEAR(v, 1000 + 10 * x + 10 * y, 25) << c.name << " at " << x << "," << y;
        }
      }
  }
}

TEST(HoleFill, HolesOutsideTheHullStayEmpty) {
  // valid pixels form a triangle below the diagonal; the corner above it is outside the hull
  const std::vector<int> out = Filled(20, 20, [](int x, int y) { return x <= y ? 500.0 : Nan(); });
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const int v = out[y * 20 + x];
      if (x <= y) {
        EXPECT_EQ(v, 500);
      } else if (x > y + 1) {
        EXPECT_EQ(v, 0) << x << "," << y;
      }
    }
}

TEST(HoleFill, ARowWithOneValidPixelDoesNotExtendTheHull) {
  // rows 0..9: a plateau over columns 0..9; row 15 has one pixel at column 18
  const std::vector<int> out = Filled(20, 20, [](int x, int y) {
    if (y < 10 && x < 10) return 800.0;
    if (y == 15 && x == 18) return 900.0;
    return Nan();
  });
  EXPECT_EQ(out[15 * 20 + 18], 900);
  EXPECT_EQ(out[12 * 20 + 15], 0);
  EXPECT_EQ(out[5 * 20 + 5], 800);
}

TEST(HoleFill, ASingleLineInterpolatesInteriorGapsOnly) {
  const std::vector<double> line = {Nan(), 100, Nan(), Nan(), Nan(), 200, Nan()};
  const std::vector<int> out = Filled(7, 1, [&](int x, int) { return line[x]; });
  // step = 100 * 65536 / 4, sample k = (100 * 65536 + k step) >> 16
  EXPECT_EQ(out, (std::vector<int>{0, 100, 125, 150, 175, 200, 0}));
}

TEST(HoleFill, ResultsStayInsideTheLevelRangeAndNoMarkerLeaks) {
  // high and low values beside many holes, including a map of holes only
  const std::vector<int> out = Filled(16, 16, [](int x, int y) {
    if ((x + y) % 3) return Nan();
    return x < 8 ? 4095.0 : 1.0;
  });
  for (int v : out) {
    ASSERT_LE(v, 4095);
    ASSERT_NE(v, 0xFFFF);
  }
  for (int v : Filled(8, 8, [](int, int) { return Nan(); })) ASSERT_EQ(v, 0);
}

TEST(HoleFill, TheFloodFillGrowsItsSeedStack) {
  // a comb of hole columns: every row above and below gives new seeds
  const int w = 64, h = 64;
  std::vector<WORD> framed(static_cast<size_t>(w + 2) * (h + 2), kHoleMarker);
  std::vector<WORD*> rows;
  for (int y = 0; y < h + 2; ++y) rows.push_back(&framed[static_cast<size_t>(y) * (w + 2)]);
  for (int y = 0; y < h + 2; y += 2)
    for (int x = 0; x < w + 2; ++x)
      if (x % 2) rows[y][x] = 7;
  std::vector<POINT> seeds;
  FloodFillFrom(rows.data(), seeds, 0, 0, w, h, 0, kHoleMarker);
  for (WORD v : framed) ASSERT_NE(v, kHoleMarker);
}

TEST(HoleFill, BresenhamReplacesOnlyTheOldValueAlongTheLine) {
  std::vector<WORD> map(25, 1);
  map[12] = 5;  // centre keeps its value
  std::vector<WORD*> rows;
  for (int y = 0; y < 5; ++y) rows.push_back(&map[y * 5]);
  ReplaceAlongLine(rows.data(), 0, 4, 0, 4, 9, 1);
  EXPECT_EQ(map[0], 9);
  EXPECT_EQ(map[6], 9);
  EXPECT_EQ(map[12], 5);
  EXPECT_EQ(map[24], 9);
  EXPECT_EQ(map[1], 1);
}

}  // namespace
