/*
 * Writes bitmaps through the plain and LZW forms of CTiffFileFormat and checks the files twice,
 * through libtiff or tiffinfo and through the class's own reader. Layouts the writer is not asked
 * for, such as CMYK, 1-bit and separate planes, are built by libtiff in MakeTiff and then read
 * back. Results follow one code throughout: 1 for success, 0 for a refusal, -1 for a stop by the
 * progress object. Bitmaps hold their rows bottom-up in blue, green, red order while the files run
 * top-down in red, green, blue, so many expected values look reversed.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <functional>
#include <random>

#include "RasterSupport.h"
#include "TiffSupport.h"
#include "dataserver/formats/TiffFileFormat.h"

using namespace raster_test;
using Quiet = tiff_test::QuietTiff;
using tiff_test::RunCommand;

namespace {

// A file made by libtiff directly: `tags` sets the fields, rows come from `row`.
void MakeTiff(const std::string& path, uint32_t width, uint32_t height, const std::function<void(TIFF*)>& tags,
              const std::function<void(uint32_t, std::vector<uint8_t>&)>& row, uint16_t planes = 1) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
  tags(t);
  // The scanline size depends on the depth, sample count and plane layout, so it can be asked for
  // only after `tags` has set them.
  std::vector<uint8_t> line(TIFFScanlineSize(t));
  for (uint16_t s = 0; s < planes; ++s)
    for (uint32_t y = 0; y < height; ++y) {
      // The plane and the row travel in one number: row 1 of plane 2 arrives as 2001. This stays
      // unambiguous while pictures have fewer than 1000 rows.
      row(y + 1000 * s, line);
      ASSERT_GE(TIFFWriteScanline(t, line.data(), y, s), 0);
    }
  TIFFClose(t);
}

// Both formats write into the same folder, and some tests count its names, so a test that adds a
// file must adjust those counts.
class TiffFormat : public ::testing::Test {
 protected:
  TempFolder folder;
  CTiffFileFormat plain{false};
  CTiffFileFormat lzw{true};
};

TEST_F(TiffFormat, ColourPicturesAreWrittenTopDownAsRgbWithTheRowsCompressionAndReadBack) {
  for (CTiffFileFormat* format : {&plain, &lzw}) {
    const std::string path = folder.File("c.tif");
    DibPtr dib = MakeDib24(37, 9);
    ASSERT_EQ(format->WriteBitmap(path.c_str(), dib.get(), nullptr), 1);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint16_t compression = 0, photometric = 0, samples = 0, bits = 0;
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    EXPECT_EQ(compression, format == &lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(width, 37u);
    EXPECT_EQ(height, 9u);
    // A strip holds as many whole rows as fit in 8192 bytes: 37 pixels take 111 bytes, which gives
    // 73 rows. That is more than the picture's 9, so it lies in one strip.
    EXPECT_EQ(rowsPerStrip, 8192u / (37 * 3));
    std::vector<uint8_t> top(TIFFScanlineSize(t));
    ASSERT_GE(TIFFReadScanline(t, top.data(), 0, 0), 0);
    EXPECT_EQ(top[0], PatternByte(0, 8, 2)) << "red of the picture's top row (the bitmap's last)";
    // Byte 17 of the file's row is the third sample of pixel 5, its blue, which the bitmap keeps
    // as channel 0.
    EXPECT_EQ(top[3 * 5 + 2], PatternByte(5, 8, 0));
    TIFFClose(t);
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 2), (Bytes{'I', 'I'}));
    const std::string info = RunCommand("tiffinfo " + path);
    EXPECT_NE(info.find("Image Width: 37 Image Length: 9"), std::string::npos) << info;
    // The missing first letter lets the search match both "Error" and "error"; RunCommand also
    // returns what the tool prints to its error stream.
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    DibPtr back;
    // The plain format reads the LZW file too, so the compression is taken from the file and not
    // from the reading object.
    ASSERT_EQ(plain.ReadBitmap(back, path.c_str(), nullptr, nullptr), 1);
    EXPECT_TRUE(SamePixels(back.get(), dib.get()));
  }
}

TEST_F(TiffFormat, AGreyTableGivesBlackIsZeroAndAColouredTableAPalette) {
  for (bool grey : {true, false}) {
    const std::string path = folder.File("g.tif");
    DibPtr dib = MakeDib8(10, 4, grey);
    ASSERT_EQ(plain.WriteBitmap(path.c_str(), dib.get(), nullptr), 1);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint16_t photometric = 0;
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool hasMap = TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue);
    EXPECT_EQ(photometric, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
    EXPECT_EQ(hasMap, !grey);
    if (hasMap) {
      // TIFF colour maps have 16-bit entries. An 8-bit value is repeated in both bytes by the
      // factor 257: 200 becomes 51400, or 0xC8C8.
      EXPECT_EQ(green[200], 200 * 257);
      EXPECT_EQ(red[200], 0);
    }
    TIFFClose(t);
    DibPtr back;
    ASSERT_EQ(plain.ReadBitmap(back, path.c_str(), nullptr, nullptr), 1);
    EXPECT_TRUE(SamePixels(back.get(), dib.get()));
    EXPECT_EQ(GetDibColors(back.get())[77].rgbGreen, 77);
    EXPECT_EQ(GetDibColors(back.get())[77].rgbRed, grey ? 77 : 0);
  }
  EXPECT_EQ(plain.WriteBitmap(folder.File("w.tif").c_str(), AllocateDib(4, 4, 4, 16).get(), nullptr), 0);
  // Both passes wrote g.tif, so that one name is all the folder may hold.
  EXPECT_EQ(folder.Names().size(), 1u) << "a refused depth makes no file";
}

TEST_F(TiffFormat, ForeignLayoutsAreReadOrRefusedByTheReaderRules) {
  const std::string path = folder.File("f.tif");
  // CMYK, 8 bits per sample, read as 24 bits.
  MakeTiff(path, 2, 1, [](TIFF* t) {
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  }, [](uint32_t, std::vector<uint8_t>& l) { l = {0, 0, 0, 0, 255, 0, 51, 51}; });
  DibPtr dib;
  LONG w = 0, h = 0;
  int bits = 0;
  ASSERT_TRUE(plain.GetBitmapInfo(path.c_str(), &w, &h, &bits));
  EXPECT_EQ(bits, 24);
  ASSERT_EQ(plain.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
  const BYTE* p = GetDibBits(dib.get());
  // Pixel 0 has no ink and becomes white. Pixel 1 has cyan 255, magenta 0, yellow 51 and black 51:
  // red is 0 * 204 / 255 = 0, green 255 * 204 / 255 = 204 and blue 204 * 204 / 255 = 163.
  EXPECT_EQ(Bytes(p, p + 6), (Bytes{255, 255, 255, 204 * 204 / 255, 204, 0}));

  // 1-bit white-is-zero, 10 pixels wide: every pixel inverted.
  MakeTiff(path, 10, 1, [](TIFF* t) {
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  }, [](uint32_t, std::vector<uint8_t>& l) { l = {0xF0, 0x40}; });
  ASSERT_EQ(plain.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DibHeader(dib.get())->biBitCount, 1);
  EXPECT_EQ(GetDibBits(dib.get())[0], 0x0F);
  // Only the top two bits of the second byte are pixels 8 and 9; the mask leaves out the padding.
  // 0x40 starts with the bits 01, which inverted are 10, or 0x80.
  EXPECT_EQ(GetDibBits(dib.get())[1] & 0xC0, 0x80);

  // Palettes: small values kept, 16-bit values cut to their high bytes.
  for (bool wide : {false, true}) {
    std::vector<uint16_t> map(3 * 256);
    // Only the red third is filled. Entry 10 is 2570 (0x0A0A) in the wide map, whose high byte is
    // 10. In the narrow map it is 245, which would turn to 0 if its high byte were taken, so the
    // reader has to tell the two kinds apart.
    for (int k = 0; k < 256; ++k) map[k] = static_cast<uint16_t>(wide ? k * 257 : 255 - k);
    MakeTiff(path, 1, 1, [&](TIFF* t) {
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
      TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }, [](uint32_t, std::vector<uint8_t>& l) { l = {3}; });
    ASSERT_EQ(plain.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(GetDibColors(dib.get())[10].rgbRed, wide ? 10 : 245);
  }

  // Separate planes: red, green and blue passes.
  MakeTiff(path, 2, 2, [](TIFF* t) {
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
  }, [](uint32_t code, std::vector<uint8_t>& l) { l.assign(2, static_cast<uint8_t>(10 * (code / 1000) + code % 1000)); }, 3);
  ASSERT_EQ(plain.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
  p = GetDibBits(dib.get());
  // Each sample is 10 * plane + row, so row 1 holds red 1, green 11 and blue 21.
  EXPECT_EQ(Bytes(p, p + 3), (Bytes{21, 11, 1})) << "the bitmap's first row is the file's last: blue, green, red";

  // 16 bits per sample are refused.
  MakeTiff(path, 2, 1, [](TIFF* t) {
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  }, [](uint32_t, std::vector<uint8_t>& l) { std::fill(l.begin(), l.end(), 1); });
  EXPECT_EQ(plain.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 0);
  EXPECT_FALSE(plain.GetBitmapInfo(path.c_str(), &w, &h, &bits));
  // Starts at 1 so that the check below shows Recognize clearing it.
  int recognized = 1;
  EXPECT_FALSE(plain.Recognize(path.c_str(), &recognized));
  EXPECT_FALSE(recognized);
}

TEST_F(TiffFormat, AStopWhileWritingKeepsThePreviousFileAndLeavesNoPartialOne) {
  const std::string path = folder.File("keep.tif");
  ASSERT_EQ(plain.WriteBitmap(path.c_str(), MakeDib24(3, 3).get(), nullptr), 1);
  const Bytes before = ReadBytes(path);
  StopAfter stop(4);
  // The new picture is larger and compressed differently from the one on disk, so even a partly
  // replaced file would differ from `before`.
  EXPECT_EQ(lzw.WriteBitmap(path.c_str(), MakeDib24(64, 64).get(), &stop), -1);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(folder.Names().size(), 1u);
  StopAfter never(1000);
  ASSERT_EQ(lzw.WriteBitmap(path.c_str(), MakeDib24(64, 64).get(), &never), 1);
  // Progress counts pixels, not rows: a finished 64 x 64 picture stands at 4096.
  EXPECT_DOUBLE_EQ(never.GetProgress(), 64.0 * 64.0);
}

TEST_F(TiffFormat, TruncatedAndBitFlippedFilesNeverReadOutsideTheirBytes) {
  Quiet quiet;
  const std::string good = folder.File("good.tif");
  ASSERT_EQ(lzw.WriteBitmap(good.c_str(), MakeDib24(40, 20).get(), nullptr), 1);
  const Bytes original = ReadBytes(good);
  const std::string path = folder.File("bad.tif");
  // The fixed seed gives the same damaged files in each run, so a failing round can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    Bytes f = original;
    if (round % 3 == 0) {
      // The remainder is below the full size, so at least the last byte is cut, and the file may
      // even be empty.
      f.resize(random() % f.size());
    } else {
      for (int k = 0; k < 4; ++k) f[random() % f.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    WriteBytes(path, f);
    DibPtr dib;
    const int result = plain.ReadBitmap(dib, path.c_str(), nullptr, nullptr);
    // Success is allowed, since a flipped bit may change no more than a pixel value; a damaged
    // file must still not give another code.
    EXPECT_TRUE(result == 0 || result == 1);
    if (result == 1) {
      // The good picture needs only about 2400 bytes. The bound catches a damaged width or height
      // that would make the reader allocate a huge bitmap.
      EXPECT_LE(GetDibBlockBytes(dib.get()), 16u * 1024u * 1024u);
    }
  }
}

}  // namespace
