/*
 * Checks path splitting and joining, the process error mode, the creation of folder trees and the
 * choice of folders to enter. Tables of cases drive the tests with many inputs, and the folder
 * tests make real folders through the platform layer and name them in a RemovedAtEnd object.
 * Messages shown to the user are collected and read with TakeUiCalls, which also empties the list,
 * so each reading covers just the calls made since the one before.
 */
#include "dataserver/foundation/PathName.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "platform/base/Directory.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/FileApi.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"
#include "platform/base/PathLayer.h"
#include "dataserver/foundation/TextBuffer.h"

using yrel::platform::TakeUiCalls;

// One path and the parts expected from it. The drive keeps its colon, the directory keeps its
// leading and closing separators and the extension keeps its dot, so the four parts placed one
// after another give the path again.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

class PathSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplitTest, SplitsIntoDriveDirectoryNameAndExtension) {
  const SplitCase& c = GetParam();
  CPathName path;
  ASSERT_TRUE(path.SetPath(c.path));
  ASSERT_TRUE(path.Split());
  EXPECT_STREQ(path.m_drive, c.drive);
  EXPECT_STREQ(path.m_dir, c.dir);
  EXPECT_STREQ(path.m_name, c.name);
  EXPECT_STREQ(path.m_ext, c.ext);
  // Split has to come first, because it fills the four parts that are joined here.
  ASSERT_TRUE(path.MakePath());
  EXPECT_STREQ(path.m_path, c.path);  // the parts join back to the path
}

// The last dot starts the extension, so "name.tar.gz" gives "name.tar" and ".gz". A dot in a
// folder name does not count: "C:\a.b\noext" has no extension. A closing separator leaves both
// name and extension empty.
INSTANTIATE_TEST_SUITE_P(Forms, PathSplitTest,
                         ::testing::Values(SplitCase{"C:\\Prog\\bin\\x.exe", "C:", "\\Prog\\bin\\", "x", ".exe"},
                                           SplitCase{"/home/user/image.lsm", "", "/home/user/", "image", ".lsm"},
                                           SplitCase{"C:\\a.b\\noext", "C:", "\\a.b\\", "noext", ""},
                                           SplitCase{"name.tar.gz", "", "", "name.tar", ".gz"},
                                           SplitCase{"D:\\folder\\", "D:", "\\folder\\", "", ""}));

TEST(PathName, RestoresTheErrorModeItChanged) {
  // The error mode belongs to the whole process, so the old value is kept and put back at the end
  // for the tests that follow.
  UINT before = SetErrorMode(0x4);
  {
    CPathName path;
    // Two changes in a row show that the object remembers the mode from before its first change.
    // Leaving the block must bring back 0x4, not the SEM_FAILCRITICALERRORS that the second call
    // replaced.
    path.SetErrorMode(SEM_FAILCRITICALERRORS);
    path.SetErrorMode(SEM_NOOPENFILEERRORBOX);
    // The second mode replaces the first one; the two flags are not combined.
    EXPECT_EQ(GetErrorMode(), SEM_NOOPENFILEERRORBOX);
  }
  EXPECT_EQ(GetErrorMode(), 0x4u);
  SetErrorMode(before);
}

TEST(PathName, ModuleAndCurrentDirectory) {
  CPathName path;
  ASSERT_TRUE(path.SetModulePath(nullptr));
  // Just a part of the path is compared, since the folder of the test program depends on where it
  // was built.
  EXPECT_NE(std::string(path.m_path).find("darvo_foundation_tests"), std::string::npos);
  ASSERT_TRUE(path.SetToCurrentDirectory());
  char current[4096];
  GetCurrentDirectoryA(sizeof(current), current);
  EXPECT_STREQ(path.m_path, current);
}

namespace {
bool IsFolder(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so without the first
  // comparison a missing path would pass as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
std::string CurrentDirectory() {
  char current[4096];
  GetCurrentDirectoryA(sizeof(current), current);
  return current;
}
}  // namespace

struct TreeCase {
  const char* path;
  const char* made;     // must be a folder after
  const char* notMade;  // must not exist after (null: none)
};

class DirectoryTreeTest : public ReportingTest, public ::testing::WithParamInterface<TreeCase> {
 protected:
  // As a fixture member this is built and destroyed once per table row, so folders made for one
  // path do not help the next.
  yrel::testing::RemovedAtEnd removed_{"C:\\a", "C:\\p", "C:\\x"};
};

// Whatever follows the last separator is taken as a file name and is not made: "C:\x\y" makes C:\x
// alone, while "C:\a\b\" makes both levels. Forward slashes separate folders as well.
TEST_P(DirectoryTreeTest, CreatesTheDirectoryPartOnly) {
  const TreeCase& c = GetParam();
  std::string before = CurrentDirectory();
  EXPECT_EQ(CreateDirectoryTree(c.path, FALSE), 1);
  EXPECT_TRUE(IsFolder(c.made));
  if (c.notMade) EXPECT_EQ(GetFileAttributesA(c.notMade), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(CurrentDirectory(), before);
  EXPECT_EQ(CreateDirectoryTree(c.path, FALSE), 1);  // existing folders succeed again
  EXPECT_TRUE(TakeUiCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, DirectoryTreeTest,
                         ::testing::Values(TreeCase{"C:\\a\\b\\file.txt", "C:\\a\\b", "C:\\a\\b\\file.txt"},
                                           TreeCase{"C:\\a\\b\\", "C:\\a\\b", nullptr},
                                           TreeCase{"C:/p/q/r/", "C:\\p\\q\\r", nullptr},
                                           TreeCase{"C:\\x\\y", "C:\\x", "C:\\x\\y"}));

// The second argument decides about the message alone; the result is 0 either way. The silent call
// comes first, so an unwanted message from it is not mistaken for the expected one.
TEST_F(ReportingTest, DirectoryTreeOnAMissingDriveReportsUnlessSilent) {
  EXPECT_EQ(CreateDirectoryTree("D:\\a\\b\\", TRUE), 0);
  EXPECT_TRUE(TakeUiCalls().empty());
  EXPECT_EQ(CreateDirectoryTree("D:\\a\\b\\", FALSE), 0);
  auto calls = TakeUiCalls();
  // One message for the whole path, although more than one level of it is missing.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Can not create directory \"D:\\a\\b\\\".");
}

TEST_F(ReportingTest, CreateDirectoryPathSilentOnAMissingDriveShowsNothing) {
  yrel::testing::RemovedAtEnd removed{"C:\\data"};
  EXPECT_FALSE(CreateDirectoryPath("D:\\a\\b\\", TRUE));
  EXPECT_TRUE(TakeUiCalls().empty());
  EXPECT_FALSE(CreateDirectoryPath("D:\\a\\b\\", FALSE));
  // A single message again, which also shows that the silent call before it left nothing behind.
  EXPECT_EQ(TakeUiCalls().size(), 1u);
  EXPECT_TRUE(CreateDirectoryPath("C:\\data\\new", FALSE));  // the last part is a file name
  EXPECT_TRUE(IsFolder("C:\\data"));
  EXPECT_FALSE(IsFolder("C:\\data\\new"));
}

TEST_F(ReportingTest, CreateDirectoryPathReportsTheCodesItIsGivenAndTheDataServersOtherwise) {
  // A library's own code (here one whose text tells it apart) and the data
  // server's 3225.
  const DirectoryMessages own{0x14000000u | 3238, 0x03000D1Du};
  yrel::testing::RemovedAtEnd removed{"C:\\own"};
  struct Case {
    BOOL silent;
    bool withOwn;
    const char* shown;  // null: nothing
  } cases[] = {{FALSE, true, "\"E:\\x\\\"\nUnable to read from render-property-file."},
               {TRUE, true, nullptr},
               {FALSE, false, "Can not create directory \"E:\\x\\\"."},
               {TRUE, false, nullptr}};
  // Each pass takes its own messages, so a row that expects none would fail on one left over from
  // the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.withOwn ? "own " : "data server ") + (c.silent ? "silent" : "shown"));
    // Without the third argument the function falls back to its default message codes, which gives
    // the "Can not create directory" text.
    EXPECT_FALSE(c.withOwn ? CreateDirectoryPath("E:\\x\\", c.silent, own) : CreateDirectoryPath("E:\\x\\", c.silent));
    auto calls = TakeUiCalls();
    if (!c.shown) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, c.shown);
    // The low four bits of a message box style hold the button set; the mask leaves out icon and
    // other flags.
    EXPECT_EQ(calls[0].style & 0xF, static_cast<UINT>(MB_OK));
  }
  // The closing separator makes "made" a folder of its own, and success shows no message even with
  // own codes given.
  EXPECT_TRUE(CreateDirectoryPath("C:\\own\\made\\", FALSE, own));
  EXPECT_TRUE(IsFolder("C:\\own\\made"));
  EXPECT_TRUE(TakeUiCalls().empty());
}

TEST(FolderTree, EnteringIsCheckedWithoutChangingTheCurrentDirectory) {
  yrel::testing::RemovedAtEnd removed{"C:\\enter"};
  std::string before = CurrentDirectory();
  ASSERT_TRUE(CreateFolderTree("C:\\enter\\here\\"));
  // A result of 1 means that the folder could be entered. The process stays where it was, which
  // the last line of the test confirms after all these calls.
  EXPECT_EQ(SetCurrentDirectoryPath("C:\\"), 1);
  EXPECT_EQ(SetCurrentDirectoryPath("C:\\enter\\here"), 1);
  EXPECT_TRUE(ChangeDirectoryPath("C:\\enter\\here\\"));
  EXPECT_EQ(SetCurrentDirectoryPath("C:\\enter\\missing"), 0);
  EXPECT_EQ(SetCurrentDirectoryPath(""), 0);
  EXPECT_FALSE(ChangeDirectoryPath("D:\\"));
  CPathName here;
  ASSERT_TRUE(here.SetPath("C:\\enter\\here"));
  EXPECT_TRUE(here.MakeCurrentDirectory());
  CPathName missing;
  ASSERT_TRUE(missing.SetPath("C:\\enter\\missing"));
  // Clearing the error first proves that the code read below was set by the failing call.
  SetLastError(0);
  EXPECT_FALSE(missing.MakeCurrentDirectory());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(CurrentDirectory(), before);
}

// The image files' dialogs start in a folder that is there: the start-in
// folder's IMAGES, else the program folder's Data, else the program folder,
// each named in the system's data form with backslashes only.
TEST(DefaultImageFolder, IsTheStartInFoldersImagesElseTheProgramFoldersDataElseTheProgramFolder) {
  yrel::testing::RemovedAtEnd removed{"C:\\Data", "C:\\startin"};
  ASSERT_TRUE(CreateFolderTree("C:\\startin\\"));
  std::string startIn;
  // chdir is a POSIX call and needs the host's form of the path, not the one with a drive letter.
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\startin", startIn));
  const std::string before = CurrentDirectory();
  ASSERT_EQ(chdir(startIn.c_str()), 0);  // the program started in that folder
  struct Step {
    const char* made;  // the folder made before the step (null: none)
    const char* folder;
  } steps[] = {{nullptr, "C:\\"}, {"C:\\Data\\", "C:\\Data"}, {"C:\\startin\\IMAGES\\", "C:\\startin\\IMAGES"}};
  for (const Step& step : steps) {
    if (step.made) ASSERT_TRUE(CreateFolderTree(step.made));
    char* folder = GetDefaultImageFolder();
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(folder, step.folder);
    EXPECT_TRUE(CanEnterFolder(folder)) << folder;
    // The caller owns the returned text and frees it in each pass.
    StrFree(&folder);
  }
  EXPECT_EQ(chdir(before.c_str()), 0);
}
