/*
 * Checks PhotonWordDecoder, which turns 16-bit photon words into tick intervals between the
 * photons of one channel, against hand-worked words, generated photons and a word-by-word loop. A
 * word carries a gap T in its low byte and four slots with a bit per channel in its high byte.
 * Ticks after a channel's last photon stay in the decoder as that channel's remainder and go into
 * its next interval. Blocks are therefore fed in stream order, and ways of decoding that are
 * compared over several blocks get a decoder each.
 */
#include "fcs/correlator/core/PhotonWordDecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace {

// T has to stay within 0..255, or it runs into the pattern bits. Slot s of channel ch is bit 2 * s
// + ch - 1 of the pattern.
uint16_t Word(int t, int pattern) { return static_cast<uint16_t>(t | (pattern << 8)); }

// The expected numbers follow from a photon in slot s lying T + s ticks into its word and the word
// lasting T + 3. With T = 5 and photons in slots 0 and 2 the intervals are 5 and 2, and 8 - 7 = 1
// tick remains.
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
  // The element behind the last interval repeats the remainder, so index n must be readable even
  // when n is 0.
  EXPECT_EQ(out[n], c.remainder);
}

// In RemainderCarriesAcrossWords the first photon leaves 3 ticks of its word, the empty word adds
// 9 + 3 = 12, and the next photon sits 2 + 1 ticks into the third word: 18 in all, with 2 left
// over.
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
  // The first block leaves 20 + 3 = 23 ticks, and the photon comes 2 ticks into the second. After
  // Reset the same word gives just 2.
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
  // One decoder reads the same words for both channels in turn. This works because remainders are
  // kept per channel: what channel 1 leaves must not lengthen the first interval of channel 2.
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
    // The byte interface takes the low byte of a word first, so T comes before the pattern.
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
      // A count mismatch has to end the test here, because the next check reads m + 1 elements
      // from both buffers, the last one being the remainder.
      ASSERT_EQ(n[ch - 1], m) << "channel " << ch;
      EXPECT_EQ(std::vector<uint32_t>(out[ch - 1], out[ch - 1] + n[ch - 1] + 1), std::vector<uint32_t>(want, want + m + 1))
          << "channel " << ch;
      EXPECT_EQ(both.Remainder(ch), one.Remainder(ch));
    }
  }
}

struct PlainCase {
  const char* name;
  double photonShare;        // chance of a photon per slot and channel
  int minT, maxT;            // T runs over minT .. maxT
  std::vector<size_t> blocks;  // words per block, in order
  size_t parts;                // for the decoding in parts
};

class DecodeAgainstPlain : public ::testing::TestWithParam<PlainCase> {};

// Both channels at once, each alone and both in parts on several threads
// against the word-by-word loop, over blocks of odd and empty lengths, so
// that the remainders carry over.
TEST_P(DecodeAgainstPlain, IntervalsAndRemaindersEqualTheWordByWordLoop) {
  const PlainCase& c = GetParam();
  std::mt19937 rng(17);
  std::bernoulli_distribution photon(c.photonShare), rare(8 * c.photonShare);
  std::uniform_int_distribution<int> t(c.minT, c.maxT);
  // Four decoders, since a decode also advances the remainder: sharing one would add the same
  // block's ticks more than once.
  PhotonWordDecoder plain, both, single, parted;
  uint64_t photons = 0;
  for (size_t words : c.blocks) {
    std::vector<uint8_t> bytes(2 * words);
    for (size_t i = 0; i < words; ++i) {
      int pattern = 0;
      if (c.photonShare >= 0.01) {
        for (int bit = 0; bit < 8; ++bit) pattern |= photon(rng) << bit;
      } else if (rare(rng)) {
        pattern = 1 << (rng() % 8);  // one draw a word for rare photons
      }
      bytes[2 * i] = static_cast<uint8_t>(t(rng));
      bytes[2 * i + 1] = static_cast<uint8_t>(pattern);
    }
    const uint32_t* out[2] = {};
    uint32_t n[2] = {};
    both.DecodeBytesBoth(bytes.data(), words, out, n);
    // In parts, each part on a thread of its own, the parts counted and
    // decoded in reverse order.
    const uint32_t* inParts[2] = {};
    uint32_t partsN[2] = {};
    // The order matters: split the block, count the parts, place them once all counts are in,
    // decode, and join after the last thread has ended. Counting and decoding run backwards to
    // show that neither relies on the part before it having been done.
    parted.Split(bytes.data(), words, c.parts);
    for (size_t k = parted.Parts(); k-- > 0;) parted.CountPart(k);
    parted.Place();
    {
      std::vector<std::thread> threads;
      // k is captured by value because the loop changes it while the threads run; parted is shared
      // by reference.
      for (size_t k = parted.Parts(); k-- > 0;) threads.emplace_back([&parted, k] { parted.DecodePart(k); });
      for (auto& t : threads) t.join();
    }
    parted.Join(inParts, partsN);
    for (int ch = 1; ch <= 2; ++ch) {
      uint32_t m = 0, k = 0;
      const uint32_t* want = plain.DecodeBytesPlain(bytes.data(), words, ch, &m);
      const std::vector<uint32_t> expected(want, want + m + 1);
      const uint32_t* alone = single.DecodeBytes(bytes.data(), words, ch, &k);
      ASSERT_EQ(n[ch - 1], m) << "channel " << ch << ", block of " << words;
      ASSERT_EQ(k, m) << "channel " << ch << ", block of " << words;
      EXPECT_EQ(std::vector<uint32_t>(out[ch - 1], out[ch - 1] + m + 1), expected) << "channel " << ch;
      EXPECT_EQ(std::vector<uint32_t>(alone, alone + m + 1), expected) << "channel " << ch;
      ASSERT_EQ(partsN[ch - 1], m) << "channel " << ch << ", block of " << words;
      EXPECT_EQ(std::vector<uint32_t>(inParts[ch - 1], inParts[ch - 1] + m + 1), expected) << "channel " << ch;
      EXPECT_EQ(parted.Remainder(ch), plain.Remainder(ch));
      EXPECT_EQ(both.Remainder(ch), plain.Remainder(ch));
      photons += m;
    }
  }
  // Guards against a comparison of empty results: a case with a photon share above zero must have
  // produced photons, and one with share zero none.
  EXPECT_EQ(photons > 0, c.photonShare > 0);
}

// In EveryPhotonAndNoGaps a word lasts 3 ticks with photons at 0, 1, 2 and 3, so the intervals
// repeat as 0, 1, 1, 1: slot 3 of one word and slot 0 of the next fall on the same tick.
INSTANTIATE_TEST_SUITE_P(
    Words, DecodeAgainstPlain,
    ::testing::Values(PlainCase{"Dense", 0.6, 0, 255, {1, 7, 8, 9, 17, 4096, 333}, 3},
                      PlainCase{"Sparse", 0.02, 0, 255, {0, 1000, 3, 0, 2049}, 16},
                      PlainCase{"NoPhotons", 0.0, 0, 255, {5, 100}, 4},
                      PlainCase{"EveryPhotonAndNoGaps", 1.0, 0, 0, {64, 1, 15}, 7},
                      // 17 million words of about 256 ticks without a photon:
                      // the remainders pass 2^32 ticks and wrap alike
                      PlainCase{"GapBeyondThirtyTwoBits", 0.0, 250, 255,
                                {1u << 22, 1u << 22, 1u << 22, 1u << 22, 1u << 20}, 5},
                      PlainCase{"MixedBlocks", 0.1, 0, 40, {12345, 0, 1, 2, 3, 8191}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace correlix
