/*
 * Holds one query's name, SQL text and parameter values, either new in memory (Create) or read
 * from the file (Open), and runs it as an action query. Both ways end by reading the declared
 * parameters and registering with the connection, so that closing the database closes the
 * definition. Append stores a new definition; after that SetSQL also writes to the file. Values
 * set on parameters are bound by name in Execute.
 */
#include "platform/dao/DaoQueryDef.h"

#include "platform/dao/Catalog.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/QueryStore.h"
#include "platform/dao/ValueMapping.h"

using namespace yrel::dao;

namespace {

// Classifies by parsing the text anew at each call. Text that does not parse is reported as a
// select instead of throwing, so listing the queries is not stopped by one bad text.
short TypeOf(const std::string& sql) {
  try {
    switch (ParseJet(sql).kind) {
      case JetStatementKind::kSelect:
        return dbQSelect;
      case JetStatementKind::kInsert:
        return dbQAppend;
      case JetStatementKind::kUpdate:
        return dbQUpdate;
      case JetStatementKind::kDelete:
        return dbQDelete;
      default:
        return dbQDDL;
    }
  } catch (CDaoException* e) {
    e->Delete();
    return dbQSelect;
  }
}

}  // namespace

CDaoQueryDef::CDaoQueryDef(CDaoDatabase* database) : m_pDatabase(database) {}

CDaoQueryDef::~CDaoQueryDef() { Close(); }

#define REQUIRE_OPEN() \
  if (!open_) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN)

void CDaoQueryDef::Create(LPCTSTR name, LPCTSTR sql) {
  Close();
  if (!m_pDatabase || !m_pDatabase->IsOpen()) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  name_ = name ? name : "";
  // An empty name is allowed for a definition that is run without being stored; Append refuses it
  // later.
  if (!name_.empty() && !IsValidJetName(name_)) ThrowDaoError(kErrInvalidArgument);
  sql_ = sql ? sql : "";
  stored_ = false;
  open_ = true;
  ReadParameters();
  // Registered under this object's address, which Close uses to unregister. The callback holds a
  // plain pointer to the object, so the destructor has to close it first.
  m_pDatabase->Connection()->Register(this, [this] { Close(); });
}

void CDaoQueryDef::Open(LPCTSTR name) {
  Close();
  if (!m_pDatabase || !m_pDatabase->IsOpen()) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  std::optional<StoredQuery> query = FindStoredQuery(*m_pDatabase->Connection(), name ? name : "");
  if (!query) ThrowDaoError(kErrItemNotFound);
  name_ = query->name;
  sql_ = query->sql;
  stored_ = true;
  open_ = true;
  ReadParameters();
  m_pDatabase->Connection()->Register(this, [this] { Close(); });
}

void CDaoQueryDef::Append() {
  REQUIRE_OPEN();
  if (stored_) ThrowDaoError(kErrObjectInCollection);
  if (name_.empty()) ThrowDaoError(kErrInvalidArgument);
  std::shared_ptr<DbConnection> db = m_pDatabase->Connection();
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  SaveStoredQuery(*db, {name_, sql_});
  // Set after the save succeeded, so a failed Append can be tried again.
  stored_ = true;
}

void CDaoQueryDef::Close() {
  if (!open_) return;
  // Cleared before unregistering, so a nested or repeated call returns at once. While the database
  // is closing it still counts as open here, as it drops its connection after its dependents.
  open_ = false;
  if (m_pDatabase && m_pDatabase->IsOpen()) m_pDatabase->Connection()->Unregister(this);
  parameters_.clear();
}

BOOL CDaoQueryDef::IsOpen() const { return open_ ? TRUE : FALSE; }

BOOL CDaoQueryDef::CanUpdate() const { return open_ && m_pDatabase && m_pDatabase->CanUpdate() ? TRUE : FALSE; }

std::string CDaoQueryDef::GetName() const {
  REQUIRE_OPEN();
  return name_;
}

std::string CDaoQueryDef::GetSQL() const {
  REQUIRE_OPEN();
  return sql_;
}

void CDaoQueryDef::SetSQL(LPCTSTR sql) {
  REQUIRE_OPEN();
  std::string text = sql ? sql : "";
  // The file is updated first; if that throws, the text and parameters in memory stay as they
  // were.
  if (stored_) ReplaceStoredQuery(*m_pDatabase->Connection(), {name_, text});
  sql_ = text;
  ReadParameters();
}

short CDaoQueryDef::GetType() const {
  REQUIRE_OPEN();
  return TypeOf(sql_);
}

BOOL CDaoQueryDef::GetReturnsRecords() const { return GetType() == dbQSelect ? TRUE : FALSE; }

// Rebuilds the parameter list from a leading PARAMETERS clause, carrying over the values of names
// that are still declared. For "PARAMETERS lo Long, hi Long; SELECT ..." it finds lo and hi: the
// first name after the keyword or a comma is taken, and the type words are skipped because
// expectName is false by then. Text that cannot be tokenized, or has no such clause, leaves no
// parameters.
void CDaoQueryDef::ReadParameters() {
  std::vector<std::pair<std::string, COleVariant>> previous = std::move(parameters_);
  parameters_.clear();
  std::vector<JetToken> tokens;
  try {
    tokens = TokenizeJet(sql_);
  } catch (CDaoException* e) {
    e->Delete();
    return;
  }
  if (tokens.empty() || tokens[0].kind != JetTokenKind::kWord) return;
  std::string first = tokens[0].text;
  // The cast to unsigned char matters: toupper is undefined for the negative values that bytes
  // above 127 can have as char.
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (first != "PARAMETERS") return;
  bool expectName = true;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const JetToken& t = tokens[i];
    if (t.kind == JetTokenKind::kSymbol && t.text == ";") break;
    if (t.kind == JetTokenKind::kSymbol && t.text == ",") {
      expectName = true;
    } else if (expectName && (t.kind == JetTokenKind::kName || t.kind == JetTokenKind::kWord)) {
      COleVariant value;
      for (const auto& [name, old] : previous)
        if (SameName(name, t.text)) value = old;
      parameters_.emplace_back(t.text, value);
      expectName = false;
    }
  }
}

short CDaoQueryDef::GetParameterCount() const {
  REQUIRE_OPEN();
  return static_cast<short>(parameters_.size());
}

void CDaoQueryDef::GetParameterInfo(int index, CDaoParameterInfo& info, DWORD) const {
  REQUIRE_OPEN();
  if (index < 0 || index >= static_cast<int>(parameters_.size())) ThrowDaoError(kErrItemNotFound);
  info.m_strName = parameters_[index].first;
  info.m_varValue = parameters_[index].second;
  // The declared type is skipped when the clause is read, so 0 is reported.
  info.m_nType = 0;
}

COleVariant CDaoQueryDef::GetParamValue(LPCTSTR name) const {
  REQUIRE_OPEN();
  for (const auto& [declared, value] : parameters_)
    if (SameName(declared, name ? name : "")) return value;
  ThrowDaoError(kErrItemNotFound);
}

COleVariant CDaoQueryDef::GetParamValue(int index) const {
  REQUIRE_OPEN();
  if (index < 0 || index >= static_cast<int>(parameters_.size())) ThrowDaoError(kErrItemNotFound);
  return parameters_[index].second;
}

void CDaoQueryDef::SetParamValue(LPCTSTR name, const COleVariant& value) {
  REQUIRE_OPEN();
  for (auto& [declared, stored] : parameters_)
    if (SameName(declared, name ? name : "")) {
      stored = value;
      return;
    }
  ThrowDaoError(kErrItemNotFound);
}

void CDaoQueryDef::SetParamValue(int index, const COleVariant& value) {
  REQUIRE_OPEN();
  if (index < 0 || index >= static_cast<int>(parameters_.size())) ThrowDaoError(kErrItemNotFound);
  parameters_[index].second = value;
}

void CDaoQueryDef::Execute(int) {
  REQUIRE_OPEN();
  std::shared_ptr<DbConnection> db = m_pDatabase->Connection();
  std::vector<std::pair<std::string, DbValue>> values;
  // A parameter that was never set is passed on as a default-constructed variant, not reported as
  // missing here.
  for (const auto& [name, value] : parameters_) values.emplace_back(name, FromVariant(value, FieldType{}));
  JetStatement statement = TranslateJet(sql_, {}, values);
  // The kind is checked before the read-only state, so a select gets the same error on any
  // database. Definitions such as CREATE are refused here with kErrInvalidOperation, though
  // CDaoDatabase::Execute runs them.
  if (statement.kind == JetStatementKind::kSelect) ThrowDaoError(kErrSelectNotExecutable);
  if (statement.kind != JetStatementKind::kInsert && statement.kind != JetStatementKind::kUpdate &&
      statement.kind != JetStatementKind::kDelete)
    ThrowDaoError(kErrInvalidOperation);
  if (db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  long changed = 0;
  // Run as one unit: when a row fails, the statement's changes are undone and the previous record
  // count is kept.
  db->Atomically([&] { changed = db->Run(statement.sql, statement.values); });
  recordsAffected_ = changed;
}
