// A server's type library found for its module, as its registration finds
// it: in the module, or in the ".tlb" beside it; registered under the file
// it came from with that file's folder as help directory, and removed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/TypeLibraryFile.h"
#include "platform/registry/Registry.h"

namespace {

const char kText[] =
    "library TESTLib\n"
    "uuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\n"
    "version 1.12\n"
    "lcid 0x407\n";
// The registry path writes version numbers in hexadecimal without a prefix, so "version 1.12" in
// kText is found under "1.c" and "lcid 0x407" under "407".
const std::string kVersionKey = "TypeLib\\{5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\\1.c";

std::string ReadDefault(const std::string& key) {
  std::string value;
  return yrel::com::ReadClassesRootDefault(key, &value) ? value : "<none>";
}

class TypeLibraryFile : public ::testing::Test {
 protected:
  TypeLibraryFile() {
    std::string name = (std::filesystem::path(::testing::TempDir()) / "typelib_XXXXXX").string();
    // mkdtemp replaces the X's inside name itself, so folder must be taken from name afterwards.
    // ADD_FAILURE is used because gtest's fatal assertions return from the function, which a
    // constructor doesn't allow.
    if (!::mkdtemp(name.data())) ADD_FAILURE() << "no temporary folder";
    folder = name;
  }
  ~TypeLibraryFile() override { std::filesystem::remove_all(folder); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder / name).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller hands the path to the code under test.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path folder;
};

TEST_F(TypeLibraryFile, AModuleWithoutALibraryRegistersTheOneBesideIt) {
  // The last extension is replaced by ".tlb", or added if there is none: "server.1.dll" must lead
  // to "server.1.tlb", not to "server.tlb".
  struct Case {
    const char* module;
    const char* library;
  } cases[] = {{"server.so", "server.tlb"}, {"server", "server.tlb"}, {"server.1.dll", "server.1.tlb"}};
  for (const Case& c : cases) {
    // The literal is split after \x7f because a hex escape takes as many hex digits as follow, and
    // the E would be read as one.
    const std::string module = Write(c.module, "\x7f" "ELF not a library of ours");
    const std::string library = Write(c.library, kText);
    ASSERT_EQ(yrel::com::RegisterModuleTypeLibrary(module.c_str()), S_OK) << c.module;
    EXPECT_EQ(ReadDefault(kVersionKey), "TESTLib") << c.module;
    EXPECT_EQ(ReadDefault(kVersionKey + "\\407\\win32"), library) << c.module;
    EXPECT_EQ(ReadDefault(kVersionKey + "\\HELPDIR"), folder.string() + "/") << c.module;
    EXPECT_EQ(yrel::com::UnregisterModuleTypeLibrary(module.c_str()), S_OK) << c.module;
    EXPECT_EQ(ReadDefault(kVersionKey), "<none>") << c.module;
    // Removed so that the next case can't pick up this one's library.
    std::filesystem::remove(library);
  }
}

TEST_F(TypeLibraryFile, WithoutALibraryNothingIsRegisteredAndNothingRemoved) {
  const std::string module = Write("lonely.so", "no library");
  EXPECT_EQ(yrel::com::RegisterModuleTypeLibrary(module.c_str()), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(ReadDefault(kVersionKey), "<none>");
  // Another server's registration of the same library stays.
  const std::string other = Write("other.tlb", kText);
  // The path of a ".tlb" is accepted directly, as a file that itself holds the library.
  ASSERT_EQ(yrel::com::RegisterModuleTypeLibrary(other.c_str()), S_OK);
  // Finding no library to unregister counts as success, and must leave the key written for
  // other.tlb alone.
  EXPECT_EQ(yrel::com::UnregisterModuleTypeLibrary(module.c_str()), S_OK);
  EXPECT_EQ(ReadDefault(kVersionKey), "TESTLib");
  EXPECT_EQ(yrel::com::UnregisterModuleTypeLibrary(other.c_str()), S_OK);
}

TEST(TypeLibraryText, TheLibraryStatementIsReadWholeOrNotAtAll) {
  yrel::com::LoadedTypeLibrary library;
  ASSERT_TRUE(yrel::com::ParseTypeLibraryText(kText, &library));
  EXPECT_EQ(library.name, "TESTLib");
  EXPECT_STREQ(library.id.name, "TESTLib");
  EXPECT_EQ(library.id.major, 1);
  EXPECT_EQ(library.id.minor, 12);
  EXPECT_EQ(library.id.locale, 0x407u);
  // Parses into the same object on purpose: the 0x407 of the first parse must be reset to 0 when
  // the text has no lcid line. The blank line is skipped.
  ASSERT_TRUE(yrel::com::ParseTypeLibraryText("library N\n\nuuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\nversion 2.0\n",
                                              &library));
  EXPECT_EQ(library.id.locale, 0u) << "a neutral library";
  // Besides the cases marked below, a uuid without braces, an unknown statement and a second word
  // after the name are refused.
  const char* refused[] = {
      "uuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\nversion 1.0\n",               // no name
      "library N\nversion 1.0\n",                                                   // no uuid
      "library N\nuuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\n",                   // no version
      "library N\nuuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\nversion 1\n",        // no minor
      "library N\nuuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\nversion 70000.0\n",  // past 16 bits
      "library N\nuuid 5D1E4A30\nversion 1.0\n",
      "library N\nuuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\nversion 1.0\nhelpfile x\n",
      "library N M\nuuid {5D1E4A30-7C21-4E0B-9A41-112B603C7D30}\nversion 1.0\n",
      "\x7f" "ELF\x02\x01\x01",
  };
  for (const char* text : refused) EXPECT_FALSE(yrel::com::ParseTypeLibraryText(text, &library)) << text;
}

}  // namespace
