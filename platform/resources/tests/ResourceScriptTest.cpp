// The resource compiler refuses scripts it cannot compile soundly, with the
// file and line that say why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/ResourceScript.h"

namespace {

// Gives each test a temporary folder named after the test, so that scripts of the same name, such
// as main.rc, do not meet; the folder goes with its contents when the test ends.
class ResourceScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the parser opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path folder_;
};

// Covers cycles of one and of two files. The header two.h names its partner as "./one.h", so the
// path comes back in another spelling than the one it was first included by.
TEST_F(ResourceScriptTest, IncludeCyclesAreRefusedNamingTheFile) {
  struct Case { const char* name; const char* script; } cases[] = {
      {"a script including itself", "#include \"self.rc\"\n"},
      {"a header including itself", "#include \"loop.h\"\n"},
      {"two headers including each other", "#include \"one.h\"\n"},
  };
  Write("self.rc", "#include \"self.rc\"\n");
  Write("loop.h", "#define A 1\n#include \"loop.h\"\n");
  Write("one.h", "#include \"two.h\"\n");
  Write("two.h", "#include \"./one.h\"\n");
  for (const Case& c : cases) {
    // The first case must be parsed as self.rc itself; written to main.rc, the script would
    // include self.rc from outside and the cycle would no longer begin at the script.
    const std::string path = c.script == std::string("#include \"self.rc\"\n") ? (folder_ / "self.rc").string()
                                                                              : Write("main.rc", c.script);
    yrel::resources::Script script;
    std::string error;
    EXPECT_FALSE(yrel::resources::ParseScript(path, script, error)) << c.name;
    EXPECT_NE(error.find("includes itself"), std::string::npos) << c.name << ": " << error;
  }
}

// The first inclusion has ended before the second begins, so the file is repeated but not nested.
// The test also needs a #define repeated with the same value to be accepted.
TEST_F(ResourceScriptTest, AHeaderIncludedTwiceInARowIsNoCycle) {
  Write("ids.h", "#define IDS_ONE 101\n");
  const std::string path = Write("main.rc",
                                 "#include \"ids.h\"\n#include \"ids.h\"\n"
                                 "STRINGTABLE\nBEGIN\n  IDS_ONE \"one\"\nEND\n");
  yrel::resources::Script script;
  std::string error;
  EXPECT_TRUE(yrel::resources::ParseScript(path, script, error)) << error;
}

TEST_F(ResourceScriptTest, ABitmapThatIsNotWholeIsRefused) {
  // A file header whose pixels begin at byte 4, inside the header itself.
  std::string bad = "BM";
  bad += std::string(8, '\0');
  // The length is given because a constructor without it would stop at the first zero and append
  // one byte. The field lands at offset 2 + 8 = 10, where a bitmap file header keeps the start of
  // its pixels; that header is 14 bytes long, so 4 points inside it.
  bad += std::string("\x04\0\0\0", 4);
  bad += std::string(40, '\0');
  Write("bad.bmp", bad);
  const std::string path = Write("main.rc", "1 BITMAP \"bad.bmp\"\n");
  yrel::resources::Script script;
  std::string error;
  EXPECT_FALSE(yrel::resources::ParseScript(path, script, error));
  EXPECT_NE(error.find("bad.bmp is not a whole bitmap"), std::string::npos) << error;
  // The error must also give the place in the script that names the bitmap, not only the bitmap
  // file.
  EXPECT_NE(error.find("main.rc:1"), std::string::npos) << error;
}

}  // namespace

namespace {

// Octal 265 and hexadecimal B5 are both 181, the micro sign in Windows-1252, which takes the two
// bytes C2 B5 in UTF-8. The hexadecimal escape ends at the "m", which is no hexadecimal digit.
// Octal 101 is 65, the letter A, and stays one byte.
TEST_F(ResourceScriptTest, AStringsByteEscapesAreWindows1252CharactersKeptInUtf8) {
  const std::string path =
      Write("texts.rc", "STRINGTABLE\nBEGIN\n  1, \"XY step [\\265m]\"\n  2, \"5 \\xB5m\\tnext\"\n  3, \"plain \\101\"\nEND\n");
  yrel::resources::Script script;
  std::string error;
  ASSERT_TRUE(yrel::resources::ParseScript(path, script, error)) << error;
  // Each string of the table becomes a resource of its own, here in script order; the assertion
  // stops the test before a missing one is indexed.
  ASSERT_EQ(script.resources.size(), 3u);
  EXPECT_EQ(script.resources[0].data, "XY step [\xC2\xB5m]");
  EXPECT_EQ(script.resources[1].data, "5 \xC2\xB5m\tnext");
  EXPECT_EQ(script.resources[2].data, "plain A");
}

}  // namespace

namespace {

TEST_F(ResourceScriptTest, AMessageTableGivingAnIdTwiceIsRefused) {
  const std::string path = Write("main.rc", "1 MESSAGETABLE\nBEGIN\n  0xF001 \"one\"\n  61441 \"two\"\nEND\n");
  yrel::resources::Script script;
  std::string error;
  EXPECT_FALSE(yrel::resources::ParseScript(path, script, error));
  EXPECT_NE(error.find("main.rc:4: message id given twice"), std::string::npos) << error;
}

}  // namespace
