/*
 * Writes tiny raw image files into a temporary folder and checks how the raw series format sorts
 * them into planes, time points and channels, scales their samples and refuses broken sets. Sample
 * values are computed from file number, group and pixel position, so a wrong value shows which
 * file or pixel was read instead. Some sets get a .tim text beside them, which supplies channels,
 * time stamps or pixel size. Most tests call the format object directly, while the preview test
 * goes through the registry. Messages are taken at the end of a step and compared, so a successful
 * step also has to stay silent.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "NativeFileSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/RawSeriesFormat.h"
#include "dataserver/foundation/WorkerThread.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;

namespace {

class RawSeries : public ReportingTest {
 protected:
  // A raw file whose sample (x, y) is base + x + 10 y.
  void Raw(const std::string& name, int bits, int width, int height, int base, int extra = 0) {
    // Six header bytes: a zero, the bit count, then width and height with the low byte first. A
    // width of 300 would be stored as 0x2C, 0x01.
    Bytes b{0, static_cast<uint8_t>(bits), static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    // Bits are rounded up to whole bytes: 8 gives 1, 12 gives 2, 20 gives 3. With 3 the loop still
    // writes one byte per sample, so a 20-bit file is also shorter than its header says.
    const int bytes = (bits + 7) / 8;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int v = base + x + 10 * y;
        // With one byte per sample just the low byte is kept, so the 8-bit sets need values up to
        // 255 for expected sums to hold.
        b.push_back(static_cast<uint8_t>(v));
        if (bytes == 2) b.push_back(static_cast<uint8_t>(v >> 8));
      }
    // Appends zero bytes beyond the samples, which makes the file longer than its header accounts
    // for.
    b.resize(b.size() + extra, 0);
    WriteBytes(folder.File(name), b);
  }
  // The number is decimal with three digits and the group is hexadecimal: number 3 and group 2
  // give "cell_003.2", and group 10 would end in ".a".
  static std::string Name(const char* prefix, int number, int group) {
    char text[64];
    std::snprintf(text, sizeof text, "%s_%03d.%x", prefix, number, group);
    return text;
  }
  // Returns the store even when the import is expected to fail, so a caller passing 0 for expect
  // should not read samples from it. EXPECT is used because gtest's ASSERT macros need a function
  // returning void.
  StorePtr Import(const std::string& name, bool series, int expect = 1) {
    StorePtr store(new CImageDataStore);
    CImportSettings settings;
    settings.m_series = series;
    EXPECT_EQ(format.ImportImages(store.get(), 0, 0, folder.File(name).c_str(), &settings, nullptr), expect) << name;
    return store;
  }
  static int Sample(CImageDataStore& store, int c, int t, int z, int y, int x) {
    // No test file holds a negative sample, so -1 cannot pass for a pixel if the read leaves the
    // value untouched.
    int value = -1;
    store.GetPixelValue(value, c, t, z, y, x);
    return value;
  }
  // Taking the messages also empties the list, so a second call in the same test sees only what
  // was shown since the first.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CRawSeriesFormat format;
  TempFolder folder;
};

}  // namespace

TEST_F(RawSeries, NumbersArePlanesAndGroupsAreTimePoints) {
  for (int g = 2; g <= 3; ++g)
    for (int n = 0; n < 10; ++n) Raw(Name("cell", n, g), 8, 6, 4, 100 * (g - 2) + 5 * n);
  CImageGeometry geometry;
  double voxels[3] = {0, 0, 0};
  // The set is opened through a file from its middle, yet the counts must cover all ten numbers
  // and both groups.
  ASSERT_EQ(format.ReadGeometry(geometry, nullptr, 0, voxels, folder.File("cell_003.2").c_str()), 1);
  EXPECT_EQ(geometry.m_nPlanes, 10u);
  EXPECT_EQ(geometry.m_nTimePoints, 2u);
  EXPECT_EQ(geometry.m_nChannels, 1u);
  EXPECT_DOUBLE_EQ(voxels[0], 1e-6);
  StorePtr all = Import("cell_003.2", true);
  EXPECT_EQ(Sample(*all, 0, 1, 7, 2, 3), 100 + 35 + 3 + 20) << "time point 1 from group 3, plane 7 from number 7";
  StorePtr one = Import("cell_004.3", false);
  // Without the series flag the store has a single plane, and the image of group 3 is found at
  // time point 0.
  EXPECT_EQ(one->GetGeometry().m_nPlanes, 1u);
  EXPECT_EQ(Sample(*one, 0, 0, 0, 0, 0), 100 + 20) << "the opened file's image";
  CSafeString text;
  ASSERT_TRUE(format.DescribeFile(text, folder.File("cell_000.2").c_str()));
  // rfind with position 0 returns 0 only if the text starts with this string; whatever follows it
  // is not compared.
  EXPECT_EQ(std::string(static_cast<const char*>(text)).rfind("6 x 4 x 10 x 2\n1 channel\n6.0 \xC2\xB5m x 4.0 \xC2\xB5m x 10.0 \xC2\xB5m\n", 0), 0u)
      << static_cast<const char*>(text);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(RawSeries, TheNumberedCountIsRetriedWithGroupTwoAndAnInfoFileGivesChannelsAndStamps) {
  for (int n = 0; n < 5; ++n) Raw(Name("abc", n, 2), 8, 3, 2, n);
  Raw("abc.raw", 8, 3, 2, 0);
  CImageGeometry g;
  ASSERT_EQ(format.ReadGeometry(g, nullptr, 0, nullptr, folder.File("abc.raw").c_str()), 1);
  EXPECT_EQ(g.m_nPlanes, 5u);

  // Two channels, six time lines, but only three time points of groups.
  for (int group = 2; group < 8; ++group)
    for (int n = 0; n < 2; ++n) Raw(Name("exp", n, group), 12, 4, 3, 1000 + 100 * group + 10 * n);
  // Lines end with a bare carriage return. The R and S lines before each A line stand for two
  // channels, the six A lines carry the stamps 0.5 to 5.5, and the last line gives the pixel size
  // in micrometres.
  const std::string tim =
      "header\r1\r2\r0 0 R\r0 0 S\r0.5 1 A\r0 0 R\r0 0 S\r1.5 2 A\r0 0 R\r0 0 S\r2.5 3 A\r0 0 R\r0 0 S\r"
      "3.5 4 A\r0 0 R\r0 0 S\r4.5 5 A\r0 0 R\r0 0 S\r5.5 6 A\r0 0 R\r0 0 S\rpixel um 0.25 0.5\r";
  WriteBytes(folder.File("exp.tim"), Bytes(tim.begin(), tim.end()));
  CRawSeriesFormat::Series s;
  // Groups 2 to 7 are six files per number; shared between two channels they make three time
  // points.
  ASSERT_TRUE(CRawSeriesFormat::BuildFileList(folder.File("exp_000.2").c_str(), s, nullptr));
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.timePoints, 3) << "six stamps, reduced to the groups there are";
  EXPECT_EQ(s.planes, 2);
  EXPECT_DOUBLE_EQ(s.voxel[0], 0.25e-6);
  EXPECT_DOUBLE_EQ(s.voxel[1], 0.5e-6);
  StorePtr store = Import("exp_000.2", true);
  // Time point 2, channel 1 is group 2 x 2 + 1 + 2 = 7; plane 1 is number 1.
  EXPECT_EQ(Sample(*store, 1, 2, 1, 0, 0), 1000 + 700 + 10);
  // Time point 1, channel 0 is group 2 x 1 + 0 + 2 = 4, hence the 400.
  EXPECT_EQ(Sample(*store, 0, 1, 0, 2, 3), 1000 + 400 + 3 + 20);
  ASSERT_EQ(store->GetTimeLine()->GetStampCount(), 3) << "one stamp per time point";
  double stamp = 0;
  ASSERT_TRUE(store->GetTimeLine()->GetTimeStampRaw(2, &stamp));
  EXPECT_DOUBLE_EQ(stamp, 2.5);
}

TEST_F(RawSeries, BitCountsScaleToTwelveBitsAndBrokenFilesFail) {
  struct Case {
    int bits, value, stored;
  } cases[] = {{12, 0x0ABC, 0x0ABC}, {10, 0x3FF, 0xFFC}, {14, 0x3FFC, 0xFFF}};
  for (const Case& c : cases) {
    // A folder of its own keeps each case's file from meeting those of the fixture.
    TempFolder own;
    Bytes b{0, static_cast<uint8_t>(c.bits), 1, 0, 1, 0, static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8)};
    WriteBytes(own.File("one.raw"), b);
    StorePtr store(new CImageDataStore);
    CImportSettings settings;
    ASSERT_EQ(format.ImportImages(store.get(), 0, 0, own.File("one.raw").c_str(), &settings, nullptr), 1) << c.bits;
    // Ten bits are shifted up by two (0x3FF becomes 0xFFC), fourteen down by two (0x3FFC becomes
    // 0xFFF), and twelve stay as they are.
    EXPECT_EQ(Sample(*store, 0, 0, 0, 0, 0), c.stored) << c.bits;
  }
  Raw("big.raw", 8, 4, 4, 0, 1);
  int recognized = 1;
  // The return value and the verdict are separate: the call succeeds while the verdict is 0.
  // Starting from 1 proves that the verdict was written.
  EXPECT_TRUE(format.Recognize(folder.File("big.raw").c_str(), &recognized));
  EXPECT_EQ(recognized, 0) << "one byte more than the size rule";
  // Zero bits make zero bytes per sample, so these six header bytes alone would match the computed
  // size; the bit count itself has to be refused.
  Bytes zeroBits{0, 0, 2, 0, 1, 0};
  WriteBytes(folder.File("zero.raw"), zeroBits);
  EXPECT_TRUE(format.Recognize(folder.File("zero.raw").c_str(), &recognized));
  EXPECT_EQ(recognized, 0) << "no bytes per sample";
  // A later file of the set that breaks the rules fails the import.
  for (int n = 0; n < 3; ++n) Raw(Name("set", n, 2), 8, 5, 2, n);
  Raw(Name("set", 2, 2), 20, 5, 2, 0);
  Import("set_000.2", true, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{folder.File("set_002.2") + "\nUnable to import from this file."});
  // set_002.2 is still broken here, but the message names set_001.2: the import ends at the first
  // bad file and shows one message.
  Raw(Name("set", 1, 2), 8, 5, 2, 0, 3);
  Import("set_000.2", true, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{folder.File("set_001.2") + "\nUnable to import from this file."});
}

TEST_F(RawSeries, SeriesOverTimeGetTheImageKindOfTheirExtents) {
  struct Case {
    const char* prefix;
    int planes, height, groups;
    int kind;
  } cases[] = {
      {"frames", 1, 3, 3, 4},  // a time series of frames
      {"lines", 1, 1, 3, 2},   // a line scan over time
      {"stacks", 2, 3, 3, 6},  // a time series of stacks
      {"xz", 2, 1, 3, 5},      // one-line z-scans over time, not regions
      {"xzonce", 3, 1, 1, 1},  // three stamps but the files of one time point: a z-scan of lines
  };
  for (const Case& c : cases) {
    std::string first;
    for (int group = 2; group < 2 + c.groups; ++group)
      for (int n = 0; n < c.planes; ++n) {
        char name[64];
        // A set of one plane carries no number in its names, as in "frames.2".
        if (c.planes == 1) std::snprintf(name, sizeof name, "%s.%x", c.prefix, group);
        else std::snprintf(name, sizeof name, "%s_%03d.%x", c.prefix, n, group);
        Raw(name, 8, 4, c.height, 10 * group + n);
        if (first.empty()) first = name;
      }
    // Every set gets the same three stamps, so "xzonce" with its single group checks that the
    // files present limit the time points.
    const std::string tim = "header\r1\r2\r0 0 R\r0.5 1 A\r0 0 R\r1.5 2 A\r0 0 R\r2.5 3 A\r0 0 R\r";
    WriteBytes(folder.File(std::string(c.prefix) + ".tim"), Bytes(tim.begin(), tim.end()));
    CImageGeometry g;
    StorePtr store(new CImageDataStore);
    // The store is passed along because the image kind is set on it while the geometry is read; no
    // pixels are imported.
    ASSERT_EQ(format.ReadGeometry(g, store.get(), 0, nullptr, folder.File(first).c_str()), 1) << c.prefix;
    EXPECT_EQ(g.m_nTimePoints, static_cast<DWORD>(c.groups)) << c.prefix;
    EXPECT_EQ(g.m_nPlanes, static_cast<DWORD>(c.planes)) << c.prefix;
    EXPECT_EQ(store->GetImageKind(), c.kind) << c.prefix;
  }
  EXPECT_TRUE(Texts().empty());
}

namespace {

// The preview's pixels, top row first, as the bitmap holds them.
struct PreviewPixels {
  int width = 0, height = 0, bits = 0;
  std::vector<std::vector<uint8_t>> rows;
};

PreviewPixels ReadPreview(HBITMAP bitmap) {
  PreviewPixels p;
  DIBSECTION ds{};
  // On failure the result keeps width 0, which the callers' ASSERT on the width catches before any
  // row is indexed.
  if (!bitmap || GetObjectA(bitmap, sizeof ds, &ds) <= 0) return p;
  p.width = ds.dsBm.bmWidth, p.height = ds.dsBm.bmHeight, p.bits = ds.dsBm.bmBitsPixel;
  const auto* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
  for (int y = 0; y < p.height; ++y) {
    // The bitmap's last row in memory is the top of the picture. Stepping uses the padded row
    // length, but only pixel bytes are copied: 3 of the 4 bytes for three 8-bit pixels.
    const uint8_t* row = bits + static_cast<size_t>(p.height - 1 - y) * ds.dsBm.bmWidthBytes;
    p.rows.emplace_back(row, row + p.width * p.bits / 8);
  }
  return p;
}

class AlwaysStopping : public CWorkerThread {
 public:
  BOOL WaitForStopRequest(DWORD) override { return TRUE; }
};

}  // namespace

TEST_F(RawSeries, TheFileDialogPreviewShowsTheOpenedImageFittedIntoItsBox) {
  for (int g = 2; g <= 3; ++g)
    for (int n = 0; n < 10; ++n) Raw(Name("cell", n, g), 8, 6, 4, 100 * (g - 2) + 5 * n);
  CImageFormatRegistry registry;
  const std::string opened = folder.File("cell_004.3");
  HBITMAP preview = registry.CreatePreview(opened.c_str(), nullptr, 3, 3);
  const PreviewPixels grey = ReadPreview(preview);
  // 6 x 4 into 3 x 3 keeps the aspect: 3 x 2, every second column and row.
  ASSERT_EQ(grey.width, 3);
  ASSERT_EQ(grey.height, 2);
  EXPECT_EQ(grey.bits, 8);
  const int base = 100 + 5 * 4;  // time point 1 (group 3), plane 4
  // Columns 0, 2 and 4 of row 0 give 120, 122 and 124; the second preview row is source row 2,
  // which adds 20.
  EXPECT_EQ(grey.rows[0], (std::vector<uint8_t>{uint8_t(base), uint8_t(base + 2), uint8_t(base + 4)}));
  EXPECT_EQ(grey.rows[1], (std::vector<uint8_t>{uint8_t(base + 20), uint8_t(base + 22), uint8_t(base + 24)}));
  if (preview) {
    // The colour table can only be read through a device context that has the bitmap selected. The
    // old object is selected back first, since a bitmap should not be deleted while selected.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, preview);
    RGBQUAD colours[256];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 256, colours), 256u);
    EXPECT_EQ(colours[77].rgbRed, 77);
    EXPECT_EQ(colours[77].rgbBlue, 77);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(preview);
  }

  // Three channels of 12 bits: channel 0 red, 1 green, 2 blue, each the
  // sample's top eight bits.
  const int bases[3] = {0x100, 0x200, 0xA00};
  for (int c = 0; c < 3; ++c) {
    char name[16];
    std::snprintf(name, sizeof name, "rgb.%x", c + 2);
    Raw(name, 12, 2, 2, bases[c]);
  }
  const std::string tim = "header\r1\r2\r0 0 R\r0 0 S\r0 0 T\r0.5 1 A\r0 0 R\r0 0 S\r0 0 T\r";
  WriteBytes(folder.File("rgb.tim"), Bytes(tim.begin(), tim.end()));
  preview = registry.CreatePreview(folder.File("rgb.2").c_str(), nullptr, 4, 4);
  const PreviewPixels colour = ReadPreview(preview);
  ASSERT_EQ(colour.width, 4);
  ASSERT_EQ(colour.height, 4);
  EXPECT_EQ(colour.bits, 24);
  // Pixel (3, 3) shows sample (1, 1): base + 11, shifted right by 4; bytes blue, green, red.
  const std::vector<uint8_t>& last = colour.rows[3];
  // Offset 9 skips three pixels of three bytes. The expected bytes are 0xA0, 0x20 and 0x10.
  EXPECT_EQ((std::vector<uint8_t>(last.begin() + 9, last.begin() + 12)),
            (std::vector<uint8_t>{uint8_t((0xA00 + 11) >> 4), uint8_t((0x200 + 11) >> 4), uint8_t((0x100 + 11) >> 4)}));
  if (preview) DeleteObject(preview);

  // No box, or a stop request while it is drawn: no preview.
  EXPECT_EQ(registry.CreatePreview(opened.c_str(), nullptr, 0, 3), nullptr);
  AlwaysStopping stop;
  EXPECT_EQ(registry.CreatePreview(opened.c_str(), &stop, 3, 3), nullptr);
  // Neither the empty box nor the stop request may leave a message behind.
  EXPECT_TRUE(Texts().empty());
}
