#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "RasterSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/BmpFile.h"
#include "dataserver/formats/BmpFileFormat.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "platform/win/gdi/WinGdi.h"

using namespace raster_test;
using native_test::MakeStore;
using native_test::Pattern;
using native_test::StorePtr;

namespace {

class RasterExport : public ReportingTest {
 protected:
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  int Export(CImageDataStore* store, const std::string& file, const char* format, int series) {
    settings.m_formatName = format;
    settings.m_series = series;
    return registry.Export(store, file.c_str(), format, &settings, nullptr);
  }
  // Reads a file back through the registry into a new store.
  StorePtr Import(const std::string& file, bool series) {
    CImageGeometry g;
    double voxels[3] = {0, 0, 0};
    if (registry.ReadGeometry(g, nullptr, 0, voxels, file.c_str(), false) != 1) return nullptr;
    EXPECT_DOUBLE_EQ(voxels[0], 1e-6);
    StorePtr store(new CImageDataStore);
    if (!store->AllocateLike(g)) return nullptr;
    CImportSettings import;
    import.m_series = series;
    if (registry.ImportImages(store.get(), 0, 0, file.c_str(), &import, nullptr) != 1) return nullptr;
    return store;
  }
  static int Sample(CImageDataStore* s, int c, int t, int z, int y, int x) {
    std::vector<uint8_t> line(s->GetGeometry().m_nSamples);
    EXPECT_TRUE(s->ReadLine(c, t, z, y, static_cast<int>(line.size()), kImageType8Bit, line.data()));
    return line[x];
  }
  CImageFormatRegistry registry;
  CExportSettings settings;
  TempFolder folder;
};

TEST_F(RasterExport, ARawSeriesIsNumberedTimeOuterPlaneInnerAndImportsBackAsPlanes) {
  StorePtr store(MakeStore({{1, 1, 1}, 20, 16, 3, 2}));
  const std::string a = folder.File("a.bmp");
  ASSERT_EQ(Export(store.get(), a, "BMP - Windows Bitmap (*.bmp)", CExportSettings::eRawDataSeries), 1);
  for (int i = 0; i < 6; ++i) {
    const std::string name = folder.File("a00" + std::to_string(i) + ".bmp");
    DibPtr dib;
    ASSERT_EQ(ReadBmpFile(dib, name.c_str(), nullptr, nullptr), 1) << name;
    // Picture row 0 is the bitmap's last row; red at byte 3k + 2 from channel 0.
    const BYTE* top = GetDibBits(dib.get()) + 15 * 60;
    EXPECT_EQ(top[3 * 5 + 2], Pattern(1, 0, i / 3, i % 3, 0, 5) & 0xFF) << name;
    EXPECT_EQ(top[3 * 5 + 1], Pattern(1, 1, i / 3, i % 3, 0, 5) & 0xFF) << name;
    EXPECT_EQ(top[3 * 5], Pattern(1, 2, i / 3, i % 3, 0, 5) & 0xFF) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(a));
  // Importing a003 as a series reads a003 to a005.
  StorePtr back = Import(folder.File("a003.bmp"), true);
  ASSERT_TRUE(back);
  const CImageGeometry g = back->GetGeometry();
  EXPECT_EQ(g.m_nChannels, 3u);
  EXPECT_EQ(g.m_nPlanes, 3u);
  EXPECT_EQ(g.m_nLines, 16u);
  EXPECT_EQ(g.m_nSamples, 20u);
  for (int z = 0; z < 3; ++z)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Sample(back.get(), c, 0, z, 7, 11), Pattern(1, c, 1, z, 7, 11) & 0xFF);
  StorePtr single = Import(folder.File("a003.bmp"), false);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->GetGeometry().m_nPlanes, 3u) << "the geometry counts the numbered files";
  EXPECT_TRUE(Texts().empty());
}

TEST_F(RasterExport, EveryLosslessFormatGivesTheSamplesBack) {
  struct Case {
    const char* format;
    const char* extension;
    int channels;
  } cases[] = {{"BMP - Windows Bitmap (*.bmp)", "bmp", 3}, {"TIF - Tagged Image File (*.tif)", "tif", 3},
               {"TIFLZW - Compressed TIFF (*.tif)", "tif", 3}, {"GIF - CompuServe (*.gif)", "gif", 1},
               {"BMP - Windows Bitmap (*.bmp)", "bmp", 1}, {"TIF - Tagged Image File (*.tif)", "tif", 1}};
  for (const Case& c : cases) {
    StorePtr store(MakeStore({std::vector<int>(c.channels, 1), 33, 17, 1, 1}));
    const std::string file = folder.File(std::string("one.") + c.extension);
    settings.m_indexT = settings.m_indexZ = 0;
    ASSERT_EQ(Export(store.get(), file, c.format, CExportSettings::eRawDataSingle), 1) << c.format;
    StorePtr back = Import(file, false);
    ASSERT_TRUE(back) << c.format;
    EXPECT_EQ(back->GetGeometry().m_nChannels, static_cast<DWORD>(c.channels)) << c.format;
    for (int ch = 0; ch < c.channels; ++ch)
      for (int y : {0, 8, 16})
        for (int x : {0, 13, 32}) EXPECT_EQ(Sample(back.get(), ch, 0, 0, y, x), Pattern(1, ch, 0, 0, y, x) & 0xFF) << c.format;
  }
  StorePtr store(MakeStore({{1, 1, 1}, 64, 32, 1, 1}));
  const std::string jpeg = folder.File("one.jpg");
  ASSERT_EQ(Export(store.get(), jpeg, "JPEG - Best Quality (*.jpg)", CExportSettings::eRawDataSingle), 1);
  StorePtr back = Import(jpeg, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetGeometry().m_nSamples, 64u);
  EXPECT_TRUE(Texts().empty());
}

// An exported file is the user's as the file-creation mask says (not the
// private mode of the temporary it is written as); one exported over an
// existing file keeps that file's permissions.
TEST_F(RasterExport, ExportedFilesFollowTheFileCreationMask) {
  const char* formats[][2] = {{"BMP - Windows Bitmap (*.bmp)", "bmp"},     {"TIF - Tagged Image File (*.tif)", "tif"},
                              {"TIFLZW - Compressed TIFF (*.tif)", "tif"}, {"GIF - CompuServe (*.gif)", "gif"},
                              {"JPEG - Best Quality (*.jpg)", "jpg"}};
  const mode_t before = umask(027);
  StorePtr store(MakeStore({{1}, 32, 16, 1, 1}));
  settings.m_indexT = settings.m_indexZ = 0;
  for (const auto& f : formats) {
    const std::string file = folder.File(std::string("mask.") + f[1]);
    std::filesystem::remove(file);
    ASSERT_EQ(Export(store.get(), file, f[0], CExportSettings::eRawDataSingle), 1) << f[0];
    struct stat made {};
    ASSERT_EQ(stat(file.c_str(), &made), 0) << f[0];
    EXPECT_EQ(made.st_mode & 0777, 0640u) << f[0] << ": a new file as the mask 027 leaves it";
    ASSERT_EQ(chmod(file.c_str(), 0604), 0);
    ASSERT_EQ(Export(store.get(), file, f[0], CExportSettings::eRawDataSingle), 1) << f[0];
    ASSERT_EQ(stat(file.c_str(), &made), 0) << f[0];
    EXPECT_EQ(made.st_mode & 0777, 0604u) << f[0] << ": a file replaced keeps its permissions";
  }
  umask(before);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(RasterExport, PicturesFollowTheLayoutOfTheRecording) {
  // A single line over 500 time points: one picture 500 rows high.
  StorePtr lines(MakeStore({{1}, 8, 1, 1, 500}));
  const std::string file = folder.File("line.bmp");
  ASSERT_EQ(Export(lines.get(), file, "BMP - Windows Bitmap (*.bmp)", CExportSettings::eRawDataSeries), 1);
  DibPtr dib;
  ASSERT_EQ(ReadBmpFile(dib, file.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DibHeader(dib.get())->biHeight, 500);
  EXPECT_EQ(DibHeader(dib.get())->biBitCount, 8);
  EXPECT_EQ(GetDibBits(dib.get())[499 * 8 + 3], Pattern(1, 0, 0, 0, 0, 3) & 0xFF);
  EXPECT_EQ(GetDibBits(dib.get())[3], Pattern(1, 0, 499, 0, 0, 3) & 0xFF);

  // A spectral recording of 8 channels: one monochrome file per channel.
  StorePtr spectral(MakeStore({std::vector<int>(8, 1), 6, 4, 1, 1}));
  settings.m_spectral = true;
  ASSERT_EQ(Export(spectral.get(), folder.File("s.bmp"), "BMP - Windows Bitmap (*.bmp)", CExportSettings::eRawDataSeries), 1);
  for (int c = 0; c < 8; ++c) {
    const std::string name = folder.File("s00" + std::to_string(c) + ".bmp");
    ASSERT_EQ(ReadBmpFile(dib, name.c_str(), nullptr, nullptr), 1) << name;
    EXPECT_EQ(DibHeader(dib.get())->biBitCount, 8);
    EXPECT_EQ(GetDibBits(dib.get())[3 * 8 + 2], Pattern(1, c, 0, 0, 0, 2) & 0xFF);
  }
  settings.m_spectral = false;

  // Two channels without Mono: 24 bits with blue 0.
  StorePtr two(MakeStore({{1, 1}, 5, 3, 1, 1}));
  ASSERT_EQ(Export(two.get(), folder.File("two.bmp"), "BMP - Windows Bitmap (*.bmp)", 0), 1);
  ASSERT_EQ(ReadBmpFile(dib, folder.File("two.bmp").c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DibHeader(dib.get())->biBitCount, 24);
  EXPECT_EQ(GetDibBits(dib.get())[0], 0);
  EXPECT_EQ(GetDibBits(dib.get())[1], Pattern(1, 1, 0, 0, 2, 0) & 0xFF);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(RasterExport, MonoWithoutARedSourceAndPicturesOutsideTheRecordingFail) {
  StorePtr store(MakeStore({{1, 1}, 5, 3, 1, 1}));
  settings.m_mono = true;
  settings.m_channelForRed = -1;
  EXPECT_EQ(Export(store.get(), folder.File("m.bmp"), "BMP - Windows Bitmap (*.bmp)", 0), 0);
  EXPECT_TRUE(Texts().empty()) << "the row read error is silent";
  EXPECT_FALSE(std::filesystem::exists(folder.File("m.bmp")));
  settings.m_channelForRed = 0;
  EXPECT_EQ(Export(store.get(), folder.File("m.bmp"), "BMP - Windows Bitmap (*.bmp)", 0), 1);
  settings.m_indexT = 4;
  EXPECT_EQ(Export(store.get(), folder.File("n.bmp"), "BMP - Windows Bitmap (*.bmp)", 0), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"BMP - Windows Bitmap (*.bmp)\nNo export filter for this format."});
}

TEST_F(RasterExport, ABitFieldsBitmapIsRefusedAtImport) {
  // 16 bits per pixel: three channels in the geometry, but no conversion.
  DibPtr dib = AllocateDib(4, 2, 16, 0);
  const std::string file = folder.File("x.bmp");
  ASSERT_EQ(WriteBmpFile(file.c_str(), dib.get(), nullptr), 1);
  CImageGeometry g;
  double voxels[3];
  ASSERT_EQ(registry.ReadGeometry(g, nullptr, 0, voxels, file.c_str(), false), 1);
  EXPECT_EQ(g.m_nChannels, 3u);
  StorePtr store(new CImageDataStore);
  ASSERT_TRUE(store->AllocateLike(g));
  EXPECT_EQ(registry.ImportImages(store.get(), 0, 0, file.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{file + "\nUnable to import from this file."});
}

// A BMP file with run-length pixels: header, grey table and coded rows as a
// writer of such files lays them out (the image size the coded bytes).
Bytes RunLengthBmp(int width, int height, int bits, const Bytes& coded) {
  const uint32_t colors = 1u << bits, offset = 14 + 40 + 4 * colors, size = offset + uint32_t(coded.size());
  auto le = [](Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  Bytes f = {'B', 'M'};
  le(f, size, 4), le(f, 0, 4), le(f, offset, 4);
  le(f, 40, 4), le(f, uint32_t(width), 4), le(f, uint32_t(height), 4), le(f, 1, 2), le(f, uint32_t(bits), 2);
  le(f, bits == 8 ? 1 : 2, 4), le(f, uint32_t(coded.size()), 4), le(f, 2953, 4), le(f, 2953, 4), le(f, 0, 4),
      le(f, 0, 4);
  for (uint32_t k = 0; k < colors; ++k) {
    const uint8_t grey = uint8_t(k * 255 / (colors - 1));
    f.insert(f.end(), {grey, grey, grey, 0});
  }
  f.insert(f.end(), coded.begin(), coded.end());
  return f;
}

// Run-length pixels are imported as their decoded picture: runs, literal
// stretches, end-of-line, a skip (the skipped pixel stays 0) and the end of
// the bitmap, for 8-bit and 4-bit rows; the store's first line is the
// picture's top.
TEST_F(RasterExport, RunLengthBitmapsAreImportedDecoded) {
  struct Case {
    const char* name;
    int bits;
    Bytes coded;
    std::vector<std::vector<int>> lines;  // top first; 8-bit: the indices, 4-bit: the table's greys
  } cases[] = {
      {"8-bit",
       8,
       {4, 7, 0, 0,            // bottom row: a run of four 7s, end of line
        0, 4, 1, 2, 3, 4, 0, 0,  // a literal stretch of four, end of line
        2, 9, 0, 2, 1, 0, 1, 5,  // two 9s, a skip of one pixel, one 5
        0, 1},                 // end of bitmap
       {{9, 9, 0, 5}, {1, 2, 3, 4}, {7, 7, 7, 7}}},
      {"4-bit",
       4,
       {4, 0x12, 0, 0,             // bottom row: nibbles 1 2 1 2 alternately
        0, 3, 0x34, 0x50, 1, 0x60,  // a literal stretch of three nibbles, then one 6
        0, 1},
       {{3 * 17, 4 * 17, 5 * 17, 6 * 17}, {17, 2 * 17, 17, 2 * 17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int height = int(c.lines.size());
    const std::string file = folder.File(std::string("rle") + std::to_string(c.bits) + ".bmp");
    WriteBytes(file, RunLengthBmp(4, height, c.bits, c.coded));
    StorePtr store = Import(file, false);
    ASSERT_TRUE(store) << Texts().size();
    const CImageGeometry g = store->GetGeometry();
    EXPECT_EQ(g.m_nSamples, 4u);
    EXPECT_EQ(g.m_nLines, DWORD(height));
    EXPECT_EQ(g.m_nChannels, 1u);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 4; ++x) {
        // 4-bit pictures become 8-bit indices into the widened table: the grey is the table's entry.
        const int index = Sample(store.get(), 0, 0, 0, y, x);
        EXPECT_EQ(c.bits == 8 ? index : index * 17, c.lines[size_t(y)][size_t(x)]) << "line " << y << " x " << x;
      }
    EXPECT_TRUE(Texts().empty());
  }
  // Coded bytes that stop short of the rows leave the rest of the picture 0;
  // a header whose colour table leaves the file is refused.
  const std::string shortFile = folder.File("short.bmp");
  WriteBytes(shortFile, RunLengthBmp(4, 2, 8, {3, 8}));
  StorePtr partial = Import(shortFile, false);
  ASSERT_TRUE(partial);
  EXPECT_EQ(Sample(partial.get(), 0, 0, 0, 1, 2), 8);
  EXPECT_EQ(Sample(partial.get(), 0, 0, 0, 1, 3), 0);
  EXPECT_EQ(Sample(partial.get(), 0, 0, 0, 0, 0), 0);
  Bytes cut = RunLengthBmp(4, 2, 8, {3, 8});
  cut.resize(14 + 40 + 100);
  const std::string cutFile = folder.File("cut.bmp");
  WriteBytes(cutFile, cut);
  DibPtr none;
  EXPECT_EQ(ReadBmpFile(none, cutFile.c_str(), nullptr, nullptr), 0);
  EXPECT_FALSE(none);
}

TEST_F(RasterExport, ACancelledSeriesKeepsTheFilesAlreadyWritten) {
  StorePtr store(MakeStore({{1}, 64, 64, 4, 1}));
  StopAfter stop(2 * 64 + 10);  // building and writing the first picture, then part of the second
  settings.m_formatName = "TIF - Tagged Image File (*.tif)";
  settings.m_series = CExportSettings::eRawDataSeries;
  EXPECT_EQ(registry.Export(store.get(), folder.File("c.tif").c_str(), settings.m_formatName.c_str(), &settings, &stop), -1);
  EXPECT_TRUE(std::filesystem::exists(folder.File("c000.tif")));
  EXPECT_EQ(folder.Names().size(), 1u) << "no partial second file";
}

TEST_F(RasterExport, APreviewKeepsTheFileProportionsAndItsTopRow) {
  DibPtr dib = AllocateDib(1000, 500, 8, 256);
  for (int k = 0; k < 256; ++k) GetDibColors(dib.get())[k].rgbRed = static_cast<BYTE>(k);
  GetDibBits(dib.get())[499 * 1000] = 77;  // the picture's top left pixel
  const std::string file = folder.File("p.bmp");
  ASSERT_EQ(WriteBmpFile(file.c_str(), dib.get(), nullptr), 1);
  HBITMAP preview = registry.CreatePreview(file.c_str(), nullptr, 100, 100);
  ASSERT_NE(preview, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(preview, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 100);
  EXPECT_EQ(bm.bmHeight, 50);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  ASSERT_NE(bm.bmBits, nullptr);
  EXPECT_EQ(static_cast<const BYTE*>(bm.bmBits)[49 * 100], 77);
  DeleteObject(preview);
  EXPECT_EQ(registry.CreatePreview(file.c_str(), nullptr, 0, 100), nullptr);
  EXPECT_EQ(registry.CreatePreview(folder.File("none.bmp").c_str(), nullptr, 100, 100), nullptr);
  EXPECT_TRUE(Texts().empty()) << "previews fail without a message";
}

// The bitmap row whose reader and writer end by throwing: a message of the
// system's own, or a failure from elsewhere (a library's exception).
class ThrowingBmp : public CBmpFileFormat {
 public:
  enum Throw { kMessage, kOther };
  explicit ThrowingBmp(Throw kind) : m_kind(kind) {}
  int WriteBitmap(const char*, const BYTE*, CProgressThread*) override { return Fail(); }
  int ReadBitmap(DibPtr&, const char*, CProgressThread*, CWorkerThread*) override { return Fail(); }

 private:
  int Fail() {
    if (m_kind == kMessage) throw new CNotSupportedError(3455, "thrown.bmp");
    throw std::runtime_error("codec failure");
  }
  Throw m_kind;
};

TEST_F(RasterExport, AFailureThrownByTheRowsReaderOrWriterIsShownOrReportedAsLowMemory) {
  StorePtr store(MakeStore({{1}, 6, 4, 1, 1}));
  const std::string file = folder.File("t.bmp");
  ASSERT_EQ(WriteBmpFile(file.c_str(), MakeDib8(6, 4, true).get(), nullptr), 1);
  struct Case {
    ThrowingBmp::Throw kind;
    const char* shown;  // what the export and import show
  } cases[] = {
      {ThrowingBmp::kMessage, "thrown.bmp\nUnable to import from this file."},
      {ThrowingBmp::kOther, "System is low on memory."},
  };
  for (const Case& c : cases) {
    ThrowingBmp row(c.kind);
    settings.m_series = CExportSettings::eRawDataSeries;
    EXPECT_EQ(row.ExportSeries(store.get(), folder.File("out.bmp").c_str(), row.GetName(), &settings, nullptr), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.shown}) << "series export, case " << c.kind;
    settings.m_series = CExportSettings::eRawDataSingle;
    EXPECT_EQ(row.ExportImage(store.get(), folder.File("out.bmp").c_str(), row.GetName(), &settings, nullptr), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.shown}) << "single export, case " << c.kind;
    StorePtr target(new CImageDataStore);
    CImageGeometry g;
    double voxels[3] = {1e-6, 1e-6, 1e-6};
    ASSERT_EQ(row.ReadGeometry(g, nullptr, 0, voxels, file.c_str()), 1);
    ASSERT_TRUE(target->AllocateLike(g));
    EXPECT_EQ(row.ImportImages(target.get(), 0, 0, file.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.shown}) << "import, case " << c.kind;
    // A preview shows nothing of its own failure, except that memory ran out.
    EXPECT_EQ(row.CreatePreview(file.c_str(), nullptr, 50, 50), nullptr);
    const std::vector<std::string> silent;
    EXPECT_EQ(Texts(), c.kind == ThrowingBmp::kMessage ? silent : std::vector<std::string>{"System is low on memory."})
        << "preview, case " << c.kind;
  }
  EXPECT_TRUE(folder.Names().size() == 1) << "nothing written beside the source";
}

}  // namespace
