// JCAMP-DX export and import: the lines of an exported file, read back by
// the import and by a plain parse of its own, numbered names, the
// overwrite questions, dates and one-line texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/files/JcampFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "platform/com/OleDate.h"
#include "platform/win/UiService.h"
#include "platform/win/MessageBox.h"

namespace fs = std::filesystem;
using yrel::fcs::testing::TakeBoxTexts;

namespace {

// Binary mode keeps the "\r\n" line ends and the closing zero byte as they are on disk. A file
// that cannot be opened comes back as an empty string, which the round-trip test asserts against.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The X/Y pairs after the n-th "##XYPOINTS" label, parsed line by line.
std::vector<std::pair<double, double>> PlainPairs(const std::string& text, int block) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::pair<double, double>> pairs;
  // Counting from -1 makes the first label block 0: in an exported file that is the correlogram,
  // and block 1 holds the count rates.
  int seen = -1;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Has to come before the test for "#", since this label begins with "#" too and would
    // otherwise just end a block. Searching backwards from position 0 matches at the start of the
    // line only.
    if (line.rfind("##XYPOINTS=", 0) == 0) {
      inside = ++seen == block;
      continue;
    }
    if (line.rfind("#", 0) == 0) {
      inside = false;
      continue;
    }
    if (!inside) continue;
    const size_t comma = line.find(", ");
    // Passes over lines that hold no pair, such as the lone zero byte after the last line break of
    // an exported file, on which std::stod would throw.
    if (comma == std::string::npos) continue;
    pairs.emplace_back(std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 2)));
  }
  return pairs;
}

using Document = std::unique_ptr<CFcsData, void (*)(CFcsData*)>;
// The document is given up through Release, not delete, so the pointer type carries its own
// deleter.
Document NewDocument() { return Document(new CFcsData(&CFcsMeasureParameters::CreateForRun), [](CFcsData* d) { d->Release(); }); }

// One position in well B-3 of an 8 x 12 plate, two repeats, the
// auto-correlation of detector 1 and the cross-correlation.
Document Plate() {
  Document data = NewDocument();
  EXPECT_TRUE(data->AddDataSet(1, 1, 2, 2, 2));
  CFcsMeasureParameters method;
  EXPECT_TRUE(method.PrepareForImport(0));
  method.m_correlations.SetCount(2);
  // Two different channels make record 1 the cross-correlation; record 0 stays as PrepareForImport
  // left it and is exported as "Channel 1".
  method.m_correlations.GetRecord(1)->CorrelationChannelA = 1;
  method.m_correlations.GetRecord(1)->CorrelationChannelB = 2;
  CFcsSampleCarrier* carrier = method.EnsureSampleCarrier();
  carrier->SetGrid(8, 12);
  carrier->SetSampleInChamber(14, TRUE);  // row 1, column 2
  // Positions are in metres and the chamber adds its gaps: x is 0.01 + 2 * 0.009 = 0.028 and y is
  // 0.02 + 1 * 0.009 = 0.029, exported as 28.000 mm and 29.000 mm.
  carrier->m_referencePositionX = 0.01;
  carrier->m_referencePositionY = 0.02;
  carrier->m_columnGap = 0.009;
  carrier->m_rowGap = 0.009;
  // The line breaks are here to be flattened: CR and LF each turn into a space, so the export has
  // "Ann  Lee" with two spaces, and "buffer A" with one for the lone LF below.
  method.MeasureUser.Assign("Ann\r\nLee");
  method.MeasureTask.Assign("Plate 1");
  method.MeasureSampleComment.Assign("buffer\nA");
  method.MeasureDateTime = 45658.5 + 3.0 / 86400;  // 1 January 2025, 12:00:03
  method.SetMethodName("Rhodamine");
  EXPECT_TRUE(data->SetMeasureParameters(0, &method));
  // Four correlation points and three count rate points, matching the arrays stored in the loops
  // below.
  EXPECT_TRUE(data->SetArraySizes(0, 4, 3, 1, 1));
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      const double lags[4] = {1e-6, 2e-6, 4e-6, 8e-6};
      // The first value depends on the repeat and the last on the correlation, so a mix-up of the
      // two indices shows in the exported numbers.
      const double g[4] = {1.5 + r, 1.4, 1.2, 1.1 + c};
      EXPECT_EQ(data->SetCorrelation(0, 0, 0, r, c, g, lags, 4), 4);
      EXPECT_TRUE(data->SetMeasureFlags(0, 0, 0, r, c, 2));
    }
    const double times[3] = {0.5, 1.0, 1.5}, rates[3] = {10000, 12000, 11000 + r}, marks[3] = {-1e150, -1e150, -1e150};
    // Stored for correlation 0 only; the cross-correlation is left without count rates, which the
    // export test relies on.
    EXPECT_EQ(data->SetCountRate(0, 0, 0, r, 0, rates, times, marks, 3), 3);
  }
  return data;
}

// Gives each test an application object, a folder of its own and an empty list of message box
// texts. The application is a member, so it exists before SetUp and outlives TearDown.
class JcampFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taking the texts also clears them, so a box left by an earlier test cannot be counted in
    // this one.
    TakeBoxTexts();
    // Process id and test name together keep test programs running side by side out of each
    // other's folders.
    folder = fs::temp_directory_path() / ("jcamp_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    TakeBoxTexts();
    fs::remove_all(folder);
  }
  CDarvoApp app;
  fs::path folder;
};

TEST_F(JcampFile, AnExportedCorrelogramHasItsLabelsItsPointsAndItsCountRates) {
  auto data = Plate();
  std::string text;
  ASSERT_TRUE(CJcampFile::BuildText(*data, 0, 1, text));
  // NPOINTS is 4 although five pairs follow: the zero point in front is not counted. Lags go from
  // seconds to milliseconds (1e-6 gives 0.0010) and rates are divided by 1000 (11001 gives
  // 11.001). Count rate times are shifted to begin at zero, so 0.5, 1.0 and 1.5 become 0, 0.5 and
  // 1. Repeat index 1 is written as 2/2.
  const std::string expected =
      "##TITLE=\r\n##JCAMP-DX=4.24\r\n##ORIGIN=KVIST Cirvexon2 Version 2.50.000\r\n##DATE=25/01/01\r\n"
      "##TIME=12:00:03\r\n##DATA TYPE=FCS Correlogram\r\nUser=Ann  Lee\r\nProject=Rhodamine\r\n"
      "ExperimentGroup=Plate 1\r\nSerialNo=0\r\nSamplePosition=B-3/H-12\r\nSamplePositionX=28.000 mm\r\n"
      "SamplePositionY=29.000 mm\r\nComment=Channel 1,buffer A\r\nRepeat=2/2\r\n##NPOINTS=4\r\n"
      "##XYPOINTS=(XY..XY)\r\n0.0000, 0.000000\r\n0.0010, 2.500000\r\n0.0020, 1.400000\r\n0.0040, 1.200000\r\n"
      "0.0080, 1.100000\r\n##DATA TYPE=FCS Count Rates\r\n##NPOINTS=3\r\n##DELTAX=0.500000\r\n"
      "##XYPOINTS=(XY..XY)\r\n0.000000, 10.000000\r\n0.500000, 12.000000\r\n1.000000, 11.001000\r\n";
  EXPECT_EQ(text, expected);
  // The cross-correlation's average: no count rates of its own.
  ASSERT_TRUE(CJcampFile::BuildText(*data, 1, -1, text));
  // Repeat -1 asks for the average, which is written as repeat 0 of 2. With no count rates stored,
  // the second block still gets a single zero pair.
  EXPECT_NE(text.find("Repeat=0/2\r\n"), std::string::npos);
  EXPECT_NE(text.find("Comment=Cross correlation,"), std::string::npos) << text;
  EXPECT_NE(text.find("##DATA TYPE=FCS Count Rates\r\n##NPOINTS=1\r\n##DELTAX=0.000000\r\n##XYPOINTS=(XY..XY)\r\n"
                      "0.000000, 0.000000\r\n"),
            std::string::npos);
}

TEST_F(JcampFile, EveryExportedFileReadsBackThroughTheImportAndAPlainParse) {
  auto data = Plate();
  const fs::path path = folder / "curve.jdx";
  ASSERT_TRUE(CJcampFile::Export(*data, path.string().c_str(), FALSE, FALSE, nullptr, nullptr));
  // Repeats 0 and 1 and the average of both correlations.
  const char* names[6] = {"curve000.jdx", "curve001.jdx", "curve002.jdx", "curve003.jdx", "curve004.jdx",
                          "curve005.jdx"};
  // The files are numbered with the correlation as the outer loop and the average, -1, after the
  // repeats: number 4 is repeat 1 of the cross-correlation.
  const int g[6] = {0, 0, 0, 1, 1, 1}, repeat[6] = {0, 1, -1, 0, 1, -1};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(names[i]);
    const fs::path file = folder / names[i];
    const std::string text = Slurp(file);
    ASSERT_FALSE(text.empty());
    // The zero byte is added by the export; the text from BuildText ends at the last line break.
    EXPECT_EQ(text.back(), '\0');
    int kind = 0;
    CSafeString messages;
    ASSERT_TRUE(CFcsDataFile::DetectFileType(file.string().c_str(), messages, kind));
    EXPECT_EQ(kind, kFcsFileJcamp);
    double *v = nullptr, *t = nullptr;
    const int n = data->GetCorrelation(g[i], repeat[i], &v, &t);
    const auto pairs = PlainPairs(text, 0);
    ASSERT_EQ(pairs.size(), static_cast<size_t>(n) + 1) << "with the zero point in front";
    for (int k = 0; k < n; ++k) {
      // Half a unit of the last written digit: lags have four decimals in milliseconds, values
      // have six.
      EXPECT_NEAR(pairs[k + 1].first, t[k] * 1000, 5e-5);
      EXPECT_NEAR(pairs[k + 1].second, v[k], 5e-7);
    }
    auto back = NewDocument();
    ASSERT_TRUE(back->AddDataSet(1, 1, 1, 1, 1));
    // The target starts without room for any point, so the count found below shows that the import
    // sizes the arrays itself.
    ASSERT_TRUE(back->SetArraySizes(0, 0, 0, 1, 1));
    ASSERT_TRUE(CJcampFile::Import(*back, 0, 0, file.string().c_str(), 1, FALSE));
    double *w = nullptr, *u = nullptr;
    ASSERT_EQ(back->GetCorrelation(0, 0, &w, &u), n) << "the zero point is passed over";
    for (int k = 0; k < n; ++k) {
      // Tighter than the rounding of the text, which works because these lags of 1 to 8
      // microseconds fit exactly into four decimals of a millisecond.
      EXPECT_NEAR(u[k], t[k], 1e-9);
      EXPECT_NEAR(w[k], v[k], 5e-7);
    }
    EXPECT_TRUE(back->IsComplete(0, 0));
    // The tolerance of 1e-6 days is about 0.09 seconds, so the three seconds past noon have to
    // survive the trip.
    EXPECT_NEAR(back->GetMeasureDate(0, 0), 45658.5 + 3.0 / 86400, 1e-6);
    EXPECT_EQ(back->GetMeasureParameters(0)->GetFitAverageType(), 1);
    // GetCorrelation allocates the arrays it returns, and the caller frees them with delete[].
    for (double* p : {v, t, w, u}) delete[] p;
  }
  EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(JcampFile, NumberedNamesCountInTheTitleOrBecomeTheExtension) {
  // With an extension the number goes at the end of the title, padded to three digits even for a
  // total of 1001. Without one it becomes the extension, as in "curve.002", but for a total of
  // 20000 it joins the title with four digits. A dot in a folder name does not count as an
  // extension.
  struct Case {
    const char* path;
    int index, total;
    const char* name;
  } cases[] = {{"C:\\out\\curve.jdx", 0, 1000, "C:\\out\\curve000.jdx"},
               {"C:\\out\\curve.jdx", 999, 1000, "C:\\out\\curve999.jdx"},
               {"C:\\out\\curve", 2, 3, "C:\\out\\curve.002"},
               {"C:\\out\\curve.jdx", 7, 1001, "C:\\out\\curve007.jdx"},
               {"C:\\out\\curve", 12, 20000, "C:\\out\\curve0012"},
               {"C:\\dot.d\\curve", 1, 3, "C:\\dot.d\\curve.001"}};
  for (const Case& c : cases) {
    CSafeString name;
    ASSERT_TRUE(CJcampFile::MakeNumberedName(name, c.path, c.index, c.total));
    EXPECT_STREQ(static_cast<const char*>(name), c.name) << c.path << " " << c.index;
  }
}

TEST_F(JcampFile, OverwritingAsksPerFileUntilYesToAllAndNoEndsTheExport) {
  auto data = Plate();
  const fs::path path = folder / "curve.jdx";
  ASSERT_TRUE(CJcampFile::Export(*data, path.string().c_str(), FALSE, FALSE, nullptr, nullptr));
  std::vector<std::string> asked;
  // The answer 10000 settles all further questions: six files exist already, yet the callback runs
  // once.
  auto yesToAll = [&](const char* name) {
    asked.push_back(name);
    return 10000;
  };
  ASSERT_TRUE(CJcampFile::Export(*data, path.string().c_str(), FALSE, FALSE, yesToAll, nullptr));
  EXPECT_EQ(asked.size(), 1u);
  asked.clear();
  // Removed so that a wrong continuation would show: a missing file raises no question, so an
  // export that merely skipped 001 would write 002 again.
  fs::remove(folder / "curve002.jdx");
  const auto before = fs::last_write_time(folder / "curve003.jdx");
  int answers = 0;
  auto yesThenNo = [&](const char*) { return ++answers == 1 ? IDYES : IDNO; };
  EXPECT_FALSE(CJcampFile::Export(*data, path.string().c_str(), FALSE, FALSE, yesThenNo, nullptr));
  EXPECT_EQ(answers, 2) << "000 asked and written, 001 refused";
  EXPECT_FALSE(fs::exists(folder / "curve002.jdx")) << "the export ended at the No";
  EXPECT_EQ(fs::last_write_time(folder / "curve003.jdx"), before);
}

TEST_F(JcampFile, DatesReadTwoDigitYearsAroundEightyFourDigitYearsAsTheyStandAndNothingElseAsZero) {
  // A year of 0 marks the rows where ReadDate must return 0.0. The two-digit pivot lies between
  // 79, read as 2079, and 80, read as 1980. The long numbers test overflow: the 26-digit year
  // exceeds 64 bits, while 9223372036854775807 just fits and is refused all the same. An oversized
  // hour does not spoil a valid date.
  struct Case {
    const char* text;
    int year;
  } cases[] = {{"##DATE=79/05/06\r\n##TIME=01:02:03\r\n", 2079},
               {"##DATE=80/05/06\r\n", 1980},
               {"##DATE=2024/05/06\r\n", 2024},
               {"##DATE=99/13/06\r\n", 0},
               {"##DATE=99999999999999999999999999/05/06\r\n", 0},
               {"##DATE=9223372036854775807/05/06\r\n", 0},
               {"##DATE=-1/05/06\r\n", 0},
               {"##DATE=80/05/06\r\n##TIME=99999999999999999999:00:00\r\n", 1980},
               {"##TITLE=\r\n", 0}};
  for (const Case& c : cases) {
    const double date = CJcampFile::ReadDate(c.text);
    if (c.year == 0) {
      EXPECT_EQ(date, 0.0) << c.text;
      continue;
    }
    SYSTEMTIME time{};
    ASSERT_TRUE(VariantTimeToSystemTime(date, &time));
    EXPECT_EQ(time.wYear, c.year);
    EXPECT_EQ(time.wMonth, 5);
    EXPECT_EQ(time.wDay, 6);
  }
}

TEST_F(JcampFile, BlocksWithoutPointsAreReportedAndAFileWithoutCountRatesStillImportsItsCurve) {
  const fs::path file = folder / "only.jdx";
  // No zero point in front here, so both pairs are kept, and the second lag of 0.0020 ms comes
  // back as 2e-6 seconds.
  std::ofstream(file, std::ios::binary) << "##TITLE=\r\n##DATE=25/01/01\r\n##DATA TYPE=FCS Correlogram\r\n"
                                           "##NPOINTS=2\r\n##XYPOINTS=(XY..XY)\r\n0.0010, 1.5\r\n0.0020, 1.25\r\n";
  auto back = NewDocument();
  ASSERT_TRUE(back->AddDataSet(1, 1, 1, 1, 1));
  ASSERT_TRUE(back->SetArraySizes(0, 0, 0, 1, 1));
  ASSERT_TRUE(CJcampFile::Import(*back, 0, 0, file.string().c_str(), 0, FALSE));
  EXPECT_TRUE(TakeBoxTexts().empty()) << "no message about the count rates";
  double *w = nullptr, *u = nullptr;
  ASSERT_EQ(back->GetCorrelation(0, 0, &w, &u), 2);
  EXPECT_DOUBLE_EQ(u[1], 2e-6);
  delete[] w;
  delete[] u;
  int correlation = 0, rates = 0;
  // The file that Import accepted in silence fails here, since CountPoints requires both blocks
  // and names the missing one in a box.
  EXPECT_FALSE(CJcampFile::CountPoints(file.string().c_str(), correlation, rates));
  auto texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "No count rate data found in\n" + file.string());
  std::vector<double> x, y;
  // A block with its labels in place but no pairs is refused as well, and the message carries the
  // name passed in, not a path on disk.
  const char empty[] = "##DATA TYPE=FCS Correlogram\r\n##NPOINTS=0\r\n##XYPOINTS=(XY..XY)\r\n##END=\r\n";
  EXPECT_FALSE(CJcampFile::ParseBlock(32814, "x.jdx", empty, x, y, 1, 1));
  texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "No correlation data found in\nx.jdx");
}

}  // namespace
