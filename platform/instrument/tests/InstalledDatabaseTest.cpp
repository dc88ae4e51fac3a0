/*
 * Writes the default hardware database and checks it from both sides: what its "Ketra" views show,
 * and where changes to views and tables end up. Shown turns a value into text that can be
 * compared, ColumnNames takes the column order from a table's definition, and the fixture's Field
 * reads one field of one row with a new query. SetUp writes the file again before each fixture
 * test, so edits stay within the test that made them. The layout test stands outside the fixture
 * because it writes one database per layout. The remaining tests cover opening the views, edits in
 * both directions, inserts through the views and a write that fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/InstrumentDevices.h"

namespace {

using yrel::dao::VariantText;
using yrel::instrument::DefaultTable;

// A value as the comparison reads it: numbers and Booleans by value, texts as they stand.
std::string Shown(const COleVariant& value) {
  // Null and empty variants share one mark. Texts get quotes, so an empty text ('') differs from
  // "<Null>", and the text '3' differs from the number 3.
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return "<Null>";
  if (value.vt == VT_BSTR) return "'" + VariantText(value) + "'";
  COleVariant number;
  // Conversion to double lets a Boolean, an integer and a double compare by value. A true VT_BOOL
  // is -1, which is why a switched-on flag is expected as "-1".
  if (FAILED(number.ChangeType(VT_R8, &value))) return "?";
  char text[40];
  // The test against 0 turns a negative zero into plain 0, which would otherwise print as "-0".
  std::snprintf(text, sizeof text, "%.10g", number.dblVal == 0 ? 0.0 : number.dblVal);
  return text;
}

// Collects the bracketed names of the definition in their order, so "[ID Available] TEXT, [Kind]
// TEXT" gives "ID Available" and "Kind". Position matters: the layout test pairs the n-th name
// with the n-th cell of a row. The definition must therefore bracket column names only, and close
// each bracket it opens.
std::vector<std::string> ColumnNames(const DefaultTable& table) {
  std::vector<std::string> names;
  const std::string ddl = table.columns;
  for (size_t at = ddl.find('['); at != std::string::npos; at = ddl.find('[', at + 1)) {
    const size_t end = ddl.find(']', at);
    names.push_back(ddl.substr(at + 1, end - at - 1));
    at = end;
  }
  return names;
}

class InstalledDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::dao::testing::NewTestDatabasePath("installed");
    // If the write fails, this ends SetUp and gtest skips the test body.
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    database_.Open(path_.c_str());
  }
  std::string Field(const std::string& table, const std::string& key, const std::string& id, const char* field) {
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "] WHERE [" + key + "] = ?").c_str(), {COleVariant(id)});
    if (records.IsEOF()) return "<none>";
    return Shown(records.GetFieldValue(field));
  }
  std::string path_;
  CDaoDatabase database_;
};

// The hardware server reads, through each "Ketra" view, the instrument's
// device table as it stands: the same devices in the same order with the
// same values, whatever records of options the tool's tables hold beside
// them (switched off, which the server skips).
TEST(InstalledDatabaseLayouts, EveryViewShowsTheInstrumentsDevicesRowForRow) {
  using yrel::instrument::kDefaultStand;
  using yrel::instrument::kLightManagerStand;
  // The same stand and flags go to the writer and to DefaultTables below. They have to match, or
  // the file would be compared with the tables of another layout.
  const struct {
    const char* name;
    const char* stand;
    bool spectral, lineChoices;
  } layouts[] = {{"default", kDefaultStand, false, false},
                 {"light manager", kLightManagerStand, false, false},
                 {"spectral", kDefaultStand, true, false},
                 {"line choices", kDefaultStand, false, true}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const std::string path = yrel::dao::testing::NewTestDatabasePath("layout");
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out", layout.stand,
                                                               layout.spectral, layout.lineChoices));
    CDaoDatabase database;
    database.Open(path.c_str());
    int compared = 0;
    for (const DefaultTable& table :
         yrel::instrument::DefaultTables("bin\\YrelDsp.out", layout.stand, layout.spectral, layout.lineChoices)) {
      const std::string name = table.name;
      // rfind with start 0 can match only at the beginning, so this is a prefix test. Tables with
      // other names are not compared here.
      if (name.rfind("Ketra ", 0) != 0) continue;
      SCOPED_TRACE(name);
      const std::vector<std::string> columns = ColumnNames(table);
      CDaoRecordset view(&database);
      view.Open(dbOpenSnapshot, ("SELECT * FROM [" + name + "]").c_str());
      std::vector<std::vector<std::string>> shown;
      for (; !view.IsEOF(); view.MoveNext()) {
        bool off = false;
        // Status is searched for among the columns, so a view without one keeps its rows. Only the
        // exact text 'Do not use' drops a row; an empty, blank or "Dummy" status stays in the
        // comparison.
        for (short i = 0; i < view.GetFieldCount(); ++i) {
          CDaoFieldInfo info;
          view.GetFieldInfo(i, info);
          if (info.m_strName == "Status") off = Shown(view.GetFieldValue(i)) == "'Do not use'";
        }
        // A wheel's filters: the placements of the instrument's wheels.
        if (name == "Ketra Filters" && std::none_of(table.rows.begin(), table.rows.end(), [&](const auto& row) {
              // The first cell of a row is taken as its id, so [ID Available] must remain the
              // first column of this table's definition.
              return VariantText(row[0]) == VariantText(view.GetFieldValue("ID Available"));
            }))
          off = true;
        // A placement left out of its wheel is no filter of it.
        if (name == "Ketra Filters" && Shown(view.GetFieldValue("Not Include")) != "0") off = true;
        if (off) continue;
        std::vector<std::string> row;
        // Version Name is not compared, but an empty cell keeps its place. Leaving it out would
        // shift the later columns against the expected row.
        for (const std::string& column : columns)
          row.push_back(column == "Version Name" ? "" : Shown(view.GetFieldValue(column.c_str())));
        shown.push_back(row);
      }
      // Must stop the test on a mismatch, because the loop below indexes both lists with the same
      // row number. Rows are paired by position, so a different order fails too.
      ASSERT_EQ(shown.size(), table.rows.size());
      for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < columns.size(); ++c)
          if (columns[c] != "Version Name")
            EXPECT_EQ(shown[r][c], Shown(table.rows[r][c])) << "row " << r << " " << columns[c];
      ++compared;
    }
    // Counts the views compared, so a loop that skips tables cannot pass unnoticed. Adding or
    // removing a "Ketra" table in DefaultTables means changing this number.
    EXPECT_EQ(compared, 29);
  }
}

// As the server's database thread reads a view: a dynaset on every row.
TEST_F(InstalledDatabase, EveryViewOpensAsTheServerReadsIt) {
  for (const auto& [name, sql] : yrel::instrument::DefaultHardwareViews()) {
    SCOPED_TRACE(name);
    CDaoRecordset records(&database_);
    // The exception is caught per view, so one broken view is reported and the loop goes on to the
    // next.
    try {
      records.Open(dbOpenDynaset, ("SELECT * FROM [" + name + "];").c_str());
      long rows = 0;
      // The values are dropped; reading them is the test, since a field that cannot be read would
      // throw here.
      for (; !records.IsEOF(); records.MoveNext(), ++rows)
        for (short i = 0; i < records.GetFieldCount(); ++i) records.GetFieldValue(i);
      EXPECT_GT(rows, 0);
    } catch (CDaoException* e) {
      ADD_FAILURE() << (e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : std::string());
      // MFC throws this exception as a pointer, and the handler that ends it has to release it
      // with Delete.
      e->Delete();
    }
  }
}

TEST_F(InstalledDatabase, TheToolsTablesNameTheInstrumentsDevicesAsTheToolDoes) {
  // Looked up by Version Name, because this table is keyed by the version and not by a device id.
  EXPECT_EQ(Field("System Versions", "Version Name", "3.2", "Summary"), "'Release 3.2'");
  CDaoRecordset system(&database_);
  system.Open(dbOpenSnapshot, "Ketra System");
  ASSERT_FALSE(system.IsEOF());
  EXPECT_EQ(VariantText(system.GetFieldValue("Version Name")), "3.2");
  EXPECT_EQ(VariantText(system.GetFieldValue("ID Stand")), yrel::instrument::kDefaultStand);
  EXPECT_EQ(VariantText(system.GetFieldValue("ID FCS Unit")), "FCS Unit 2");
  // Expected values are written as Shown prints them: 'HCS1' in quotes, the wavelength 405
  // without. NDD_Pmt6 appears twice to show that a switched-off option keeps its link to
  // HVSupply6.
  const struct {
    const char* table;
    const char* id;
    const char* field;
    const char* value;
  } cases[] = {
      // In use, with the tool's ids and the instrument's data.
      {"Available Interfaces", "HCS1", "Address", "'0x0010'"},
      {"Available Interfaces", "COM1", "ID Potential", "'SerialPort'"},
      {"Available Interfaces", "CANO", "ID Potential", "'CanBusMk1'"},
      {"Available Dsps", "Dsp1", "Control", "'HCS1'"},
      {"Available Lasers", "HeNe1", "Status", "''"},
      {"Available Lasers", "Laser Diode 405", "Control", "'DiodeMains'"},
      {"Available Laser Wavelength", "Laser Diode 405", "Wavelength", "405"},
      {"Available Point Detectors", "Pmt1", "Status", "''"},
      {"Available Stages", "StageP", "Control", "'COM9'"},
      {"Available Cameras", "Kaltrix", "ID Potential", "'Kaltrix'"},
      // The options the instrument lacks, switched off.
      {"Available Point Detectors", "Pmt3", "Status", "'Do not use'"},
      {"Available Point Detectors", "NDD_Pmt6", "Control Gain", "'HVSupply6'"},
      {"Available Point Detectors", "NDD_Pmt6", "Status", "'Do not use'"},
      {"Available Lasers", "Mai Tai", "Status", "'Do not use'"},
      {"Available Interfaces", "COM2", "Status", "'Do not use'"},
      {"Available Interfaces", "CANK", "Status", "'Do not use'"},
      {"Available Lamps", "Lamp1", "Status", "'Do not use'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.table, "ID Available", c.id, c.field), c.value) << c.table << " " << c.id;
}

// What the tool writes into its tables is what the views show the server.
TEST_F(InstalledDatabase, TheToolsChangesReachTheViews) {
  const struct {
    const char* change;
    const char* view;
    const char* key;
    const char* id;
    const char* field;
    const char* before;
    const char* after;
  } cases[] = {
      {"UPDATE [Available Point Detectors] SET [Status] = 'Do not use' WHERE [ID Available] = 'Pmt2'",
       "Ketra Point Detectors", "ID Available", "Pmt2", "Status", "''", "'Do not use'"},
      {"UPDATE [Available Attenuator Channels] SET [Channel No] = 0, [Not Include] = -1 WHERE [Wavelength] = 543",
       "Ketra Attenuator Channels", "Wavelength", "543", "Channel No", "3", "<none>"},
      {"UPDATE [Available Attenuator Channels] SET [Status] = ' ' WHERE [Wavelength] = 488",
       "Ketra Attenuator Channels", "Wavelength", "488", "Status", "''", "' '"},
      {"UPDATE [Available Objective Lenses] SET [ID Potential] = '440782' WHERE [Revolver Position] = 2",
       "Ketra Objectives", "Revolver Position", "2", "Summary", "'Plan 20x/0.5'", "'Plan Oil 63x/1.4'"},
      {"UPDATE [Available FilterPlacement] SET [ID Potential] = 'BP-NDD 435-485' WHERE [ID Available] = 'EF1' "
       "AND [Position] = 1",
       "Ketra Filters", "ID Available", "EF1", "Center Wavelength", "525", "460"},
      {"UPDATE [Potential Stages] SET [Handwheel] = 0 WHERE [ID Potential] = 'StageZorvan'", "Ketra Stage",
       "ID Available", "Stage", "Handwheel", "-1", "0"},
      {"UPDATE [Potential Cameras] SET [Pixel Size X] = 4.65 WHERE [ID Potential] = 'Kaltrix'", "Ketra Cameras",
       "ID Available", "Kaltrix", "Pixel Size X", "6.45", "4.65"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Checking the old value first proves that the new one comes from the change and was not there
    // already.
    EXPECT_EQ(Field(c.view, c.key, c.id, c.field), c.before);
    database_.Execute(c.change);
    EXPECT_EQ(Field(c.view, c.key, c.id, c.field), c.after);
  }
}

TEST_F(InstalledDatabase, AChangeThroughAViewReachesItsTable) {
  // The opposite direction to the test above: the change names a view, and the result is read from
  // the stored table.
  const struct {
    const char* change;
    const char* table;
    const char* id;
    const char* field;
    const char* value;
  } cases[] = {
      {"UPDATE [Ketra Interfaces] SET [Address] = '0x0020' WHERE [ID Available] = 'HCS1'", "Available Interfaces",
       "HCS1", "Address", "'0x0020'"},
      {"UPDATE [Ketra Shutters] SET [Status] = 'Dummy' WHERE [ID Available] = 'Tubus Slider'", "Available Shutters",
       "Tubus Slider", "Status", "'Dummy'"},
      {"UPDATE [Ketra System] SET [ID Stand] = 'Upright'", "Available Systems", "YREL simulated confocal", "ID Stand",
       "'Upright'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    database_.Execute(c.change);
    EXPECT_EQ(Field(c.table, "ID Available", c.id, c.field), c.value);
  }
  // The same view also shows a field of a second table, and this change must land there. The row
  // is then found by its Summary, because Version Name, the usual key, is what has just changed.
  database_.Execute("UPDATE [Ketra System] SET [Version Name] = '3.0'");
  EXPECT_EQ(Field("System Versions", "Summary", "Release 3.2", "Version Name"), "'3.0'");
}

// A value of a field's type, told apart by round and column.
COleVariant ValueFor(const CDaoFieldInfo& field, int round, int column) {
  switch (field.m_nType) {
    // A Boolean has only two values, so it tells the rounds apart but not the columns.
    case dbBoolean: return COleVariant(short(round == 1 ? -1 : 0), VT_BOOL);
    // The column is reduced to its last digit to stay within a byte: column 12 gives 12 in round 1
    // and 22 in round 2.
    case dbByte: return COleVariant(static_cast<BYTE>(10 * round + column % 10));
    case dbInteger: return COleVariant(short(1000 * round + column));
    case dbLong: return COleVariant(long(100000 * round + column));
    case dbSingle:
    case dbDouble:
    // One half is exact in binary and in currency, so the value reads back unchanged from all
    // three types. Column 12 gives 1012.5, then 2012.5.
    case dbCurrency: return COleVariant(1000.0 * round + column + 0.5);
    // Whole days without a time of day, 100 days apart between the rounds: column 12 gives 40112,
    // then 40212.
    case dbDate: return COleVariant(40000.0 + 100 * round + column, VT_DATE);
    default: {
      std::string text = "w" + std::to_string(round) + "-" + std::to_string(column);
      // A longer text would not fit the column, so it is cut to the field's size. A size of 0 is
      // taken as no limit.
      if (field.m_lSize > 0 && static_cast<long>(text.size()) > field.m_lSize) text = text.substr(0, field.m_lSize);
      return COleVariant(text);
    }
  }
}

// Every device view (a view of one stored table) writes each column it
// shows from its row through its insert and its update: a row added through
// the view, and changed through it, reads back with the values written.
// Columns of the device's catalogue entry read Null for a kind the
// catalogue lacks. A view added to the database is covered the same way.
TEST_F(InstalledDatabase, EveryDeviceViewWritesEachColumnItShowsFromItsRow) {
  int views = 0;
  for (const auto& [name, sql] : yrel::instrument::DefaultHardwareViews()) {
    const size_t from = sql.rfind(" FROM [");
    // Accepts only a view whose text ends with one stored table under the alias a; the others are
    // skipped. rfind takes the last FROM, so one in an earlier subquery does not matter.
    if (from == std::string::npos || sql.compare(sql.size() - 7, 7, "] AS a;") != 0) continue;
    // Both markers are 7 characters long. In "SELECT a.* FROM [Available Dsps] AS a;" from is 10
    // and the size 38, so the name starts at 17 and has 38 - 7 - 10 - 7 = 14 characters.
    const std::string storage = sql.substr(from + 7, sql.size() - 7 - from - 7);
    SCOPED_TRACE(name + " over " + storage);
    ++views;
    // The stored table's columns by name.
    std::map<std::string, CDaoFieldInfo> own;
    {
      CDaoRecordset table(&database_);
      table.Open(dbOpenSnapshot, ("SELECT * FROM [" + storage + "]").c_str());
      for (short i = 0; i < table.GetFieldCount(); ++i) {
        CDaoFieldInfo info;
        table.GetFieldInfo(i, info, AFX_DAO_ALL_INFO);
        // The engine fills counter columns itself, so they are left out of the columns to write.
        if (!(info.m_lAttributes & dbAutoIncrField)) own[info.m_strName] = info;
      }
    }
    std::vector<std::string> shown;
    // Holds the last value written per column, in Shown's form. It outlives the rounds, and round
    // 2 overwrites the entries of round 1.
    std::map<std::string, std::string> wanted;
    // A different key for each view, such as "w-1", lets the queries below find the added row and
    // not a device's.
    const std::string key = "w-" + std::to_string(views);
    // Round 1 adds the row through the view, and round 2 finds the same row by its key and changes
    // it.
    for (int round = 1; round <= 2; ++round) {
      try {
        CDaoRecordset view(&database_);
        if (round == 1) {
          view.Open(dbOpenDynaset, ("SELECT * FROM [" + name + "]").c_str());
          view.AddNew();
        } else {
          view.Open(dbOpenDynaset, ("SELECT * FROM [" + name + "] WHERE [ID Available] = ?").c_str(), {COleVariant(key)});
          ASSERT_FALSE(view.IsEOF()) << "the row added is not shown";
          view.Edit();
        }
        for (short i = 0; i < view.GetFieldCount(); ++i) {
          CDaoFieldInfo info;
          view.GetFieldInfo(i, info);
          // Collected once, since round 2 would list the same columns again.
          if (round == 1) shown.push_back(info.m_strName);
          const auto stored = own.find(info.m_strName);
          // A column the stored table does not have is not written. It gets no entry in wanted and
          // is expected to read Null.
          if (stored == own.end()) continue;
          // The key keeps its value in both rounds; otherwise neither round 2 nor the read back
          // would find the row. Other columns take the stored field's type and size.
          const COleVariant value = info.m_strName == "ID Available" ? COleVariant(key) : ValueFor(stored->second, round, i);
          view.SetFieldValue(i, value);
          wanted[info.m_strName] = Shown(value);
        }
        view.Update();
      } catch (CDaoException* e) {
        ADD_FAILURE() << "round " << round << ": " << (e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : "");
        e->Delete();
        // Round 2 needs the row from round 1, so a failure ends this view's rounds. The loop then
        // continues with the next view.
        break;
      }
      CDaoRecordset back(&database_);
      back.Open(dbOpenSnapshot, ("SELECT * FROM [" + name + "] WHERE [ID Available] = ?").c_str(), {COleVariant(key)});
      ASSERT_FALSE(back.IsEOF()) << "round " << round << ": the row written is not shown";
      for (const std::string& column : shown) {
        const auto written = wanted.find(column);
        // Compares the columns shown, not just those written, so a catalogue column that picks up
        // a value for the unknown kind fails as well.
        EXPECT_EQ(Shown(back.GetFieldValue(column.c_str())), written == wanted.end() ? "<Null>" : written->second)
            << "round " << round << ", column " << column;
      }
    }
    // The key alone would make one entry, so at least one more column has to be written.
    EXPECT_GT(wanted.size(), 1u) << "columns written";
  }
  // A lower bound, so a new view needs no change here, while views that no longer match the
  // expected ending are noticed.
  EXPECT_GE(views, 27);
}

TEST_F(InstalledDatabase, AnAmplifierIsInUseWithItsGainReference) {
  // The channels' amplifiers on the references in use; a non-descanned
  // detector's on its chain's DAC, off until the tool switches the chain.
  EXPECT_EQ(Field("Ketra Amplifier", "ID Available", "Amplifier1", "Status"), "''");
  // Read before the DAC is switched, so that the blank status further down is shown to come from
  // the update.
  EXPECT_EQ(Field("Ketra Amplifier", "ID Available", "Amplifier5", "Status"), "'Do not use'");
  database_.Execute("UPDATE [Available DACs] SET [Status] = ' ' WHERE [ID Available] = 'DAC521'");
  EXPECT_EQ(Field("Ketra Amplifier", "ID Available", "Amplifier5", "Status"), "' '");
  EXPECT_EQ(Field("Ketra Amplifier", "ID Available", "Amplifier5", "Control Gain"), "'DAC521'");
}

TEST_F(InstalledDatabase, AFailingWriteKeepsThePreviousFile) {
  // The file is released before the second write, which leaves the folder below as the only
  // obstacle this test sets up.
  database_.Close();
  // A folder where the new file should go makes the write fail.
  const std::string blocked = path_ + ".new";
  std::filesystem::create_directories(blocked + "/x");
  EXPECT_FALSE(yrel::instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
  database_.Open(path_.c_str());
  // Finding this row in the reopened file shows that the failed write left the earlier content
  // readable.
  EXPECT_EQ(Field("System Versions", "Summary", "Release 3.2", "Version Name"), "'3.2'");
  std::filesystem::remove_all(blocked);
}

}  // namespace
