#pragma once
// Correlation by direct counting over photon times, on the lag grids of the
// two engines, for checking them. Times are ticks since the measurement
// start; the photons are handed over all at once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace correlix::testing {

struct Curve {
  std::vector<double> lagTimes;  // seconds
  std::vector<double> values;
};

class BruteForceCorrelator {
 public:
  // Packed-engine grid: lags of 1..16 bins of 4 ticks, then per stage s lags
  // of 9..16 bins of 8 * 2^s ticks. b is empty for auto correlation.
  static Curve PackedGrid(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, int stages, double f);
  // Portable-engine grid: the pairs at 0..N-1 ticks shown at lags of 1..N
  // ticks, then bins of N ticks
  // (stage 0 lags 1..4, further stages lags 3 and 4).
  static Curve PortableGrid(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, uint32_t channels,
                            int stages, double f);
  // Photons of `times` per bin of `width` ticks, bin k holding [k * width, (k + 1) * width).
  static std::vector<uint64_t> Bin(const std::vector<uint64_t>& times, int64_t offset, uint64_t width, size_t bins);
};

}  // namespace correlix::testing
