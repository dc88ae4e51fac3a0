/*
 * Puts a simulated installation into the test's program folder, changes its system database on
 * request and turns databases into comparable text. InstallTool() comes first, since the other
 * helpers open the file it lays down. Helpers that change that file open it for their one call and
 * close it again. DumpDatabase() before and after an action feeds ChangedRows(), which tells the
 * difference.
 */
#include "configtool/testing/InstalledTool.h"

#include <filesystem>
#include <regex>
#include <stdexcept>

#include "configtool/mainwindow/TemplateDatabase.h"
#include "platform/base/AccessToken.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace yrel::setarn::testing {

std::string SystemDatabaseFile() { return yrel::testing::TestHome() + "/Database/KetraHardware.mdb"; }
std::string BackupFolder() { return yrel::testing::TestHome() + "/Database/BackupDB"; }
std::string TemplateFile() { return yrel::testing::TestHome() + "/" + kTemplateFileName; }

void InstallTool() {
  namespace fs = std::filesystem;
  // The installation is made once and copied for every later test.
  const std::string pristine = yrel::testing::TestHome() + "/PristineInstall";
  // Kept for the life of the process: the first call installs and saves both files to the pristine
  // folder, later calls copy them back from there.
  static bool prepared = false;
  if (!prepared) {
    std::error_code error;
    fs::remove_all(yrel::testing::TestHome() + "/Database", error);
    if (!yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()))
      throw std::runtime_error("cannot install the simulated instrument");
    if (!WriteTemplateDatabase(TemplateFile())) throw std::runtime_error("cannot write the template");
    fs::create_directories(pristine);
    fs::copy_file(SystemDatabaseFile(), pristine + "/KetraHardware.mdb", fs::copy_options::overwrite_existing);
    fs::copy_file(TemplateFile(), pristine + "/Conf.mdb", fs::copy_options::overwrite_existing);
    prepared = true;
  } else {
    // Removing the whole folder also takes away BackupDB and whatever else a test left beside the
    // database. The copy below has no overwrite option, so it depends on the folder being empty.
    fs::remove_all(yrel::testing::TestHome() + "/Database");
    fs::create_directories(yrel::testing::TestHome() + "/Database");
    fs::copy_file(pristine + "/KetraHardware.mdb", SystemDatabaseFile());
    // A template that was made read-only would refuse the overwriting copy, so the owner's write
    // permission is added first.
    fs::permissions(TemplateFile(), fs::perms::owner_write, fs::perm_options::add);
    fs::copy_file(pristine + "/Conf.mdb", TemplateFile(), fs::copy_options::overwrite_existing);
    HKEY key = nullptr;
    const std::string path = "C:\\Database\\KetraHardware.mdb";
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Database", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
      throw std::runtime_error("cannot write the database path");
    // The registry path is written anew, as a test may have changed it. The length counts the
    // closing NUL, which belongs to a REG_SZ value.
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
  }
  // Authority 5 with 32 and 544 is S-1-5-32-544, the Administrators group. It is set on both
  // paths, so a test that changed the groups does not affect the next one.
  yrel::platform::SetTokenGroupsForTesting(std::vector<yrel::platform::TokenGroup>{{5, {32, 544}}});
}

// Rows are compared by their place, not by a key. When the number of rows differs, places no
// longer correspond, so the table gives one "rows" entry and its rows are not compared. Keys lose
// their first word: "table Available Lamps" is reported as "Available Lamps". Row 0 of a table is
// its header, so a renamed field appears under the name of the first field.
std::vector<std::string> ChangedRows(const std::map<std::string, std::vector<std::string>>& before,
                                     const std::map<std::string, std::vector<std::string>>& after) {
  std::vector<std::string> changes;
  for (const auto& [key, rows] : after) {
    const std::string table = key.substr(key.find(' ') + 1);
    const auto old = before.find(key);
    if (old == before.end() || old->second.size() != rows.size()) {
      changes.push_back(table + ": rows");
      continue;
    }
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] != old->second[i]) changes.push_back(table + ": " + rows[i].substr(0, rows[i].find('|')));
  }
  // Tables and queries that are gone from the second dump come last, after the changes found
  // above.
  for (const auto& [key, rows] : before)
    if (!after.count(key)) changes.push_back(key.substr(key.find(' ') + 1) + ": rows");
  return changes;
}

// The prefixes "table " and "query " keep a table and a query of the same name apart. Each table
// starts with a header row of its field names, so a change of fields shows even in an empty table.
std::map<std::string, std::vector<std::string>> DumpDatabase(CDaoDatabase& database) {
  std::map<std::string, std::vector<std::string>> dump;
  const short tables = database.GetTableDefCount();
  for (short i = 0; i < tables; ++i) {
    CDaoTableDefInfo info;
    database.GetTableDefInfo(i, info);
    std::vector<std::string>& rows = dump["table " + info.m_strName];
    CDaoRecordset records(&database);
    records.Open(dbOpenSnapshot, ("SELECT * FROM [" + info.m_strName + "]").c_str());
    std::string header;
    for (short f = 0; f < records.GetFieldCount(); ++f) {
      CDaoFieldInfo field;
      records.GetFieldInfo(f, field);
      header += field.m_strName + "|";
    }
    rows.push_back(header);
    for (; !records.IsEOF(); records.MoveNext()) {
      std::string row;
      for (short f = 0; f < records.GetFieldCount(); ++f) {
        const COleVariant value = records.GetFieldValue(f);
        COleVariant text;
        // A null value reads "<Null>", which keeps it distinct from empty text; a value that has
        // no text form reads "?".
        row += value.vt == VT_NULL ? "<Null>" : SUCCEEDED(text.ChangeType(VT_BSTR, &value)) ? yrel::dao::VariantText(text) : "?";
        row += "|";
      }
      rows.push_back(row);
    }
  }
  const short queries = database.GetQueryDefCount();
  for (short i = 0; i < queries; ++i) {
    CDaoQueryDefInfo info;
    database.GetQueryDefInfo(i, info, AFX_DAO_SECONDARY_INFO);
    dump["query " + info.m_strName] = {info.m_strSQL};
  }
  return dump;
}

namespace {

// The number of values between the parentheses that open at `open`.
size_t ValueCount(const std::string& sql, size_t open) {
  // Starts at 1 because n values have n - 1 commas between them. Only commas at depth 1 and
  // outside quotes count: (1, 'a,b', Left('x', 2)) gives 3.
  size_t count = 1;
  int depth = 0;
  bool quoted = false;
  for (size_t i = open; i < sql.size(); ++i) {
    const char c = sql[i];
    // A doubled quote inside a text flips the flag twice, so the text goes on as quoted.
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
    if (c == ',' && depth == 1) ++count;
  }
  return count;
}

// A record a test adds without naming its fields fills the leading fields
// of its table: the configuration tool's own, before those the instrument's
// device rows add.
std::string WithFieldNames(CDaoDatabase& database, const std::string& statement) {
  static const std::regex insert(R"(^\s*INSERT\s+INTO\s+\[([^\]]+)\]\s+VALUES\s*\()", std::regex::icase);
  std::smatch match;
  if (!std::regex_search(statement, match, insert)) return statement;
  // The pattern ends with the opening parenthesis, so the last matched character is where the
  // values begin.
  const size_t open = size_t(match.position(0) + match.length(0)) - 1;
  const size_t values = ValueCount(statement, open);
  CDaoRecordset records(&database);
  records.Open(dbOpenSnapshot, ("SELECT * FROM [" + match[1].str() + "]").c_str());
  // With a value for every field the statement needs no names and runs as it is.
  if (values >= size_t(records.GetFieldCount())) return statement;
  std::string names;
  for (size_t i = 0; i < values; ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(int(i), info);
    names += (i ? ", [" : "[") + info.m_strName + "]";
  }
  // One past the bracket that closes the table name. For a table T with fields A, B and C, "INSERT
  // INTO [T] VALUES (1, 2)" becomes "INSERT INTO [T] ([A], [B]) VALUES (1, 2)".
  const size_t afterName = size_t(match.position(1) + match.length(1)) + 1;
  return statement.substr(0, afterName) + " (" + names + ") VALUES " + statement.substr(open);
}

}  // namespace

void RunWithFieldNames(CDaoDatabase& database, const std::string& sql) {
  // Field names are looked up just before each statement runs, so a table that an earlier
  // statement of the same script created or changed is seen as it then is.
  for (const std::string& statement : yrel::dao::SplitScript(sql))
    yrel::dao::RunScript(database, WithFieldNames(database, statement));
}

void ExecuteOnSystemDatabase(const std::string& sql) {
  CDaoDatabase database;
  database.Open(SystemDatabaseFile().c_str());
  RunWithFieldNames(database, sql);
  database.Close();
}

void SetVersionName(const std::string& version) {
  CDaoDatabase database;
  database.Open(SystemDatabaseFile().c_str());
  // Without a WHERE clause each row of the table gets the name.
  database.Execute("UPDATE [System Versions] SET [Version Name] = ?", {COleVariant(version)});
  database.Close();
}

void SetSystemField(const std::string& field, const std::string& value) {
  CDaoDatabase database;
  database.Open(SystemDatabaseFile().c_str());
  // A field name cannot be a parameter, so it goes into the statement in brackets; the value is
  // bound and may hold quotes.
  database.Execute(("UPDATE [Available Systems] SET [" + field + "] = ?").c_str(), {COleVariant(value)});
  database.Close();
}

namespace {

// Database errors of the helpers reach the test as exceptions that tell their text.
template <class F>
void Reporting(F step) {
  try {
    step();
  } catch (CDaoException* e) {
    // The text is copied before Delete(), which frees the exception object and its error
    // information.
    const std::string text = e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : std::string();
    e->Delete();
    throw std::runtime_error("database: " + text);
  }
}

void OldRelease() {
  CDaoDatabase database;
  database.Open(SystemDatabaseFile().c_str());
  // The stored queries go before the fields and tables. "Ketra Dsps" is created again at the end,
  // with a field list that leaves out the three fields dropped from Available Dsps.
  for (const char* query : {"Ketra Dsps", "Ketra Lamps", "Ketra Objectives", "Ketra ZFIN", "Ketra Cameras"})
    database.DeleteQueryDef(query);
  const std::pair<const char*, const char*> fields[] = {{"Available ZFIN", "Revolver Position"},
                                                        {"Available Dsps", "Exchange XY"},
                                                        {"Available Dsps", "Mirror X"},
                                                        {"Available Dsps", "Mirror Y"},
                                                        {"Available Lamps", "Delay ms"},
                                                        {"Available Objective Lenses", "Field Correction"}};
  for (const auto& [table, field] : fields) {
    CDaoTableDef definition(&database);
    definition.Open(table);
    definition.DeleteField(field);
    definition.Close();
  }
  database.DeleteTableDef("Available Cameras");
  database.DeleteTableDef("Potential Cameras");
  // Potential Cameras was dropped just above and comes back here with two fields only. The unique
  // index on Available Interfaces must exist before the relation below, whose primary side is that
  // [ID Available].
  yrel::dao::RunScript(database,
                       "CREATE TABLE [Potential Cameras] ([ID Potential] TEXT(50), [Kind] TEXT(50));"
                       "UPDATE [System Versions] SET [Version Name] = '3.0.05';"
                       "UPDATE [Calibration AOM Drivers] SET [ID Available] = 'AOTF 4 PR' WHERE [ID Available] = 'AOTF Driver';"
                       "INSERT INTO [Calibration AOM Drivers] ([ID Available], [Channel], [Frequency]) VALUES ('AOTF 4 PR', 2, 80.0);"
                       "INSERT INTO [Available Lamps] ([ID Available], [ID Potential], [Status], [Control]) VALUES ('Lamp2', 'HAL 100', 'Dummy', 'CANO');"
                       "CREATE UNIQUE INDEX [Interface Id] ON [Available Interfaces] ([ID Available])");
  CDaoQueryDef dsps(&database);
  dsps.Create("Ketra Dsps",
              "SELECT [Available Dsps].[ID Available], [Potential Dsps].Kind, [Available Dsps].Status, "
              "[Potential Dsps].Clock, [Available Dsps].[Software File], [Available Dsps].Control, "
              "[Available Dsps].Summary FROM [Available Dsps] INNER JOIN [Potential Dsps] ON "
              "[Available Dsps].[ID Potential] = [Potential Dsps].[ID Potential];");
  // Create() only fills the object; Append() is what stores the query in the database.
  dsps.Append();
  database.CreateRelation("Available InterfacesAvailable Shutters", "Available Interfaces", "Available Shutters", 0,
                          "ID Available", "Control");
  database.Close();
}

}  // namespace

void MakeOldRelease() { Reporting(OldRelease); }

}  // namespace yrel::setarn::testing
