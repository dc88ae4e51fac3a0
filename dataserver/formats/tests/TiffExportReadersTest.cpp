// The TIFF export rows as outside readers take their files: libtiff reads
// each picture's pixel size as its resolution in pixels a centimetre; the
// private information tag is in the KQV 6 files alone, which carry the
// thumbnail page it announces behind the picture; tifffile (when installed)
// opens every file, reads its resolution and the uncompressed pictures, and
// the files without the tag as one series.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/Kqv6TiffFormat.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/TiffFileFormat.h"
#include "dataserver/image/ImageDataStore.h"

using native_test::StorePtr;
using native_test::TempFolder;
using native_test::ValueStore;

namespace {

uint8_t Value(int c, int x, int y, int z, int) { return static_cast<uint8_t>(x + 7 * y + 31 * z + 80 * c); }

// What libtiff reads of one directory.
struct Directory {
  uint32_t subfile = 0, width = 0, height = 0;
  uint16_t samples = 1, planar = 1, unit = 0;
  float x = 0, y = 0;
  bool informationTag = false;
  std::vector<uint8_t> samplesOf;  // 8-bit files: sample planes one after another
};

std::vector<Directory> ReadDirectories(const std::string& path) {
  tiff_test::QuietTiff quiet;
  std::vector<Directory> out;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return out;
  do {
    Directory d;
    TIFFGetFieldDefaulted(t, TIFFTAG_SUBFILETYPE, &d.subfile);
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &d.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &d.height);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &d.samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &d.planar);
    if (!TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &d.unit)) d.unit = 0;
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &d.x);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &d.y);
    uint32_t count = 0;
    void* block = nullptr;
    d.informationTag = TIFFGetField(t, 34412, &count, &block) != 0;
    uint16_t bits = 8;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    if (bits == 8) {
      std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(t)));
      d.samplesOf.assign(static_cast<size_t>(d.width) * d.height * d.samples, 0);
      const int planes = d.planar == 2 ? d.samples : 1;
      for (int p = 0; p < planes; ++p)
        for (uint32_t r = 0; r < d.height; ++r) {
          if (TIFFReadScanline(t, line.data(), r, static_cast<uint16_t>(p)) < 0) break;
          for (uint32_t x = 0; x < d.width; ++x)
            for (int s = 0; s < (planes == 1 ? d.samples : 1); ++s)
              d.samplesOf[((planes == 1 ? s : p) * size_t{d.height} + r) * d.width + x] =
                  line[x * (planes == 1 ? d.samples : 1) + s];
        }
    }
    out.push_back(std::move(d));
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  return out;
}

// The interpreter that has tifffile; empty when none has.
std::string TifffilePython() {
  for (const char* python : {"python3", "/usr/bin/python3"})
    if (tiff_test::RunCommand(std::string(python) + " -c 'import tifffile; print(\"yes\")'").find("yes") == 0) return python;
  return "";
}

class TiffExportReaders : public ReportingTest {
 protected:
  CKqv6TiffFormat planar{CKqv6TiffFormat::ePlanarWriter};
  CKqv6TiffFormat chunky{CKqv6TiffFormat::eChunkyWriter};
  CTiff16Format twelve{CTiff16Format::eTwelveBit};
  CTiff16Format sixteen{CTiff16Format::eSixteenBit};
  CTiffFileFormat plain{false};
  CTiffFileFormat lzw{true};
  TempFolder folder;
};

}  // namespace

TEST_F(TiffExportReaders, EveryRowGivesThePixelSizeAndOnlyKqv6FilesTheInformationTagAndItsThumbnailPage) {
  struct Case {
    const char* row;
    CImageFileFormat* format;
    bool kqv6;
  } cases[] = {{"KQV 6 planar", &planar, true}, {"KQV 6 chunky", &chunky, true},  {"TIFF 12-bit", &twelve, false},
               {"TIFF 16-bit", &sixteen, false}, {"TIF", &plain, false},          {"TIFLZW", &lzw, false}};
  const std::string python = TifffilePython();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Samples 0.2 um apart, lines 0.4 um: 50000 and 25000 pixels a centimetre.
    StorePtr store(ValueStore(3, 21, 9, 2, 1, Value));
    ASSERT_TRUE(store->SetVoxelSize(2e-7, 4e-7, 1.5e-6));
    CExportSettings settings;
    settings.m_indexZ = 1;
    settings.m_channelForBlue = 2;
    const std::string path = folder.File(std::string(c.row) + ".tif");
    ASSERT_EQ(c.format->ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
    const std::vector<Directory> pages = ReadDirectories(path);
    ASSERT_EQ(pages.size(), c.kqv6 ? 2u : 1u);
    const Directory& picture = pages[0];
    EXPECT_EQ(picture.width, 21u);
    EXPECT_EQ(picture.unit, 3) << "centimetres";
    EXPECT_NEAR(picture.x, 50000.0f, 0.5f);
    EXPECT_NEAR(picture.y, 25000.0f, 0.5f);
    EXPECT_EQ(picture.informationTag, c.kqv6);
    if (c.kqv6) {
      // The thumbnail page: reduced, its samples those of the picture nearest them.
      const Directory& thumbnail = pages[1];
      EXPECT_EQ(thumbnail.subfile, 1u);
      EXPECT_FALSE(thumbnail.informationTag);
      ASSERT_EQ(thumbnail.samples, 3);
      ASSERT_GT(thumbnail.width, 0u);
      ASSERT_LE(thumbnail.width, 21u);
      for (int s = 0; s < 3; ++s)
        for (uint32_t y = 0; y < thumbnail.height; ++y)
          for (uint32_t x = 0; x < thumbnail.width; ++x) {
            const uint32_t sx = x * 21 / thumbnail.width, sy = y * 9 / thumbnail.height;
            ASSERT_EQ(thumbnail.samplesOf[(s * size_t{thumbnail.height} + y) * thumbnail.width + x],
                      Value(s, static_cast<int>(sx), static_cast<int>(sy), 1, 0))
                << s << " " << x << " " << y;
          }
    }
    if (python.empty()) continue;
    // tifffile opens the file and reads the picture; the files without the
    // tag as one series with its resolution.
    const std::string script = folder.File("read.py");
    {
      FILE* f = std::fopen(script.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs(
          "import sys, tifffile\n"
          "with tifffile.TiffFile(sys.argv[1]) as t:\n"
          "    page = t.pages[0]\n"
          "    print('pages', len(t.pages))\n"
          "    if page.compression == 1:\n"
          "        a = page.asarray()\n"
          "        v = a[1, 4, 5] if page.planarconfig == 2 else a[4, 5, 1]\n"
          "        print('green', int(v) >> (8 if a.dtype.itemsize > 1 else 0))\n"
          "    x = page.tags['XResolution'].value\n"
          "    print('resolution %.1f' % (x[0] / x[1]))\n"
          "    if 34412 not in page.tags: print('series', t.series[0].shape)\n",
          f);
      std::fclose(f);
    }
    const std::string out = tiff_test::RunCommand(python + " '" + script + "' '" + path + "'");
    const int green = Value(1, 5, 4, 1, 0);
    EXPECT_NE(out.find("pages " + std::to_string(pages.size()) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("resolution 50000.0"), std::string::npos) << out;
    if (!c.kqv6) EXPECT_NE(out.find("series (9, 21, 3)"), std::string::npos) << out;
    // The 8-bit rows give the sample itself (the LZW strips need a codec
    // Debian does not ship for tifffile).
    if (c.format != &twelve && c.format != &sixteen && c.format != &lzw)
      EXPECT_NE(out.find("green " + std::to_string(green)), std::string::npos) << out;
  }
}
