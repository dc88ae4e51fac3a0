/*
 * Checks path splitting, joining and completing, and the folder calls, against Windows results.
 * The split and join tests are tables run in a loop, and a failed split names its input path. The
 * full-path and folder tests touch the host: drive C: stands for the program folder, so expected
 * values are built from ProgramFolder(). The folder test makes real folders there and removes them
 * again, so its steps depend on each other's order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/CrtPath.h"
#include "platform/base/Directory.h"
#include "platform/base/LastError.h"
#include "platform/base/ProgramFolder.h"

using namespace yrel::platform;

// Both slash kinds separate, and the directory keeps its last one. The extension starts at the
// last dot after that separator: "archive.tar.gz" gives ".gz", ".profile" is all extension, and
// the dot in "\\a.b\\c" belongs to the directory.
TEST(CrtPath, SplitPathFollowsTheWindowsRules) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\dir\\name.ext", "C:", "\\dir\\", "name", ".ext"},
      {"C:name", "C:", "", "name", ""},
      {"\\a.b\\c", "", "\\a.b\\", "c", ""},
      {"/home/user/archive.tar.gz", "", "/home/user/", "archive.tar", ".gz"},
      {"mixed/dir\\file.", "", "mixed/dir\\", "file", "."},
      {".profile", "", "", "", ".profile"},
      {"C:\\dir\\", "C:", "\\dir\\", "", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // Each buffer starts as "?" so that a part left unwritten fails, even where an empty string is
    // expected.
    char drive[_MAX_DRIVE] = "?", dir[_MAX_DIR] = "?", fname[_MAX_FNAME] = "?", ext[_MAX_EXT] = "?";
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
}

TEST(CrtPath, SplitPathSkipsNullPartsAndCutsLongOnes) {
  // The directory is 302 characters long; the expected result is its first _MAX_DIR - 1, which
  // leaves room for the terminator. The extension must still come out whole after the cut.
  std::string longDir = "\\" + std::string(300, 'd') + "\\";
  std::string path = "C:" + longDir + "n.e";
  char dir[_MAX_DIR];
  char ext[_MAX_EXT];
  _splitpath(path.c_str(), nullptr, dir, nullptr, ext);
  EXPECT_EQ(std::string(dir), longDir.substr(0, _MAX_DIR - 1));
  EXPECT_STREQ(ext, ".e");
}

// Missing punctuation is supplied: "c", "dir", "name", "ext" gain a colon, a backslash and a dot.
// A directory that already ends in a slash gains nothing.
TEST(CrtPath, MakePathJoinsParts) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
    const char* path;
  } cases[] = {
      {"C:", "\\dir\\", "name", ".ext", "C:\\dir\\name.ext"},
      {"c", "dir", "name", "ext", "c:dir\\name.ext"},
      {nullptr, "/posix/", "f", nullptr, "/posix/f"},
      {"", "", "f", "", "f"},
      {nullptr, nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // The old text shows that a call with all parts null still writes an empty string.
    char path[_MAX_PATH] = "garbage";
    _makepath(path, c.drive, c.dir, c.fname, c.ext);
    EXPECT_STREQ(path, c.path);
  }
}

TEST(CrtPath, FullPathIsPosixAndBounded) {
  char buffer[_MAX_PATH];
  ASSERT_TRUE(_fullpath(buffer, "C:\\a\\..\\b.txt", sizeof buffer));
  EXPECT_EQ(std::string(buffer), ProgramFolder() + "/b.txt");
  // With a null buffer the result is allocated, the size of 0 is no limit, and the caller must
  // free it.
  char* allocated = _fullpath(nullptr, "C:\\x", 0);
  ASSERT_TRUE(allocated);
  EXPECT_EQ(std::string(allocated), ProgramFolder() + "/x");
  free(allocated);
  char small[4];
  EXPECT_EQ(_fullpath(small, "C:\\x", sizeof small), nullptr);
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_TRUE(_fullpath(buffer, nullptr, sizeof buffer));
  EXPECT_STREQ(buffer, cwd);
}

TEST(Directory, FullPathNameReportsNeededSizeAndFilePart) {
  std::string expected = ProgramFolder() + "/dir/name.txt";
  // A call with no room returns the size including the terminator; a successful one returns the
  // length without it.
  EXPECT_EQ(GetFullPathNameA("C:\\dir\\name.txt", 0, nullptr, nullptr), expected.size() + 1);
  char buffer[_MAX_PATH * 4];
  char* part = nullptr;
  EXPECT_EQ(GetFullPathNameA("C:\\dir\\name.txt", sizeof buffer, buffer, &part), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_STREQ(part, "name.txt");
  // The 5 extra characters are "/dir/". A path ending in a slash has no file part, so the pointer,
  // set by the call before, must become null.
  EXPECT_EQ(GetFullPathNameA("C:\\dir\\", sizeof buffer, buffer, &part), ProgramFolder().size() + 5);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(GetFullPathNameA("Q:\\x", sizeof buffer, buffer, &part), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Directory, CreateAndRemoveReportWindowsErrors) {
  EXPECT_TRUE(CreateDirectoryA("C:\\Made", nullptr));
  EXPECT_FALSE(CreateDirectoryA("C:\\made", nullptr)) << "the name exists in another case";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA("C:\\missing\\child", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(CreateDirectoryA("C:\\MADE\\child", nullptr));
  // The child was made through "MADE" but lies in the same folder, so the parent cannot go before
  // it.
  EXPECT_FALSE(RemoveDirectoryA("C:\\made"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(RemoveDirectoryA("C:\\made\\CHILD"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\made"));
  EXPECT_FALSE(RemoveDirectoryA("C:\\made"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
