/*
 * Reads strings, binary resources, version blocks and message tables from two modules, the running
 * program and a probe module, and compares them with known contents. The helpers at the top turn
 * each multi-call lookup into one string, with a marker text where a lookup fails, so that most
 * checks can be rows of a table. Lookups go through a module handle, except for version data,
 * which goes through the path of the module's file. Several rows ask one module for something only
 * the other has, which shows that a search does not spill over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/FormatMessage.h"
#include "platform/base/LastError.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/base/VersionInfo.h"
#include "platform/base/tests/TestResourceIds.h"

extern "C" HMODULE ResourceProbeModule();

namespace {

// Returns just the characters LoadString reports, so a missing id gives an empty string. The size
// includes the NUL: with 11, the twenty characters of IDS_LONG are cut to ten.
std::string Load(HMODULE module, UINT id, int size = 256) {
  std::string buffer(size, '\0');
  int length = LoadString(module, id, buffer.data(), size);
  return buffer.substr(0, length);
}

std::string VersionText(const char* file, const char* subBlock) {
  // Starts at a nonzero value so that the check below proves the call itself stored zero, even for
  // a file with no block.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSize(file, &handle);
  EXPECT_EQ(handle, 0u);
  if (size == 0) return "<no block>";
  std::string block(size, '\0');
  if (!GetFileVersionInfo(file, 0, size, block.data())) return "<unreadable>";
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValue(block.data(), subBlock, &value, &length)) return "<missing>";
  // The value has to lie inside the block, since VerQueryValue hands out a pointer into it and not
  // a separate buffer. The result is therefore copied to a string before the block goes out of
  // scope.
  EXPECT_GE(static_cast<char*>(value), block.data());
  EXPECT_LE(static_cast<char*>(value) + length, block.data() + size);
  // For text values the length counts the NUL, which is dropped here. The test for zero keeps the
  // unsigned subtraction from wrapping.
  return std::string(static_cast<char*>(value), length ? length - 1 : 0);
}

std::string ModulePath(HMODULE module) {
  char path[4096];
  DWORD length = GetModuleFileName(module, path, sizeof path);
  return std::string(path, length);
}

}  // namespace

TEST(Resources, EachModuleHasItsOwnStringTable) {
  HMODULE probe = ResourceProbeModule();
  ASSERT_NE(probe, nullptr);
  // If the probe shared the program's handle, the rows below could not tell the two string tables
  // apart.
  ASSERT_NE(probe, GetModuleHandle(nullptr));
  struct Case {
    HMODULE module;
    UINT id;
    const char* text;
  };
  // A null module means the program, so the first two rows agree. 0x10000 + 102 is 0x10066, whose
  // low 16 bits are 0x66, or 102 again. The probe has no IDS_UNIT and answers with nothing; it
  // does not fall back to the program's text.
  const Case cases[] = {
      {nullptr, IDS_RENDERING, "Rendering"},
      {GetModuleHandle(nullptr), IDS_RENDERING, "Rendering"},
      {probe, IDS_RENDERING, "Probe rendering"},
      {nullptr, IDS_UNIT, "5 µm is \"small\"\tand\nnear"},
      {nullptr, IDS_LONG, "0123456789abcdefghij"},
      {nullptr, 0x10000 + IDS_UNIT, "5 µm is \"small\"\tand\nnear"},  // only the low 16 bits count
      {probe, IDS_UNIT, ""},
      {nullptr, 999, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.module, c.id), c.text) << c.id;
  // A cut text fills the buffer exactly, so callers know to grow it.
  EXPECT_EQ(Load(nullptr, IDS_LONG, 11), "0123456789");
}

TEST(Resources, BinaryResourcesAreFoundByNumberOrNameAndType) {
  HRSRC table = FindResource(nullptr, MAKEINTRESOURCE(IDR_TABLE), RT_RCDATA);
  ASSERT_NE(table, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, table)));
  const unsigned char expected[] = {'a', 'b', 0x02, 0x01, 7, 0, 0, 0};
  // The size is asserted first so that memcmp can't read past the end of a shorter resource.
  ASSERT_EQ(SizeofResource(nullptr, table), sizeof expected);
  EXPECT_EQ(memcmp(bytes, expected, sizeof expected), 0);

  // A bitmap resource drops the file header; the info header comes first.
  HRSRC dot = FindResource(nullptr, "#201", RT_BITMAP);
  ASSERT_NE(dot, nullptr);
  // "#201" is the text form of the number 201, which is IDB_DOT. The 44 bytes are the 40-byte info
  // header and four more; the header begins with its own size, hence the 40 in the first byte.
  EXPECT_EQ(SizeofResource(nullptr, dot), 44u);
  EXPECT_EQ(static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, dot)))[0], 40);
  EXPECT_NE(FindResource(nullptr, "Palette", "palette"), nullptr);

  HRSRC about = FindResource(nullptr, MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
  ASSERT_NE(about, nullptr);
  // The dialog is stored as script text, not as a binary template. SizeofResource gives the
  // length, so no NUL is needed at its end. In the text the names are already numbers: 300 for
  // IDD_ABOUT and 1001 for IDC_TEXT, which is defined as 1000 + 1.
  std::string script(static_cast<const char*>(LockResource(LoadResource(nullptr, about))), SizeofResource(nullptr, about));
  EXPECT_EQ(script.rfind("300 DIALOGEX", 0), 0u) << script;
  EXPECT_NE(script.find("LTEXT \"Yrel\", 1001, 5"), std::string::npos) << script;

  // The two errors tell how far the search got. Bitmaps exist but none is numbered 200, so the
  // name is missing; there are no icons at all, so the type is missing.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDR_TABLE), RT_BITMAP), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(1), RT_ICON), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(FindResource(ResourceProbeModule(), MAKEINTRESOURCE(IDR_TABLE), RT_RCDATA), nullptr);
}

TEST(Resources, VersionBlocksAreReadPerModuleFile) {
  // The rows below hold references to these two strings, so they have to outlive the table.
  const std::string self = ModulePath(nullptr), probe = ModulePath(ResourceProbeModule());
  struct Case {
    const std::string& file;
    const char* subBlock;
    const char* value;
  };
  // Either slash works as separator, and the hex digits of the block name match in either case.
  // The probe keeps its strings under 000004b0, so asking it for 040904b0 finds nothing.
  const Case cases[] = {
      {self, "\\StringFileInfo\\040904b0\\FileVersion", "4, 2, 0, 12"},
      {self, "\\StringFileInfo\\040904B0\\FileDescription", "Base layer tests"},
      {self, "/StringFileInfo/040904b0/LegalCopyright", "Copyright © 2026"},
      {self, "\\StringFileInfo\\040904b0\\Comments", "<missing>"},
      {probe, "\\StringFileInfo\\000004b0\\FileVersion", "1.0.0.3"},
      {probe, "\\StringFileInfo\\040904b0\\FileVersion", "<missing>"},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionText(c.file.c_str(), c.subBlock), c.value) << c.subBlock;

  DWORD size = GetFileVersionInfoSize(self.c_str(), nullptr);
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfo(self.c_str(), 0, size, block.data()));
  void* value = nullptr;
  UINT length = 0;
  // The root path gives the fixed binary part, not text, so VersionText and its NUL handling don't
  // fit here.
  ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed->dwFileVersionMS, (4u << 16) | 2u);
  EXPECT_EQ(fixed->dwFileVersionLS, 12u);
  EXPECT_EQ(fixed->dwFileType, VFT_APP);
  ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  // The low word is the language 0x0409 and the high word the code page 0x04B0. The block name
  // 040904b0 writes them the other way round, language first.
  EXPECT_EQ(*static_cast<const DWORD*>(value), 0x04B00409u);

  EXPECT_EQ(GetFileVersionInfoSize("/no/such/file.dll", nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Resources, FormatMessageReadsTheMessageTableOfTheModuleItIsGiven) {
  HMODULE probe = ResourceProbeModule();
  ASSERT_NE(probe, nullptr);
  auto format = [](DWORD flags, HMODULE module, DWORD id, const char* insert = nullptr) {
    char text[128] = {};
    // With the array flag, FormatMessage takes a pointer to pointer-sized values through its
    // va_list parameter, hence the cast below. Without an insert neither the flag nor the array is
    // passed.
    DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(insert)};
    if (insert) flags |= FORMAT_MESSAGE_ARGUMENT_ARRAY;
    DWORD length = FormatMessage(flags, module, id, 0, text, sizeof text,
                                 insert ? reinterpret_cast<va_list*>(arguments) : nullptr);
    return length == 0 ? "<none " + std::to_string(GetLastError()) + ">" : std::string(text, length);
  };
  const std::string missing = "<none " + std::to_string(ERROR_MR_MID_NOT_FOUND) + ">";
  // The table has gaps: 0xF003 lies between two blocks and 0xF006 after the last one, and both
  // must fail instead of giving a neighbour's text. With both source flags set, an id the module
  // lacks is looked up among the system messages.
  struct Case {
    DWORD flags;
    HMODULE module;
    DWORD id;
    const char* insert;
    std::string expected;
  } cases[] = {
      {FORMAT_MESSAGE_FROM_HMODULE, probe, 0xF001, nullptr, "fatal error"},
      {FORMAT_MESSAGE_FROM_HMODULE, probe, 0xF002, "z", "Axis z is out of range"},
      {FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, probe, 0xF002, nullptr, "Axis %1 is out of range"},
      {FORMAT_MESSAGE_FROM_HMODULE, probe, 0xF004, nullptr, "trailing blank "},  // second block
      {FORMAT_MESSAGE_FROM_HMODULE, probe, 0xF005, nullptr, "oddly long"},
      {FORMAT_MESSAGE_FROM_HMODULE, probe, 0xF003, nullptr, missing},            // between the blocks
      {FORMAT_MESSAGE_FROM_HMODULE, probe, 0xF006, nullptr, missing},
      {FORMAT_MESSAGE_FROM_HMODULE, nullptr, 0xF001, nullptr, missing},          // the program has no table
      {FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM, probe, ERROR_FILE_NOT_FOUND, nullptr,
       "The system cannot find the file specified.\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format(c.flags, c.module, c.id, c.insert), c.expected) << std::hex << c.id;
}
