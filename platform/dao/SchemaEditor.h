#pragma once
// Changes to what a database holds: tables with their fields, primary keys
// and indexes, the relations between tables (foreign keys with cascading
// updates and deletes) and the views of stored queries. A table whose key or
// relations change is rebuilt under its name with its rows. Every change is
// all or nothing. Internal to the DAO layer.
#include <string>
#include <vector>

#include "platform/dao/Catalog.h"
#include "platform/dao/DbConnection.h"

namespace yrel::dao {

struct FieldDesign {
  std::string name;
  int type = 0;
  long size = 0;
  long attributes = 0;  // dbAutoIncrField ...
  bool required = false;
  std::string defaultValue;  // the engine's text of the default ("0", "\"x\"", "No")
};

struct IndexDesign {
  std::string name;
  std::vector<std::string> fields;
  std::vector<bool> descending;
  bool primary = false;
  bool unique = false;
};

struct TableDesign {
  std::string name;
  std::vector<FieldDesign> fields;
  std::vector<IndexDesign> indexes;
};

struct RelationDesign {
  std::string name;
  std::string table;  // primary (referenced)
  std::string foreignTable;  // referencing
  long attributes = 0;
  std::vector<std::pair<std::string, std::string>> fields;  // (primary field, foreign field)
};

void CreateTable(DbConnection& db, const TableDesign& design);
void DropTable(DbConnection& db, const std::string& table);
void AddField(DbConnection& db, const std::string& table, const FieldDesign& field);
void DropField(DbConnection& db, const std::string& table, const std::string& field);
void CreateIndex(DbConnection& db, const std::string& table, const IndexDesign& index);
void DropIndex(DbConnection& db, const std::string& table, const std::string& index);

std::vector<RelationDesign> Relations(DbConnection& db);
void CreateRelation(DbConnection& db, const RelationDesign& relation);
void DropRelation(DbConnection& db, const std::string& name);

// The design of an existing table, read from the file.
TableDesign ReadTableDesign(DbConnection& db, const std::string& table);
// Recreates the views of the stored queries (after a table changed).
void RefreshQueryViews(DbConnection& db);

}  // namespace yrel::dao
