/*
 * Runs SQL in the engine's dialect against a Recordings table of four rows and checks which rows
 * come back, which error a refused text gives and how many rows an action changes. The fixture
 * builds a new database for each test, so the deletes in one cannot disturb another. Expected
 * results are the IDRecording numbers, which the counter column hands out in insertion order from
 * 1 to 4.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/dao/testing/DaoFixture.h"
#include "platform/dao/tests/DaoTestSupport.h"

using namespace yrel::dao::testing;

namespace {

// The rows differ where the queries need it: row 2 has a Null Status and row 3 a single blank, row
// 4 has no Sample0Time, and the names of rows 3 and 4 contain quotes. Changing a value here
// changes the expected ids below.
const char kRecordings[] =
    "CREATE TABLE [Recordings] ([IDRecording] COUNTER PRIMARY KEY, [RecordingName] TEXT(50), [Timeseries] YESNO,"
    " [Sample0Time] DATETIME, [PlanesPerStack] LONG, [Status] TEXT(50), [SpacingPlane] DOUBLE);"
    "INSERT INTO [Recordings] ([RecordingName], [Timeseries], [Sample0Time], [PlanesPerStack], [Status], "
    "[SpacingPlane]) VALUES ('Cell 1', Yes, #1/15/2020 10:30:00#, 10, 'Do not use', 0.5);"
    "INSERT INTO [Recordings] ([RecordingName], [Timeseries], [Sample0Time], [PlanesPerStack], [Status], "
    "[SpacingPlane]) VALUES (\"cell 22\", No, #3/1/2021#, 20, Null, 1.5);"
    "INSERT INTO [Recordings] ([RecordingName], [Timeseries], [Sample0Time], [PlanesPerStack], [Status], "
    "[SpacingPlane]) VALUES ('Nucleus \"big\"', True, #12/31/1999 23:59:59#, 1, ' ', 2.0);"
    "INSERT INTO [Recordings] ([RecordingName], [Timeseries], [PlanesPerStack], [Status], [SpacingPlane]) "
    "VALUES ('O''Brien', False, 5, 'Dummy', 0)";

class JetSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = NewTestDatabasePath("jet");
    BuildDatabase(path_, kRecordings);
    database_.Open(path_.c_str());
  }

  // Collects the ids in the order the recordset delivers them, so comparisons check the order too.
  // The query has to return IDRecording, even if it selects nothing else.
  std::vector<long> Ids(const char* sql) {
    std::vector<long> ids;
    CDaoRecordset recordset(&database_);
    recordset.Open(dbOpenDynaset, sql);
    while (!recordset.IsEOF()) {
      ids.push_back(recordset.GetFieldValue("IDRecording").lVal);
      recordset.MoveNext();
    }
    return ids;
  }

  std::string path_;
  CDaoDatabase database_;
};

struct Shape {
  const char* sql;
  std::vector<long> ids;
};

TEST_F(JetSqlTest, EachShapeTheCallersWriteSelectsTheRowsTheEngineWould) {
  // Some expectations turn on one detail. Row 1, at 10:30:00, misses the bound of 10:30:01 by a
  // second. In the last query 99 must mean 1999: read as 2099, it would let in row 2 from 2021.
  // Row 3 equals that bound and is not below it, so it comes in through Timeseries. In the query
  // before it, NOT negates the whole comparison, which keeps row 1 with 10 planes and drops row 2
  // with 20.
  const Shape shapes[] = {
      {"SELECT * FROM [Recordings] WHERE [IDRecording] = 2;", {2}},
      {"Select * From [Recordings]", {1, 2, 3, 4}},
      {"Select * From [Recordings] WHERE  [RecordingName] LIKE \"cell*\" ;", {1, 2}},
      {"SELECT * FROM [Recordings] WHERE [RecordingName] = \"CELL 1\"", {1}},
      {"SELECT * FROM [Recordings] WHERE [RecordingName] LIKE 'C?ll 1'", {1}},
      {"SELECT * FROM [Recordings] WHERE [RecordingName] = \"Nucleus \"\"big\"\"\"", {3}},
      {"SELECT * FROM [Recordings] WHERE [RecordingName] = 'O''Brien'", {4}},
      {"SELECT * FROM [Recordings] WHERE [Timeseries] = Yes", {1, 3}},
      {"SELECT * FROM [Recordings] WHERE [Timeseries] = False", {2, 4}},
      {"SELECT * FROM [Recordings] WHERE NOT [Timeseries] = True", {2, 4}},
      {"SELECT * FROM [Recordings] WHERE [Sample0Time] > #1/1/2020#", {1, 2}},
      {"SELECT * FROM [Recordings] WHERE [Sample0Time] >= #2020-01-15 10:30:01#", {2}},
      {"SELECT * FROM [Recordings] WHERE (([Status] = 'Do not use') AND NOT([PlanesPerStack] = 0));", {1}},
      {"SELECT * FROM [Recordings] WHERE ((UCase([Status]) <> 'DO NOT USE') OR ([Status] Is Null))", {2, 3, 4}},
      {"SELECT * FROM [Recordings] WHERE [Status] Is Not Null AND [Status] <> ' '", {1, 4}},
      {"SELECT DISTINCTROW [Recordings].[IDRecording] FROM [Recordings] WHERE [Recordings].[PlanesPerStack] < 10",
       {3, 4}},
      {"SELECT TOP 2 * FROM [Recordings] ORDER BY [PlanesPerStack] DESC", {2, 1}},
      {"SELECT * FROM [Recordings] WHERE [SpacingPlane] BETWEEN 0.5 AND 1.5 ORDER BY [IDRecording] DESC", {2, 1}},
      {"SELECT * FROM [Recordings] WHERE [RecordingName] & 'x' = 'Cell 1x'", {1}},
      {"SELECT * FROM [Recordings] WHERE [IDRecording] IN (1, 3)", {1, 3}},
      {"SELECT * FROM [Recordings] WHERE [PlanesPerStack] Mod 2 = 0", {1, 2}},
      {"SELECT * FROM [Recordings] WHERE Len([RecordingName]) = 6 AND Mid([RecordingName], 1, 4) = 'cell'", {1}},
      {"SELECT IDRecording FROM Recordings WHERE Recordings.PlanesPerStack = 5", {4}},
      // The search filter's form: connector, NOT, the bracketed column right before its operator.
      {"Select * From [Recordings] WHERE  [RecordingName] LIKE \"cell*\"  AND NOT [PlanesPerStack]>=15 ;", {1}},
      {"Select * From [Recordings] WHERE  [Sample0Time]<#12/31/99 23:59:59#  OR [Timeseries]=yes ;", {1, 3}},
  };
  for (const Shape& shape : shapes) EXPECT_EQ(Ids(shape.sql), shape.ids) << shape.sql;
}

struct Refusal {
  const char* sql;
  long error;
};

TEST_F(JetSqlTest, TextsTheEngineRejectsAreRefusedWithItsErrors) {
  // An unknown column counts as a parameter without a value, so it gives the same error as an
  // unbound question mark. The engine's internal tables are refused as syntax errors, whether
  // named directly, through UNION or through a table function.
  const Refusal refusals[] = {
      {"SELECT * FROM [Recordings]; DROP TABLE [Recordings]", yrel::dao::kErrCharactersAfterEnd},
      {"SELECT * FROM [Recordings] WHERE [RecordingName] = 'open", yrel::dao::kErrSyntax},
      {"SELECT * FROM [Recordings WHERE 1 = 1", yrel::dao::kErrSyntax},
      {"SELECT * FROM [NoSuchTable]", yrel::dao::kErrInputTableNotFound},
      {"SELECT * FROM [Recordings] WHERE [NoSuchColumn] = 1", yrel::dao::kErrTooFewParameters},
      {"SELECT * FROM [sqlite_master]", yrel::dao::kErrSyntax},
      {"SELECT * FROM [!QueryDefs]", yrel::dao::kErrSyntax},
      {"SELECT * FROM [Recordings] UNION SELECT name, 0, 0, 0, 0, 0, 0 FROM sqlite_master", yrel::dao::kErrSyntax},
      {"SELECT * FROM pragma_table_info('Recordings')", yrel::dao::kErrSyntax},
      {"PRAGMA writable_schema = 1", yrel::dao::kErrInputTableNotFound},
      {"SELECT * FROM [Recordings] WHERE [IDRecording] = ?", yrel::dao::kErrTooFewParameters},
      {"SELECT * FROM [Recordings] WHERE [Sample0Time] > #not a date#", yrel::dao::kErrSyntax},
  };
  for (const Refusal& refusal : refusals) {
    // A new recordset for each text, so that a failed Open cannot affect the next one.
    CDaoRecordset recordset(&database_);
    EXPECT_EQ(DaoErrorOf([&] { recordset.Open(dbOpenDynaset, refusal.sql); }), refusal.error) << refusal.sql;
  }
}

TEST_F(JetSqlTest, AHostileKeyValueNeitherRunsASecondStatementNorWidensABoundQuery) {
  // The callers' own formatting: "SELECT * FROM [%s] WHERE [%s] = '%s';".
  std::string injected = "SELECT * FROM [Recordings] WHERE [Status] = 'x'; DELETE FROM [Recordings]; --';";
  CDaoRecordset formatted(&database_);
  // The value closes the quote early and brings its own DELETE. The text must be refused as a
  // whole, not run up to the first semicolon.
  EXPECT_EQ(DaoErrorOf([&] { formatted.Open(dbOpenDynaset, injected.c_str()); }), yrel::dao::kErrCharactersAfterEnd);
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("DELETE FROM [Recordings] WHERE [Status] = 'x'; DROP TABLE [Recordings]"); }),
            yrel::dao::kErrCharactersAfterEnd);
  // Still four rows, so neither the DELETE nor the DROP took effect.
  EXPECT_EQ(Ids("SELECT * FROM [Recordings]").size(), 4u);

  CDaoRecordset bound(&database_);
  // A bound value is compared as plain text, quotes included. No Status equals it, so the
  // recordset is empty; pasted into the SQL, its OR would have become part of the condition.
  bound.Open(dbOpenDynaset, "SELECT * FROM [Recordings] WHERE [Status] = ?", {COleVariant("x' OR 'a'='a")});
  EXPECT_TRUE(bound.IsEOF());
  // The bound name has a single quote mark, where a literal in SQL text needs it doubled, as in
  // 'O''Brien'.
  bound.Open(dbOpenDynaset, "SELECT * FROM [Recordings] WHERE [RecordingName] = ?", {COleVariant("O'Brien")});
  ASSERT_FALSE(bound.IsEOF());
  EXPECT_EQ(bound.GetFieldValue("IDRecording").lVal, 4);
}

TEST_F(JetSqlTest, ActionQueriesChangeOnlyTheirRowsAndReportTheCount) {
  database_.Execute("UPDATE [Recordings] SET [Status] = 'Do not use' WHERE [RecordingName] LIKE 'cell*'");
  // Row 1 already had this Status but still counts: the number is of rows matched, not of values
  // that differ.
  EXPECT_EQ(database_.GetRecordsAffected(), 2);
  database_.Execute("DELETE * FROM [Recordings] WHERE [Status] = 'Do not use'");
  EXPECT_EQ(database_.GetRecordsAffected(), 2);
  EXPECT_EQ(Ids("SELECT * FROM [Recordings]"), (std::vector<long>{3, 4}));
  // Execute takes action queries only; a SELECT has an error of its own, apart from the syntax
  // error for statements outside the dialect.
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("SELECT * FROM [Recordings]"); }), yrel::dao::kErrSelectNotExecutable);
  // The same text gives kErrInputTableNotFound when opened as a recordset, so the error depends on
  // the route.
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("PRAGMA writable_schema = 1"); }), yrel::dao::kErrSyntaxInQueryDef);
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("ATTACH DATABASE 'x' AS y"); }), yrel::dao::kErrSyntaxInQueryDef);
}

}  // namespace
