#include "platform/instrument/Release3CanRows.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "platform/dao/Dao.h"
#include "platform/instrument/CanDeviceRows.h"
#include "platform/instrument/InstrumentDevices.h"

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

// The release-3 table behind each view of the device table, and the
// catalogue its kind comes from when its own row has none.
struct View {
  const char* name;
  const char* table;
  const char* catalogue;  // nullptr: none
};

const View kViews[] = {
    {"Ketra DACs", "Available DACs", nullptr},
    {"Ketra DIOs", "Available DIOs", nullptr},
    {"Ketra High Voltage Supplies", "Available High Voltage Supplies", nullptr},
    {"Ketra Point Detectors", "Available Point Detectors", "Potential Point Detectors"},
    {"Ketra Integrators", "Available Integrators", nullptr},
    {"Ketra Amplifier", "Available Amplifiers", nullptr},
    {"Ketra Status", "Available Status", nullptr},
    {"Ketra Video Switches", "Available Video Switches", nullptr},
    {"Ketra Servos", "Available Servos", nullptr},
    {"Ketra ObjectivRevolvers", "Available Revolvers", nullptr},
    {"Ketra Focus", "Available Focus Control", nullptr},
};

// Tables of the device table copied as they stand (rows appended).
const char* const kCopied[] = {"Calibration PmtTime", "Pixel Observation Percents", "Available Status Signals"};

// The serial line settings of the ports are the port kind's, on its
// catalogue record: the configuration tool fills the release-3 interface
// records by position.
constexpr const char* kSerialLines = "Potential Interfaces";
constexpr size_t kFirstSerialColumn = 8;

const char* kInterfaceColumns =
    "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), [Address] TEXT(50), "
    "[Baud Rate] LONG, [Control] TEXT(50), [Version] TEXT(50), [Software File] TEXT(255), [Parity] TEXT(10), "
    "[Byte Size] LONG, [Stop Bits] LONG, [Flow Control] TEXT(20), [TimeOut ms] LONG)";

std::set<std::string> ColumnNamesOf(CDaoDatabase& database, const std::string& table) {
  std::set<std::string> names;
  CDaoRecordset records(&database);
  records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "]").c_str());
  for (short i = 0; i < records.GetFieldCount(); ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(i, info);
    names.insert(info.m_strName);
  }
  return names;
}

bool HasTable(CDaoDatabase& database, const std::string& table) {
  for (short i = 0; i < database.GetTableDefCount(); ++i) {
    CDaoTableDefInfo info;
    database.GetTableDefInfo(i, info);
    if (info.m_strName == table) return true;
  }
  return false;
}

void AddMissingColumns(CDaoDatabase& database, const std::string& table, const std::vector<Column>& columns) {
  if (!HasTable(database, table)) {
    std::string ddl;
    for (const Column& c : columns) ddl += (ddl.empty() ? "[" : ", [") + c.name + "] " + c.type;
    database.Execute(("CREATE TABLE [" + table + "] (" + ddl + ")").c_str());
    return;
  }
  const std::set<std::string> present = ColumnNamesOf(database, table);
  for (const Column& c : columns)
    if (!present.count(c.name))
      database.Execute(("ALTER TABLE [" + table + "] ADD COLUMN [" + c.name + "] " + c.type).c_str());
}

bool EmptyText(const COleVariant& value) {
  return value.vt == VT_BSTR && dao::VariantText(value).find_first_not_of(' ') == std::string::npos;
}

// Writes a row of the device table into its release-3 table: a record of
// that id keeps its status (the configuration tool's) and the references
// the device table leaves empty; a new one is added as it stands.
void Upsert(CDaoDatabase& database, const std::string& table, const std::vector<std::string>& columns,
            const std::vector<COleVariant>& row) {
  // The focus drives' rows begin with their kind.
  const size_t id = size_t(std::find(columns.begin(), columns.end(), "ID Available") - columns.begin());
  CDaoRecordset records(&database);
  records.Open(dbOpenDynaset, ("SELECT * FROM [" + table + "] WHERE [ID Available] = ?").c_str(), {row.at(id)});
  const bool present = !records.IsEOF();
  if (present)
    records.Edit();
  else
    records.AddNew();
  for (size_t i = 0; i < columns.size(); ++i) {
    if (present && (i == id || columns[i] == "Status")) continue;
    if (present && EmptyText(row[i]) && records.GetFieldValue(columns[i].c_str()).vt != VT_NULL) continue;
    records.SetFieldValue(columns[i].c_str(), row[i]);
  }
  records.Update();
}

std::string Lookup(CDaoDatabase& database, const std::string& table, const std::string& id, const char* field) {
  CDaoRecordset records(&database);
  records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "] WHERE [ID Available] = ?").c_str(),
               {COleVariant(id.c_str())});
  if (records.IsEOF()) return "";
  const COleVariant value = records.GetFieldValue(field);
  return value.vt == VT_NULL ? "" : dao::VariantText(value);
}

std::string AfterSlash(const std::string& reference) {
  const size_t slash = reference.find('/');
  return slash == std::string::npos ? reference : reference.substr(slash + 1);
}

int IndexOf(const std::vector<std::string>& columns, const char* name) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return int(i);
  return -1;
}

void Rename(std::vector<COleVariant>& row, int column, const std::map<std::string, std::string>& names) {
  if (column < 0) return;
  const auto found = names.find(dao::VariantText(row[size_t(column)]));
  if (found != names.end()) row[size_t(column)] = COleVariant(found->second.c_str());
}

// The release-3 names of the device table's supplies, DACs and detector
// ports, read along the chains of the release-3 detectors of the same name.
struct ChainNames {
  std::map<std::string, std::string> supplies, dacs;
  // Integrator: the release-3 name of its digital port.
  std::map<std::string, std::string> integratorPorts;
};

ChainNames ReadChainNames(CDaoDatabase& database) {
  ChainNames names;
  for (const DetectorEntry& detector : Detectors()) {
    // A detector with a chain of its own has its release-3 names already.
    const auto chain = std::find_if(NddChains().begin(), NddChains().end(), [&](const NddChainEntry& c) {
      return std::string(c.detector.name) == detector.name;
    });
    if (chain != NddChains().end()) continue;
    const std::string supply = Lookup(database, "Available Point Detectors", detector.name, "Control Gain");
    if (supply.empty()) continue;
    names.supplies[detector.supply] = supply;
    const std::string dac = Lookup(database, "Available High Voltage Supplies", supply, "Control Voltage");
    if (dac.find_first_not_of(' ') != std::string::npos) names.dacs[detector.dac] = dac;
    const std::string integrator =
        AfterSlash(Lookup(database, "Available Point Detectors", detector.name, "Next Electrical Device"));
    const std::string port = Lookup(database, "Available Integrators", integrator, "Control DIO");
    if (!port.empty()) names.integratorPorts[integrator] = port;
  }
  return names;
}

void WriteInterfaces(CDaoDatabase& database) {
  const std::vector<Column> columns = ColumnsOf(kInterfaceColumns);
  std::vector<Column> serial{columns.front()};
  serial.insert(serial.end(), columns.begin() + kFirstSerialColumn, columns.end());
  AddMissingColumns(database, kSerialLines, std::vector<Column>(serial.begin() + 1, serial.end()));
  std::vector<std::string> names, serialNames;
  for (size_t i = 0; i < kFirstSerialColumn; ++i)
    names.push_back(columns[i].name == "Kind" ? "ID Potential" : columns[i].name);
  for (const Column& c : serial) serialNames.push_back(c.name);
  for (std::vector<COleVariant> row : CanInterfaceRows(true)) {
    // The piezo stage's serial line is no part of the release-3 layout.
    const std::string id = dao::VariantText(row[0]);
    if (id == kPiezoStagePortName) continue;
    // A release-3 record keeps its summary: the configuration tool
    // refreshes "CANO" from its template whenever the two differ.
    const std::string summary = Lookup(database, "Available Interfaces", id, "Summary");
    if (!summary.empty()) row[3] = COleVariant(summary.c_str());
    Upsert(database, "Available Interfaces", names,
           std::vector<COleVariant>(row.begin(), row.begin() + kFirstSerialColumn));
    if (dao::VariantText(row[1]) == "SerialPort") {
      std::string sql = "UPDATE [" + std::string(kSerialLines) + "] SET ";
      for (size_t i = 1; i < serialNames.size(); ++i) sql += (i > 1 ? ", [" : "[") + serialNames[i] + "] = ?";
      sql += " WHERE [ID Potential] = 'SerialPort'";
      database.Execute(sql.c_str(), std::vector<COleVariant>(row.begin() + kFirstSerialColumn, row.end()));
    }
    // The bus and its port are the simulated ones, not stand-ins.
    database.Execute("UPDATE [Available Interfaces] SET [Status] = '' WHERE [ID Available] = ? AND [Status] = 'Dummy'",
                     {row[0]});
  }
}

std::vector<std::string> NamesOf(const char* ddl) {
  std::vector<std::string> names;
  for (const Column& c : ColumnsOf(ddl)) names.push_back(c.name);
  return names;
}

void AppendRows(CDaoDatabase& database, const DefaultTable& table) {
  AddMissingColumns(database, table.name, ColumnsOf(table.columns));
  const std::vector<std::string> names = NamesOf(table.columns);
  std::string sql = "INSERT INTO [" + std::string(table.name) + "] (";
  for (size_t i = 0; i < names.size(); ++i) sql += (i ? ", [" : "[") + names[i] + "]";
  sql += ") VALUES (";
  for (size_t i = 0; i < names.size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  for (const auto& row : table.rows) database.Execute(sql.c_str(), row);
}

// The release-3 integrators each name a port of their own where the device
// table's share the detectors' port: each such name gets that port's row.
void WritePortCopy(CDaoDatabase& database, const std::vector<DefaultTable>& tables, const std::string& shared,
                   const std::string& name) {
  for (const DefaultTable& dios : tables) {
    if (std::string(dios.name) != "Ketra DIOs") continue;
    AddMissingColumns(database, "Available DIOs", ColumnsOf(dios.columns));
    for (std::vector<COleVariant> dio : dios.rows) {
      if (dao::VariantText(dio[0]) != shared) continue;
      dio[0] = COleVariant(name.c_str());
      Upsert(database, "Available DIOs", NamesOf(dios.columns), dio);
    }
  }
}

}  // namespace

void WriteRelease3CanRows(CDaoDatabase& database) {
  WriteInterfaces(database);
  const ChainNames chains = ReadChainNames(database);
  const std::vector<DefaultTable> tables = CanDeviceTables(false, false, true);
  for (const DefaultTable& table : tables) {
    const std::string name = table.name;
    for (const char* copied : kCopied)
      if (name == copied) AppendRows(database, table);
    const View* view = nullptr;
    for (const View& v : kViews)
      if (name == v.name) view = &v;
    if (!view) continue;
    const std::vector<std::string> names = NamesOf(table.columns);
    AddMissingColumns(database, view->table, ColumnsOf(table.columns));
    for (std::vector<COleVariant> row : table.rows) {
      if (name == "Ketra DACs") Rename(row, 0, chains.dacs);
      if (name == "Ketra High Voltage Supplies") {
        Rename(row, 0, chains.supplies);
        Rename(row, IndexOf(names, "Control Voltage"), chains.dacs);
      }
      if (name == "Ketra Point Detectors") Rename(row, IndexOf(names, "Control Gain"), chains.supplies);
      if (name == "Ketra Integrators") {
        const auto port = chains.integratorPorts.find(dao::VariantText(row[0]));
        if (port != chains.integratorPorts.end()) {
          COleVariant& control = row[size_t(IndexOf(names, "Control DIO"))];
          WritePortCopy(database, tables, dao::VariantText(control), port->second);
          control = COleVariant(port->second.c_str());
        }
      }
      Upsert(database, view->table, names, row);
    }
  }
}

std::vector<std::pair<std::string, std::string>> Release3CanQueries() {
  std::vector<std::pair<std::string, std::string>> queries;
  {
    std::string sql = "SELECT ";
    const std::vector<Column> columns = ColumnsOf(kInterfaceColumns);
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string& name = columns[i].name;
      sql += (i ? ", " : "") + (name == "Kind"           ? std::string("[Potential Interfaces].Kind")
                                : i < kFirstSerialColumn ? "[Available Interfaces].[" + name + "]"
                                                         : "[" + std::string(kSerialLines) + "].[" + name + "]");
    }
    sql +=
        " FROM [Available Interfaces] INNER JOIN [Potential Interfaces] ON "
        "[Available Interfaces].[ID Potential] = [Potential Interfaces].[ID Potential];";
    queries.emplace_back("Ketra Interfaces", sql);
  }
  for (const DefaultTable& table : CanDeviceTables(false, false, true)) {
    for (const View& view : kViews) {
      if (std::string(table.name) != view.name) continue;
      std::string sql = "SELECT ";
      bool first = true;
      // An amplifier is in use with its gain reference: the configuration
      // tool switches a detector's chain, which names no amplifier.
      const bool amplifiers = std::string(view.name) == "Ketra Amplifier";
      for (const Column& c : ColumnsOf(table.columns)) {
        sql += first ? "" : ", ";
        first = false;
        if (view.catalogue && c.name == "Kind")
          sql += "Nz(a.[Kind], p.[Kind]) AS [Kind]";
        else if (amplifiers && c.name == "Status")
          sql += "Nz(d.[Status], a.[Status]) AS [Status]";
        else
          sql += "a.[" + c.name + "] AS [" + c.name + "]";
      }
      if (std::string(view.name) == "Ketra Point Detectors")
        // What the configuration tool reads of a detector beside the server's columns.
        sql +=
            ", a.[Interface] AS [Interface], p.[Max Voltage] AS [Max Voltage], "
            "p.[Min Wavelength] AS [Min Wavelength], p.[Max Wavelength] AS [Max Wavelength]";
      sql += " FROM [" + std::string(view.table) + "] AS a";
      if (view.catalogue)
        sql += " LEFT JOIN [" + std::string(view.catalogue) + "] AS p ON a.[ID Potential] = p.[ID Potential]";
      if (amplifiers) sql += " LEFT JOIN [Available DACs] AS d ON a.[Control Gain] = d.[ID Available]";
      queries.emplace_back(view.name, sql + ";");
    }
  }
  return queries;
}

}  // namespace yrel::instrument
