// The height statistics and the developed area against plain sums over the
// pixels, the blocks and the cells of random maps, small ones and ones large
// enough to be scanned in bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/SurfaceParameters.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace SurfaceParametersReference {
namespace {

// Recomputes the parameters of a level map with simple loops and holds the library's results
// against them. The test draws random levels, stores them in a height map and passes the same
// levels to Reference, which returns the statistics for one cut together with the developed area.
// ComputeHeightStatistics is compared for each cut, ComputeDevelopedArea once per map, as the cut
// plays no part in it. Level 0 marks a hole throughout.
struct Expected {
  HeightStatistics s;
  double ratio = 0, area = 0;
};

// Levels are row-major and must lie in 0..4095, since they index the histogram. At least one must
// be non-zero, or the divisions by n have no meaning.
Expected Reference(const std::vector<int>& v, int w, int h, double dx, double dy, double lh, int cutLevel) {
  Expected e;
  HeightStatistics& s = e.s;
  // A single row has no extent in y; a pitch of 1 turns volumes into areas and areas into lengths.
  if (h == 1) dy = 1.0;
  std::vector<double> hist(4096, 0.0);
  double n = 0, sum = 0;
  int kmin = 4096, kmax = 0;
  for (int p : v) {
    hist[p] += 1;
    if (p) n += 1, sum += p, kmin = std::min(kmin, p), kmax = std::max(kmax, p);
  }
  // The cut counts from 1, so 1500 cuts at level 1499, while 0 and 1 both cut at 0.
  const int c = cutLevel > 0 ? cutLevel - 1 : 0;
  s.z = c * lh;
  double V = 0, M = 0, above = 0;
  for (int k = 1; k < 4096; ++k) {
    // Half the pixels of a level, rounded down, are added to the void here and taken from the
    // material below. Levels 10, 20, 20, 30, 30 with c = 20 give V = 10 + 1 = 11 and M = 20 - 1 =
    // 19.
    if (k <= c) V += (c - k) * hist[k] + std::floor(hist[k] / 2);
    if (k > c) M += (k - c) * hist[k] - std::floor(hist[k] / 2), above += hist[k];
  }
  s.Vv = V * dx * dy * lh, s.Vm = M * dx * dy * lh, s.Au = above * dx * dy, s.mr = above / n;
  const double valid = n;
  // The divisor is the material volume above the lowest level. A cut below that level would make
  // the quotient exceed 1, hence the fixed 1.
  s.mrz = c < kmin ? 1 : M / (valid * (c - kmin) + M - V);
  s.vrz = kmax < c ? 1 : V / (V - M + valid * (kmax - c));
  const double m = sum / n;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  for (int p : v)
    if (p) a1 += std::fabs(m - p), a2 += std::pow(m - p, 2), a3 += std::pow(m - p, 3), a4 += std::pow(m - p, 4);
  const double sq = std::sqrt(a2 / n);
  s.mean = m * lh, s.St = (kmax - kmin) * lh, s.Sp = (kmax - m) * lh, s.Sv = (m - kmin) * lh;
  s.Sa = a1 / n * lh, s.Sq = sq * lh, s.Ssk = a3 / (n * std::pow(sq, 3)), s.Sku = a4 / (n * std::pow(sq, 4));
  // Without the lower bound of 1, a side under 5 pixels would give a step of 0 and an endless
  // loop. A width of 517 gives blocks of 103 and a sixth column only 2 pixels wide.
  const int bl = std::max(1, static_cast<int>(0.2 * h)), bs = std::max(1, static_cast<int>(0.2 * w));
  double largest = 0, ranges = 0, blocks = 0;
  for (int by = 0; by < h; by += bl)
    for (int bx = 0; bx < w; bx += bs) {
      int lo = 4096, hi = 0;
      for (int y = by; y < std::min(h, by + bl); ++y)
        for (int x = bx; x < std::min(w, bx + bs); ++x)
          if (const int p = v[y * w + x]) lo = std::min(lo, p), hi = std::max(hi, p);
      // hi stays 0 in a block of holes, which must not count in the mean; a block with one valid
      // pixel counts with range 0.
      if (hi) largest = std::max(largest, double(hi - lo)), ranges += hi - lo, blocks += 1;
    }
  s.Smax = largest * lh, s.Sz = ranges / blocks * lh;
  double cells = 0;
  auto length = [&](double d, double across) { return std::sqrt(across * across + d * lh * d * lh); };
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x) {
      const int a = v[y * w + x], b = v[y * w + x + 1], c2 = v[(y + 1) * w + x], d = v[(y + 1) * w + x + 1];
      if (!a || !b || !c2 || !d) continue;
      // Mean edge length in y times mean edge length in x; a flat cell gives exactly dx * dy.
      e.area += (length(a - c2, dy) + length(b - d, dy)) * (length(a - b, dx) + length(c2 - d, dx)) / 4;
      cells += 1;
    }
  e.ratio = cells ? e.area / (cells * dx * dy) - 1 : 0;
  return e;
}

TEST(SurfaceParametersReference, RandomMapsGiveThePlainSums) {
  struct Shape {
    int w, h;
  } shapes[] = {{8, 1}, {7, 7}, {13, 11}, {2, 40}, {600, 500}, {517, 1031}};
  std::mt19937 random(118);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Shape& shape : shapes)
    for (const double holes : {0.0, 0.2, 0.7}) {
      std::vector<int> levels(static_cast<size_t>(shape.w) * shape.h);
      const double rough = 1 + 300 * unit(random);
      for (int y = 0; y < shape.h; ++y)
        for (int x = 0; x < shape.w; ++x) {
          const double surface = 2000 + 900 * std::sin(x * 0.02) * std::cos(y * 0.017) + rough * (unit(random) - 0.5);
          levels[y * shape.w + x] = unit(random) < holes ? 0 : std::clamp(static_cast<int>(surface), 1, 4095);
        }
      // Eight pixels with 70 % holes can easily all be empty, and Reference needs one valid level.
      if (std::count(levels.begin(), levels.end(), 0) == static_cast<long>(levels.size())) levels[0] = 1000;
      const double dx = 0.5e-6, dy = 0.7e-6, lh = 1e-9;
      CImageDataStore* map =
          MakeHeightMap(shape.w, shape.h, [&](int x, int y) { return double(levels[y * shape.w + x]); }, dx, dy,
                        4095 * lh);
      // Levels stay below about 3051, so 4000 cuts above the surface and 0 below it, which reaches
      // both fixed ratios of 1.
      for (const int cut : {0, 1500, 2000, 4000}) {
        const Expected e = Reference(levels, shape.w, shape.h, dx, dy, lh, cut);
        HeightStatistics s;
        ASSERT_TRUE(ComputeHeightStatistics(map, 0, cut, s));
        // Both lists must keep the same order, because they are compared by index.
        const double got[] = {s.z,  s.Vm, s.Vv, s.Au, s.mr, s.mrz, s.vrz, s.mean, s.Sq,
                              s.Ssk, s.Sku, s.Sa, s.Sp, s.Sv, s.St,  s.Smax, s.Sz};
        const double want[] = {e.s.z,  e.s.Vm, e.s.Vv, e.s.Au, e.s.mr, e.s.mrz, e.s.vrz, e.s.mean, e.s.Sq,
                               e.s.Ssk, e.s.Sku, e.s.Sa, e.s.Sp, e.s.Sv, e.s.St,  e.s.Smax, e.s.Sz};
        for (size_t i = 0; i < std::size(got); ++i)
          EXPECT_NEAR(got[i], want[i], 1e-9 * std::fabs(want[i]) + 1e-300)
              << "value " << i << " of " << shape.w << " x " << shape.h << ", holes " << holes << ", cut " << cut;
        if (cut) continue;
        double ratio = 0, area = 0;
        ASSERT_TRUE(ComputeDevelopedArea(map, 0, ratio, area));
        EXPECT_NEAR(area, e.area, 1e-10 * e.area) << shape.w << " x " << shape.h << ", holes " << holes;
        // The ratio is a small difference of nearly equal numbers, so it gets an absolute
        // allowance as well.
        EXPECT_NEAR(ratio, e.ratio, 1e-9 * std::fabs(e.ratio) + 1e-15) << shape.w << " x " << shape.h;
      }
      map->Release();
    }
}

}  // namespace
}  // namespace SurfaceParametersReference
