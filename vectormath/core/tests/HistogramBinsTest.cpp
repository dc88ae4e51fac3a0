// The eight-a-step bin finder against the plain loop on the same elements.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "vectormath/core/HistogramBins.h"
#include "vectormath/core/VectorArithmetic.h"

namespace HistogramBinsTests {
namespace {

using vectormath::BinRange;

// Builds the range that the bin functions take: the low edge, the bins per unit, the bin count as
// a double, and the count again as the spare slot's index. RangeOf(0, 10, 5) gives 0, 0.5, 5.0 and
// 5.
BinRange RangeOf(float minimum, float maximum, int32_t elements) {
  const double low = minimum;
  // The width is taken in double: for -3e38 to 3e38 it is 6e38, which a float cannot hold.
  return {low, static_cast<double>(elements) / (static_cast<double>(maximum) - low), static_cast<double>(elements),
          elements};
}

TEST(HistogramBins, TheWideFormFindsThePlainLoopsBinsForEveryKindOfElement) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float denormal = std::numeric_limits<float>::denorm_min();
  // Edges, outliers and values that round onto a bin boundary.
  const std::vector<float> special = {0.0f,  -0.0f, 9.99f, 10.0f,     25.0f,     -1.0f,     2.1f,   nan,
                                      -nan,  inf,   -inf,  3e38f,     -3e38f,    denormal,  -denormal,
                                      1.9999999f, 2.0f, 2.0000002f, 7.9999995f, 0.99999994f, 4096.0f, 4095.999f};
  std::vector<float> values;
  std::vector<uint8_t> mask;
  for (int i = 0; i < 3000; ++i) {
    // The 22 special values come first, then scattered ones from about -2000 to 12286. The
    // unsigned product wraps in a defined way, so the values are the same in every run.
    values.push_back(i < static_cast<int>(special.size()) ? special[i]
                                                          : static_cast<float>((i * 2654435761u) % 100003) / 7.0f -
                                                                2000.0f);
    // Every fifth element is unmasked, and some set ones carry 0x80, which a test of the low bit
    // or a comparison with 1 would miss. The first condition wins: index 8 meets both and gets 0.
    mask.push_back(static_cast<uint8_t>((i % 5 == 3) ? 0 : (i % 7 == 1 ? 0x80 : 1)));
  }
  // The narrow range lies between two neighbouring floats, which makes its scale very large; the
  // last case puts the spare slot at the highest int32_t.
  struct Case {
    const char* name;
    BinRange range;
  } cases[] = {
      {"ten in five", RangeOf(0, 10, 5)},
      {"one bin", RangeOf(-1, 1, 1)},
      {"bench-like", RangeOf(0, 4096, 256)},
      {"odd range", RangeOf(-1234.5f, 987.25f, 97)},
      {"narrow range", RangeOf(2.0f, 2.0000002f, 65536)},
      {"many bins", RangeOf(-3e38f, 3e38f, 2147483647)},
  };
  int compared = 0;
  for (const Case& c : cases) {
    // Lengths around the step of eight, and starts off the alignment.
    for (int32_t count : {0, 1, 7, 8, 9, 15, 16, 17, 1023, 1024, 2999}) {
      for (int32_t start : {0, 1, 3}) {
        // Shortens the run to the 3000 values: 2999 from start 3 becomes 2997.
        const int32_t n = count + start <= 3000 ? count : 3000 - start;
        // One slot more than needed, filled with -7, which is no bin index, serves as a guard
        // behind the output.
        std::vector<int32_t> plain(n + 1, -7), wide(n + 1, -7);
        vectormath::HistogramBinsPlain(c.range, n, values.data() + start, mask.data() + start, plain.data());
        if (!vectormath::HistogramBinsWide(c.range, n, values.data() + start, mask.data() + start, wide.data()))
          GTEST_SKIP() << "the processor has no AVX2";
        ASSERT_EQ(wide, plain) << c.name << " count " << n << " start " << start;
        // Checked apart from the comparison, which would also pass if both forms wrote the same
        // value there.
        EXPECT_EQ(wide[n], -7) << "wrote past the end";
        ++compared;
      }
    }
  }
  // Six ranges, eleven lengths and three starts make 198 comparisons; the count fails if a loop is
  // cut short.
  EXPECT_EQ(compared, 6 * 11 * 3);
}

TEST(HistogramBins, ThePlainLoopClampsOutliersAndGivesUnmaskedElementsTheSpareSlot) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> values = {9.99f, 10, 25, -1, 0, 2.1f, nan, 3e38f, -3e38f, 4.0f};
  const std::vector<uint8_t> mask = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  // With 0.5 bins per unit, 9.99 gives 4.995 and so bin 4, and 2.1 gives 1.05 and so bin 1. 10
  // would give 5 and is held at 4. The last value, 4.0, would fall in bin 2 but is unmasked, so it
  // gets the spare index 5.
  const std::vector<int32_t> expected = {4, 4, 4, 0, 0, 1, 0, 4, 0, 5};
  // The plain form is checked first, so its result is still tested on a processor where the wide
  // form declines and the loop moves on.
  for (bool wide : {false, true}) {
    std::vector<int32_t> bins(values.size(), -1);
    if (wide) {
      // Ten elements: one step of eight and a tail of two.
      if (!vectormath::HistogramBinsWide(RangeOf(0, 10, 5), 10, values.data(), mask.data(), bins.data())) continue;
    } else {
      vectormath::HistogramBinsPlain(RangeOf(0, 10, 5), 10, values.data(), mask.data(), bins.data());
    }
    EXPECT_EQ(bins, expected) << (wide ? "wide" : "plain");
  }
}

// Counts of the plain loop's bins, slot by slot (the spare slot last).
std::vector<int64_t> PlainCounts(const BinRange& range, int32_t n, const float* values, const uint8_t* mask) {
  std::vector<int32_t> bins(n);
  vectormath::HistogramBinsPlain(range, n, values, mask, bins.data());
  // One slot per bin and one for the spare. The access by at() throws on an index outside them, a
  // negative one included.
  std::vector<int64_t> counts(static_cast<size_t>(range.spare) + 1, 0);
  for (int32_t bin : bins) ++counts.at(bin);
  return counts;
}

TEST(HistogramBins, TheWideCounterCountsThePlainLoopsBinsAndTheHistogramKeepsThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> values = {0.0f, -0.0f, nan, -nan, inf, -inf, 3e38f, -3e38f, 4096.0f, 4095.999f, 2.0f, 9.99f};
  std::vector<uint8_t> mask(values.size(), 1);
  // Runs of equal bins beside scattered ones, so neighbours share counters.
  for (int i = 0; values.size() < 40000; ++i) {
    // Two of three values change only every 16 steps, which makes the runs; every third is
    // scattered.
    values.push_back(i % 3 ? static_cast<float>((i / 16) % 4096)
                           : static_cast<float>((i * 2654435761u) % 100003) / 7.0f - 2000.0f);
    mask.push_back(static_cast<uint8_t>(i % 5 == 3 ? 0 : (i % 7 == 1 ? 0x80 : 1)));
  }
  // Memory grows with the bin count here, nine tables of spare + 1 slots, so the ranges stay at
  // 65536 bins or fewer.
  struct Case {
    const char* name;
    BinRange range;
  } cases[] = {
      {"one bin", RangeOf(-1, 1, 1)},
      {"bench-like", RangeOf(0, 4096, 256)},
      {"odd range", RangeOf(-1234.5f, 987.25f, 97)},
      {"narrow range", RangeOf(2.0f, 2.0000002f, 65536)},
  };
  for (const Case& c : cases) {
    const size_t stride = static_cast<size_t>(c.range.spare) + 1;
    for (int32_t count : {0, 1, 7, 8, 9, 17, 1023, 39990}) {
      for (int32_t start : {0, 3}) {
        // Eight tables with a guard table after them; counts add to what is there.
        std::vector<int32_t> tables(9 * stride, 1);
        if (!vectormath::HistogramCountWide(c.range, count, values.data() + start, mask.data() + start,
                                            tables.data(), stride))
          GTEST_SKIP() << "the processor has no AVX2";
        const std::vector<int64_t> expected = PlainCounts(c.range, count, values.data() + start, mask.data() + start);
        // Only the sum over the eight tables is compared, less the 1 each slot started with; which
        // table an element lands in is left open. The spare slot is part of the comparison.
        std::vector<int64_t> counted(stride, 0);
        for (size_t table = 0; table < 8; ++table)
          for (size_t slot = 0; slot < stride; ++slot) counted[slot] += tables[table * stride + slot] - 1;
        ASSERT_EQ(counted, expected) << c.name << " count " << count << " start " << start;
        EXPECT_EQ(std::vector<int32_t>(tables.begin() + 8 * stride, tables.end()), std::vector<int32_t>(stride, 1))
            << "counted past the tables";
      }
    }
    // The whole histogram, which counts through the tables for long arrays.
    const int32_t n = static_cast<int32_t>(values.size());
    const float minimum = static_cast<float>(c.range.low);
    // Dividing the bin count by the scale gives the width back, so this recovers the upper edge.
    const float maximum = static_cast<float>(c.range.low + c.range.last / c.range.scale);
    // Rebuilt from the rounded floats, so the expected counts use exactly the bounds that
    // Histogram receives.
    const BinRange range = RangeOf(minimum, maximum, c.range.spare);
    // Has one slot beyond the bins passed to Histogram. It must stay 0, which shows that unmasked
    // elements do not leak into the output.
    std::vector<int32_t> histogram(stride, 0);
    vectormath::Histogram(n, values.data(), mask.data(), minimum, maximum, c.range.spare, histogram.data());
    std::vector<int64_t> expected = PlainCounts(range, n, values.data(), mask.data());
    expected.back() = 0;  // the spare slot is not reported
    EXPECT_EQ(std::vector<int64_t>(histogram.begin(), histogram.end()), expected) << c.name;
  }
}

}  // namespace
}  // namespace HistogramBinsTests
