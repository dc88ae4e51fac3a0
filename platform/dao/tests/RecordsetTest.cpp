/*
 * Runs CDaoRecordset through navigation, editing, searching, typing and error handling on a
 * database that SetUp builds from one script of three lasers. A test usually opens a record set on
 * database_, moves or edits through it, and then checks the outcome with Count, which opens a
 * snapshot of its own and so sees what was stored rather than what the first record set remembers.
 * Calls expected to fail go through DaoErrorOf, which turns the outcome into a code that can be
 * compared, 0 meaning success. The tests lean on the script's row order, names and numbers, so a
 * change to the script reaches nearly all of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/dao/testing/DaoFixture.h"
#include "platform/dao/tests/DaoTestSupport.h"

using namespace yrel::dao;
using namespace yrel::dao::testing;

namespace {

// The counter numbers the rows 1, 2 and 3 in the order of the inserts, and tests use those numbers
// directly. Further facts they rely on: Argon alone has a power above 0.01, and both HeNe rows
// have one line. The remaining columns are there so that many field types can be written and
// described.
const char kLasers[] =
    "CREATE TABLE [Lasers] ([IDLaser] COUNTER PRIMARY KEY, [Name] TEXT(20), [Power] DOUBLE, [Lines] LONG,"
    " [Active] YESNO, [Installed] DATETIME, [Notes] MEMO, [Data] LONGBINARY, [Code] SHORT, [Level] BYTE,"
    " [Gain] SINGLE, [Price] CURRENCY);"
    "INSERT INTO [Lasers] ([Name], [Power], [Lines]) VALUES ('Argon', 0.015, 3);"
    "INSERT INTO [Lasers] ([Name], [Power], [Lines]) VALUES ('HeNe1', 0.001, 1);"
    "INSERT INTO [Lasers] ([Name], [Power], [Lines]) VALUES ('HeNe2', 0.005, 1)";

class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = NewTestDatabasePath("lasers");
    BuildDatabase(path_, kLasers);
    database_.Open(path_.c_str());
  }

  // Counts by walking to the end, because GetRecordCount on a set of this kind may cover only the
  // rows visited so far. A set without rows is at EOF from the start and gives 0.
  long Count(const char* sql) {
    CDaoRecordset recordset(&database_);
    recordset.Open(dbOpenSnapshot, sql);
    long n = 0;
    while (!recordset.IsEOF()) {
      ++n;
      recordset.MoveNext();
    }
    return n;
  }

  // "BOF", "EOF" or the current row's name.
  static std::string Where(CDaoRecordset& recordset) {
    // Both ends are ruled out before the field is read, since a read without a current row raises
    // an error. An empty set is at both ends and would report BOF.
    if (recordset.IsBOF()) return "BOF";
    if (recordset.IsEOF()) return "EOF";
    return Text(recordset.GetFieldValue("Name"));
  }

  std::string path_;
  CDaoDatabase database_;
};

enum class Step { kNone, kFirst, kNext, kPrev, kLast, kMove2, kMoveBack5, kMove9 };

// One step of a single continuous walk: each case starts where the one before it left the cursor,
// so the order of the cases matters.
struct NavigationCase {
  Step step;
  std::string where;  // after the step
  long count;  // GetRecordCount after the step
  long error;  // of the step; 0 when it succeeds
};

TEST_F(RecordsetTest, NavigationReachesEachRowAndCountsTheRowsVisited) {
  // Opening lands on Argon with a count of 1. The count grows when a new row is reached and never
  // shrinks: going back from HeNe1 leaves it at 2. Stepping off an end succeeds once; a second
  // step the same way fails and leaves the cursor there. Longer moves stop at the end without an
  // error, so Move(-5) from the third row gives BOF.
  const NavigationCase cases[] = {
      {Step::kNone, "Argon", 1, 0},      {Step::kNext, "HeNe1", 2, 0},          {Step::kPrev, "Argon", 2, 0},
      {Step::kPrev, "BOF", 2, 0},        {Step::kPrev, "BOF", 2, kErrNoCurrentRecord},
      {Step::kNext, "Argon", 2, 0},      {Step::kMove2, "HeNe2", 3, 0},         {Step::kNext, "EOF", 3, 0},
      {Step::kNext, "EOF", 3, kErrNoCurrentRecord},                          {Step::kLast, "HeNe2", 3, 0},
      {Step::kMoveBack5, "BOF", 3, 0},   {Step::kFirst, "Argon", 3, 0},         {Step::kMove9, "EOF", 3, 0},
  };
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  // Counts from 1 and names the failing case in the messages, as several cases share the same
  // step.
  int line = 0;
  for (const NavigationCase& c : cases) {
    ++line;
    long error = DaoErrorOf([&] {
      switch (c.step) {
        case Step::kNone: break;
        case Step::kFirst: recordset.MoveFirst(); break;
        case Step::kNext: recordset.MoveNext(); break;
        case Step::kPrev: recordset.MovePrev(); break;
        case Step::kLast: recordset.MoveLast(); break;
        case Step::kMove2: recordset.Move(2); break;
        case Step::kMoveBack5: recordset.Move(-5); break;
        case Step::kMove9: recordset.Move(9); break;
      }
    });
    EXPECT_EQ(error, c.error) << "step " << line;
    // Checked after failing steps too: an error must leave both position and count as they were.
    EXPECT_EQ(Where(recordset), c.where) << "step " << line;
    EXPECT_EQ(recordset.GetRecordCount(), c.count) << "step " << line;
  }
}

TEST_F(RecordsetTest, AnEmptyRecordSetIsAtBothEndsAndHasNoCurrentRow) {
  CDaoRecordset recordset(&database_);
  // The counter starts at 1, so no row has the number 0.
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] WHERE [IDLaser] = 0;");
  EXPECT_TRUE(recordset.IsBOF());
  EXPECT_TRUE(recordset.IsEOF());
  EXPECT_EQ(recordset.GetRecordCount(), 0);
  EXPECT_EQ(DaoErrorOf([&] { recordset.MoveFirst(); }), kErrNoCurrentRecord);
  EXPECT_EQ(DaoErrorOf([&] { recordset.GetFieldValue("Name"); }), kErrNoCurrentRecord);
  EXPECT_EQ(DaoErrorOf([&] { recordset.Edit(); }), kErrNoCurrentRecord);
}

TEST_F(RecordsetTest, AutoNumberIsKnownAfterAddNewAndNeverGivenTwice) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers];");
  recordset.AddNew();
  // The number is assigned by AddNew itself and can be read from the new row before Update stores
  // it. Three rows exist, so it is 4.
  long first = recordset.GetFieldValue("IDLaser").lVal;
  EXPECT_EQ(first, 4);
  recordset.SetFieldValue("Name", COleVariant("UV"));
  recordset.Update();
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [IDLaser] = 4 AND [Name] = 'UV'"), 1);

  // A number is used up even when its row is cancelled, and deleting row 4 does not free 4 again.
  // The three numbers must therefore rise strictly, for example 4, 5, 6.
  recordset.AddNew();
  long cancelled = recordset.GetFieldValue("IDLaser").lVal;
  recordset.CancelUpdate();
  database_.Execute("DELETE FROM [Lasers] WHERE [IDLaser] = 4");
  recordset.AddNew();
  long next = recordset.GetFieldValue("IDLaser").lVal;
  recordset.Update();
  EXPECT_GT(cancelled, first);
  EXPECT_GT(next, cancelled);
  EXPECT_EQ(DaoErrorOf([&] {
              recordset.AddNew();
              // The engine alone fills a counter field, so even a new row refuses a value for it.
              recordset.SetFieldValue("IDLaser", COleVariant(99L));
            }),
            kErrFieldNotUpdatable);
}

TEST_F(RecordsetTest, EditUpdateCancelAndDeleteChangeOnlyWhatTheyShould) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  // Writing a field and Update both need an edit begun by Edit or AddNew.
  EXPECT_EQ(DaoErrorOf([&] { recordset.SetFieldValue("Name", COleVariant("x")); }), kErrUpdateWithoutEdit);
  EXPECT_EQ(DaoErrorOf([&] { recordset.Update(); }), kErrUpdateWithoutEdit);

  recordset.Edit();
  recordset.SetFieldValue("Lines", COleVariant(4L));
  EXPECT_EQ(recordset.GetFieldValue("Lines").lVal, 4);  // the edit buffer
  recordset.Update();
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [Name] = 'Argon' AND [Lines] = 4"), 1);

  recordset.Edit();
  recordset.SetFieldValue("Lines", COleVariant(9L));
  // Drops the 9 held in the edit buffer, so the next read gives the stored 4 again.
  recordset.CancelUpdate();
  EXPECT_EQ(recordset.GetFieldValue("Lines").lVal, 4);

  recordset.MoveNext();
  // Delete leaves the cursor on the deleted row. Reading there fails until a move, and afterwards
  // the row is skipped in both directions: next gives HeNe2, and previous from there gives Argon.
  recordset.Delete();
  EXPECT_TRUE(recordset.IsDeleted());
  EXPECT_EQ(DaoErrorOf([&] { recordset.GetFieldValue("Name"); }), kErrRecordDeleted);
  recordset.MoveNext();
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe2");
  recordset.MovePrev();
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "Argon");
  EXPECT_EQ(Count("SELECT * FROM [Lasers]"), 2);
}

TEST_F(RecordsetTest, DeletingEveryRowWhileNotAtTheEndEmptiesTheTable) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] WHERE [Lines] = 1;");
  while (!recordset.IsEOF()) {
    recordset.Delete();
    // Delete does not advance by itself. Without this move the second pass would stand on the row
    // just deleted. Two rows go, and Argon, with three lines, stays.
    recordset.MoveNext();
  }
  EXPECT_EQ(Count("SELECT * FROM [Lasers]"), 1);
  EXPECT_EQ(DaoErrorOf([&] { recordset.MoveFirst(); }), kErrNoCurrentRecord);
}

TEST_F(RecordsetTest, TwoRecordSetsSeeEachOthersChanges) {
  // A second opener of the same file, so that changes are followed between connections as well as
  // between two record sets of one database.
  CDaoDatabase other;
  other.Open(path_.c_str());
  CDaoRecordset a(&database_);
  CDaoRecordset b(&database_);
  CDaoRecordset c(&other);
  for (CDaoRecordset* recordset : {&a, &b, &c}) recordset->Open(dbOpenDynaset, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  a.Edit();
  a.SetFieldValue("Name", COleVariant("Argon 2"));
  a.Update();
  // b and c already stood on this row when it was changed, yet they read the new name without
  // moving.
  EXPECT_EQ(Text(b.GetFieldValue("Name")), "Argon 2");
  EXPECT_EQ(Text(c.GetFieldValue("Name")), "Argon 2");

  c.MoveNext();
  c.Delete();
  // The move itself succeeds: a row deleted through another record set keeps its place in b, and
  // only using it raises the error.
  b.MoveNext();
  EXPECT_EQ(DaoErrorOf([&] { b.GetFieldValue("Name"); }), kErrRecordDeleted);
  EXPECT_EQ(DaoErrorOf([&] { b.Edit(); }), kErrRecordDeleted);
}

// A value to store and the variant type it must come back with.
struct RoundTrip {
  const char* field;
  COleVariant written;
  VARTYPE readType;
};

TEST_F(RecordsetTest, EachFieldTypeKeepsItsValueAndComesBackAsTheEngineTypes) {
  // CY counts ten-thousandths in a 64-bit integer, so four decimals are kept exactly.
  CY price;
  price.int64 = 123456;  // 12.3456
  // The values sit where a conversion could lose something: quotes and a comment mark inside text,
  // more than 65535 characters, and bytes with zeros at the start and the end.
  const RoundTrip cases[] = {
      {"Name", COleVariant("Say \"hi\" it's; --"), VT_BSTR},
      {"Name", COleVariant(""), VT_BSTR},
      {"Power", COleVariant(0.0125), VT_R8},
      {"Lines", COleVariant(-2147483647L), VT_I4},
      {"Active", COleVariant(static_cast<short>(1), VT_BOOL), VT_BOOL},
      {"Installed", COleVariant(43831.75, VT_DATE), VT_DATE},
      {"Notes", COleVariant(std::string(70000, 'n')), VT_BSTR},
      {"Data", COleVariant(std::vector<BYTE>{0, 1, 2, 255, 0}), VT_ARRAY | VT_UI1},
      {"Code", COleVariant(static_cast<short>(-300)), VT_I2},
      {"Level", COleVariant(static_cast<BYTE>(200)), VT_UI1},
      {"Gain", COleVariant(1.5f), VT_R4},
      {"Price", COleVariant(price), VT_CY},
      {"Lines", yrel::dao::NullVariant(), VT_NULL},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.field);
    CDaoRecordset writer(&database_);
    writer.Open(dbOpenDynaset, "SELECT * FROM [Lasers]");
    writer.AddNew();
    // Read before Update, because Update returns to the row that was current before AddNew and the
    // new row's number would be out of reach.
    long id = writer.GetFieldValue("IDLaser").lVal;
    writer.SetFieldValue(c.field, c.written);
    writer.Update();
    CDaoRecordset reader(&database_);
    reader.Open(dbOpenDynaset, "SELECT * FROM [Lasers] WHERE [IDLaser] = ?", {COleVariant(id)});
    COleVariant read = reader.GetFieldValue(c.field);
    EXPECT_EQ(read.vt, c.readType) << c.field;
    COleVariant expected = c.written;
    // True is written as 1 but comes back as -1, the value of VARIANT_TRUE.
    if (c.readType == VT_BOOL) expected = COleVariant(static_cast<short>(-1), VT_BOOL);
    EXPECT_TRUE(read == expected) << c.field;
  }
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [Active] = True"), 1);
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [Active] = -1"), 1);
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [Name] = ''"), 1);
  // Each of the 13 cases added a row, and two of them set a name, which leaves 11. The empty name
  // counted above is not Null.
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [Name] Is Null"), 11);
}

struct BadWrite {
  const char* field;
  COleVariant value;
  long error;
};

TEST_F(RecordsetTest, AValueTheFieldCannotHoldIsRefusedAndTheRowKept) {
  // Each value just misses its field: 21 characters for TEXT(20), 40000 for a short that ends at
  // 32767, or a type that cannot be converted.
  const BadWrite cases[] = {
      {"Name", COleVariant(std::string(21, 'x')), kErrFieldTooSmall},
      {"Lines", COleVariant("many"), kErrConversion},
      {"Code", COleVariant(40000L), kErrNumericOverflow},
      {"Data", COleVariant(1.0), kErrConversion},
      {"NoSuchField", COleVariant(1L), kErrItemNotFound},
  };
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  for (const BadWrite& c : cases) {
    recordset.Edit();
    EXPECT_EQ(DaoErrorOf([&] { recordset.SetFieldValue(c.field, c.value); }), c.error) << c.field;
    // The refusal comes from SetFieldValue and leaves the edit open, so it is closed here before
    // the next case begins its own.
    recordset.CancelUpdate();
  }
  EXPECT_EQ(Count("SELECT * FROM [Lasers] WHERE [Name] = 'Argon' AND [Lines] = 3"), 1);
}

TEST_F(RecordsetTest, BookmarksAndTheLastModifiedRowLeadBackToTheirRows) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  recordset.MoveNext();
  COleVariant second = recordset.GetBookmark();
  recordset.AddNew();
  recordset.SetFieldValue("Name", COleVariant("Diode"));
  recordset.Update();
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe1");  // Update keeps the current row
  // The added row is reachable although the set was opened before it existed.
  recordset.SetBookmark(recordset.GetLastModifiedBookmark());
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "Diode");
  recordset.SetBookmark(second);
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe1");

  CDaoRecordset other(&database_);
  other.Open(dbOpenDynaset, "SELECT * FROM [Lasers]");
  // A bookmark belongs to the record set that gave it out, even when another one covers the same
  // rows.
  EXPECT_EQ(DaoErrorOf([&] { other.SetBookmark(second); }), kErrInvalidBookmark);
}

TEST_F(RecordsetTest, FindMovesToMatchingRowsAndStaysWhenNoneMatches) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  // The star is the wildcard and case is ignored, so the pattern matches HeNe1 and HeNe2.
  EXPECT_TRUE(recordset.FindFirst("[Name] LIKE 'hene*'"));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe1");
  EXPECT_TRUE(recordset.FindNext("[Name] LIKE 'hene*'"));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe2");
  EXPECT_FALSE(recordset.FindNext("[Name] LIKE 'hene*'"));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe2");
  // Searches backwards from HeNe2: HeNe1 with 0.001 fails the test, Argon with 0.015 passes.
  EXPECT_TRUE(recordset.FindPrev("[Power] > 0.01"));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "Argon");
  EXPECT_TRUE(recordset.FindLast("[Lines] = 1"));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe2");
}

TEST_F(RecordsetTest, SeekFindsRowsThroughTheCurrentIndexOfATable) {
  database_.Execute("CREATE INDEX [ByName] ON [Lasers] ([Name])");
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenTable, "Lasers");
  COleVariant key("hene2");
  EXPECT_EQ(DaoErrorOf([&] { recordset.Seek("=", &key); }), kErrNoCurrentIndex);
  // Seek works on the chosen index, so one must be set first. Setting it also moves to the first
  // row in index order.
  recordset.SetCurrentIndex("ByName");
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "Argon");
  ASSERT_TRUE(recordset.Seek("=", &key));
  EXPECT_EQ(recordset.GetFieldValue("IDLaser").lVal, 3);
  // No name equals B. In index order it falls between Argon and HeNe1, so ">=" finds the row after
  // the gap and "<" the row before it.
  COleVariant between("B");
  ASSERT_TRUE(recordset.Seek(">=", &between));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe1");
  ASSERT_TRUE(recordset.Seek("<", &between));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "Argon");
  COleVariant none("Zeta");
  EXPECT_FALSE(recordset.Seek("=", &none));
  // The script declares the key without a name; its index is found under this one.
  recordset.SetCurrentIndex("PrimaryKey");
  COleVariant id(2L);
  ASSERT_TRUE(recordset.Seek("=", &id));
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe1");
  EXPECT_EQ(recordset.GetRecordCount(), 3);  // a table counts all its rows
}

TEST_F(RecordsetTest, ASnapshotIsACopyThatCannotBeChanged) {
  CDaoRecordset snapshot(&database_);
  snapshot.Open(dbOpenSnapshot, "SELECT * FROM [Lasers] ORDER BY [IDLaser]");
  // Runs after the snapshot was opened and must not show in it.
  database_.Execute("UPDATE [Lasers] SET [Name] = 'Changed'");
  EXPECT_EQ(Text(snapshot.GetFieldValue("Name")), "Argon");
  EXPECT_FALSE(snapshot.CanUpdate());
  EXPECT_EQ(DaoErrorOf([&] { snapshot.Edit(); }), kErrCannotUpdate);
  EXPECT_EQ(DaoErrorOf([&] { snapshot.AddNew(); }), kErrCannotUpdate);
}

TEST_F(RecordsetTest, FilterAndSortApplyToARecordSetOpenedOnAName) {
  CDaoRecordset recordset(&database_);
  // Filter and sort are set before Open, which applies them. Both HeNe rows pass, and 0.005 sorts
  // ahead of 0.001, so HeNe2 comes first.
  recordset.m_strFilter = "[Lines] = 1";
  recordset.m_strSort = "[Power] DESC";
  recordset.Open(dbOpenDynaset, "[Lasers]");
  EXPECT_EQ(Text(recordset.GetFieldValue("Name")), "HeNe2");
  // Visits the last row so that the count covers both.
  recordset.MoveLast();
  EXPECT_EQ(recordset.GetRecordCount(), 2);
  EXPECT_TRUE(recordset.CanUpdate());
}

TEST_F(RecordsetTest, ComputedAndJoinedRowsAreReadOnly) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "SELECT Count(*) AS [N], Max([Power]) AS [Top] FROM [Lasers]");
  EXPECT_EQ(recordset.GetFieldValue("N").lVal, 3);
  EXPECT_DOUBLE_EQ(recordset.GetFieldValue("Top").dblVal, 0.015);
  // The row is calculated from the whole table, so there is no single stored row an edit could go
  // to.
  EXPECT_FALSE(recordset.CanUpdate());
  EXPECT_EQ(DaoErrorOf([&] { recordset.Edit(); }), kErrCannotUpdate);
}

TEST_F(RecordsetTest, FieldsAreDescribedWithTheEngineTypes) {
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "Lasers");
  // An assertion that stops the test, as the loop below relies on exactly 12 fields.
  ASSERT_EQ(recordset.GetFieldCount(), 12);
  struct Expected {
    const char* name;
    short type;
    long size;
  };
  // In the order of the script's columns, since fields are fetched by position. The size is the
  // declared length for text, the width in bytes for fixed types, and 0 for the two long types.
  const Expected expected[] = {{"IDLaser", dbLong, 4}, {"Name", dbText, 20}, {"Power", dbDouble, 8},
                               {"Lines", dbLong, 4},   {"Active", dbBoolean, 1}, {"Installed", dbDate, 8},
                               {"Notes", dbMemo, 0},   {"Data", dbLongBinary, 0}, {"Code", dbInteger, 2},
                               {"Level", dbByte, 1},   {"Gain", dbSingle, 4},    {"Price", dbCurrency, 8}};
  for (int i = 0; i < 12; ++i) {
    CDaoFieldInfo info;
    recordset.GetFieldInfo(i, info);
    EXPECT_EQ(info.m_strName, expected[i].name);
    EXPECT_EQ(info.m_nType, expected[i].type) << expected[i].name;
    EXPECT_EQ(info.m_lSize, expected[i].size) << expected[i].name;
  }
  CDaoFieldInfo id;
  // Names are matched without regard to case. The attributes are bit flags, so a single bit is
  // tested.
  recordset.GetFieldInfo("idlaser", id);
  EXPECT_TRUE(id.m_lAttributes & dbAutoIncrField);
}

}  // namespace
