#pragma once
// Stored queries: their names and texts in the engine's SQL are kept in a
// table of this layer; a select query without parameters is also a view of
// the same name, so other queries and record sets read it like a table. The
// view carries hidden row keys of its tables ("!rowid1" ...) and, when its
// columns come from tables, triggers that write changes, additions and
// deletions through to them. Its columns are named as the engine names a
// query's columns: the field name, or "Table.Field" where two tables give
// the same field name. Internal.
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/DbConnection.h"

namespace yrel::dao {

struct StoredQuery {
  std::string name;
  std::string sql;  // the engine's text
};

std::optional<StoredQuery> FindStoredQuery(DbConnection& db, const std::string& name);
std::vector<StoredQuery> StoredQueries(DbConnection& db);
// Stores a new query; kErrObjectExists when a table or query has the name.
void SaveStoredQuery(DbConnection& db, const StoredQuery& query);
// Changes a stored query's text.
void ReplaceStoredQuery(DbConnection& db, const StoredQuery& query);
void DeleteStoredQuery(DbConnection& db, const std::string& name);

}  // namespace yrel::dao
