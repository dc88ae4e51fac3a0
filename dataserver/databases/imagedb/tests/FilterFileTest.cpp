/*
 * Checks the text format in which filters are stored: a name line, then one line per condition
 * with five cells parted by tabs. Filters are written and read back, hand-made texts are parsed to
 * pin how tolerant the reader is, and failures are checked through the messages they leave.
 * Messages hands over what has been shown and empties the list, so each check sees just what came
 * after the previous one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dataserver/databases/imagedb/FilterFile.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"

namespace {

class FilterFiles : public ImageDatabaseTest {
 protected:
  // Yields a new name without creating the file, which lets a test use it as a path that does not
  // exist.
  std::string NewPath() {
    static int n = 0;
    return yrel::dao::testing::NewTestDatabasePath("filter") + std::to_string(++n) + ".dfl";
  }
  std::string Write(const std::string& bytes) {
    std::string path = NewPath();
    // Binary mode keeps line ends and NUL bytes as given, and the temporary stream is closed
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Line(const CTextTable& t, int i) {
    std::string s;
    for (int f = 0; f < kConditionFields; ++f) {
      const char* cell = t.GetAt(i, f);
      s += std::string(f ? "|" : "") + (cell ? cell : "");
    }
    return s;
  }
};

TEST_F(FilterFiles, AWrittenFileReadsBackWithItsNameAndConditions) {
  CTextTable conditions;
  // Covers an empty connector, both connectors, a negation and a character outside ASCII.
  const char* rows[][5] = {{"", "", "Name", "=", "Zellen µ*"}, {"OR", "NOT", "User", "<>", "anna"},
                           {"AND", "", "Z-Step", ">=", "0.5"}};
  for (int i = 0; i < 3; ++i)
    for (int f = 0; f < 5; ++f) conditions.SetAt(i, f, rows[i][f]);
  std::string path = NewPath();
  ASSERT_TRUE(WriteFilterFile(path.c_str(), "Mine µ", &conditions));
  // ANSI code page on disk: the micro sign is one byte; a NUL ends the text.
  EXPECT_EQ(Bytes(path), std::string("Mine \xB5\r\n\t\tName\t=\tZellen \xB5*\r\nOR\tNOT\tUser\t<>\tanna\r\nAND\t\tZ-Step\t>=\t0.5") +
                             std::string(1, '\0'));
  CSafeString name;
  // The last argument asks for a silent read; with FALSE a failure is shown as a message. The
  // result is null on failure.
  auto back = ReadFilterFile(path.c_str(), name, FALSE);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(name, "Mine µ");
  ASSERT_EQ(back->GetLineCount(), 3);
  EXPECT_EQ(Line(*back, 0), "||Name|=|Zellen µ*");
  EXPECT_EQ(Line(*back, 1), "OR|NOT|User|<>|anna");
  EXPECT_EQ(Line(*back, 2), "AND||Z-Step|>=|0.5");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FilterFiles, RewritingAShorterFilterLeavesNoneOfTheOldOne) {
  CTextTable two, one;
  // The first filter has two rows and a longer name, so a single row read back shows that nothing
  // of it is taken for part of the second.
  for (int f = 0; f < 5; ++f) two.SetAt(0, f, "x"), two.SetAt(1, f, "y"), one.SetAt(0, f, "z");
  std::string path = NewPath();
  ASSERT_TRUE(WriteFilterFile(path.c_str(), "long name", &two));
  ASSERT_TRUE(WriteFilterFile(path.c_str(), "n", &one));
  CSafeString name;
  auto back = ReadFilterFile(path.c_str(), name, FALSE);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLineCount(), 1);
}

TEST_F(FilterFiles, LinesAreReadByTheirLeadingCharacters) {
  struct Case {
    const char* text;
    int lines;
    const char* first;
  };
  // Connectors go by their first letter: "Anything" is AND, "Oder" is OR, "x" is none. "No" counts
  // as NOT, the lower case "nope" does not. Operators keep their valid start, so "=x" is "=" and
  // ">=!" is ">=", but ">x" and "<!" are invalid. Blank lines and blanks before a cell are
  // skipped.
  const Case cases[] = {
      {"n\r\nAnything\tNo\tName\t=x\tv", 1, "AND|NOT|Name|=|v"},
      {"n\r\nOder\tnope\tName\t>=!\tv", 1, "OR||Name|>=|v"},
      {"n\r\nx\t\tName\t<>1\tv", 1, "||Name|<>|v"},
      {"n\r\n\t\tName\t<\tv", 1, "||Name|<|v"},
      {"n\r\n\t\tName\t!\tv", 1, "||Name||v"},
      {"n\r\n\t\tName\t\t", 1, "||Name||"},
      {"n\n\n\r\n   AND\t  \t  Name\t=\t  v\r\n\r\n", 1, "AND||Name|=|v"},
      // reading stops at the first incomplete or invalid line
      {"n\r\n\t\tName\t=\ta\r\n\t\tUser\t=", 1, "||Name|=|a"},
      {"n\r\n\t\tName\t=\ta\r\n\t\tUser\t>x\tb\r\n\t\tUser\t=\tc", 1, "||Name|=|a"},
      {"n\r\n\t\tName\t=\ta\r\n\t\tUser\t<!\tb", 1, "||Name|=|a"},
      {"n\r\n\t\tName\t=\ta\r\nOR\t\tUser\t=\tb", 2, "||Name|=|a"},
  };
  for (const Case& c : cases) {
    CSafeString name;
    auto table = ParseFilterText(c.text, name);
    ASSERT_NE(table, nullptr) << c.text;
    EXPECT_STREQ(name, "n");
    EXPECT_EQ(table->GetLineCount(), c.lines) << c.text;
    EXPECT_EQ(Line(*table, 0), c.first) << c.text;
  }
}

TEST_F(FilterFiles, MalformedFilesAreReportedAndGiveNothing) {
  // One complete condition is the least a file must hold; reading that stops at the first line
  // gives no filter at all. The length 17 is passed because the string would otherwise end at its
  // leading NUL.
  const std::string cases[] = {
      "just a name",                           // no line break: not a filter file
      "name\r\n",                              // a name line only
      "name\r\n\t\tName\t=",                   // the only line is cut short
      "name\r\n\t\tName\t>?\tv",               // the only line has an invalid operator
      std::string("\0name\r\n\t\tName\t=\tv", 17),  // the text ends at the first NUL
      "",
  };
  for (const std::string& bytes : cases) {
    std::string path = Write(bytes);
    CSafeString name;
    EXPECT_EQ(ReadFilterFile(path.c_str(), name, FALSE), nullptr) << bytes;
    std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 1u) << bytes;
    EXPECT_EQ(shown[0], "\"" + path + "\" is not a valid KQV database filter file.");
    // The same file read silently also gives null, but leaves no message.
    EXPECT_EQ(ReadFilterFile(path.c_str(), name, TRUE), nullptr);
    EXPECT_TRUE(Messages().empty()) << "silent read";
  }
}

TEST_F(FilterFiles, MissingFilesAndArgumentsAreReported) {
  CSafeString name;
  std::string missing = NewPath();
  EXPECT_EQ(ReadFilterFile(missing.c_str(), name, FALSE), nullptr);
  std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  // Searching backwards from position 0 tests for a prefix, so whatever text follows the fixed
  // part is left open.
  EXPECT_EQ(shown[0].rfind(missing + "\nCan not open file.", 0), 0u) << shown[0];
  EXPECT_EQ(ReadFilterFile(nullptr, name, FALSE), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid parameters for read database filter file."});
  CTextTable conditions;
  EXPECT_FALSE(WriteFilterFile(missing.c_str(), nullptr, &conditions));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid parameters for write database filter."});
  // Uses the missing file as if it were a folder, so the path cannot be opened for writing.
  std::string inMissingFolder = missing + "/none/x.dfl";
  EXPECT_FALSE(WriteFilterFile(inMissingFolder.c_str(), "n", &conditions));
  shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(inMissingFolder + "\nCan not open file.", 0), 0u) << shown[0];
}

TEST_F(FilterFiles, AReadFilterBuildsTheSameQueryAsTheOneWritten) {
  CTextTable conditions;
  const char* rows[][5] = {{"", "", "Scan Mode", "=", "Stack"}, {"AND", "", "# Samples ( x )", ">", "256"}};
  for (int i = 0; i < 2; ++i)
    for (int f = 0; f < 5; ++f) conditions.SetAt(i, f, rows[i][f]);
  std::string path = NewPath();
  ASSERT_TRUE(WriteFilterFile(path.c_str(), "stacks", &conditions));
  CSafeString name, written, read;
  auto back = ReadFilterFile(path.c_str(), name, FALSE);
  ASSERT_NE(back, nullptr);
  std::vector<COleVariant> a, b;
  // Building from both tables shows that the file keeps the field and operator texts in the form
  // the query builder knows. The statement texts are compared, not the bound values.
  ASSERT_EQ(BuildFilterQuery(written, a, &conditions), FilterQueryResult::kBuilt);
  ASSERT_EQ(BuildFilterQuery(read, b, back.get()), FilterQueryResult::kBuilt);
  EXPECT_STREQ(written, read);
}

}  // namespace
