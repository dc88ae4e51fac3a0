/*
 * These tests shape an installed system database, load Form1 against it and check what loading
 * adds or corrects in the working copy that SystemDatabase() returns. A test changes the database
 * file first, by MakeOldRelease, by SQL or not at all, and only then calls Load. After the load
 * the fixture's helpers read tables and stored queries back, while two tests compare dumps of the
 * whole database so that an unexpected change anywhere also shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// The wait hook does nothing, so pauses the form takes through it cost the tests no time.
Form1Options Quick() {
  Form1Options options;
  options.wait = [](long) {};
  return options;
}

// The static helpers read whatever SystemDatabase() returns at the moment of the call, so they are
// usable only once a form has loaded. That is why the tests assert SystemDatabase() right after
// Load.
class Upgrades : public ::testing::Test {
 protected:
  void SetUp() override { tool::InstallTool(); }
  // An empty optional takes back any token groups a test has set, so that they do not carry over
  // into the next test.
  void TearDown() override { yrel::platform::SetTokenGroupsForTesting(std::nullopt); }
  // The fields come from the recordset's definition and not from its rows, so an empty table
  // answers as well as a full one. The brackets in the SQL allow table names with spaces.
  static bool HasField(const std::string& table, const std::string& field) {
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "]").c_str());
    for (short i = 0; i < records.GetFieldCount(); ++i) {
      CDaoFieldInfo info;
      records.GetFieldInfo(i, info);
      if (info.m_strName == field) return true;
    }
    return false;
  }
  // Returns the stored SQL, so a test can search it for a field name and see whether the query was
  // rewritten to read that field.
  static std::string Query(const std::string& name) {
    CDaoQueryDef query(SystemDatabase());
    query.Open(name.c_str());
    return query.GetSQL();
  }
  // Gives one text per row, in the order the recordset delivers them. There is no ORDER BY, so
  // comparisons with a literal list also fix the row order.
  static std::vector<std::string> Column(const std::string& table, const std::string& field) {
    std::vector<std::string> values;
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "]").c_str());
    for (; !records.IsEOF(); records.MoveNext()) {
      const COleVariant value = records.GetFieldValue(field.c_str());
      // Null is told apart before NullToEmpty, so a field that was added but never filled shows as
      // "<Null>" and not as an empty text.
      values.push_back(value.vt == VT_NULL ? "<Null>" : Tools::NullToEmpty(value));
    }
    return values;
  }
};

TEST_F(Upgrades, AnOldReleaseIsBroughtUpToDateInTheWorkingCopy) {
  tool::MakeOldRelease();
  // A release before the dampening DAC, the piezo objective and the catalogue entries the template brings.
  for (const char* sql : {"DELETE FROM [Available DACs] WHERE [ID Available] = 'DAC413'",
                          "DELETE FROM [Calibration DACs] WHERE [ID Available] = 'DAC413'",
                          "DELETE FROM [Available ZFIN] WHERE [ID Available] = 'ZFIN PO'",
                          "DELETE FROM [Potential ZFIN] WHERE [ID Potential] = 'ZFIN 500'",
                          "DELETE FROM [Potential Revolvers] WHERE [ID Potential] = 'Revolver 7'",
                          "DELETE FROM [Potential Servos] WHERE [ID Potential] = 'Servo Mk2'",
                          "DELETE FROM [Potential Filters] WHERE [ID Potential] IN ('Shutter', 'BP 575-640')"})
    tool::ExecuteOnSystemDatabase(sql);
  Form1 form(Quick());
  form.Load();
  // A fatal assertion, because the lines below dereference the database; the form's message then
  // tells why the load failed.
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  // U1: the character two places after the second dot.
  EXPECT_EQ(form.Caption("LVersion").Caption(), "3.0.01");
  // U2: the focus's revolver position.
  ASSERT_TRUE(HasField("Available ZFIN", "Revolver Position"));
  // The template's piezo objective comes in with its own position.
  EXPECT_EQ(Column("Available ZFIN", "Revolver Position"), (std::vector<std::string>{"-1", "3"}));
  // U3: catalogue records and the focus query from the template.
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential ZFIN", "ID Potential", "ZFIN 500"));
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Revolvers", "ID Potential", "Revolver 7"));
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Servos", "ID Potential", "Servo Mk2"));
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Filters", "ID Potential", "Shutter"));
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Filters", "ID Potential", "BP 575-640"));
  // The KALTOR variant's record is not merged beside the instrument's own.
  EXPECT_EQ(Column("Available Firmware Parameters", "ID Available").size(),
            Column("Available Firmware Parameters", "Status").size());
  // RecordExists would also be content with two such rows, so the matches are added up and must
  // come to exactly one.
  int lineShifts = 0;
  for (const std::string& id : Column("Available Firmware Parameters", "ID Available")) lineShifts += id == "Kaltor Line Shift";
  EXPECT_EQ(lineShifts, 1);
  EXPECT_NE(Query("Ketra ZFIN").find("[Revolver Position]"), std::string::npos);
  // U4: the camera table, its query; "Potential Cameras" existed and keeps its two fields.
  EXPECT_TRUE(Tools::TableExists(*SystemDatabase(), "Available Cameras"));
  EXPECT_EQ(Column("Available Cameras", "ID Available"), std::vector<std::string>{"Camera"});
  EXPECT_EQ(Column("Potential Cameras", "ID Potential").size(), 8u);
  EXPECT_NE(Query("Ketra Cameras").find("[Binning Brightness]"), std::string::npos);
  // U5: image flip fields, False everywhere, and the query that reads them.
  for (const char* field : {"Exchange XY", "Mirror X", "Mirror Y"}) {
    const COleVariant value = Tools::LookupField("Available Dsps", "ID Available", "Dsp1", field);
    COleVariant flag;
    // Null is ruled out before the conversion, so an unfilled field is reported by name.
    // ChangeType then makes the check independent of the type in which the flag is stored.
    ASSERT_NE(value.vt, VT_NULL) << field;
    ASSERT_EQ(flag.ChangeType(VT_BOOL, &value), S_OK) << field;
    EXPECT_EQ(flag.boolVal, VARIANT_FALSE) << field;
  }
  EXPECT_FALSE(form.Check("CheckImageFlip").Checked());
  EXPECT_NE(Query("Ketra Dsps").find("[Exchange XY]"), std::string::npos);
  // U6: lamp delays.
  EXPECT_EQ(Column("Available Lamps", "Delay ms"), std::vector<std::string>(5, "1000"));  // every lamp
  EXPECT_NE(Query("Ketra Lamps").find("[Delay ms]"), std::string::npos);
  // U7: field correction 0 in every objective.
  EXPECT_EQ(Column("Available Objective Lenses", "Field Correction"), std::vector<std::string>(6, "0"));
  EXPECT_NE(Query("Ketra Objectives").find("[Field Correction]"), std::string::npos);
  // U8: the dampening DAC the "Dampening" box switches, off until it is checked; nothing else.
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available DACs", "ID Available", "DAC413", "Status")), "Do not use");
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Calibration DACs", "ID Available", "DAC413"));
  // Exactly one row in each table: the record must be added, and added once.
  for (const char* table : {"Available DACs", "Calibration DACs"}) {
    const std::vector<std::string> ids = Column(table, "ID Available");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "DAC413"), 1) << table;
  }
  // U9, U10, U11.
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Point Detectors", "ID Available", "PmtM",
                                                  "Next Optical Device")),
            "F/EF5");
  // The list is compared with its order and its repeat: "AOTF Driver" stands in the first and
  // third rows, so the identifier is not unique in this table.
  EXPECT_EQ(Column("Calibration AOM Drivers", "ID Available"), (std::vector<std::string>{"AOTF Driver", "NLO AOM Driver", "AOTF Driver"}));
  // The message comes from correcting the driver table; the test that empties this table expects
  // no message.
  EXPECT_EQ(form.Message(), "Calibration AOM Drivers table corrected!");
  EXPECT_EQ(Column("Available Firmware Parameters", "Digits").front(), "3");
  // The system database itself is untouched until a store.
  form.Unload();
  // Opens the installed file directly, past the working copy. The camera table found in the copy
  // above must be absent here.
  CDaoDatabase system;
  system.Open(tool::SystemDatabaseFile().c_str());
  EXPECT_FALSE(Tools::TableExists(system, "Available Cameras"));
}

TEST_F(Upgrades, ASecondLoadChangesOnlyWhatEveryRunRewrites) {
  tool::MakeOldRelease();
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  // This dump is the expected result, so it is taken after the first load and before the edits
  // below.
  auto before = tool::DumpDatabase(*SystemDatabase());
  // Values that every run writes again, changed in between.
  SystemDatabase()->Execute("UPDATE [Available Lamps] SET [Delay ms] = NULL WHERE [ID Available] = 'Lamp2'");
  // Null and 0 are treated differently: Lamp2's null must be filled with 1000 again, while Lamp1's
  // 0 counts as a value and stays.
  SystemDatabase()->Execute("UPDATE [Available Lamps] SET [Delay ms] = 0 WHERE [ID Available] = 'Lamp1'");
  SystemDatabase()->Execute(
      "UPDATE [Available Point Detectors] SET [Next Optical Device] = 'x' WHERE [ID Available] = 'PmtM'");
  // The character two places after the second dot is the 7, which has to become 1 again, giving
  // 3.0.01.
  SystemDatabase()->Execute("UPDATE [System Versions] SET [Version Name] = '3.0.07'");
  // Repeats the loading step on the working copy that is already open, with the edits still in it.
  form.LoadConfigurationPage();
  auto after = tool::DumpDatabase(*SystemDatabase());
  // Lamp1 keeps its 0; the rest is as after the first load.
  for (auto& row : before["table Available Lamps"])
    if (row.rfind("Lamp1|", 0) == 0) row.replace(row.rfind("1000|"), 5, "0|");
  // Only the expected dump was patched, the last "1000|" in Lamp1's row becoming "0|". A row
  // added, lost or altered in another table would fail here too.
  EXPECT_EQ(after, before);
}

TEST_F(Upgrades, AnUpToDateDatabaseIsLeftAsItIs) {
  CDaoDatabase installed;
  installed.Open(tool::SystemDatabaseFile().c_str());
  const auto original = tool::DumpDatabase(installed);
  // Closed before the form loads, so this connection is not open beside the form's own.
  installed.Close();
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  // The template adds nothing: the instrument has every record it offers.
  EXPECT_EQ(tool::ChangedRows(original, tool::DumpDatabase(*SystemDatabase())), std::vector<std::string>{});
}

// Looks through the list of query definitions by name, so a missing query gives false; Query() has
// to open the query and therefore needs it to exist.
bool QueryPresent(const char* name) {
  const short count = SystemDatabase()->GetQueryDefCount();
  for (short i = 0; i < count; ++i) {
    CDaoQueryDefInfo info;
    SystemDatabase()->GetQueryDefInfo(i, info);
    if (info.m_strName == name) return true;
  }
  return false;
}

// The camera table is already there, so its query is not created again after being deleted, yet
// the emptied catalogue gets its eight template rows back.
TEST_F(Upgrades, AnExistingCameraTableGetsNoQueryButTheTemplateCameras) {
  tool::ExecuteOnSystemDatabase("DELETE FROM [Potential Cameras]");
  {
    // The inner block ends the connection before the form opens the same file.
    CDaoDatabase system;
    system.Open(tool::SystemDatabaseFile().c_str());
    system.DeleteQueryDef("Ketra Cameras");
  }
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  EXPECT_EQ(Column("Potential Cameras", "ID Potential").size(), 8u);
  EXPECT_FALSE(QueryPresent("Ketra Cameras"));
}

TEST_F(Upgrades, EmptyTablesAreSkippedAndAShortVersionIsKept) {
  tool::MakeOldRelease();
  tool::ExecuteOnSystemDatabase(
      "DELETE FROM [Available Lamps]; DELETE FROM [Available Objective Lenses]; DELETE FROM [Calibration AOM Drivers];"
      "UPDATE [System Versions] SET [Version Name] = '3.2.0'");
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  // In "3.2.0" the second dot is followed by one character only, so there is none two places after
  // it to replace and the version stays whole.
  EXPECT_EQ(form.Caption("LVersion").Caption(), "3.2.0");
  // The new fields must be added even where there is no row to fill.
  EXPECT_TRUE(HasField("Available Objective Lenses", "Field Correction"));
  EXPECT_TRUE(HasField("Available Lamps", "Delay ms"));
  EXPECT_EQ(form.Message(), "");
}

// The scan unit is set in the file before the load, so the form meets it while loading. Presence
// alone is checked here; the first test checks that the record is not doubled.
TEST_F(Upgrades, KaltorSystemsGetTheirFirmwareParameters) {
  tool::SetSystemField("ID Scan Unit", "KALTOR 1");
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Available Firmware Parameters", "ID Available",
                                  "Kaltor Line Shift"));
}

}  // namespace
