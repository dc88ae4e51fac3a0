/*
 * Ties an open file, held as a shared DbConnection, to the calls that run SQL on it and list its
 * tables, stored queries and relations. Methods that read or change the contents fetch the
 * connection through Connection(), which refuses a closed database. SQL text is translated from
 * the engine's dialect and goes either to the schema code or to an atomic run on the connection.
 * Table and query lookups by index use lists kept per schema version, while lookups by name, and
 * those of relations, go to the file each time.
 */
#include "platform/dao/DaoDatabase.h"

#include <optional>

#include "platform/dao/Catalog.h"
#include "platform/dao/DaoEngine.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoQueryDef.h"
#include "platform/dao/QueryStore.h"
#include "platform/dao/SchemaEditor.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetDdl.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/ValueMapping.h"

using namespace yrel::dao;

struct CDaoDatabase::Collections {
  int64_t schemaVersion = -1;
  std::vector<std::string> tables;
  bool queriesRead = false;
  std::vector<StoredQuery> queries;
  // Runs parallel to queries: entry i stays empty until the details of query i are first asked for
  // by index.
  std::vector<std::optional<CDaoQueryDefInfo>> queryInfos;
};

// Any change of a table or stored query, by this connection or another,
// changes the schema version.
CDaoDatabase::Collections& CDaoDatabase::CurrentCollections() {
  std::shared_ptr<DbConnection> db = Connection();
  // The version is read before the lists. If another connection changes the schema in between, the
  // older number is kept with them, so the next call sees a difference and reads again.
  const int64_t version = std::get<int64_t>(db->Scalar("PRAGMA schema_version"));
  if (!collections_ || collections_->schemaVersion != version) {
    // Built aside and moved in when complete, so a failure while reading the table names leaves
    // the earlier lists in place.
    auto fresh = std::make_unique<Collections>();
    fresh->schemaVersion = version;
    fresh->tables = TableNames(*db);
    collections_ = std::move(fresh);
  }
  // The flag is set last: when reading the queries throws, the table list stays valid and the next
  // call tries the queries again.
  if (!collections_->queriesRead) {
    collections_->queries = StoredQueries(*db);
    collections_->queryInfos.assign(collections_->queries.size(), std::nullopt);
    collections_->queriesRead = true;
  }
  // The reference holds until a later call finds another schema version or the database is closed,
  // so callers use it at once and don't keep it.
  return *collections_;
}

CDaoDatabase::CDaoDatabase(CDaoWorkspace* workspace)
    : m_pWorkspace(workspace ? workspace : CDaoWorkspace::Default()) {
  AfxDaoInit();
}

CDaoDatabase::~CDaoDatabase() {
  try {
    // An exception must not leave a destructor, so a DAO error raised while closing is freed and
    // dropped here.
    Close();
  } catch (CDaoException* e) {
    e->Delete();
  }
}

void CDaoDatabase::Open(LPCTSTR name, BOOL exclusive, BOOL readOnly, LPCTSTR) {
  // The old file is given up first. If opening the new one then throws, the object is left closed
  // and is not attached to the workspace.
  Close();
  connection_ = DbConnection::Open(name ? name : "", exclusive != FALSE, readOnly != FALSE);
  if (m_pWorkspace) m_pWorkspace->AttachDatabase(this);
}

void CDaoDatabase::Create(LPCTSTR name, LPCTSTR, int) {
  Close();
  connection_ = DbConnection::Create(name ? name : "");
  if (m_pWorkspace) m_pWorkspace->AttachDatabase(this);
}

// The order matters: dependents close while the connection still exists, because a query
// definition unregisters itself through it; then open transactions are rolled back, one level per
// pass; then the workspace lets go of the database. The cached lists go too, since another file
// could have the same schema version number. Closing twice does nothing.
void CDaoDatabase::Close() {
  if (!connection_) return;
  connection_->CloseDependents();
  // What a transaction left open is undone, as when the engine closes a database.
  while (connection_->TransactionDepth() > 0) connection_->Rollback();
  if (m_pWorkspace) m_pWorkspace->DetachDatabase(this);
  connection_.reset();
  collections_.reset();
}

// A closed database gives the engine error kErrObjectClosed here, not the
// AFX_DAO_ERROR_OBJECT_NOT_OPEN that Connection() raises.
void CDaoDatabase::RestrictToReading() {
  if (!connection_) ThrowDaoError(kErrObjectClosed);
  connection_->RestrictToReading();
}

BOOL CDaoDatabase::IsOpen() const { return connection_ ? TRUE : FALSE; }

BOOL CDaoDatabase::CanUpdate() const { return connection_ && !connection_->ReadOnly() ? TRUE : FALSE; }

BOOL CDaoDatabase::CanTransact() const { return connection_ ? TRUE : FALSE; }

std::string CDaoDatabase::GetName() const { return connection_ ? connection_->Path() : std::string(); }

std::string CDaoDatabase::GetConnect() const { return std::string(); }

std::string CDaoDatabase::GetVersion() const { return "4.0"; }

// The caller shares ownership, so a connection fetched at the start of a method outlives a Close
// that happens before the method ends.
std::shared_ptr<DbConnection> CDaoDatabase::Connection() const {
  if (!connection_) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  return connection_;
}

void CDaoDatabase::Execute(LPCTSTR sql, int options) { Execute(sql, {}, options); }

void CDaoDatabase::Execute(LPCTSTR sql, const std::vector<COleVariant>& values, int) {
  std::shared_ptr<DbConnection> db = Connection();
  std::vector<DbValue> bound;
  // An empty FieldType is passed because a value bound to a "?" has no column to take a type from.
  for (const COleVariant& value : values) bound.push_back(FromVariant(value, FieldType{}));
  JetStatement statement = TranslateJet(sql ? sql : "", bound);
  // ThrowDaoError does not return, so the select case cannot run on into the definitions.
  // Definitions take their own path and report 0 records; other kinds go on to the atomic run
  // below.
  switch (statement.kind) {
    case JetStatementKind::kSelect:
      ThrowDaoError(kErrSelectNotExecutable);
    case JetStatementKind::kCreate:
    case JetStatementKind::kAlter:
    case JetStatementKind::kDrop:
      if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
      RunJetDdl(*db, statement);
      recordsAffected_ = 0;
      return;
    default:
      break;
  }
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  long changed = 0;
  // The count is stored after the atomic block has succeeded, so a failed statement leaves
  // GetRecordsAffected at the value of the last successful one.
  db->Atomically([&] { changed = db->Run(statement.sql, statement.values); });
  recordsAffected_ = changed;
}

short CDaoDatabase::GetTableDefCount() { return static_cast<short>(CurrentCollections().tables.size()); }

void CDaoDatabase::GetTableDefInfo(int index, CDaoTableDefInfo& info, DWORD infoOptions) {
  const std::vector<std::string>& names = CurrentCollections().tables;
  if (index < 0 || index >= static_cast<int>(names.size())) ThrowDaoError(kErrItemNotFound);
  // Secondary information needs a row count, which the cached list lacks, so that request goes
  // through the overload by name. Primary information comes from the list without querying the
  // table.
  if (infoOptions & AFX_DAO_SECONDARY_INFO) {
    const std::string name = names[index];
    GetTableDefInfo(name.c_str(), info, infoOptions);
    return;
  }
  info = CDaoTableDefInfo();
  info.m_strName = names[index];
  info.m_bUpdatable = Connection()->ReadOnly() ? FALSE : TRUE;
}

void CDaoDatabase::GetTableDefInfo(LPCTSTR name, CDaoTableDefInfo& info, DWORD infoOptions) {
  std::shared_ptr<DbConnection> db = Connection();
  std::optional<std::string> table = FindTable(*db, name ? name : "");
  if (!table) ThrowDaoError(kErrItemNotFound);
  info = CDaoTableDefInfo();
  info.m_strName = *table;
  info.m_bUpdatable = db->ReadOnly() ? FALSE : TRUE;
  if (infoOptions & AFX_DAO_SECONDARY_INFO) {
    // Counting makes SQLite walk the table or one of its indexes, so the cost grows with the rows;
    // this is why the count is made on request.
    DbValue count = db->Scalar("SELECT count(*) FROM " + QuoteName(*table));
    info.m_lRecordCount = static_cast<long>(std::get<int64_t>(count));
  }
}

void CDaoDatabase::DeleteTableDef(LPCTSTR name) {
  std::shared_ptr<DbConnection> db = Connection();
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  std::optional<std::string> table = FindTable(*db, name ? name : "");
  if (!table) ThrowDaoError(kErrItemNotFound);
  DropTable(*db, *table);
}

short CDaoDatabase::GetQueryDefCount() { return static_cast<short>(CurrentCollections().queries.size()); }

void CDaoDatabase::GetQueryDefInfo(int index, CDaoQueryDefInfo& info, DWORD infoOptions) {
  Collections& collections = CurrentCollections();
  if (index < 0 || index >= static_cast<int>(collections.queries.size())) ThrowDaoError(kErrItemNotFound);
  // The reference stays valid across the nested call because the overload by name does not touch
  // the cached collections. That overload ignores infoOptions, so one kept record answers later
  // requests whatever their options.
  std::optional<CDaoQueryDefInfo>& known = collections.queryInfos[index];
  if (!known) {
    // Filled in a local first: if the read throws, the cache entry stays empty and the next
    // request tries again.
    CDaoQueryDefInfo read;
    GetQueryDefInfo(collections.queries[index].name.c_str(), read, infoOptions);
    known = read;
  }
  info = *known;
}

void CDaoDatabase::GetQueryDefInfo(LPCTSTR name, CDaoQueryDefInfo& info, DWORD) {
  std::shared_ptr<DbConnection> db = Connection();
  std::optional<StoredQuery> query = FindStoredQuery(*db, name ? name : "");
  if (!query) ThrowDaoError(kErrItemNotFound);
  info = CDaoQueryDefInfo();
  info.m_strName = query->name;
  info.m_strSQL = query->sql;
  // A temporary definition works out the type from the SQL text. It registers with the connection
  // on Open and unregisters when its destructor closes it at the end of this method.
  CDaoQueryDef def(this);
  def.Open(query->name.c_str());
  info.m_nType = def.GetType();
  info.m_bReturnsRecords = def.GetReturnsRecords();
  info.m_bUpdatable = db->ReadOnly() ? FALSE : TRUE;
}

void CDaoDatabase::DeleteQueryDef(LPCTSTR name) {
  std::shared_ptr<DbConnection> db = Connection();
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  DeleteStoredQuery(*db, name ? name : "");
}

short CDaoDatabase::GetRelationCount() { return static_cast<short>(Relations(*Connection()).size()); }

void CDaoDatabase::GetRelationInfo(int index, CDaoRelationInfo& info, DWORD) {
  std::vector<RelationDesign> relations = Relations(*Connection());
  if (index < 0 || index >= static_cast<int>(relations.size())) ThrowDaoError(kErrItemNotFound);
  const RelationDesign& relation = relations[index];
  info = CDaoRelationInfo();
  info.m_strName = relation.name;
  info.m_strTable = relation.table;
  info.m_strForeignTable = relation.foreignTable;
  info.m_lAttributes = relation.attributes;
  for (const auto& [primary, foreign] : relation.fields) info.m_fields.push_back({primary, foreign});
  info.m_nFields = static_cast<short>(info.m_fields.size());
  // The pointer refers to the storage of info.m_fields itself, so it holds while that vector lives
  // and is not resized. A relation over two field pairs gives m_nFields 2 and a pointer to the
  // first pair.
  info.m_pFieldInfos = info.m_fields.empty() ? nullptr : info.m_fields.data();
}

void CDaoDatabase::GetRelationInfo(LPCTSTR name, CDaoRelationInfo& info, DWORD options) {
  // The list is searched for the position, and the overload by index then reads the relations
  // again to fill info.
  std::vector<RelationDesign> relations = Relations(*Connection());
  for (size_t i = 0; i < relations.size(); ++i)
    if (SameName(relations[i].name, name ? name : "")) return GetRelationInfo(static_cast<int>(i), info, options);
  ThrowDaoError(kErrItemNotFound);
}

void CDaoDatabase::CreateRelation(LPCTSTR name, LPCTSTR table, LPCTSTR foreignTable, long attributes, LPCTSTR field,
                                  LPCTSTR foreignField) {
  CDaoRelationInfo info;
  info.m_strName = name ? name : "";
  info.m_strTable = table ? table : "";
  info.m_strForeignTable = foreignTable ? foreignTable : "";
  info.m_lAttributes = attributes;
  info.m_fields.push_back({field ? field : "", foreignField ? foreignField : ""});
  CreateRelation(info);
}

void CDaoDatabase::CreateRelation(CDaoRelationInfo& info) {
  std::shared_ptr<DbConnection> db = Connection();
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  RelationDesign relation;
  relation.name = info.m_strName;
  relation.table = info.m_strTable;
  relation.foreignTable = info.m_strForeignTable;
  relation.attributes = info.m_lAttributes;
  // The vector wins when it has entries; the pointer and count are read when it is empty. A null
  // pointer or a count of 0 then gives a relation without fields, which is passed on as it is. The
  // final call is fully qualified because the member function of the same name hides the namespace
  // one.
  if (!info.m_fields.empty()) {
    for (const CDaoRelationFieldInfo& field : info.m_fields) relation.fields.emplace_back(field.m_strName, field.m_strForeignName);
  } else {
    for (short i = 0; i < info.m_nFields && info.m_pFieldInfos; ++i)
      relation.fields.emplace_back(info.m_pFieldInfos[i].m_strName, info.m_pFieldInfos[i].m_strForeignName);
  }
  ::yrel::dao::CreateRelation(*db, relation);
}

void CDaoDatabase::DeleteRelation(LPCTSTR name) {
  std::shared_ptr<DbConnection> db = Connection();
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  DropRelation(*db, name ? name : "");
}
