/*
 * Writes pictures with the JPEG rows and checks the files in two ways: with libjpeg directly, for
 * the header values, and with the class's own reader, for size, depth and pixels. Reads and writes
 * return 1 for success, 0 for failure and -1 for a stop, and a DIB is handed back only with 1.
 * Further tests cut or damage files to hold the reader to that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "RasterSupport.h"
#include "dataserver/formats/JpegFileFormat.h"
#include "platform/base/WinTypes.h"
#define XMD_H
#include <jpeglib.h>

using namespace raster_test;

namespace {

// What libjpeg itself reads from a file.
struct JpegFacts {
  int components = 0;
  int densityUnit = 0, xDensity = 0, yDensity = 0;
  // Step size of the DC coefficient in table 0; stays 0 if the file defines no such table.
  int firstLuminanceQuant = 0;
  JDIMENSION width = 0, height = 0;
};

JpegFacts ReadFacts(const std::string& path) {
  JpegFacts facts;
  FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  if (!f) return facts;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  // Reading stops at the first scan, with the quantization tables before it already loaded, so no
  // pixel is decoded. The standard error handler ends the process on a broken header, so use this
  // helper only on files expected to be good.
  jpeg_read_header(&info, TRUE);
  facts.components = info.num_components;
  facts.densityUnit = info.density_unit;
  facts.xDensity = info.X_density;
  facts.yDensity = info.Y_density;
  facts.width = info.image_width;
  facts.height = info.image_height;
  if (info.quant_tbl_ptrs[0]) facts.firstLuminanceQuant = info.quant_tbl_ptrs[0]->quantval[0];
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  return facts;
}

// A gentle gradient, because JPEG loses little on one. Blue grows with x and green with y, and up
// to 64 pixels each way neither wraps: 63 * 4 = 252.
DibPtr Smooth24(LONG width, LONG height) {
  DibPtr dib = AllocateDib(width, height, 24, 0);
  uint64_t stride = 0;
  DibRowStride(width, 24, stride);
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x) {
      BYTE* p = GetDibBits(dib.get()) + y * stride + 3 * x;
      p[0] = static_cast<BYTE>(x * 4);
      p[1] = static_cast<BYTE>(y * 4);
      p[2] = static_cast<BYTE>(128);
    }
  return dib;
}

class JpegFormat : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(JpegFormat, EachQualityRowHandsItsQualityToTheEncoder) {
  struct Case {
    CJpegFileFormat::Row row;
    int quality;
    int dcQuant;  // libjpeg's scaled luminance table, entry 0
  } cases[] = {{CJpegFileFormat::eBest, 100, 1}, {CJpegFileFormat::eMedium, 78, 7},
               {CJpegFileFormat::eHighestCompression, 15, 53}};
  // libjpeg scales its base value of 16 for entry 0. Quality 78 means 200 - 2 * 78 = 44 percent,
  // so (16 * 44 + 50) / 100 = 7; quality 15 means 5000 / 15 = 333 percent, so 53; quality 100
  // means 0 percent, raised to the smallest step, 1.
  for (const Case& c : cases) {
    CJpegFileFormat format(c.row);
    EXPECT_EQ(format.LibraryQuality(), c.quality);
    const std::string path = folder.File("q.jpg");
    ASSERT_EQ(format.WriteBitmap(path.c_str(), Smooth24(40, 30).get(), nullptr), 1);
    const JpegFacts facts = ReadFacts(path);
    EXPECT_EQ(facts.firstLuminanceQuant, c.dcQuant) << format.GetName();
    // Unit 2 is dots per centimetre, so 29 is about 74 dots per inch.
    EXPECT_EQ(facts.densityUnit, 2);
    EXPECT_EQ(facts.xDensity, 29);
    EXPECT_EQ(facts.yDensity, 29);
    EXPECT_EQ(facts.width, 40u);
    EXPECT_EQ(facts.height, 30u);
  }
  EXPECT_DOUBLE_EQ(CJpegFileFormat(CJpegFileFormat::eMedium).Quality(), 0.78);
}

TEST_F(JpegFormat, AGreyTableMakesOneComponentAndAColouredTableThree) {
  const CJpegFileFormat best(CJpegFileFormat::eBest);
  for (bool grey : {true, false}) {
    const std::string path = folder.File("g.jpg");
    ASSERT_EQ(CJpegFileFormat(CJpegFileFormat::eBest).WriteBitmap(path.c_str(), MakeDib8(16, 8, grey).get(), nullptr), 1);
    // JPEG has no colour table, so pixels with a coloured palette are stored as three components
    // and come back with 24 bits.
    EXPECT_EQ(ReadFacts(path).components, grey ? 1 : 3);
    LONG w = 0, h = 0;
    int bits = 0;
    CJpegFileFormat reader(CJpegFileFormat::eInterchange);
    ASSERT_TRUE(reader.GetBitmapInfo(path.c_str(), &w, &h, &bits));
    EXPECT_EQ(bits, grey ? 8 : 24);
    DibPtr back;
    ASSERT_EQ(reader.ReadBitmap(back, path.c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(DibHeader(back.get())->biBitCount, grey ? 8 : 24);
    EXPECT_EQ(DibHeader(back.get())->biClrUsed, grey ? 256u : 0u);
  }
}

TEST_F(JpegFormat, AColourPictureComesBackCloseToWhatWasWrittenTheRightWayUp) {
  const std::string path = folder.File("c.jpg");
  DibPtr dib = Smooth24(64, 48);
  ASSERT_EQ(CJpegFileFormat(CJpegFileFormat::eBest).WriteBitmap(path.c_str(), dib.get(), nullptr), 1);
  DibPtr back;
  ASSERT_EQ(CJpegFileFormat(CJpegFileFormat::eInterchange).ReadBitmap(back, path.c_str(), nullptr, nullptr), 1);
  ASSERT_EQ(DibHeader(back.get())->biHeight, 48);
  double error = 0;
  // A line of 64 * 3 = 192 bytes needs no padding, so the buffers compare byte for byte. An
  // upside-down picture would put green off by 96 on average, or 32 over the three colours, far
  // above the limit of 3.
  for (size_t i = 0; i < 64 * 48 * 3; ++i) error += std::abs(GetDibBits(back.get())[i] - GetDibBits(dib.get())[i]);
  EXPECT_LT(error / (64 * 48 * 3), 3.0);
}

TEST_F(JpegFormat, OnlyFilesStartingWithTheJpegMarkersAreTaken) {
  const std::string path = folder.File("m.jpg");
  CJpegFileFormat reader(CJpegFileFormat::eInterchange);
  // The third byte must be FF as well; here it is 00.
  WriteBytes(path, {0xFF, 0xD8, 0x00, 0xE0, 0, 0});
  LONG w = 0, h = 0;
  int bits = 0;
  EXPECT_FALSE(reader.GetBitmapInfo(path.c_str(), &w, &h, &bits));
  WriteBytes(path, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
  EXPECT_FALSE(reader.GetBitmapInfo(path.c_str(), &w, &h, &bits)) << "a header that ends early";
  DibPtr dib;
  EXPECT_EQ(reader.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(reader.ReadBitmap(dib, folder.File("none.jpg").c_str(), nullptr, nullptr), 0);
}

TEST_F(JpegFormat, AStopWhileWritingKeepsThePreviousFileAndLeavesNoPartialOne) {
  const std::string path = folder.File("keep.jpg");
  CJpegFileFormat best(CJpegFileFormat::eBest);
  ASSERT_EQ(best.WriteBitmap(path.c_str(), Smooth24(8, 8).get(), nullptr), 1);
  const Bytes before = ReadBytes(path);
  StopAfter stop(5);
  EXPECT_EQ(best.WriteBitmap(path.c_str(), Smooth24(64, 64).get(), &stop), -1);
  EXPECT_EQ(ReadBytes(path), before);
  // One name in the folder means that the stopped write left nothing beside the old file.
  EXPECT_EQ(folder.Names().size(), 1u);
  DibPtr dib;
  StopAfter readStop(3);
  EXPECT_EQ(CJpegFileFormat(CJpegFileFormat::eInterchange).ReadBitmap(dib, path.c_str(), nullptr, &readStop), -1);
  EXPECT_FALSE(dib);
}

TEST_F(JpegFormat, TruncatedAndBitFlippedFilesFailCleanly) {
  const std::string good = folder.File("good.jpg");
  ASSERT_EQ(CJpegFileFormat(CJpegFileFormat::eMedium).WriteBitmap(good.c_str(), MakeDib24(40, 24).get(), nullptr), 1);
  const Bytes original = ReadBytes(good);
  const std::string path = folder.File("bad.jpg");
  CJpegFileFormat reader(CJpegFileFormat::eInterchange);
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    Bytes f = original;
    // Every third round cuts the file, possibly to nothing; the others flip up to three bits. The
    // fixed seed makes a failing round repeatable.
    if (round % 3 == 0) {
      f.resize(random() % f.size());
    } else {
      for (int k = 0; k < 3; ++k) f[random() % f.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    WriteBytes(path, f);
    DibPtr dib;
    const int result = reader.ReadBitmap(dib, path.c_str(), nullptr, nullptr);
    // Some damage still decodes, so 0 and 1 are both allowed, but the DIB must exist exactly when
    // the result is 1.
    EXPECT_TRUE(result == 0 || result == 1);
    EXPECT_EQ(result == 1, static_cast<bool>(dib));
  }
}

}  // namespace
