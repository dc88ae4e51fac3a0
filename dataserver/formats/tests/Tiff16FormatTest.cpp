/*
 * Drives the 12-bit and 16-bit TIFF handlers in both directions and checks each against an
 * independent party: files made by libtiff go in through the importer, and exported files are read
 * back by libtiff and command-line tools. Stores are filled from a formula, so an expected pixel
 * can be recomputed from its coordinates. Damaged files are made by patching directory entries of
 * a good one. Messages to the user are recorded, and the tests compare them exactly, so a silent
 * failure or a superfluous message counts as an error too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/Tiff16Format.h"
#include "platform/base/FileApi.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace tiff_test;

namespace {

// A job whose stop request arrives after a number of polls.
class Tiff16 : public ReportingTest {
 protected:
  // Taking the calls also empties the record, so each comparison covers just the messages since
  // the previous one. A test that leaves a message untaken sees it again in its next comparison.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // Imports through the format; the store is made by the import.
  StorePtr Import(CTiff16Format& format, const std::string& path, bool series = false, int expect = 1) {
    // The store is returned whatever the outcome, so a test that expects a refusal passes expect =
    // 0 and ignores the result.
    StorePtr store(new CImageDataStore);
    CImportSettings settings;
    settings.m_series = series;
    EXPECT_EQ(format.ImportImages(store.get(), 0, 0, path.c_str(), &settings, nullptr), expect) << path;
    return store;
  }
  static std::vector<uint16_t> Line(CImageDataStore& store, int c, int z, int y) {
    // Reads time point 0 only. A failed read is recorded but does not end the test, and the line
    // then goes on to the caller's own comparison.
    std::vector<uint16_t> line(store.GetGeometry().m_nSamples);
    EXPECT_TRUE(store.ReadLine(c, 0, z, y, static_cast<int>(line.size()), kImageType12Bit, line.data()));
    return line;
  }
  // A 12-bit store: channel c, plane z, line y, sample x holds (x + 3y + 50z + 1000c) & 0xFFF.
  static CImageDataStore* Store12(int channels, int x, int y, int z, int t) {
    // The caller takes ownership; the tests put the pointer into a StorePtr at once.
    auto* store = new CImageDataStore;
    std::vector<int> types(channels, kImageType12Bit);
    // Allocate takes the extents from the slowest to the fastest, t, z, y, x, the reverse of this
    // function's own parameters.
    EXPECT_TRUE(store->Allocate(channels, t, z, y, x, types.data(), -1, nullptr));
    std::vector<uint16_t> line(x);
    for (int c = 0; c < channels; ++c)
      for (int k = 0; k < t; ++k)
        for (int p = 0; p < z; ++p)
          for (int r = 0; r < y; ++r) {
            // Each time point adds 7 as well. The mask keeps samples in 12 bits, so sums from 4096
            // on wrap to 0.
            for (int i = 0; i < x; ++i) line[i] = static_cast<uint16_t>((i + 3 * r + 50 * p + 7 * k + 1000 * c) & 0xFFF);
            EXPECT_TRUE(store->WriteLine(c, k, p, r, x, kImageType12Bit, line.data()));
          }
    return store;
  }
  // Recomputes what Store12 wrote, so the two formulas have to change together. Value12(0, 4, 0,
  // 3, 2) is 4 + 150 + 14 = 168.
  static uint16_t Value12(int c, int x, int y, int z, int t = 0) {
    return static_cast<uint16_t>((x + 3 * y + 50 * z + 7 * t + 1000 * c) & 0xFFF);
  }
  CTiff16Format twelve{CTiff16Format::eTwelveBit};
  CTiff16Format sixteen{CTiff16Format::eSixteenBit};
  TempFolder folder;
};

}  // namespace

TEST_F(Tiff16, FilesFromLibtiffOfEveryKindImportAsTwelveBitChannels) {
  // The rows per strip are chosen against an image of 7 lines: 3 gives two full strips and a last
  // one of a single line, while 100 exceeds the height and gives one strip. The last member is the
  // wording expected in the file's description.
  struct Case {
    const char* name;
    uint16_t samples, planar, photometric;
    uint32_t rowsPerStrip;
    const char* kind;
  } cases[] = {
      {"grey", 1, PLANARCONFIG_CONTIG, PHOTOMETRIC_MINISBLACK, 3, "16-bit, no palette"},
      {"grey one strip", 1, PLANARCONFIG_CONTIG, PHOTOMETRIC_MINISBLACK, 100, "16-bit, no palette"},
      {"chunky", 3, PLANARCONFIG_CONTIG, PHOTOMETRIC_RGB, 2, "16-bit RGB-chunky"},
      {"planar", 3, PLANARCONFIG_SEPARATE, PHOTOMETRIC_RGB, 4, "16-bit RGB-planar"},
      {"palette", 1, PLANARCONFIG_CONTIG, PHOTOMETRIC_PALETTE, 5, "16-bit, palette"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File(std::string(c.name) + ".tif");
    // Samples up to 0xF000 + ...: bit 15 set, so the import shifts by 4.
    auto value = [](int s, uint32_t x, uint32_t y) { return static_cast<uint16_t>(0x8000 + s * 0x1230 + x * 16 + y * 160); };
    MakeTiff16(path, 11, 7, c.samples, c.planar, c.photometric, value, c.rowsPerStrip);
    int recognized = 0;
    ASSERT_TRUE(sixteen.Recognize(path.c_str(), &recognized)) << c.name;
    ASSERT_EQ(recognized, 1) << c.name;
    CImageGeometry g;
    // Starts at 1 so that a value written for a file without voxel sizes would show.
    double voxels[3] = {1, 1, 1};
    ASSERT_EQ(sixteen.ReadGeometry(g, nullptr, 0, voxels, path.c_str()), 1);
    EXPECT_EQ(g.m_nChannels, c.samples);
    EXPECT_EQ(g.m_nSamples, 11u);
    EXPECT_EQ(g.m_nLines, 7u);
    EXPECT_EQ(g.m_nPlanes, 1u);
    EXPECT_EQ(voxels[0], 1) << "voxel sizes untouched";
    StorePtr store = Import(sixteen, path);
    for (int s = 0; s < c.samples; ++s)
      for (int y = 0; y < 7; ++y) {
        // The palette file is held to the same formula as the others: its raw samples are
        // imported, not the colours they index.
        const auto line = Line(*store, s, 0, y);
        for (int x = 0; x < 11; ++x) ASSERT_EQ(line[x], (value(s, x, y) >> 4) & 0xFFF) << c.name << s << x << y;
      }
    CSafeString text, size;
    ASSERT_TRUE(sixteen.DescribeFile(text, path.c_str()));
    ASSERT_TRUE(sixteen.GetFileSizeText(size, path.c_str()));
    // The description ends with the same size text that GetFileSizeText gives by itself, so the
    // test needs no size of its own.
    EXPECT_EQ(std::string(static_cast<const char*>(text)),
              std::string("11 x 7\n") + c.kind + "\n" + static_cast<const char*>(size));
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Tiff16, OtherTiffsAreNotOfThisFormatSilentlyInRecognitionReportedInImport) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"big-endian", [](const std::string& p) { MakeTiff16(p, 4, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; }, 3, "wb"); }},
      {"compressed", [](const std::string& p) { MakeTiff16(p, 4, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; }, 3, "wl", COMPRESSION_LZW); }},
      {"eight-bit", [](const std::string& p) { MakeTiff16(p, 4, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; }, 3, "wl", COMPRESSION_NONE, 8); }},
      {"two samples", [](const std::string& p) { MakeTiff16(p, 4, 4, 2, 1, 1, [](int, uint32_t x, uint32_t) { return x; }); }},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File("other.tif");
    {
      QuietTiff quiet;
      c.make(path);
    }
    // Preset to the opposite of the expected verdict, so a call that leaves the flag alone fails.
    // The return value says whether the file could be examined; whether it belongs to the format
    // is told by the flag.
    int recognized = 1;
    EXPECT_TRUE(sixteen.Recognize(path.c_str(), &recognized)) << c.name;
    EXPECT_EQ(recognized, 0) << c.name;
    EXPECT_TRUE(Texts().empty()) << c.name;
    Import(sixteen, path, false, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{path + "\nis not a valid 16-bit TIFF file."}) << c.name;
  }
  // A chunky RGB file without PlanarConfiguration.
  const std::string path = folder.File("noplanar.tif");
  MakeTiff16(path, 4, 4, 3, PLANARCONFIG_CONTIG, PHOTOMETRIC_RGB, [](int, uint32_t x, uint32_t) { return x; });
  Bytes bytes = ReadBytes(path);
  // Bytes 4 to 7 of a TIFF header hold the offset of the first directory.
  const uint32_t ifd = GetLe32(bytes, 4);
  uint8_t* entry = IfdEntry(bytes, ifd, 284);
  ASSERT_NE(entry, nullptr);
  // The first two bytes of an entry are its tag. Both get the same value, so the byte order does
  // not matter, and tag 284, PlanarConfiguration, is gone while the entry count stays right.
  entry[0] = 0x99, entry[1] = 0x99;  // an unknown tag instead
  WriteBytes(path, bytes);
  int recognized = 1;
  EXPECT_TRUE(sixteen.Recognize(path.c_str(), &recognized));
  EXPECT_EQ(recognized, 0);
  EXPECT_FALSE(sixteen.Recognize(folder.File("absent.tif").c_str(), &recognized)) << "cannot be mapped";
  EXPECT_FALSE(sixteen.Recognize(path.c_str(), nullptr));
  // The one message comes from the null flag pointer; the absent file fails without any.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid parameter on read tiff info."});
}

TEST_F(Tiff16, StripsAndRowsOutsideTheFileAreRefusedBeforeReading) {
  const std::string path = folder.File("cut.tif");
  MakeTiff16(path, 20, 12, 1, 1, 1, [](int, uint32_t x, uint32_t y) { return x + y; }, 2);
  const Bytes good = ReadBytes(path);
  const uint32_t ifd = GetLe32(good, 4);
  struct Case {
    const char* name;
    // Patches the file in memory. A directory entry has 12 bytes: tag, type, count and, from byte
    // 8, the value or the offset of a table too large to fit there.
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"strip offset past the end", [&](Bytes& b) {
         // Twelve lines at two per strip make six offsets, which do not fit into the entry, so its
         // value field leads to a table.
         const uint32_t table = GetLe32(b, static_cast<uint32_t>(IfdEntry(b, ifd, 273) - b.data() + 8));
         // Moves the fourth strip alone, so a check of just the first or the last one would miss
         // it.
         PutLe32(b, table + 4 * 3, 0xFFFFFF00u);
       }},
      {"strip table past the end", [&](Bytes& b) { PutLe32(b, static_cast<uint32_t>(IfdEntry(b, ifd, 273) - b.data() + 8), 0x7FFFFFF0u); }},
      {"more rows than the strips hold", [&](Bytes& b) { PutLe32(b, static_cast<uint32_t>(IfdEntry(b, ifd, 257) - b.data() + 8), 4000); }},
      {"rows per strip zero", [&](Bytes& b) { PutLe32(b, static_cast<uint32_t>(IfdEntry(b, ifd, 278) - b.data() + 8), 0); }},
  };
  for (const Case& c : cases) {
    // Starts from the undamaged bytes each time, so every case has a single fault.
    Bytes bytes = good;
    c.damage(bytes);
    WriteBytes(path, bytes);
    int recognized = 1;
    EXPECT_TRUE(sixteen.Recognize(path.c_str(), &recognized)) << c.name;
    EXPECT_EQ(recognized, 0) << c.name;
    Import(sixteen, path, false, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{path + "\nis not a valid 16-bit TIFF file."}) << c.name;
    EXPECT_EQ(sixteen.CreatePreview(path.c_str(), nullptr, 32, 32), nullptr) << c.name;
    // Drops whatever the preview reported; no message is required of it, but one left here would
    // spoil the next case's comparison.
    Texts();
  }
  // The cuts leave an empty file, one that ends inside the 8-byte header, one of 100 bytes and one
  // that lacks its last three bytes. The return value is left open, but the flag has to be cleared
  // each time.
  for (size_t cut : {size_t{0}, size_t{5}, size_t{100}, good.size() - 3}) {
    WriteBytes(path, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    int recognized = 1;
    sixteen.Recognize(path.c_str(), &recognized);
    EXPECT_EQ(recognized, 0) << cut;
  }
}

TEST_F(Tiff16, TheScalingShiftFollowsTheHighestSetBitOrTheGivenSampleBits) {
  // With sampleBits 0 the highest set bit of the data is moved to bit 11: 0x4000 has bit 14 and
  // shifts right by 3, 0x0100 has bit 8 and shifts left by 3. Given sample bits replace the
  // search, so 0x00FF with 12 is not shifted at all.
  struct Case {
    uint16_t maximum;
    int sampleBits;
    int shift;  // right when positive
  } cases[] = {{0xFFFF, 0, 4}, {0x4000, 0, 3}, {0x1000, 0, 1}, {0x0FFF, 0, 0}, {0x0400, 0, -1},
               {0x0100, 0, -3}, {0x00FF, 0, -4}, {0xFFFF, 12, 0}, {0x00FF, 12, 0}, {0xFFFF, 16, 4}};
  for (const Case& c : cases) {
    const std::string path = folder.File("scale.tif");
    // A single pixel, the last of the second line, carries the maximum; the others reach 21 at
    // most, so the shift hangs on that pixel alone.
    MakeTiff16(path, 8, 2, 1, 1, 1, [&](int, uint32_t x, uint32_t y) { return static_cast<uint16_t>(x == 7 && y == 1 ? c.maximum : x * 3); });
    CTiff16Format format(CTiff16Format::eSixteenBit, c.sampleBits);
    StorePtr store = Import(format, path);
    const auto line = Line(*store, 0, 0, 1);
    const auto expect = [&](uint16_t v) {
      // The mask matters for 0xFFFF with 12 sample bits: nothing is shifted and 0xFFF remains.
      return static_cast<uint16_t>((c.shift >= 0 ? v >> c.shift : v << -c.shift) & 0xFFF);
    };
    EXPECT_EQ(line[7], expect(c.maximum)) << c.maximum << " bits " << c.sampleBits;
    // A small value shows that the shift applies to the whole image: 15 becomes 0 when shifted
    // right by 4 and 240 when shifted left by 4.
    EXPECT_EQ(line[5], expect(15)) << c.maximum << " bits " << c.sampleBits;
  }
}

TEST_F(Tiff16, NumberedSeriesBecomePlanesWithOneShiftForTheWholeSeries) {
  for (int n : {7, 8, 9}) {
    char name[32];
    std::snprintf(name, sizeof name, "img%03d.tif", n);
    // The first file reaches bit 15; the later ones stay below 4096.
    MakeTiff16(folder.File(name), 6, 4, 1, 1, 1,
               [&](int, uint32_t x, uint32_t y) { return static_cast<uint16_t>(n == 7 && x == 0 ? 0xFFFF : x * 100 + y + n); });
  }
  // These two have a digit where the series has three, and must neither join it nor form one of
  // their own.
  MakeTiff16(folder.File("img7.tif"), 6, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; });
  MakeTiff16(folder.File("img8.tif"), 6, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; });
  const std::string first = folder.File("img007.tif");
  CImageGeometry g;
  double voxels[3];
  ASSERT_EQ(sixteen.ReadGeometry(g, nullptr, 0, voxels, first.c_str()), 1);
  EXPECT_EQ(g.m_nPlanes, 3u);
  // Planes are counted from the named file onwards, so starting at 008 leaves 008 and 009.
  ASSERT_EQ(sixteen.ReadGeometry(g, nullptr, 0, voxels, folder.File("img008.tif").c_str()), 1);
  EXPECT_EQ(g.m_nPlanes, 2u);
  ASSERT_EQ(sixteen.ReadGeometry(g, nullptr, 0, voxels, folder.File("img7.tif").c_str()), 1);
  EXPECT_EQ(g.m_nPlanes, 1u) << "no three-digit number, no successors";

  StorePtr series = Import(sixteen, first, true);
  ASSERT_EQ(series->GetGeometry().m_nPlanes, 3u);
  for (int z = 0; z < 3; ++z) {
    const auto line = Line(*series, 0, z, 2);
    // Column 0 is left out because it holds 0xFFFF in the first plane. That value sets a right
    // shift of 4 for all three planes: the last one, whose own maximum is 512, still gives (500 +
    // 2 + 9) >> 4 = 31 at x = 5.
    for (int x = 1; x < 6; ++x) EXPECT_EQ(line[x], (x * 100 + 2 + 7 + z) >> 4) << z << "," << x;
  }
  StorePtr single = Import(sixteen, folder.File("img008.tif"));
  EXPECT_EQ(single->GetGeometry().m_nPlanes, 1u) << "without the series flag";
  // Imported alone, the same kind of data is shifted left: 310 << 3 = 2480.
  EXPECT_EQ(Line(*single, 0, 0, 2)[3], (3 * 100 + 2 + 8) << 3) << "its own shift: highest value 511, bit 8";

  // A member of another size fails the series import.
  MakeTiff16(folder.File("img010.tif"), 5, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; });
  // The series now runs on to 010, which is 5 samples wide instead of 6. The message names that
  // file and not the one the import was started with.
  Import(sixteen, first, true, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{folder.File("img010.tif") + "\nUnable to import from this file."});
}

TEST_F(Tiff16, TwelveAndSixteenBitExportsAreReadByLibtiffAndItsTools) {
  // The expected strips agree with a limit of 16384 bytes for lines of one 16-bit sample, capped
  // at the image height. A width of 300 takes 600 bytes a line, so 27 lines fit and 40 lines need
  // two strips. The factor is 16 where 12-bit values are stretched to 16 bits.
  struct Case {
    CTiff16Format* format;
    int channels;
    int x, y;
    int rowsPerStrip, strips;
    int factor;
  } cases[] = {
      {&twelve, 1, 512, 512, 16, 32, 1},
      {&sixteen, 1, 512, 512, 16, 32, 16},
      {&twelve, 1, 100, 50, 50, 1, 1},
      {&sixteen, 3, 300, 40, 27, 2, 16},
      {&twelve, 2, 30, 20, 20, 1, 1},
  };
  for (const Case& c : cases) {
    StorePtr store(Store12(c.channels, c.x, c.y, 2, 1));
    const std::string path = folder.File("out.tif");
    // The entries pick the channels for red, green and blue, and -1 leaves a colour out. With one
    // channel the file is grey; with two it still gets three samples per pixel.
    const int triple[3] = {0, c.channels > 1 ? 1 : -1, c.channels > 2 ? 2 : -1};
    // Image 1 is the second plane, so an export that ignored the index would be off by 50 in each
    // sample before scaling.
    ASSERT_EQ(c.format->WriteImage(store.get(), 1, triple, path.c_str(), nullptr, FALSE), 1);
    uint32_t w = 0, h = 0;
    uint16_t spp = 0;
    const auto samples = ReadTiff16(path, &w, &h, &spp);
    const int rgb = c.channels > 1 ? 3 : 1;
    ASSERT_EQ(samples.size(), static_cast<size_t>(c.x) * c.y * rgb);
    EXPECT_EQ(w, static_cast<uint32_t>(c.x));
    EXPECT_EQ(spp, rgb);
    for (int s = 0; s < rgb; ++s)
      for (int y = 0; y < c.y; y += 7)
        for (int x = 0; x < c.x; x += 5) {
          // A colour without a channel has to be written as zeros.
          const uint16_t want = s < c.channels ? static_cast<uint16_t>(Value12(s, x, y, 1) * c.factor) : 0;
          // The samples come back one colour after the other, each a full image, which is why s is
          // multiplied by the height.
          ASSERT_EQ(samples[(static_cast<size_t>(s) * c.y + y) * c.x + x], want) << s << "," << x << "," << y;
        }
    const std::string info = RunCommand("tiffinfo " + path);
    EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
    EXPECT_NE(info.find("Rows/Strip: " + std::to_string(c.rowsPerStrip)), std::string::npos) << info;
    // The entries keep their customary order (SamplesPerPixel after
    // StripByteCounts), which libtiff notes; nothing else may be amiss.
    const std::string order = "tags are not sorted in ascending order";
    // Without any warning both searches return npos and agree. With one, the first warning has to
    // be the note on the order.
    EXPECT_EQ(info.find("Warning"), info.find("Warning, Invalid TIFF directory; " + order)) << info;
    // Without a warning the inner search gives npos, and npos + 1 wraps to 0, so the outer one
    // just searches from the start again.
    EXPECT_EQ(info.find("Warning", info.find("Warning") + 1), std::string::npos) << info;
    const std::string dump = RunCommand("tiffdump " + path);
    EXPECT_NE(dump.find("StripOffsets (273) LONG (4) " + std::to_string(c.strips) + "<"), std::string::npos) << dump;
    // A single offset stands in the entry itself. Its value of 8 says that the pixels follow the
    // header directly.
    if (c.strips == 1) EXPECT_NE(dump.find("StripOffsets (273) LONG (4) 1<8>"), std::string::npos) << dump;
    if (HaveTool("identify")) {
      const std::string id = RunCommand("identify -quiet -format '<%w %h %z %[channels]>' " + path);
      const std::string colours = rgb == 3 ? "srgb" : "gray";
      EXPECT_NE(id.find("<" + std::to_string(c.x) + " " + std::to_string(c.y) + " 16 " + colours), std::string::npos)
          << id;
    }
    // Read back through the importer: 12-bit values that reach bit 11 come back as written.
    StorePtr back = Import(*c.format, path);
    // Only this case is compared sample by sample: its highest value is 511 + 1533 + 50 = 2094,
    // which reaches bit 11, so nothing is shifted. The 100 x 50 image ends at 296 and would come
    // back shifted left by 3.
    if (c.factor == 1 && c.channels == 1 && c.x == 512) {
      const auto line = Line(*back, 0, 0, 9);
      for (int x = 0; x < c.x; ++x) ASSERT_EQ(line[x], Value12(0, x, 9, 1) >> 0) << x;
    }
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Tiff16, LineRecordingsExportTheirSectionsAndBadIndexesAreRefused) {
  // With one line per plane the image index counts time points, and the planes become the rows: 16
  // x 5 samples, three images.
  StorePtr stack(Store12(1, 16, 1, 5, 3));  // x-z sections per time point
  const std::string path = folder.File("xz.tif");
  const int grey[3] = {0, -1, -1};
  ASSERT_EQ(twelve.WriteImage(stack.get(), 2, grey, path.c_str(), nullptr, FALSE), 1);
  uint32_t w = 0, h = 0;
  auto samples = ReadTiff16(path, &w, &h);
  ASSERT_EQ(h, 5u);
  EXPECT_EQ(samples[3 * 16 + 4], Value12(0, 4, 0, 3, 2)) << "row = plane of time point 2";
  // With a single plane as well, the time points become the rows and the whole recording is one
  // image, index 0.
  StorePtr line(Store12(1, 16, 1, 1, 4));  // x-t section
  ASSERT_EQ(twelve.WriteImage(line.get(), 0, grey, path.c_str(), nullptr, FALSE), 1);
  samples = ReadTiff16(path, &w, &h);
  ASSERT_EQ(h, 4u);
  EXPECT_EQ(samples[2 * 16 + 9], Value12(0, 9, 0, 0, 2));
  // Each index is one past the last: the stack has images 0 to 2, the x-t section has image 0
  // alone.
  const std::vector<std::pair<CImageDataStore*, int>> bad = {{stack.get(), 3}, {line.get(), 1}};
  for (const auto& [store, index] : bad) {
    EXPECT_EQ(twelve.WriteImage(store, index, grey, path.c_str(), nullptr, FALSE), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid parameter on write tiff file."});
  }
  // Asks for channel 1 of a store that has channel 0 only.
  const int tooHigh[3] = {0, 1, -1};
  EXPECT_EQ(twelve.WriteImage(stack.get(), 0, tooHigh, path.c_str(), nullptr, FALSE), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid parameter on write tiff file."});
}

TEST_F(Tiff16, AFailedOrCancelledWriteKeepsThePreviousFileAndLeavesNothing) {
  StorePtr store(Store12(3, 64, 64, 1, 1));
  const std::string path = folder.File("keep.tif");
  const Bytes previous{'o', 'l', 'd'};
  WriteBytes(path, previous);
  const int triple[3] = {0, 1, 2};
  StoppingJob job(10);
  // A stopped write returns -1, apart from 0 for a failure and 1 for success, and reports nothing.
  EXPECT_EQ(sixteen.WriteImage(store.get(), 0, triple, path.c_str(), &job, FALSE), -1);
  EXPECT_EQ(ReadBytes(path), previous);
  // The folder listing would also show a temporary file left behind by the stopped write.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.tif"});
  StoppingJob never(1 << 30);
  // The same export with a stop request too far off to be reached; it must replace the old
  // contents and again leave a single file.
  ASSERT_EQ(sixteen.WriteImage(store.get(), 0, triple, path.c_str(), &never, FALSE), 1);
  EXPECT_NE(ReadBytes(path), previous);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.tif"});
  EXPECT_TRUE(Texts().empty());
}

// A file that cannot be made says why: a disk without a free byte (a drive
// that is not there has none) is full; on a disk with room the file is not
// writable.
TEST_F(Tiff16, AFileThatCannotBeMadeIsReportedAsAFullDiskOnlyWhereNoByteIsFree) {
  StorePtr store(Store12(1, 16, 16, 1, 1));
  const int grey[3] = {0, -1, -1};
  const struct {
    const char* path;
    // The first case relies on the machine having no drive Q:, the second on drive C: having free
    // space but no such folder.
    const char* why;
  } cases[] = {
      {"Q:\\export\\grey.tif", "Out of disk space."},
      {"C:\\no folder of this name\\grey.tif", "Unable to write to image file."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sixteen.WriteImage(store.get(), 0, grey, c.path, nullptr, TRUE), 0) << c.path;
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(c.path) + "\n" + c.why}) << c.path;
    EXPECT_EQ(GetFileAttributesA(c.path), INVALID_FILE_ATTRIBUTES) << c.path;
  }
}

TEST_F(Tiff16, SeriesExportsNumberTheirFilesPlaneFastestOrChannelFastestWhenSpectral) {
  // The file count is planes times time points, and times channels as well when spectral: 3 x 2 =
  // 6 and 4 x 2 x 1 = 8. A single image keeps the given name without a number.
  struct Case {
    const char* name;
    int channels, planes, times;
    bool spectral;
    std::vector<std::string> files;
  } cases[] = {
      {"stack", 2, 3, 2, false, {"cell000.tif", "cell001.tif", "cell002.tif", "cell003.tif", "cell004.tif", "cell005.tif"}},
      {"spectral", 4, 2, 1, true, {"cell000.tif", "cell001.tif", "cell002.tif", "cell003.tif", "cell004.tif",
                                   "cell005.tif", "cell006.tif", "cell007.tif"}},
      {"single", 1, 1, 1, false, {"cell.tif"}},
  };
  for (const Case& c : cases) {
    // Each case gets a folder of its own because the complete listing is compared.
    TempFolder out;
    StorePtr store(Store12(c.channels, 10, 6, c.planes, c.times));
    store->SetSpectral(c.spectral);
    CExportSettings settings;
    settings.m_series = CExportSettings::eRawDataSeries;
    settings.m_channelForGreen = c.channels > 1 ? 1 : -1;
    settings.m_channelForBlue = -1;
    CImageFormatRegistry registry;
    ASSERT_EQ(registry.Export(store.get(), out.File("cell.tif").c_str(), "TIFF 12-bit (*.tif)", &settings, nullptr), 1)
        << c.name;
    auto names = out.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.files) << c.name;
    for (size_t k = 0; k < c.files.size(); ++k) {
      uint16_t spp = 0;
      const auto samples = ReadTiff16(out.File(c.files[k]), nullptr, nullptr, &spp);
      const int n = c.spectral ? c.channels : 1;
      // Turns the file number back into coordinates. In the stack, file 4 is image 4, so z = 1 and
      // t = 1. In the spectral store, file 5 with four channels is image 1, channel 1, so z = 1
      // and t = 0.
      const int image = static_cast<int>(k) / n, channel = c.spectral ? static_cast<int>(k) % n : 0;
      const int z = image % c.planes, t = image / c.planes;
      ASSERT_FALSE(samples.empty()) << c.files[k];
      // A spectral store writes one grey file per channel and ignores the channel chosen for
      // green.
      EXPECT_EQ(spp, c.spectral || c.channels == 1 ? 1 : 3) << c.name;
      EXPECT_EQ(samples[2 * 10 + 3], Value12(channel, 3, 2, z, t)) << c.name << " file " << k;
    }
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Tiff16, SingleExportsChooseTheImageAndTheSecondSingleChannelFlagWritesGrey) {
  StorePtr store(Store12(3, 12, 8, 3, 2));
  CExportSettings settings;
  settings.m_indexZ = 2;
  settings.m_indexT = 1;
  // Red and blue are crossed and green is left out, so a mix-up of channel and colour order cannot
  // go unnoticed.
  settings.m_channelForRed = 1;
  settings.m_channelForGreen = -1;
  settings.m_channelForBlue = 0;
  const std::string path = folder.File("one.tif");
  CProgressThread progress;
  ASSERT_EQ(sixteen.ExportImage(store.get(), path.c_str(), nullptr, &settings, &progress), 1);
  EXPECT_TRUE(progress.IsProgressShown());
  EXPECT_NEAR(progress.GetProgress(), 1.0, 1e-9);
  uint16_t spp = 0;
  auto samples = ReadTiff16(path, nullptr, nullptr, &spp);
  ASSERT_EQ(spp, 3);
  // Channel 1 at this place holds 4 + 15 + 100 + 7 + 1000 = 1126, written as 18016. The other
  // colours start at 96 and 192, since one holds 12 x 8 samples.
  EXPECT_EQ(samples[5 * 12 + 4], Value12(1, 4, 5, 2, 1) * 16) << "red from channel 1";
  EXPECT_EQ(samples[96 + 5 * 12 + 4], 0) << "no green channel";
  EXPECT_EQ(samples[192 + 5 * 12 + 4], Value12(0, 4, 5, 2, 1) * 16);
  // The blue channel stays selected, yet the flag has to reduce the file to the channel chosen for
  // red.
  settings.m_singleChannel = true;
  ASSERT_EQ(sixteen.ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
  samples = ReadTiff16(path, nullptr, nullptr, &spp);
  EXPECT_EQ(spp, 1);
  EXPECT_EQ(samples[5 * 12 + 4], Value12(1, 4, 5, 2, 1) * 16) << "grey of the red channel";
  EXPECT_EQ(sixteen.ExportImage(nullptr, path.c_str(), nullptr, &settings, nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No pixel data for file export."});
}

TEST_F(Tiff16, WindowBitmapsBecomeRgbWithComponentsScaledToTheVariant) {
  HDC screen = GetDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 5;
  bi.bmiHeader.biHeight = 3;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(bitmap, nullptr);
  auto* bits = static_cast<BYTE*>(pixels);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // Five pixels of three bytes make 15, and DIB rows are padded to a multiple of four.
      BYTE* p = bits + y * 16 + 3 * x;  // bottom-up rows of 16 bytes
      // The bytes of a pixel lie in the order blue, green, red.
      p[0] = static_cast<BYTE>(10 * x), p[1] = static_cast<BYTE>(100 + y), p[2] = 255;
    }
  for (CTiff16Format* format : {&twelve, &sixteen}) {
    const std::string path = folder.File("window.tif");
    ASSERT_EQ(format->WriteBitmap(bitmap, path.c_str(), nullptr), 1);
    uint16_t spp = 0;
    uint32_t w = 0, h = 0;
    const auto samples = ReadTiff16(path, &w, &h, &spp);
    ASSERT_EQ(spp, 3);
    ASSERT_EQ(w, 5u);
    // Moves 8-bit components to the top of the variant's range: 255 becomes 4080 in 12 bits and
    // 65280 in 16.
    const int shift = format == &twelve ? 4 : 8;
    // Top row of the file is the bitmap's last memory row.
    EXPECT_EQ(samples[0 * 15 + 0 * 5 + 3], 255 << shift) << "red";
    EXPECT_EQ(samples[1 * 15 + 0 * 5 + 3], (100 + 2) << shift) << "green";
    EXPECT_EQ(samples[2 * 15 + 0 * 5 + 3], 30 << shift) << "blue";
  }
  // WriteBitmap leaves the bitmap to its caller; it was written twice and is still deleted here.
  DeleteObject(bitmap);
  EXPECT_EQ(sixteen.WriteBitmap(nullptr, folder.File("none.tif").c_str(), nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No pixel data for file export."});
}

TEST_F(Tiff16, PreviewsFitTheBoxAndScaleTheHighByte) {
  const std::string grey = folder.File("grey.tif");
  // The value does not depend on the line, so the row order of the preview bitmap plays no part.
  MakeTiff16(grey, 40, 20, 1, 1, 1, [](int, uint32_t x, uint32_t) { return static_cast<uint16_t>(x * 100); });
  HBITMAP bitmap = sixteen.CreatePreview(grey.c_str(), nullptr, 16, 16);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION ds{};
  ASSERT_GT(GetObjectA(bitmap, sizeof ds, &ds), 0);
  // The wider side sets the scale: 40 to 16 samples, hence 20 to 8 lines.
  EXPECT_EQ(ds.dsBm.bmWidth, 16);
  EXPECT_EQ(ds.dsBm.bmHeight, 8);
  // Highest value 3900: high byte 15, shift 4; preview column 15 reads column 37.
  EXPECT_EQ(static_cast<const BYTE*>(ds.dsBm.bmBits)[15], 3700 >> 4);
  DeleteObject(bitmap);
  const std::string rgb = folder.File("rgb.tif");
  MakeTiff16(rgb, 10, 30, 3, PLANARCONFIG_SEPARATE, PHOTOMETRIC_RGB,
             [](int s, uint32_t, uint32_t) { return static_cast<uint16_t>(0x1000 * (s + 1)); });
  bitmap = sixteen.CreatePreview(rgb.c_str(), nullptr, 30, 30);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_GT(GetObjectA(bitmap, sizeof ds, &ds), 0);
  // An image that already fits is not enlarged: 10 x 30 stays as it is in a box of 30 x 30.
  EXPECT_EQ(ds.dsBm.bmWidth, 10);
  EXPECT_EQ(ds.dsBm.bmHeight, 30);
  const BYTE* p = static_cast<const BYTE*>(ds.dsBm.bmBits);
  // High bytes OR to 0x30: shift 6.
  EXPECT_EQ(p[0], 0x3000 >> 6) << "blue";
  EXPECT_EQ(p[1], 0x2000 >> 6) << "green";
  EXPECT_EQ(p[2], 0x1000 >> 6) << "red";
  DeleteObject(bitmap);
  // The stop request is there from the first poll on. A stopped preview and a box without width
  // both give null and no message.
  StoppingJob stop(0);
  EXPECT_EQ(sixteen.CreatePreview(rgb.c_str(), &stop, 30, 30), nullptr);
  EXPECT_EQ(sixteen.CreatePreview(rgb.c_str(), nullptr, 0, 30), nullptr);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Tiff16, FilesOfTheOutsideToolsImport) {
  if (!HaveTool("convert") || !HaveTool("tiffcp")) GTEST_SKIP() << "ImageMagick or tiffcp missing";
  const std::string made = folder.File("magick.tif");
  // Eight lines at three per strip leave a shorter last strip.
  RunCommand("convert -size 16x8 gradient:black-white -depth 16 -define tiff:rows-per-strip=3 -compress none " + made);
  StorePtr grey = Import(sixteen, made);
  ASSERT_EQ(grey->GetGeometry().m_nChannels, 1u);
  const auto top = Line(*grey, 0, 0, 0), bottom = Line(*grey, 0, 0, 7);
  EXPECT_LT(top[0] + 0, 100) << "the gradient starts black at the top";
  EXPECT_GT(bottom[0] + 0, 4000);
  const std::string source = folder.File("source.tif"), planar = folder.File("planar.tif"),
                    chunky = folder.File("chunky.tif");
  MakeTiff16(source, 9, 5, 3, PLANARCONFIG_CONTIG, PHOTOMETRIC_RGB,
             [](int s, uint32_t x, uint32_t y) { return static_cast<uint16_t>(0x8000 | (s * 400 + x * 10 + y) << 4); });
  RunCommand("convert " + source + " -interlace Plane -compress none " + planar);
  RunCommand("tiffcp -c none -r 2 " + source + " " + chunky);
  // The three files hold the same pixels, interleaved, cut into strips of two lines and split by
  // colour, so the stores must not differ in any line.
  StorePtr original = Import(sixteen, source), a = Import(sixteen, chunky), b = Import(sixteen, planar);
  EXPECT_EQ(DifferingLines(*original, *a), 0);
  EXPECT_EQ(DifferingLines(*original, *b), 0);
  // Sample 2 at x = 8, y = 4 is 2048 + 884 = 2932.
  EXPECT_EQ(Line(*b, 2, 0, 4)[8], (0x8000 | (800 + 80 + 4) << 4) >> 4 & 0xFFF);
  CSafeString text;
  ASSERT_TRUE(sixteen.DescribeFile(text, planar.c_str()));
  EXPECT_NE(std::string(static_cast<const char*>(text)).find("16-bit RGB-planar"), std::string::npos);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Tiff16, TheTableOffersBothRowsForOpeningAndSaving) {
  CImageFormatRegistry registry;
  CSafeString filter;
  ASSERT_TRUE(registry.BuildFilter(filter, true));
  EXPECT_NE(std::string(static_cast<const char*>(filter)).find("TIFF 12-bit (*.tif)|*.tif|TIFF 16-bit (*.tif)|*.tif|"),
            std::string::npos);
  CSafeString name;
  ASSERT_TRUE(registry.GetNameForExportFormat(name, eExportTiff16Bit));
  EXPECT_STREQ(name, "TIFF 16-bit (*.tif)");
  ASSERT_TRUE(registry.GetNameForExportFormat(name, eExportTiff12Bit));
  EXPECT_STREQ(name, "TIFF 12-bit (*.tif)");
  CTiff16Format hidden(CTiff16Format::eSixteenBitHidden);
  // The hidden variant neither imports nor answers to the export number that the visible 16-bit
  // handler owns.
  EXPECT_FALSE(hidden.CanImport());
  EXPECT_FALSE(hidden.GetNameForExportFormat(name, eExportTiff16Bit));
}

TEST_F(Tiff16, TheNumberOfAFileNameIsScannedWithBlanksAndSignsAsTheCRuntimeReadsIt) {
  // The last three characters before the extension are read as a number, and its successor is
  // written with at least three places: " 07" gives 008, "-05" gives -04, "12a" stops at the
  // letter and gives 013, 999 grows to 1000. A dot in a folder name is no extension. There is no
  // successor when the three do not start as a number ("mg7"), when no digit follows the sign, or
  // when the name without its folder is shorter than three.
  struct Case {
    const char* name;
    const char* next;  // null: no successor
  } cases[] = {
      {"img007.tif", "img008.tif"},       {"img 07.tif", "img008.tif"},   {"img  7.tif", "img008.tif"},
      {"run+12.tif", "run013.tif"},       {"run-05.tif", "run-04.tif"},   {"cell12a.tif", "cell013.tif"},
      {"img999.tif", "img1000.tif"},      {"d.x/img041", "d.x/img042"},   {"C:\\d\\s009.tif", "C:\\d\\s010.tif"},
      {"img7.tif", nullptr},              {"ab.tif", nullptr},            {"im  -.tif", nullptr},
      {"img+ 1.tif", nullptr},            {"dir/07.tif", nullptr},
  };
  for (const Case& c : cases) {
    // Without a successor the output string has to stay as it was.
    std::string next = "unchanged";
    EXPECT_EQ(CBitmapFileFormat::NextNumberedName(c.name, next), c.next != nullptr) << c.name;
    EXPECT_EQ(next, c.next ? c.next : "unchanged") << c.name;
  }
  // The series of a name with a blank before its number goes on with zeros.
  for (const char* name : {"cell 07.tif", "cell008.tif", "cell009.tif"})
    MakeTiff16(folder.File(name), 6, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; });
  CImageGeometry g;
  double voxels[3];
  ASSERT_EQ(sixteen.ReadGeometry(g, nullptr, 0, voxels, folder.File("cell 07.tif").c_str()), 1);
  // The search goes from " 07" to 008 and 009 and ends at the absent 010.
  EXPECT_EQ(g.m_nPlanes, 3u);
}

TEST_F(Tiff16, ABitsPerSampleTableOfAnyCountIsJudgedByItsFirstThreeValues) {
  const std::string path = folder.File("counts.tif");
  MakeTiff16(path, 5, 3, 3, PLANARCONFIG_CONTIG, PHOTOMETRIC_RGB,
             [](int s, uint32_t x, uint32_t y) { return static_cast<uint16_t>(0x8000 | (s * 100 + x * 10 + y) << 4); });
  Bytes good = ReadBytes(path);
  const uint32_t ifd = GetLe32(good, 4);
  const uint32_t entry = static_cast<uint32_t>(IfdEntry(good, ifd, 258) - good.data());
  // Three 16-bit values take 6 bytes and do not fit into the entry, so its value field holds the
  // offset of the table.
  const uint32_t table = GetLe32(good, entry + 8);
  struct Case {
    uint32_t count;
    int value;  // the table's second value; -1 keeps 16
    int recognized;
  } cases[] = {{3, -1, 1}, {2, -1, 1}, {4, -1, 1}, {6, -1, 1}, {4, 12, 0}, {3, 8, 0}};
  for (const Case& c : cases) {
    Bytes bytes = good;
    // Only the count is changed. With 2 the values would fit into the entry, yet the field still
    // holds the offset, and the file has to be recognized all the same.
    PutLe32(bytes, entry + 4, c.count);
    // The second value begins at byte 2 of the table, low byte first.
    if (c.value >= 0) bytes[table + 2] = static_cast<uint8_t>(c.value), bytes[table + 3] = 0;
    WriteBytes(path, bytes);
    // Neither verdict, so a flag that was not written fails in both kinds of case.
    int recognized = -1;
    EXPECT_TRUE(sixteen.Recognize(path.c_str(), &recognized)) << c.count;
    EXPECT_EQ(recognized, c.recognized) << c.count << " " << c.value;
    if (!c.recognized) continue;
    StorePtr store = Import(sixteen, path);
    ASSERT_EQ(store->GetGeometry().m_nChannels, 3u);
    // Shows that the third sample is read whatever count is given: 0x800 | 241 = 2289.
    EXPECT_EQ(Line(*store, 2, 0, 1)[4], 0x800 | (200 + 40 + 1)) << c.count;
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Tiff16, TheTableHoldsAThirdSixteenBitHandlerThatTakesNoFileAndWritesNone) {
  CImageFormatRegistry registry;
  ASSERT_TRUE(registry.Build());
  std::vector<size_t> rows;
  for (size_t i = 0; i < registry.FormatCount(); ++i)
    if (std::string(registry.Format(i)->GetName()) == "TIFF 16-bit (*.tif)") rows.push_back(i);
  // The positions are part of the check: a handler put in before these rows moves them and fails
  // the test.
  ASSERT_EQ(rows, (std::vector<size_t>{5, 6})) << "right after the exporting 16-bit row";
  CImageFileFormat* hidden = registry.Format(rows[1]);
  EXPECT_FALSE(hidden->CanImport());
  EXPECT_FALSE(hidden->CanExport());
  CSafeString name;
  EXPECT_FALSE(hidden->GetNameForExportFormat(name, eExportTiff16Bit));
  // Two rows bear this name, and the search has to return the one that can export.
  EXPECT_EQ(registry.FindExportFormat("TIFF 16-bit (*.tif)"), registry.Format(rows[0]));
  const std::string path = folder.File("grey.tif");
  MakeTiff16(path, 4, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; });
  EXPECT_EQ(registry.FindImportFormat(path.c_str(), true), registry.Format(4)) << "the 12-bit row takes it first";
  EXPECT_TRUE(Texts().empty());
}
