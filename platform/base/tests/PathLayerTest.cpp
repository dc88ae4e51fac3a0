#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/ConfinedPath.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/testing/TestHome.h"

using namespace yrel::platform;
namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

std::string Home() { return ProgramFolder(); }

}  // namespace

TEST(ProgramFolder, IsTheTestHomeAndExists) {
  char real[PATH_MAX];
  ASSERT_TRUE(realpath(yrel::testing::TestHome().c_str(), real));
  EXPECT_EQ(ProgramFolder(), real);
  EXPECT_TRUE(fs::is_directory(ProgramFolder()));
}

TEST(PathLayer, TranslatesWindowsFormsLexically) {
  struct Case {
    const char* path;
    std::string posix;
  } cases[] = {
      {"C:\\GUIDED\\Guided.mdb", Home() + "/GUIDED/Guided.mdb"},
      {"c:/bin\\PH1.POS", Home() + "/bin/PH1.POS"},
      {"C:bin\\x", Home() + "/bin/x"},
      {"C:\\", Home()},
      {"C:\\..\\..\\etc\\passwd", Home() + "/etc/passwd"},
      {"C:\\a\\.\\b\\..\\c", Home() + "/a/c"},
      {"C:\\a\\\\b\\", Home() + "/a/b"},
      {"C:\\name.txt. . ", Home() + "/name.txt"},
      {"\\\\?\\C:\\x", Home() + "/x"},
      {"/usr/lib/../share", "/usr/share"},
      {"\\usr\\share", "/usr/share"},
      {"/..", "/"},
  };
  for (const auto& c : cases) {
    std::string posix;
    ASSERT_TRUE(TranslatePath(c.path, posix)) << c.path;
    EXPECT_EQ(posix, c.posix) << c.path;
  }
}

TEST(PathLayer, DataPathsNameTheProgramFolderAsDriveCAndTranslateBack) {
  struct Case {
    std::string posix;
    const char* data;
  } cases[] = {
      {Home(), "C:\\"},
      {Home() + "/fcs/run", "C:\\fcs\\run"},
      {Home() + "x/y", nullptr},  // a sibling whose name begins like the folder
      {"/tmp/a b/c", "\\tmp\\a b\\c"},
      {"/", "\\"},
  };
  for (const auto& c : cases) {
    const std::string data = ToDataPath(c.posix);
    if (c.data) EXPECT_EQ(data, c.data) << c.posix;
    else EXPECT_EQ(data.rfind("C:", 0), std::string::npos) << data;
    std::string back;
    ASSERT_TRUE(TranslatePath(data.c_str(), back)) << data;
    EXPECT_EQ(back, c.posix) << data;
  }
}

TEST(PathLayer, RelativePathsStartAtTheCurrentDirectory) {
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  std::string posix;
  ASSERT_TRUE(TranslatePath("sub\\file.txt", posix));
  EXPECT_EQ(posix, std::string(cwd) + "/sub/file.txt");
}

TEST(PathLayer, RefusesPathsThatNameNothingHere) {
  struct Case {
    const char* path;
    DWORD error;
  } cases[] = {
      {"", ERROR_PATH_NOT_FOUND},
      {"D:\\data\\x", ERROR_PATH_NOT_FOUND},
      {"\\\\server\\share\\x", ERROR_BAD_NETPATH},
      {"//server/share", ERROR_BAD_NETPATH},
      {"C:\\a<b", ERROR_INVALID_NAME},
      {"C:\\a|b", ERROR_INVALID_NAME},
      {"C:\\file.txt:stream", ERROR_INVALID_NAME},
      {"C:\\wild*.txt", ERROR_INVALID_NAME},
      {"C:\\...\\x", ERROR_INVALID_NAME},
      {"C:\\tab\there", ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    std::string posix = "untouched";
    SetLastError(0);
    EXPECT_FALSE(TranslatePath(c.path, posix)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    EXPECT_EQ(posix, "untouched");
  }
  std::string posix;
  EXPECT_FALSE(TranslatePath(nullptr, posix));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(PathLayer, FindsNamesWhateverTheirCase) {
  Touch(Home() + "/GUIDED/Guided.mdb");
  Touch(Home() + "/DyeDatabase/dye.mdb");
  std::string posix;
  ASSERT_TRUE(ToPosixPath("C:\\guided\\GUIDED.MDB", posix));
  EXPECT_EQ(posix, Home() + "/GUIDED/Guided.mdb");
  ASSERT_TRUE(ToPosixPath("C:\\DYEDATABASE\\new.mdb", posix));
  EXPECT_EQ(posix, Home() + "/DyeDatabase/new.mdb") << "a missing name keeps the caller's case";
  ASSERT_TRUE(ToPosixPath("C:\\nowhere\\GUIDED\\x", posix));
  EXPECT_EQ(posix, Home() + "/nowhere/GUIDED/x");
}

TEST(PathLayer, ExactNameWinsOverOtherCases) {
  Touch(Home() + "/case/readme");
  Touch(Home() + "/case/README");
  Touch(Home() + "/case/ReadMe");
  std::string posix;
  ASSERT_TRUE(ToPosixPath("C:\\case\\ReadMe", posix));
  EXPECT_EQ(posix, Home() + "/case/ReadMe");
  ASSERT_TRUE(ToPosixPath("C:\\case\\rEADME", posix));
  EXPECT_EQ(posix, Home() + "/case/README") << "the first in byte order";
}

TEST(PathLayer, FoldsCaseBeyondAscii) {
  Touch(Home() + "/\xC3\x84rger/\xC3\xA9t\xC3\xA9.txt");  // "Ärger/été.txt"
  std::string posix;
  ASSERT_TRUE(ToPosixPath("C:\\\xC3\xA4RGER\\\xC3\x89T\xC3\x89.TXT", posix));  // "äRGER\ÉTÉ.TXT"
  EXPECT_EQ(posix, Home() + "/\xC3\x84rger/\xC3\xA9t\xC3\xA9.txt");
}

TEST(PathLayer, MissingFileAndMissingFolderAreToldApart) {
  fs::create_directories(Home() + "/there");
  EXPECT_EQ(NotFoundError(Home() + "/there/missing"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(NotFoundError(Home() + "/gone/missing"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(ConfinedPath, RefusesHostileNames) {
  fs::create_directories(Home() + "/data/inner");
  fs::create_directories(Home() + "/outside");
  fs::create_symlink(Home() + "/outside", Home() + "/data/link");
  fs::create_symlink("/etc/passwd", Home() + "/data/passwd");
  fs::create_symlink(Home() + "/outside/new", Home() + "/data/dangling");
  struct Case {
    std::string name;
    DWORD error;
  } cases[] = {
      {"..\\..\\etc\\passwd", ERROR_INVALID_NAME},
      {"inner\\..\\..\\outside\\x", ERROR_INVALID_NAME},
      {"../outside/x", ERROR_INVALID_NAME},
      {"C:\\..", ERROR_INVALID_NAME},
      {"C:x", ERROR_INVALID_NAME},
      {"\\etc\\passwd", ERROR_INVALID_NAME},
      {"/etc/passwd", ERROR_INVALID_NAME},
      {"\\\\server\\share\\x", ERROR_INVALID_NAME},
      {"\\\\.\\KQVBUFFER", ERROR_INVALID_NAME},
      {std::string("ok\0../../x", 10), ERROR_INVALID_NAME},
      {"NUL", ERROR_INVALID_NAME},
      {"inner\\con.txt", ERROR_INVALID_NAME},
      {"LPT1", ERROR_INVALID_NAME},
      {"file.txt:secret", ERROR_INVALID_NAME},
      {"...\\x", ERROR_INVALID_NAME},
      {"", ERROR_INVALID_NAME},
      {"link\\x", ERROR_ACCESS_DENIED},
      {"LINK\\x", ERROR_ACCESS_DENIED},
      {"passwd", ERROR_ACCESS_DENIED},
      {"dangling", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    std::string posix = "untouched";
    SetLastError(0);
    EXPECT_FALSE(ConfinePath("C:\\data", c.name, posix)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    EXPECT_EQ(posix, "untouched") << c.name;
  }
}

TEST(ConfinedPath, AcceptsNamesInsideTheFolder) {
  // A folder of its own: the refusals above made a lowercase "inner".
  Touch(Home() + "/inside/Inner/PH1.POS");
  fs::create_symlink(Home() + "/inside/Inner", Home() + "/inside/alias");
  struct Case {
    const char* name;
    std::string posix;
  } cases[] = {
      {"inner\\ph1.pos", Home() + "/inside/Inner/PH1.POS"},
      {"new.txt", Home() + "/inside/new.txt"},
      {"Inner/./PH2.POS", Home() + "/inside/Inner/PH2.POS"},
      {"alias\\PH1.POS", Home() + "/inside/alias/PH1.POS"},
      {"con tact.txt", Home() + "/inside/con tact.txt"},
      {"COM0", Home() + "/inside/COM0"},
  };
  for (const auto& c : cases) {
    std::string posix;
    ASSERT_TRUE(ConfinePath((Home() + "/inside").c_str(), c.name, posix)) << c.name;
    EXPECT_EQ(posix, c.posix) << c.name;
  }
}
