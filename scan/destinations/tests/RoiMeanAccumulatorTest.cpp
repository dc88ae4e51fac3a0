/*
 * Checks the region mean accumulator at two levels: the static line sums against a plain loop, and
 * the regions that gather those sums per channel. Regions are numbered in the order AddRoi accepts
 * them; AddLine then feeds one region and channel, GetMean divides what was gathered, and
 * ResetSums clears the sums but keeps the regions. The random cases use fixed seeds, so a failure
 * repeats.
 */
#include "scan/destinations/RoiMeanAccumulator.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Naive {
  DWORD sum = 0, count = 0;
};

// The reference for the masked sums: bit k % 8 of byte k / 8, lowest bit first, decides whether
// sample k counts. The 0xFFF leaves bytes as they are and cuts words to twelve bits.
template <class T>
Naive NaiveMaskedSum(const std::vector<T>& samples, const std::vector<BYTE>& mask, int n) {
  Naive r;
  for (int k = 0; k < n; ++k) {
    if (mask[k / 8] & (1 << (k % 8))) {
      r.sum += samples[k] & 0xFFF;
      ++r.count;
    }
  }
  return r;
}

TEST(RoiMeanTest, MaskedSumsMatchANaiveLoopOverRandomMasksAndLines) {
  std::mt19937 random(7);
  // The lengths cover an empty line, both sides of a multiple of 16, and 4095, the longest line
  // the sums accept.
  for (int n : {0, 1, 15, 16, 17, 20, 511, 2048, 4095}) {
    // Mask rows are padded to whole 32-bit words, so n = 17 needs 4 bytes; the 4 extra keep the
    // vector from being empty at n = 0.
    std::vector<BYTE> mask((n + 31) / 32 * 4 + 4);
    for (auto& b : mask) b = static_cast<BYTE>(random());
    std::vector<BYTE> eight(n);
    std::vector<WORD> twelve(n);
    for (int k = 0; k < n; ++k) {
      eight[k] = static_cast<BYTE>(random());
      twelve[k] = static_cast<WORD>(random() & 0xFFF);
    }
    // Starting at 1 shows that the call overwrites both results instead of adding to them; for n =
    // 0 they must come back as 0.
    DWORD sum = 1, count = 1;
    ASSERT_TRUE(CRoiMeanAccumulator::SumMaskedLine(sum, count, eight.data(), mask.data(), n, 8));
    const Naive e = NaiveMaskedSum(eight, mask, n);
    EXPECT_EQ(sum, e.sum) << n;
    EXPECT_EQ(count, e.count) << n;
    ASSERT_TRUE(CRoiMeanAccumulator::SumMaskedLine(sum, count, twelve.data(), mask.data(), n, 12));
    const Naive t = NaiveMaskedSum(twelve, mask, n);
    EXPECT_EQ(sum, t.sum) << n;
    EXPECT_EQ(count, t.count) << n;
  }
}

TEST(RoiMeanTest, MaskedSumEdgeCases) {
  // 0x05 sets bits 0 and 2, which picks 5 and 9 and skips 7: sum 14, count 2.
  const BYTE bits02[4] = {0x05, 0, 0, 0};
  const BYTE five[3] = {5, 7, 9};
  DWORD sum = 0, count = 0;
  ASSERT_TRUE(CRoiMeanAccumulator::SumMaskedLine8(sum, count, five, bits02, 3));
  EXPECT_EQ(sum, 14u);
  EXPECT_EQ(count, 2u);
  std::vector<BYTE> white(4096, 255), all(4096 / 8, 0xFF);
  EXPECT_FALSE(CRoiMeanAccumulator::SumMaskedLine8(sum, count, white.data(), all.data(), 4096));
  ASSERT_TRUE(CRoiMeanAccumulator::SumMaskedLine8(sum, count, white.data(), all.data(), 4095));
  EXPECT_EQ(sum, 4095u * 255u);
  EXPECT_EQ(count, 4095u);
  EXPECT_FALSE(CRoiMeanAccumulator::SumMaskedLine(sum, count, five, bits02, 3, 16));
  EXPECT_FALSE(CRoiMeanAccumulator::SumMaskedLine8(sum, count, five, bits02, -1));
  // Words with bits above the twelfth count only their low twelve bits.
  const WORD words[20] = {0xF001, 0x1FFF, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  const BYTE full[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_TRUE(CRoiMeanAccumulator::SumMaskedLine12(sum, count, words, full, 20));
  EXPECT_EQ(count, 20u);
  // 0xF001 counts as 1 and 0x1FFF as 0xFFF; the words 2 to 19 add 189, so the sum is 4285.
  EXPECT_EQ(sum, 1u + 0xFFFu + (2u + 19u) * 18u / 2u);
  DWORD plain = 0;
  const BYTE line[4] = {1, 2, 3, 250};
  ASSERT_TRUE(CRoiMeanAccumulator::SumLine(plain, line, 4, 8));
  EXPECT_EQ(plain, 256u);
  EXPECT_FALSE(CRoiMeanAccumulator::SumLine(plain, line, -1, 8));
  EXPECT_FALSE(CRoiMeanAccumulator::SumLine(plain, line, 4, 10));
}

TEST(RoiMeanTest, BoxesAreCutAtTheLineEndAndPlanesLimitTheRegion) {
  CRoiMeanAccumulator rois;
  // Region 0: columns 10..29, lines 2..3, planes 1..2, every bit set.
  std::vector<BYTE> mask(4 * 2, 0xFF);
  // The arguments run first column, first line, width, height, first plane, last plane, mask.
  // Twenty columns fit one 4-byte mask row, so two lines need 8 bytes.
  ASSERT_TRUE(rois.AddRoi(10, 2, 20, 2, 1, 2, mask.data()));
  // Region 1: whole lines of every plane.
  ASSERT_TRUE(rois.AddRoi(0, 0, 0, 0, 0, 0, nullptr));
  EXPECT_FALSE(rois.AddRoi(-1, 0, 4, 1, 0, 0, nullptr));
  std::vector<BYTE> line(25);
  for (int i = 0; i < 25; ++i) line[i] = static_cast<BYTE>(i);
  const struct {
    int plane, line;
  } lines[] = {{1, 2}, {0, 2}, {1, 5}, {3, 3}};
  for (const auto& l : lines) {
    ASSERT_TRUE(rois.AddLine(0, 1, l.plane, l.line, 25, line.data(), 8));
    ASSERT_TRUE(rois.AddLine(1, 1, l.plane, l.line, 25, line.data(), 8));
  }
  // Only plane 1 line 2 falls inside region 0: columns 10..24 (n = 15).
  EXPECT_DOUBLE_EQ(rois.GetMean(0, 1), (10.0 + 24.0) / 2.0);
  // Region 1 took all four lines, each holding 0 to 24, so its mean stays 12.
  EXPECT_DOUBLE_EQ(rois.GetMean(1, 1), 12.0);
  EXPECT_EQ(rois.GetMean(0, 0), 0.0) << "channel without lines";
  EXPECT_EQ(rois.GetMean(5, 1), 0.0) << "missing region";
  rois.ResetSums();
  EXPECT_EQ(rois.GetMean(1, 1), 0.0);
  // A line outside the box is no error: AddLine still returns TRUE but adds nothing, and the mean
  // of no samples is 0.
  ASSERT_TRUE(rois.AddLine(0, 1, 2, 9, 25, line.data(), 8));
  EXPECT_EQ(rois.GetMean(0, 1), 0.0) << "a region that saw only lines outside its box";
  std::vector<BYTE> tooLong(4096, 1);
  std::vector<BYTE> wide(((4096 + 31) / 32) * 4, 0xFF);
  // A box of 4096 columns is accepted; the length limit takes effect only when a line is summed.
  ASSERT_TRUE(rois.AddRoi(0, 0, 4096, 1, 0, 0, wide.data()));
  EXPECT_FALSE(rois.AddLine(2, 0, 0, 0, 4096, tooLong.data(), 8));
  EXPECT_TRUE(rois.AddLine(2, 0, 0, 0, 4095, tooLong.data(), 8));
  EXPECT_DOUBLE_EQ(rois.GetMean(2, 0), 1.0);
}

TEST(RoiMeanTest, TwelveBitRegionMeansMatchTheReference) {
  std::mt19937 random(11);
  const int width = 37, lines = 5, first = 3;
  // For 37 columns a row takes (37 + 31) / 32 x 4 = 8 bytes.
  const int rowBytes = (width + 31) / 32 * 4;
  std::vector<BYTE> mask(rowBytes * lines);
  for (auto& b : mask) b = static_cast<BYTE>(random());
  CRoiMeanAccumulator rois;
  ASSERT_TRUE(rois.AddRoi(first, 1, width, lines, 0, 0, mask.data()));
  double sum = 0, count = 0;
  for (int y = 0; y < 8; ++y) {
    std::vector<WORD> line(64);
    for (auto& w : line) w = static_cast<WORD>(random() & 0xFFF);
    ASSERT_TRUE(rois.AddLine(0, 0, 0, y, 64, line.data(), 12));
    if (y < 1 || y > lines) continue;
    for (int k = 0; k < width; ++k)
      if (mask[(y - 1) * rowBytes + k / 8] & (1 << (k % 8))) {
        // Mask bits count from the region's first column, samples from the start of the line,
        // hence the shift by first.
        sum += line[first + k];
        ++count;
      }
  }
  // Without a set mask bit the division below would have no samples to stand on.
  ASSERT_GT(count, 0);
  EXPECT_DOUBLE_EQ(rois.GetMean(0, 0), sum / count);
}

}  // namespace
