// What the count-rate window shows of a value: its text by display type and
// unit, the level bar's segments and the decade edits' coupling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fcs/display/ui/CountRateFormat.h"

namespace {

using namespace count_rate;

// The decimals follow the size of the value before rounding: 99999 in kHz is 99.999, still below
// 100, so it keeps one decimal and rounds up to "100.0", while 150000 gives "150". Correlation has
// three decimals under either unit, and NaN reads "0".
TEST(CountRateFormat, ValueTextsFollowTypeAndUnit) {
  struct Case {
    int type, unit;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {kCountRate, kKHz, 12345, "12.3"},   {kCountRate, kKHz, 5000, "5.00"},  {kCountRate, kKHz, 999, "0.999"},   {kCountRate, kKHz, 150000, "150"},
      {kCountRate, kKHz, 99999, "100.0"},  {kCountRate, kKHz, 1000, "1.00"},   {kCountRate, kHz, 12345.6, "12346"},
      {kCorrelation, kKHz, 1.23456, "1.235"}, {kCorrelation, kHz, 0.5, "0.500"}, {kCountsPerMolecule, kKHz, 2500, "2.50"},
      {kCountRate, kHz, std::nan(""), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.type, c.unit, c.value), c.text) << c.value;
}

TEST(CountRateFormat, DecadeLabelsAndColours) {
  const char* labels[8] = {"1", "10", "100", "1k", "10k", "100k", "1M", "10M"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(DecadeLabel(i), labels[i]);
  EXPECT_STREQ(DecadeLabel(8), "");
  EXPECT_EQ(DecadeColour(0), RGB(47, 239, 0));
  EXPECT_EQ(DecadeColour(3), RGB(191, 191, 0));
  EXPECT_EQ(DecadeColour(6), RGB(239, 47, 0));
}

TEST(CountRateFormat, BarSegmentsFillByDecade) {
  // 5000 Hz over decades 0..7 on 700 pixels: segments 0..2 full, segment 3 to 0.699.
  const RECT inner{10, 0, 710, 20};
  const auto segments = LayoutBar(5000, 0, 7, inner);
  ASSERT_EQ(segments.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(segments[i].rect.left, 10 + 100 * i);
    EXPECT_EQ(segments[i].rect.right, 10 + 100 * (i + 1));
  }
  EXPECT_EQ(segments[0].filled, 100);
  EXPECT_EQ(segments[2].filled, 100);
  // log10(5000) is 3.69897, so segment 3 fills 69.897 of its 100 pixels, truncated to 69; the
  // literal on the next line pins that number apart from the formula.
  EXPECT_EQ(segments[3].filled, static_cast<int>((std::log10(5000.0) - 3) * 100));
  EXPECT_EQ(segments[3].filled, 69);
  EXPECT_EQ(segments[4].filled, 0);
  // Narrower range: decades 3..5.
  const auto narrow = LayoutBar(5000, 3, 5, inner);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0].decade, 3);
  // Two decades share the 700 pixels, 350 each, and 0.69897 * 350 = 244.6 truncates to 244.
  EXPECT_EQ(narrow[0].filled, static_cast<int>((std::log10(5000.0) - 3) * 350));
  EXPECT_EQ(narrow[1].filled, 0);
  EXPECT_TRUE(LayoutBar(5000, 5, 5, inner).empty()) << "start not below end: all button face";
  // log10 gives NaN or minus infinity for these, and converting either to int is undefined, so the
  // layout has to settle them before it computes a fill.
  for (double bad : {-5.0, 0.0, std::nan("")})
    for (const auto& s : LayoutBar(bad, 0, 7, inner)) EXPECT_EQ(s.filled, 0) << bad;
}

TEST(CountRateFormat, DecadeEditsPushEachOther) {
  struct Case {
    bool editedStart;
    int start, end, coupledStart, coupledEnd;
  };
  // The edited value stays and the other gives way until it is one decade off: start 7 against end
  // 7 pushes the end to 8, end 1 against start 3 pulls the start down to 0. Pairs already in order
  // are left alone.
  const Case cases[] = {{true, 7, 7, 7, 8}, {true, 6, 7, 6, 7}, {true, 6, 6, 6, 7}, {true, 3, 7, 3, 7},
                        {false, 2, 2, 1, 2}, {false, 3, 1, 0, 1}, {false, 0, 5, 0, 5}};
  for (const Case& c : cases) {
    int start = c.start, end = c.end;
    // Both functions take the edited value first, hence the swapped arguments.
    if (c.editedStart) CoupleStart(start, end);
    else CoupleEnd(end, start);
    EXPECT_EQ(start, c.coupledStart);
    EXPECT_EQ(end, c.coupledEnd);
  }
}

}  // namespace
