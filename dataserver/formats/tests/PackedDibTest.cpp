/*
 * Builds small packed DIBs in memory, runs them through the size checks, the run-length decoder,
 * the depth conversions and the colour quantizer, and compares the resulting header fields and
 * pixel bytes with values worked out by hand. Each result is a bitmap of its own, and a refused
 * input comes back as an empty pointer, which the tests check with EXPECT_FALSE. Rows are padded
 * to a multiple of four bytes, so expected offsets follow the padded stride and not the width.
 */
#include <gtest/gtest.h>

#include <set>

#include "RasterSupport.h"
#include "dataserver/formats/ColorQuantizer.h"

using namespace raster_test;

namespace {

// Makes a compressed DIB by borrowing the header and colour table of a plain one of the same size
// and putting the run-length data where the pixels would be. Compression 1 gives 8 bits per pixel,
// any other value 4.
DibPtr RleDib(int compression, LONG width, LONG height, const Bytes& data) {
  const int bits = compression == 1 ? 8 : 4;
  DibPtr plain = AllocateDib(width, height, bits, 1u << bits);
  // The pixel data starts after the 40-byte header and a full table of 4-byte colours: 40 + 4 *
  // 256 = 1064 for 8 bits, 40 + 4 * 16 = 104 for 4 bits.
  const size_t head = 40 + 4 * (size_t{1} << bits);
  DibPtr dib(static_cast<BYTE*>(std::calloc(1, head + data.size())));
  std::memcpy(dib.get(), plain.get(), head);
  DibHeader(dib.get())->biCompression = compression;
  // The length of run-length data does not follow from width and height, so the header has to
  // carry it.
  DibHeader(dib.get())->biSizeImage = static_cast<DWORD>(data.size());
  std::memcpy(dib.get() + head, data.data(), data.size());
  return dib;
}

// A zero biClrUsed stands for the full table of the depth, here 16. A header size other than 40
// gives no count, and neither does a 24-bit image, which has no table.
TEST(PackedDib, ColourCountIsCappedAtTheDepthAndZeroForAForeignHeader) {
  DibPtr dib = AllocateDib(2, 2, 4, 16);
  DibHeader(dib.get())->biClrUsed = 5000;
  EXPECT_EQ(GetDibColorCount(dib.get()), 16u);
  DibHeader(dib.get())->biClrUsed = 3;
  EXPECT_EQ(GetDibColorCount(dib.get()), 3u);
  DibHeader(dib.get())->biClrUsed = 0;
  EXPECT_EQ(GetDibColorCount(dib.get()), 16u);
  DibHeader(dib.get())->biSize = 108;
  EXPECT_EQ(GetDibColorCount(dib.get()), 0u);
  EXPECT_EQ(GetDibColorCount(MakeDib24(2, 2).get()), 0u);
}

TEST(PackedDib, SizesBeyondTheLimitAreRefusedInsteadOfWrapping) {
  uint64_t bytes = 0;
  // Three 24-bit pixels take 9 bytes, padded to 12, and two rows make 24.
  EXPECT_TRUE(DibImageBytes(3, 2, 24, bytes));
  EXPECT_EQ(bytes, 24u);
  EXPECT_FALSE(DibImageBytes(0x7FFFFFFF, 0x7FFFFFFF, 24, bytes));
  EXPECT_FALSE(DibImageBytes(70000, 70000, 32, bytes)) << "19.6 GB";
  EXPECT_FALSE(DibImageBytes(10, 0, 8, bytes));
  EXPECT_FALSE(AllocateDib(100000, 100000, 24, 0));
}

// Traces hand-written codes through the decoder: a non-zero first byte is a run length, while a
// zero introduces an end of line, an end of bitmap, a delta or a literal.
TEST(PackedDib, RunLengthRowsDecodeAndRunsPastTheRowsAreCut) {
  // 8-bit, 4 x 3: a run, end of line, literal of 3 (padded), delta, run past the row, end.
  const Bytes rle8 = {3, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 200, 7, 0, 1};
  DibPtr out = DecodeRleDib(RleDib(1, 4, 3, rle8).get());
  ASSERT_TRUE(out);
  const BYTE* p = GetDibBits(out.get());
  const Bytes expect = {9, 9, 9, 0, 1, 2, 3, 0, 0, 0, 0, 0};
  // Row 2: a delta to column 1, then a 200-pixel run cut at the row's end.
  Bytes got(p, p + 12);
  // Index 8 is column 0 of row 2, which the delta skips, so it keeps its zero. The run fills
  // columns 1 to 3 and the rest of its 200 pixels must not spill over.
  Bytes want = expect;
  want[9] = want[10] = want[11] = 7;
  EXPECT_EQ(got, want);
  EXPECT_EQ(DibHeader(out.get())->biCompression, 0u);
  EXPECT_EQ(DibHeader(out.get())->biSizeImage, 12u);

  // 4-bit: a run alternates the nibbles, a literal takes them in order.
  const Bytes rle4 = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
  // Five pixels from 0x12 are 1, 2, 1, 2, 1, packed as 12 12 10. The padded row is 4 bytes long,
  // so the second row starts at q[4].
  DibPtr four = DecodeRleDib(RleDib(2, 5, 2, rle4).get());
  ASSERT_TRUE(four);
  const BYTE* q = GetDibBits(four.get());
  EXPECT_EQ(q[0], 0x12);
  EXPECT_EQ(q[1], 0x12);
  EXPECT_EQ(q[2], 0x10);
  EXPECT_EQ(q[4], 0x34);
  EXPECT_EQ(q[5], 0x50);

  // A delta far below the last row and a literal longer than the data stay inside.
  EXPECT_TRUE(DecodeRleDib(RleDib(1, 4, 3, {0, 2, 255, 255, 5, 5, 0, 200, 1}).get()));
  EXPECT_FALSE(DecodeRleDib(MakeDib8(4, 4, true).get())) << "not compressed";
}

// Bits and nibbles unpack from the high end of each byte, one index per output byte. The indices
// keep their values, so the old colour table still fits them.
TEST(PackedDib, DepthConversionsKeepEveryPixelAndTheTable) {
  DibPtr one = AllocateDib(10, 2, 1, 2);
  GetDibColors(one.get())[1].rgbRed = 200;
  GetDibBits(one.get())[0] = 0xA5;  // 1010 0101
  GetDibBits(one.get())[1] = 0xC0;  // 11
  DibPtr eight = ConvertDib1To8(one.get());
  ASSERT_TRUE(eight);
  const BYTE* p = GetDibBits(eight.get());
  const Bytes want = {1, 0, 1, 0, 0, 1, 0, 1, 1, 1};
  EXPECT_EQ(Bytes(p, p + 10), want);
  EXPECT_EQ(DibHeader(eight.get())->biClrUsed, 256u);
  EXPECT_EQ(GetDibColors(eight.get())[1].rgbRed, 200);

  DibPtr four = AllocateDib(3, 1, 4, 16);
  GetDibBits(four.get())[0] = 0x7F;
  GetDibBits(four.get())[1] = 0x20;
  DibPtr e = ConvertDib4To8(four.get());
  ASSERT_TRUE(e);
  EXPECT_EQ(GetDibBits(e.get())[0], 7);
  EXPECT_EQ(GetDibBits(e.get())[1], 15);
  EXPECT_EQ(GetDibBits(e.get())[2], 2);
  // The table grows to 256 entries, but just the 16 of the source count as important.
  EXPECT_EQ(DibHeader(e.get())->biClrImportant, 16u);

  DibPtr wide = AllocateDib(2, 1, 32, 0);
  const Bytes px = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(GetDibBits(wide.get()), px.data(), 8);
  DibPtr rgb = ConvertDib32To24(wide.get());
  ASSERT_TRUE(rgb);
  const BYTE* r = GetDibBits(rgb.get());
  EXPECT_EQ(Bytes(r, r + 6), (Bytes{1, 2, 3, 5, 6, 7}));
  // A source of another depth is refused instead of being read with the wrong pixel size.
  EXPECT_FALSE(ConvertDib32To24(MakeDib24(2, 2).get()));
  EXPECT_FALSE(ReduceTo8Bit(MakeDib8(2, 2, true).get()));
}

// Cells are 8 levels wide in each colour, so the low three bits are lost: 250 becomes 248, 100
// becomes 96 and 13 becomes 8.
TEST(ColorQuantizer, OneColourGivesOneEntryRoundedDownToTheCell) {
  DibPtr dib = AllocateDib(7, 5, 24, 0);
  uint64_t stride = 0;
  DibRowStride(7, 24, stride);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      BYTE* p = GetDibBits(dib.get()) + y * stride + 3 * x;
      p[0] = 13, p[1] = 100, p[2] = 250;  // blue, green, red
    }
  CColorQuantizer q;
  DibPtr out = q.Quantize(dib.get());
  ASSERT_TRUE(out);
  ASSERT_EQ(q.Entries().size(), 1u);
  EXPECT_EQ(q.Entries()[0].rgbRed, 248);
  EXPECT_EQ(q.Entries()[0].rgbGreen, 96);
  EXPECT_EQ(q.Entries()[0].rgbBlue, 8);
  EXPECT_EQ(DibHeader(out.get())->biBitCount, 8);
  EXPECT_EQ(DibHeader(out.get())->biClrUsed, 256u);
  // Seven one-byte pixels are padded to a row of 8.
  EXPECT_EQ(DibHeader(out.get())->biSizeImage, 5u * 8u);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(GetDibBits(out.get())[y * 8 + x], 0);
}

// Both reds are multiples of 8 and survive the rounding. The darker side of the split comes first,
// so 16 gets entry 0 and the leading pixels of 200 get index 1.
TEST(ColorQuantizer, TwoColoursGiveOneEntryPerCellInTheOrderOfTheSplit) {
  DibPtr dib = AllocateDib(4, 1, 24, 0);
  BYTE* p = GetDibBits(dib.get());
  const Bytes px = {0, 0, 200, 0, 0, 200, 0, 0, 16, 0, 0, 16};  // red 200 twice, red 16 twice
  std::memcpy(p, px.data(), px.size());
  CColorQuantizer q;
  DibPtr out = q.Quantize(dib.get());
  ASSERT_TRUE(out);
  ASSERT_EQ(q.Entries().size(), 2u);
  EXPECT_EQ(q.Entries()[0].rgbRed, 16);
  EXPECT_EQ(q.Entries()[1].rgbRed, 200);
  const BYTE* o = GetDibBits(out.get());
  EXPECT_EQ(Bytes(o, o + 4), (Bytes{1, 1, 0, 0}));
}

TEST(ColorQuantizer, ANoisyPictureGetsAtMost256EntriesAndEveryIndexPointsAtOne) {
  DibPtr dib = MakeDib24(97, 61);
  CColorQuantizer q;
  DibPtr out = q.Quantize(dib.get());
  ASSERT_TRUE(out);
  EXPECT_LE(q.Entries().size(), 256u);
  // The lower bound catches a quantizer that stops splitting early and merges most colours.
  EXPECT_GT(q.Entries().size(), 64u);
  std::set<int> used;
  // Rows of 97 pixels are padded to 100 bytes.
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 97; ++x) used.insert(GetDibBits(out.get())[y * 100 + x]);
  // The set is sorted, so checking its largest index covers every pixel.
  EXPECT_LT(*used.rbegin(), static_cast<int>(q.Entries().size()));
}

}  // namespace
