/*
 * Writes bitmaps held in memory to files and reads them back, comparing raw bytes, pixels, colour
 * tables and reported progress. Other files are built or damaged by hand to reach headers and
 * run-length data the writer tests do not produce. The reader and the separate information query
 * are given the same files, and their answers may differ only where the header is sound but the
 * pixel data is not. Both transfer functions return 1 for success, 0 for refusal and -1 when the
 * progress object stops them. Each test works in its own temporary folder, so no order between
 * tests is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "RasterSupport.h"
#include "dataserver/formats/BmpFile.h"
#include "dataserver/formats/BmpFileFormat.h"

using namespace raster_test;

namespace {

// Reads little-endian without a bounds check, so the tests compare the file's size first. The top
// byte is made unsigned before the shift to avoid signed overflow.
uint32_t Le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24; }

class BmpFile : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(BmpFile, A256ColourPictureHasItsTableAndRowsAtTheDocumentedOffsets) {
  DibPtr dib = MakeDib8(100, 100, false);
  const std::string path = folder.File("p.bmp");
  ASSERT_EQ(WriteBmpFile(path.c_str(), dib.get(), nullptr), 1);
  const Bytes f = ReadBytes(path);
  // 14 bytes of file header, 40 of bitmap header, 256 colours of 4 bytes, and 100 rows of 100
  // bytes that need no padding.
  ASSERT_EQ(f.size(), 54u + 1024u + 10000u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(Le32(f, 2), f.size());
  EXPECT_EQ(Le32(f, 6), 0u);
  EXPECT_EQ(Le32(f, 10), 1078u);
  EXPECT_EQ(Le32(f, 14), 40u);
  // The header starts at 14, so 14 + 24 is its horizontal resolution field.
  EXPECT_EQ(Le32(f, 14 + 24), 2953u);
  // The rows go to the file exactly as they lie in memory, with no reordering.
  EXPECT_EQ(std::memcmp(f.data() + 1078, GetDibBits(dib.get()), 10000), 0);
}

TEST_F(BmpFile, PicturesOfEveryWidthAndDepthComeBackAsWritten) {
  // A row is rounded up to 4 bytes: 3 pixels of 24 bits take 9 bytes and are stored in 12, 5
  // pixels of 8 bits are stored in 8, and 2048 x 3 = 6144 needs no padding.
  struct Case {
    LONG width, height;
    int bits;
    uint64_t stride;
  } cases[] = {{3, 2, 24, 12}, {3, 2, 8, 4}, {1, 1, 24, 4}, {2048, 3, 24, 6144}, {5, 7, 8, 8}};
  for (const Case& c : cases) {
    uint64_t stride = 0;
    ASSERT_TRUE(DibRowStride(c.width, c.bits, stride));
    EXPECT_EQ(stride, c.stride) << c.width << "x" << c.bits;
    DibPtr dib = c.bits == 24 ? MakeDib24(c.width, c.height) : MakeDib8(c.width, c.height, true);
    const std::string path = folder.File("r.bmp");
    ASSERT_EQ(WriteBmpFile(path.c_str(), dib.get(), nullptr), 1);
    DibPtr back;
    ASSERT_EQ(ReadBmpFile(back, path.c_str(), nullptr, nullptr), 1);
    EXPECT_TRUE(SamePixels(dib.get(), back.get())) << c.width << "x" << c.height << "x" << c.bits;
    // A 24-bit bitmap has no colour table, so its count is 0.
    EXPECT_EQ(GetDibColorCount(back.get()), c.bits == 8 ? 256u : 0u);
    if (c.bits == 8) {
      EXPECT_EQ(std::memcmp(GetDibColors(back.get()), GetDibColors(dib.get()), 1024), 0);
    }
    LONG w = 0, h = 0;
    int bits = 0;
    // The query must give the same size and depth as the bitmap just read.
    EXPECT_TRUE(CBmpFileFormat().GetBitmapInfo(path.c_str(), &w, &h, &bits));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(bits, c.bits);
  }
}

TEST_F(BmpFile, DamagedHeadersAreRefusedByReaderAndInformation) {
  const struct {
    const char* name;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not starting with BM", 1, {'A'}},
      {"a height of the least long", 14 + 8, {0x00, 0x00, 0x00, 0x80}},
  };
  for (const auto& c : cases) {
    DibPtr dib = MakeDib24(4, 4);
    const std::string path = folder.File("x.bmp");
    ASSERT_EQ(WriteBmpFile(path.c_str(), dib.get(), nullptr), 1);
    // Starting from a correct file leaves the damaged field as the only possible reason for the
    // refusal.
    Bytes f = ReadBytes(path);
    std::copy(c.bytes.begin(), c.bytes.end(), f.begin() + std::ptrdiff_t(c.at));
    WriteBytes(path, f);
    DibPtr back;
    EXPECT_EQ(ReadBmpFile(back, path.c_str(), nullptr, nullptr), 0) << c.name;
    // A refused file must leave the caller's pointer empty, not half filled.
    EXPECT_FALSE(back) << c.name;
    BITMAPINFOHEADER h;
    EXPECT_FALSE(ReadBmpInfo(path.c_str(), h)) << c.name;
    LONG w = 0, height = 0;
    int bits = 0;
    EXPECT_FALSE(CBmpFileFormat().GetBitmapInfo(path.c_str(), &w, &height, &bits)) << c.name;
  }
  DibPtr back;
  EXPECT_EQ(ReadBmpFile(back, folder.File("missing.bmp").c_str(), nullptr, nullptr), 0);
}

// A .bmp file of run-length rows: the headers, a table of 2^bits grey
// colours and the coded bytes; the image-size field as given.
Bytes RunLengthFile(uint32_t compression, uint16_t bits, int32_t width, int32_t height, const Bytes& coded,
                    uint32_t sizeField) {
  // The pixel data starts at 1078 for 8 bits and at 54 + 64 = 118 for 4 bits. With 126 coded bytes
  // the latter gives the 244-byte file.
  const uint32_t colors = 1u << bits, offBits = 14 + 40 + 4 * colors;
  Bytes f(offBits, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) f[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  f[0] = 'B', f[1] = 'M';
  put32(2, offBits + static_cast<uint32_t>(coded.size()));
  put32(10, offBits);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  f[26] = 1;
  f[28] = static_cast<uint8_t>(bits);
  put32(30, compression);
  // Written as given, even if it disagrees with the number of coded bytes; the tests depend on
  // that.
  put32(34, sizeField);
  // Blue, green and red all get the index and the fourth byte stays 0.
  for (uint32_t k = 0; k < colors; ++k) f[54 + 4 * k] = f[55 + 4 * k] = f[56 + 4 * k] = static_cast<uint8_t>(k);
  f.insert(f.end(), coded.begin(), coded.end());
  return f;
}

// A picture with a side past the program's images, or coded rows the file
// does not hold, is refused by the reader and the information query before
// a pixel is decoded (the fuzzer's 244-byte file claimed 536,870,917 x 3
// pixels and 138 coded bytes of the 126 it has). At the limit, and with an
// image size of 0 (the coded rows run to the end of the file), run-length
// pictures read and decode.
TEST_F(BmpFile, PicturesTooLargeToHoldOrCodedPastTheFileAreRefusedAtOnce) {
  // In 8 bits this is two samples of 5, then three of 6. In 4 bits each value byte holds two
  // samples used in turn, so the run 3, 6 means 0, 6, 0.
  const Bytes ends = {2, 5, 0, 0, 3, 6, 0, 1};  // a run, end of line, a run, end of picture
  const Bytes filler(126, 0x91);
  const struct {
    const char* name;
    Bytes file;
    // They differ for the file that claims 9 coded bytes and has 8: its header is acceptable, but
    // the pixels cannot be read.
    bool header, read;  // the information query's and the reader's answers
  } cases[] = {
      {"the fuzzer's run-length picture 536870917 wide", RunLengthFile(2, 4, 0x20000005, 3, filler, 138), false,
       false},
      {"a run-length picture one sample wider than the limit", RunLengthFile(1, 8, 32769, 2, ends, 8), false, false},
      {"a run-length picture one line higher than the limit", RunLengthFile(1, 8, 4, 32769, ends, 8), false, false},
      {"coded rows past the end of the file", RunLengthFile(1, 8, 4, 2, ends, 9), true, false},
      {"a run-length picture at the limit", RunLengthFile(1, 8, 32768, 2, ends, 8), true, true},
      {"an image size of 0", RunLengthFile(2, 4, 6, 2, ends, 0), true, true},
  };
  const std::string path = folder.File("coded.bmp");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.file);
    DibPtr dib;
    LONG width = 0, height = 0;
    int bits = 0;
    EXPECT_EQ(CBmpFileFormat().GetBitmapInfo(path.c_str(), &width, &height, &bits), c.header);
    ASSERT_EQ(ReadBmpFile(dib, path.c_str(), nullptr, nullptr), c.read ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(dib), c.read);
    if (!c.read) continue;
    // Reading does not decode. The bitmap still holds the 8 coded bytes, also when the size field
    // was 0 and the length had to come from the file.
    EXPECT_EQ(GetDibImageBytes(dib.get()), c.file.size() - (14 + 40 + 4 * (1u << bits))) << "the coded rows kept";
    // Decoding produces a second, plain bitmap and leaves the one that was read as it is.
    DibPtr plain = DecodeRleDib(dib.get());
    ASSERT_TRUE(plain);
    const BITMAPINFOHEADER* h = DibHeader(plain.get());
    EXPECT_EQ(h->biWidth, width);
    EXPECT_EQ(h->biHeight, height);
    uint64_t stride = 0;
    ASSERT_TRUE(DibRowStride(h->biWidth, h->biBitCount, stride));
    const BYTE* rows = GetDibBits(plain.get());
    // Row 0 starts with two samples 5, row 1 with three samples 6.
    if (bits == 8) {
      // Samples that no run covers must be 0, here the third of row 0 and the fourth of row 1.
      EXPECT_EQ(Bytes(rows, rows + 3), (Bytes{5, 5, 0}));
      EXPECT_EQ(Bytes(rows + stride, rows + stride + 4), (Bytes{6, 6, 6, 0}));
    } else {
      // One byte holds two samples, the left one in the upper half: 0 and 5 in row 0, then 0, 6
      // and 0 in row 1.
      EXPECT_EQ(rows[0], 0x05);
      EXPECT_EQ(rows[stride], 0x06);
      EXPECT_EQ(rows[stride + 1], 0x00);
    }
  }
}

TEST_F(BmpFile, TheOlderHeaderIsReadWithItsColoursWidenedToFourBytes) {
  // 12-byte header, 8 bits, 2 x 2 pixels, 256 three-byte colours.
  Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 8, 0};
  // Three different components per entry, so a wrong order shows when they are widened.
  for (int k = 0; k < 256; ++k) f.insert(f.end(), {static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k), 7});
  const uint32_t off = static_cast<uint32_t>(f.size());
  // The table ends at 26 + 768 = 794, which needs two bytes of the offset field; the upper two
  // stay 0.
  f[10] = off & 0xFF;
  f[11] = off >> 8;
  f.insert(f.end(), {1, 2, 0, 0, 3, 4, 0, 0});
  const std::string path = folder.File("core.bmp");
  WriteBytes(path, f);
  DibPtr dib;
  ASSERT_EQ(ReadBmpFile(dib, path.c_str(), nullptr, nullptr), 1);
  const BITMAPINFOHEADER* h = DibHeader(dib.get());
  EXPECT_EQ(h->biSize, 40u);
  EXPECT_EQ(h->biWidth, 2);
  EXPECT_EQ(h->biHeight, 2);
  // The 12-byte header has no resolution, so the reader supplies the value that the writer also
  // uses.
  EXPECT_EQ(h->biXPelsPerMeter, 2953);
  ASSERT_EQ(GetDibColorCount(dib.get()), 256u);
  const RGBQUAD* t = GetDibColors(dib.get());
  EXPECT_EQ(t[5].rgbBlue, 5);
  EXPECT_EQ(t[5].rgbGreen, 250);
  EXPECT_EQ(t[5].rgbRed, 7);
  EXPECT_EQ(t[5].rgbReserved, 0);
  EXPECT_EQ(GetDibBits(dib.get())[1], 2);
  // Rows are 4 bytes apart, so byte 5 is the second pixel of the second row.
  EXPECT_EQ(GetDibBits(dib.get())[5], 4);
  BITMAPINFOHEADER info;
  ASSERT_TRUE(ReadBmpInfo(path.c_str(), info));
  EXPECT_EQ(info.biSize, 40u);
  EXPECT_EQ(info.biBitCount, 8);
}

TEST_F(BmpFile, ATopDownFileKeepsItsNegativeHeightAndFlipsToTheSamePictureBottomUp) {
  DibPtr up = MakeDib24(5, 3);
  DibPtr down = AllocateDib(5, -3, 24, 0);
  // Five 24-bit pixels take 15 bytes, stored in 16. Copying the rows in reverse order under a
  // negative height describes the same picture from the top down.
  for (int k = 0; k < 3; ++k) std::memcpy(GetDibBits(down.get()) + k * 16, GetDibBits(up.get()) + (2 - k) * 16, 16);
  const std::string path = folder.File("down.bmp");
  ASSERT_EQ(WriteBmpFile(path.c_str(), down.get(), nullptr), 1);
  DibPtr read;
  ASSERT_EQ(ReadBmpFile(read, path.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DibHeader(read.get())->biHeight, -3);
  DibPtr flipped = FlipDib(read.get());
  ASSERT_TRUE(flipped);
  EXPECT_TRUE(SamePixels(flipped.get(), up.get()));
  // The empty result tells the caller to go on using the bitmap it has.
  EXPECT_FALSE(FlipDib(up.get())) << "a bottom-up bitmap is not flipped";
}

TEST_F(BmpFile, AStopDuringWritingKeepsThePreviousFileAndLeavesNoPartialOne) {
  const std::string path = folder.File("keep.bmp");
  DibPtr small = MakeDib24(4, 4);
  ASSERT_EQ(WriteBmpFile(path.c_str(), small.get(), nullptr), 1);
  const Bytes before = ReadBytes(path);
  DibPtr big = MakeDib24(300, 100);  // 90000 bytes: eleven chunks
  StopAfter stop(2);
  // The second file is written to the same path, so the comparison below shows that the first
  // survives until the new one is complete.
  EXPECT_EQ(WriteBmpFile(path.c_str(), big.get(), &stop), -1);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(folder.Names().size(), 1u);
  StopAfter never(1000);
  // The same write without a stop replaces the old file. The limit of 1000 is far above the eleven
  // chunks, so this object only adds up progress.
  EXPECT_EQ(WriteBmpFile(path.c_str(), big.get(), &never), 1);
  EXPECT_NEAR(never.GetProgress(), 300.0 * 100.0, 1e-6) << "the whole file adds width x height";
}

TEST_F(BmpFile, AStopDuringReadingGivesMinusOneAndNoBitmap) {
  const std::string path = folder.File("big.bmp");
  DibPtr big = MakeDib24(300, 100);
  ASSERT_EQ(WriteBmpFile(path.c_str(), big.get(), nullptr), 1);
  DibPtr read;
  StopAfter stop(3);
  // Three steps of eleven: the stop comes after pixel data has begun to arrive, and the partly
  // read bitmap must be dropped.
  EXPECT_EQ(ReadBmpFile(read, path.c_str(), &stop, nullptr), -1);
  EXPECT_FALSE(read);
}

TEST_F(BmpFile, ReadingAddsTheWidthTimesTheHeightToTheProgressWhicheverHeaderTheFileHas) {
  // 40-byte header: 300 x 100 pixels of 24 bits, eleven chunks.
  const std::string wide = folder.File("wide.bmp");
  ASSERT_EQ(WriteBmpFile(wide.c_str(), MakeDib24(300, 100).get(), nullptr), 1);
  // 12-byte header: 7 x 5 pixels of 8 bits, 256 three-byte colours.
  Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 7, 0, 5, 0, 1, 0, 8, 0};
  // The colour and pixel values do not matter here, only the sizes. Rows of 7 samples are stored
  // in 8 bytes, so the pixels take 40 bytes.
  f.resize(f.size() + 3 * 256, 9);
  const uint32_t off = static_cast<uint32_t>(f.size());
  f[10] = off & 0xFF;
  f[11] = off >> 8;
  f.resize(f.size() + 8 * 5, 3);
  const std::string core = folder.File("core.bmp");
  WriteBytes(core, f);
  struct Case {
    const std::string& path;
    double pixels;
  } cases[] = {{wide, 300.0 * 100.0}, {core, 7.0 * 5.0}};
  for (const Case& c : cases) {
    DibPtr read;
    // A new object per file, so the sum starts at 0. The second file must add 35, its pixels, and
    // not the 40 bytes read for them.
    StopAfter never(1000);
    ASSERT_EQ(ReadBmpFile(read, c.path.c_str(), &never, nullptr), 1) << c.path;
    EXPECT_NEAR(never.GetProgress(), c.pixels, 1e-6) << c.path;
  }
}

TEST_F(BmpFile, TruncatedAndBitFlippedFilesAreRefusedOrReadWithinTheirBytes) {
  const std::string good = folder.File("good.bmp");
  DibPtr dib = MakeDib8(13, 7, false);
  ASSERT_EQ(WriteBmpFile(good.c_str(), dib.get(), nullptr), 1);
  const Bytes original = ReadBytes(good);
  const std::string path = folder.File("bad.bmp");
  std::mt19937 random(7);
  // The whole file has 1078 + 7 x 16 = 1190 bytes, and the cuts run from 0 to 1184. Each of them
  // removes something that is needed, so no shortened file may be accepted, not even one lacking
  // only padding and a few last samples.
  for (size_t cut = 0; cut < original.size(); cut += 37) {
    WriteBytes(path, Bytes(original.begin(), original.begin() + cut));
    DibPtr read;
    EXPECT_EQ(ReadBmpFile(read, path.c_str(), nullptr, nullptr), 0) << "cut at " << cut;
  }
  for (int round = 0; round < 400; ++round) {
    Bytes f = original;
    // The two headers take 54 bytes; the last six positions fall into the colour table, where a
    // flip only changes a colour.
    const size_t at = random() % 60;  // the headers
    f[at] ^= static_cast<uint8_t>(1u << (random() % 8));
    WriteBytes(path, f);
    DibPtr read;
    // A flip may leave a readable file, so both outcomes are allowed. What is limited is the
    // memory: a 1190-byte file must not lead to a bitmap of more than 64 KiB, whatever size its
    // header claims.
    if (ReadBmpFile(read, path.c_str(), nullptr, nullptr) == 1) {
      ASSERT_LE(GetDibBlockBytes(read.get()), 64u * 1024u);
    }
  }
}

}  // namespace
