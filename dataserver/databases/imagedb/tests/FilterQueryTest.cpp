/*
 * Checks how a table of conditions becomes an SQL statement with bound values. One group runs the
 * statements on a small database and compares the names of the selected rows; the others look at
 * the result code and the statement text. Three outcomes are told apart: built, not runnable
 * because a value does not fit its column or the operator is empty, and failed because a word is
 * unknown. Statement and values belong together, since values are bound in the order of the
 * question marks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "platform/com/OleDate.h"

namespace {

// The members stand in the order in which the test tables list them; an empty string means no
// connector or no negation.
struct Condition {
  const char* connector;
  const char* negation;
  const char* field;
  const char* op;
  const char* value;
};

// Writes the conditions to consecutive rows from 0, so the first one is the row whose connector
// does not count.
void Fill(CTextTable& table, const std::vector<Condition>& conditions) {
  int i = 0;
  for (const Condition& c : conditions) {
    table.SetAt(i, kConditionConnector, c.connector);
    table.SetAt(i, kConditionNot, c.negation);
    table.SetAt(i, kConditionField, c.field);
    table.SetAt(i, kConditionOperator, c.op);
    table.SetAt(i, kConditionValue, c.value);
    ++i;
  }
}

class FilterQueryOnDatabase : public ImageDatabaseTest {
 protected:
  void SetUp() override {
    ImageDatabaseTest::SetUp();
    path = MakeDatabase();
    struct Row {
      const char* name;
      const char* user;
      long planes;
      double spacing;
      bool series;
      const char16_t* date;
    };
    // The rows differ so that each condition can split them. The last two names hold quotes, "#",
    // "_" and "%", which could have a meaning of their own in a pattern.
    const Row rows[] = {
        {"Cells A", "anna", 1, 0.5, false, u"2026-03-01 10:00:00"},
        {"Cells B", "bert", 24, 1.0, true, u"2026-03-02 11:30:00"},
        {"Nuclei", "anna", 40, 0.25, true, u"2026-04-15 09:00:00"},
        {"Quote \"x\" 5#", "carl", 2, 2.0, false, u"2025-12-31 23:00:00"},
        {"Cells_C%", "dora", 3, 0.1, false, u"2026-01-01 00:00:00"},
    };
    for (const Row& r : rows) {
      DATE date = 0;
      ASSERT_EQ(yrel::com::DateFromText(r.date, &date), S_OK);
      long id = AddRow(path, r.name);
      // A true flag is stored as -1, the value that VT_BOOL uses for true.
      Execute(path,
              "UPDATE [Recordings] SET [User] = ?, [PlanesPerStack] = ?, [SpacingPlane] = ?, [Timeseries] = ?,"
              " [Sample0Time] = ? WHERE [IDRecording] = ?",
              {COleVariant(std::string(r.user)), COleVariant(r.planes), COleVariant(r.spacing),
               COleVariant(static_cast<short>(r.series ? -1 : 0), VT_BOOL), COleVariant(date, VT_DATE),
               COleVariant(id)});
    }
  }

  // The names of the rows the conditions select.
  std::set<std::string> Run(const std::vector<Condition>& conditions, FilterQueryResult expected) {
    CTextTable table;
    Fill(table, conditions);
    CSafeString query;
    std::vector<COleVariant> values;
    EXPECT_EQ(BuildFilterQuery(query, values, &table), expected) << static_cast<const char*>(query);
    std::set<std::string> names;
    CDaoDatabaseAccess access;
    EXPECT_TRUE(access.Open(path.c_str(), TRUE));
    // The values go along with the statement; without them its question marks would have nothing
    // to stand for.
    EXPECT_TRUE(access.OpenRecordset(query, values)) << static_cast<const char*>(query);
    for (int i = 0; i < access.GetRecordCount(); ++i) {
      access.MoveTo(i, TRUE);
      CSafeString name;
      access.GetFieldString(name, "RecordingName", "");
      // A set makes the comparison independent of the order in which the database returns the
      // rows.
      names.insert(static_cast<const char*>(name));
    }
    return names;
  }

  std::string path;
};

TEST_F(FilterQueryOnDatabase, ConditionListsSelectTheMatchingRecordings) {
  using Names = std::set<std::string>;
  struct Case {
    const char* what;
    std::vector<Condition> conditions;
    Names expected;
  };
  // Wildcards work with "=" but not with "<>", so "<> Cells*" selects every row, while NOT with
  // "=" excludes the matches. "Cells ?" needs a blank and one more character, which "Cells_C%"
  // does not have. The date is month first: after noon on 1 March "Cells A" from 10:00 is out,
  // whereas 3 January would let it in.
  const Case cases[] = {
      {"no condition is the whole table", {}, {"Cells A", "Cells B", "Nuclei", "Quote \"x\" 5#", "Cells_C%"}},
      {"a trailing asterisk matches the start", {{"", "", "Name", "=", "Cells*"}}, {"Cells A", "Cells B", "Cells_C%"}},
      {"a question mark is one character", {{"", "", "Name", "=", "Cells ?"}}, {"Cells A", "Cells B"}},
      {"with <> the asterisk is literal", {{"", "", "Name", "<>", "Cells*"}},
       {"Cells A", "Cells B", "Nuclei", "Quote \"x\" 5#", "Cells_C%"}},
      {"a double quote is a character of the value", {{"", "", "Name", "=", "Quote \"x\" 5#"}}, {"Quote \"x\" 5#"}},
      {"the pattern's digit sign matches itself", {{"", "", "Name", "=", "*5#"}}, {"Quote \"x\" 5#"}},
      {"percent and underscore are no wildcards", {{"", "", "Name", "=", "*_C%"}}, {"Cells_C%"}},
      {"text comparison ignores case", {{"", "", "user", "=", "ANNA"}}, {"Cells A", "Nuclei"}},
      {"numbers compare as numbers", {{"", "", "# Planes ( z )", ">=", "24"}}, {"Cells B", "Nuclei"}},
      {"AND joins", {{"", "", "User", "=", "anna"}, {"AND", "", "Z-Step", "<", "0.3"}}, {"Nuclei"}},
      {"OR joins", {{"", "", "User", "=", "carl"}, {"OR", "", "Name", "=", "Nuclei"}}, {"Nuclei", "Quote \"x\" 5#"}},
      {"NOT negates", {{"", "NOT", "Name", "=", "Cells*"}}, {"Nuclei", "Quote \"x\" 5#"}},
      {"Yes/No reads Yes", {{"", "", "Timeseries", "=", "yes"}}, {"Cells B", "Nuclei"}},
      {"Yes/No reads No", {{"", "", "Timeseries", "=", "NO"}}, {"Cells A", "Quote \"x\" 5#", "Cells_C%"}},
      {"dates compare as dates", {{"", "", "Date / Time", ">", "3/1/2026 12:00:00"}}, {"Cells B", "Nuclei"}},
      {"the first condition's connector is never used", {{"OR", "", "Name", "=", "Nuclei"}}, {"Nuclei"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.conditions, FilterQueryResult::kBuilt), c.expected) << c.what;
}

TEST_F(FilterQueryOnDatabase, AValueThatIsNoLiteralOfItsColumnMakesTheConditionsNotRunnable) {
  // The field names are known here, so the conditions are understood, but a number, a flag or a
  // date cannot be made from the value. Free text has no such limit; its case lacks the operator
  // instead.
  const Condition cases[] = {
      {"", "", "# Lines ( y )", "=", "12a"},
      {"", "", "Z-Step", ">", ""},
      {"", "", "Timeseries", "=", "maybe"},
      {"", "", "Date / Time", "=", "yesterday"},
      {"", "", "Name", "", "x"},  // a filter file's line without an operator
  };
  for (const Condition& c : cases) {
    CTextTable table;
    Fill(table, {c});
    CSafeString query;
    std::vector<COleVariant> values;
    EXPECT_EQ(BuildFilterQuery(query, values, &table), FilterQueryResult::kNotRunnable) << c.field << " " << c.value;
  }
}

TEST(FilterQuery, ConditionsThatCannotBeTurnedIntoAQueryFail) {
  // Field, operator, negation and connector become part of the statement and cannot be bound, so
  // they have to match known words exactly. A known word with more text behind it fails as well.
  const Condition cases[] = {
      {"", "", "Notes", "=", "x"},                        // known to the dialog, no column
      {"", "", "Nom", "=", "x"},                          // another language's field text
      {"", "", "Name", "= 1 OR 1=1 --", "x"},             // an operator that is none
      {"", "DROP", "Name", "=", "x"},                     // a negation that is none
      {"", "", "Name; DELETE FROM [Recordings]", "=", "x"},
  };
  for (const Condition& c : cases) {
    CTextTable table;
    Fill(table, {c});
    CSafeString query;
    std::vector<COleVariant> values;
    EXPECT_EQ(BuildFilterQuery(query, values, &table), FilterQueryResult::kFailed) << c.field << " " << c.op;
  }
  CTextTable table;
  // The unknown connector stands in the second row, because the connector of the first is ignored.
  Fill(table, {{"", "", "Name", "=", "a"}, {"XOR", "", "Name", "=", "b"}});
  CSafeString query;
  std::vector<COleVariant> values;
  EXPECT_EQ(BuildFilterQuery(query, values, &table), FilterQueryResult::kFailed);
}

TEST(FilterQuery, ValuesAreBoundAndNeverPartOfTheText) {
  CTextTable table;
  Fill(table, {{"", "", "Name", "=", "x' OR '1'='1"}, {"AND", "NOT", "Scan Mode", "=", "St*"}});
  CSafeString query;
  std::vector<COleVariant> values;
  ASSERT_EQ(BuildFilterQuery(query, values, &table), FilterQueryResult::kBuilt);
  // "=" turns into LIKE just for the value with a wildcard. The first value has none and is
  // compared directly, its quotes being plain characters of the bound text.
  EXPECT_STREQ(query, "Select * From [Recordings] WHERE [RecordingName]=? AND NOT [ScanMode] LIKE ? ;");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(yrel::com::BstrToUtf8(values[0].bstrVal), "x' OR '1'='1");
  // The asterisk stays in the bound value; it is not rewritten into another wildcard character.
  EXPECT_EQ(yrel::com::BstrToUtf8(values[1].bstrVal), "St*");
}

TEST(FilterQuery, FieldTableNamesColumnsForTheFirstTenFieldsOnly) {
  for (int i = 0; i < kFilterFieldCount; ++i) {
    // Looking a name up gives back its own index, which also shows that no two fields share a
    // name.
    EXPECT_EQ(FindFilterField(FilterFieldName(i)), i);
    // Fields past the searchable ones have a name but a null column, so a caller has to check
    // before building on it.
    EXPECT_EQ(FilterFieldColumn(i) != nullptr, i < kSearchableFieldCount) << i;
  }
  EXPECT_EQ(FilterFieldName(13), nullptr);
  // The lookup ignores case; an index past the table gives null, as above.
  EXPECT_EQ(FindFilterField("SCAN MODE"), 3);
}

}  // namespace
