#include "platform/dao/Catalog.h"

#include <cctype>

#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/JetSql.h"

namespace yrel::dao {


namespace {

// Works byte by byte. The cast to unsigned char matters because toupper is undefined for negative
// values, which a plain char above 127 can be.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// NULL or a number gives an empty string, so a column without a default ends up with an empty
// defaultSql.
std::string Text(const DbValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return std::string();
}

int64_t Integer(const DbValue& v) {
  if (const int64_t* i = std::get_if<int64_t>(&v)) return *i;
  return 0;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && Upper(a) == Upper(b); }

// An invalid name counts as not found and is never sent to the database. SQLite's upper() narrows
// the rows and SameName confirms them. An exact spelling ends the search; otherwise the last match
// stands.
std::optional<ObjectRef> FindObject(DbConnection& db, std::string_view name) {
  if (!IsValidJetName(name)) return std::nullopt;
  DbStatement statement =
      db.Prepare("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') AND upper(name) = upper(?1)");
  statement.BindAll({std::string(name)});
  std::optional<ObjectRef> found;
  while (statement.Step()) {
    std::string stored = Text(statement.Column(0));
    if (!SameName(stored, name)) continue;
    found = ObjectRef{stored, Text(statement.Column(1)) == "view"};
    if (stored == name) break;
  }
  // The break can leave the statement with rows pending, and Reset ends that read.
  statement.Reset();
  return found;
}

ObjectRef RequireObject(DbConnection& db, std::string_view name) {
  std::optional<ObjectRef> found = FindObject(db, name);
  if (!found) ThrowDaoError(kErrInputTableNotFound, std::string(name));
  return *found;
}

// A view gives the same empty result as an unknown name.
std::optional<std::string> FindTable(DbConnection& db, std::string_view name) {
  std::optional<ObjectRef> found = FindObject(db, name);
  if (!found || found->view) return std::nullopt;
  return found->name;
}

std::vector<std::string> TableNames(DbConnection& db) {
  std::vector<std::string> names;
  // Leaves out SQLite's own tables and names holding '!'. substr is used because the underscore
  // would be a wildcard in LIKE.
  DbStatement statement = db.Prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' AND "
      "instr(name, '!') = 0 ORDER BY upper(name)");
  while (statement.Step()) names.push_back(Text(statement.Column(0)));
  return names;
}

std::string TableSql(DbConnection& db, const std::string& table) {
  return Text(db.Scalar("SELECT sql FROM sqlite_master WHERE name = ?1", {table}));
}

std::vector<ColumnDef> Columns(DbConnection& db, const std::string& object) {
  std::vector<ColumnDef> columns;
  std::string sql = Upper(TableSql(db, object));
  bool autoIncrementTable = sql.find("AUTOINCREMENT") != std::string::npos;
  DbStatement statement = db.Prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
  statement.BindAll({object});
  int primaryCount = 0;
  while (statement.Step()) {
    ColumnDef column;
    column.name = Text(statement.Column(0));
    std::string declared = Text(statement.Column(1));
    TypeFromDeclared(declared, column.type, column.size);
    column.required = Integer(statement.Column(2)) != 0;
    column.defaultSql = Text(statement.Column(3));
    // pk is the column's place in the key counted from 1, and 0 outside the key.
    column.primary = Integer(statement.Column(4)) != 0;
    if (column.primary) ++primaryCount;
    if (column.primary && autoIncrementTable && Upper(declared) == "INTEGER") column.autoIncrement = true;
    columns.push_back(column);
  }
  // The number of key columns is known only after the loop. SQLite allows AUTOINCREMENT on a
  // single-column key alone, so any other count clears the flag.
  if (primaryCount != 1)
    for (ColumnDef& column : columns) column.autoIncrement = false;
  return columns;
}

std::vector<IndexDef> Indexes(DbConnection& db, const std::string& table) {
  std::vector<IndexDef> indexes;
  DbStatement list = db.Prepare("SELECT name, \"unique\", origin FROM pragma_index_list(?1)");
  list.BindAll({table});
  bool primaryListed = false;
  while (list.Step()) {
    IndexDef index;
    index.sqliteName = Text(list.Column(0));
    index.unique = Integer(list.Column(1)) != 0;
    index.primary = Text(list.Column(2)) == "pk";
    primaryListed = primaryListed || index.primary;
    // Undoes IndexSqliteName: on table Orders, "Orders!ByDate" becomes "ByDate". An index without
    // the prefix keeps its SQLite name.
    std::string prefix = table + "!";
    if (index.primary)
      index.name = "PrimaryKey";
    else if (index.sqliteName.rfind(prefix, 0) == 0)
      index.name = index.sqliteName.substr(prefix.size());
    else
      index.name = index.sqliteName;
    indexes.push_back(index);
  }
  for (IndexDef& index : indexes) {
    // key = 1 leaves out the extra columns, such as the rowid, that SQLite appends to an index.
    // Names and directions are pushed together and stay parallel.
    DbStatement info = db.Prepare("SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
    info.BindAll({index.sqliteName});
    while (info.Step()) {
      index.fields.push_back(Text(info.Column(0)));
      index.descending.push_back(Integer(info.Column(1)) != 0);
    }
  }
  if (!primaryListed) {
    // An INTEGER PRIMARY KEY is the row key itself and has no index of its own.
    DbStatement keys = db.Prepare("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk");
    keys.BindAll({table});
    IndexDef key;
    key.name = "PrimaryKey";
    key.primary = key.unique = true;
    while (keys.Step()) {
      key.fields.push_back(Text(keys.Column(0)));
      key.descending.push_back(false);
    }
    // A table without a primary key yields no columns here and gets no entry.
    if (!key.fields.empty()) indexes.insert(indexes.begin(), key);
  }
  return indexes;
}

// Sizes in bytes, except that text and binary get their default maximum length. Other types, memo
// and long binary among them, give 0.
long DefaultFieldSize(int type) {
  switch (type) {
    case dbBoolean:
      return 1;
    case dbByte:
      return 1;
    case dbInteger:
      return 2;
    case dbLong:
      return 4;
    case dbCurrency:
      return 8;
    case dbSingle:
      return 4;
    case dbDouble:
      return 8;
    case dbDate:
      return 8;
    case dbText:
      return 255;
    case dbBinary:
      return 255;
    default:
      return 0;
  }
}

std::string DeclaredType(int type, long size) {
  switch (type) {
    case dbBoolean:
      return "YESNO";
    case dbByte:
      return "BYTE";
    case dbInteger:
      return "SHORT";
    case dbLong:
      return "LONG";
    case dbCurrency:
      return "CURRENCY";
    case dbSingle:
      return "SINGLE";
    case dbDouble:
      return "DOUBLE";
    case dbDate:
      return "DATETIME";
    case dbBinary:
      return "BINARY(" + std::to_string(size > 0 ? size : 255) + ")";
    case dbText:
      return "TEXT(" + std::to_string(size > 0 ? size : 255) + ")";
    case dbLongBinary:
      return "LONGBINARY";
    case dbMemo:
      return "LONGTEXT";
    default:
      ThrowDaoError(kErrInvalidArgument);
  }
}

// "varchar(50)" is split at the bracket into VARCHAR and 50, giving dbText of size 50; plain
// "varchar" gets 255. For types other than text and binary a written size is dropped, so
// "INTEGER(10)" is dbLong of size 4. An unknown name gives type 0.
void TypeFromDeclared(const std::string& declared, int& type, long& size) {
  std::string upper = Upper(declared);
  size = 0;
  size_t open = upper.find('(');
  if (open != std::string::npos) {
    size = std::atol(upper.c_str() + open + 1);
    upper = upper.substr(0, open);
  }
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  struct Entry {
    const char* name;
    int type;
  };
  static const Entry kTypes[] = {
      {"YESNO", dbBoolean},     {"BIT", dbBoolean},         {"BOOLEAN", dbBoolean},  {"LOGICAL", dbBoolean},
      {"BYTE", dbByte},         {"TINYINT", dbByte},        {"SHORT", dbInteger},    {"SMALLINT", dbInteger},
      {"LONG", dbLong},         {"INT", dbLong},            {"INTEGER", dbLong},     {"COUNTER", dbLong},
      {"AUTOINCREMENT", dbLong}, {"CURRENCY", dbCurrency},  {"MONEY", dbCurrency},   {"SINGLE", dbSingle},
      {"FLOAT4", dbSingle},     {"DOUBLE", dbDouble},       {"FLOAT", dbDouble},     {"FLOAT8", dbDouble},
      {"REAL", dbDouble},       {"NUMBER", dbDouble},       {"NUMERIC", dbDouble},   {"DATETIME", dbDate},
      {"DATE", dbDate},         {"TIME", dbDate},           {"TIMESTAMP", dbDate},   {"BINARY", dbBinary},
      {"VARBINARY", dbBinary},  {"TEXT", dbText},           {"VARCHAR", dbText},     {"CHAR", dbText},
      {"STRING", dbText},       {"ALPHANUMERIC", dbText},   {"LONGBINARY", dbLongBinary},
      {"OLEOBJECT", dbLongBinary}, {"BLOB", dbLongBinary},  {"IMAGE", dbLongBinary}, {"LONGTEXT", dbMemo},
      {"MEMO", dbMemo},         {"NOTE", dbMemo},           {"CLOB", dbMemo},
  };
  type = 0;
  for (const Entry& entry : kTypes)
    if (upper == entry.name) type = entry.type;
  if (type == dbText && size == 0) size = 255;
  if (type != dbText && type != dbBinary) size = DefaultFieldSize(type);
}

bool IsKeyColumn(std::string_view name) { return name.rfind("!rowid", 0) == 0; }

// SQLite index names are shared by the whole database, so the table's name in front lets two
// tables have an index of the same name.
std::string IndexSqliteName(const std::string& table, const std::string& index) { return table + "!" + index; }

}  // namespace yrel::dao
