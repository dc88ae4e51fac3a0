/*
 * Runs the kernels that average, add, mask and clamp one line of samples, comparing them with
 * worked values or a plain reference loop. Each kernel returns 1 when it has done the line and 0
 * when it refuses its arguments. Averaging also needs the same sums array from one frame to the
 * next, with frames counted from 1.
 */
#include "scan/jobs/LineKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(LineKernelsTest, AveragingKeepsARunningFixedPointMean) {
  const BYTE frame[2] = {100, 250};
  BYTE out[2] = {};
  uint16_t sums[2] = {};
  // The input never changes, yet the third mean drops by one, because the fixed-point value loses
  // a fraction that truncation turns into a whole step.
  const int expected[3][2] = {{100, 250}, {100, 250}, {99, 249}};
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(AccumulateLine(out, frame, sums, 2, k, 1, 2), 1);
    EXPECT_EQ(out[0], expected[k - 1][0]) << "frame " << k;
    EXPECT_EQ(out[1], expected[k - 1][1]) << "frame " << k;
  }
  // Against a double reference over random 12-bit frames.
  std::mt19937 random(1);
  std::vector<WORD> in(64), mean(64);
  std::vector<uint32_t> wide(64);
  std::vector<double> total(64, 0.0);
  for (int k = 1; k <= 16; ++k) {
    for (int i = 0; i < 64; ++i) {
      in[i] = WORD(random() & 0xFFF);
      total[i] += in[i];
    }
    ASSERT_EQ(AccumulateLine(mean.data(), in.data(), wide.data(), 64, k, 2, 4), 1);
    for (int i = 0; i < 64; ++i) {
      EXPECT_LE(mean[i], total[i] / k + 1e-9) << "never above the mean";
      // One step is allowed for truncation and total / 65536 for lost fractions: sixteen frames of
      // 4095 total 65520, so the mean may lie almost 2 low.
      EXPECT_GE(mean[i], total[i] / k - 1.0 - total[i] / 65536.0) << "k " << k;
    }
  }
  EXPECT_EQ(AccumulateLine(out, frame, sums, 2, 1, 2, 2), 0) << "16-bit sums cannot hold words";
  EXPECT_EQ(AccumulateLine(out, frame, sums, 2, 0, 1, 2), 0);
}

TEST(LineKernelsTest, SumsSaturateAtTheirWidth) {
  const BYTE a8[3] = {200, 100, 0}, b8[3] = {100, 100, 0};
  BYTE o8[3];
  // 200 + 100 = 300 is held at 255; in the 12-bit case below, 4000 + 200 = 4200 is held at 4095.
  ASSERT_EQ(AddLineSaturated(o8, a8, b8, 3, 8), 1);
  EXPECT_EQ(o8[0], 255);
  EXPECT_EQ(o8[1], 200);
  const WORD a12[2] = {4000, 10}, b12[2] = {200, 20};
  WORD o12[2];
  ASSERT_EQ(AddLineSaturated(o12, a12, b12, 2, 12), 1);
  EXPECT_EQ(o12[0], 4095);
  EXPECT_EQ(o12[1], 30);
  EXPECT_EQ(AddLineSaturated(o12, a12, b12, 2, 16), 0);
}

TEST(LineKernelsTest, MaskedKernelsTouchOnlyMaskedSamples) {
  // One bit stands for one sample, lowest bit first.
  const BYTE mask[2] = {0x05, 0x01};  // samples 0, 2 and 8
  std::vector<BYTE> in(10, 50), out(10, 7), add(10, 9);
  ASSERT_EQ(CopyLineMasked(out.data(), in.data(), mask, 10, 8), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], (i == 0 || i == 2 || i == 8) ? 50 : 7) << i;
  // The output is also the first input, so sample 2 becomes 50 + 9 = 59 while unmasked sample 1
  // keeps its 7.
  ASSERT_EQ(AddLineMaskedSaturated(out.data(), out.data(), add.data(), mask, 10, 8), 1);
  EXPECT_EQ(out[2], 59);
  EXPECT_EQ(out[1], 7);
  std::vector<WORD> win(10, 0xABCD), wout(10, 1);
  ASSERT_EQ(CopyLineMasked(wout.data(), win.data(), mask, 10, 16), 1);
  EXPECT_EQ(wout[8], 0xABCD);
  EXPECT_EQ(wout[9], 1);
  EXPECT_EQ(CopyLineMasked(wout.data(), win.data(), mask, 10, 10), 0);
}

}  // namespace

TEST(LineKernelsTest, ClampingTo12BitsWorksInPlaceAndAtAnOddByteOffset) {
  // 37 words: two blocks of 16 and a tail, handed on one byte into the buffer.
  std::vector<BYTE> buffer(2 * 37 + 1);
  std::vector<WORD> expected(37);
  for (int i = 0; i < 37; ++i) {
    // The largest value, 36 * 1777 = 63972, still fits a WORD; clamping begins at i = 3 with 5331.
    const WORD v = static_cast<WORD>(i * 1777);
    // The samples lie at odd addresses, so the test writes and reads them bytewise.
    std::memcpy(buffer.data() + 1 + 2 * i, &v, 2);
    expected[size_t(i)] = v > 4095 ? 4095 : v;
  }
  WORD* words = reinterpret_cast<WORD*>(buffer.data() + 1);
  ASSERT_EQ(ClampLineTo12Bits(words, words, 37), 1);
  for (int i = 0; i < 37; ++i) {
    WORD v;
    std::memcpy(&v, buffer.data() + 1 + 2 * i, 2);
    EXPECT_EQ(v, expected[size_t(i)]) << i;
  }
  EXPECT_EQ(buffer[0], 0) << "the byte before stays";
  EXPECT_EQ(ClampLineTo12Bits(words, nullptr, 1), 0);
  EXPECT_EQ(ClampLineTo12Bits(words, words, -1), 0);
}
