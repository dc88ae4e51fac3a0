#include "fcs/correlator/core/PhotonWordDecoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace {

uint16_t Word(int t, int pattern) { return static_cast<uint16_t>(t | (pattern << 8)); }

struct DecodeCase {
  const char* name;
  std::vector<uint16_t> words;
  int channel;
  std::vector<uint32_t> intervals;
  uint32_t remainder;
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, YieldsTheIntervalsAndCarriesTheRemainder) {
  const DecodeCase& c = GetParam();
  PhotonWordDecoder decoder;
  uint32_t n = 0;
  const uint32_t* out = decoder.Decode(c.words.data(), c.words.size(), c.channel, &n);
  EXPECT_EQ(std::vector<uint32_t>(out, out + n), c.intervals);
  EXPECT_EQ(decoder.Remainder(c.channel), c.remainder);
  EXPECT_EQ(out[n], c.remainder);
}

INSTANTIATE_TEST_SUITE_P(
    Words, DecodeTable,
    ::testing::Values(
        DecodeCase{"EmptyWordAddsTPlusThree", {Word(10, 0)}, 1, {}, 13},
        DecodeCase{"SlotsZeroAndTwo", {Word(5, 0b00010001)}, 1, {5, 2}, 1},
        DecodeCase{"ChannelTwoOnOddBits", {Word(5, 0b00100010)}, 2, {5, 2}, 1},
        DecodeCase{"OtherChannelIgnored", {Word(5, 0b00100010)}, 1, {}, 8},
        DecodeCase{"AllFourSlots", {Word(1, 0b01010101)}, 1, {1, 1, 1, 1}, 0},
        DecodeCase{"LastSlotOnlyLeavesNoRemainder", {Word(7, 0b01000000)}, 1, {10}, 0},
        DecodeCase{"RemainderCarriesAcrossWords", {Word(4, 0b00000001), Word(9, 0), Word(2, 0b00000100)}, 1,
                   {4, 3 + 12 + 2 + 1}, 2},
        DecodeCase{"BothChannelsSameSlot", {Word(3, 0b00000011), Word(1, 0b00000011)}, 2, {3, 4}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhotonWordDecoder, RemainderCarriesAcrossBlocksUntilReset) {
  PhotonWordDecoder decoder;
  uint32_t n = 0;
  const uint16_t first[] = {Word(20, 0)};
  decoder.Decode(first, 1, 1, &n);
  const uint16_t second[] = {Word(2, 0b00000001)};
  const uint32_t* out = decoder.Decode(second, 1, 1, &n);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(out[0], 25u);
  decoder.Reset();
  out = decoder.Decode(second, 1, 1, &n);
  EXPECT_EQ(out[0], 2u);
}

TEST(PhotonWordDecoder, EncodedGeneratorPhotonsDecodeToTheirIntervals) {
  const auto c1 = testing::PhotonGenerator::Poisson(2e6, 0.01, 20e6, 3);
  const auto c2 = testing::PhotonGenerator::Poisson(1e5, 0.01, 20e6, 4);
  const auto words = testing::PhotonGenerator::Encode(c1, c2);
  PhotonWordDecoder decoder;
  for (int ch = 1; ch <= 2; ++ch) {
    uint32_t n = 0;
    const uint32_t* out = decoder.Decode(words.data(), words.size(), ch, &n);
    EXPECT_EQ(std::vector<uint32_t>(out, out + n), testing::PhotonGenerator::Intervals(ch == 1 ? c1 : c2));
  }
}

}  // namespace
}  // namespace correlix
