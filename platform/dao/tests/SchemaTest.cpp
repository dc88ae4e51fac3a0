/*
 * Builds tables, indexes, relations and stored queries, through definition objects as well as SQL
 * statements, and checks that what is read back and what is enforced agree with them. There is no
 * automatic setup: every test calls one of the two Make methods first, which set path_ and leave
 * database_ open on either a scripted or an empty database. Column is the usual check, turning one
 * field of a query into a list of strings. The last part adds a second opener of the same file and
 * checks that its collections keep up with changes it did not make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dao/testing/DaoFixture.h"
#include "platform/dao/tests/DaoTestSupport.h"

using namespace yrel::dao;
using namespace yrel::dao::testing;

namespace {

class SchemaTest : public ::testing::Test {
 protected:
  // The script is run before database_ opens the file, so the test starts with the finished schema
  // and rows.
  void Make(const std::string& script) {
    path_ = NewTestDatabasePath("schema");
    BuildDatabase(path_, script);
    database_.Open(path_.c_str());
  }
  // Starts from a database without tables, for tests that build the schema themselves.
  void Make() {
    path_ = NewTestDatabasePath("schema");
    database_.Create(path_.c_str());
  }

  // Returns one text per row, in the order the query delivers them, so a test that compares
  // different values adds an ORDER BY.
  std::vector<std::string> Column(const char* sql, const char* field) {
    std::vector<std::string> out;
    CDaoRecordset recordset(&database_);
    recordset.Open(dbOpenSnapshot, sql);
    while (!recordset.IsEOF()) {
      COleVariant value = recordset.GetFieldValue(field);
      if (value.vt == VT_NULL)
        out.push_back("<null>");
      else if (value.vt == VT_BSTR)
        out.push_back(Text(value));
      else {
        // Numbers become text so that one kind of comparison serves all fields; a double of 7.0
        // gives "7".
        value.ChangeType(VT_BSTR);
        out.push_back(Text(value));
      }
      recordset.MoveNext();
    }
    return out;
  }

  std::string path_;
  CDaoDatabase database_;
};

TEST_F(SchemaTest, ATableMadeFieldByFieldHasItsFieldsTypesAndKey) {
  Make();
  CDaoTableDef table(&database_);
  // Fields and indexes are collected in the definition, and Append puts the finished table into
  // the database.
  table.Create("Available Cameras");
  table.CreateField("ID", dbLong, 4, dbAutoIncrField);
  table.CreateField("ID Available", dbText, 50);
  table.CreateField("RGB", dbBoolean, 1);
  table.CreateField("Pixel Size X", dbDouble, 8);
  CDaoIndexInfo key;
  key.m_strName = "PrimaryKey";
  key.m_fields = {{"ID", FALSE}};
  key.m_bPrimary = TRUE;
  table.CreateIndex(key);
  // Field names that differ only in case collide. The refused call does not spoil the definition:
  // Append still succeeds, and the table has four fields.
  EXPECT_EQ(DaoErrorOf([&] { table.CreateField("rgb", dbText, 10); }), kErrObjectInCollection);
  table.Append();
  table.Close();

  CDaoTableDefInfo info;
  // Lookup ignores case, while the name returned keeps the spelling it was created with.
  database_.GetTableDefInfo("available cameras", info);
  EXPECT_EQ(info.m_strName, "Available Cameras");
  table.Open("AVAILABLE CAMERAS");
  ASSERT_EQ(table.GetFieldCount(), 4);
  CDaoFieldInfo field;
  table.GetFieldInfo("ID Available", field);
  EXPECT_EQ(field.m_nType, dbText);
  EXPECT_EQ(field.m_lSize, 50);
  table.GetFieldInfo(0, field);
  EXPECT_TRUE(field.m_lAttributes & dbAutoIncrField);
  CDaoIndexInfo index;
  table.GetIndexInfo("PrimaryKey", index);
  EXPECT_TRUE(index.m_bPrimary);
  ASSERT_EQ(index.m_fields.size(), 1u);
  EXPECT_EQ(index.m_fields[0].m_strName, "ID");

  // A field added to the stored table is there for the next record set, Null in the old rows.
  database_.Execute("INSERT INTO [Available Cameras] ([ID Available]) VALUES ('Cam1')");
  // On a table opened from the database, CreateField takes effect at once, without an Append.
  table.CreateField("Port", dbText, 20);
  EXPECT_EQ(Column("SELECT * FROM [Available Cameras]", "Port"), (std::vector<std::string>{"<null>"}));
  table.CreateField("Exchange XY", dbBoolean, 1);
  CDaoRecordset flags(&database_);
  flags.Open(dbOpenDynaset, "Available Cameras");
  EXPECT_EQ(flags.GetFieldValue("Exchange XY").vt, VT_BOOL);
  // Unlike the text field added above, a yes/no field reads as false, not Null, in the row that
  // existed before it.
  EXPECT_EQ(flags.GetFieldValue("Exchange XY").boolVal, VARIANT_FALSE);
  flags.Close();
  table.DeleteField("Exchange XY");
  table.DeleteField("Port");
  // Back to the original four, so both added fields are gone from the open definition too.
  EXPECT_EQ(table.GetFieldCount(), 4);
  CDaoTableDef missing(&database_);
  EXPECT_EQ(DaoErrorOf([&] { missing.Open("Potential Cameras"); }), kErrItemNotFound);
}

TEST_F(SchemaTest, HostileTableAndFieldNamesAreRefusedAndOddOnesStayNames) {
  Make("CREATE TABLE [T] ([A] LONG)");
  // Characters with a meaning in bracketed names, a leading blank, a control character, and the
  // prefix SQLite reserves for its own tables.
  const char* refused[] = {"Bad]Name", "Bad!Name", "sqlite_master", " Leading", "Bad[Name", "Tab\tName"};
  for (const char* name : refused) {
    CDaoTableDef table(&database_);
    // The three calls are tried together because the refusal may come at any of them; what counts
    // is that the table is not made.
    EXPECT_NE(DaoErrorOf([&] {
                table.Create(name);
                table.CreateField("A", dbLong, 4);
                table.Append();
              }),
              0)
        << name;
    CDaoTableDef existing(&database_);
    existing.Open("T");
    EXPECT_NE(DaoErrorOf([&] { existing.CreateField(name, dbLong, 4); }), 0) << name;
    CDaoRecordset recordset(&database_);
    // As a source for a record set, such a name is simply a table that does not exist.
    EXPECT_EQ(DaoErrorOf([&] { recordset.Open(dbOpenDynaset, name); }), kErrInputTableNotFound) << name;
  }
  CDaoRecordset recordset(&database_);
  // The whole text is looked up as one table name and none of it runs as a statement; opening T
  // afterwards shows that the table is still there.
  EXPECT_EQ(DaoErrorOf([&] { recordset.Open(dbOpenTable, "T]; DROP TABLE [T"); }), kErrInputTableNotFound);
  recordset.Open(dbOpenDynaset, "T");
  EXPECT_EQ(DaoErrorOf([&] { recordset.GetFieldValue("A\"; DROP TABLE \"T"); }), kErrItemNotFound);

  // A quote is allowed in a name; it stays part of the name.
  database_.Execute("CREATE TABLE [Odd\"Name] ([Say \"x\"] TEXT(10))");
  database_.Execute("INSERT INTO [Odd\"Name] ([Say \"x\"]) VALUES ('ok')");
  EXPECT_EQ(Column("SELECT * FROM [Odd\"Name]", "Say \"x\""), (std::vector<std::string>{"ok"}));
  // T and the table with the quote. None of the refused names left a table behind.
  EXPECT_EQ(database_.GetTableDefCount(), 2);
}

// Three levels: a laser row names its method, and a method names its beam path. No relations are
// declared here, so each test adds its own. The last statement has no semicolon, which matters to
// anyone appending to the script.
const char kMethods[] =
    "CREATE TABLE [FcsBeamPath] ([IDBeamPath] TEXT(255) CONSTRAINT [PrimaryKey] PRIMARY KEY);"
    "CREATE TABLE [FcsMethods] ([IDMethodName] TEXT(255) PRIMARY KEY, [IDBeamPath] TEXT(255));"
    "CREATE TABLE [FcsLasers] ([IDLaser] COUNTER PRIMARY KEY, [IDMethodName] TEXT(255), [LaserName] TEXT(255));"
    "INSERT INTO [FcsBeamPath] VALUES ('633/Cy5');"
    "INSERT INTO [FcsMethods] VALUES ('Autocorr Cy5', '633/Cy5');"
    "INSERT INTO [FcsLasers] ([IDMethodName], [LaserName]) VALUES ('Autocorr Cy5', 'HeNe2');"
    "INSERT INTO [FcsLasers] ([IDMethodName], [LaserName]) VALUES ('Autocorr Cy5', 'Argon')";

TEST_F(SchemaTest, RelationsCascadeRenamesAndDeletesAndRefuseOrphans) {
  Make(kMethods);
  // The table holding the key comes first and the one referring to it second, and the two field
  // names follow the same order.
  database_.CreateRelation("FcsMethodsFcsLasers", "FcsMethods", "FcsLasers",
                           dbRelationUpdateCascade | dbRelationDeleteCascade, "IDMethodName", "IDMethodName");
  // Without cascade flags this relation refuses changes that would leave a method without its beam
  // path.
  database_.CreateRelation("FcsBeamPathFcsMethods", "FcsBeamPath", "FcsMethods", 0, "IDBeamPath", "IDBeamPath");
  ASSERT_EQ(database_.GetRelationCount(), 2);
  CDaoRelationInfo info;
  database_.GetRelationInfo("fcsmethodsfcslasers", info);
  EXPECT_EQ(info.m_strForeignTable, "FcsLasers");
  EXPECT_EQ(info.m_lAttributes, dbRelationUpdateCascade | dbRelationDeleteCascade);
  EXPECT_EQ(Column("SELECT * FROM [FcsLasers] ORDER BY [IDLaser]", "LaserName"),
            (std::vector<std::string>{"HeNe2", "Argon"}));  // the rows survive the rebuild

  // Changes the key on the referenced side; both laser rows must take over the new name.
  database_.Execute("UPDATE [FcsMethods] SET [IDMethodName] = 'Cy5 renamed'");
  EXPECT_EQ(Column("SELECT * FROM [FcsLasers]", "IDMethodName"),
            (std::vector<std::string>{"Cy5 renamed", "Cy5 renamed"}));
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("INSERT INTO [FcsLasers] ([IDMethodName]) VALUES ('nobody')"); }),
            kErrRelatedRecordRequired);
  CDaoRecordset beamPaths(&database_);
  beamPaths.Open(dbOpenDynaset, "FcsBeamPath");
  // A method still refers to this beam path, so the delete is refused and the row stays current
  // for the second attempt below.
  EXPECT_EQ(DaoErrorOf([&] { beamPaths.Delete(); }), kErrRelatedRecordsExist);

  CDaoRecordset methods(&database_);
  methods.Open(dbOpenDynaset, "FcsMethods");
  // Takes the two laser rows along by cascade and also removes the last reference to the beam
  // path, which is why the same delete now succeeds.
  methods.Delete();
  EXPECT_TRUE(Column("SELECT * FROM [FcsLasers]", "LaserName").empty());
  beamPaths.Delete();
  EXPECT_TRUE(Column("SELECT * FROM [FcsBeamPath]", "IDBeamPath").empty());

  EXPECT_EQ(DaoErrorOf([&] {
              // LaserName has no unique index, so it cannot be the referenced side of a relation.
              database_.CreateRelation("NotUnique", "FcsLasers", "FcsMethods", 0, "LaserName", "IDBeamPath");
            }),
            kErrNoUniqueIndex);
  database_.DeleteRelation("FcsMethodsFcsLasers");
  // The very insert refused earlier passes once the relation is gone. The beam path relation is
  // untouched, hence the count of 1.
  database_.Execute("INSERT INTO [FcsLasers] ([IDMethodName]) VALUES ('nobody')");
  EXPECT_EQ(database_.GetRelationCount(), 1);
}

// The one available camera refers to AxioCam. Other is referred to by nothing and serves as the
// row that updates through a join must leave alone.
const char kCameras[] =
    "CREATE TABLE [Available Cameras] ([ID Available] TEXT(50) PRIMARY KEY, [Status] TEXT(50),"
    " [ID Potential] TEXT(50), [Control Dll] TEXT(50), [Port] TEXT(50), [Summary] TEXT(50));"
    "CREATE TABLE [Potential Cameras] ([ID Potential] TEXT(50) PRIMARY KEY, [Kind] TEXT(50), [RGB] YESNO,"
    " [Pixel Size X] DOUBLE, [Pixel Size Y] DOUBLE, [Binning Brightness] TEXT(50));"
    "INSERT INTO [Potential Cameras] VALUES ('AxioCam', 'CCD', Yes, 6.45, 6.45, '1');"
    "INSERT INTO [Potential Cameras] VALUES ('Other', 'CMOS', No, 5, 5, '2');"
    "INSERT INTO [Available Cameras] VALUES ('Camera1', 'Do not use', 'AxioCam', 'cam.dll', 'Side', ' ')";

TEST_F(SchemaTest, AStoredJoinReadsAndWritesThroughToItsTables) {
  Make(kCameras);
  CDaoQueryDef query(&database_);
  query.Create("Ketra Cameras",
               "SELECT [Available Cameras].[ID Available], [Available Cameras].Status, [Potential Cameras].Kind, "
               "[Available Cameras].[Control Dll], [Potential Cameras].RGB, [Potential Cameras].[Pixel Size X], "
               "[Potential Cameras].[Pixel Size Y], [Potential Cameras].[Binning Brightness], "
               "[Available Cameras].Port FROM [Available Cameras] INNER JOIN [Potential Cameras] ON "
               "[Available Cameras].[ID Potential] = [Potential Cameras].[ID Potential];");
  // Until this call the query is only a definition object; now it is stored and can be used by
  // name like a table.
  query.Append();
  EXPECT_EQ(database_.GetQueryDefCount(), 1);
  CDaoQueryDefInfo info;
  database_.GetQueryDefInfo(0, info);
  EXPECT_EQ(info.m_strName, "Ketra Cameras");
  EXPECT_EQ(info.m_nType, dbQSelect);

  CDaoRecordset cameras(&database_);
  // The condition uses the query's output field, without the table it came from.
  cameras.Open(dbOpenDynaset, "SELECT * FROM [Ketra Cameras] WHERE [ID Available] = 'Camera1';");
  EXPECT_EQ(cameras.GetFieldCount(), 9);
  EXPECT_EQ(Text(cameras.GetFieldValue("Kind")), "CCD");
  EXPECT_EQ(cameras.GetFieldValue("RGB").boolVal, VARIANT_TRUE);
  ASSERT_TRUE(cameras.CanUpdate());
  // One edit covers fields of both joined tables, and Update writes each to its own table: Status
  // to the available cameras, Pixel Size X to the potential ones.
  cameras.Edit();
  cameras.SetFieldValue("Status", COleVariant(" "));
  cameras.SetFieldValue("Pixel Size X", COleVariant(7.0));
  cameras.Update();
  EXPECT_EQ(Column("SELECT * FROM [Available Cameras]", "Status"), (std::vector<std::string>{" "}));
  EXPECT_EQ(Column("SELECT * FROM [Potential Cameras] WHERE [ID Potential] = 'AxioCam'", "Pixel Size X"),
            (std::vector<std::string>{"7"}));
  // The row outside the join keeps its 5, so the update reached just the joined row.
  EXPECT_EQ(Column("SELECT * FROM [Potential Cameras] WHERE [ID Potential] = 'Other'", "Pixel Size X"),
            (std::vector<std::string>{"5"}));

  CDaoRecordset throughDefinition(&database_);
  // The definition object itself can be the source, and the result is as updatable as one opened
  // by name.
  throughDefinition.Open(&query);
  EXPECT_TRUE(throughDefinition.CanUpdate());
  EXPECT_EQ(Text(throughDefinition.GetFieldValue("ID Available")), "Camera1");

  // Opened by name, as the hardware server opens its tables.
  CDaoRecordset byName(&database_);
  byName.Open(dbOpenDynaset, "SELECT * FROM [Ketra Cameras];");
  EXPECT_EQ(Text(byName.GetFieldValue("Status")), " ");
  database_.DeleteQueryDef("Ketra Cameras");
  CDaoRecordset gone(&database_);
  // Once deleted, the query's name is treated like that of an unknown table.
  EXPECT_EQ(DaoErrorOf([&] { gone.Open(dbOpenDynaset, "SELECT * FROM [Ketra Cameras]"); }), kErrInputTableNotFound);
}

TEST_F(SchemaTest, AStoredQueryOfWholeTablesNamesSharedFieldsByTheirTablesAndFollowsNewFields) {
  Make(kCameras);
  CDaoQueryDef query(&database_);
  query.Create("Ketra Cameras All",
               "SELECT [Available Cameras].*, [Potential Cameras].* FROM [Available Cameras] INNER JOIN "
               "[Potential Cameras] ON [Available Cameras].[ID Potential] = [Potential Cameras].[ID Potential]");
  query.Append();
  CDaoRecordset cameras(&database_);
  cameras.Open(dbOpenDynaset, "Ketra Cameras All");
  // Both tables have an ID Potential, so each copy carries its table's name and the bare name
  // matches neither. Kind occurs in one table and keeps its short name.
  EXPECT_EQ(Text(cameras.GetFieldValue("Available Cameras.ID Potential")), "AxioCam");
  EXPECT_EQ(Text(cameras.GetFieldValue("Potential Cameras.ID Potential")), "AxioCam");
  EXPECT_EQ(DaoErrorOf([&] { cameras.GetFieldValue("ID Potential"); }), kErrItemNotFound);
  cameras.Edit();
  cameras.SetFieldValue("Kind", COleVariant("EMCCD"));
  cameras.Update();
  EXPECT_EQ(Column("SELECT * FROM [Potential Cameras] WHERE [ID Potential] = 'AxioCam'", "Kind"),
            (std::vector<std::string>{"EMCCD"}));
  cameras.Close();
  // The dot inside the second pair of brackets is part of the field name; the dot between the
  // brackets separates query and field. The condition also finds Camera1 despite the lower case.
  EXPECT_EQ(Column("SELECT [Ketra Cameras All].[Potential Cameras.ID Potential] FROM [Ketra Cameras All] WHERE "
                   "[ID Available] = 'camera1'",
                   "Potential Cameras.ID Potential"),
            (std::vector<std::string>{"AxioCam"}));

  CDaoRecordset direct(&database_);
  // The same statement opened without a stored query must name its fields in the same way.
  direct.Open(dbOpenDynaset,
              "SELECT [Available Cameras].*, [Potential Cameras].* FROM [Available Cameras] INNER JOIN "
              "[Potential Cameras] ON [Available Cameras].[ID Potential] = [Potential Cameras].[ID Potential]");
  EXPECT_EQ(Text(direct.GetFieldValue("Potential Cameras.ID Potential")), "AxioCam");
  EXPECT_EQ(Text(direct.GetFieldValue("Kind")), "EMCCD");
  direct.Close();

  // The stars stand for the fields present when the query is opened, so a column added after the
  // query was stored appears in it.
  database_.Execute("ALTER TABLE [Available Cameras] ADD COLUMN [Exchange XY] YESNO");
  CDaoRecordset widened(&database_);
  widened.Open(dbOpenDynaset, "Ketra Cameras All");
  EXPECT_EQ(widened.GetFieldValue("Exchange XY").vt, VT_BOOL);
}

TEST_F(SchemaTest, AQueryWithParametersTakesTheirValuesBound) {
  Make(kCameras);
  CDaoQueryDef query(&database_);
  query.Create("Cameras Of Kind",
               "PARAMETERS [Wanted Kind] Text ( 50 ); SELECT * FROM [Potential Cameras] WHERE [Kind] = [Wanted Kind]");
  query.Append();
  // Closed and later opened by name, so the parameter has to be found from the stored query and
  // not from this object.
  query.Close();
  CDaoRecordset unbound(&database_);
  // Opening by name leaves no place to supply the value, and the missing parameter is an error
  // rather than a Null.
  EXPECT_EQ(DaoErrorOf([&] { unbound.Open(dbOpenDynaset, "Cameras Of Kind"); }), kErrTooFewParameters);
  CDaoQueryDef stored(&database_);
  stored.Open("cameras of kind");
  ASSERT_EQ(stored.GetParameterCount(), 1);
  // Compared as one whole text, this equals no kind and gives no rows. Pasted into the statement,
  // its second half would be true for every row.
  stored.SetParamValue("Wanted Kind", COleVariant("cmos' OR 'a'='a"));
  CDaoRecordset none(&database_);
  none.Open(&stored);
  EXPECT_TRUE(none.IsEOF());
  // The same definition is opened again with a new value, which replaces the earlier one. Case is
  // ignored here too, so it finds CMOS.
  stored.SetParamValue("Wanted Kind", COleVariant("cmos"));
  CDaoRecordset one(&database_);
  one.Open(&stored);
  EXPECT_EQ(Text(one.GetFieldValue("ID Potential")), "Other");

  CDaoQueryDef action(&database_);
  action.Create("", "PARAMETERS [Id] Text; UPDATE [Available Cameras] SET [Status] = ' ' WHERE [ID Available] = [Id]");
  action.SetParamValue("Id", COleVariant("Camera1"));
  // Runs without an Append: an action query need not be stored to be executed.
  action.Execute();
  EXPECT_EQ(action.GetRecordsAffected(), 1);
}

TEST_F(SchemaTest, DefinitionStatementsBuildKeysIndexesAndDefaults) {
  // Covers a key given as a separate constraint, a default in double quotes, which is a text here
  // and not a name, and a descending unique index.
  Make("CREATE TABLE [Version] ([ID] AUTOINCREMENT, [Version Major] LONG NOT NULL DEFAULT 3,"
       " [Version Name] TEXT(20) DEFAULT \"3.2.05\", CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID]));"
       "CREATE UNIQUE INDEX [ByName] ON [Version] ([Version Name] DESC)");
  database_.Execute("INSERT INTO [Version] ([Version Name]) VALUES ('a')");
  // The insert left this field out, so the default filled it.
  EXPECT_EQ(Column("SELECT * FROM [Version]", "Version Major"), (std::vector<std::string>{"3"}));
  CDaoRecordset recordset(&database_);
  recordset.Open(dbOpenDynaset, "Version");
  recordset.AddNew();
  EXPECT_EQ(Text(recordset.GetFieldValue("Version Name")), "3.2.05");  // the default shows in a new row
  // The row inserted above took number 1.
  EXPECT_EQ(recordset.GetFieldValue("ID").lVal, 2);
  recordset.Update();
  // The unique index ignores case, so 'A' collides with 'a'.
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("INSERT INTO [Version] ([Version Name]) VALUES ('A')"); }),
            kErrDuplicateValue);
  // A Null given explicitly is not replaced by the default and meets the NOT NULL rule.
  EXPECT_EQ(DaoErrorOf([&] { database_.Execute("INSERT INTO [Version] ([Version Major]) VALUES (Null)"); }),
            kErrNotNull);
  CDaoTableDef table(&database_);
  table.Open("Version");
  // The primary key counts as an index alongside ByName.
  EXPECT_EQ(table.GetIndexCount(), 2);
  database_.Execute("DROP INDEX [ByName] ON [Version]");
  // The definition opened before the statement sees the index disappear without being reopened.
  EXPECT_EQ(table.GetIndexCount(), 1);
  database_.Execute("DROP TABLE [Version]");
  EXPECT_EQ(database_.GetTableDefCount(), 0);
}

}  // namespace

namespace {

TEST_F(SchemaTest, ARelationThatExistingRowsBreakIsRefusedAndChangesNothing) {
  // The leading semicolon ends the last statement of kMethods. The added laser names a method that
  // does not exist, so the relation cannot hold for the rows already there.
  Make(std::string(kMethods) + ";INSERT INTO [FcsLasers] ([IDMethodName], [LaserName]) VALUES ('Gone', 'UV')");
  EXPECT_EQ(DaoErrorOf([&] {
              database_.CreateRelation("FcsMethodsFcsLasers", "FcsMethods", "FcsLasers", dbRelationDeleteCascade,
                                       "IDMethodName", "IDMethodName");
            }),
            kErrRelatedRecordRequired);
  EXPECT_EQ(database_.GetRelationCount(), 0);
  // The refused call must leave all three rows in place, including the one that broke the rule.
  EXPECT_EQ(Column("SELECT * FROM [FcsLasers] ORDER BY [IDLaser]", "LaserName"),
            (std::vector<std::string>{"HeNe2", "Argon", "UV"}));
  database_.Execute("DELETE FROM [FcsMethods]");
  EXPECT_EQ(Column("SELECT * FROM [FcsLasers]", "LaserName").size(), 3u);  // nothing cascades
}

}  // namespace

namespace {

// Walks the positions from 0 to the count, as a caller without names would, and returns the names
// in collection order.
std::vector<std::string> TableNamesByIndex(CDaoDatabase& database) {
  std::vector<std::string> names;
  for (short i = 0; i < database.GetTableDefCount(); ++i) {
    CDaoTableDefInfo info;
    database.GetTableDefInfo(i, info);
    names.push_back(info.m_strName);
  }
  return names;
}

std::vector<std::string> QueryNamesByIndex(CDaoDatabase& database) {
  std::vector<std::string> names;
  for (short i = 0; i < database.GetQueryDefCount(); ++i) {
    CDaoQueryDefInfo info;
    database.GetQueryDefInfo(i, info);
    // The statement is joined to the name so that a query whose text changed shows up even though
    // its name did not.
    names.push_back(info.m_strName + "=" + info.m_strSQL);
  }
  return names;
}

}  // namespace

// The collections walked by index follow every change of the schema, made
// through this database, another opener of the file, or a definition.
TEST_F(SchemaTest, CollectionsByIndexFollowChangesOfAnyOpener) {
  Make();
  database_.Execute("CREATE TABLE Alpha (ID LONG)");
  CDaoDatabase reader;
  // Opened before Beta and the query exist, so whatever reader lists later must come from noticing
  // changes made through database_.
  reader.Open(path_.c_str(), FALSE, TRUE);
  reader.RestrictToReading();
  // This first walk also gives reader a chance to remember the collections; the later ones show
  // that nothing outdated is reused.
  EXPECT_EQ(TableNamesByIndex(reader), (std::vector<std::string>{"Alpha"}));
  EXPECT_TRUE(QueryNamesByIndex(reader).empty());

  database_.Execute("CREATE TABLE Beta (ID LONG)");
  CDaoQueryDef query(&database_);
  query.Create("All Alpha", "SELECT * FROM Alpha;");
  query.Append();
  EXPECT_EQ(TableNamesByIndex(reader), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(QueryNamesByIndex(reader), (std::vector<std::string>{"All Alpha=SELECT * FROM Alpha;"}));

  // Changes the text of a query already stored, with no second Append, while the table below is
  // dropped by name.
  query.SetSQL("SELECT ID FROM Alpha;");
  database_.DeleteTableDef("Beta");
  EXPECT_EQ(TableNamesByIndex(reader), (std::vector<std::string>{"Alpha"}));
  EXPECT_EQ(QueryNamesByIndex(reader), (std::vector<std::string>{"All Alpha=SELECT ID FROM Alpha;"}));
  // The opener that made the changes and the one that watched must agree.
  EXPECT_EQ(TableNamesByIndex(database_), TableNamesByIndex(reader));

  CDaoTableDefInfo info;
  // Position 1 belonged to Beta. With Alpha alone left, the valid positions end at 0.
  EXPECT_EQ(DaoErrorOf([&] { reader.GetTableDefInfo(1, info); }), kErrItemNotFound);
  // The schema version is read, never set, through a reading-only opener.
  EXPECT_NE(DaoErrorOf([&] { reader.Execute("PRAGMA schema_version = 1"); }), 0);
}
