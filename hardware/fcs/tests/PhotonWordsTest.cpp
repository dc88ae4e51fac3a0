// Taking photon words up to a phase's end and counting their photons.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "hardware/fcs/PhotonWords.h"

namespace yrel::hardware {
namespace {

// Builds a word of t + 3 ticks with the slot pattern in the high byte: Word(5, 0x02) is 0x0205 and
// lasts 8 ticks.
uint16_t Word(int t, int pattern = 0) { return uint16_t(t | pattern << 8); }

// Words are never split, so the ticks taken may pass the limit: with 4 missing, the first word's 3
// are too few and the second brings 16. Nothing missing takes no word, and a limit beyond the
// block takes all 277 ticks.
TEST(PhotonWords, TheWordThatReachesTheLimitIsTheLastOneTaken) {
  // Words of 3, 13 and 258 ticks.
  const std::vector<uint16_t> words = {Word(0), Word(10), Word(255), Word(0)};
  struct Case {
    int64_t missing;
    size_t words;
    int64_t ticks;
  } cases[] = {
      {0, 0, 0}, {-5, 0, 0}, {1, 1, 3}, {3, 1, 3}, {4, 2, 16}, {16, 2, 16}, {17, 3, 274}, {10000, 4, 277},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    const FcsConsumed taken = ConsumeWords(words.data(), words.size(), c.missing);
    EXPECT_EQ(taken.words, c.words);
    EXPECT_EQ(taken.ticks, c.ticks);
  }
}

TEST(PhotonWords, StridesGiveWhatWordByWordGives) {
  std::vector<uint16_t> words(5000);
  // 37 is odd, so i * 37 runs through all 256 tick values before it repeats.
  for (size_t i = 0; i < words.size(); ++i) words[i] = Word(int((i * 37) % 256), int(i % 7));
  int64_t total = 0;
  for (uint16_t w : words) total += (w & 0xFF) + 3;
  // The limits around `total` make the end fall on the very last word or just behind it.
  for (int64_t missing : {int64_t(1), int64_t(60000), int64_t(130000), total - 1, total, total + 1,
                          int64_t(1) << 40}) {
    SCOPED_TRACE(missing);
    size_t n = 0;
    int64_t ticks = 0;
    while (n < words.size() && ticks < std::min<int64_t>(missing, int64_t(1) << 31)) ticks += (words[n++] & 0xFF) + 3;
    const FcsConsumed taken = ConsumeWords(words.data(), words.size(), missing);
    EXPECT_EQ(taken.words, n);
    EXPECT_EQ(taken.ticks, ticks);
  }
}

// 0xFF holds four photons for each channel; 0x54 sets bits 2, 4 and 6, three photons of channel 1
// alone.
TEST(PhotonWords, PhotonsAreCountedPerChannelAndTriggersByTheirChannel) {
  // Channel 1 on the even slot bits, channel 2 on the odd ones.
  const std::vector<uint16_t> words = {Word(5, 0x01), Word(5, 0x02), Word(5, 0xFF), Word(5, 0x54), Word(5, 0)};
  uint64_t one = 0, two = 0;
  CountPhotons(words.data(), words.size(), &one, &two);
  EXPECT_EQ(one, 1u + 4 + 3);
  EXPECT_EQ(two, 1u + 4);
  EXPECT_EQ(FindTrigger(words.data(), words.size(), 1), 0u);
  EXPECT_EQ(FindTrigger(words.data(), words.size(), 2), 1u);
  // The index counts from the pointer passed in, and the word count itself, here 2, means that no
  // trigger was found.
  EXPECT_EQ(FindTrigger(words.data() + 3, 2, 2), 2u) << "none";
}

}  // namespace
}  // namespace yrel::hardware
