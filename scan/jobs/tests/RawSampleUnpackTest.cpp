/*
 * Checks the line unpackers against values worked out independently. Detector lines run through
 * combinations of sample width, oversampling and channel pairing, and each pixel is compared with
 * a mean computed by Reference from the same raw values. The remaining tests pin single results by
 * hand, along with the refused widths and the zero-length line. Outputs are filled with a marker
 * first where a test has to show that nothing was written.
 */
#include "scan/jobs/RawSampleUnpack.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Double-precision reference of one output value: the oversampling mean as
// the hardware computes it (sum times 4096/n, shifted).
unsigned Reference(const std::vector<unsigned>& raw, int pixel, int n, bool pair, int which, int mode) {
  // Oversampling 0 and 1 both mean one raw sample per pixel.
  const int m = n > 1 ? n : 1;
  const int step = pair ? 2 : 1;
  unsigned sum = 0;
  // A pixel's samples are adjacent and pairs interleave within them: pixel 1 with n 2 reads raw[5]
  // and raw[7] for the second channel.
  for (int s = 0; s < m; ++s) sum += raw[(pixel * m + s) * step + which];
  if (n <= 1) return mode == 16 ? (sum >> 4) : sum;
  // This is an integer division, so n = 3 gives 1365; an exact 1365.33 would produce larger means
  // than the ones expected here.
  const double k = 4096 / n;
  return static_cast<unsigned>(std::floor(sum * k / (mode == 16 ? 65536.0 : 4096.0)));
}

TEST(RawSampleUnpackTest, DetectorLinesMatchTheReference) {
  std::mt19937 random(3);
  for (int mode : {8, 12, 16})
    for (int n : {0, 1, 2, 3, 4, 7, 8})
      for (bool pair : {false, true}) {
        const int pixels = 33, m = n > 1 ? n : 1;
        std::vector<unsigned> raw(static_cast<size_t>(pixels * m * (pair ? 2 : 1)));
        const unsigned range = mode == 8 ? 256 : mode == 12 ? 4096 : 65536;
        for (auto& v : raw) v = random() % range;
        std::vector<BYTE> bytes(raw.begin(), raw.end());
        std::vector<WORD> words(raw.begin(), raw.end());
        // The 0xEE fill lets the unpaired case prove that the second output is left alone.
        std::vector<WORD> out1(pixels, 0xEEEE), out2(pixels, 0xEEEE);
        std::vector<BYTE> b1(pixels, 0xEE), b2(pixels, 0xEE);
        const void* src = mode == 8 ? static_cast<const void*>(bytes.data()) : words.data();
        void* o1 = mode == 8 ? static_cast<void*>(b1.data()) : out1.data();
        void* o2 = mode == 8 ? static_cast<void*>(b2.data()) : out2.data();
        ASSERT_EQ(UnpackDetectorLine(o1, o2, src, pixels, pair, n, mode), 1);
        for (int i = 0; i < pixels; ++i) {
          const unsigned got1 = mode == 8 ? b1[i] : out1[i];
          ASSERT_EQ(got1, Reference(raw, i, n, pair, 0, mode)) << "mode " << mode << " n " << n << " pixel " << i;
          if (pair) {
            const unsigned got2 = mode == 8 ? b2[i] : out2[i];
            ASSERT_EQ(got2, Reference(raw, i, n, pair, 1, mode)) << "mode " << mode << " n " << n;
          }
        }
        if (!pair) EXPECT_EQ(mode == 8 ? b2[0] : out2[0], mode == 8 ? 0xEE : 0xEEEE) << "out2 untouched";
      }
}

TEST(RawSampleUnpackTest, DetectorEdgeCases) {
  const WORD words[2] = {0xFFF0, 0x000F};
  WORD out[2] = {};
  ASSERT_EQ(UnpackDetectorLine(out, nullptr, words, 2, FALSE, 1, 16), 1);
  EXPECT_EQ(out[0], 0x0FFF);
  EXPECT_EQ(out[1], 0);
  const BYTE pairs[8] = {10, 20, 11, 21, 12, 22, 13, 23};
  BYTE a = 0, b = 0;
  // The first channel sums to 10+11+12+13 = 46, a mean of 11.5 cut to 11; the second sums to 86,
  // cut from 21.5 to 21.
  ASSERT_EQ(UnpackDetectorLine(&a, &b, pairs, 1, TRUE, 4, 8), 1);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 21);
  const WORD threes[3] = {3, 3, 3};
  ASSERT_EQ(UnpackDetectorLine(out, nullptr, threes, 1, FALSE, 3, 12), 1);
  EXPECT_EQ(out[0], 2) << "4096/3 truncates the mean";
  out[0] = 99;
  // An unsupported width returns 0 and leaves the output as it was, while zero pixels below count
  // as success.
  EXPECT_EQ(UnpackDetectorLine(out, nullptr, words, 2, FALSE, 1, 10), 0);
  EXPECT_EQ(out[0], 99);
  EXPECT_EQ(UnpackDetectorLine(out, nullptr, words, 0, FALSE, 1, 12), 1);
  EXPECT_EQ(out[0], 99);
}

TEST(RawSampleUnpackTest, CameraLines) {
  const WORD triple[3] = {0x0040, 0x0080, 0x3FC0};
  BYTE a = 0, b = 0, c = 0;
  // The three colours land in reverse order, the first word in the last output. Eight-bit output
  // drops six bits: 0x3FC0 >> 6 is 255.
  ASSERT_EQ(UnpackCameraLine(&a, &b, &c, triple, 1, TRUE, 8), 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(a, 255);
  WORD words[3] = {};
  const WORD mono[3] = {0x3FFC, 4, 7};
  // Twelve-bit output drops two bits, so 4 and 7 both become 1.
  ASSERT_EQ(UnpackCameraLine(words, nullptr, nullptr, mono, 3, FALSE, 12), 1);
  EXPECT_EQ(words[0], 0x0FFF);
  EXPECT_EQ(words[1], 1);
  EXPECT_EQ(words[2], 1);
  EXPECT_EQ(UnpackCameraLine(words, nullptr, nullptr, mono, 3, FALSE, 16), 0);
}

}  // namespace
