// The database access as the method database uses it: record search, the
// column operations with bound values, shared databases and quotes in
// names.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

using namespace yrel::dao::testing;

namespace {

class DatabaseAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops boxes recorded earlier, so Boxes() reports this test's alone.
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    path = NewTestDatabasePath("access");
    // Registered before the file is built, so it is also removed when building fails.
    removed_.Path(path.c_str());
    // The order of the rows matters, as tests address them by position: 0 is Plate 96, 1 Slide, 2
    // O'Brien's chamber. The doubled apostrophes are SQL quoting and are stored as single ones.
    BuildDatabase(path,
                  "CREATE TABLE [Carriers] ([Name] TEXT(255), [Rows] LONG, [Gap] DOUBLE);"
                  "INSERT INTO [Carriers] VALUES ('Plate 96', 8, 0.009);"
                  "INSERT INTO [Carriers] VALUES ('Slide', 1, 0);"
                  "INSERT INTO [Carriers] VALUES ('O''Brien''s chamber', 2, 0.004)");
  }
  void TearDown() override { yrel::platform::ClearUiScript(); }
  // Takes the recorded calls away as it reads them, so a second call returns only what was shown
  // since.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  yrel::testing::RemovedAtEnd removed_;  // after the application and the databases have gone
  CDarvoApp app;
  std::string path;
};

TEST_F(DatabaseAccessTest, FindRecordIgnoresCaseWrapsAroundAndGivesTheStoredSpelling) {
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Carriers]"));
  struct Case {
    const char* asked;
    bool found;
    const char* stored;
  };
  // The order exercises the search: after "slide" at row 1 is current, "PLATE 96" at row 0 is
  // reached only by wrapping around. "Plate" is merely the beginning of a name, so it is not found
  // and the text stays as asked.
  for (const Case& c : {Case{"slide", true, "Slide"}, Case{"PLATE 96", true, "Plate 96"},
                        Case{"o'brien's CHAMBER", true, "O'Brien's chamber"}, Case{"Plate", false, "Plate"}}) {
    CSafeString text;
    text.Assign(c.asked);
    // The text goes in as the name sought and comes back in the stored spelling.
    EXPECT_EQ(access.FindRecord("Name", text, FALSE) != FALSE, c.found) << c.asked;
    EXPECT_STREQ(text, c.stored) << c.asked;
    if (c.found) {
      CSafeString current;
      EXPECT_TRUE(access.GetFieldString(current, "Name", ""));
      EXPECT_STREQ(current, c.stored) << "the found record is current";
    }
  }
}

TEST_F(DatabaseAccessTest, ColumnsAreAddedWithABoundValueForEveryRecordWhateverTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the string setlocale returns may be overwritten by the next call.
  const std::string saved = previous ? previous : "C";
  // Where this locale is not installed setlocale returns null and changes nothing; the test then
  // runs with the locale already set.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  struct Case {
    const char* column;
    VARTYPE kind;
    COleVariant value;
  };
  // A number formatted into the SQL text under a decimal comma would read 12,5; a bound value
  // never passes through text. The last case gives a long for a VT_R8 column and expects it back
  // as the double 3.0.
  const std::vector<Case> cases = {
      {"Acquire", VT_BOOL, COleVariant(static_cast<short>(0), VT_BOOL)},
      {"Threshold", VT_R8, COleVariant(12.5)},
      {"Factor", VT_I4, COleVariant(static_cast<long>(10000))},
      {"Ratio", VT_R8, COleVariant(static_cast<long>(3))},  // read as the kind
  };
  for (const Case& c : cases) {
    // Starts as TRUE so that the FALSE expected below must have been written by the call.
    BOOL exists = TRUE;
    ASSERT_TRUE(access.FieldExists("Carriers", c.column, exists, FALSE)) << c.column;
    EXPECT_FALSE(exists) << c.column;
    ASSERT_TRUE(access.AddFieldWithValue("Carriers", c.column, c.kind, c.value, FALSE)) << c.column;
    ASSERT_TRUE(access.FieldExists("Carriers", c.column, exists, FALSE));
    EXPECT_TRUE(exists) << c.column;
  }
  // Opened after the columns were added, so that its fields include them.
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Carriers]"));
  int rows = 0;
  for (bool more = access.MoveFirst(FALSE); more; more = access.MoveNext(TRUE)) {
    ++rows;
    BOOL acquire = TRUE;
    double threshold = 0, ratio = 0;
    long factor = 0;
    // Both the variable and the default are TRUE, so FALSE can come only from the stored value.
    EXPECT_TRUE(access.GetFieldBool(acquire, "Acquire", TRUE));
    EXPECT_FALSE(acquire);
    EXPECT_TRUE(access.GetFieldDouble(threshold, "Threshold", 0, -1e9, 1e9));
    EXPECT_DOUBLE_EQ(threshold, 12.5) << (comma ? "with a decimal comma locale" : "");
    EXPECT_TRUE(access.GetFieldLong(factor, "Factor", 0, 0, 1 << 30));
    EXPECT_EQ(factor, 10000);
    EXPECT_TRUE(access.GetFieldDouble(ratio, "Ratio", 0, -1e9, 1e9));
    EXPECT_DOUBLE_EQ(ratio, 3.0);
  }
  // Every record present before the columns were added got the values, not just the first.
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(access.DeleteField("Carriers", "Ratio", FALSE));
  BOOL exists = TRUE;
  EXPECT_TRUE(access.FieldExists("Carriers", "Ratio", exists, FALSE));
  EXPECT_FALSE(exists);
  // The locale belongs to the whole process, so later tests would inherit it.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(DatabaseAccessTest, NamesOutsideTheSchemaOrWithQuotesAreRefusedBeforeAnySql) {
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  const COleVariant one(static_cast<long>(1));
  BOOL exists = FALSE;
  EXPECT_FALSE(access.AddFieldWithValue("Missing", "Column", VT_I4, one, TRUE));
  // The closing bracket would end the quoted name and let the rest run as a second statement. The
  // names are refused, and the checks at the end confirm that the table and its Rows column are
  // still there.
  EXPECT_FALSE(access.AddFieldWithValue("Carriers", "X] = 1; DROP TABLE [Carriers", VT_I4, one, TRUE));
  EXPECT_FALSE(access.FieldExists("Carriers", "a'b", exists, TRUE));
  EXPECT_FALSE(access.DeleteField("Carriers]", "Rows", TRUE));
  EXPECT_FALSE(access.AddFieldWithValue("Carriers", "Text", VT_BSTR, COleVariant("x"), TRUE)) << "not a kind it adds";
  EXPECT_TRUE(access.TableExists("Carriers"));
  ASSERT_TRUE(access.FieldExists("Carriers", "Rows", exists, TRUE));
  EXPECT_TRUE(exists);
}

TEST_F(DatabaseAccessTest, EscapeSqlQuotesDoublesEveryApostrophe) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", ""}, {"Slide", "Slide"}, {"O'Brien", "O''Brien"}, {"''", "''''"}, {"a'b'c", "a''b''c"}};
  // Each apostrophe is doubled on its own, so a pair that already looks escaped becomes four.
  for (const auto& [in, out] : cases) {
    CSafeString text;
    ASSERT_TRUE(CDaoDatabaseAccess::EscapeSqlQuotes(text, in));
    EXPECT_STREQ(text, out) << in;
  }
}

TEST_F(DatabaseAccessTest, ASharedDatabaseStaysWithItsOwnerAndBothSeeTheSameRows) {
  CDaoDatabaseAccess owner;
  ASSERT_TRUE(owner.Open(path.c_str(), FALSE));
  {
    CDaoDatabaseAccess shared;
    // The shared access works on the owner's open database instead of opening the file again, and
    // must not close it when it is destroyed at the end of this block.
    shared.ShareDatabase(owner);
    EXPECT_STREQ(shared.GetPath(), path.c_str());
    ASSERT_TRUE(shared.OpenRecordset("SELECT * FROM [Carriers] WHERE [Name] = ?", {COleVariant("Slide")}));
    // Deleted through the shared access; the owner counts 3 - 1 = 2 rows below.
    EXPECT_TRUE(shared.DeleteCurrentRecord());
  }  // the shared access goes; the database stays open
  ASSERT_TRUE(owner.IsDatabaseOpen());
  ASSERT_TRUE(owner.OpenRecordset("SELECT * FROM [Carriers]"));
  EXPECT_EQ(owner.GetRecordCount(), 2);
}

TEST_F(DatabaseAccessTest, TextVariantsAreStoredAsTheirTextAndANullTextAsNull) {
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Carriers]"));
  struct Case {
    const char* text;
    VARTYPE stored;
    const char* readBack;
  };
  // The second text checks that characters beyond ASCII come back byte for byte; the null pointer
  // must be stored as a database null and not as an empty text.
  for (const Case& c : {Case{"Cy5 'B'", VT_BSTR, "Cy5 'B'"}, Case{"\xC2\xB5m\xC2\xB2", VT_BSTR, "\xC2\xB5m\xC2\xB2"},
                        Case{nullptr, VT_NULL, ""}}) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    const COleVariant variant = CDaoDatabaseAccess::MakeTextVariant(c.text);
    // The variant's type does not reveal a null text, so the difference shows only in the type
    // read back from the column.
    EXPECT_EQ(variant.vt, VT_BSTR) << "a text value whatever the text";
    ASSERT_TRUE(access.MoveTo(0, FALSE));
    ASSERT_TRUE(access.SetFieldValue(variant, "Name", TRUE, FALSE));
    COleVariant raw;
    ASSERT_TRUE(access.GetFieldValue(raw, "Name", FALSE));
    EXPECT_EQ(raw.vt, c.stored);
    CSafeString text;
    // For a null text the read succeeds with "" and the default is not used, unlike the number
    // reads, which give their default and FALSE.
    EXPECT_TRUE(access.GetFieldString(text, "Name", "default"));
    EXPECT_STREQ(text, c.readBack);
  }
}

TEST_F(DatabaseAccessTest, ANewRecordIsStoredAsTheLastCurrentOneAndAllRecordsGoAtOnce) {
  CDaoDatabaseAccess access;
  EXPECT_FALSE(access.IsDatabaseOpen());
  EXPECT_FALSE(access.IsRecordsetOpen());
  EXPECT_FALSE(access.AddNewRecord()) << "no record set";
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  EXPECT_TRUE(access.IsDatabaseOpen());
  EXPECT_FALSE(access.IsRecordsetOpen());
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Carriers]"));
  EXPECT_TRUE(access.IsRecordsetOpen());
  EXPECT_EQ(access.GetRecordCount(), 3);
  // The sequence is AddNewRecord, then the fields, then UpdateNewRecord, which stores the record
  // and makes it current without a further move.
  ASSERT_TRUE(access.AddNewRecord());
  ASSERT_TRUE(access.SetFieldString("Chamber slide", "Name", FALSE));
  ASSERT_TRUE(access.UpdateNewRecord());
  CSafeString current;
  ASSERT_TRUE(access.GetFieldString(current, "Name", ""));
  EXPECT_STREQ(current, "Chamber slide") << "the new record is the last and current one";
  EXPECT_EQ(access.GetRecordCount(), 4) << "counted again after the addition";
  ASSERT_TRUE(access.DeleteAllRecords());
  EXPECT_EQ(access.GetRecordCount(), 0);
  EXPECT_TRUE(Boxes().empty());
  access.CloseRecordset();
  EXPECT_FALSE(access.IsRecordsetOpen());
  access.Close();
  EXPECT_FALSE(access.IsDatabaseOpen());
  // With the database closed the call answers FALSE.
  EXPECT_FALSE(access.DeleteAllRecords());
}

}  // namespace

TEST_F(DatabaseAccessTest, NumbersBeyondTheRangeAreClampedAndValuesOfAnotherKindGiveTheDefault) {
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Carriers]"));
  ASSERT_TRUE(access.MoveTo(0, FALSE));
  // Each value is read from the same DOUBLE column twice, as a long limited to 0..100 and as a
  // double limited to -10..10. 42.9 gives 42, cut and not rounded, and 10.0. 5e9 does not fit a
  // 32-bit long, so it must be limited before the conversion to give 100.
  struct Case {
    double stored;
    long asLong;
    double asDouble;
  };
  for (const Case& c : {Case{1e300, 100, 10.0}, Case{-1e300, 0, -10.0}, Case{42.9, 42, 10.0}, Case{-0.75, 0, -0.75},
                        Case{5e9, 100, 10.0}}) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(access.SetFieldDouble(c.stored, "Gap", TRUE));
    long number = -1;
    // The default 7 must not appear: a value out of range is still a value, so the read succeeds
    // with the nearest limit.
    EXPECT_TRUE(access.GetFieldLong(number, "Gap", 7, 0, 100));
    EXPECT_EQ(number, c.asLong);
    double value = 0;
    EXPECT_TRUE(access.GetFieldDouble(value, "Gap", 7, -10.0, 10.0));
    EXPECT_DOUBLE_EQ(value, c.asDouble);
  }
  EXPECT_TRUE(Boxes().empty());

  // A column without a value: the default, FALSE, and said only when asked.
  ASSERT_TRUE(access.SetFieldValue(CDaoDatabaseAccess::MakeTextVariant(nullptr), "Rows", TRUE, FALSE));
  ASSERT_TRUE(access.SetFieldValue(CDaoDatabaseAccess::MakeTextVariant(nullptr), "Gap", TRUE, FALSE));
  for (const BOOL report : {FALSE, TRUE}) {
    SCOPED_TRACE(report ? "reported" : "silent");
    // The switch affects only the message boxes; results and defaults are the same in both rounds.
    access.m_bReportMissingFields = report;
    long rows = -1;
    double gap = -1, when = -1;
    BOOL flag = TRUE;
    EXPECT_FALSE(access.GetFieldLong(rows, "Rows", 7, 0, 100));
    EXPECT_EQ(rows, 7);
    // The default 2.5 lies outside 0..1 and comes back as 1.0.
    EXPECT_FALSE(access.GetFieldDouble(gap, "Gap", 2.5, 0, 1));
    EXPECT_DOUBLE_EQ(gap, 1.0) << "the default is clamped as well";
    EXPECT_FALSE(access.GetFieldBool(flag, "Rows", FALSE));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(access.GetFieldDate(when, "Gap", 36526.0));
    EXPECT_DOUBLE_EQ(when, 36526.0);
    // One message per failed read in the order of the calls: the long, the double, the flag from
    // Rows and the date from Gap.
    const std::vector<std::string> expected =
        report ? std::vector<std::string>{"Unable to read from column \"Rows\" in database!",
                                          "Unable to read from column \"Gap\" in database!",
                                          "Unable to read from column \"Rows\" in database!",
                                          "Unable to read from column \"Gap\" in database!"}
               : std::vector<std::string>{};
    EXPECT_EQ(Boxes(), expected);
  }
}

TEST_F(DatabaseAccessTest, MoveNextAtTheEndAnswersFalseWithoutAMessage) {
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Carriers]"));
  // Counting walks through the records and leaves the set at its end, so a caller has to move to a
  // record before reading one.
  ASSERT_EQ(access.GetRecordCount(), 3);
  EXPECT_TRUE(access.IsEOF()) << "the count's walk ends at the end";
  EXPECT_FALSE(access.MoveNext(FALSE));
  // Positions count from 0, so this is the second of three records and exactly one more step
  // succeeds.
  ASSERT_TRUE(access.MoveTo(1, FALSE));
  EXPECT_TRUE(access.MoveNext(FALSE));
  EXPECT_FALSE(access.MoveNext(FALSE)) << "the last record stays current";
  CSafeString name;
  EXPECT_TRUE(access.GetFieldString(name, "Name", ""));
  EXPECT_STREQ(name, "O'Brien's chamber");
  // With no records left neither moving on nor moving to position 0 succeeds, and both answer
  // FALSE without a box.
  ASSERT_TRUE(access.DeleteAllRecords());
  EXPECT_FALSE(access.MoveNext(FALSE)) << "an empty table";
  EXPECT_FALSE(access.MoveTo(0, FALSE));
  EXPECT_TRUE(Boxes().empty());
}
