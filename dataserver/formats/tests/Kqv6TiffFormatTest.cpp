/*
 * Exports small stores of computed pixel values as KQV 6 TIFF files and checks them from both
 * sides: with libtiff and command-line TIFF tools, and by importing them again. A sample's value
 * follows from its position, so a mixed-up channel, plane or line gives a wrong number. Much of
 * the checking concerns the 416-byte block under tag 34412, which carries pixel sizes and the
 * time-series flag; several tests patch it in a written file and look at what the reader makes of
 * it. The fixture holds one reader and two writers, planar and chunky.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/Kqv6TiffFormat.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace tiff_test;

namespace {

// Every 8-bit sample as libtiff reads it, in sample-plane order.
std::vector<uint8_t> ReadTiff8(const std::string& path, uint16_t* samples = nullptr, uint16_t* planarOut = nullptr) {
  // An empty result means that the file did not open or a line could not be read; samples and
  // planarOut are then left untouched. Callers check the size before they index.
  QuietTiff quiet;
  std::vector<uint8_t> out;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return out;
  uint32_t w = 0, h = 0;
  uint16_t spp = 1, planar = 1;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  // The defaulted form fills in 1 when a file leaves the tag out.
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  out.assign(static_cast<size_t>(w) * h * spp, 0);
  std::vector<uint8_t> line(TIFFScanlineSize(t));
  // Configuration 1 interleaves the samples, so one pass over the lines gets them all; otherwise
  // each sample has its own plane and needs its own pass.
  for (int plane = 0; plane < (planar == 1 ? 1 : spp); ++plane)
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, line.data(), y, static_cast<uint16_t>(plane)) < 0) return {};
      for (uint32_t x = 0; x < w; ++x)
        for (int s = 0; s < (planar == 1 ? spp : 1); ++s)
          out[((planar == 1 ? s : plane) * static_cast<size_t>(h) + y) * w + x] = line[x * (planar == 1 ? spp : 1) + s];
    }
  TIFFClose(t);
  if (samples) *samples = spp;
  if (planarOut) *planarOut = planar;
  return out;
}

class Kqv6 : public ReportingTest {
 protected:
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // An 8-bit store: channel c, plane z, line y, sample x holds x + 7y + 31z + 80c.
  static CImageDataStore* Store8(int channels, int x, int y, int z, int t = 1) {
    CImageDataStore* store = ValueStore(channels, x, y, z, t, Value);
    // The three sizes differ, in metres, so that a mix-up of axes can be seen in what is written
    // or read back.
    EXPECT_TRUE(store->SetVoxelSize(2e-7, 4e-7, 1.5e-6));
    return store;
  }
  // Values wrap at 256: channel 2, x 20, y 8, z 1 gives 20 + 56 + 31 + 160 = 267, stored as 11.
  static uint8_t Value(int c, int x, int y, int z, int t = 0) {
    return static_cast<uint8_t>(x + 7 * y + 31 * z + 80 * c + 13 * t);
  }
  // Hands back the store even when the import is expected to fail, so with expect 0 only the
  // messages are worth checking. With series set, the path names the first file and the reader
  // finds the others.
  StorePtr Import(const std::string& path, bool series = false, int expect = 1) {
    StorePtr store(new CImageDataStore);
    CImportSettings settings;
    settings.m_series = series;
    EXPECT_EQ(reader.ImportImages(store.get(), 0, 0, path.c_str(), &settings, nullptr), expect) << path;
    return store;
  }
  // The 416-byte information block of a written file.
  static Bytes BlockOf(const std::string& path) {
    // Bytes 4 to 7 of the file locate the first directory. An entry there is 2 bytes of tag, 2 of
    // type, 4 of count and 4 of value; 416 bytes don't fit in the value field, so it holds the
    // block's offset. Returns an empty block if the tag is absent.
    Bytes f = ReadBytes(path);
    uint8_t* e = IfdEntry(f, GetLe32(f, 4), 34412);
    if (!e) return {};
    const uint32_t at = GetLe32(f, static_cast<uint32_t>(e - f.data() + 8));
    return Bytes(f.begin() + at, f.begin() + at + 416);
  }
  static float FloatAt(const Bytes& b, size_t at) {
    // Copied rather than cast, because the position in the buffer need not be aligned for a float.
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  CKqv6TiffFormat reader{CKqv6TiffFormat::eReader};
  CKqv6TiffFormat planar{CKqv6TiffFormat::ePlanarWriter};
  CKqv6TiffFormat chunky{CKqv6TiffFormat::eChunkyWriter};
  TempFolder folder;
};

}  // namespace

TEST_F(Kqv6, RgbExportsArePlanarOrChunkyWithTheInformationBlockAndReadBack) {
  struct Case {
    CKqv6TiffFormat* format;
    int channels;
    uint16_t planarConfig;
    const char* kind;
  } cases[] = {{&planar, 3, 2, "24-bpp RGB-planar"}, {&chunky, 3, 1, "24-bpp RGB-chunky"},
               {&planar, 2, 2, "24-bpp RGB-planar"}};
  for (const Case& c : cases) {
    StorePtr store(Store8(c.channels, 21, 9, 2));
    CExportSettings settings;
    settings.m_indexZ = 1;
    // -1 leaves a colour without a channel. The two-channel store still gives a file with three
    // samples, the third filled with zeros.
    settings.m_channelForBlue = c.channels > 2 ? 2 : -1;
    const std::string path = folder.File("rgb.tif");
    ASSERT_EQ(c.format->ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
    uint16_t spp = 0, config = 0;
    const auto samples = ReadTiff8(path, &spp, &config);
    ASSERT_EQ(samples.size(), 21u * 9 * 3);
    EXPECT_EQ(config, c.planarConfig);
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(samples[(s * 9 + 4) * 21 + 5], s < c.channels ? Value(s, 5, 4, 1) : 0) << s;
    const std::string info = RunCommand("tiffinfo " + path);
    // Equal positions mean that the first warning, if there is one, is about the private tag. With
    // no warning at all both searches give npos and still match.
    EXPECT_EQ(info.find("Warning"), info.find("Warning, Unknown field with tag 34412")) << info;
    EXPECT_NE(info.find("Make: Gorm Kvist Pelm, Germany"), std::string::npos) << info;
    EXPECT_NE(info.find("Software: XRB 1.81 MAR-93"), std::string::npos) << info;
    EXPECT_NE(RunCommand("tiffdump " + path).find("34412 (0x866c) BYTE (1) 416<"), std::string::npos);
    if (HaveTool("identify")) {
      const std::string id = RunCommand("identify -quiet -format '<%w %h %z %[channels]>' " + path);
      EXPECT_NE(id.find("<21 9 8 srgb"), std::string::npos) << id;
    }
    const Bytes block = BlockOf(path);
    ASSERT_EQ(block.size(), 416u);
    EXPECT_EQ(block[0] | block[1] << 8, 0x494C);
    // Three channels give 5 * 3 | 128 = 143 and two give 5 * 2 | 128 = 138.
    EXPECT_EQ(block[4] | block[5] << 8, 5 * std::min(c.channels, 3) | 128) << "channels written, several planes";
    // The block holds micrometres as floats, so 2e-7 m is written as 0.2.
    EXPECT_FLOAT_EQ(FloatAt(block, 32), 0.2f);
    EXPECT_FLOAT_EQ(FloatAt(block, 40), 1.5f);
    StorePtr back = Import(path);
    // The reader takes the three samples as three channels, even where the source had two.
    EXPECT_EQ(back->GetGeometry().m_nChannels, 3u);
    EXPECT_NEAR(back->GetVoxelSizeY(), 4e-7, 1e-12);
    EXPECT_NEAR(back->GetVoxelSizeZ(), 1.5e-6, 1e-12);
    uint8_t row[21];
    ASSERT_TRUE(back->ReadLine(1, 0, 0, 6, 21, kImageType8Bit, row));
    // The export held one plane, so source plane 1 is plane 0 of the new store: 20 + 42 + 31 + 80
    // = 173.
    EXPECT_EQ(row[20], Value(1, 20, 6, 1));
    CSafeString text;
    ASSERT_TRUE(reader.DescribeFile(text, path.c_str()));
    // A reverse search limited to position 0 tests the prefix only, which leaves out the rest of
    // the text.
    EXPECT_EQ(std::string(static_cast<const char*>(text)).rfind(std::string("21 x 9\n") + c.kind + "\n", 0), 0u);
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Kqv6, GreyExportsCarryTheLookupTablesAsAColourMap) {
  StorePtr store(Store8(1, 16, 4, 1));
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&tables));
  BYTE ramp[256];
  // A falling curve differs from the plain grey ramp at each entry, so a default table can't pass
  // for it.
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
  // The tables belong to the store, so the curve set here is what the export writes. DropUse gives
  // back the use that GetLookupTables handed out, and each successful get needs one.
  ASSERT_TRUE(tables->SetCurveFromTable8(0, ramp));
  tables->DropUse();
  const std::string path = folder.File("grey.tif");
  CExportSettings settings;
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  ASSERT_EQ(planar.ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
  const std::string dump = RunCommand("tiffdump " + path);
  // Photometric 3 is a palette picture. Its map has 3 * 256 = 768 entries of 16 bits, with each
  // table value times 257: 255 becomes 65535 and 254 becomes 65278.
  EXPECT_NE(dump.find("Photometric (262) SHORT (3) 1<3>"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Colormap (320) SHORT (3) 768<65535 65278"), std::string::npos) << dump;
  const auto samples = ReadTiff8(path);
  ASSERT_EQ(samples.size(), 64u);
  // The pixels stay raw: 3 + 14 = 17 is stored, not the 238 that the curve would make of it.
  EXPECT_EQ(samples[2 * 16 + 3], Value(0, 3, 2, 0));
  CSafeString text;
  ASSERT_TRUE(reader.DescribeFile(text, path.c_str()));
  EXPECT_NE(std::string(static_cast<const char*>(text)).find("8-bpp, palette"), std::string::npos);
  StorePtr back = Import(path);
  CChannelLookupTables* read = nullptr;
  ASSERT_TRUE(back->GetLookupTables(&read));
  BYTE table[256];
  ASSERT_TRUE(read->GetTable8(0, table, 0));
  EXPECT_EQ(table[10], 245);
  read->DropUse();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Kqv6, EveryFileOfASeriesSetsTheLookupTablesFromItsColourMap) {
  StorePtr store(Store8(1, 16, 4, 1));
  CExportSettings settings;
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  // s000.tif falls from 255, s001.tif from 200.
  for (int file = 0; file < 2; ++file) {
    CChannelLookupTables* tables = nullptr;
    ASSERT_TRUE(store->GetLookupTables(&tables));
    BYTE ramp[256];
    // The second ramp stops at 0 from entry 200 on, as a negative number would wrap to a bright
    // value.
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(file == 0 ? 255 - i : std::max(0, 200 - i));
    ASSERT_TRUE(tables->SetCurveFromTable8(0, ramp));
    tables->DropUse();
    const std::string path = folder.File(file == 0 ? "s000.tif" : "s001.tif");
    ASSERT_EQ(planar.ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
  }
  struct Case {
    bool series;
    int entry10;
  } cases[] = {{false, 245}, {true, 190}};
  // Each file read replaces the table, so the last one wins: entry 10 is 255 - 10 = 245 from
  // s000.tif alone and 200 - 10 = 190 when s001.tif follows.
  for (const Case& c : cases) {
    StorePtr back = Import(folder.File("s000.tif"), c.series);
    ASSERT_EQ(back->GetGeometry().m_nPlanes, c.series ? 2u : 1u);
    CChannelLookupTables* read = nullptr;
    ASSERT_TRUE(back->GetLookupTables(&read));
    BYTE table[256];
    ASSERT_TRUE(read->GetTable8(0, table, 0));
    read->DropUse();
    EXPECT_EQ(table[10], c.entry10) << (c.series ? "the series ends with s001.tif" : "s000.tif alone");
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Kqv6, InformationBlocksGiveSizesAndScanKindOrAreIgnoredOrRefused) {
  StorePtr store(Store8(1, 8, 6, 1));
  const std::string path = folder.File("block.tif");
  CExportSettings settings;
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  ASSERT_EQ(chunky.ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
  const Bytes good = ReadBytes(path);
  const uint32_t ifd = GetLe32(good, 4);
  // Kept as an offset and not as a pointer, so that the same position can be patched in each copy
  // of the file.
  const uint32_t entry = static_cast<uint32_t>(IfdEntry(const_cast<Bytes&>(good), ifd, 34412) - good.data());
  const uint32_t block = GetLe32(good, entry + 8);
  // A block without its marker or with too small a count is ignored: the file stays valid and the
  // sizes fall back to 1e-6 and 1e-5 m. A block that runs past the end makes the file invalid;
  // starting 100 bytes before the end, it would need 316 more than there are.
  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    bool valid;
    double x, z, interval;  // metres, seconds (the store's own 1 s unless the file sets it)
    int kind;               // image kind of the store
  } cases[] = {
      {"as written", [](Bytes&) {}, true, 2e-7, 1.5e-6, 1, 0},
      {"no marker", [&](Bytes& b) { b[block] = 0; }, true, 1e-6, 1e-5, 1, 0},
      {"short block", [&](Bytes& b) { PutLe32(b, entry + 4, 43); }, true, 1e-6, 1e-5, 1, 0},
      {"past the end", [&](Bytes& b) { PutLe32(b, entry + 8, static_cast<uint32_t>(b.size()) - 100); }, false, 0, 0, 0, 0},
      {"time series", [&](Bytes& b) { b[block + 4] |= 32; }, true, 2e-7, 1e-6, 1.5, 4},
  };
  // In the time-series case the float at offset 40 changes its meaning. It was written as a plane
  // distance of 1.5 micrometres and is now read as an interval of 1.5 seconds, while the plane
  // distance becomes 1e-6 m.
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.change(bytes);
    WriteBytes(path, bytes);
    int recognized = -1;
    // The return value is true even for a refused file; the verdict is in the second argument,
    // which starts at -1 to show that it was set.
    EXPECT_TRUE(reader.Recognize(path.c_str(), &recognized)) << c.name;
    EXPECT_EQ(recognized, c.valid ? 1 : 0) << c.name;
    if (!c.valid) continue;
    StorePtr back = Import(path);
    EXPECT_NEAR(back->GetVoxelSizeX(), c.x, 1e-12) << c.name;
    EXPECT_NEAR(back->GetVoxelSizeZ(), c.z, 1e-12) << c.name;
    EXPECT_NEAR(back->GetTimeInterval(), c.interval, 1e-6) << c.name;
    EXPECT_EQ(back->GetImageKind(), c.kind) << c.name;
  }
  // Point scans recorded as time series are refused.
  Bytes bytes = good;
  bytes[block + 4] |= 32;
  bytes[block + 5] |= 2;
  WriteBytes(path, bytes);
  Import(path, false, 0);
  // One message in all also shows that the cases above, the invalid file included, reported
  // nothing.
  EXPECT_EQ(Texts(), std::vector<std::string>{path + "\nUnable to import this TIFF file."});
}

TEST_F(Kqv6, OtherTiffsAreNotOfThisLayout) {
  const std::string path = folder.File("other.tif");
  // libtiff always writes RowsPerStrip, even for one strip.
  MakeTiff16(path, 4, 4, 1, 1, 1, [](int, uint32_t x, uint32_t) { return x; }, 4, "wl", COMPRESSION_NONE, 8);
  // Starts at 1, so the 0 below must come from the call.
  int recognized = 1;
  EXPECT_TRUE(reader.Recognize(path.c_str(), &recognized));
  EXPECT_EQ(recognized, 0);
  Import(path, false, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{path + "\nis not a valid KQV TIFF file."});
  // A file of this layout whose pixels run past its end.
  StorePtr store(Store8(3, 30, 20, 1));
  const std::string cut = folder.File("cut.tif");
  CExportSettings settings;
  ASSERT_EQ(chunky.ExportImage(store.get(), cut.c_str(), nullptr, &settings, nullptr), 1);
  Bytes bytes = ReadBytes(cut);
  // Cut inside the picture's pixels (the thumbnail page follows them).
  const uint32_t pixels = GetLe32(bytes, static_cast<uint32_t>(IfdEntry(bytes, GetLe32(bytes, 4), 273) - bytes.data() + 8));
  // The picture takes 30 * 20 * 3 = 1800 bytes and 1790 of them are kept. The header is untouched,
  // so the file is known as this layout and fails only as an import, with the other message.
  bytes.resize(pixels + 30 * 20 * 3 - 10);
  WriteBytes(cut, bytes);
  Import(cut, false, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{cut + "\nUnable to import this TIFF file."});
  EXPECT_EQ(reader.CreatePreview(cut.c_str(), nullptr, 16, 16), nullptr);
  // Files of the outside tools go to the plain TIFF row of the table.
  if (HaveTool("convert")) {
    const std::string magick = folder.File("magick.tif");
    RunCommand("convert -size 8x8 gradient:red-blue -type Palette -compress none " + magick);
    // The whole table is asked, to show that a palette TIFF from another program passes by this
    // reader and still finds one.
    CImageFormatRegistry registry;
    ASSERT_TRUE(registry.Build());
    CImageFileFormat* format = registry.FindImportFormat(magick.c_str(), true);
    ASSERT_NE(format, nullptr);
    EXPECT_STREQ(format->GetName(), "TIF - Tagged Image File (*.tif)");
  }
  Texts();
}

TEST_F(Kqv6, NumberedSeriesBecomePlanesOrTimePoints) {
  StorePtr store(Store8(1, 10, 5, 3));
  CExportSettings settings;
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  // The series export puts a three-digit number before the extension, counting from 0, with one
  // file per plane.
  ASSERT_EQ(planar.ExportSeries(store.get(), folder.File("s.tif").c_str(), nullptr, &settings, nullptr), 1);
  auto names = folder.Names();
  // Folder listings come in no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"s000.tif", "s001.tif", "s002.tif"}));
  EXPECT_EQ(BlockOf(folder.File("s002.tif"))[24], 2) << "image index";
  StorePtr back = Import(folder.File("s000.tif"), true);
  ASSERT_EQ(back->GetGeometry().m_nPlanes, 3u);
  EXPECT_EQ(DifferingLines(*store, *back), 0);
  // With the time-series flag the files become time points.
  for (const char* name : {"s000.tif", "s001.tif", "s002.tif"}) {
    Bytes b = ReadBytes(folder.File(name));
    const uint32_t e = static_cast<uint32_t>(IfdEntry(b, GetLe32(b, 4), 34412) - b.data());
    b[GetLe32(b, e + 8) + 4] |= 32;
    WriteBytes(folder.File(name), b);
  }
  CImageGeometry g;
  double voxels[3];
  // The geometry can be read without a store; pixel sizes then come back through the array.
  ASSERT_EQ(reader.ReadGeometry(g, nullptr, 0, voxels, folder.File("s000.tif").c_str()), 1);
  EXPECT_EQ(g.m_nTimePoints, 3u);
  EXPECT_EQ(g.m_nPlanes, 1u);
  StorePtr times = Import(folder.File("s000.tif"), true);
  uint8_t row[10];
  ASSERT_TRUE(times->ReadLine(0, 2, 0, 4, 10, kImageType8Bit, row));
  // Written as plane 2 and now read as time point 2, the pixel keeps its value: 9 + 28 + 62 = 99.
  EXPECT_EQ(row[9], Value(0, 9, 4, 2));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Kqv6, AFrameTimeSeriesIsWrittenAndReadAsOne) {
  StorePtr store(Store8(1, 10, 5, 1, 3));
  store->SetImageKind(4);  // time series of frames, as a scan gives it
  store->SetTimeInterval(0.75);
  CExportSettings settings;
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  ASSERT_EQ(planar.ExportSeries(store.get(), folder.File("t.tif").c_str(), nullptr, &settings, nullptr), 1);
  for (const char* name : {"t000.tif", "t001.tif", "t002.tif"}) {
    const Bytes block = BlockOf(folder.File(name));
    ASSERT_EQ(block.size(), 416u) << name;
    EXPECT_EQ(block[4] & 32, 32) << name << ": the time-series flag";
    // In a time series this field holds seconds instead of the plane distance, and it is the same
    // in each file.
    EXPECT_FLOAT_EQ(FloatAt(block, 40), 0.75f) << name << ": the time of time point 1";
  }
  CImageGeometry g;
  StorePtr back(new CImageDataStore);
  // No pixels are imported here. Passing a store lets the reader set the image kind and the time
  // interval on it.
  ASSERT_EQ(reader.ReadGeometry(g, back.get(), 0, nullptr, folder.File("t000.tif").c_str()), 1);
  EXPECT_EQ(g.m_nTimePoints, 3u);
  EXPECT_EQ(g.m_nPlanes, 1u);
  EXPECT_EQ(back->GetImageKind(), 4);
  EXPECT_NEAR(back->GetTimeInterval(), 0.75, 1e-6);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Kqv6, WindowBitmapsAndCancelledWrites) {
  HDC screen = GetDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(bitmap, nullptr);
  auto* bits = static_cast<BYTE*>(pixels);
  // A line of 4 * 3 = 12 bytes needs no padding, so two lines fill exactly 24 bytes, and the
  // largest value, 230, fits in a byte. The positive height above makes the bitmap bottom-up.
  for (int i = 0; i < 24; ++i) bits[i] = static_cast<BYTE>(10 * i);
  StorePtr store(Store8(1, 4, 2, 1));
  for (CKqv6TiffFormat* format : {&planar, &chunky}) {
    const std::string path = folder.File("window.tif");
    // The picture's own pixel size, not the recording's, goes into its block.
    const double pixel[2] = {0.5e-6, 0.25e-6};
    ASSERT_EQ(format->WriteBitmap(store.get(), bitmap, path.c_str(), nullptr, pixel), 1);
    uint16_t spp = 0, config = 0;
    const auto samples = ReadTiff8(path, &spp, &config);
    ASSERT_EQ(samples.size(), 24u);
    EXPECT_EQ(config, format == &chunky ? 1 : 2);
    // File row 0 is the bitmap's memory row 1 (bytes 12..23); pixel 1 red = byte 12 + 3 + 2.
    EXPECT_EQ(samples[0 * 8 + 1], 170) << "red";
    // Blue comes first in a bitmap pixel: byte 12 + 3 = 15 holds 150.
    EXPECT_EQ(samples[2 * 8 + 1], 150) << "blue";
    // 5 * 3 = 15 without the 128 seen above, as a window picture is a single plane.
    EXPECT_EQ(BlockOf(path)[4], 15);
    EXPECT_FLOAT_EQ(FloatAt(BlockOf(path), 32), 0.5f);
    EXPECT_FLOAT_EQ(FloatAt(BlockOf(path), 36), 0.25f);
  }
  // Deleting a DIB section also frees its pixels, so bits must not be used from here on.
  DeleteObject(bitmap);
  StorePtr big(Store8(3, 64, 64, 1));
  const std::string keep = folder.File("keep.tif");
  // An existing file with known content shows whether a stopped write touches the target.
  WriteBytes(keep, {'o', 'l', 'd'});
  StoppingJob job(20);
  const int triple[3] = {0, 1, 2};
  EXPECT_EQ(planar.WriteImage(big.get(), 0, triple, keep.c_str(), nullptr, 0, &job, FALSE, FALSE), -1);
  EXPECT_EQ(ReadBytes(keep), (Bytes{'o', 'l', 'd'}));
  auto names = folder.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "keep.tif"), 1);
  // The two names are window.tif, written twice under the same path, and keep.tif.
  EXPECT_EQ(names.size(), 2u) << "no partial file beside it";
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Kqv6, PreviewsUseTheColourMapsLowBytes) {
  StorePtr store(Store8(1, 16, 8, 1));
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&tables));
  BYTE ramp[256];
  // Halved values tell the curve from a plain ramp. Entry 100 is 50, written to the map as 50 *
  // 257 = 12850, whose high and low bytes are both 50.
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(i / 2);
  ASSERT_TRUE(tables->SetCurveFromTable8(0, ramp));
  tables->DropUse();
  const std::string path = folder.File("p.tif");
  CExportSettings settings;
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  ASSERT_EQ(planar.ExportImage(store.get(), path.c_str(), nullptr, &settings, nullptr), 1);
  HBITMAP preview = reader.CreatePreview(path.c_str(), nullptr, 8, 8);
  ASSERT_NE(preview, nullptr);
  DIBSECTION ds{};
  ASSERT_GT(GetObjectA(preview, sizeof ds, &ds), 0);
  // The picture is fitted into the box with its shape kept: 16 x 8 becomes 8 x 4.
  EXPECT_EQ(ds.dsBm.bmWidth, 8);
  EXPECT_EQ(ds.dsBm.bmHeight, 4);
  HDC dc = CreateCompatibleDC(nullptr);
  // The colour table can be read only while the bitmap is selected into a device context. It has
  // to be deselected again before it is deleted, and the test deletes the preview it was given.
  HGDIOBJ old = SelectObject(dc, preview);
  RGBQUAD colours[256];
  ASSERT_EQ(GetDIBColorTable(dc, 0, 256, colours), 256u);
  EXPECT_EQ(colours[100].rgbRed, 50);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(preview);
}
