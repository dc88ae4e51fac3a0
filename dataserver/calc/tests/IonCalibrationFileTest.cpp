// The ion concentration set: its profile and its ".cal" calibration file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/WinApp.h"

namespace {

namespace fs = std::filesystem;
using P = CIonConcentrationParameters;

// Sends an ion concentration set through its calibration file and its profile section, and feeds
// the reader damaged, mislabelled and oversized input. Every test starts with an emptied profile
// section and a temporary folder that is removed afterwards. Calibrated makes the reference set,
// ExpectSame compares two sets, and Bytes and Store let a test inspect or replace the raw file.
// Failures are judged by the returned value and by the message boxes that Shown collects.
// Collecting also clears them, so a test calls Shown once before the step it wants to judge.
class IonCalibrationFileTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The registry key and profile name decide where the section is stored, so both are set before
    // the first profile call.
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "IonCalibrationFileTest";
    // A null entry name deletes the whole section, so LoadFromProfile finds no values left by an
    // earlier test.
    AfxGetApp()->WriteProfileString(P::kSection, nullptr, nullptr);
    // The process id keeps test runs going on at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("ion_cal_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = (folder / "titration.cal").string();
  }
  void TearDown() override {
    fs::remove_all(folder);
    ReportingTest::TearDown();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    // Calls of other kinds are taken along with the boxes and dropped, so they can't turn up in a
    // later result.
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }
  // Mixes filled and empty parts: the numerator list has three entries with samples only in entry
  // 1, and the denominator list has two empty ones. List lengths and positions therefore have to
  // survive separately from the samples.
  static P Calibrated() {
    P set;
    set.Set(P::kRatio, 1);
    set.Set(P::kFit, 1);
    set.Set(P::kRatioKd, 0.35);
    set.Set(P::kImage, 1);
    set.SetTableSize(TRUE, 3);
    set.Table(TRUE)[2] = {0, 39.5, 2.25};
    // In situ titration of a ratiometric dye: the numerator and denominator image per line.
    set.m_tableImages[P::kNumerator].resize(3);
    IonCalibrationImage& image = set.m_tableImages[P::kNumerator][1];
    // Two rows of three samples match the six values below, which include negatives down to the
    // lowest 16-bit number, so a lost sign would show.
    image.rows = 2, image.samples = 3, image.is12Bit = TRUE;
    image.values = {-5, 0, 7, 4095, -32768, 12};
    set.m_tableImages[P::kDenominator].resize(2);
    // These four bytes need not form a real overlay; the file carries them as plain bytes.
    set.m_overlay = {1, 2, 3, 4};
    return set;
  }
  // Looks at numerator image 1 without asking whether it exists, so the sets passed in need at
  // least two numerator images, as Calibrated makes them.
  static void ExpectSame(const P& a, const P& b) {
    for (int v = 0; v < P::kValueCount; ++v) EXPECT_DOUBLE_EQ(a.Get(P::Value(v)), b.Get(P::Value(v))) << v;
    for (BOOL ratio : {FALSE, TRUE}) {
      // Stops before a shorter table is indexed past its end. An ASSERT leaves only this helper;
      // the calling test goes on.
      ASSERT_EQ(a.Table(ratio).size(), b.Table(ratio).size());
      for (size_t i = 0; i < a.Table(ratio).size(); ++i) {
        EXPECT_EQ(a.Table(ratio)[i].use, b.Table(ratio)[i].use);
        EXPECT_DOUBLE_EQ(a.Table(ratio)[i].concentration, b.Table(ratio)[i].concentration);
        EXPECT_DOUBLE_EQ(a.Table(ratio)[i].value, b.Table(ratio)[i].value);
      }
    }
    ASSERT_EQ(a.m_tableImages[P::kNumerator].size(), b.m_tableImages[P::kNumerator].size());
    const IonCalibrationImage& x = a.m_tableImages[P::kNumerator][1];
    const IonCalibrationImage& y = b.m_tableImages[P::kNumerator][1];
    EXPECT_EQ(x.rows, y.rows);
    EXPECT_EQ(x.samples, y.samples);
    EXPECT_EQ(x.is12Bit, y.is12Bit) << "a sample above 255 tells a 12-bit capture";
    EXPECT_EQ(x.values, y.values);
    EXPECT_EQ(a.m_tableImages[P::kDenominator].size(), b.m_tableImages[P::kDenominator].size());
    EXPECT_EQ(a.m_overlay, b.m_overlay);
  }
  std::string Bytes() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next read.
  void Store(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

  fs::path folder;
  std::string path;
};

TEST_F(IonCalibrationFileTest, ACalibrationReadsBackWholeFromItsFile) {
  const P written = Calibrated();
  ASSERT_TRUE(written.WriteCalibrationFile(path.c_str()));
  const std::string bytes = Bytes();
  // 61 is the 57 bytes of the header plus the 4 bytes of the length; the archive has to follow
  // them.
  ASSERT_GT(bytes.size(), 61u);
  EXPECT_EQ(std::memcmp(bytes.data(), kCalibrationFileHeader, 57), 0);
  std::uint32_t length = 0;
  // Offset 57 is not aligned for a 32-bit number, hence the byte copy.
  std::memcpy(&length, bytes.data() + 57, 4);
  // The stated length counts the archive alone, neither the header nor itself.
  EXPECT_EQ(length, bytes.size() - 61);
  P read;
  ASSERT_TRUE(read.ReadCalibrationFile(path.c_str()));
  ExpectSame(read, written);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(IonCalibrationFileTest, ABrokenFileIsReportedAndLeavesTheSetAsItWas) {
  const std::string good = Calibrated().CalibrationFileBytes();
  ASSERT_FALSE(good.empty());
  std::string longer = good;
  // Still positive as a signed 32-bit number, so it is refused for reaching beyond the file. A
  // length of 0 or below gets a different message, tested further down.
  const std::uint32_t huge = 0x7FFFFFF0u;
  std::memcpy(longer.data() + 57, &huge, 4);
  std::string shorter = good;  // the archive ends inside its blocks
  // Takes off the 61 bytes before the archive and 9 more, so the stated length ends inside the
  // last part although the file still holds every byte.
  const std::uint32_t cut = static_cast<std::uint32_t>(good.size() - 61 - 9);
  std::memcpy(shorter.data() + 57, &cut, 4);
  std::string badHeader = good;
  badHeader[3] = 'X';
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 5), "is not a valid calibration file."},
      {"length beyond the file", longer, "is not a valid calibration file."},
      {"length short of the blocks", shorter, "is not a valid calibration file."},
      {"header", badHeader, "is not a valid calibration file."},
      {"only the header", good.substr(0, 40), "is not a valid calibration file."},
      {"empty", "", "is not a valid calibration file."},
  };
  for (const Case& c : cases) {
    Store(c.bytes);
    P set;
    // Neither value occurs in the good bytes, where SingleKd is 1 and the overlay is 1, 2, 3, 4,
    // so a read that was applied only in part would be noticed.
    set.Set(P::kSingleKd, 7.5);
    set.m_overlay = {9};
    Shown();
    EXPECT_FALSE(set.ReadCalibrationFile(path.c_str())) << c.name;
    EXPECT_DOUBLE_EQ(set.Get(P::kSingleKd), 7.5) << c.name;
    EXPECT_EQ(set.m_overlay, std::vector<BYTE>{9}) << c.name;
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_NE(shown[0].find(path), std::string::npos) << c.name;
    EXPECT_NE(shown[0].find(c.message), std::string::npos) << c.name << ": " << shown[0];
  }
  // Every cut through the file, and every byte flipped, reads safely.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    P set;
    EXPECT_FALSE(set.ParseCalibrationBytes(reinterpret_cast<const BYTE*>(good.data()), cut)) << cut;
  }
  // Starts behind the header, at the length field.
  for (size_t at = 57; at < good.size(); ++at) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
    P set;
    // A flipped byte may still give a readable file, for example inside a stored real. Success is
    // therefore allowed, but the set must keep its limits: at least two table lines and a MaxConc
    // of at most 1e6.
    if (set.ParseCalibrationBytes(reinterpret_cast<const BYTE*>(flipped.data()), flipped.size())) {
      EXPECT_GE(set.Table(TRUE).size(), 2u) << at;
      EXPECT_LE(set.Get(P::kMaxConc), 1e6) << at;
    }
  }
  P set;
  EXPECT_FALSE(set.ReadCalibrationFile((folder / "missing.cal").string().c_str()));
  // No Shown call lies between the parsing loops and this one, so the single message also proves
  // that ParseCalibrationBytes reports nothing itself; the reporting belongs to
  // ReadCalibrationFile.
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Can not open file."), std::string::npos);
}

TEST_F(IonCalibrationFileTest, AFailedWriteIsReportedWithItsPathAndLeavesNothing) {
  // The folder "gone" is not created, so the file can't be opened; the last check shows that the
  // writer doesn't create folders either.
  const fs::path missing = folder / "gone" / "titration.cal";
  EXPECT_FALSE(Calibrated().WriteCalibrationFile(missing.string().c_str()));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(missing.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST_F(IonCalibrationFileTest, TheProfileKeepsSettingsAndTablesWithinTheirRanges) {
  P set = Calibrated();
  set.Set(P::kMaxConc, 2e6);  // clamped to 1e6
  EXPECT_DOUBLE_EQ(set.Get(P::kMaxConc), 1e6);
  // The single table still has its two default lines, so index 1 exists. The set is ratiometric,
  // and saving has to keep the table that is not in use as well.
  set.Table(FALSE)[1] = {0, 12.5, 300};
  ASSERT_TRUE(set.SaveToProfile());
  P read;
  read.LoadFromProfile();
  EXPECT_DOUBLE_EQ(read.Get(P::kRatioKd), 0.35);
  EXPECT_EQ(read.IsRatiometric(), 1);
  ASSERT_EQ(read.Table(TRUE).size(), 3u);
  EXPECT_DOUBLE_EQ(read.Table(TRUE)[2].concentration, 39.5);
  EXPECT_EQ(read.Table(FALSE)[1].use, 0);
  EXPECT_DOUBLE_EQ(read.Table(FALSE)[1].value, 300);
  // Out-of-range profile values come back clamped; sizes stay within 2..10000.
  AfxGetApp()->WriteProfileString(P::kSection, "SingleKd", "5000");
  AfxGetApp()->WriteProfileString(P::kSection, "SingleArraySize", "1");
  // Loads over the filled set: the stored 5000 becomes the upper limit 1000, and the size 1
  // becomes 2.
  read.LoadFromProfile();
  EXPECT_DOUBLE_EQ(read.Get(P::kSingleKd), 1000);
  EXPECT_EQ(read.Table(FALSE).size(), 2u);
}

TEST_F(IonCalibrationFileTest, AnEmptyProfileGivesAnInVitroSingleWavelengthEquationWithUnusedTables) {
  const struct {
    P::Value value;
    double expected;
  } values[] = {
      {P::kRatio, 0},       {P::kImage, 0},        {P::kFit, 0},          {P::kBackground, 0},
      {P::kUnit, 0},        {P::kFitType, 0},      {P::kMinConc, 0.2},    {P::kMaxConc, 3.0},
      {P::kSingleFmin, 0},  {P::kSingleFmax, 255}, {P::kSingleKd, 1},     {P::kRatioFmin2, 20},
      {P::kRatioFmax1, 200}, {P::kRatioFmax2, 200}, {P::kRatioRmin, 0.2}, {P::kRatioRmax, 4},
      {P::kRatioKd, 1},
  };
  P constructed;
  P loaded;
  // Changed before loading, so the defaults must be written over existing values when the profile
  // has no entry, and not merely left in place by the constructor.
  loaded.Set(P::kSingleKd, 9);
  loaded.Table(TRUE)[0] = {1, 5, 5};
  loaded.LoadFromProfile();
  for (const P* set : {&constructed, &loaded}) {
    for (const auto& v : values) EXPECT_DOUBLE_EQ(set->Get(v.value), v.expected) << v.value;
    for (BOOL ratio : {FALSE, TRUE}) {
      ASSERT_EQ(set->Table(ratio).size(), 2u);
      for (const IonCalibrationLine& line : set->Table(ratio)) {
        EXPECT_EQ(line.use, 0) << "a line is used only once ticked";
        EXPECT_DOUBLE_EQ(line.concentration, 1.0);
        EXPECT_DOUBLE_EQ(line.value, 1.0);
      }
    }
  }
  // One size below the lower limit, one above the upper limit and one between them that must stay
  // as stored.
  const struct {
    const char* stored;
    size_t size;
  } sizes[] = {{"1", 2}, {"20000", 10000}, {"7", 7}};
  for (const auto& c : sizes) {
    AfxGetApp()->WriteProfileString(P::kSection, "SingleArraySize", c.stored);
    loaded.LoadFromProfile();
    EXPECT_EQ(loaded.Table(FALSE).size(), c.size) << c.stored;
  }
}

TEST_F(IonCalibrationFileTest, AStatedLengthOfNothingOrBelowIsReportedAsLowMemory) {
  const std::string good = Calibrated().CalibrationFileBytes();
  ASSERT_FALSE(good.empty());
  // The length is taken as signed, so these values are not seen as huge sizes beyond the file.
  for (std::int32_t length : {0, -1, -100000}) {
    std::string bytes = good;
    std::memcpy(bytes.data() + 57, &length, 4);
    Store(bytes);
    P set;
    set.Set(P::kSingleKd, 7.5);
    Shown();
    EXPECT_FALSE(set.ReadCalibrationFile(path.c_str())) << length;
    // The whole list is compared, so there is one box and its text has no path, unlike the report
    // for a broken file.
    EXPECT_EQ(Shown(), std::vector<std::string>{"System is low on memory."}) << length;
    EXPECT_DOUBLE_EQ(set.Get(P::kSingleKd), 7.5) << length;
  }
}

TEST_F(IonCalibrationFileTest, RegionsTooLargeToReadBackAreNotWrittenAndKeepThePreviousFile) {
  ASSERT_TRUE(Calibrated().WriteCalibrationFile(path.c_str()));
  const std::uintmax_t before = fs::file_size(path);
  Shown();
  P large = Calibrated();
  // One byte more than a blob may have when it is read back; the end of the test uses exactly the
  // limit.
  large.m_overlay.assign(CParameterArchive::kMaxBlob + 1, 7);
  // The refusal has to come before the existing file is opened for writing, or the earlier
  // calibration would already be cut off.
  EXPECT_FALSE(large.WriteCalibrationFile(path.c_str()));
  EXPECT_EQ(Shown(), std::vector<std::string>{"The calibration regions are too large to be saved in a calibration file."});
  EXPECT_EQ(fs::file_size(path), before);
  // At the limit the file reads back whole.
  large.m_overlay.assign(CParameterArchive::kMaxBlob, 7);
  ASSERT_TRUE(large.WriteCalibrationFile(path.c_str()));
  P read;
  ASSERT_TRUE(read.ReadCalibrationFile(path.c_str()));
  EXPECT_EQ(read.m_overlay.size(), CParameterArchive::kMaxBlob);
}

TEST_F(IonCalibrationFileTest, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsMade) {
  const std::string bytes = Calibrated().CalibrationFileBytes();
  ASSERT_FALSE(bytes.empty());
  // The single table's length: the whole number after the five flags and the ten reals.
  const size_t field = 57 + 4 + 16 + 5 * 12 + 10 * 16 + 8;
  // The offset adds up to 57 + 4 + 16 + 60 + 160 + 8 = 305, the last 8 being the type and size
  // words in front of the number. Finding the default 2 there proves the offset before it is
  // patched.
  int32_t size = 0;
  std::memcpy(&size, bytes.data() + field, 4);
  ASSERT_EQ(size, 2);
  // Both claims lie within the allowed 2 to 10000, so the refusal rests on the bytes. The block
  // holds 2 + 3 lines of 44 bytes, 220 in all, while a claim of 3 needs six lines, or 264 bytes.
  for (int32_t claimed : {3, 10000}) {
    std::string patched = bytes;
    std::memcpy(&patched[field], &claimed, 4);
    P set;
    EXPECT_FALSE(set.ParseCalibrationBytes(reinterpret_cast<const BYTE*>(patched.data()), patched.size())) << claimed;
    EXPECT_EQ(set.Table(FALSE).size(), 2u) << "the set is left as it was";
  }
}

TEST_F(IonCalibrationFileTest, TheFileHoldsTheItemsOfItsLayoutByteForByte) {
  P set;
  set.Set(P::kFit, 2);  // unmixing: the first wavelength's maximum is kept, not the second's minimum
  set.Set(P::kRatioFmax1, 123.5);
  set.Set(P::kRatioFmin2, 77);
  const std::string bytes = set.CalibrationFileBytes();
  auto word = [&](size_t at) {
    std::uint32_t w = 0;
    std::memcpy(&w, bytes.data() + at, 4);
    return w;
  };
  auto real = [&](size_t at) {
    double d = 0;
    std::memcpy(&d, bytes.data() + at, 8);
    return d;
  };
  // The archive starts behind the header and the length; from here on, at moves along item by
  // item.
  size_t at = 61;
  EXPECT_EQ(word(at), 32u);  // block: tag, size 8, version, length
  EXPECT_EQ(word(at + 4), 8u);
  EXPECT_EQ(word(at + 8), 0x10000u);
  const std::uint32_t firstBlock = word(at + 12);
  at += 16;
  const std::uint32_t flags[5] = {0, 0, 2, 0, 0};  // ratio, in situ, method, background, unit
  for (std::uint32_t f : flags) {
    // A whole number takes 12 bytes: type word 4, size word 4 and the value.
    EXPECT_EQ(word(at), 4u);
    EXPECT_EQ(word(at + 4), 4u);
    EXPECT_EQ(word(at + 8), f);
    at += 12;
  }
  // These are the defaults in file order except the sixth, 123.5, which is RatioFmax1 because the
  // method is 2. The 77 given to RatioFmin2 appears nowhere.
  const double reals[10] = {0.2, 3.0, 0.0, 255.0, 1.0, 123.5, 200.0, 0.2, 4.0, 1.0};
  // A real takes 16 bytes: type word 5, size word 8 and the value.
  for (double r : reals) {
    EXPECT_EQ(word(at), 5u);
    EXPECT_EQ(word(at + 4), 8u);
    EXPECT_DOUBLE_EQ(real(at + 8), r);
    at += 16;
  }
  for (std::uint32_t w : {2u, 2u, 0u}) {  // the two table lengths and the curve type
    EXPECT_EQ(word(at + 8), w);
    at += 12;
  }
  // A line is 12 + 16 + 16 = 44 bytes, with two lines in each default table. The block then
  // measures 16 + 60 + 160 + 36 + 176 = 448 bytes.
  at += 4 * 44;  // four lines of whole, real, real
  EXPECT_EQ(at - 61, firstBlock) << "the block's length runs from its tag to its end";
  // The overlay block: no overlay, one whole number 0; the images block is empty.
  EXPECT_EQ(word(at), 32u);
  EXPECT_EQ(word(at + 16 + 8), 0u);
  at += 16 + 12;
  EXPECT_EQ(word(at), 32u);
  // A block's length includes its own 16 leading bytes, so 16 means that nothing follows them.
  EXPECT_EQ(word(at + 12), 16u);
  EXPECT_EQ(at + 16, bytes.size());
  // Reading keeps the value that is not in the file.
  P read;
  // 55 is neither the default 20 nor the writer's 77, so finding it after the read shows that the
  // reader's own value was left alone.
  read.Set(P::kRatioFmin2, 55);
  ASSERT_TRUE(read.ParseCalibrationBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  EXPECT_DOUBLE_EQ(read.Get(P::kRatioFmax1), 123.5);
  EXPECT_DOUBLE_EQ(read.Get(P::kRatioFmin2), 55);
}

}  // namespace
