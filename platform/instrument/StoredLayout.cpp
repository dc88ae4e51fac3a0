#include "platform/instrument/StoredLayout.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "platform/dao/Dao.h"

namespace yrel::instrument {
namespace {

struct Column {
  std::string name, type;
};

std::vector<Column> ColumnsOf(const char* ddl) {
  std::vector<Column> columns;
  static const std::regex column(R"(\[([^\]]+)\]\s+([A-Z]+(\(\d+\))?))");
  const std::string text(ddl);
  for (std::sregex_iterator it(text.begin(), text.end(), column), end; it != end; ++it)
    columns.push_back({(*it)[1], (*it)[2]});
  return columns;
}

bool HasColumn(const std::vector<Column>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.name == name; });
}

// How a device table's rows meet the records already stored:
//   kRow: a row takes the place of the record of its key;
//   kGroup: the rows of a first key value replace every record of that value;
//   kWhole: the rows replace every record;
//   kFirst: the one row takes the place of the first record.
enum class Merge { kRow, kGroup, kWhole, kFirst };

struct Storage {
  const char* source;
  const char* table;
  std::vector<std::string> key;
  Merge merge = Merge::kRow;
  // The row's "Kind" is also its catalogue record ("ID Potential").
  bool kindIsCatalogued = false;
};

const Storage kStorage[] = {
    {"Ketra Interfaces", "Available Interfaces", {"ID Available"}, Merge::kRow, true},
    {"Ketra System", "Available Systems", {}, Merge::kFirst},
    {"Available Systems", "Available Systems", {}, Merge::kFirst},
    {"Ketra Dsps", "Available Dsps", {"ID Available"}},
    {"Ketra Lasers", "Available Lasers", {"ID Available"}},
    {"Ketra ZFIN", "Available ZFIN", {"ID Available"}},
    {"Ketra DACs", "Available DACs", {"ID Available"}},
    {"Ketra High Voltage Supplies", "Available High Voltage Supplies", {"ID Available"}},
    {"Ketra Point Detectors", "Available Point Detectors", {"ID Available"}},
    {"Ketra Amplifier", "Available Amplifiers", {"ID Available"}},
    {"Ketra Status", "Available Status", {"ID Available"}},
    {"Ketra DIOs", "Available DIOs", {"ID Available"}},
    {"Ketra Integrators", "Available Integrators", {"ID Available"}},
    {"Ketra Video Switches", "Available Video Switches", {"ID Available"}},
    {"Ketra Scanners", "Available Scanners", {"ID Available"}},
    {"Ketra Focus", "Available Focus Control", {"ID Available"}},
    {"Ketra Firmware Parameters", "Available Firmware Parameters", {"ID Available"}},
    {"Ketra Servos", "Available Servos", {"ID Available"}},
    {"Ketra Switches", "Available Switches", {"ID Available"}},
    {"Ketra Filtersets", "Available Filtersets", {"ID Available"}},
    {"Ketra ObjectivRevolvers", "Available Revolvers", {"ID Available"}},
    {"Ketra Temperature Sensors", "Available Temperature Sensors", {"ID Available"}},
    {"Ketra Stage", "Available Stages", {"ID Available"}},
    {"Ketra Cameras", "Available Cameras", {"ID Available"}},
    {"Ketra Shutters", "Available Shutters", {"ID Available"}},
    {"Ketra Lamps", "Available Lamps", {"ID Available"}},
    {"Ketra AOMs", "Available AOMs", {"ID Available"}},
    {"Ketra Pinholes", "Available Pinholes", {"ID Available"}},
    {"Ketra Collimators", "Available Collimators", {"ID Available"}},
    // A wheel's filters are its placements; a placement that still holds the
    // filter installed with it keeps that filter's data.
    {"Ketra Filters", "Available FilterPlacement", {"ID Available"}, Merge::kGroup},
    {"Available FilterPlacement", "Available FilterPlacement", {"ID Available", "Position"}},
    {"Available Laser Wavelength", "Available Laser Wavelength", {"ID Available"}, Merge::kGroup},
    {"Available Objective Lenses", "Available Objective Lenses", {"Revolver Position"}},
    {"Potential Objective Lenses", "Potential Objective Lenses", {"ID Potential"}},
    {"Favourite Objective Lenses", "Favourite Objective Lenses", {"ID Potential"}},
    {"Calibration AOM Drivers", "Calibration AOM Drivers", {"ID Available"}, Merge::kGroup},
    {"Available Attenuator Channels", "Available Attenuator Channels", {"Wavelength"}},
    {"Calibration Attenuator Channels", "Calibration Attenuator Channels", {"Wavelength"}},
    {"Available AOTF Lines", "Available AOTF Lines", {"Channel"}},
    {"Available Status Signals", "Available Status Signals", {"ID Available"}, Merge::kGroup},
};

// The column of a placement naming the filter whose data it was installed with.
constexpr const char* kInstalledFilter = "Installed Filter";

Storage StorageOf(const DefaultTable& table) {
  for (const Storage& s : kStorage)
    if (std::string(s.source) == table.name) return s;
  if (HasColumn(ColumnsOf(table.columns), "ID Available")) return {table.name, table.name, {"ID Available"}};
  return {table.name, table.name, {}, Merge::kWhole};
}

using Row = std::map<std::string, COleVariant>;

struct StoredTable {
  std::vector<Column> columns;
  std::vector<Row> rows;
};

COleVariant Null() {
  COleVariant value;
  value.vt = VT_NULL;
  return value;
}

std::string Ddl(const CDaoFieldInfo& info) {
  switch (info.m_nType) {
    case dbBoolean: return "YESNO";
    case dbByte: return "BYTE";
    case dbInteger: return "SHORT";
    case dbLong: return "LONG";
    case dbCurrency: return "CURRENCY";
    case dbSingle: return "SINGLE";
    case dbDouble: return "DOUBLE";
    case dbDate: return "DATETIME";
    case dbMemo: return "MEMO";
    case dbLongBinary: return "LONGBINARY";
    default: return "TEXT(" + std::to_string(info.m_lSize > 0 ? info.m_lSize : 255) + ")";
  }
}

bool TableExists(CDaoDatabase& database, const std::string& table) {
  for (short i = 0; i < database.GetTableDefCount(); ++i) {
    CDaoTableDefInfo info;
    database.GetTableDefInfo(i, info);
    if (info.m_strName == table) return true;
  }
  return false;
}

StoredTable Read(CDaoDatabase& database, const std::string& table) {
  StoredTable stored;
  if (!TableExists(database, table)) return stored;
  CDaoRecordset records(&database);
  records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "]").c_str());
  for (short i = 0; i < records.GetFieldCount(); ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(i, info);
    stored.columns.push_back({info.m_strName, Ddl(info)});
  }
  for (; !records.IsEOF(); records.MoveNext()) {
    Row row;
    for (short i = 0; i < records.GetFieldCount(); ++i) row[stored.columns[size_t(i)].name] = records.GetFieldValue(i);
    stored.rows.push_back(std::move(row));
  }
  return stored;
}

void Write(CDaoDatabase& database, const std::string& table, const StoredTable& stored) {
  if (TableExists(database, table)) database.DeleteTableDef(table.c_str());
  std::string ddl, names, marks;
  for (const Column& c : stored.columns) {
    ddl += (ddl.empty() ? "[" : ", [") + c.name + "] " + c.type;
    names += (names.empty() ? "[" : ", [") + c.name + "]";
    marks += marks.empty() ? "?" : ", ?";
  }
  database.Execute(("CREATE TABLE [" + table + "] (" + ddl + ")").c_str());
  const std::string insert = "INSERT INTO [" + table + "] (" + names + ") VALUES (" + marks + ")";
  for (const Row& row : stored.rows) {
    std::vector<COleVariant> values;
    for (const Column& c : stored.columns) {
      const auto found = row.find(c.name);
      values.push_back(found == row.end() || found->second.vt == VT_EMPTY ? Null() : found->second);
    }
    database.Execute(insert.c_str(), values);
  }
}

// A key value as text: numbers by their value, so that 405 and 405.0 meet.
std::string KeyText(const COleVariant& value) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return "\x01";
  if (value.vt == VT_BSTR) return dao::VariantText(value);
  COleVariant number;
  if (FAILED(number.ChangeType(VT_R8, &value))) return dao::VariantText(value);
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", number.dblVal);
  return text;
}

std::string KeyOf(const Row& row, const std::vector<std::string>& key, size_t parts) {
  std::string text;
  for (size_t i = 0; i < parts && i < key.size(); ++i) {
    const auto found = row.find(key[i]);
    text += (i ? "\x02" : "") + (found == row.end() ? std::string("\x01") : KeyText(found->second));
  }
  return text;
}

bool IsOff(const COleVariant& status) {
  if (status.vt != VT_BSTR) return false;
  const std::string text = dao::VariantText(status);
  return text == "Do not use" || text == "do not use" || text == "Do not Use";
}

class Store {
 public:
  explicit Store(CDaoDatabase& database) : database_(database) {}

  // `options`: rows of devices the instrument can have but has not; a row
  // whose key a device of the instrument has is left out.
  void Merge(const DefaultTable& source, bool options = false) {
    const Storage storage = StorageOf(source);
    StoredTable stored = Read(database_, storage.table);
    const std::vector<Column> given = ColumnsOf(source.columns);
    for (const Column& c : given) {
      // The version is the system's ("System Versions").
      if (storage.merge == Merge::kFirst && c.name == "Version Name") continue;
      const auto at = std::find_if(stored.columns.begin(), stored.columns.end(),
                                   [&](const Column& s) { return s.name == c.name; });
      if (at == stored.columns.end())
        stored.columns.push_back(c);
      else
        at->type = c.type;
    }
    if (std::string(source.name) == "Ketra Filters" && !HasColumn(stored.columns, kInstalledFilter))
      stored.columns.push_back({kInstalledFilter, "TEXT(50)"});
    const bool hasStatus = HasColumn(stored.columns, "Status");
    const bool givesStatus = HasColumn(given, "Status");
    std::set<std::string>& mine = ownKeys_[storage.table];
    std::vector<bool> used(stored.rows.size(), false);
    std::vector<Row> rows;
    for (const auto& values : source.rows) {
      Row row;
      for (size_t i = 0; i < given.size() && i < values.size(); ++i) row[given[i].name] = values[i];
      if (options && mine.count(KeyOf(row, storage.key, storage.key.size()))) continue;
      if (options && hasStatus) row["Status"] = COleVariant("Do not use");
      rows.push_back(std::move(row));
    }
    if (options && rows.empty()) return;
    if (storage.merge == Merge::kWhole) std::fill(used.begin(), used.end(), true);
    if (storage.merge == Merge::kGroup) {
      std::set<std::string> groups;
      for (const Row& row : rows) groups.insert(KeyOf(row, storage.key, 1));
      for (size_t i = 0; i < stored.rows.size(); ++i)
        if (groups.count(KeyOf(stored.rows[i], storage.key, 1))) used[i] = true;
    }
    std::vector<Row> merged;
    for (Row& row : rows) {
      const std::string key = KeyOf(row, storage.key, storage.key.size());
      size_t base = stored.rows.size();
      for (size_t i = 0; i < stored.rows.size() && base == stored.rows.size(); ++i) {
        if (used[i]) continue;
        if (storage.merge == Merge::kFirst || (storage.merge == Merge::kRow && KeyOf(stored.rows[i], storage.key,
                                                                                      storage.key.size()) == key))
          base = i;
      }
      Row result;
      bool option = true;
      if (base < stored.rows.size()) {
        used[base] = true;
        result = stored.rows[base];
        option = !mine.count(KeyOf(result, storage.key, storage.key.size())) &&
                 !(storage.merge == Merge::kFirst && firstOwned_.count(storage.table));
      }
      for (auto& [name, value] : row) {
        if (storage.merge == Merge::kFirst && name == "Version Name") continue;
        // An option keeps the references its record names where its row names none.
        const auto kept = result.find(name);
        if (options && kept != result.end() && kept->second.vt == VT_BSTR && value.vt == VT_BSTR &&
            dao::VariantText(value).find_first_not_of(' ') == std::string::npos)
          continue;
        result[name] = value;
      }
      if (storage.kindIsCatalogued) {
        const auto potential = result.find("ID Potential");
        if (potential == result.end() || potential->second.vt != VT_BSTR) result["ID Potential"] = row["Kind"];
      }
      if (std::string(source.name) == "Ketra Filters") result[kInstalledFilter] = row["ID Potential"];
      // A record of the instrument is in use unless the row says otherwise.
      if (hasStatus && !givesStatus && option && !options) result["Status"] = COleVariant("");
      if (!options) mine.insert(KeyOf(result, storage.key, storage.key.size()));
      // Options stay in the places of their records, new ones after them.
      if (options && base < stored.rows.size()) {
        stored.rows[base] = std::move(result);
        used[base] = false;
      } else {
        merged.push_back(std::move(result));
      }
    }
    if (storage.merge == Merge::kFirst && !options) firstOwned_.insert(storage.table);
    std::vector<Row> kept;
    if (options) kept.swap(merged);
    for (size_t i = 0; i < stored.rows.size(); ++i)
      if (!used[i]) merged.push_back(stored.rows[i]);
    merged.insert(merged.end(), kept.begin(), kept.end());
    stored.rows = std::move(merged);
    Write(database_, storage.table, stored);
    if (std::string(source.name).rfind("Ketra ", 0) == 0 && storage.key == std::vector<std::string>{"ID Available"} &&
        hasStatus)
      devices_.insert(storage.table);
  }

  // The records of devices the instrument does not have are switched off.
  void SwitchOffOptions() {
    for (const std::string& table : devices_) {
      CDaoRecordset records(&database_);
      records.Open(dbOpenDynaset, ("SELECT * FROM [" + table + "]").c_str());
      for (; !records.IsEOF(); records.MoveNext()) {
        if (ownKeys_[table].count(KeyText(records.GetFieldValue("ID Available")))) continue;
        if (IsOff(records.GetFieldValue("Status"))) continue;
        records.Edit();
        records.SetFieldValue("Status", COleVariant("Do not use"));
        records.Update();
      }
    }
  }

 private:
  CDaoDatabase& database_;
  std::map<std::string, std::set<std::string>> ownKeys_;
  std::set<std::string> firstOwned_;
  std::set<std::string> devices_;
};

// How a view takes a column from its record ("a") and from the record's
// catalogue entry ("p"). A record lacking a column of `filled` takes it from
// its catalogue entry when the database is written, so that the view's
// column is the record's own (and a client writes it through the view).
struct ViewSpec {
  const char* name;
  const char* catalogue = nullptr;
  std::vector<std::string> filled;
  std::vector<std::string> recordFirst;     // the record's value, else the catalogue's (records the tool adds)
  std::vector<std::string> catalogueFirst;  // the catalogue's value, else the record's
  // Further columns the configuration tool reads: the record's, or the
  // catalogue entry's ("p." before the name).
  std::vector<std::string> extras;
  std::map<std::string, std::string> expressions;  // columns of their own
};

const std::vector<ViewSpec>& ViewSpecs() {
  static const std::vector<ViewSpec> specs = {
      {"Ketra Interfaces", "Potential Interfaces", {"Kind", "Version"}, {"Kind"}, {},
       {"ID Potential"}},
      {"Ketra Dsps", "Potential Dsps", {"Kind", "Clock"}},
      {"Ketra Lasers", "Potential Lasers", {"Kind"}, {}, {},
       {"Interface", "p.Wavelength", "p.Max Power", "ID Potential"}},
      {"Ketra ZFIN", "Potential ZFIN", {"Kind"}, {}, {},
       {"p.Range", "Revolver Position"}},
      {"Ketra DACs"},
      {"Ketra High Voltage Supplies"},
      {"Ketra Point Detectors", "Potential Point Detectors", {"Kind"}, {"Kind"}, {},
       {"Interface", "p.Max Voltage", "p.Min Wavelength", "p.Max Wavelength"}},
      // An amplifier is in use with its gain reference: the configuration
      // tool switches a detector's chain, which names no amplifier.
      {"Ketra Amplifier", nullptr, {}, {}, {}, {},
       {{"Status",
         "Nz((SELECT d.[Status] FROM [Available DACs] AS d WHERE d.[ID Available] = a.[Control Gain]), a.[Status])"}}},
      {"Ketra Status"},
      {"Ketra DIOs"},
      {"Ketra Integrators"},
      {"Ketra Video Switches", "Potential Video Switches", {"Kind"}},
      {"Ketra Scanners", "Potential Scanners", {"Kind"}, {}, {},
       {"Interface", "p.Max Frequency", "p.Field Size"}},
      {"Ketra Focus", "Potential Focus Controls", {"Kind"}},
      {"Ketra Firmware Parameters"},
      {"Ketra Servos", "Potential Servos", {"Kind"}},
      {"Ketra Switches", "Potential Switches", {"Kind"}, {}, {}, {"Control"}},
      {"Ketra Filtersets", nullptr, {}, {}, {}, {"ID Potential"}},
      {"Ketra ObjectivRevolvers"},
      {"Ketra Temperature Sensors"},
      // The hand wheel is the stage type's: the configuration tool sets it there.
      {"Ketra Stage", "Potential Stages", {"Kind"}, {}, {"Handwheel"}},
      // The camera is of the kind the configuration tool chose.
      {"Ketra Cameras", "Potential Cameras", {}, {},
       {"Kind", "RGB", "Pixel Size X", "Pixel Size Y", "Binning Brightness", "CCD Size X", "CCD Size Y"}},
      {"Ketra Shutters"},
      {"Ketra Lamps", "Potential Lamps", {"Kind"}},
      {"Ketra AOMs"},
      {"Ketra Pinholes"},
      {"Ketra Collimators", nullptr, {}, {}, {}, {"ID Potential"}},
  };
  return specs;
}

const char* StorageTableOf(const std::string& source) {
  for (const Storage& s : kStorage)
    if (source == s.source) return s.table;
  return nullptr;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A column of the catalogue entry a record names (Null without one).
std::string FromCatalogue(const std::string& catalogue, const std::string& column, const char* record = "a") {
  return "(SELECT p.[" + column + "] FROM [" + catalogue + "] AS p WHERE p.[ID Potential] = " + record +
         ".[ID Potential])";
}

std::string DeviceView(const ViewSpec& spec, const DefaultTable& table) {
  const std::string storage = StorageTableOf(spec.name);
  const std::string catalogue = spec.catalogue ? spec.catalogue : "";
  std::string sql = "SELECT ";
  bool first = true;
  for (const Column& c : ColumnsOf(table.columns)) {
    sql += first ? "" : ", ";
    first = false;
    const std::string column = "[" + c.name + "]";
    const auto own = spec.expressions.find(c.name);
    if (own != spec.expressions.end())
      sql += own->second;
    else if (spec.catalogue && Listed(spec.recordFirst, c.name))
      sql += "Nz(a." + column + ", " + FromCatalogue(catalogue, c.name) + ")";
    else if (spec.catalogue && Listed(spec.catalogueFirst, c.name))
      sql += "Nz(" + FromCatalogue(catalogue, c.name) + ", a." + column + ")";
    else
      sql += "a." + column;
    sql += " AS " + column;
  }
  for (const std::string& extra : spec.extras) {
    const bool catalogued = extra.rfind("p.", 0) == 0;
    const std::string column = catalogued ? extra.substr(2) : extra;
    sql += ", " + (catalogued ? FromCatalogue(catalogue, column) : "a.[" + column + "]") + " AS [" + column + "]";
  }
  return sql + " FROM [" + storage + "] AS a;";
}

std::string FilterView(const DefaultTable& filters) {
  std::string sql = "SELECT ";
  bool first = true;
  for (const Column& c : ColumnsOf(filters.columns)) {
    sql += first ? "" : ", ";
    first = false;
    const std::string column = "[" + c.name + "]";
    if (c.name == "ID Available" || c.name == "ID Potential" || c.name == "Position" || c.name == "Output Position" ||
        c.name == "Not Include")
      sql += "f." + column;
    else
      sql += "IIf(f.[" + std::string(kInstalledFilter) + "] = f.[ID Potential], f." + column + ", " +
             FromCatalogue("Potential Filters", c.name, "f") + ")";
    sql += " AS " + column;
  }
  return sql + " FROM [Available FilterPlacement] AS f;";
}

// A line's calibration coefficients; Null for a line without its calibration.
std::string Coefficients() {
  std::string columns;
  for (char set : {'a', 'b'})
    for (int k = 0; k <= 10; ++k) {
      const std::string column = std::string(1, set) + std::to_string(k);
      columns += ", (SELECT c.[" + column +
                 "] FROM [Calibration Attenuator Channels] AS c WHERE c.[Wavelength] = ac.[Calibration Wavelength]) AS [" +
                 column + "]";
    }
  return columns;
}

// The records' values of `spec.filled` that they lack, from their catalogue entries.
void FillFromCatalogue(CDaoDatabase& database, const std::string& table, const ViewSpec& spec) {
  std::map<std::string, Row> catalogue;
  {
    CDaoRecordset entries(&database);
    entries.Open(dbOpenSnapshot, ("SELECT * FROM [" + std::string(spec.catalogue) + "]").c_str());
    for (; !entries.IsEOF(); entries.MoveNext()) {
      Row& entry = catalogue[KeyText(entries.GetFieldValue("ID Potential"))];
      for (const std::string& column : spec.filled) {
        CDaoFieldInfo info;
        for (short i = 0; i < entries.GetFieldCount(); ++i) {
          entries.GetFieldInfo(i, info);
          if (info.m_strName == column) entry[column] = entries.GetFieldValue(i);
        }
      }
    }
  }
  CDaoRecordset records(&database);
  records.Open(dbOpenDynaset, ("SELECT * FROM [" + table + "]").c_str());
  for (; !records.IsEOF(); records.MoveNext()) {
    const auto entry = catalogue.find(KeyText(records.GetFieldValue("ID Potential")));
    if (entry == catalogue.end()) continue;
    bool editing = false;
    for (const auto& [column, value] : entry->second) {
      const COleVariant own = records.GetFieldValue(column.c_str());
      if (own.vt != VT_NULL && own.vt != VT_EMPTY) continue;
      if (!editing) records.Edit();
      editing = true;
      records.SetFieldValue(column.c_str(), value);
    }
    if (editing) records.Update();
  }
}

}  // namespace

void StoreDefaultTables(CDaoDatabase& database, const std::vector<DefaultTable>& tables,
                        const std::vector<DefaultTable>& options) {
  Store store(database);
  for (const DefaultTable& table : tables) store.Merge(table);
  for (const DefaultTable& table : options) store.Merge(table, true);
  store.SwitchOffOptions();
  for (const ViewSpec& spec : ViewSpecs())
    if (spec.catalogue && !spec.filled.empty()) FillFromCatalogue(database, StorageTableOf(spec.name), spec);
}

std::vector<std::pair<std::string, std::string>> HardwareViews(const std::vector<DefaultTable>& tables) {
  std::vector<std::pair<std::string, std::string>> views;
  for (const DefaultTable& table : tables) {
    if (std::string(table.name) == "Ketra Filters") views.emplace_back(table.name, FilterView(table));
    for (const ViewSpec& spec : ViewSpecs())
      if (std::string(spec.name) == table.name) views.emplace_back(spec.name, DeviceView(spec, table));
  }
  views.emplace_back("Ketra System",
                     "SELECT s.[ID Available] AS [ID Available], s.[ID Laser Module] AS [ID Laser Module], "
                     "s.[ID Stand] AS [ID Stand], s.[ID Scan Unit] AS [ID Scan Unit], v.[Version Name] AS [Version Name], "
                     "s.[f PH] AS [f PH], s.[f SC] AS [f SC], s.[ID Configuration] AS [ID Configuration], "
                     "s.[Channels] AS [Channels], s.[NDD] AS [NDD], s.[ID FCS Unit] AS [ID FCS Unit] "
                     "FROM [Available Systems] AS s, [System Versions] AS v;");
  // The revolver reads its objectives and favourites through views; writes go to the tables.
  views.emplace_back(
      "Ketra Objectives",
      "SELECT a.[ID Available] AS [ID Available], a.[ID Revolver] AS [ID Revolver], "
      "a.[Status] AS [Status], a.[Revolver Position] AS [Revolver Position], a.[Magnification] AS [Magnification], "
      "a.[Numerical Aperture] AS [Numerical Aperture], "
      "p.[Immersion Medium Refractive Index] AS [Immersion Medium Refractive Index], "
      "p.[Free Working Distance] AS [Free Working Distance], p.[Summary] AS [Summary], "
      "a.[ID Potential] AS [ID Potential], p.[UVFitness] AS [UVFitness], p.[ScanFitness] AS [ScanFitness], "
      "a.[Colour Code] AS [Colour Code], a.[Field Correction] AS [Field Correction] "
      "FROM [Available Objective Lenses] AS a INNER JOIN [Potential Objective Lenses] AS p "
      "ON a.[ID Potential] = p.[ID Potential];");
  views.emplace_back("Ketra Favourite Objectives",
                     "SELECT f.[ID Potential] AS [ID Potential], "
                     "p.[Summary] AS [Summary], p.[Magnification] AS [Magnification], "
                     "p.[Numerical Aperture] AS [Numerical Aperture], "
                     "p.[Coverglass Thickness Maximum] AS [Coverglass Thickness Maximum], f.[Focus Speed] AS [Focus Speed] "
                     "FROM [Favourite Objective Lenses] AS f INNER JOIN [Potential Objective Lenses] AS p "
                     "ON f.[ID Potential] = p.[ID Potential];");
  views.emplace_back("Ketra AOM Drivers",
                     "SELECT d.[ID Available] AS [ID Available], d.[Kind] AS [Kind], d.[Status] AS [Status], "
                     "d.[Summary] AS [Summary], d.[Control] AS [Control], d.[Minimum Power] AS [Minimum Power], "
                     "d.[Maximum Power] AS [Maximum Power], d.[Reset Time] AS [Reset Time], "
                     "c.[Lower Wavelength] AS [Lower Wavelength], c.[Upper Wavelength] AS [Upper Wavelength], "
                     "c.[Minimum Frequency] AS [Minimum Frequency], c.[Maximum Frequency] AS [Maximum Frequency], "
                     "d.[ID Potential] AS [ID Potential], d.[Lines] AS [Lines] "
                     "FROM [Available AOM Drivers] AS d INNER JOIN [Calibration AOM Drivers] AS c "
                     "ON d.[ID Available] = c.[ID Available];");
  // A line is on the AOTF channel its record names, unless the configuration
  // tool left it out; it is for FCS as its record says, else as its channel.
  views.emplace_back(
      "Ketra Attenuator Channels",
      "SELECT ac.[ID Available] AS [Available Attenuator Channels.ID Available], ac.[Channel No] AS [Channel No], "
      "ac.[Wavelength] AS [Wavelength], ac.[ID Available AOM] AS [ID Available AOM], "
      "ac.[Laser] AS [Ketra Wavelength.ID Available], l.[Kind] AS [Kind], Nz(ac.[Status], l.[Status]) AS [Status], "
      "l.[Summary] AS [Summary], l.[Control Attenuation] AS [Control Attenuation], "
      "l.[Control OnOff] AS [Control OnOff], l.[Control Power] AS [Control Power], "
      "l.[Maximum Attenuation] AS [Maximum Attenuation], l.[Minimum Attenuation] AS [Minimum Attenuation], "
      "l.[Available AOM Driver] AS [Available AOM Driver], l.[Line] AS [Line], l.[Frequency] AS [Frequency], "
      "l.[Power] AS [Power], l.[Kind of Wavelength Change] AS [Kind of Wavelength Change], "
      "Nz(ac.[FCS], l.[FCS]) AS [FCS], "
      "l.[AOM Off] AS [AOM Off]" +
          Coefficients() +
          " FROM [Available Attenuator Channels] AS ac INNER JOIN [Available AOTF Lines] AS l "
          "ON ac.[Channel No] = l.[Channel] WHERE ac.[Not Include] = 0;");
  views.emplace_back("Ketra Wavelength",
                     "SELECT w.[ID Available] AS [ID Available], w.[Wavelength] AS [Wavelength] "
                     "FROM [Available Laser Wavelength] AS w;");
  return views;
}

}  // namespace yrel::instrument
