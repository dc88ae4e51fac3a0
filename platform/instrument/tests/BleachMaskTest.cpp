// The bleach region as the unit decodes it from its mask entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/instrument/BleachMask.h"

namespace BleachMaskRows {
namespace {

using yrel::instrument::BleachMask;

// One mask entry: its pairs describe one row, which is repeated for `repeat` rows. An entry with
// repeat and count both 0 ends the mask.
struct Entry {
  int number;
  uint32_t repeat, count;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;  // off, on
};

// Packs each pair with off in the low and on in the high 16 bits, so {2, 4} becomes 0x00040002;
// the header word holds repeat and count the same way. Unused words stay 0. An entry may have at
// most kPairs pairs.
void Send(BleachMask& mask, const Entry& e) {
  uint32_t words[BleachMask::kPairs] = {};
  for (size_t k = 0; k < e.pairs.size(); ++k) words[k] = e.pairs[k].first | e.pairs[k].second << 16;
  mask.Set(e.number, e.repeat | e.count << 16, words);
}

std::string Text(const std::vector<BleachMask::Run>& runs) {
  std::string text;
  for (const BleachMask::Run& r : runs)
    text += std::to_string(r.row) + ":" + std::to_string(r.from) + "-" + std::to_string(r.to) + " ";
  return text;
}

// In the square, entry 0 covers rows 0 and 1, and entry 1 gives rows 2 and 3: 2 off, 4 on, hence
// 2-6 with the end exclusive. In the second case the 3 off count from 3, so the next run is 6-7.
TEST(BleachMaskTest, EntriesGiveTheRunsOfTheirRowsOnceTheMaskIsEnded) {
  const Entry end{0, 0, 0, {}};
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string runs;
    int span;
  } cases[] = {
      {"a square: empty rows, two lit rows, empty rows",
       {{0, 2, 1, {{8, 0}}}, {1, 2, 2, {{2, 4}, {2, 0}}}, {2, 1, 1, {{8, 0}}}, {3, 0, 0, {}}},
       "2:2-6 3:2-6 ",
       2},
      {"two runs in a row, the counts from the previous run's end",
       {{0, 1, 2, {{1, 2}, {3, 1}}}, {1, 0, 0, {}}},
       "0:1-3 0:6-7 ",
       1},
      {"pairs beyond the count are not read", {{0, 1, 1, {{1, 2}, {3, 1}}}, {1, 0, 0, {}}}, "0:1-3 ", 1},
      {"without its end the mask lights nothing", {{0, 1, 1, {{1, 2}}}}, "", 0},
      {"a missing entry lights nothing", {{0, 1, 1, {{1, 2}}}, {2, 0, 0, {}}}, "", 0},
      {"only the end: nothing", {end}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BleachMask mask;
    for (const Entry& e : c.entries) Send(mask, e);
    EXPECT_EQ(Text(mask.Runs()), c.runs);
    EXPECT_EQ(mask.RowSpan(), c.span);
  }
}

TEST(BleachMaskTest, EntryZeroStartsANewMask) {
  BleachMask mask;
  Send(mask, {0, 1, 1, {{0, 4}}});
  Send(mask, {1, 1, 1, {{0, 4}}});
  Send(mask, {2, 0, 0, {}});
  ASSERT_EQ(Text(mask.Runs()), "0:0-4 1:0-4 ");
  // A shorter mask after it: the old second row is gone.
  Send(mask, {0, 1, 1, {{1, 1}}});
  // The end now takes number 1, where the earlier mask had its second row.
  Send(mask, {1, 0, 0, {}});
  EXPECT_EQ(Text(mask.Runs()), "0:1-2 ");
}

}  // namespace
}  // namespace BleachMaskRows
