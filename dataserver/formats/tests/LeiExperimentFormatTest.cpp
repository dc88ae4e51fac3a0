/*
 * Checks the import of an image series that is spread over many TIFF files and described by a
 * binary index beside them. A test describes the series in a writer structure, writes the index
 * and the TIFF files it lists, and then imports by the path of one of the TIFFs, not of the index.
 * Sample values encode the file and position they belong to, so a misplaced plane shows as a wrong
 * number. The index reader is also called directly, to check parsed fields and the refusal of
 * damaged indexes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/LeiExperimentFormat.h"
#include "dataserver/formats/testing/LeiIndexWriter.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"

using namespace native_test;
using tiff_test::MakeTiff16;
using W = CLeiIndexWriter;

namespace {

class LeiExperiment : public ReportingTest {
 protected:
  // The index is looked for under a beginning of the opened file's name, so these names go with
  // exp.lei and also with ex.lei.
  static std::string Name(int t, int z, int c) {
    char text[64];
    std::snprintf(text, sizeof text, "exp_t%d_z%d_ch%d.tif", t, z, c);
    return text;
  }
  // A 16-bit TIFF whose sample (x, y) is base + x + 10 y.
  void Tiff12(const std::string& name, int width, int height, int base) {
    // The tests keep the values below 4096, the range of the 12-bit channel type that the import
    // reports for these files; the largest is 1000 + 200 + 10 + 5 + 30 = 1245.
    MakeTiff16(folder.File(name), width, height, 1, PLANARCONFIG_CONTIG, PHOTOMETRIC_MINISBLACK,
               [base](int, uint32_t x, uint32_t y) { return static_cast<uint16_t>(base + x + 10 * y); });
  }
  void Tiff8Palette(const std::string& name, int width, int height, int base) {
    // The mask keeps samples within the eight bits of the file, and the palette type makes it
    // carry a colour map.
    MakeTiff16(folder.File(name), width, height, 1, PLANARCONFIG_CONTIG, PHOTOMETRIC_PALETTE,
               [base](int, uint32_t x, uint32_t y) { return static_cast<uint16_t>((base + x + 10 * y) & 0xFF); }, 3,
               "wl", COMPRESSION_NONE, 8);
  }
  // Time points are one second apart: time point 1 with 5 ms reads 10:20:11,005.
  static std::string Stamp(int t, int ms) {
    char text[64];
    std::snprintf(text, sizeof text, "2024:03:15,10:20:%02d,%03d", 10 + t, ms);
    return text;
  }
  // X=6, Y=4, Z planes, T time points, C channels of 12-bit files.
  W::Series Stack(int z, int t, int c, int y = 4) {
    W::Series s;
    // An axis has a count and the length of the whole axis, so the step is their quotient:
    // 0.000006 over 6 samples is 1e-6.
    s.dimensions = {W::Axis(120, 6, "0.000006"), W::Axis(121, static_cast<uint32_t>(y), "0.000008"),
                    W::Axis(122, static_cast<uint32_t>(z), "-0.000009"), W::Axis(116, static_cast<uint32_t>(t), "1"),
                    W::Channels(static_cast<uint32_t>(c))};
    // The order of the names decides where a file goes: channels run fastest, then planes, then
    // time. With 3 planes and 2 channels, the file for t, z, c is entry t * 6 + z * 2 + c. Each
    // name has a stamp at the same position.
    for (int ti = 0; ti < t; ++ti)
      for (int zi = 0; zi < z; ++zi)
        for (int ci = 0; ci < c; ++ci) {
          s.names.push_back(Name(ti, zi, ci));
          s.stamps.push_back(Stamp(ti, 5 * zi));
        }
    return s;
  }
  void Index(const std::string& name, const std::vector<W::Series>& all) {
    WriteBytes(folder.File(name), W::Build(all));
  }
  // The store goes in empty and is sized by the import itself. It is returned even when the import
  // fails, so tests of failures can ignore it.
  StorePtr Import(const std::string& name, int expect = 1) {
    StorePtr store(new CImageDataStore);
    CImportSettings settings;
    EXPECT_EQ(format.ImportImages(store.get(), 0, 0, folder.File(name).c_str(), &settings, nullptr), expect) << name;
    return store;
  }
  // The value starts at -1, which no fixture holds, so a read that sets nothing cannot pass for a
  // sample.
  static int Sample(CImageDataStore& store, int c, int t, int z, int y, int x) {
    int value = -1;
    store.GetPixelValue(value, c, t, z, y, x);
    return value;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CLeiExperimentFormat format;
  TempFolder folder;
};

}  // namespace

// Any file of a series must lead to the whole of it, so the files asked about are from the middle
// and the end of the list.
TEST_F(LeiExperiment, SeriesIsAssembledInListOrderFromAShortenedIndexName) {
  // Series 0 lists other files; the opened file belongs to series 1.
  W::Series other = Stack(1, 1, 1);
  // Left as it was, this series would list exp_t0_z0_ch0.tif, which series 1 lists too.
  other.names = {"unrelated.tif"};
  Index("ex.lei", {other, Stack(3, 2, 2)});
  // The base marks the file, with time in thousands, planes in hundreds and channels in tens;
  // Tiff12 adds x + 10 y to it.
  for (int t = 0; t < 2; ++t)
    for (int z = 0; z < 3; ++z)
      for (int c = 0; c < 2; ++c) Tiff12(Name(t, z, c), 6, 4, 1000 * t + 100 * z + 10 * c);
  int recognized = 0;
  ASSERT_TRUE(format.Recognize(folder.File(Name(1, 2, 0)).c_str(), &recognized));
  EXPECT_EQ(recognized, 1);
  StorePtr store = Import(Name(0, 1, 1));
  const CImageGeometry g = store->GetGeometry();
  EXPECT_EQ(g.m_nChannels, 2u);
  EXPECT_EQ(g.m_nTimePoints, 2u);
  EXPECT_EQ(g.m_nPlanes, 3u);
  EXPECT_EQ(g.m_nLines, 4u);
  EXPECT_EQ(g.m_nSamples, 6u);
  EXPECT_EQ(g.GetChannelDataType(0), kImageType12Bit);
  // The eleventh listed file is time point 1, plane 2, channel 0.
  EXPECT_EQ(Sample(*store, 0, 1, 2, 3, 5), 1000 + 200 + 5 + 30);
  for (int t = 0; t < 2; ++t)
    for (int z = 0; z < 3; ++z)
      for (int c = 0; c < 2; ++c) EXPECT_EQ(Sample(*store, c, t, z, 1, 2), 1000 * t + 100 * z + 10 * c + 12);
  EXPECT_NEAR(store->GetVoxelSizeX(), 1e-6, 1e-12);
  EXPECT_NEAR(store->GetVoxelSizeY(), 2e-6, 1e-12);
  // The index gives -0.000009 for three planes; the sign is dropped and the quotient is 3e-6.
  EXPECT_NEAR(store->GetVoxelSizeZ(), 3e-6, 1e-12);
  EXPECT_EQ(store->GetImageKind(), 6) << "a time series of stacks";
  CRecordingTimeLine* line = store->GetTimeLine();
  ASSERT_NE(line, nullptr);
  // The index has twelve stamps, one for each file, while the time line keeps one for each time
  // point.
  ASSERT_EQ(line->GetStampCount(), 2);
  double second = 0;
  ASSERT_TRUE(line->GetTimeStampRaw(1, &second));
  EXPECT_NEAR(second, 1.0, 1e-4);  // 10:20:11,000 after 10:20:10,000
  EXPECT_TRUE(Texts().empty());
}

TEST_F(LeiExperiment, IndexFieldsAreReadAsWritten) {
  W::Series s;
  s.dimensions = {W::Axis(120, 512, "0.000512"), W::Axis(121, 1, "0.000001"), W::Axis(122, 4, "0.000004"),
                  W::Axis(116, 3, "1"), W::Lambda(8, "160", "500")};
  // With a single line per image, names are counted without the planes, 3 * 8 = 24, but stamps
  // with them, 4 * 3 * 8 = 96.
  for (int i = 0; i < 3 * 8; ++i) s.names.push_back("n" + std::to_string(i) + ".tif");  // T x channels when Y < 2
  for (int i = 0; i < 4 * 3 * 8; ++i) s.stamps.push_back(Stamp(0, i));
  Index("a.lei", {s});
  LeiSeriesInfo info;
  ASSERT_TRUE(CLeiIndexFile::ReadSeries(folder.File("a.lei"), 0, info));
  EXPECT_NEAR(info.xSize, 1e-6, 1e-15);
  EXPECT_EQ(info.channels, 8);
  EXPECT_TRUE(info.spectral);
  EXPECT_DOUBLE_EQ(info.spectralRange, 160);
  EXPECT_DOUBLE_EQ(info.spectralStart, 500);
  EXPECT_EQ(info.files.size(), 24u);
  // Stamp i carries i milliseconds, so entry 3 must show 3 ms. In days of 86400 seconds, a
  // millisecond is 1 / 86,400,000 = 1.157e-8.
  ASSERT_EQ(info.stamps.size(), 96u);
  // 15 March 2024 10:20:10 plus 3 ms, in automation days.
  EXPECT_NEAR(info.stamps[3], 45366.0 + (10 * 3600 + 20 * 60 + 10) / 86400.0 + 3 * 1.1574074074074074e-8, 1e-9);
  LeiSeriesInfo past;
  EXPECT_FALSE(CLeiIndexFile::ReadSeries(folder.File("a.lei"), 1, past));
  // Tells that the list ended before the wanted series; the return value alone would look the same
  // as for a damaged index.
  EXPECT_TRUE(past.notFound);
}

TEST_F(LeiExperiment, SpectralAndLineSeriesSetTheStore) {
  W::Series s;
  s.dimensions = {W::Axis(120, 6, "0.000006"), W::Axis(121, 1, "0.000001"), W::Axis(122, 2, "0.000002"),
                  W::Axis(116, 2, "1"), W::Lambda(8, "160", "500")};
  // The comma puts the listing and the writing of each file into the same loop body, 2 * 8 = 16
  // files of one line.
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 8; ++c) s.names.push_back(Name(t, 0, c)), Tiff12(Name(t, 0, c), 6, 1, c);
  // Two planes of eight channels make 16 stamps for each time point, hence the division.
  for (int i = 0; i < 2 * 2 * 8; ++i) s.stamps.push_back(Stamp(i / 16, 0));
  Index("exp.lei", {s});
  CImageGeometry g;
  StorePtr store(new CImageDataStore);
  ASSERT_EQ(format.ReadGeometry(g, store.get(), 0, nullptr, folder.File(Name(1, 0, 3)).c_str()), 1);
  EXPECT_EQ(store->GetImageKind(), 5) << "one-line z-scans over time, not regions";
  EXPECT_TRUE(store->IsSpectral());
  double start = 0, end = 0;
  // The range of 160 is split evenly over eight channels, 20 each: channel c covers 500 + 20 c to
  // 520 + 20 c, so channel 7 covers 640 to 660.
  store->GetDetectionRange(0, start, end);
  EXPECT_DOUBLE_EQ(start, 500);
  EXPECT_DOUBLE_EQ(end, 520);
  store->GetDetectionRange(7, start, end);
  EXPECT_DOUBLE_EQ(start, 640);
  EXPECT_DOUBLE_EQ(end, 660);
  EXPECT_EQ(format.ReadGeometry(g, nullptr, 1, nullptr, folder.File(Name(1, 0, 3)).c_str()), 0);
}

TEST_F(LeiExperiment, PalettesGiveChannelColours) {
  W::Series two = Stack(1, 1, 2);
  // Entry 3 is the time axis that Stack adds. Names and stamps still fit without it, since there
  // was only one time point.
  two.dimensions.erase(two.dimensions.begin() + 3);  // one time point
  Index("exp.lei", {two});
  for (int c = 0; c < 2; ++c) Tiff8Palette(Name(0, 0, c), 6, 4, c);
  StorePtr store = Import(Name(0, 0, 0));
  EXPECT_EQ(store->GetGeometry().GetChannelDataType(0), kImageType8Bit);
  EXPECT_EQ(Sample(*store, 1, 0, 0, 2, 3), 1 + 3 + 20);
  // The fixture's colour map holds i * 7 at entry i of its 768; each
  // palette byte is the entry's high byte.
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
  const int colour = colours->GetChannelColor(1);
  colours->DropUse();
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&tables) && tables);
  tables->DropUse();
  int expected = 0;
  // A component of the channel colour is twice the mean of its 256 palette bytes, hence the sum
  // over 128. The sums are 765, 2557 and 4349, which give 5, 19 and 33 after truncation, placed
  // from the low byte up.
  for (int k = 0; k < 3; ++k) {
    double total = 0;
    for (int i = 0; i < 256; ++i) total += ((k * 256 + i) * 7) >> 8;
    expected |= static_cast<int>(total / 128) << (8 * k);
  }
  EXPECT_EQ(colour, expected);
}

TEST_F(LeiExperiment, BrightPaletteColoursAreScaledToTheLargestComponent) {
  W::Series two = Stack(1, 1, 2);
  two.dimensions.erase(two.dimensions.begin() + 3);
  Index("exp.lei", {two});
  for (int c = 0; c < 2; ++c) {
    // Written by hand, as the colour map of the other fixture is too dark for a doubled mean to
    // pass 255.
    TIFF* t = TIFFOpen(folder.File(Name(0, 0, c)).c_str(), "wl");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 6);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
    // Every entry red 255, green 100, blue 0: the mean doubled is 510, 200, 0.
    std::vector<uint16_t> red(256, 0xFFFF), green(256, 100 << 8), blue(256, 0);
    // A colour map holds 16-bit entries, and the high byte is what counts here: 0xFFFF stands for
    // 255 and 100 << 8 for 100.
    TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    uint8_t row[6] = {1, 2, 3, 4, 5, 6};
    for (uint32_t y = 0; y < 4; ++y) ASSERT_GE(TIFFWriteScanline(t, row, y, 0), 0);
    TIFFClose(t);
  }
  StorePtr store = Import(Name(0, 0, 1));
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
  // 510 exceeds a byte, so all three components are scaled by 255 / 510, which keeps their ratio:
  // 255, 100 and 0.
  EXPECT_EQ(colours->GetChannelColor(0), 255 | 100 << 8);
  EXPECT_EQ(colours->GetChannelColor(1), 255 | 100 << 8);
  colours->DropUse();
}

// A bad name stands beside a good one, and the good file is the one opened. The series is thus
// found, and must fail as a whole because of its other entry.
TEST_F(LeiExperiment, BadNamesAndFilesFailWithTheImportMessage) {
  struct Case {
    const char* name;
    bool tiff;
  } cases[] = {{"../escape.tif", false}, {"sub/inner.tif", false}, {"/abs.tif", false},
               {"C:drive.tif", false},   {"back\\slash.tif", false}, {"plain.txt", true}};
  for (const Case& k : cases) {
    W::Series s = Stack(1, 1, 2);
    s.names[0] = k.name;
    Index("exp.lei", {s});
    Tiff12(Name(0, 0, 1), 6, 4, 0);
    // Here the name is acceptable and the file exists, but a hundred bytes of 7 do not begin like
    // a TIFF.
    if (k.tiff) WriteBytes(folder.File(k.name), Bytes(100, 7));
    Import(Name(0, 0, 1), 0);
    // Comparing the whole list also checks that there is a single message, and that it names the
    // opened file and not the bad entry.
    EXPECT_EQ(Texts(), std::vector<std::string>{folder.File(Name(0, 0, 1)) + "\nUnable to import from this file."})
        << k.name;
  }
}

TEST_F(LeiExperiment, CraftedIndexesAreRefused) {
  const Bytes good = W::Build({Stack(2, 2, 1)});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes magic = good, count = good, huge = good;
  magic[0] = 0;
  W::Series wrong = Stack(2, 2, 1);
  // The dimensions call for 2 * 2 * 1 = 4 names, so a stated 3 contradicts them.
  wrong.nameCount = 3;
  W::Series hugeCount = Stack(2, 2, 1);
  // Far more names than a file of this size can hold.
  hugeCount.nameCount = 0x7FFFFFFF;
  W::Series noStamps = Stack(2, 2, 1);
  // Leaves one stamp for four files.
  noStamps.stamps.resize(1);
  W::Series badStamp = Stack(2, 2, 1);
  badStamp.stamps[2] = "not a date";
  const Case cases[] = {{"magic", magic},
                        {"truncated", Bytes(good.begin(), good.begin() + 100)},
                        {"name count", W::Build({wrong})},
                        {"huge name count", W::Build({hugeCount})},
                        {"missing stamps", W::Build({noStamps})},
                        {"unreadable stamp", W::Build({badStamp})},
                        {"empty", Bytes()}};
  for (const Case& k : cases) {
    WriteBytes(folder.File("x.lei"), k.bytes);
    LeiSeriesInfo info;
    EXPECT_FALSE(CLeiIndexFile::ReadSeries(folder.File("x.lei"), 0, info)) << k.what;
  }
  LeiSeriesInfo info;
  // The undamaged index is read the same way, which shows that the refusals above come from the
  // damage.
  WriteBytes(folder.File("x.lei"), good);
  EXPECT_TRUE(CLeiIndexFile::ReadSeries(folder.File("x.lei"), 0, info));
  // A series whose link points back at itself ends the list.
  Bytes circular = good;
  // Byte 12 holds the position of the first series block, and 32 bytes into that block is the link
  // to the next. Writing the block's own position there makes it its own successor.
  const uint32_t first = tiff_test::GetLe32(circular, 12);
  tiff_test::PutLe32(circular, first + 32, first);
  WriteBytes(folder.File("x.lei"), circular);
  EXPECT_TRUE(CLeiIndexFile::ReadSeries(folder.File("x.lei"), 0, info));
  // If the link were followed, series 0 would be returned a second time as series 1, or the walk
  // would not end.
  EXPECT_FALSE(CLeiIndexFile::ReadSeries(folder.File("x.lei"), 1, info));
  EXPECT_TRUE(info.notFound);
}

// The reader accepts the shortened index and leaves the lost name empty, so it is the import that
// has to refuse it. The opened file is the one whose name survived.
TEST_F(LeiExperiment, ANameBlockCutShortFailsTheImport) {
  const Bytes whole = W::Build({Stack(1, 1, 2)});
  // The second name is cut off: its entry stays empty.
  WriteBytes(folder.File("exp.lei"), Bytes(whole.begin(), whole.end() - 300));
  Tiff12(Name(0, 0, 0), 6, 4, 0);
  LeiSeriesInfo info;
  ASSERT_TRUE(CLeiIndexFile::ReadSeries(folder.File("exp.lei"), 0, info));
  ASSERT_EQ(info.files.size(), 2u);
  EXPECT_EQ(info.files[0], Name(0, 0, 0));
  EXPECT_TRUE(info.files[1].empty());
  Import(Name(0, 0, 0), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{folder.File(Name(0, 0, 0)) + "\nUnable to import from this file."});
}

TEST_F(LeiExperiment, WithoutAnIndexNothingIsRecognised) {
  Tiff12("lonely.tif", 6, 4, 0);
  // Starts at 1 so that the 0 must have been written by the call, which itself succeeds even
  // though nothing is recognised.
  int recognized = 1;
  EXPECT_TRUE(format.Recognize(folder.File("lonely.tif").c_str(), &recognized));
  EXPECT_EQ(recognized, 0);
  Import("lonely.tif", 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{folder.File("lonely.tif") + "\nUnable to import from this file."});
}
