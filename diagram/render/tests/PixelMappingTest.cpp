// Values mapped to pixels in blocks against the one-value form, and points
// thinned in blocks against points thinned one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "diagram/render/PixelMapping.h"
#include "diagram/render/PixelPath.h"

namespace PixelMappingTests {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values where rounding, clamping and NaN go wrong first.
const double kValues[] = {
    0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
    1.0 - 1e-16, -1.0 + 1e-16, 1.0, -1.0, 7.999999999999999, -7.999999999999999,
    kNaN, kInf, -kInf, 1e300, -1e300, 1e9, -1e9, 1e9 + 0.5, -1e9 - 0.5, 999999999.5, -999999999.5,
    2147483647.5, -2147483648.5, 4294967296.0, 1e15 + 0.5, -1e15 - 0.5, 123456789.25,
    std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 3.3, -3.3, 3.0,
};

struct Mapping {
  const char* name;
  double offset, factor;
};

const Mapping kMappings[] = {
    {"identity", 0, 1},
    {"half-pixel offset", 0.5, 1},
    {"Y axis turned over", 599.5, -3.0},
    {"many values a pixel", -1e6, 1e-3},
    {"inexact steps", 0.1, 0.7},
    {"huge X stretched", 960, 1e12},
    {"negative factor, huge offset", 1e10, -1e-7},
    {"zero factor", 17.25, 0},
    // 0.1 * 3 rounds up to this offset's negation; a fused multiply-add lands below 0.
    {"product rounded before the offset", -0.30000000000000004, 0.1},
};

TEST(PixelMappingTest, KnownValuesOfTheOneValueForm) {
  const struct {
    double value;
    int pixel;
  } known[] = {{kNaN, INT_MIN}, {kInf, 1000000000}, {-kInf, -1000000000}, {1e300, 1000000000},
               {-0.5, -1},      {2.5, 2},           {-0.0, 0},            {-2.5, -3},
               {999999999.5, 999999999}, {-999999999.5, -1000000000}};
  for (const auto& k : known) EXPECT_EQ(FloorPixel(k.value), k.pixel) << k.value;
}

TEST(PixelMappingTest, WideFormGivesTheSamePixelsAsTheOneValueForm) {
  if (!HasWidePixelMapping()) GTEST_SKIP() << "no AVX2 on this processor";
  const int count = static_cast<int>(std::size(kValues));
  for (const Mapping& m : kMappings) {
    // Every value in every lane: the table shifted by 0..7 places, and
    // lengths that leave a tail.
    for (int shift = 0; shift < 8; ++shift) {
      std::vector<double> values;
      for (int i = 0; i < count + shift; ++i) values.push_back(kValues[(i + count - shift) % count]);
      const int n = static_cast<int>(values.size());
      std::vector<int> one(n, 12345), wide(n, 12345), chosen(n, 12345);
      MapPixelsScalar(values.data(), n, m.offset, m.factor, one.data());
      MapPixelsWide(values.data(), n, m.offset, m.factor, wide.data());
      MapPixels(values.data(), n, m.offset, m.factor, chosen.data());
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(one[i], FloorPixel(m.offset + m.factor * values[i]));
        EXPECT_EQ(wide[i], one[i]) << m.name << ", value " << values[i] << " at " << i;
        EXPECT_EQ(chosen[i], one[i]) << m.name << ", value " << values[i] << " at " << i;
      }
    }
  }
}

// Equidistant values made on the way: the same pixels as the values made
// first and mapped by the one-value form, in every lane and tail.
TEST(PixelMappingTest, EquidistantFormsGiveThePixelsOfTheValuesMadeFirst) {
  const struct {
    int index;
    double first, distance;
  } kRows[] = {
      {0, 0, 1},       {3, 0.5, 1},          {1000001, -7.25, 0.1},     {INT_MAX - 40, 0, 1},
      {17, 1e300, -3}, {5, 0, 1e300},        {0, -1e-300, 1e-310},      {123, 0.1, 0.7},
      {0, kNaN, 1},    {9, 0, kInf},         {2, -0.30000000000000004, 0.1}, {40, 1e9, -1e-7},
  };
  for (const Mapping& m : kMappings)
    for (const auto& r : kRows)
      for (int n = 0; n <= 19; ++n) {
        std::vector<int> expected(n), one(n, 12345), wide(n, 12345), chosen(n, 12345);
        for (int i = 0; i < n; ++i) {
          const double value = static_cast<double>(r.index + i) * r.distance + r.first;
          expected[i] = FloorPixel(m.offset + m.factor * value);
        }
        MapEquidistantPixelsScalar(r.index, n, r.first, r.distance, m.offset, m.factor, one.data());
        MapEquidistantPixels(r.index, n, r.first, r.distance, m.offset, m.factor, chosen.data());
        EXPECT_EQ(one, expected) << m.name << ", from " << r.index << " by " << r.distance << ", " << n;
        EXPECT_EQ(chosen, expected) << m.name << ", from " << r.index << " by " << r.distance << ", " << n;
        if (!HasWidePixelMapping()) continue;
        MapEquidistantPixelsWide(r.index, n, r.first, r.distance, m.offset, m.factor, wide.data());
        EXPECT_EQ(wide, expected) << m.name << ", from " << r.index << " by " << r.distance << ", " << n;
      }
}

// Thinned points in blocks of any length: the same points kept as one by one.
struct PathCase {
  const char* name;
  bool clipped;
  std::vector<int> xs, ys;
};

std::vector<PathCase> PathCases() {
  std::vector<PathCase> cases;
  auto add = [&](const char* name, bool clipped, auto point, int n) {
    PathCase c{name, clipped, {}, {}};
    for (int i = 0; i < n; ++i) c.xs.push_back(point(i).first), c.ys.push_back(point(i).second);
    cases.push_back(c);
  };
  auto hash = [](int i) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) >> 20); };
  add("dense columns inside", true, [&](int i) { return std::pair{i / 37, 20 + hash(i) % 60}; }, 3000);
  add("dense columns leaving top and bottom", true, [&](int i) { return std::pair{i / 29, hash(i) % 140 - 20}; },
      3000);
  add("columns left of and right of the box", true,
      [&](int i) { return std::pair{i / 23 - 40, 50 + hash(i) % 10}; }, 4000);
  // Y on and next to the widened box's edges (-2 and 102), a few points a column.
  add("points on the box's edges", true, [&](int i) { return std::pair{i / 9, (i % 7 == 0 ? -4 : 98) + hash(i) % 7}; },
      3000);
  add("runs beyond an edge starting on it", true, [&](int i) {
        const int ys[] = {50, 102, 104, 103, 50, -2, -4, -3, 50, -3, -2};
        return std::pair{i / 22, ys[i % 11]};
      }, 2000);
  add("eight points up to the edge, then beyond it", true, [&](int i) {
        const int ys[] = {50, 50, 50, 50, 50, 50, 50, 50, 102, 104, 103, 50, 50};
        const int ups[] = {50, 50, 50, 50, 50, 50, 50, 50, -3, -5, -4, 50, 50};
        return std::pair{i / 13, (i / 13) % 2 ? ys[i % 13] : ups[i % 13]};
      }, 2600);
  add("one column only", true, [&](int i) { return std::pair{5, hash(i) % 100}; }, 1000);
  add("X stepping back", true, [&](int i) { return std::pair{(i / 11) - (i % 13 == 0 ? 2 : 0), hash(i) % 100}; },
      2000);
  add("NaN pixels among the points", true,
      [&](int i) { return std::pair{i % 41 == 7 ? INT_MIN : i / 17, i % 53 == 3 ? INT_MIN : hash(i) % 100}; }, 3000);
  add("zoomed in: long runs beyond the left and the right", true, [&](int i) {
        const int y = hash(i) % 300 - 100;
        return std::pair{i < 1500 ? -50 - i % 7 : i < 1700 ? (i - 1500) / 2 : 150 + i % 5, y};
      }, 4000);
  add("beyond a side and above, then above only, then inside", true, [&](int i) {
        const int k = i % 600;
        return k < 200 ? std::pair{-10, -20 - k % 3} : k < 400 ? std::pair{50 + k % 2, -20} : std::pair{k / 4, 50};
      }, 3000);
  // The run loses the top (bottom) edge beside the box, so the points above
  // (below) it only that come next end it.
  // The part beside the box ends on every place of eight points.
  add("beyond the left above, then beside, then above only", true, [&](int i) {
        const int k = i % 340, beside = 230 + i / 340 % 8;
        return k < 10    ? std::pair{50 + k, 50}
               : k < 120 ? std::pair{-10 - k % 3, -20}
               : k < beside ? std::pair{-10, 50}
                            : std::pair{40 + k % 20, -30};
      }, 3400);
  add("beyond the right below, then beside, then below only", true, [&](int i) {
        const int k = i % 340, beside = 230 + i / 340 % 8;
        return k < 10    ? std::pair{50 + k, 50}
               : k < 120 ? std::pair{130, 140 + k % 3}
               : k < beside ? std::pair{125, 40}
                            : std::pair{40 + k % 20, 150};
      }, 3400);
  add("beyond the right and below, now and then inside", true, [&](int i) {
        return i % 97 == 0 ? std::pair{i / 40, 50} : std::pair{120 + i % 9, 110 + hash(i) % 4};
      }, 3000);
  add("no clip box", false, [&](int i) { return std::pair{i / 31 - 10, hash(i) % 300 - 100}; }, 3000);
  return cases;
}

TEST(PixelMappingTest, BlocksOfPointsKeepThePointsKeptOneByOne) {
  for (const PathCase& c : PathCases()) {
    for (int block : {1, 7, 64, 256, 5000}) {
      auto make = [&] { return c.clipped ? CPixelPath(0, 0, 100, 100, 2) : CPixelPath(); };
      CPixelPath single = make(), blocks = make();
      const int n = static_cast<int>(c.xs.size());
      for (int i = 0; i < n; ++i) single.Add(c.xs[i], c.ys[i]);
      for (int i = 0; i < n; i += block)
        blocks.AddAll(c.xs.data() + i, c.ys.data() + i, std::min(block, n - i));
      single.Finish(), blocks.Finish();
      EXPECT_GT(single.Count(), 2) << c.name;
      EXPECT_LT(single.Count(), n) << c.name << ": nothing thinned";
      EXPECT_EQ(blocks.Xs(), single.Xs()) << c.name << ", blocks of " << block;
      EXPECT_EQ(blocks.Ys(), single.Ys()) << c.name << ", blocks of " << block;
    }
  }
}

}  // namespace
}  // namespace PixelMappingTests
