// Folder paths typed by the user, on a temporary tree of the program folder
// (drive C).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FolderPaths.h"
#include "platform/base/Directory.h"
#include "platform/base/PathLayer.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/MessageBox.h"

namespace {

// A missing path and a plain file both give false, so a false result alone does not tell which it
// was.
bool IsFolder(const std::string& posix) {
  struct stat info {};
  return stat(posix.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class FolderPaths : public ::testing::Test {
 protected:
  // Message boxes get a scripted IDOK, so a reported error does not wait for a user and can be
  // read back with TakeUiCalls.
  void SetUp() override { yrel::platform::AnswerEveryCall(IDOK); }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    // Taking the calls also empties the record, so no message carries over into the next test's
    // counts.
    yrel::platform::TakeUiCalls();
  }
  // Drive C stands on the test home folder: C:\Paths1\a is looked up as Paths1/a below it.
  static std::string Posix(const std::string& below) { return yrel::testing::TestHome() + "/" + below; }
  CDarvoApp app;  // the application object that shows messages
};

TEST_F(FolderPaths, ALastComponentWithoutBackslashIsAFileName) {
  EXPECT_TRUE(CreateFolderPath("C:\\Paths1\\a\\b\\", FALSE));
  EXPECT_TRUE(IsFolder(Posix("Paths1/a")));
  EXPECT_TRUE(IsFolder(Posix("Paths1/a/b")));
  // Without the closing backslash b is taken as a file name, so creation stops at Paths2\a and
  // still succeeds.
  EXPECT_TRUE(CreateFolderPath("C:\\Paths2\\a\\b", FALSE));
  EXPECT_TRUE(IsFolder(Posix("Paths2/a")));
  EXPECT_FALSE(IsFolder(Posix("Paths2/a/b")));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(FolderPaths, AFolderThatCannotBeMadeIsReportedUnlessSilent) {
  // A file stands where a folder should be.
  ASSERT_TRUE(CreateFolderPath("C:\\Paths3\\", FALSE));
  FILE* file = std::fopen(Posix("Paths3/taken").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // The silent flag suppresses the message only; the result is FALSE either way.
  EXPECT_FALSE(CreateFolderPath("C:\\Paths3\\taken\\inner\\", TRUE));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "silent";
  EXPECT_FALSE(CreateFolderPath("C:\\Paths3\\taken\\inner\\", FALSE));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Can not create directory"), std::string::npos) << calls[0].text;
  EXPECT_FALSE(CreateFolderPath("Q:\\Elsewhere\\", TRUE)) << "no such drive";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(FolderPaths, TheMessageNamesTheFolderWithoutItsTrailingBackslashOrFileName) {
  ASSERT_TRUE(CreateFolderPath("C:\\Paths5\\", FALSE));
  FILE* file = std::fopen(Posix("Paths5/taken").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const struct {
    const char* path;
    const char* text;
  } cases[] = {
      {"C:\\Paths5\\taken\\inner\\", "Can not create directory \"C:\\Paths5\\taken\\inner\"."},
      {"C:\\Paths5\\taken\\inner\\run.fcs", "Can not create directory \"C:\\Paths5\\taken\\inner\"."},
      {"C:\\Paths5\\taken\\a\\b\\", "Can not create directory \"C:\\Paths5\\taken\\a\\b\"."},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CreateFolderPath(c.path, FALSE)) << c.path;
    // Taking the calls in each pass keeps the expected count at one for every case.
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << c.path;
    EXPECT_EQ(calls[0].text, c.text);
  }
}

TEST_F(FolderPaths, AFolderCanBeEnteredWhenTheWholePathIsOne) {
  ASSERT_TRUE(CreateFolderPath("C:\\Paths4\\inside\\", FALSE));
  // A trailing backslash makes no difference, for a folder or for the drive itself, and an empty
  // or null path simply does not exist.
  EXPECT_TRUE(FolderPathExists("C:\\Paths4\\inside"));
  EXPECT_TRUE(FolderPathExists("C:\\Paths4\\inside\\"));
  EXPECT_TRUE(FolderPathExists("C:\\")) << "a drive root keeps its backslash";
  EXPECT_TRUE(FolderPathExists("C:"));
  EXPECT_FALSE(FolderPathExists("C:\\Paths4\\missing"));
  EXPECT_FALSE(FolderPathExists(""));
  EXPECT_FALSE(FolderPathExists(nullptr));
}

TEST_F(FolderPaths, ARelativePathBecomesAbsoluteAgainstTheCurrentDirectory) {
  char current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, current), 0u);
  CSafeString path;
  path.Assign("Data\\Run1");
  ASSERT_TRUE(MakeAbsolutePath(path));
  const std::string absolute = static_cast<const char*>(path);
  // The expected prefix goes through the same conversion to data path form, because the raw
  // current directory may be spelled differently.
  const std::string kept = yrel::platform::ToDataPath(current);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(absolute.rfind(kept, 0), 0u) << absolute;
  EXPECT_EQ(absolute.find('/'), std::string::npos) << "one separator: " << absolute;
  EXPECT_NE(absolute.find("\\Data\\Run1"), std::string::npos) << absolute;
  EXPECT_NE(absolute.find("Data"), std::string::npos);
  EXPECT_EQ(absolute.substr(absolute.size() - 4), "Run1");
  // At 300 characters the name is already longer than MAX_PATH, which is 260, before any directory
  // is put in front. The call has to fail without touching its argument.
  std::string longPath(300, 'x');
  path.Assign(longPath.c_str());
  EXPECT_FALSE(MakeAbsolutePath(path));
  EXPECT_EQ(std::string(path), longPath) << "left as it was";
}

}  // namespace
