// The ratio-imaging experiment export: its TIFF layout read back by libtiff
// and tiffinfo, the numbered experiment folder, the sets' channels, the
// logs, line scans, cancels and the registry's queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/AttofluorExperimentFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/parameters/OleRecording.h"

using namespace native_test;
using namespace tiff_test;
namespace fs = std::filesystem;

namespace {

// Any sample can be recomputed from its indexes, so a wrong row, channel or time point shows as a
// wrong number. The sum wraps at 256: Value(0, 99, 511, 0, 0) is 297 + 3577 = 3874, stored as 34.
uint8_t Value(int c, int x, int y, int z, int t) { return static_cast<uint8_t>(x * 3 + y * 7 + z * 11 + t * 13 + c * 60); }

// A store of the pattern, 2 seconds between time points, its first sample
// taken on Tue Mar 2 14:05:09 1999 (the time series' start condition names
// another day, which the logs do not show).
CImageDataStore* Store(int channels, int x, int y, int z, int t) {
  // The caller owns the returned store; the tests wrap it in a StorePtr.
  CImageDataStore* store = ValueStore(channels, x, y, z, t, Value);
  store->SetTimeInterval(2.0);
  COleRecording* recording = nullptr;
  store->GetRecording(&recording);
  // Days since 30 December 1899 with the time of day as the fraction: 0.58691 x 86400 is about
  // 50709 seconds, which is 14:05:09.
  recording->SetSample0Date(36221.58691);  // 1999-03-02 14:05:09
  recording->SetStartScanTime(40000.5);    // 2009-07-06 12:00:00
  recording->Release();
  return store;
}

std::string Text(const fs::path& path) {
  // Binary mode keeps the "\r\n" line ends, which the log comparisons spell out.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Attofluor : public ReportingTest {
 protected:
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CAttofluorExperimentFormat format;
  CExportSettings settings;
  TempFolder folder;
};

TEST_F(Attofluor, TiffStripsFollowTheLayoutAndLibtiffReadsTheRows) {
  // The rows per strip are 8192 / width, at least 1 and at most the height. For 100 x 512 that is
  // 81 rows, so six full strips hold 486 rows and the seventh holds 26 rows of 100 bytes, 2600. A
  // width of 10000 would give 0 and falls to 1.
  struct Case {
    int w, h;
    uint32_t rowsPerStrip, strips, lastStrip;
  } cases[] = {{100, 512, 81, 7, 2600}, {10000, 3, 1, 3, 10000}, {64, 128, 128, 1, 8192}, {9, 5, 5, 1, 45}};
  const bool tiffinfo = HaveTool("tiffinfo");
  for (const Case& c : cases) {
    StorePtr store(Store(1, c.w, c.h, 1, 1));
    const std::string path = folder.File("one.tif");
    ASSERT_EQ(CAttofluorExperimentFormat::WriteTiff(store.get(), 0, 0, path.c_str(), nullptr), 1);
    const Bytes f = ReadBytes(path);
    const uint32_t pixels = static_cast<uint32_t>(c.w) * c.h;
    // P is the first byte after the pixels and the strip tables. The tables take 4 bytes of offset
    // and 4 of byte count per strip, and are absent for a single strip, whose two values fit in
    // the directory entries themselves. For 100 x 512, P is 8 + 51200 + 56 = 51264.
    const uint32_t P = 8 + pixels + (c.strips >= 2 ? 8 * c.strips : 0);
    EXPECT_EQ(f.size(), P + 191 + 15u) << c.w;
    // The directory starts at P + 32, one byte after the 15 characters of the software text. The
    // 174 bytes left to the end of the file are a 2-byte count, 14 entries of 12 bytes and a
    // 4-byte next offset.
    EXPECT_EQ(GetLe32(f, 4), P + 17 + 15);
    EXPECT_EQ(std::string(f.begin() + P + 16, f.begin() + P + 31), "QXF 1.81 MAR-93");
    EXPECT_EQ(GetLe32(f, P), 300u);
    {
      QuietTiff quiet;
      TIFF* t = TIFFOpen(path.c_str(), "r");
      ASSERT_NE(t, nullptr);
      uint32_t rps = 0, width = 0;
      // libtiff lends this array from the open file, so it must be read before TIFFClose.
      uint64_t* counts = nullptr;
      TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
      TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
      EXPECT_EQ(rps, c.rowsPerStrip);
      EXPECT_EQ(TIFFNumberOfStrips(t), c.strips);
      ASSERT_TRUE(TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts));
      EXPECT_EQ(counts[c.strips - 1], c.lastStrip);
      std::vector<uint8_t> row(TIFFScanlineSize(t));
      // The last sample of the last row lies in the last strip, so a wrong strip offset or row
      // count shows here. Jumping straight to that row works because the strips are uncompressed.
      const uint32_t y = static_cast<uint32_t>(c.h - 1);
      ASSERT_EQ(TIFFReadScanline(t, row.data(), y, 0), 1);
      EXPECT_EQ(row[static_cast<size_t>(c.w - 1)], Value(0, c.w - 1, static_cast<int>(y), 0, 0));
      TIFFClose(t);
    }
    if (tiffinfo) EXPECT_NE(RunCommand("tiffinfo " + path).find("Software: QXF 1.81 MAR-93"), std::string::npos);
  }
  StorePtr store(Store(2, 4, 4, 1, 1));
  // The 2 is out of range for the two channels as well as for the single time point, so the call
  // returns 0 and reports one message.
  EXPECT_EQ(CAttofluorExperimentFormat::WriteTiff(store.get(), 0, 2, folder.File("x.tif").c_str(), nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid parameter on write tiff file."});
}

TEST_F(Attofluor, ExportFillsTheNextFreeFolderWithEachSetsImagesAndLogs) {
  StorePtr store(Store(4, 6, 4, 1, 3));
  CRecordingTimeLine* timeLine = store->GetTimeLine();
  // Three time points 2 seconds apart lie at 0, 2 and 4 seconds. The first event falls on the last
  // of them, the second lies beyond it.
  timeLine->AddEvent(4.0, kEventMarker, "at two");
  timeLine->AddEvent(9.0, kEventMarker, "after the end");
  const fs::path base = folder.File("data");
  // Numbers 1 and 2 are taken, so the export has to create 00000003. The last part of the export
  // path, "Exp", does not become a folder.
  fs::create_directories(base / "00000001");
  fs::create_directories(base / "00000002");
  // Set 1: numerator 0, denominator 1; set 2: numerator 2, denominator 3
  // (denominators follow the four numerators), ratio of set 2 channel 1.
  settings.m_firstChannels = {0, 2, -1, -1, 1, 3, -1, -1};
  // An entry of -1 leaves its slot unused. Sets 3 and 4 therefore write no images, and set 1 gets
  // no "1r" files because its ratio entry is -1.
  settings.m_secondChannels = {-1, 1, -1, -1};
  const std::string exportPath = (base / "Exp").string();
  CImageFormatRegistry registry;
  ASSERT_EQ(registry.Export(store.get(), exportPath.c_str(), CAttofluorExperimentFormat::kName, &settings, nullptr), 1);
  const fs::path experiment = base / "00000003";
  ASSERT_TRUE(fs::is_directory(experiment));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(experiment)) names.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"experlog.txt", "imagelog.txt"};
  // File numbers are time points counted from 1, in six digits. Five images for three time points
  // and the two logs make 17 names.
  for (int k = 1; k <= 3; ++k)
    for (const char* f : {"1n", "1d", "2n", "2d", "2r"}) expected.push_back(std::string(f) + "00000" + std::to_string(k) + ".tif");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // The "d" image of set 2 is channel 3, not its numerator's channel 2.
  const Bytes d = ReadBytes((experiment / "2d000002.tif").string());
  // Pixels start at byte 8, top row first, and file number 2 is time index 1. This is column 5 of
  // row 1: 15 + 7 + 13 + 180 = 215, where channel 2 would give 155.
  EXPECT_EQ(d[8 + 6 * 1 + 5], Value(3, 5, 1, 0, 1));
  const Bytes n = ReadBytes((experiment / "1n000001.tif").string());
  EXPECT_EQ(n[8 + 6 * 3], Value(0, 0, 3, 0, 0));

  const std::string imageLog = Text(experiment / "imagelog.txt");
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. The header of this log names the path as given to the export.
  EXPECT_EQ(imageLog.rfind(":IMAGE LOG\r\n:(" + exportPath + ")\r\n:Tue Mar 02 14:05:09 1999\r\n\r\n", 0), 0u) << imageLog;
  EXPECT_NE(imageLog.find("     3 :       4.00 sec :      3 : "), std::string::npos);
  EXPECT_NE(imageLog.find("2r000003.tif : ? : ?nm : ?nm :   0 :   0 :   6 :   4\r\n"), std::string::npos);
  const std::string experimentLog = Text(experiment / "experlog.txt");
  // This log names its own file instead, and the folder part ends in a backslash even on a path
  // with forward slashes.
  const std::string ownPath = base.string() + "/00000003\\experlog.txt";
  EXPECT_EQ(experimentLog.rfind(":EXPERIMENTAL LOG\r\n:(" + ownPath + ")\r\n:Tue Mar 02 14:05:09 1999\r\n\r\n", 0), 0u)
      << experimentLog;
  EXPECT_NE(experimentLog.find("        4.00 sec. :      2 : at two \r\n"), std::string::npos) << experimentLog;
  // An event after the last image keeps its own time but is filed under the last time index, 2.
  // Indexes here count from 0, while the image log counts its images from 1.
  EXPECT_NE(experimentLog.find("        9.00 sec. :      2 : after the end \r\n"), std::string::npos);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Attofluor, TheExperimentLogTimesEventsFromTheFirstTimeStampAsTheImagesAre) {
  StorePtr store(Store(1, 4, 4, 1, 3));
  CRecordingTimeLine* timeLine = store->GetTimeLine();
  // The time line hands out its own array to be filled in place, one entry per time point.
  double* stamps = timeLine->AllocateTimeStamps(3);
  ASSERT_NE(stamps, nullptr);
  stamps[0] = 100.0, stamps[1] = 102.0, stamps[2] = 104.0;  // clock times of the three time points
  timeLine->AddEvent(101.0, kEventMarker, "between");
  timeLine->AddEvent(104.0, kEventMarker, "at two");
  timeLine->AddEvent(109.0, kEventMarker, "after the end");
  const std::string log = folder.File("experlog.txt");
  ASSERT_EQ(CAttofluorExperimentFormat::WriteExperimentLog(store.get(), log.c_str()), 1);
  // The first stamp, 100, is subtracted from the events: 101 becomes 1.00 seconds and 109 becomes
  // 9.00. The event halfway between the first two images belongs to index 1. Comparing the whole
  // text also fixes the order of the lines.
  EXPECT_EQ(Text(log), ":EXPERIMENTAL LOG\r\n:(" + log + ")\r\n:Tue Mar 02 14:05:09 1999\r\n\r\n"
                       "        1.00 sec. :      1 : between \r\n"
                       "        4.00 sec. :      2 : at two \r\n"
                       "        9.00 sec. :      2 : after the end \r\n");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Attofluor, FolderPlacesLineScansAndCancels) {
  // A trailing separator puts the folder inside the named directory.
  const fs::path data = folder.File("d");
  fs::create_directories(data / "Exp");
  // Without a trailing separator the last part counts as a file name and is dropped, even though a
  // directory "Exp" exists. The query creates nothing: the export further down still gets
  // 00000001.
  EXPECT_EQ(CAttofluorExperimentFormat::FindExperimentFolder((data / "Exp").string().c_str()),
            (data / "00000001").string() + "\\");
  EXPECT_EQ(CAttofluorExperimentFormat::FindExperimentFolder(((data / "Exp").string() + "/").c_str()),
            (data / "Exp").string() + "/00000001\\");

  // One line and 50 planes: 50-row images of line 0 of each plane.
  StorePtr line(Store(1, 8, 1, 50, 2));
  settings.m_firstChannels = {0};
  ASSERT_EQ(format.ExportSeries(line.get(), (data / "x").string().c_str(), nullptr, &settings, nullptr), 1);
  const Bytes f = ReadBytes((data / "00000001" / "1n000002.tif").string());
  // The byte read next is number 407, so the file must be longer than 408 before it is indexed.
  ASSERT_GT(f.size(), 8u + 8 * 50);
  // Plane 49 is the last image row: 21 + 539 + 13 = 573, stored as 61.
  EXPECT_EQ(f[8 + 8 * 49 + 7], Value(0, 7, 0, 49, 1));

  // A cancel ends at once: no logs, the images before it stay.
  StoppingJob job(50 + 3);  // one poll a row: into the second image
  // A cancel returns -1, distinct from 0 for a failure and 1 for success. The first image uses 50
  // of the 53 polls, so the stop comes a few rows into the second. The folder is 00000002 because
  // the export above took 1.
  EXPECT_EQ(format.ExportSeries(line.get(), (data / "x").string().c_str(), nullptr, &settings, &job), -1);
  EXPECT_TRUE(fs::exists(data / "00000002" / "1n000001.tif"));
  EXPECT_FALSE(fs::exists(data / "00000002" / "1n000002.tif")) << "the cancelled image leaves nothing";
  EXPECT_FALSE(fs::exists(data / "00000002" / "imagelog.txt"));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Attofluor, RegistryAnswersTheFolderAndRatioQueriesForItsNameOnly) {
  CImageFormatRegistry registry;
  ASSERT_TRUE(registry.Build());
  int channels = 0, ratios = 0;
  EXPECT_TRUE(registry.GetRatioChannels(&channels, &ratios, "Attofluor 6.0"));
  // Eight channel choices are the four numerators followed by the four denominators, the order in
  // which the export test fills m_firstChannels.
  EXPECT_EQ(channels, 8);
  EXPECT_EQ(ratios, 4);
  EXPECT_TRUE(registry.IsFolderFormat("Attofluor 6.0"));
  EXPECT_FALSE(registry.IsFolderFormat("BMP - Windows Bitmap (*.bmp)"));
  // Called directly, the format also compares the name and declines one that is not its own.
  EXPECT_FALSE(format.GetRatioChannels(&channels, &ratios, "MetaFluor 3.0 (*.inf)"));
  CSafeString filter;
  EXPECT_TRUE(format.AppendFilter(filter, true));
  // The pattern half of the filter entry is a single backslash instead of a file extension.
  EXPECT_STREQ(filter, "Attofluor 6.0|\\|");
  // A null store is reported and answered with 0.
  EXPECT_EQ(format.ExportSeries(nullptr, "x", nullptr, &settings, nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No pixel data for file export."});
}

}  // namespace
