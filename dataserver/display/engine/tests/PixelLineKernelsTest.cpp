// Lane, mirror and palette kernels and the channel-sum converters.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/SumKernels.h"

namespace {

TEST(PixelLineKernelsTest, LaneKernelsWriteOnlyTheirLaneOfTheirPixels) {
  std::vector<WORD> s(17);
  std::vector<BYTE> table(4096);
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<BYTE>(i / 16);
  for (int i = 0; i < 17; ++i) s[i] = static_cast<WORD>(i * 200);
  // Room for 18 pixels while only 17 are converted; the last one shows whether a kernel writes
  // past its count.
  std::vector<BYTE> row(18 * 3, 0xCC);
  // The start offset picks the byte of the pixel to write, and the kernel then advances by whole
  // pixels of three bytes.
  LutLine16ToComponent24(row.data() + 2, s.data(), table.data(), 17);
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(row[3 * i + 2], i < 17 ? table[i * 200] : 0xCC) << i;
    EXPECT_EQ(row[3 * i], 0xCC);
    EXPECT_EQ(row[3 * i + 1], 0xCC);
  }
  BYTE px[4] = {0, 0, 0, 9};
  const BYTE a = 1, b = 2, c = 3;
  BYTE lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = static_cast<BYTE>(255 - i);
  // The calls fill bytes 2, 1 and 0 of the same pixel from separate samples: 255 - 1, a plain copy
  // of 2, and 255 - 3.
  LutLine8ToComponent32(px + 2, &a, lut, 1);
  CopyLine8ToComponent32(px + 1, &b, 1);
  LutLine8ToComponent32(px, &c, lut, 1);
  EXPECT_EQ(px[2], 254);
  EXPECT_EQ(px[1], 2);
  EXPECT_EQ(px[0], 252);
  EXPECT_EQ(px[3], 9) << "no lane kernel touches the fourth byte";
}

TEST(PixelLineKernelsTest, TwelveBitWordsIndexTheirTablesByTheLowTwelveBits) {
  std::vector<BYTE> table(4096);
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<BYTE>(i * 7);
  // Both words have bits set above the low twelve: 0xF123 must read entry 0x123, and 0x8FFF the
  // last entry 0xFFF.
  const WORD samples[2] = {0xF123, 0x8FFF};
  BYTE row[6] = {};
  LutLine16ToComponent24(row, samples, table.data(), 2);
  EXPECT_EQ(row[0], table[0x123]) << "bits above bit 11 never reach past the 4096 entries";
  EXPECT_EQ(row[3], table[0xFFF]);
  DWORD acc[1] = {};
  AddLut16Line(acc, samples, table.data(), 1);
  EXPECT_EQ(acc[0], table[0x123]);
}

TEST(PixelLineKernelsTest, MirrorAndPaletteRows) {
  const BYTE src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  BYTE dst[8] = {};
  // A count of 0 is answered with FALSE and nothing is written.
  EXPECT_FALSE(MirrorPixels32(dst, src, 0));
  EXPECT_EQ(dst[0], 0);
  // Pixels change places but keep their byte order: the result is 5 6 7 8 1 2 3 4, not a plain
  // reversal of the bytes.
  EXPECT_TRUE(MirrorPixels32(dst, src, 2));
  EXPECT_EQ(dst[0], 5);
  EXPECT_EQ(dst[7], 4);
  BYTE identity[1024];
  // Only three bytes of each entry are set, so the result below must keep the pixels' own fourth
  // bytes, 40 and 80.
  for (int i = 0; i < 256; ++i) identity[4 * i] = identity[4 * i + 1] = identity[4 * i + 2] = static_cast<BYTE>(i);
  BYTE row[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  EXPECT_TRUE(ApplyPaletteTable32(row, row, identity, 2));
  EXPECT_EQ(std::vector<BYTE>(row, row + 8), (std::vector<BYTE>{10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_FALSE(ApplyPaletteTable24(row, row, identity, 0));
  BYTE m[6] = {};
  EXPECT_TRUE(ApplyPaletteTableMirrored24(m, row, identity, 2));
  // Here a pixel is three bytes: (10, 20, 30) and (40, 50, 60) swap places.
  EXPECT_EQ(m[0], 40);
  EXPECT_EQ(m[3], 10);
}

TEST(PixelLineKernelsTest, SumsClampAtWhiteOrTheLastPaletteEntry) {
  DWORD acc[3] = {0, 0, 0};
  const BYTE s1[3] = {200, 10, 0}, s2[3] = {100, 20, 0};
  AddRaw8Line(acc, s1, 3);
  AddRaw8Line(acc, s2, 3);
  BYTE palette[1024] = {};
  // Bytes 1020 to 1023 form entry 255, the one that a sum of 300 has to be limited to.
  palette[1020] = 1, palette[1021] = 2, palette[1022] = 3;
  // The converters write their pixels over the sums, so the second one needs a copy taken before
  // the first runs.
  DWORD copy[3] = {acc[0], acc[1], acc[2]};
  auto* px = reinterpret_cast<BYTE*>(acc);
  // Pixel i takes bytes 3i to 3i + 2 while sum i starts at byte 4i, so working from the front
  // never overwrites a sum that is still to be read.
  SumToGrey24(px, acc, 3);
  EXPECT_EQ(px[0], 255) << "300 shows as 255";
  EXPECT_EQ(px[3], 30);
  auto* pp = reinterpret_cast<BYTE*>(copy);
  SumToPalette32(pp, copy, palette, 3);
  EXPECT_EQ(pp[0], 1);
  EXPECT_EQ(pp[2], 3);
  EXPECT_EQ(pp[3], 0);
}

}  // namespace
