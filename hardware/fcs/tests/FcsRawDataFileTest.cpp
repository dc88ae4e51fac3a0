// The raw photon data files on real files: the ring of names, the
// identification, foreign files left alone, names that are refused and a
// write that fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hardware/fcs/FcsRawDataFile.h"
#include "interfaces/hardware/FcsRawDataFormat.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FcsRawDataFileTest : public ::testing::Test {
 protected:
  // The callback writes to reports, which is declared before file and so is built before it and
  // destroyed after it.
  FcsRawDataFileTest() : file([this](const std::string& text) { reports.push_back(text); }) {
    // Files left by an earlier test would change which names exist, so each test starts with an
    // empty folder.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // Opens the next file and writes the words of one repeat.
  void Repeat(std::vector<uint16_t> words) {
    file.Open();
    // Append counts bytes, two for each word.
    file.Append(words.data(), 2 * words.size());
    file.Close();
  }
  // The expected file: the identification, then the words as they lie in memory, with nothing
  // between or after them.
  static std::string Contents(std::vector<uint16_t> words) {
    return std::string(kFcsRawDataIdentification) +
           std::string(reinterpret_cast<const char*>(words.data()), 2 * words.size());
  }
  const fs::path folder = fs::path(yrel::testing::TestHome()) / "Raw Data";
  std::vector<std::string> reports;
  CFcsRawDataFile file;
};

TEST_F(FcsRawDataFileTest, RepeatsTakeTheNamesOfTheRingInTurnAndOverwriteTheOldest) {
  ASSERT_TRUE(file.SetParameters(2, "Cell", folder.string()));
  EXPECT_EQ(file.NextName(), folder.string() + "\\Cell.001");
  // With two names, r = 0, 2, 4 go to Cell.001 and r = 1, 3 to Cell.002. The last writer of
  // Cell.001 is r = 4, so its first word is 0x0105 + 4 = 0x0109. Exact contents also show that a
  // reused file is replaced, not extended.
  for (uint16_t r = 0; r < 5; ++r) Repeat({uint16_t(0x0105 + r), 0x0200, uint16_t(r)});
  EXPECT_EQ(Read(folder / "Cell.001"), Contents({0x0109, 0x0200, 4})) << "repeats 1, 3 and 5";
  EXPECT_EQ(Read(folder / "Cell.002"), Contents({0x0108, 0x0200, 3})) << "repeats 2 and 4";
  EXPECT_FALSE(fs::exists(folder / "Cell.003"));
  // Five repeats on a ring of two leave the index at 5 % 2 = 1.
  EXPECT_EQ(file.RingIndex(), 1);
  EXPECT_TRUE(reports.empty());
  // A directory given with its separator and a thousandth file.
  ASSERT_TRUE(file.SetParameters(1000, "Run", folder.string() + "/"));
  // The index 1 survives the new parameters, so the numbering goes on at 002. The separator
  // already given is kept and no backslash is added.
  EXPECT_EQ(file.NextName(), folder.string() + "/Run.002");
}

TEST_F(FcsRawDataFileTest, WithoutFilesNothingIsWritten) {
  // A count of 0 turns the files off, so the empty base name and directory are accepted.
  ASSERT_TRUE(file.SetParameters(0, "", ""));
  Repeat({1, 2, 3});
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(reports.empty());
}

TEST_F(FcsRawDataFileTest, AFileOfTheNameThatIsNoRawDataFileIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::string contents;
  } cases[] = {
      {"shorter than the identification", "Cirvexon 2"},
      {"another file", "Some other file with more than thirty bytes in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports.clear();
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before Repeat opens the file.
    std::ofstream(folder / "Cell.001", std::ios::binary) << c.contents;
    ASSERT_TRUE(file.SetParameters(3, "Cell", folder.string()));
    const long before = file.RingIndex();
    // Open refuses the file, and the Append and Close that follow must neither write nor add a
    // second report.
    Repeat({7, 8});
    EXPECT_EQ(Read(folder / "Cell.001"), c.contents);
    EXPECT_EQ(reports, std::vector<std::string>{"Open raw data file exists but has wrong ID"});
    // The second case depends on this too: it plants Cell.001 again and expects that same name to
    // be tried.
    EXPECT_EQ(file.RingIndex(), before) << "the same name is tried again next time";
  }
}

TEST_F(FcsRawDataFileTest, DirectoriesAndBaseNamesThatLeaveTheFolderAreRefused) {
  struct Case {
    std::string base, directory;
  } cases[] = {
      {"Cell", ""}, {"", folder.string()}, {"..\\Cell", folder.string()}, {"sub/Cell", folder.string()},
      {"a\\b", folder.string()}, {"..", folder.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " in " + c.directory);
    reports.clear();
    // The refusal comes from SetParameters itself, before a file is opened, and is reported once.
    EXPECT_FALSE(file.SetParameters(2, c.base, c.directory));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(file.NextName(), "");
    // After a refusal there is no name to open, so this repeat must pass without creating a file.
    Repeat({1});
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(file.SetParameters(0, "..", "")) << "no files: nothing to refuse";
}

TEST_F(FcsRawDataFileTest, ANameThatCannotBeBuiltIsReportedByItsPieceAndTheRepeatRunsWithoutAFile) {
  const char* const expected[] = {"Open raw data file: Low on memory 41", "Open raw data file: Low on memory 42",
                                  "Open raw data file: Low on memory 43", "Open raw data file: Low on memory 44"};
  // Set once for all the steps: a name that fails to build does not discard the parameters.
  ASSERT_TRUE(file.SetParameters(2, "Cell", folder.string()));
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    reports.clear();
    // Makes one piece of the name fail, with step 1 giving the report that ends in 41. The refusal
    // is used up by one attempt, as the repeat after the loop succeeds without a reset.
    CFcsRawDataFile::RefuseNameStep(step);
    Repeat({1, 2});
    EXPECT_EQ(reports, std::vector<std::string>{expected[step - 1]});
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(file.RingIndex(), 0) << "the same name is tried again next time";
  }
  reports.clear();
  Repeat({1, 2});
  EXPECT_EQ(Read(folder / "Cell.001"), Contents({1, 2}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(FcsRawDataFileTest, AFailedWriteIsReportedAndTheRestOfTheRepeatIsNotKept) {
  ASSERT_TRUE(file.SetParameters(1, "Cell", folder.string()));
  file.Open();
  ASSERT_TRUE(file.IsOpen());
  // Files of this process may not grow beyond 64 bytes for the moment.
  signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be restored below.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  // 40 words are 80 bytes, which cross the 64-byte limit whatever the identification adds.
  const std::vector<uint16_t> words(40, 0x0101);
  file.Append(words.data(), 2 * words.size());
  // The first failure has closed the file, so this call must do nothing and report nothing.
  file.Append(words.data(), 2 * words.size());
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(reports, std::vector<std::string>{"Can not write to raw data file"}) << "reported once";
  // Only the start is compared, because part of the data may have reached the file before the
  // limit.
  EXPECT_EQ(Read(folder / "Cell.001").substr(0, kFcsRawDataIdentificationBytes), kFcsRawDataIdentification);
}

}  // namespace
}  // namespace yrel::hardware
