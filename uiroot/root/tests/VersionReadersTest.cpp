// The root's version texts come from the version block of its own module.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/base/Module.h"
#include "platform/base/VersionInfo.h"
#include "platform/testing/TestHome.h"
#include "uiroot/root/VersionReaders.h"

namespace frontis {
namespace {

// A value of this module's block as the platform reads it.
std::string BlockValue(const char* name) {
  char path[260] = {};
  const DWORD length = GetModuleFileNameA(YREL_THIS_MODULE(), path, sizeof path);
  // Each failing step answers a marker of its own, so a failed comparison shows how far the lookup
  // came.
  if (!length) return "<no path>";
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  std::string block(size, '\0');
  if (!size || !GetFileVersionInfoA(path, handle, size, block.data())) return "<no block>";
  LPVOID data = nullptr;
  UINT count = 0;
  // The path names one translation, 040904b0; a value stored only under another one comes back as
  // "<no value>".
  const std::string sub = std::string("\\StringFileInfo\\040904b0\\") + name;
  if (!VerQueryValueA(block.data(), sub.c_str(), &data, &count)) return "<no value>";
  // data points into block, so the text is copied into the returned string before block goes away.
  return static_cast<const char*>(data);
}

// One text object serves all the readers, so the later comparisons also need the earlier value to
// be replaced.
TEST(VersionReaders, EachReaderAnswersItsValueOfTheOwnVersionBlock) {
  CCommandText text;
  ASSERT_TRUE(ReadModuleFileName(text));
  char path[260] = {};
  GetModuleFileNameA(YREL_THIS_MODULE(), path, sizeof path);
  EXPECT_STREQ(text, path);
  ASSERT_TRUE(ReadProductVersion(text, false));
  EXPECT_EQ(std::string(text), BlockValue("ProductVersion"));
  ASSERT_TRUE(ReadFileVersion(text));
  EXPECT_EQ(std::string(text), BlockValue("FileVersion"));
  ASSERT_TRUE(ReadLegalCopyright(text));
  EXPECT_EQ(std::string(text), BlockValue("LegalCopyright"));
  EXPECT_NE(std::string(text).find("Copyright"), std::string::npos);
}

// With a product version of 7.0 and a description of Root the long form would read "7.0 Version
// Root".
TEST(VersionReaders, TheLongProductVersionNamesVersionAndTheDescription) {
  CCommandText text;
  ASSERT_TRUE(ReadProductVersion(text, true));
  EXPECT_EQ(std::string(text), BlockValue("ProductVersion") + " Version " + BlockValue("FileDescription"));
}

TEST(VersionReaders, AFileWithoutAVersionBlockOrAMissingValueGivesFalse) {
  // Two ways to have no block: an existing file of plain text, and a path that names no file.
  const std::string plain = yrel::testing::TestHome() + "/no-version-block.bin";
  FILE* file = std::fopen(plain.c_str(), "wb");
  ASSERT_TRUE(file);
  std::fputs("not a module", file);
  std::fclose(file);
  CCommandText text;
  for (const char* name : {"ProductVersion", "FileVersion", "LegalCopyright", "FileDescription"}) {
    EXPECT_FALSE(ReadVersionValue(plain.c_str(), name, text)) << name;
    EXPECT_FALSE(ReadVersionValue((plain + ".absent").c_str(), name, text)) << name;
  }
  CCommandText module;
  ASSERT_TRUE(ReadModuleFileName(module));
  // The module does have a version block, so false here comes from the missing name alone.
  EXPECT_FALSE(ReadVersionValue(module, "NoSuchValue", text));
  std::remove(plain.c_str());
}

}  // namespace
}  // namespace frontis
