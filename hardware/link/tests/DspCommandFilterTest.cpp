/*
 * Tests the two stages that thin out commands. The filter decides by a mode set per command id
 * whether a command goes on to its sink, is held back or is dropped; here the sink only records
 * what arrives. The output queue merges repeated commands that are still waiting. Multi-part
 * commands, whose parts are numbered from 0, get the most attention, since both stages must treat
 * the parts as one unit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hardware/link/DspCommandFilter.h"
#include "hardware/link/DspOutputQueue.h"

using namespace yrel::hardware;

namespace {

DspCommand Part(int id, int number, int32_t value) {
  DspCommand c(id, number);
  c.SetParameter(0, value);
  return c;
}

class FilterTest : public ::testing::Test {
 protected:
  std::vector<DspCommand> sent;
  // The sink captures the fixture and appends to sent, so sent is declared first: it exists before
  // the filter and outlives it. Returning true reports each command as sent.
  DspCommandFilter filter{[this](const DspCommand& c, bool) {
    sent.push_back(c);
    return true;
  }};
  // Packs part number and value into one integer, so part 1 with value 9 reads as 109.
  std::vector<int> SentValues() const {
    std::vector<int> v;
    for (const auto& c : sent) v.push_back(c.Number() * 100 + c.Parameter(0));
    return v;
  }
};

// The third pass changes only part 1, from 5 to 9. Part 0 is unchanged and held back at first, yet
// it must go out ahead of part 1, so all seven parts arrive in order.
TEST_F(FilterTest, SendIfChangedResendsTheWholeSequenceOnceOnePartDiffers) {
  ASSERT_TRUE(filter.SetMode(C_PREP_SCAN_POSITIONING, DspCommandFilter::kSendIfChanged));
  auto field = [&](int stepY) {
    for (int n = 0; n < 7; ++n) ASSERT_TRUE(filter.Send(Part(C_PREP_SCAN_POSITIONING, n, n == 1 ? stepY : n)));
  };
  field(5);
  EXPECT_EQ(sent.size(), 7u);
  sent.clear();
  field(5);
  EXPECT_TRUE(sent.empty());
  field(9);
  EXPECT_EQ(SentValues(), (std::vector<int>{0, 109, 202, 303, 404, 505, 606}));
}

TEST_F(FilterTest, SendIfChangedRefusesPartsOutOfOrder) {
  filter.SetMode(C_SET_ANGLE_ROT, DspCommandFilter::kSendIfChanged);
  filter.Send(Part(C_SET_ANGLE_ROT, 0, 1));
  filter.Send(Part(C_SET_ANGLE_ROT, 1, 1));
  sent.clear();
  EXPECT_TRUE(filter.Send(Part(C_SET_ANGLE_ROT, 0, 1)));  // unchanged: held back
  // Part 2 straight after part 0 skips part 1, so it is refused and nothing reaches the sink.
  EXPECT_FALSE(filter.Send(Part(C_SET_ANGLE_ROT, 2, 1)));
  EXPECT_TRUE(sent.empty());
}

// Both modes hold commands until the mode changes. The cases use different ids because the filter
// lives on between passes; only sent is cleared.
TEST_F(FilterTest, RecordAndDeferFlushOnTheSwitchBack) {
  struct Case {
    int fromMode;
    std::vector<int> expected;
  } cases[] = {
      {DspCommandFilter::kRecord, {7}},         // only the newest value
      {DspCommandFilter::kDefer, {5, 6, 7}},    // every command in order
  };
  for (const auto& c : cases) {
    sent.clear();
    const int id = c.fromMode == DspCommandFilter::kRecord ? C_SET_USER_DAC : C_SW_EVENT;
    ASSERT_TRUE(filter.SetMode(id, c.fromMode));
    for (int v : {5, 6, 7}) filter.Send(Part(id, 0, v));
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(filter.SetMode(id, DspCommandFilter::kSendAndRecord));
    EXPECT_EQ(SentValues(), c.expected);
  }
}

// Dropping still reports success, so a caller cannot tell it from sending.
TEST_F(FilterTest, DropModeAcceptsAndSendsNothingAndModesOutsideTheTableAreRefused) {
  filter.SetMode(C_SET_USER_DAC, DspCommandFilter::kDrop);
  EXPECT_TRUE(filter.Send(Part(C_SET_USER_DAC, 0, 1)));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(filter.SetMode(1024, 1));
  EXPECT_FALSE(filter.SetMode(-1, 1));
}

// The ten speed commands shrink to one holding 9, between the two DAC commands, which were
// appended without coalescing.
TEST(DspOutputQueue, RepeatedCoalescingCommandLeavesOneCopyWithTheNewestValues) {
  DspOutputQueue queue;
  queue.Append(Part(C_SET_USER_DAC, 0, 1), false);
  for (int v = 0; v < 10; ++v) EXPECT_TRUE(queue.Append(Part(C_SET_SCAN_SPEED, 0, v), true));
  queue.Append(Part(C_SET_USER_DAC, 0, 2), false);
  ASSERT_EQ(queue.Count(), 3);
  DspCommand out[3];
  queue.Pop(out, 3);
  EXPECT_EQ(out[1].Id(), C_SET_SCAN_SPEED);
  EXPECT_EQ(out[1].Parameter(0), 9);
}

// Values 10 and 11 stay queued until part 1 with 21 completes the new pair; then the old pair goes
// and the count falls from 3 to 2.
TEST(DspOutputQueue, MultiPartGroupsMergeOnlyWhenTheLastPartArrives) {
  DspOutputQueue queue;
  for (int n = 0; n < 2; ++n) queue.Append(Part(C_SET_ANGLE_ROT, n, 10 + n), true);
  EXPECT_TRUE(queue.Append(Part(C_SET_ANGLE_ROT, 0, 20), true));
  EXPECT_EQ(queue.Count(), 3);  // part 0 alone is not a complete group of two
  EXPECT_TRUE(queue.Append(Part(C_SET_ANGLE_ROT, 1, 21), true));
  ASSERT_EQ(queue.Count(), 2);
  DspCommand out[2];
  queue.Pop(out, 2);
  EXPECT_EQ(out[0].Parameter(0), 20);
  EXPECT_EQ(out[1].Parameter(0), 21);
}

// A false result does not mean the command was left out: part 2 is still counted.
TEST(DspOutputQueue, AGroupOutOfOrderIsRefusedButStaysQueued) {
  DspOutputQueue queue;
  queue.Append(Part(C_SET_BASE_LINE, 0, 1), true);
  EXPECT_FALSE(queue.Append(Part(C_SET_BASE_LINE, 2, 1), true));
  EXPECT_EQ(queue.Count(), 2);
}

}  // namespace
