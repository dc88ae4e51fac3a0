/*
 * Checks the process-wide string table, which maps LONG identifiers to texts: parsing entry lines,
 * saving and loading files, and the lookups and formatting that CSafeString builds on it. Entries
 * outlive the test that set them, so a text left behind by one test can affect another that
 * compares the whole table. Tests that provoke errors clear the recorded error before they end.
 */
#include "dataserver/foundation/StringTable.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/testing/FileBytes.h"
#include "platform/com/HResult.h"

namespace {

// A failed lookup is recorded with its identifier in hexadecimal, and the caller then compares
// against whatever the text holds.
std::string Text(LONG id) {
  CSafeString text;
  EXPECT_EQ(CStringTable::Instance().LookupString(id, text), S_OK) << std::hex << id;
  return std::string(text);
}

using yrel::testing::ReadFileBytes;
using yrel::testing::WriteFileBytes;

class StringTableTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    RenderLibraryModuleStart(nullptr, nullptr);
  }
  CStringTable& table = CStringTable::Instance();
};

// The name becomes part of the gtest name, so it has to be unique and made of letters, digits or
// underscores.
struct ParseCase {
  const char* name;
  const char* file;
  LONG id;
  std::string text;
};

class ParseTest : public StringTableTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, EntryLinesSetTheirTexts) {
  ASSERT_EQ(table.ParseStringTableText(GetParam().file), S_OK);
  EXPECT_EQ(Text(GetParam().id), GetParam().text);
}

// 1376258 is 0x150002 in decimal, and that case also shows that stray text before the bracket and
// after the number is skipped. Unquoted text is trimmed at both ends, neighbouring quoted pieces
// are joined with nothing between them, and a backslash at a line end turns the break into one
// blank. An entry may follow a block comment on the same line.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTest,
    ::testing::Values(
        ParseCase{"Hexadecimal", "[YREL_0x00150001] = \"Volume\"", 0x00150001, "Volume"},
        ParseCase{"Decimal", "x [YREL_1376258 y = \"Light\"", 0x00150002, "Light"},
        ParseCase{"Unquoted", "[YREL_0x150003]=  plain text  ", 0x00150003, "plain text"},
        ParseCase{"JoinedPieces", "[YREL_0x150004] = \"ab\" \"cd\"", 0x00150004, "abcd"},
        ParseCase{"DoubledQuote", "[YREL_0x150005] = \"a\"\"b\"", 0x00150005, "a\"b"},
        ParseCase{"Escapes", "[YREL_0x150006] = \"t\\tn\\n\\\\\\?\"", 0x00150006, "t\tn\n\\?"},
        ParseCase{"Continued", "[YREL_0x150007] = \"first\\\r\nsecond\"   \r\n", 0x00150007, "first second"},
        ParseCase{"Comments", "// [YREL_0x150008] = \"no\"\n/* [YREL_0x150008] = \"no\" */[YREL_0x150008] = \"yes\"",
                  0x00150008, "yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringTableTest, ASyntaxErrorNamesItsLineAndChangesNoEntry) {
  ASSERT_EQ(table.SetString(0x150011, "before"), S_OK);
  const char* file = "/* a\nb */\n[YREL_0x150011] = \"changed\"\n[YREL_0x150012] = \"bad\\q\"\n[YREL_0x150013] = \"no\"";
  EXPECT_EQ(table.ParseStringTableText(file), static_cast<HRESULT>(0x80100008));
  HRESULT code = 0;
  CSafeString text;
  ASSERT_TRUE(TakeRecordedError(&code, &text));
  EXPECT_STREQ(text, "Syntax error in line 4");
  EXPECT_EQ(Text(0x150011), "before");
  CSafeString absent;
  for (LONG id : {0x150012, 0x150013}) EXPECT_NE(table.LookupString(id, absent), S_OK);
  ClearRecordedError();
}

TEST_F(StringTableTest, TheAnsiFileIsWindows1252) {
  yrel::testing::RemovedAtEnd removed{"C:\\ansi.txt"};
  // In UTF-8 these signs take two bytes each, C2 B5 and C2 AE; in the file they are the single
  // bytes B5 and AE. Loading has to turn them back.
  ASSERT_EQ(table.SetString(0x150014, "\xC2\xB5m \xC2\xAE"), S_OK);  // "µm ®"
  ASSERT_EQ(table.SaveStringTableFile("C:\\ansi.txt"), S_OK);
  EXPECT_NE(ReadFileBytes("C:\\ansi.txt").find("[YREL_0x00150014] = \"\xB5m \xAE\"\n"), std::string::npos);
  // Overwriting the entry first proves that the text checked below comes from the file.
  ASSERT_EQ(table.SetString(0x150014, "changed"), S_OK);
  ASSERT_EQ(table.LoadStringTableFile("C:\\ansi.txt"), S_OK);
  EXPECT_EQ(Text(0x150014), "\xC2\xB5m \xC2\xAE");
  ASSERT_EQ(table.SetString(0x150014, "plain"), S_OK);  // the round trip below compares the UTF-8 form
}

TEST_F(StringTableTest, IdentifiersSortSignedAndTheFileFormsRoundTrip) {
  yrel::testing::RemovedAtEnd removed{"C:\\strings.txt", "C:\\strings16.txt"};
  ASSERT_EQ(table.SetString(0x00150002, "a\"b\\c"), S_OK);
  // As a signed LONG this identifier is negative, so it is written before 0x00150002 although its
  // hexadecimal digits are larger.
  ASSERT_EQ(table.SetString(static_cast<LONG>(0x80100004), "Can not construct temporary file name"), S_OK);
  CSafeString written;
  ASSERT_EQ(table.WriteStringTableText(written), S_OK);
  std::string form(written);
  size_t negative = form.find("[YREL_0x80100004] = \"Can not construct temporary file name\"\n");
  // Quotes are written as a backslash and a quote, although the parser also accepts a doubled
  // quote.
  size_t positive = form.find("[YREL_0x00150002] = \"a\\\"b\\\\c\"\n");
  ASSERT_NE(negative, std::string::npos);
  ASSERT_NE(positive, std::string::npos);
  EXPECT_LT(negative, positive);
  ASSERT_EQ(table.SaveStringTableFile("C:\\strings.txt"), S_OK);
  // The ANSI file ends with a zero byte after the text; the UTF-16 file has none, as its size
  // below shows.
  EXPECT_EQ(ReadFileBytes("C:\\strings.txt"), form + std::string(1, '\0'));
  ASSERT_EQ(table.SaveStringTableFileUnicode("C:\\strings16.txt"), S_OK);
  std::string wide = ReadFileBytes("C:\\strings16.txt");
  ASSERT_GE(wide.size(), 2u);
  EXPECT_EQ(wide.substr(0, 2), std::string("\xFF\xFE", 2));
  // Two bytes of byte order mark, then two for each byte of the text. This holds only while every
  // text in the table is ASCII, since "µ" is two bytes in UTF-8 but one UTF-16 unit.
  EXPECT_EQ(wide.size(), 2 + form.size() * 2);
  ASSERT_EQ(table.SetString(0x00150002, "changed"), S_OK);
  // The same function loads both forms; this file starts with a byte order mark and the other has
  // none.
  ASSERT_EQ(table.LoadStringTableFile("C:\\strings16.txt"), S_OK);
  EXPECT_EQ(Text(0x00150002), "a\"b\\c");
  ASSERT_EQ(table.SetString(0x00150002, "changed"), S_OK);
  ASSERT_EQ(table.LoadStringTableFile("C:\\strings.txt"), S_OK);
  EXPECT_EQ(Text(0x00150002), "a\"b\\c");
}

// A file with nothing after its mark loads successfully, while an absent file is an error with a
// code of its own.
TEST_F(StringTableTest, ByteOrderMarkAloneIsAnEmptyFile) {
  yrel::testing::RemovedAtEnd removed{"C:\\bom.txt"};
  WriteFileBytes("C:\\bom.txt", std::string("\xFF\xFE", 2));
  EXPECT_EQ(table.LoadStringTableFile("C:\\bom.txt"), S_OK);
  EXPECT_EQ(table.LoadStringTableFile("C:\\absent.txt"), static_cast<HRESULT>(0x8010000E));
  ClearRecordedError();
}

TEST_F(StringTableTest, InvalidArgumentsAreRefused) {
  CSafeString text;
  // Zero is not a valid identifier, neither for reading nor for writing.
  EXPECT_EQ(table.LookupString(0, text), E_INVALIDARG);
  EXPECT_EQ(table.SetString(0, "x"), E_INVALIDARG);
  EXPECT_EQ(table.SetString(5, nullptr), E_INVALIDARG);
  EXPECT_EQ(table.AddStringTable(nullptr), E_INVALIDARG);
  ClearRecordedError();
}

TEST_F(StringTableTest, TableStringsFallBackToTheModuleAndTakeInserts) {
  CSafeString text;
  // The table has no such entry, so the text comes from the module's resources. The miss in the
  // table must not stay behind as a recorded error once the fallback has succeeded.
  ASSERT_TRUE(text.LoadTableString(3357));
  EXPECT_STREQ(text, "System is low on memory.");
  EXPECT_EQ(GetRecordedError(), 0) << "the failed lookup is cleared";
  ASSERT_EQ(table.SetString(0x150020, "%1 of %2 (100%)"), S_OK);
  // The specifiers are matched to the inserts by number: %1 takes the first "%d" and so the 3, %2
  // the second and the 9.
  ASSERT_TRUE(text.FormatTableString(0x150020, "%d %d", 3, 9));
  EXPECT_STREQ(text, "3 of 9 (100%%)");
  // Appending takes the entry as stored, with its inserts unfilled.
  ASSERT_TRUE(text.AppendTableString(0x150020));
  EXPECT_STREQ(text, "3 of 9 (100%%)%1 of %2 (100%)");
  // Three specifiers meet an entry with two inserts. The call still succeeds, and the mismatch
  // shows only as a message to the user.
  ASSERT_TRUE(text.FormatTableString(0x150020, "%d %d %d", 1, 2, 3));
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Not enough string specifiers for string table entry 0x00150020");
}

}  // namespace
