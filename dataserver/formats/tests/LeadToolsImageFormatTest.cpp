/*
 * Exercises an image format whose codec is a shared library loaded at run time, by pointing the
 * loader at a folder of symbolic links to a recording double. A test chooses the set of links with
 * Install, then exports, imports or builds filters through the registry or a format object of its
 * own. Results are checked in the file the double wrote, in the double's call log and in the texts
 * recorded from user interface calls. The log is shared state, so the tests that read it reset it
 * just before the export they follow.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RasterSupport.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/LeadToolsImageFormat.h"
#include "dataserver/formats/BmpFile.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

#include <tiffio.h>

using namespace raster_test;
using native_test::MakeStore;
using native_test::Pattern;
using native_test::StorePtr;

namespace {

// The kit stand-in as the tests see it: its log and its fixture writer.
struct KitDouble {
  // Members are initialised in the order they are declared, so the handle must stay above the
  // function pointers that are looked up through it.
  void* handle = dlopen(YREL_KIT_DOUBLE, RTLD_NOW);
  const char* (*log)() = reinterpret_cast<const char* (*)()>(dlsym(handle, "KitDoubleLog"));
  void (*reset)() = reinterpret_cast<void (*)()>(dlsym(handle, "KitDoubleReset"));
  // Takes path, width, height, bits, palette and pixels, and returns 1 once the file is written,
  // which WriteFixture asserts.
  int (*write)(const char*, int, int, int, const BYTE*, const BYTE*) =
      reinterpret_cast<int (*)(const char*, int, int, int, const BYTE*, const BYTE*)>(
          dlsym(handle, "KitDoubleWriteFile"));
  ~KitDouble() { dlclose(handle); }
};

// What a kit file holds, read as the double writes it.
struct KitFile {
  // All of these stay zero when the file is too short to hold a header.
  int width = 0, height = 0, bits = 0, format = 0, quality = 0;
  // The palette has 768 bytes, three for each of 256 entries, and stays empty above 8 bits per
  // pixel.
  std::vector<BYTE> palette, pixels;  // pixels bottom-up as stored
};

// Skips the first eight bytes, reads five words up to byte 28, then the palette if the depth calls
// for one, and takes the rest as pixels without checking it against width and height. Callers
// therefore check the pixel count themselves before indexing.
KitFile ReadKitFile(const std::string& path) {
  KitFile f;
  const Bytes bytes = ReadBytes(path);
  if (bytes.size() < 28) return f;
  // Little-endian; the shifts bind tighter than the ors, so the bytes 2C 01 00 00 give 44 + 1 *
  // 256 = 300.
  auto word = [&](size_t at) { return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24); };
  f.width = word(8), f.height = word(12), f.bits = word(16), f.format = word(20), f.quality = word(24);
  size_t at = 28;
  // The comma keeps the step over the palette inside the if: pixels start at byte 796 for 4 or 8
  // bits and at byte 28 for 24 bits.
  if (f.bits <= 8) f.palette.assign(bytes.begin() + at, bytes.begin() + at + 768), at += 768;
  f.pixels.assign(bytes.begin() + at, bytes.end());
  return f;
}

class KitFormat : public ReportingTest {
 protected:
  // eNone leaves the folder empty; eIncomplete has both library names of the pair, but only one of
  // them leads to the double.
  enum Kit { eNone, eTwoLibraries, eSingleLibrary, eIncomplete };

  // A double that did not load ends SetUp before reset is called through its pointer, and
  // googletest then skips the test body.
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_NE(kit.handle, nullptr) << dlerror();
    kit.reset();
  }
  // The library folder is set without any object, so the setting would outlive the fixture and
  // still name its temporary folder in the next test.
  void TearDown() override {
    LeadToolsApi::SetLibraryFolder(std::string());
    ReportingTest::TearDown();
  }
  // Each set in a folder of its own: the loader knows a library by every
  // path it was opened under, even after the file is gone.
  void Install(Kit which) {
    const std::string libraries = folder.File("kit" + std::to_string(++installs));
    std::filesystem::create_directories(libraries);
    LeadToolsApi::SetLibraryFolder(libraries);
    // Every name of the kit leads to the same double. The dynamic loader recognises a file it
    // already holds, so calls made through the links land in the log that kit reads.
    auto link = [&](const char* name, const std::string& target) {
      std::filesystem::create_symlink(target, LeadToolsApi::LibraryPath(libraries, name));
    };
    if (which == eTwoLibraries || which == eIncomplete) link("LTFIL60N", YREL_KIT_DOUBLE);
    if (which == eTwoLibraries) link("LTKRN60N", YREL_KIT_DOUBLE);
    if (which == eSingleLibrary) link("LEAD51N", YREL_KIT_DOUBLE);
    if (which == eIncomplete) {  // a kernel library without the bitmap entry points
      Dl_info info{};
      // dladdr names the file that TIFFOpen was loaded from, which gives a loadable library
      // without writing a path here.
      ASSERT_NE(dladdr(reinterpret_cast<const void*>(&TIFFOpen), &info), 0);
      link("LTKRN60N", info.dli_fname);
    }
  }
  // Taking the calls also empties the record, so each use sees only what was reported since the
  // one before.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // Only the name and the series are overwritten; channel choices that a test made in settings
  // stay in force for later exports.
  int Export(CImageDataStore* store, const std::string& file, const char* format, int series = 0) {
    settings.m_formatName = format;
    settings.m_series = series;
    return registry.Export(store, file.c_str(), format, &settings, nullptr);
  }
  // Reads the geometry, allocates the store from it and then fills it, giving null as soon as a
  // step fails. The series flag reaches only the last step, so the store has room for all planes
  // of a numbered set even when one file is read.
  StorePtr Import(const std::string& file, bool series) {
    CImageGeometry g;
    double voxels[3] = {0, 0, 0};
    if (registry.ReadGeometry(g, nullptr, 0, voxels, file.c_str(), false) != 1) return nullptr;
    StorePtr store(new CImageDataStore);
    if (!store->AllocateLike(g)) return nullptr;
    CImportSettings import;
    import.m_series = series;
    if (registry.ImportImages(store.get(), 0, 0, file.c_str(), &import, nullptr) != 1) return nullptr;
    return store;
  }
  // Reads a whole line as 8-bit samples, in a buffer as long as the line, and picks x from it. A
  // failed read is reported as a test failure but does not stop the caller.
  static int Sample(CImageDataStore* s, int c, int z, int y, int x) {
    std::vector<uint8_t> line(s->GetGeometry().m_nSamples);
    EXPECT_TRUE(s->ReadLine(c, 0, z, y, static_cast<int>(line.size()), kImageType8Bit, line.data()));
    return line[x];
  }
  std::string Filter(bool forExport) {
    CSafeString filter;
    EXPECT_TRUE(registry.BuildFilter(filter, forExport));
    return static_cast<const char*>(filter);
  }
  // A fixture file of `bits` with pixel (x, y from the top) = value(x, y).
  template <class Value>
  void WriteFixture(const std::string& path, int width, int height, int bits, const BYTE* palette, Value value) {
    // Even a 4-bit image is handed over with one whole byte per pixel; only depths above 8 take
    // three.
    const int bytes = bits > 8 ? 3 : 1;
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * bytes);
    // The value is asked for with y from the top, while storage begins with the bottom row. In a 4
    // x 3 image of one byte per pixel, (1, 0) goes to index (3 - 1 - 0) * 4 + 1 = 9.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < bytes; ++c)
          pixels[(static_cast<size_t>(height - 1 - y) * width + x) * bytes + c] = value(x, y, c);
    ASSERT_EQ(kit.write(path.c_str(), width, height, bits, palette, pixels.data()), 1);
  }

  int installs = 0;
  KitDouble kit;
  CImageFormatRegistry registry;
  CExportSettings settings;
  TempFolder folder;
};

// Half a kit must behave like no kit, so both cases run the same checks: names only the kit has
// are refused with a message, while the bitmap name still exports.
TEST_F(KitFormat, WithoutAWholeKitNoFileNameOrFilterIsClaimedAndSharedNamesReachTheBuiltInRows) {
  for (Kit which : {eNone, eIncomplete}) {
    Install(which);
    const std::string file = folder.File("grey.kit");
    // The double writes this file through its own handle, so the read below fails for want of a
    // kit and not for want of a file.
    WriteFixture(file, 4, 3, 8, std::vector<BYTE>(768, 0).data(), [](int x, int, int) { return BYTE(x); });
    const std::string imports = Filter(false), exports = Filter(true);
    EXPECT_EQ(imports.find("PCX - ZSoft"), std::string::npos) << which;
    EXPECT_EQ(exports.find("PNG - Portable Network Graphics"), std::string::npos) << which;
    CImageGeometry g;
    double voxels[3];
    EXPECT_NE(registry.ReadGeometry(g, nullptr, 0, voxels, file.c_str(), true), 1);
    StorePtr store(MakeStore({{kImageType8Bit}, 8, 6, 1, 1}));
    // Drops whatever the calls above reported, so that exactly one text can be expected from the
    // export.
    Texts();
    EXPECT_EQ(Export(store.get(), folder.File("x.pcx"), "PCX - ZSoft (*.pcx)"), 0);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("No export filter for this format."), std::string::npos) << texts[0];
    // The built-in bitmap row writes a real bitmap file.
    const std::string bmp = folder.File("x.bmp");
    ASSERT_EQ(Export(store.get(), bmp, "BMP - Windows Bitmap (*.bmp)"), 1);
    DibPtr dib;
    EXPECT_EQ(ReadBmpFile(dib, bmp.c_str(), nullptr, nullptr), 1);
    EXPECT_TRUE(Texts().empty());
  }
}

// The pair of libraries offers four rows more each way, 13 against 9 for import and 15 against 11
// for export. It also has a name for the highest-compression JPEG code and claims the compressed
// TIFF name, and the single library does neither.
TEST_F(KitFormat, TheLoadedSetDecidesTheNamesFiltersAndExportCodes) {
  struct Case {
    Kit kit;
    size_t importRows, exportRows;
    const char* exportCode6;
    const char* exportCode2;  // highest compression, only with two libraries
    bool claimsCompressedTiff;
  } cases[] = {{eTwoLibraries, 13, 15, "TIF - Tagged Image File (*.tif)", "JPEG - Highest Compression (*.jpg)", true},
               {eSingleLibrary, 9, 11, "TIF - Tagged Image File (*.tif)", nullptr, false}};
  for (const Case& c : cases) {
    Install(c.kit);
    CLeadToolsImageFormat format;
    CSafeString imports, exports;
    ASSERT_TRUE(format.AppendFilter(imports, false));
    ASSERT_TRUE(format.AppendFilter(exports, true));
    ASSERT_TRUE(format.AppendFilter(exports, true));  // entries already there are not added twice
    // An entry is a name and a pattern, each followed by a bar, so "PCX - ZSoft (*.pcx)|*.pcx|"
    // has two bars and counts as one row. Had the second append repeated its entries, the export
    // count would be twice the expected one.
    auto rows = [](const CSafeString& s) {
      const std::string text = static_cast<const char*>(s);
      return static_cast<size_t>(std::count(text.begin(), text.end(), '|')) / 2;
    };
    EXPECT_EQ(rows(imports), c.importRows);
    EXPECT_EQ(rows(exports), c.exportRows);
    EXPECT_NE(std::string(static_cast<const char*>(imports)).find("PCX - ZSoft (*.pcx)|*.pcx|"), std::string::npos);
    CSafeString name;
    ASSERT_TRUE(format.GetNameForExportFormat(name, eExportTiff));
    EXPECT_STREQ(static_cast<const char*>(name), c.exportCode6);
    // The return value says whether the set has a row for the code, and the name is compared only
    // in that case.
    EXPECT_EQ(format.GetNameForExportFormat(name, eExportJpegPoor), c.exportCode2 != nullptr);
    if (c.exportCode2) {
      EXPECT_STREQ(static_cast<const char*>(name), c.exportCode2);
    }
    EXPECT_FALSE(format.GetNameForExportFormat(name, eExportGif));
    int is = 0;
    // The return value tells that the question could be answered; the answer itself comes back in
    // is, and is no for the single library.
    EXPECT_TRUE(format.IsFormat("TIFLZW - Compressed TIFF (*.tif)", &is));
    EXPECT_EQ(is != 0, c.claimsCompressedTiff);
    format.IsFormat("pcx - zsoft (*.pcx)", &is);
    EXPECT_FALSE(is);  // names match case-sensitively
    format.IsFormat("JPEG - JPEG File Interchange Format (*.jpg)", &is);
    EXPECT_FALSE(is);  // a reading row only
  }
}

// Follows one export from the choice of channels to the stored bytes, then checks depth and
// quality for three more rows.
TEST_F(KitFormat, AnExportWritesTheMappedChannelsTopRowFirstAndSavesWithTheRowsQuality) {
  Install(eTwoLibraries);
  StorePtr store(MakeStore({{kImageType8Bit, kImageType8Bit, kImageType8Bit, kImageType8Bit}, 6, 4, 1, 1}));
  settings.m_channelForRed = 3, settings.m_channelForGreen = 0, settings.m_channelForBlue = 7;  // 7: none
  const std::string path = folder.File("four.jpg");
  kit.reset();
  ASSERT_EQ(Export(store.get(), path, "JPEG - Highest Compression (*.jpg)"), 1);
  const std::string log = kit.log();
  // The log is a single string, so one find checks both the order of the calls and that nothing
  // comes between them. The image's top row goes out first as kit row 3, because the kit counts
  // rows from the bottom. Depth 24 and quality 27 appear again in the file read below.
  EXPECT_NE(log.find("CreateBitmap 1 6x4x24;AccessBitmap;PutRow 3;PutRow 2;PutRow 1;PutRow 0;SaveBitmap 10 24 27;"
                     "ReleaseBitmap;FreeBitmap"),
            std::string::npos)
      << log;
  const KitFile file = ReadKitFile(path);
  ASSERT_EQ(file.width, 6);
  ASSERT_EQ(file.height, 4);
  EXPECT_EQ(file.bits, 24);
  EXPECT_EQ(file.quality, 27);
  // 72 bytes, so rows of 18 bytes follow each other without padding; asserted because the loop
  // indexes by this size.
  ASSERT_EQ(file.pixels.size(), 6u * 4 * 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // The top left pixel is therefore at byte (3 * 6 + 0) * 3 = 54.
      const BYTE* p = &file.pixels[((3 - y) * 6 + x) * 3];  // stored bottom-up, red first
      EXPECT_EQ(p[0], Pattern(kImageType8Bit, 3, 0, 0, y, x)) << x << "," << y;
      EXPECT_EQ(p[1], Pattern(kImageType8Bit, 0, 0, 0, y, x)) << x << "," << y;
      EXPECT_EQ(p[2], 0) << x << "," << y;
    }
  EXPECT_TRUE(Texts().empty());

  // The settings are the same as for the first export, yet the quality is 2 instead of 27: it
  // comes from the row that the name selects.
  struct Quality {
    const char* name;
    int bits, factor;
  } qualities[] = {{"JPEG - Best Quality (*.jpg)", 24, 2},
                   {"EPS - Encapsulated PostScript (*.eps)", 8, 2},  // the kit writes it in 8 bits
                   {"PNG - Portable Network Graphics (*.png)", 24, 2}};
  for (const Quality& q : qualities) {
    // All three use one file name, so the format name alone can pick the row, and each round
    // replaces the file of the round before.
    const std::string out = folder.File("q.out");
    ASSERT_EQ(Export(store.get(), out, q.name), 1) << q.name;
    const KitFile written = ReadKitFile(out);
    EXPECT_EQ(written.bits, q.bits) << q.name;
    EXPECT_EQ(written.quality, q.factor) << q.name;
  }
  // 0.9 gives the 27 seen in the first export; a negative input gives 255, not a factor beyond a
  // byte.
  EXPECT_EQ(LeadToolsApi::QualityFactor(0.9), 27);
  EXPECT_EQ(LeadToolsApi::QualityFactor(-3.0), 255);
}

TEST_F(KitFormat, AStoppedExportSavesNothingAndKeepsThePreviousFile) {
  Install(eTwoLibraries);
  StorePtr store(MakeStore({{kImageType8Bit}, 8, 6, 1, 1}));
  const std::string path = folder.File("kept.pcx");
  WriteBytes(path, Bytes{'o', 'l', 'd'});
  CLeadToolsImageFormat format;
  StopAfter stop(8);  // during the kit's rows
  // The store has a single channel, so the other two colours get none.
  settings.m_channelForGreen = settings.m_channelForBlue = -1;
  kit.reset();
  // Called on the format itself, because the Export helper passes no stop object. The result -1
  // differs from the 1 of success and the 0 of a refused name.
  EXPECT_EQ(format.ExportImage(store.get(), path.c_str(), "PCX - ZSoft (*.pcx)", &settings, &stop), -1);
  EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
  const std::string log = kit.log();
  // A stop must not reach the save, but the bitmap created for the rows still has to be freed.
  EXPECT_EQ(log.find("SaveBitmap"), std::string::npos) << log;
  EXPECT_NE(log.find("FreeBitmap"), std::string::npos) << log;
  EXPECT_EQ(folder.Names().size(), 2u);  // the file and the kit folder, no partial file
}

TEST_F(KitFormat, AFourBitPaletteImageImportsAsOneChannelWithTheFilesPalette) {
  Install(eTwoLibraries);
  BYTE palette[768];
  // Each component follows its own rule, so a mix-up of components or entries would show: red 3 is
  // 255 - 3 = 252, green 10 is 10 / 2 = 5 and blue is 9 throughout.
  for (int k = 0; k < 256; ++k) palette[3 * k] = BYTE(255 - k), palette[3 * k + 1] = BYTE(k / 2), palette[3 * k + 2] = 9;
  const std::string path = folder.File("paletted.kit");
  // The largest index is 4 + 4 * 2 = 12, which fits in four bits.
  WriteFixture(path, 5, 3, 4, palette, [](int x, int y, int) { return BYTE((x + 4 * y) & 15); });
  CSafeString text;
  ASSERT_TRUE(registry.DescribeFile(text, path.c_str()));
  // With position 0, rfind can match at the start only, so this checks how the text begins and
  // leaves the rest open.
  EXPECT_EQ(std::string(static_cast<const char*>(text)).rfind("5 x 3\n4 bpp\n", 0), 0u) << static_cast<const char*>(text);
  StorePtr store = Import(path, false);
  ASSERT_TRUE(store);
  const CImageGeometry g = store->GetGeometry();
  EXPECT_EQ(g.m_nChannels, 1u);
  EXPECT_EQ(g.m_nSamples, 5u);
  EXPECT_EQ(g.m_nLines, 3u);
  // The channel holds the palette indexes themselves; the colours are found in the lookup tables
  // read next.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Sample(store.get(), 0, 0, y, x), (x + 4 * y) & 15) << x << "," << y;
  CChannelLookupTables* tables = nullptr;
  // The tables are handed out with a use that has to be given back through DropUse, here once the
  // palette is copied to local arrays.
  ASSERT_TRUE(store->GetLookupTables(&tables) && tables);
  BYTE red[256], green[256], blue[256];
  ASSERT_TRUE(tables->GetRgbPalette(red, green, blue));
  tables->DropUse();
  EXPECT_EQ(red[3], 252);
  EXPECT_EQ(green[10], 5);
  EXPECT_EQ(blue[0], 9);
  HBITMAP preview = registry.CreatePreview(path.c_str(), nullptr, 10, 10);
  ASSERT_NE(preview, nullptr);
  BITMAP info{};
  ASSERT_TRUE(GetObjectA(preview, sizeof info, &info));
  // The 5 x 3 image is fitted into 10 x 10 with its proportions kept: the width allows a factor of
  // 2, which makes the height 6.
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 6);
  DeleteObject(preview);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(KitFormat, NumberedFilesOfOneSizeImportAsPlanesWhenTheSeriesIsRead) {
  Install(eTwoLibraries);
  // The largest value is 20 + 9 + 1 + 200 = 230, so the cast to BYTE loses nothing and plane,
  // channel and position all show in a sample.
  for (int i = 0; i < 3; ++i)
    WriteFixture(folder.File("cell00" + std::to_string(i) + ".kit"), 4, 2, 24, nullptr,
                 [i](int x, int y, int c) { return BYTE(10 * i + 3 * x + y + 100 * c); });
  // Follows on in number, so only its width keeps it out of the series.
  WriteFixture(folder.File("cell003.kit"), 5, 2, 24, nullptr, [](int, int, int) { return BYTE(1); });
  StorePtr series = Import(folder.File("cell000.kit"), true);
  ASSERT_TRUE(series);
  const CImageGeometry g = series->GetGeometry();
  ASSERT_EQ(g.m_nPlanes, 3u);  // cell003 has another width
  ASSERT_EQ(g.m_nChannels, 3u);
  for (int z = 0; z < 3; ++z)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Sample(series.get(), c, z, 1, 2), 10 * z + 6 + 1 + 100 * c) << z << c;
  StorePtr single = Import(folder.File("cell000.kit"), false);
  ASSERT_TRUE(single);
  EXPECT_EQ(Sample(single.get(), 0, 0, 1, 2), 7);
  EXPECT_EQ(Sample(single.get(), 0, 2, 1, 2), 0);  // only the first file is read
}

TEST_F(KitFormat, AWindowBitmapIsWrittenInTwentyFourBitsAndOtherBitmapsAreRefused) {
  Install(eTwoLibraries);
  HDC screen = GetDC(nullptr);
  auto section = [&](int bits, void** pixels) {
    // Room for a full colour table: an 8-bit header is read with its 256 colours.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // A positive height means a bottom-up bitmap: the pixel memory begins with the lowest row.
    info.header.biWidth = 3, info.header.biHeight = 2, info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    return CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels, nullptr, 0);
  };
  void* pixels = nullptr;
  HBITMAP rgb = section(24, &pixels);
  ASSERT_NE(rgb, nullptr);
  // Three pixels take 9 bytes, and a row is padded to the next multiple of four.
  BYTE* bottomUp = static_cast<BYTE*>(pixels);  // rows of 12 bytes, blue first
  // The padding gets numbers too, so padding bytes copied into the kit file would show.
  for (int i = 0; i < 24; ++i) bottomUp[i] = static_cast<BYTE>(i + 1);
  CLeadToolsImageFormat format;
  const std::string path = folder.File("window.png");
  ASSERT_EQ(format.WriteWindowBitmap(rgb, path.c_str(), "PNG - Portable Network Graphics (*.png)", nullptr), 1);
  const KitFile file = ReadKitFile(path);
  ASSERT_EQ(file.pixels.size(), 18u);
  EXPECT_EQ(file.format, 75);
  // The kit's bottom row is the bitmap's bottom row, red first.
  EXPECT_EQ(file.pixels[0], 3);
  EXPECT_EQ(file.pixels[2], 1);
  // Kit rows are not padded, so the second one starts at byte 9. Its red is byte 12 + 2 of the
  // bitmap, which holds 15.
  EXPECT_EQ(file.pixels[9], 15);
  HBITMAP grey = section(8, &pixels);
  ASSERT_NE(grey, nullptr);
  bool refused = false;
  // The refusal is thrown as a pointer that the handler releases with Delete. Only the low 16 bits
  // of the code are compared, whatever the upper bits hold.
  try {
    format.WriteWindowBitmap(grey, path.c_str(), "PNG - Portable Network Graphics (*.png)", nullptr);
  } catch (CDarvoException* e) {
    refused = (e->GetCode() & 0xFFFF) == 3301;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  DeleteObject(rgb);
  DeleteObject(grey);
  ReleaseDC(nullptr, screen);
}

}  // namespace
