/*
 * Compares two block-wise kernels with plain reference loops over the same random data and demands
 * exact equality. PhotonBinning gets an interval stream cut into blocks of several sizes, and its
 * completed bins must match those found one photon at a time. LogHistogram::Fill gets one array of
 * values, and its read-out must match counts found by searching the bin edges. Fixed seeds make a
 * failure repeat with the same numbers on the same build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "fcs/correlator/core/LogHistogram.h"
#include "fcs/correlator/core/PhotonBinning.h"

namespace correlix_binning_fill_test {
namespace {

using correlix::LogHistogram;
using correlix::PhotonBinning;

// Photon by photon: a photon at or past the bin end closes the bin (and any
// empty ones after it) before it is counted.
std::vector<uint32_t> BinsOneByOne(const std::vector<uint32_t>& intervals, uint64_t width) {
  std::vector<uint32_t> bins;
  uint64_t t = 0, end = width;
  uint32_t n = 0;
  for (uint32_t d : intervals) {
    t += d;
    while (t >= end) {
      bins.push_back(n);
      n = 0;
      end += width;
    }
    ++n;
  }
  // The open bin is left out. With width 10 and intervals 5, 5 and 25 the photons lie at 5, 10 and
  // 35, which gives 1, 1, 0; the photon at 35 is in n but not returned.
  return bins;
}

std::vector<uint32_t> BinsInBlocks(const std::vector<uint32_t>& intervals, uint64_t width, size_t block) {
  PhotonBinning binning;
  binning.Restart(width);
  std::vector<uint32_t> bins;
  for (size_t at = 0; at < intervals.size(); at += block) {
    const size_t count = std::min(block, intervals.size() - at);
    // The cursor starts over with each block while binning keeps its state across them, so a bin
    // may begin in one block and end in a later one.
    size_t next = 0;
    uint32_t completed = 0;
    while (binning.NextBin(intervals.data() + at, count, &next, &completed)) bins.push_back(completed);
  }
  return bins;
}

struct Stream {
  const char* name;
  std::vector<uint32_t> intervals;
};

std::vector<Stream> Streams() {
  std::mt19937 random(7);
  std::vector<Stream> s;
  std::exponential_distribution<double> mean20(1.0 / 20);
  Stream poisson{"poisson", {}};
  for (int i = 0; i < 200000; ++i) poisson.intervals.push_back(static_cast<uint32_t>(mean20(random)));
  s.push_back(poisson);
  // Bursts of photons on the same tick between long gaps.
  Stream bursts{"bursts", {}};
  for (int i = 0; i < 100000; ++i) bursts.intervals.push_back(i % 97 == 0 ? 50000u + random() % 70000 : random() % 2);
  s.push_back(bursts);
  Stream huge{"huge", {}};
  for (int i = 0; i < 5000; ++i) huge.intervals.push_back(i % 3 ? static_cast<uint32_t>(random()) : 1u);
  s.push_back(huge);
  return s;
}

TEST(PhotonBinningRuns, SameBinsAsPhotonByPhoton) {
  for (const Stream& stream : Streams()) {
    uint64_t total = 0;
    for (uint32_t d : stream.intervals) total += d;
    for (uint64_t width : {1ull, 7ull, 100ull, 2000ull, 20000ull, 3000000ull, 10000000000ull}) {
      // The huge stream spans about 7e12 ticks, so of these widths it runs only with 3000000
      // (about 2.4 million bins) and the largest.
      if (total / width > 4000000) continue;  // keeps the bin lists short
      const std::vector<uint32_t> plain = BinsOneByOne(stream.intervals, width);
      for (size_t block : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{1000}, size_t{32768}}) {
        ASSERT_EQ(BinsInBlocks(stream.intervals, width, block), plain)
            << stream.name << " width " << width << " block " << block;
      }
    }
  }
}

struct Layout {
  uint32_t bins, bits;
};

// Every value below 2^24 (exact in single precision) counts in the bin whose
// edges enclose it, whether it is counted by value or by its float form.
TEST(HistogramFill, CountsEveryValueInTheBinOfItsEdges) {
  for (const Layout& c : {Layout{200, 28}, Layout{200, 31}, Layout{50, 31}, Layout{1000, 31}, Layout{10000, 28}}) {
    LogHistogram h;
    ASSERT_EQ(h.SetSize(c.bins, c.bits), S_OK);
    const auto& e = h.Edges();
    std::vector<uint32_t> values;
    for (uint32_t v = 0; v < 5000; ++v) values.push_back(v);
    for (uint32_t i = 1; i < c.bins; ++i) {
      const double edge = e[i];
      if (edge >= (1u << 24)) break;
      for (int d = -1; d <= 1; ++d) values.push_back(static_cast<uint32_t>(edge) + d);
    }
    std::mt19937 random(c.bins);
    for (int i = 0; i < 20000; ++i) values.push_back(random() % (1u << (5 + i % 20)));
    h.Fill(values.data(), values.size());

    std::vector<uint64_t> expected(c.bins, 0);
    for (uint32_t v : values) {
      // upper_bound finds the first edge above v, and the bin before it holds v. A value equal to
      // an edge counts in the upper bin: between edges 4 and 8, 4 is in and 8 is out.
      ++expected[static_cast<size_t>(std::upper_bound(e.begin(), e.end(), double(v)) - e.begin()) - 1];
    }
    std::vector<double> pos(c.bins - 2), val(c.bins - 2);
    h.ReadOut(1.0, pos.data(), val.data(), c.bins - 2);
    for (uint32_t i = 0; i + 2 < c.bins; ++i) {
      // The read-out leaves out the first and the last bin, hence i + 1, and divides the count by
      // the bin width.
      ASSERT_EQ(val[i], static_cast<double>(expected[i + 1]) / (e[i + 2] - e[i + 1]))
          << c.bins << " bins, " << c.bits << " bits, bin " << i + 1;
    }
  }
}

}  // namespace
}  // namespace correlix_binning_fill_test
