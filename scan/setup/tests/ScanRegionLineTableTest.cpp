// Region masks compressed into segment tables for the electronics unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/setup/ScanRegionLineTable.h"

namespace {

using Segment = CScanRegionLineTable::Segment;
using Merging = CScanRegionLineTable::Merging;

// A mask of width x height with the given pixels set per row.
struct MaskBits {
  int width, height;
  std::vector<uint8_t> bytes;
  MaskBits(int w, int h) : width(w), height(h), bytes(RegionMaskBytes(w, h), 0) {}
  // Bits go lowest first within a byte, and each row starts on a byte of its own. With a width of
  // 40, Set(10, 1) sets bit 2, value 4, in the second byte of row 1. Nothing checks x, so a caller
  // must keep it below the width or the bit lands in padding or in the next row.
  void Set(int x, int y) { bytes[size_t(y) * RegionMaskRowBytes(width) + size_t(x) / 8] |= uint8_t(1u << (x % 8)); }
  void Row(int y, int from, int to) {
    for (int x = from; x < to; ++x) Set(x, y);
  }
};

// A row that can't be found is recorded as a failure but the caller carries on. The count starts
// at 0 so that the loop has nothing to read through the null pointer if the lookup leaves its
// outputs alone.
std::vector<std::pair<int, int>> RowOf(const CScanRegionLineTable& table, int row, int* repeat = nullptr) {
  const Segment* segments = nullptr;
  int count = 0, repeats = 0;
  EXPECT_TRUE(table.GetRowSegments(row, &segments, &count, &repeats)) << row;
  if (repeat) *repeat = repeats;
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < count; ++i) out.push_back({segments[i].gap, segments[i].run});
  return out;
}

// The mask's top is fixed at 0, so row numbers in the table are row numbers of the mask.
bool Load(CScanRegionLineTable& table, const MaskBits& bits, int x) {
  return table.Set(bits.bytes.data(), bits.bytes.size(), x, 0, bits.width, bits.height, 0, 0);
}

TEST(ScanRegionLineTable, RowsBecomeGapsAndRunsFromTheFramesLeftEdge) {
  struct Case {
    const char* name;
    int width, x, frame;
    std::vector<std::pair<int, int>> runs;  // [from, to) within the mask
    std::vector<std::pair<int, int>> segments;
  };
  // Gaps and runs of a row add up to the frame width, and a pair with run 0 closes a row that ends
  // in a gap. For the first case 10 + 40 = 50, which leaves a gap of 50 up to 100. A run that
  // reaches the frame edge, 60 + 40, gets no closing pair. In the 33-wide mask the set pixel is
  // alone in the fifth byte.
  const std::vector<Case> cases = {
      {"full row at 10", 40, 10, 100, {{0, 40}}, {{10, 40}, {50, 0}}},
      {"two runs", 40, 0, 60, {{2, 5}, {10, 12}}, {{2, 3}, {5, 2}, {48, 0}}},
      {"run to the frame edge", 40, 60, 100, {{0, 40}}, {{60, 40}}},
      {"no set bits", 40, 5, 100, {}, {{100, 0}}},
      {"bits past a width of 33", 33, 0, 50, {{32, 33}}, {{32, 1}, {17, 0}}},
  };
  for (const Case& c : cases) {
    MaskBits bits(c.width, 1);
    for (auto [from, to] : c.runs) bits.Row(0, from, to);
    CScanRegionLineTable table;
    ASSERT_TRUE(Load(table, bits, c.x)) << c.name;
    ASSERT_TRUE(table.Build(c.frame)) << c.name;
    EXPECT_EQ(RowOf(table, 0), c.segments) << c.name;
  }
}

TEST(ScanRegionLineTable, EqualRowsShareAnEntryAndCountForEachRow) {
  MaskBits bits(40, 3);
  bits.Row(0, 0, 10);
  bits.Row(1, 0, 10);
  bits.Row(2, 5, 10);
  CScanRegionLineTable table;
  ASSERT_TRUE(Load(table, bits, 0));
  ASSERT_TRUE(table.Build(40));
  // Rows 0 and 1 both become (0, 10), (30, 0) and share an entry; row 2 is (5, 5), (30, 0).
  EXPECT_EQ(table.EntryCount(), 2);
  int repeat = 0;
  RowOf(table, 1, &repeat);
  EXPECT_EQ(repeat, 2);
  // The total counts segments as the rows use them, not as they are stored: the shared entry's two
  // segments count twice, plus two for row 2, which makes 6.
  EXPECT_EQ(table.TotalSegments(), 2 * 2 + 2);
  const Segment* segments;
  int count, repeats;
  EXPECT_FALSE(table.GetRowSegments(3, &segments, &count, &repeats));
  EXPECT_FALSE(table.GetRowSegments(-1, &segments, &count, &repeats));
}

TEST(ScanRegionLineTable, AnEmptyMaskGivesAnEmptyTable) {
  CScanRegionLineTable table;
  ASSERT_TRUE(table.Set(nullptr, 0, 0, 0, 0, 0, 0, 0));
  // Building from nothing is a success, so a caller has to look at the entry count to see that
  // there is nothing to send.
  EXPECT_TRUE(table.Build(100));
  EXPECT_EQ(table.EntryCount(), 0);
}

// 150 single-sample runs with gaps alternating 1 and 2 samples.
MaskBits ManyRuns(int rows) {
  // Two runs take 5 samples, so they start at 0, 2, 5, 7 and so on up to 372. That gives 75 gaps
  // of 1, 74 gaps of 2 between runs, and a trailing gap of 227 in the 600 samples.
  MaskBits bits(600, rows);
  for (int y = 0; y < rows; ++y) {
    int x = 0;
    for (int run = 0; run < 150; ++run) {
      bits.Set(x, y);
      x += 1 + (run % 2 == 0 ? 1 : 2);
    }
  }
  return bits;
}

TEST(ScanRegionLineTable, AnOverfullScanRowMergesItsSmallestGapsFirst) {
  const MaskBits bits = ManyRuns(1);
  CScanRegionLineTable table;
  ASSERT_TRUE(Load(table, bits, 0));
  ASSERT_TRUE(table.Build(600));
  const auto row = RowOf(table, 0);
  // 150 runs and the trailing gap make 151 segments. Merging a gap joins two runs and saves one
  // segment, so 51 merges bring the row down to 100.
  ASSERT_EQ(row.size(), 100u);
  // Only gaps of 1 were merged: 51 of the 75, first ones first, so the
  // first 51 pairs became runs of 3 and every later gap is as it was.
  EXPECT_EQ(row[0], std::make_pair(0, 3));
  EXPECT_EQ(row[1], std::make_pair(2, 3));
  int covered = 0, ones = 0, twos = 0;
  for (auto [gap, run] : row) {
    // The test on run leaves the trailing gap out of both counts.
    if (run > 0 && gap == 1) ++ones;
    if (run > 0 && gap == 2) ++twos;
    covered += gap + run;
  }
  EXPECT_EQ(ones, 75 - 51) << "the last gaps of 1 stay";
  EXPECT_EQ(twos, 74) << "no gap of 2 was merged";
  EXPECT_EQ(covered, 600) << "the row still spans the frame";
}

TEST(ScanRegionLineTable, TheTableLimitMergesOverAllRowsAndRepeatsCount) {
  // 90 rows of 92 segments (91 runs and the trailing gap): 8280 in all.
  MaskBits bits(400, 90);
  // Shifting odd rows by one pixel keeps neighbouring rows different. At 92 segments a row stays
  // under the limit of 100 per row, so the limit on the whole table is what forces the merging.
  for (int y = 0; y < 90; ++y)
    for (int k = 0; k < 91; ++k) bits.Set(k * 4 + (y % 2), y);
  CScanRegionLineTable table;
  ASSERT_TRUE(Load(table, bits, 0));
  ASSERT_TRUE(table.Build(400));
  EXPECT_LE(table.TotalSegments(), CScanRegionLineTable::kMaxSegments);
  // Exactly 88 of the 8280 segments have to go, one at a time. If the 45 even rows shared an
  // entry, a merge there would remove 45 at once and the total would step from 8280 to 8235 to
  // 8190.
  EXPECT_EQ(table.TotalSegments(), 8192);
}

TEST(ScanRegionLineTable, ABleachMaskThatNeedsMergingIsRefused) {
  const MaskBits bits = ManyRuns(1);
  CScanRegionLineTable table;
  ASSERT_TRUE(Load(table, bits, 0));
  // The row needs 151 segments, and refusing must leave no partly built table behind.
  EXPECT_FALSE(table.Build(600, Merging::kRefused));
  EXPECT_FALSE(table.IsBuilt());
  EXPECT_EQ(table.EntryCount(), 0) << "nothing to send";
  // Within the limits a bleach mask is taken as it is.
  MaskBits few(40, 2);
  few.Row(0, 3, 9);
  // The same table object is loaded again, so a refusal must not outlast the next mask.
  ASSERT_TRUE(Load(table, few, 0));
  EXPECT_TRUE(table.Build(40, Merging::kRefused));
}

TEST(ScanRegionLineTable, ANoisyFullFrameMaskIsBroughtWithinTheLimits) {
  MaskBits bits(2048, 2048);
  // A fixed seed gives the same noise on each run. About half the pixels are set, so a row has
  // roughly 512 runs, and 8192 segments over 2048 rows leave 4 a row on average: both limits have
  // to act.
  std::mt19937 random(7);
  for (uint8_t& byte : bits.bytes) byte = uint8_t(random());
  CScanRegionLineTable table;
  ASSERT_TRUE(Load(table, bits, 0));
  ASSERT_TRUE(table.Build(2048));
  EXPECT_LE(table.TotalSegments(), CScanRegionLineTable::kMaxSegments);
  for (int row = 0; row < 2048; row += 511) {
    const auto segments = RowOf(table, row);
    EXPECT_LE(segments.size(), 100u);
    int covered = 0;
    for (auto [gap, run] : segments) covered += gap + run;
    EXPECT_EQ(covered, 2048) << row;
  }
}

}  // namespace
