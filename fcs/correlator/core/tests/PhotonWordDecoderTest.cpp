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

TEST(PhotonWordDecoder, BothChannelsAtOnceEqualOneChannelAtATime) {
  const auto words = testing::PhotonGenerator::Encode(testing::PhotonGenerator::Poisson(3e6, 0.005, 20e6, 5),
                                                      testing::PhotonGenerator::Poisson(5e5, 0.005, 20e6, 6));
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  PhotonWordDecoder one, both;
  // Two blocks, so the remainders carry over in both.
  for (size_t from : {size_t{0}, words.size() / 3}) {
    const size_t count = from == 0 ? words.size() / 3 : words.size() - from;
    const uint32_t* out[2] = {};
    uint32_t n[2] = {};
    both.DecodeBytesBoth(bytes.data() + 2 * from, count, out, n);
    for (int ch = 1; ch <= 2; ++ch) {
      uint32_t m = 0;
      const uint32_t* want = one.DecodeBytes(bytes.data() + 2 * from, count, ch, &m);
      ASSERT_EQ(n[ch - 1], m) << "channel " << ch;
      EXPECT_EQ(std::vector<uint32_t>(out[ch - 1], out[ch - 1] + n[ch - 1] + 1), std::vector<uint32_t>(want, want + m + 1))
          << "channel " << ch;
      EXPECT_EQ(both.Remainder(ch), one.Remainder(ch));
    }
  }
}

}  // namespace
}  // namespace correlix
