// The FCS data file: a document saved in both forms reads back item for
// item, the framing bytes, the version 2.0 skip rule, the detection of the
// four kinds, damaged files, a failing save that keeps the old file, and
// the auto-save file after every point.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsExchangeProgress.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "platform/win/UiService.h"

namespace fs = std::filesystem;
using yrel::fcs::testing::TakeBoxTexts;

namespace {

// 2 positions x 2 kinetics x 3 repeats make 12 cells; with 3 correlations each that gives the 36
// expected in the file's head and in the progress step.
constexpr int kPositions = 2, kKinetics = 2, kRepeats = 3, kCorrelations = 3, kChannels = 2;
// Four different sizes, so a mix-up between two kinds of curve shows as a wrong count.
constexpr int kCorrelationSize = 40, kCountRateSize = 30, kHistogramSize = 20, kDensitySize = 10;

// Binary mode keeps CR LF and NUL as they are. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A value that differs for every cell, curve and point and survives the
// text form's decimals exactly.
double Value(int cell, int inner, int point, double scale) { return ((cell * 7 + inner * 3 + point) % 97 + 1) * scale; }

// The repeat runs fastest, then the position, then the kinetic, the same order in which the
// auto-save test adds its points. The last cell (1, 1, 2) is (1 * 2 + 1) * 3 + 2 = 11.
int CellOf(int p, int k, int r) { return (k * kPositions + p) * kRepeats + r; }

// A document of one data set: two detectors, auto 1, auto 2 and cross, every
// curve kind filled, fit records, flags and dates set.
std::unique_ptr<CFcsData, void (*)(CFcsData*)> MakeDocument(const char* task = "Run 7",
                                                           const char* directory = "") {
  // The document is given back through Release, hence the custom deleter in the pointer's type.
  std::unique_ptr<CFcsData, void (*)(CFcsData*)> data(new CFcsData(&CFcsMeasureParameters::CreateForRun),
                                                      [](CFcsData* d) { d->Release(); });
  // Comes first, because the calls below address data set 0 and its dimensions.
  EXPECT_TRUE(data->AddDataSet(kPositions, kKinetics, kRepeats, kCorrelations, kChannels));
  CFcsMeasureParameters method;
  method.m_correlations.SetCount(kCorrelations);
  // Channels count from 1 and 0 means no second channel: the first two rows are autocorrelations,
  // the third crosses channels 1 and 2.
  const LONG channels[kCorrelations][2] = {{1, 0}, {2, 0}, {1, 2}};
  for (int c = 0; c < kCorrelations; ++c) {
    method.m_correlations.GetRecord(c)->CorrelationChannelA = channels[c][0];
    method.m_correlations.GetRecord(c)->CorrelationChannelB = channels[c][1];
  }
  method.MeasureTask.Assign(task);
  method.AutoSaveDirectory.Assign(directory);
  method.AutoSave = TRUE;
  // The auto-save test compares the whole document, both histograms included, so these switches
  // are on along with AutoSave.
  method.AutoSaveCountRateHistogram = TRUE;
  method.AutoSavePulseDensityHistogram = TRUE;
  EXPECT_TRUE(data->SetMeasureParameters(0, &method));
  EXPECT_TRUE(data->SetArraySizes(0, kCorrelationSize, kCountRateSize, kHistogramSize, kDensitySize));
  for (int k = 0; k < kKinetics; ++k)
    for (int p = 0; p < kPositions; ++p)
      for (int r = 0; r < kRepeats; ++r) {
        const int cell = CellOf(p, k, r);
        for (int ch = 0; ch < kChannels; ++ch) {
          std::vector<double> v(kCountRateSize), t(kCountRateSize), cut(kCountRateSize), a(kHistogramSize),
              h(kHistogramSize), d(kDensitySize), n(kDensitySize);
          // The used length varies between 30 and 26 points; cell 7 uses 28. A reader that took
          // the array size for the used length would be caught.
          const int used = kCountRateSize - cell % 5;
          for (int i = 0; i < kCountRateSize; ++i) {
            // Whole thousands: cell 1, channel 0, point 2 gives (7 + 0 + 2) % 97 + 1 = 10, so
            // 10000. The comparison can therefore ask for equality even after the text form.
            v[i] = Value(cell, ch, i, 1000.0);
            // The small offset makes the time axes of the cells differ: point 2 of cell 3 lies at
            // 0.25003.
            t[i] = i * 0.125 + 0.00001 * cell;
            // Every fourth mark is positive. The huge magnitudes must come back exactly in both
            // forms.
            cut[i] = i % 4 == 0 ? 1e150 : -1e150;
          }
          for (int i = 0; i < kHistogramSize; ++i) {
            a[i] = Value(cell, ch, i, 1e-6);
            h[i] = Value(cell, ch, i, 0.25);
          }
          for (int i = 0; i < kDensitySize; ++i) {
            d[i] = i;
            n[i] = Value(cell, ch, i, 3.0);
          }
          EXPECT_EQ(data->SetCountRate(0, p, k, r, ch, v.data(), t.data(), cut.data(), used), used);
          // Values go first and the axis second, as in the other setters. 19 of 20 places are
          // used, so this curve too is shorter than its array.
          EXPECT_EQ(data->SetCountRateHistogram(0, p, k, r, ch, h.data(), a.data(), kHistogramSize - 1),
                    kHistogramSize - 1);
          EXPECT_EQ(data->SetPulseDensityHistogram(0, p, k, r, ch, n.data(), d.data(), kDensitySize), kDensitySize);
        }
        for (int c = 0; c < kCorrelations; ++c) {
          std::vector<double> g(kCorrelationSize), lag(kCorrelationSize);
          for (int i = 0; i < kCorrelationSize; ++i) {
            g[i] = 1.0 + Value(cell, c, i, 1e-4);
            lag[i] = (i + 1) * 1e-6;
          }
          // Correlations 0, 1 and 2 get 40, 39 and 38 points. The version 2.0 test computes its
          // expected skip ends from these lengths.
          EXPECT_EQ(data->SetCorrelation(0, p, k, r, c, g.data(), lag.data(), kCorrelationSize - c), kCorrelationSize - c);
          int gi = -1;
          // The global index covers set, position, kinetic and correlation but not the repeat,
          // which the fit setters take separately.
          EXPECT_TRUE(data->GetGlobalIndex(gi, 0, p, k, c));
          EXPECT_TRUE(data->SetMeasureFlags(0, p, k, r, c, 2));
          // One day per cell and one hour per correlation, so no two curves share a date: cell 5,
          // correlation 2 lies two hours into day 46005.
          EXPECT_TRUE(data->SetMeasureDateOfDataSet(0, p, k, r, c, 46000.0 + cell + c / 24.0));
          EXPECT_TRUE(data->SetFitNumberParticles(gi, r, 1.5 + cell));
          EXPECT_TRUE(data->SetFitDiffusionTime1(gi, r, 40e-6 + c * 1e-6));
          EXPECT_TRUE(data->SetFitFraction1(gi, r, 0.75));
          EXPECT_TRUE(data->SetDesignFitStructureParam(gi, r, 5.0 + c));
          EXPECT_TRUE(data->SetChi(gi, r, 0.000123456));
          EXPECT_TRUE(data->SetSkipStart(gi, r, 3));
          // The 20 stored here is the number the version 2.0 test expects to be read as a distance
          // from the end.
          EXPECT_TRUE(data->SetSkipEnd(gi, r, 20));
          EXPECT_TRUE(data->SetDesignFitStateString(gi, r, "Successful fit"));
          // These belong to the correlation as a whole, so once per correlation is enough. Repeat
          // -1 addresses the fit record of the average, whose particle number differs from those
          // of the repeats.
          if (r == 0) {
            EXPECT_TRUE(data->SetAverageType(gi, c));
            EXPECT_TRUE(data->SetNumberOutliers(gi, p + 1));
            EXPECT_TRUE(data->SetFitNumberParticles(gi, -1, 9.25 + c));
          }
        }
      }
  return data;
}

struct Tolerance {
  double curve, lag;
};

// Every item of data set 0 of two documents.
void ExpectSameDocument(CFcsData& a, CFcsData& b, bool exact) {
  // The loops below run over the counts of a and use the same indices on b, so the dimensions must
  // agree first. A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(b.GetNumberDataSets(), a.GetNumberDataSets());
  ASSERT_EQ(b.GetTotalNumberCorrelations(), a.GetTotalNumberCorrelations());
  // The binary form must return every bit; the text form rounds to its decimals, so each item
  // below has its own allowance.
  const double tol = exact ? 0.0 : 1e-7;
  for (int g = 0; g < a.GetTotalNumberCorrelations(); ++g) {
    EXPECT_EQ(b.GetAverageType(g), a.GetAverageType(g));
    EXPECT_EQ(b.GetNumberOutliers(g), a.GetNumberOutliers(g));
    // Starts at -1 to include the average.
    for (int r = -1; r < a.GetRepeatCount(g); ++r) {
      double *av = nullptr, *al = nullptr, *bv = nullptr, *bl = nullptr;
      const int n = a.GetCorrelation(g, r, &av, &al);
      // The lengths are compared before the points, since b's arrays are read up to a's count. The
      // getters hand out new arrays that the caller deletes.
      ASSERT_EQ(b.GetCorrelation(g, r, &bv, &bl), n) << g << " " << r;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(bv[i], av[i], tol);
        EXPECT_NEAR(bl[i], al[i], exact ? 0.0 : 1e-8);
      }
      delete[] av;
      delete[] al;
      delete[] bv;
      delete[] bl;
      // 5e-4 is half a unit in the third decimal.
      EXPECT_NEAR(b.GetFitNumberParticles(g, r), a.GetFitNumberParticles(g, r), exact ? 0.0 : 5e-4);
      EXPECT_NEAR(b.GetFitDiffusionTime1(g, r), a.GetFitDiffusionTime1(g, r), exact ? 0.0 : 1e-9);
      EXPECT_NEAR(b.GetFitFraction1(g, r), a.GetFitFraction1(g, r), exact ? 0.0 : 1e-9);
      EXPECT_NEAR(b.GetDesignFitStructureParam(g, r), a.GetDesignFitStructureParam(g, r), exact ? 0.0 : 5e-4);
      EXPECT_NEAR(b.GetChi(g, r), a.GetChi(g, r), exact ? 0.0 : 1e-9);
      EXPECT_EQ(b.GetSkipStart(g, r), a.GetSkipStart(g, r));
      EXPECT_EQ(b.GetSkipEnd(g, r), a.GetSkipEnd(g, r));
      CSafeString as, bs;
      a.GetDesignFitStateString(g, r, as);
      b.GetDesignFitStateString(g, r, bs);
      EXPECT_STREQ(static_cast<const char*>(bs), static_cast<const char*>(as));
      // Completion, date and the detector curves are compared for single repeats only, not for the
      // average.
      if (r >= 0) {
        EXPECT_EQ(b.IsComplete(g, r), a.IsComplete(g, r));
        // Dates count in days, so 1 / 86400 allows one second.
        EXPECT_NEAR(b.GetMeasureDate(g, r), a.GetMeasureDate(g, r), exact ? 0.0 : 1.0 / 86400);
        const int channels = a.GetNumberChannels(g);
        for (int ch = 0; ch < channels; ++ch) {
          double *v = nullptr, *t = nullptr, *c = nullptr, *w = nullptr, *u = nullptr, *x = nullptr;
          const int m = a.GetCountRate(g, r, ch, &v, &t, &c);
          ASSERT_EQ(b.GetCountRate(g, r, ch, &w, &u, &x), m);
          for (int i = 0; i < m; ++i) {
            // No allowance in either form, because the rates are whole numbers.
            EXPECT_NEAR(w[i], v[i], 0.0);
            EXPECT_NEAR(u[i], t[i], exact ? 0.0 : 1e-5);
            EXPECT_EQ(x[i], c[i]);
          }
          // The same pointers are filled again by the histogram getters below, so the arrays must
          // go first.
          for (double* p : {v, t, c, w, u, x}) delete[] p;
          const int h = a.GetCountRateHistogram(g, r, ch, &v, &t);
          ASSERT_EQ(b.GetCountRateHistogram(g, r, ch, &w, &u), h);
          for (int i = 0; i < h; ++i) {
            // A relative allowance, as the text form keeps a limited number of digits of values
            // between 0.25 and 24.25.
            EXPECT_NEAR(w[i], v[i], exact ? 0.0 : 1e-6 * std::fabs(v[i]));
            EXPECT_NEAR(u[i], t[i], exact ? 0.0 : 1e-9);
          }
          for (double* p : {v, t, w, u}) delete[] p;
          const int d = a.GetPulseDensityHistogram(g, r, ch, &v, &t);
          ASSERT_EQ(b.GetPulseDensityHistogram(g, r, ch, &w, &u), d);
          for (int i = 0; i < d; ++i) {
            // Axis and values are whole numbers here, so equality holds for the text form as well.
            EXPECT_EQ(w[i], v[i]);
            EXPECT_EQ(u[i], t[i]);
          }
          for (double* p : {v, t, w, u}) delete[] p;
        }
      }
    }
  }
  CSafeString at, bt;
  // Must stop the helper on null, since the next lines call through the pointer.
  ASSERT_NE(b.GetMeasureParameters(0), nullptr);
  a.GetMeasureParameters(0)->GetMeasureTask(at);
  b.GetMeasureParameters(0)->GetMeasureTask(bt);
  EXPECT_STREQ(static_cast<const char*>(bt), static_cast<const char*>(at));
}

// Gives each test its own empty folder and an empty list of message box texts, so a test can
// assert exactly which messages it caused.
class FcsDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeBoxTexts();
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("fcsfile_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed never reached TearDown, and a later process can get the same id, so
    // leftovers are cleared first.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    TakeBoxTexts();
    fs::remove_all(folder);
  }
  std::string File(const char* name) const { return (folder / name).string(); }
  using Document = std::unique_ptr<CFcsData, void (*)(CFcsData*)>;
  // Read needs a container without data sets, so each load starts from a new one.
  static Document Empty() {
    return Document(new CFcsData(&CFcsMeasureParameters::CreateForRun), [](CFcsData* d) { d->Release(); });
  }
  // A member, so it exists before SetUp runs and outlives every document made in a test body.
  CDarvoApp app;
  fs::path folder;
};

// Takes each form through write, detection, read and comparison. The kind found by detection is
// the one passed to Read, so the two are tested as a pair; only the text form is compared with
// allowances.
TEST_F(FcsDataFile, ADocumentSavedInEitherFormReadsBackItemForItem) {
  auto document = MakeDocument();
  for (BOOL text : {FALSE, TRUE}) {
    const std::string path = File(text ? "text.fcs" : "binary.fcs");
    ASSERT_TRUE(CFcsDataFile::Write(*document, path.c_str(), text, nullptr));
    int kind = 0;
    CSafeString messages;
    ASSERT_TRUE(CFcsDataFile::DetectFileType(path.c_str(), messages, kind));
    EXPECT_EQ(kind, kFcsFileVersion21);
    auto back = Empty();
    ASSERT_TRUE(CFcsDataFile::Read(*back, path.c_str(), kind, nullptr)) << (text ? "text" : "binary");
    ExpectSameDocument(*document, *back, !text);
  }
  EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(FcsDataFile, TheFramingBytesTellTheFormAndTheFileEndsWithOneNul) {
  auto document = MakeDocument();
  const std::string text = File("t.fcs"), binary = File("b.fcs");
  ASSERT_TRUE(CFcsDataFile::Write(*document, text.c_str(), TRUE, nullptr));
  ASSERT_TRUE(CFcsDataFile::Write(*document, binary.c_str(), FALSE, nullptr));
  const std::string t = ReadBytes(text), b = ReadBytes(binary);
  EXPECT_EQ(t.substr(0, 56), kFcsHeader21);
  EXPECT_EQ(t.substr(56, 2), "\r\n");
  // The text archive starts at byte 58, behind the 56 header characters and CR LF. The 36 is 2
  // positions x 2 kinetics x 3 repeats x 3 correlations.
  const std::string head = "BEGIN FcsData 10000\r\n\tTotalNumberCorrelations = 36\r\n\tNumberDataSets = 1\r\n"
                           "\tBEGIN FcsDataSet0 20000\r\n\t\tNumberChannels = 2\r\n\t\tNumberCorrelations = 3\r\n"
                           "\t\tRepeatCount = 3\r\n\t\tKineticsCount = 2\r\n\t\tNumberPositions = 2\r\n"
                           "\t\tBEGIN FcsDataSet 10001\r\n";
  EXPECT_EQ(t.substr(58, head.size()), head);
  EXPECT_EQ(t.back(), '\0');
  // The first NUL found must be the last byte, which also rules out any inside the text.
  EXPECT_EQ(t.find('\0'), t.size() - 1) << "one NUL, at the end";
  // The three closing lines take 18 characters and the NUL one more, so a search in the last 20
  // bytes can match only at the very end.
  EXPECT_NE(t.find("\t\tEND\r\n\tEND\r\nEND\r\n", t.size() - 20), std::string::npos);
  EXPECT_EQ(t.find("Reserved"), std::string::npos);
  EXPECT_NE(t.find("FitStartDiffusionTime1 = 0.000 \xC2\xB5s"), std::string::npos) << "the unit is UTF-8";
  for (size_t at = t.find('\xB5'); at != std::string::npos; at = t.find('\xB5', at + 1))
    EXPECT_EQ(t[at - 1], '\xC2') << "a Windows-1252 \"µ\" at " << at;
  EXPECT_EQ(b.substr(0, 56), kFcsHeader21);
  // A NUL in the place where the text form has CR LF marks the binary form, so the items start at
  // byte 57.
  EXPECT_EQ(b[56], '\0');
  DWORD words[4];
  // Copied out, because offset 57 is not aligned for a DWORD.
  std::memcpy(words, b.data() + 57, sizeof words);
  EXPECT_EQ(words[0], 32u);
  EXPECT_EQ(words[1], 8u);
  EXPECT_EQ(words[2], 0x10000u);
  // The whole file less the 57 leading bytes and the closing NUL.
  EXPECT_EQ(words[3], b.size() - 57 - 1) << "the block covers every item";
  EXPECT_EQ(b.back(), '\0');
}

// Only the header is exchanged and the body stays as written, so any difference in the result
// comes from the kind passed to Read.
TEST_F(FcsDataFile, AVersionTwoPointZeroFileCountsSkipEndFromTheEnd) {
  auto document = MakeDocument();
  const std::string path = File("old.fcs");
  ASSERT_TRUE(CFcsDataFile::Write(*document, path.c_str(), TRUE, nullptr));
  std::string bytes = ReadBytes(path);
  // Both headers are 56 characters long, so nothing behind them moves.
  bytes.replace(0, 56, kFcsHeader20);
  WriteBytes(path, bytes);
  int kind = 0;
  CSafeString messages;
  ASSERT_TRUE(CFcsDataFile::DetectFileType(path.c_str(), messages, kind));
  ASSERT_EQ(kind, kFcsFileVersion20);
  auto old = Empty();
  ASSERT_TRUE(CFcsDataFile::Read(*old, path.c_str(), kind, nullptr));
  // Starts as TRUE, so a getter that left it alone would fail the check.
  BOOL absolute = TRUE;
  old->GetSkipEndAbsolute(absolute);
  EXPECT_FALSE(absolute);
  // Correlation c has 40 - c points; a stored 20 counts from the end.
  for (int g = 0; g < 3; ++g) EXPECT_EQ(old->GetSkipEnd(g, 0), (kCorrelationSize - g) - 20) << g;
  auto current = Empty();
  // The same file, its 2.0 header unchanged, is accepted as kind 21: Read follows its kind
  // argument here, and the stored 20 is taken as it stands.
  ASSERT_TRUE(CFcsDataFile::Read(*current, path.c_str(), kFcsFileVersion21, nullptr));
  EXPECT_EQ(current->GetSkipEnd(0, 0), 20);
}

TEST_F(FcsDataFile, DetectionTellsTheFourKindsAndCollectsOneLinePerFailure) {
  // Each file holds just enough to be recognised, or just too little: 20 characters of the raw
  // data header are not enough, and a JCAMP file with count rates but no correlogram is refused.
  WriteBytes(File("raw.001"), std::string(kFcsRawDataHeader) + std::string(16, '\x07'));
  WriteBytes(File("short.001"), std::string(kFcsRawDataHeader).substr(0, 20));
  WriteBytes(File("v20.fcs"), std::string(kFcsHeader20) + "\r\nBEGIN FcsData 10000\r\n");
  WriteBytes(File("v21.fcs"), std::string(kFcsHeader21) + std::string(1, '\0') + "xx");
  WriteBytes(File("curve.jdx"), "##TITLE=\r\n##DATA TYPE=FCS Correlogram\r\n");
  WriteBytes(File("rates.jdx"), "##TITLE=\r\n##DATA TYPE=FCS Count Rates\r\n");
  struct Case {
    const char* name;
    bool recognised;
    int kind;
  } cases[] = {{"raw.001", true, kFcsFileRawData},  {"v20.fcs", true, kFcsFileVersion20},
               {"v21.fcs", true, kFcsFileVersion21}, {"curve.jdx", true, kFcsFileJcamp},
               {"short.001", false, 0},              {"rates.jdx", false, 0},
               {"missing.fcs", false, 0}};
  // Shared by all cases on purpose: a failure appends to it and a success must add nothing.
  CSafeString messages;
  for (const Case& c : cases) {
    // Starts at a value that is none of the kinds, so a success that did not set it would show.
    int kind = -1;
    EXPECT_EQ(CFcsDataFile::DetectFileType(File(c.name).c_str(), messages, kind) != FALSE, c.recognised) << c.name;
    if (c.recognised) EXPECT_EQ(kind, c.kind) << c.name;
  }
  // Three failures in the order of the cases, with a line feed between lines and none at the end.
  const std::string expected = "Not a valid FCS data file: \"" + File("short.001") + "\".\nNot a valid FCS data file: \"" +
                               File("rates.jdx") + "\".\nCan not open file: \"" + File("missing.fcs") + "\".";
  EXPECT_EQ(std::string(static_cast<const char*>(messages)), expected);
}

// Covers two sorts of damage: single entries altered in the text form, and the binary form cut off
// at various lengths. Both must give FALSE and exactly one message with the path.
TEST_F(FcsDataFile, ADamagedFileIsRefusedWithItsMessage) {
  auto document = MakeDocument();
  const std::string path = File("damaged.fcs");
  ASSERT_TRUE(CFcsDataFile::Write(*document, path.c_str(), TRUE, nullptr));
  const std::string good = ReadBytes(path);
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"usage above the array size", "CorrelationArrayUasge = 40", "CorrelationArrayUasge = 41"},
      {"table row count", "CorrelationArray = 40 2", "CorrelationArray = 39 2"},
      {"a missing key", "NumberPositions = 2", "NumberPlaces = 2"},
      {"dimensions beyond reason", "RepeatCount = 3", "RepeatCount = 2000000000"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    // Finds the first occurrence only, so a single entry is altered in each case and the rest of
    // the file stays good.
    const size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    bytes.replace(at, c.from.size(), c.to);
    WriteBytes(path, bytes);
    auto back = Empty();
    // Empties the list, so the count below covers this read alone.
    TakeBoxTexts();
    EXPECT_FALSE(CFcsDataFile::Read(*back, path.c_str(), kFcsFileVersion21, nullptr)) << c.what;
    const auto texts = TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u) << c.what;
    EXPECT_EQ(texts[0], "\"" + path + "\"\nUnable to read from FCS-file.") << c.what;
  }
  // A binary file cut short, anywhere: right after its framing, inside an
  // item, at a page's end (the reader stays inside the file), halfway, or
  // inside its last item.
  const std::string binary = File("cut.fcs");
  ASSERT_TRUE(CFcsDataFile::Write(*document, binary.c_str(), FALSE, nullptr));
  const std::string bytes = ReadBytes(binary);
  // Otherwise the lengths 4096 and 8192 below would not shorten the file.
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t length : {size_t{kFcsHeaderLength + 1}, size_t{kFcsHeaderLength + 3}, size_t{4096}, size_t{8192},
                        bytes.size() / 2, bytes.size() - 9}) {
    // Cut from the intact bytes in memory each time, so the cases do not build on one another.
    WriteBytes(binary, bytes.substr(0, length));
    auto back = Empty();
    EXPECT_FALSE(CFcsDataFile::Read(*back, binary.c_str(), kFcsFileVersion21, nullptr)) << length;
    const auto texts = TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u) << length;
    EXPECT_EQ(texts[0], "\"" + binary + "\"\nUnable to read from FCS-file.") << length;
  }
  auto back = Empty();
  // A file no longer than its header, an empty one too, fails without a
  // message.
  for (const std::string& shortFile : {std::string(kFcsHeader21), std::string()}) {
    // Lengths 56 and 0. One byte more than the header, 57, was tried above and does give a
    // message, so the boundary lies exactly there.
    WriteBytes(binary, shortFile);
    EXPECT_FALSE(CFcsDataFile::Read(*back, binary.c_str(), kFcsFileVersion21, nullptr)) << shortFile.size();
    EXPECT_TRUE(TakeBoxTexts().empty()) << shortFile.size();
  }
}

TEST_F(FcsDataFile, ASaveThatFailsMidwayKeepsTheOldFileAndSaysWhy) {
  auto document = MakeDocument();
  const std::string path = File("kept.fcs");
  WriteBytes(path, "the previous good file");
  // A full disc: the file size limit stops the write partway.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error to the caller; by default the
  // signal would end the process.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Far less than the document needs, so some bytes are written before the failure.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const BOOL saved = CFcsDataFile::Write(*document, path.c_str(), TRUE, nullptr);
  // The limit holds for the whole process, so it is lifted before anything else can write, such as
  // the report of a failed check.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), "the previous good file");
  // The partly written file beside the target must be gone as well.
  EXPECT_FALSE(fs::exists(path + ".part"));
  auto texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  // A search from the back that may only match at position 0 is a test for how the text starts.
  EXPECT_EQ(texts[0].rfind("\"" + path + "\"\nUnable to write to FCS-file.", 0), 0u) << texts[0];
  // Quotes, line feed and the fixed sentence add 31 characters to the path, so a longer text must
  // carry something more.
  EXPECT_GT(texts[0].size(), path.size() + 32) << "the system's reason follows";
  // A folder that cannot hold files.
  WriteBytes(File("plain"), "a file, not a folder");
  // A plain file used as a folder makes the system refuse the open, which gives a different
  // message from a failed write.
  const std::string inside = File("plain") + "/x.fcs";
  EXPECT_FALSE(CFcsDataFile::Write(*document, inside.c_str(), FALSE, nullptr));
  texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Can not open file."), std::string::npos) << texts[0];
}

// A job that is asked to stop after a number of cells, counting its progress.
class StoppingJob : public IFcsExchangeProgress {
 public:
  explicit StoppingJob(int cells) : m_cells(cells) {}
  // Stays TRUE once the number of cells is reached. A limit of 0 would ask for a stop at once.
  BOOL IsExchangeStopRequested() override { return m_seen >= m_cells; }
  void SetExchangeStep(double step) override { m_step = step; }
  void OnExchangeCell(LONG, LONG, LONG, LONG) override { ++m_seen; }
  BOOL OnExchangeCorrelation(const FcsElement&) override {
    // Adds the step announced earlier by SetExchangeStep, so a complete save has to sum up to 1.
    m_progress += m_step;
    return TRUE;
  }
  double m_step = 0, m_progress = 0;
  int m_seen = 0;

 private:
  int m_cells;
};

TEST_F(FcsDataFile, AStoppedSaveKeepsTheOldFileAndSaysNothing) {
  auto document = MakeDocument();
  const std::string path = File("stopped.fcs");
  WriteBytes(path, "the previous good file");
  StoppingJob stopping(3);
  // A stop answers FALSE like a failure, but the user asked for it, so no message may appear.
  EXPECT_FALSE(CFcsDataFile::Write(*document, path.c_str(), FALSE, &stopping));
  EXPECT_EQ(ReadBytes(path), "the previous good file");
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_TRUE(TakeBoxTexts().empty());
  EXPECT_DOUBLE_EQ(stopping.m_step, 1.0 / 36) << "one step per correlation of the document";
  // Three finished cells of three correlations are 9 of 36 steps, a progress of 0.25.
  EXPECT_NEAR(stopping.m_progress, 3 * 3.0 / 36, 1e-12) << "three cells of three correlations";
  // Without a stop the progress reaches the whole.
  StoppingJob whole(1000);
  ASSERT_TRUE(CFcsDataFile::Write(*document, path.c_str(), FALSE, &whole));
  // 36 additions of 1/36 can miss 1 by a rounding error, hence the allowance.
  EXPECT_NEAR(whole.m_progress, 1.0, 1e-9);
}

// Feeds the document to the auto-save point by point and checks the file after each one, since a
// run can end at any point and must leave a properly framed file.
TEST_F(FcsDataFile, AutoSaveLeavesTheHeaderTheArchiveSoFarAndOneNulAfterEveryPoint) {
  auto document = MakeDocument("Plate 3", folder.string().c_str());
  CSafeString name;
  ASSERT_TRUE(CFcsDataFile::MakeAutoSaveFileName(*document, name));
  // The name is built with a backslash, while the file is read back below through the native path.
  EXPECT_EQ(std::string(static_cast<const char*>(name)), folder.string() + "\\Plate 3.fcs");
  const std::string path = (folder / "Plate 3.fcs").string();
  // One object serves all 12 points, because the next point needs the block depth the last one
  // left.
  CFcsDataFile autoSave;
  std::string before;
  int points = 0;
  for (int k = 0; k < kKinetics; ++k)
    for (int p = 0; p < kPositions; ++p)
      for (int r = 0; r < kRepeats; ++r) {
        ASSERT_TRUE(autoSave.AppendAutoSavePoint(*document, p, k, r, 0, nullptr)) << p << k << r;
        ++points;
        const std::string now = ReadBytes(path);
        // 56 header characters and CR LF; later points must leave them alone.
        EXPECT_EQ(now.substr(0, 58), std::string(kFcsHeader21) + "\r\n");
        EXPECT_EQ(now.find('\0'), now.size() - 1) << "one NUL, at the end, after point " << points;
        if (!before.empty()) {
          // All bytes but the closing NUL must stay as they were; the new cell starts where that
          // NUL stood.
          EXPECT_EQ(now.compare(0, before.size() - 1, before, 0, before.size() - 1), 0) << "only appended";
        }
        before = now;
      }
  // The last point has closed every block that the first one opened.
  EXPECT_EQ(autoSave.GetBlockDepth(), 0);
  auto back = Empty();
  ASSERT_TRUE(CFcsDataFile::Read(*back, path.c_str(), kFcsFileVersion21, nullptr));
  // Compared with the allowances of the text form, the only one used for auto-save.
  ExpectSameDocument(*document, *back, false);
  EXPECT_TRUE(TakeBoxTexts().empty());
}

// Works on strings alone, without touching the disc. A backslash is added unless the folder ends
// in one or in a colon, and separators in the task become underscores, so "a/b:c" gives "a_b_c"
// and cannot lead out of the folder.
TEST_F(FcsDataFile, AutoSaveNamesAPlainFileInsideItsFolder) {
  struct Case {
    const char* directory;
    const char* task;
    const char* name;
  } cases[] = {{"C:\\Data", "Run", "C:\\Data\\Run.fcs"},
               {"C:\\Data\\", "Run", "C:\\Data\\Run.fcs"},
               {"C:", "Run", "C:Run.fcs"},
               {"C:\\Data", "..\\..\\etc\\passwd", "C:\\Data\\____etc_passwd.fcs"},
               {"C:\\Data", "a/b:c", "C:\\Data\\a_b_c.fcs"},
               {"C:\\Data", "Ch1/Ch2 *?\"<>|\t1", "C:\\Data\\Ch1_Ch2 _______1.fcs"}};
  for (const Case& c : cases) {
    CSafeString name;
    ASSERT_TRUE(CFcsDataFile::ComposeAutoSaveName(c.directory, c.task, name));
    EXPECT_STREQ(static_cast<const char*>(name), c.name) << c.task;
  }
}

TEST_F(FcsDataFile, AutoSaveWritesNothingWhenItIsOff) {
  auto document = MakeDocument("Off", folder.string().c_str());
  // MakeDocument switches it on, so it is turned off in the stored parameters; the cast is needed
  // to reach the field of the concrete class.
  static_cast<CFcsMeasureParameters*>(document->GetMeasureParameters(0))->AutoSave = FALSE;
  CFcsDataFile autoSave;
  // Point (0, 0, 0) is the one that would create the file, so its absence below shows that nothing
  // was written at all.
  EXPECT_FALSE(autoSave.AppendAutoSavePoint(*document, 0, 0, 0, 0, nullptr));
  EXPECT_FALSE(fs::exists(folder / "Off.fcs"));
  EXPECT_TRUE(TakeBoxTexts().empty());
}

}  // namespace
