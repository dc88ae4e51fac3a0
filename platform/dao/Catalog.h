#pragma once
// What a database holds, read from the file itself: its tables, stored
// queries (views), their columns with the engine's field types, and their
// indexes; and the column types written for each field type. Internal to the
// DAO layer. Names compare without regard to case, as the engine's do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/DbConnection.h"

namespace yrel::dao {

struct ColumnDef {
  std::string name;
  int type = 0;  // dbText ...; 0 for a computed column of a query
  long size = 0;
  bool required = false;
  bool autoIncrement = false;
  bool primary = false;
  std::string defaultSql;  // as stored in the table's definition
};

struct IndexDef {
  std::string name;
  std::string sqliteName;  // "" for the row key of an AutoNumber primary key
  std::vector<std::string> fields;
  std::vector<bool> descending;
  bool primary = false;
  bool unique = false;
};

struct ObjectRef {
  std::string name;  // as stored
  bool view = false;
};

// Metadata tables; their names hold a "!", which the engine's names cannot.
constexpr char kQueryDefTable[] = "!QueryDefs";
constexpr char kRelationTable[] = "!Relations";

bool SameName(std::string_view a, std::string_view b);

std::optional<ObjectRef> FindObject(DbConnection& db, std::string_view name);
// Throws kErrInputTableNotFound when there is no table or query of that name.
ObjectRef RequireObject(DbConnection& db, std::string_view name);
std::optional<std::string> FindTable(DbConnection& db, std::string_view name);
std::vector<std::string> TableNames(DbConnection& db);
std::vector<ColumnDef> Columns(DbConnection& db, const std::string& object);
std::vector<IndexDef> Indexes(DbConnection& db, const std::string& table);
std::string TableSql(DbConnection& db, const std::string& table);

std::string DeclaredType(int type, long size);
void TypeFromDeclared(const std::string& declared, int& type, long& size);
long DefaultFieldSize(int type);

// The hidden key columns of a stored query's view ("!rowid1" ...).
bool IsKeyColumn(std::string_view name);
// The SQLite name of an index of a table.
std::string IndexSqliteName(const std::string& table, const std::string& index);

}  // namespace yrel::dao
