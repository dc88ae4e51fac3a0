// The series export for the other imaging program: names, plane numbers,
// the TIFFs (read back by libtiff and checked with tiffinfo), the
// information file and the overwrite question.
#include "dataserver/formats/MetaFluorSeriesFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/dialogs/MessageDialog.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/AllocationFaults.h"

using namespace native_test;
using namespace tiff_test;

namespace {

// Gives each test a new temporary folder, an exporter and stores whose samples can be worked out
// again from their indices. A test can therefore read a file back and compare it with Value()
// without a second copy of the source.
class MetaFluorExport : public ReportingTest {
 protected:
  // Channels named in order; c, t, z, y, x holds (x + 3y + 50z + 7t + 1000c) & 0xFFF.
  static StorePtr Store(std::vector<const char*> names, int x, int y, int z, int t, int type = kImageType12Bit) {
    // Allocate and WriteLine take their indices from the outside in (channel, time, plane, line),
    // the reverse of this function's x, y, z, t. They are all ints, so a mix-up still compiles.
    StorePtr store(new CImageDataStore);
    std::vector<int> types(names.size(), type);
    EXPECT_TRUE(store->Allocate(static_cast<int>(names.size()), t, z, y, x, types.data(), -1, nullptr));
    std::vector<uint16_t> line(x);
    std::vector<uint8_t> bytes(x);
    for (int c = 0; c < static_cast<int>(names.size()); ++c)
      for (int k = 0; k < t; ++k)
        for (int p = 0; p < z; ++p)
          for (int r = 0; r < y; ++r) {
            for (int i = 0; i < x; ++i) line[i] = Value(c, i, r, p, k);
            // An 8-bit store keeps the low byte of the pattern, so a test that reads one back has
            // to mask Value() with 0xFF as well.
            for (int i = 0; i < x; ++i) bytes[i] = static_cast<uint8_t>(line[i] & 0xFF);
            if (type == kImageType8Bit)
              EXPECT_TRUE(store->WriteLine(c, k, p, r, x, kImageType8Bit, bytes.data()));
            else
              EXPECT_TRUE(store->WriteLine(c, k, p, r, x, kImageType12Bit, line.data()));
          }
    CChannelColorTable* colors = nullptr;
    EXPECT_TRUE(store->GetChannelColorTable(&colors));
    for (size_t c = 0; c < names.size(); ++c) colors->SetChannelName(static_cast<int>(c), names[c]);
    // The table came with a use of its own, which is given back here; the recording below follows
    // the same rule with Release.
    colors->DropUse();
    COleRecording* recording = nullptr;
    EXPECT_TRUE(store->GetRecording(&recording));
    recording->SetDescription("calcium ratio");
    // The whole part counts days and the fraction is the time of day, so .5 is noon.
    recording->SetStartScanTime(45000.5);  // 2023-03-15 12:00:00
    recording->Release();
    return store;
  }
  static uint16_t Value(int c, int x, int y, int z, int t) {
    // Example: channel 1, x 5, y 3, z 0, t 1 gives 5 + 9 + 0 + 7 + 1000 = 1021. The mask keeps
    // larger sums within 12 bits.
    return static_cast<uint16_t>((x + 3 * y + 50 * z + 7 * t + 1000 * c) & 0xFFF);
  }
  static std::string Read(const std::string& path) {
    // Binary mode keeps "\r\n" as it stands in the file. A missing file gives an empty string, so
    // a test for non-empty content also shows that the file exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempFolder folder;
  CMetaFluorSeriesFormat format;
};

// Planes count from 0 and their numbers from 1. After 999 plain numbers, one digit with two
// letters gives 10 x 26 x 26 = 6760 more, so 999 + 6760 = 7759 planes fit and 7758 is the last.
TEST(MetaFluorNumbers, PlanesAreNumberedThenLettered) {
  struct Case {
    long plane;
    const char* text;
  } cases[] = {{0, "001"}, {998, "999"}, {999, "0AA"}, {1674, "0ZZ"}, {1675, "1AA"}, {7758, "9ZZ"}};
  for (const Case& c : cases) {
    CSafeString out;
    ASSERT_TRUE(CMetaFluorSeriesFormat::FormatSeriesNumber(c.plane, out)) << c.plane;
    EXPECT_STREQ(out, c.text) << c.plane;
  }
  CSafeString out;
  // The first plane past "9ZZ" is refused, since a wrapped number would name an earlier plane's
  // file.
  EXPECT_FALSE(CMetaFluorSeriesFormat::FormatSeriesNumber(7759, out));
}

TEST_F(MetaFluorExport, TwoSlotsAndTwoPlanesGiveTheirFilesAndTheInformationFile) {
  // "Ratio" is a numerator (slot 0), "Ch1" the first other channel (slot 1).
  StorePtr store = Store({"Ch1", "Ratio"}, 6, 4, 1, 2);
  store->ResetTimeStamps(2);
  CRecordingTimeLine* line = store->GetTimeLine();
  line->SetStamps(0, 2, std::vector<double>{0.0, 1.5}.data());
  // The event lies between the two stamps, so its line has to stand between the two image lines.
  // Times are written multiplied by 100: 1.0 becomes 100 and 1.5 becomes 150.
  line->AddEvent(1.0, 0, "KCl");
  ASSERT_EQ(format.ExportSeries(store.get(), folder.File("cells.inf").c_str(), nullptr, nullptr, nullptr), 1);
  auto names = folder.Names();
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  // Slot 0 puts the plane number before ".tif"; slot 1 puts a 1 after the base name and the plane
  // number in the extension.
  EXPECT_EQ(names, (std::vector<std::string>{"cells001.tif", "cells002.tif", "cells1.001", "cells1.002", "cellsd.inf"}));
  EXPECT_EQ(Read(folder.File("cellsd.inf")), "*V3\r\n001i       0\r\n*  p     100  KCl\r\n002i     150\r\n");

  // Slot 0 is the ratio channel: its second plane through libtiff.
  QuietTiff quiet;
  TIFF* t = TIFFOpen(folder.File("cells002.tif").c_str(), "r");
  ASSERT_NE(t, nullptr);
  uint32_t width = 0, height = 0;
  uint16_t bits = 0;
  char* description = nullptr;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
  // The text belongs to the TIFF handle, so it has to be compared before TIFFClose.
  TIFFGetField(t, TIFFTAG_IMAGEDESCRIPTION, &description);
  EXPECT_EQ(width, 6u);
  EXPECT_EQ(height, 4u);
  EXPECT_EQ(bits, 16);
  EXPECT_STREQ(description, "calcium ratio");
  std::vector<uint16_t> row(6);
  for (uint32_t y = 0; y < 4; ++y) {
    ASSERT_EQ(TIFFReadScanline(t, row.data(), y), 1);
    // Channel 1 is "Ratio" and time 1 the second plane, so the first sample is 7 + 1000 = 1007.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(row[x], Value(1, x, y, 0, 1)) << x << "," << y;
  }
  TIFFClose(t);
  // The tool may not be installed, so this look at the slot 1 file is made only where it is found.
  if (HaveTool("tiffinfo")) {
    const std::string info = RunCommand("tiffinfo " + folder.File("cells1.001"));
    EXPECT_NE(info.find("Image Width: 6 Image Length: 4"), std::string::npos) << info;
    EXPECT_NE(info.find("XRB 1.81 MAR-93"), std::string::npos) << info;
    EXPECT_NE(info.find("2023:03:15 12:00:00"), std::string::npos) << info;
    // The texts carry a second zero in their count, as the other program
    // writes them; libtiff warns about that but reads every field.
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  }
}

TEST_F(MetaFluorExport, StripsOfAWideEightBitPlaneAndAnEmptyDescriptionInTheEntry) {
  StorePtr store = Store({"Ch1"}, 1000, 512, 1, 1, kImageType8Bit);
  COleRecording* recording = nullptr;
  ASSERT_TRUE(store->GetRecording(&recording));
  recording->SetDescription("");
  recording->Release();
  const std::string path = folder.File("wide1.001");
  ASSERT_EQ(CMetaFluorSeriesFormat::WriteSeriesTiff(store.get(), 0, 0, path.c_str(), nullptr), 1);
  const std::string bytes = Read(path);
  // Unsigned bytes are needed for the shifts below; a plain char of 0x80 or more could be negative
  // and spoil the combined number.
  const std::vector<uint8_t> b(bytes.begin(), bytes.end());
  // Bytes 4 to 7 of a TIFF header hold the offset of the first directory.
  const uint32_t ifd = GetLe32(b, 4);
  ASSERT_EQ(b[ifd] | b[ifd + 1] << 8, 15);
  // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one: 2 + 180 +
  // 4 = 186 bytes here.
  EXPECT_EQ(b.size(), ifd + 2 + 15 * 12 + 4u) << "the file ends with the directory";
  QuietTiff quiet;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(t, nullptr);
  uint32_t rows = 0;
  TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rows);
  EXPECT_EQ(rows, 8u);
  // 512 lines in strips of 8 give exactly 64 strips, each of 8 x 1000 = 8000 bytes, with no short
  // one at the end.
  EXPECT_EQ(TIFFNumberOfStrips(t), 64u);
  uint64_t* counts = nullptr;
  TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts);
  EXPECT_EQ(counts[63], 8000u) << "the last strip is a full one";
  std::vector<uint8_t> row(1000);
  ASSERT_EQ(TIFFReadScanline(t, row.data(), 511), 1);
  // 999 + 3 x 511 = 2532, whose low byte is 228.
  EXPECT_EQ(row[999], Value(0, 999, 511, 0, 0) & 0xFF);
  TIFFClose(t);
  // The empty description (count 2) stands in its entry.
  for (uint32_t e = 0; e < 15; ++e) {
    const uint32_t at = ifd + 2 + 12 * e;
    // Tag 270 is the image description. Its two zero bytes fit into the entry's 4-byte value
    // field, so that field holds the text itself and not an offset.
    if ((b[at] | b[at + 1] << 8) != 270) continue;
    EXPECT_EQ(GetLe32(b, at + 4), 2u);
    EXPECT_EQ(GetLe32(b, at + 8), 0u);
  }
}

TEST_F(MetaFluorExport, BaseNamesAreLimitedAndAFinalDIsTheInformationFilesOwn) {
  StorePtr store = Store({"Ch1"}, 4, 2, 1, 1);
  // The base name without its extension has nine characters. The empty folder below shows that the
  // length is checked before any file is made.
  EXPECT_EQ(format.ExportSeries(store.get(), folder.File("cellsabcd.inf").c_str(), nullptr, nullptr, nullptr), 0);
  std::vector<std::string> texts;
  for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "\"cellsabcd\"\nThe spcified filename has more than 8 characters!");
  EXPECT_TRUE(folder.Names().empty());

  // The final "d" is taken off the base name, which leaves "cells"; otherwise the information file
  // would be called "cellsdd.inf".
  ASSERT_EQ(format.ExportSeries(store.get(), folder.File("cellsd.inf").c_str(), nullptr, nullptr, nullptr), 1);
  auto names = folder.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cells1.001", "cellsd.inf"}));
}

TEST_F(MetaFluorExport, ExistingFilesAreAskedAboutAndNoCancels) {
  StorePtr store = Store({"Ch1"}, 4, 2, 1, 2);
  // This first run leaves run1.001, run1.002 and rund.inf for the next two runs to meet.
  ASSERT_EQ(format.ExportSeries(store.get(), folder.File("run.inf").c_str(), nullptr, nullptr, nullptr), 1);
  const std::string before = Read(folder.File("run1.001"));
  std::vector<std::string> asked;
  Respond([&](HWND dialog) {
    char text[300] = {};
    GetWindowTextA(GetDlgItem(dialog, 0xFFFF), text, sizeof text);
    asked.push_back(text);
    return IDNO;
  });
  // The result tells the outcomes apart: 1 for a finished export, 0 for a failure that was
  // reported and -1 for a cancel by the user.
  EXPECT_EQ(format.ExportSeries(store.get(), folder.File("run.inf").c_str(), nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(asked.size(), 1u) << "No cancels at the first question";
  EXPECT_EQ(Read(folder.File("run1.001")), before);
  int questions = 0;
  Respond([&](HWND) {
    ++questions;
    return kIdYesToAll;
  });
  EXPECT_EQ(format.ExportSeries(store.get(), folder.File("run.inf").c_str(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(questions, 1) << "Yes to All asks no more";
}

TEST_F(MetaFluorExport, MemoryRunningOutMidSeriesIsReportedAndKeepsTheFilesWritten) {
  StorePtr store = Store({"Ch1"}, 4, 2, 1, 3);
  // The second plane's name cannot be made.
  yrel::platform::FailAllocations(kSeriesFileNameAllocation, 1, 1);
  const int result = format.ExportSeries(store.get(), folder.File("low.inf").c_str(), nullptr, nullptr, nullptr);
  // The fault is switched off before the checks, so that nothing later in the process fails
  // because of it.
  yrel::platform::FailAllocations(kSeriesFileNameAllocation, 0);
  EXPECT_EQ(result, 0);
  std::vector<std::string> texts;
  for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
  EXPECT_EQ(texts, std::vector<std::string>{"System is low on memory."});
  // The series stops at the failure: plane 3 is not tried after plane 2, and plane 1 stays on
  // disk.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"low1.001"}) << "no information file before every image";
  QuietTiff quiet;
  TIFF* t = TIFFOpen(folder.File("low1.001").c_str(), "r");
  ASSERT_NE(t, nullptr);
  std::vector<uint16_t> row(4);
  ASSERT_EQ(TIFFReadScanline(t, row.data(), 1), 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(row[x], Value(0, x, 1, 0, 0)) << x;
  TIFFClose(t);
}

TEST_F(MetaFluorExport, TheTableExportsItAsASeriesOfThreeChannelsAndOneRatioWhateverTheKind) {
  // As the automatic save after a scan hands it over: the kind left at a
  // single image, the channels from the export dialog.
  StorePtr store = Store({"Ch1", "Ch2", "Ratio"}, 4, 2, 1, 1);
  CImageFormatRegistry registry;
  ASSERT_TRUE(registry.Build());
  int channels = 0, ratios = 0;
  ASSERT_TRUE(registry.GetRatioChannels(&channels, &ratios, CMetaFluorSeriesFormat::kName));
  EXPECT_EQ(channels, 3) << "three wavelength choices";
  EXPECT_EQ(ratios, 1) << "one ratio choice";
  EXPECT_FALSE(registry.GetRatioChannels(&channels, &ratios, "BMP - Windows Bitmap (*.bmp)"));
  CExportSettings settings;
  settings.m_formatName = CMetaFluorSeriesFormat::kName;
  // These are channel indices of the store: 1 is "Ch2" and 2 is "Ratio". Channel 0 is in neither
  // list.
  settings.m_firstChannels = {1};
  settings.m_secondChannels = {2};
  // Both kinds have to give the same three files. The kind is part of the base name, so the second
  // export does not meet the first one's files and ask about overwriting.
  for (int kind : {CExportSettings::eRawDataSingle, CExportSettings::eRawDataSeries}) {
    settings.m_series = kind;
    const std::string name = "k" + std::to_string(kind) + ".inf";
    ASSERT_EQ(registry.Export(store.get(), folder.File(name.c_str()).c_str(), settings.m_formatName.c_str(), &settings,
                              nullptr),
              1)
        << kind;
    const std::string base = "k" + std::to_string(kind);
    EXPECT_EQ(Read(folder.File((base + "d.inf").c_str())), "*V3\r\n001i       0\r\n") << kind;
    EXPECT_FALSE(Read(folder.File((base + "001.tif").c_str())).empty()) << kind;
    EXPECT_FALSE(Read(folder.File((base + "1.001").c_str())).empty()) << kind;
  }
  std::vector<std::string> texts;
  for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
  // The streamed front() is evaluated only when the check fails, so it is not called on an empty
  // vector.
  EXPECT_TRUE(texts.empty()) << texts.front();
}

}  // namespace
