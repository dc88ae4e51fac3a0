#include "platform/dao/DaoRecordset.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "platform/dao/Catalog.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoQueryDef.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/QueryStore.h"
#include "platform/dao/ValueMapping.h"

using namespace yrel::dao;

namespace {

using Key = std::vector<int64_t>;

struct Field {
  std::string name;
  int type = 0;
  long size = 0;
  bool required = false;
  bool autoIncrement = false;
  std::string table;
  std::string origin;
  std::string defaultSql;
  int column = 0;
  std::string updateName;  // the column of the record set's object that holds it; "" when computed
};

std::atomic<uint32_t> nextSerial{1};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

bool IsSqlText(const std::string& text) {
  std::string upper = Upper(text.substr(0, 11));
  for (const char* word : {"SELECT", "PARAMETERS", "TRANSFORM", "INSERT", "UPDATE", "DELETE"}) {
    size_t n = std::strlen(word);
    if (upper.compare(0, n, word) == 0 && (upper.size() == n || !std::isalnum(static_cast<unsigned char>(upper[n]))))
      return true;
  }
  return false;
}

}  // namespace

namespace yrel::dao {
struct OpenRequest {
  int type;
  std::string text;
  std::vector<DbValue> bound;
  std::vector<std::pair<std::string, DbValue>> parameters;
  int options;
};
}  // namespace yrel::dao

struct CDaoRecordset::Impl {
  std::shared_ptr<DbConnection> db;
  int type = dbOpenDynaset;
  std::string name;
  std::string sql;
  bool keyed = false;
  std::string object;  // the table or view a keyed record set reads
  bool view = false;
  std::vector<std::string> keyColumns;  // SQL texts of the key columns
  std::string selectList = "*";
  std::string tail;
  std::vector<DbValue> tailValues;
  std::vector<DbValue> bound;
  std::vector<std::pair<std::string, DbValue>> parameters;
  DbStatement fetch;
  std::vector<Key> keys;
  std::vector<std::vector<DbValue>> rows;
  std::vector<char> deleted;
  size_t initialSlots = 0;
  long pos = 0;
  long cachedPos = -1;                // the record whose values cachedRow holds
  std::vector<DbValue> cachedRow;
  long maxReached = -1;
  std::vector<Field> fields;
  int columnCount = 0;
  bool updatable = false;
  bool appendable = false;
  int editMode = dbEditNone;
  std::vector<DbValue> buffer;
  std::vector<char> dirty;
  long editSlot = -1;
  long lastModified = -1;
  std::string currentIndex;
  std::vector<std::string> indexFields;
  std::vector<bool> indexDescending;
  uint32_t serial = nextSerial++;

  long Slots() const { return static_cast<long>(keyed ? keys.size() : rows.size()); }
  long NextLive(long from) const {
    for (long i = std::max(from, 0L); i < Slots(); ++i)
      if (!deleted[i]) return i;
    return Slots();
  }
  long PrevLive(long from) const {
    for (long i = std::min(from, Slots() - 1); i >= 0; --i)
      if (!deleted[i]) return i;
    return -1;
  }
  bool AnyLive() const { return NextLive(0) < Slots(); }
  void Reach(long p) {
    if (p >= 0 && p < Slots() && p > maxReached) maxReached = p;
  }
  void CancelEdit() {
    editMode = dbEditNone;
    buffer.clear();
    dirty.clear();
    cachedPos = -1;
  }

  std::string KeyCondition() const {
    std::string out;
    for (size_t i = 0; i < keyColumns.size(); ++i) {
      if (i) out += " AND ";
      out += keyColumns[i] + " = ?" + std::to_string(i + 1);
    }
    return out;
  }
  std::vector<DbValue> KeyValues(const Key& key) const {
    std::vector<DbValue> values;
    for (int64_t k : key) values.push_back(k);
    return values;
  }
  std::string KeyList() const {
    std::string out;
    for (const std::string& k : keyColumns) {
      if (!out.empty()) out += ", ";
      out += k;
    }
    return out;
  }

  void LoadKeys(const std::string& where, const std::vector<DbValue>& values) {
    keys.clear();
    std::string order;
    if (!indexFields.empty()) {
      for (size_t i = 0; i < indexFields.size(); ++i) {
        order += (i ? ", " : " ORDER BY ") + QuoteName(indexFields[i]);
        if (indexDescending[i]) order += " DESC";
      }
    }
    DbStatement statement = db->Prepare("SELECT " + KeyList() + " FROM " + QuoteName(object) + " " + where + order);
    statement.BindAll(values);
    while (statement.Step()) {
      Key key;
      for (size_t i = 0; i < keyColumns.size(); ++i) {
        DbValue v = statement.Column(static_cast<int>(i));
        key.push_back(std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0);
      }
      keys.push_back(key);
    }
    deleted.assign(keys.size(), 0);
    initialSlots = keys.size();
  }

  void Reload() {
    if (keyed) {
      LoadKeys(tail, tailValues);
    } else {
      rows.clear();
      JetStatement statement = TranslateJet(sql, bound, parameters);
      DbStatement select = db->Prepare(statement.sql);
      select.BindAll(statement.values);
      while (select.Step()) rows.push_back(select.Row());
      deleted.assign(rows.size(), 0);
      initialSlots = rows.size();
    }
    CancelEdit();
    pos = 0;
    maxReached = Slots() > 0 ? 0 : -1;
  }

  void DescribeFields(DbStatement& statement) {
    fields.clear();
    columnCount = statement.ColumnCount();
    std::map<std::string, std::vector<ColumnDef>> tables;
    for (int i = 0; i < columnCount; ++i) {
      Field field;
      field.name = statement.ColumnName(i);
      if (IsKeyColumn(field.name)) continue;
      field.column = i;
      TypeFromDeclared(statement.ColumnDeclType(i), field.type, field.size);
      field.table = statement.ColumnTable(i);
      field.origin = statement.ColumnOrigin(i);
      if (!field.table.empty()) {
        auto it = tables.find(field.table);
        if (it == tables.end()) it = tables.emplace(field.table, Columns(*db, field.table)).first;
        for (const ColumnDef& column : it->second)
          if (column.name == field.origin) {
            field.required = column.required;
            field.autoIncrement = column.autoIncrement;
            field.defaultSql = column.defaultSql;
          }
      }
      if (keyed) {
        if (!view && SameName(field.table, object) && !field.origin.empty())
          field.updateName = field.origin;
        else if (view)
          field.updateName = field.name;
      }
      fields.push_back(field);
    }
    // Fields of the same name from two tables are named by their tables, as the engine names them.
    std::vector<bool> clashes(fields.size(), false);
    for (size_t a = 0; a < fields.size(); ++a)
      for (size_t b = 0; b < fields.size(); ++b)
        if (a != b && SameName(fields[a].name, fields[b].name)) clashes[a] = true;
    for (size_t a = 0; a < fields.size(); ++a)
      if (clashes[a] && !fields[a].table.empty()) fields[a].name = fields[a].table + "." + fields[a].origin;
  }

  const std::vector<DbValue>& CurrentRow() {
    if (Slots() == 0 || pos < 0 || pos >= Slots()) ThrowDaoError(kErrNoCurrentRecord);
    if (deleted[pos]) ThrowDaoError(kErrRecordDeleted);
    if (!keyed) return rows[pos];
    // The record is read when the record set comes to it, as the engine
    // fills its record buffer; every move and change reads it again.
    if (cachedPos == pos) return cachedRow;
    fetch.BindAll(KeyValues(keys[pos]));
    if (!fetch.Step()) ThrowDaoError(kErrRecordDeleted);
    cachedRow = fetch.Row();
    fetch.Reset();
    cachedPos = pos;
    return cachedRow;
  }

  int FieldIndex(LPCTSTR name) const {
    std::string wanted = name ? name : "";
    for (size_t i = 0; i < fields.size(); ++i)
      if (SameName(fields[i].name, wanted)) return static_cast<int>(i);
    // "Table.Field" names a field of a joined query by its table too.
    size_t dot = wanted.find('.');
    if (dot != std::string::npos)
      for (size_t i = 0; i < fields.size(); ++i)
        if (SameName(fields[i].table, wanted.substr(0, dot)) && SameName(fields[i].origin, wanted.substr(dot + 1)))
          return static_cast<int>(i);
    ThrowDaoError(kErrItemNotFound);
  }
  const Field& FieldAt(int index) const {
    if (index < 0 || index >= static_cast<int>(fields.size())) ThrowDaoError(kErrItemNotFound);
    return fields[index];
  }

  bool HasTrigger(const char* event) {
    DbValue found = db->Scalar(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 AND upper(sql) LIKE ?2",
        {object, std::string("*INSTEAD OF ") + event + "*"});
    return !IsNull(found);
  }

  // Takes the next AutoNumber of a table for a new row, so that it is known
  // before the row is stored and never given twice, even when the row is dropped.
  int64_t ReserveAutoNumber() {
    int64_t next = 0;
    db->Atomically([&] {
      DbValue seq = db->Scalar("SELECT seq FROM sqlite_sequence WHERE name = ?1", {object});
      DbValue top = db->Scalar("SELECT max(rowid) FROM " + QuoteName(object));
      int64_t a = std::holds_alternative<int64_t>(seq) ? std::get<int64_t>(seq) : 0;
      int64_t b = std::holds_alternative<int64_t>(top) ? std::get<int64_t>(top) : 0;
      next = std::max(a, b) + 1;
      if (IsNull(seq))
        db->Run("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", {object, next});
      else
        db->Run("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1", {object, next});
    });
    return next;
  }
};

CDaoRecordset::CDaoRecordset(CDaoDatabase* database) : m_pDatabase(database) {}

CDaoRecordset::~CDaoRecordset() { Close(); }

void CDaoRecordset::Open(int openType, LPCTSTR sql, int options) { Open(openType, sql, {}, options); }

void CDaoRecordset::Open(int openType, LPCTSTR sqlText, const std::vector<COleVariant>& values, int options) {
  OpenRequest request{openType, sqlText ? sqlText : "", {}, {}, options};
  for (const COleVariant& value : values) request.bound.push_back(FromVariant(value, FieldType{}));
  OpenWith(request);
}

void CDaoRecordset::OpenWith(const OpenRequest& request) {
  Close();
  if (!m_pDatabase) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  int openType = request.type;
  int options = request.options;
  auto impl = std::make_unique<Impl>();
  impl->db = m_pDatabase->Connection();
  impl->type = openType == AFX_DAO_USE_DEFAULT_TYPE ? dbOpenDynaset : openType;
  if (impl->type != dbOpenTable && impl->type != dbOpenDynaset && impl->type != dbOpenSnapshot)
    ThrowDaoError(kErrInvalidArgument);
  std::string text = Trim(request.text);
  if (text.empty()) ThrowDaoError(kErrInvalidArgument);
  const std::vector<DbValue>& bound = request.bound;
  const std::vector<std::pair<std::string, DbValue>>& parameters = request.parameters;
  impl->bound = bound;
  impl->parameters = parameters;

  if (!IsSqlText(text)) {
    std::string name = text;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    impl->name = name;
    std::optional<ObjectRef> object = FindObject(*impl->db, name);
    if (!object) {
      std::optional<StoredQuery> query = FindStoredQuery(*impl->db, name);
      if (!query || impl->type == dbOpenTable) ThrowDaoError(kErrInputTableNotFound, name);
      text = query->sql;
    } else if (impl->type == dbOpenTable) {
      if (object->view) ThrowDaoError(kErrInvalidOperation);
      impl->keyed = true;
      impl->object = object->name;
      impl->keyColumns = {"rowid"};
    } else {
      text = "SELECT * FROM [" + object->name + "]";
      if (!m_strFilter.empty()) text += " WHERE " + m_strFilter;
      if (!m_strSort.empty()) text += " ORDER BY " + m_strSort;
    }
  }
  if (!impl->keyed) {
    impl->sql = text;
    if (impl->name.empty()) impl->name = text;
    JetStatement statement = TranslateJet(text, bound, parameters);
    if (statement.kind != JetStatementKind::kSelect) ThrowDaoError(kErrInvalidOperation);
    std::optional<ObjectRef> object;
    if (statement.simple && impl->type != dbOpenSnapshot) object = FindObject(*impl->db, statement.fromName);
    if (object) {
      std::vector<std::string> keys;
      if (!object->view) {
        keys = {"rowid"};
      } else {
        for (const ColumnDef& column : Columns(*impl->db, object->name))
          if (IsKeyColumn(column.name)) keys.push_back(QuoteName(column.name));
      }
      if (!keys.empty()) {
        impl->keyed = true;
        impl->object = object->name;
        impl->view = object->view;
        impl->keyColumns = keys;
        impl->selectList = statement.selectList;
        impl->tail = statement.tail;
        impl->tailValues = statement.tailValues;
      }
    }
    if (!impl->keyed) {
      // A copy of the rows: joins, groups, computed rows and snapshots.
      DbStatement select = impl->db->Prepare(statement.sql);
      select.BindAll(statement.values);
      impl->DescribeFields(select);
      while (select.Step()) impl->rows.push_back(select.Row());
      impl->deleted.assign(impl->rows.size(), 0);
      impl->initialSlots = impl->rows.size();
      // Later Requery calls run the text again with the same values.
      impl->sql = text;
    }
  }
  if (impl->keyed) {
    impl->fetch = impl->db->Prepare("SELECT " + impl->selectList + " FROM " + QuoteName(impl->object) + " WHERE " +
                                    impl->KeyCondition());
    impl->DescribeFields(impl->fetch);
    impl->LoadKeys(impl->tail, impl->tailValues);
    bool writable = !impl->db->ReadOnly() && impl->type != dbOpenSnapshot && !(options & dbReadOnly);
    impl->updatable = writable && !(options & dbAppendOnly) && (!impl->view || impl->HasTrigger("UPDATE"));
    impl->appendable = writable && (!impl->view || impl->HasTrigger("INSERT"));
  }
  impl->pos = 0;
  impl->maxReached = impl->Slots() > 0 ? 0 : -1;
  impl_ = std::move(impl);
  impl_->db->Register(this, [this] { Close(); });
}

void CDaoRecordset::Open(CDaoTableDef* tableDef, int openType, int options) {
  if (!tableDef || !tableDef->IsOpen()) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  if (!m_pDatabase) m_pDatabase = tableDef->m_pDatabase;
  std::string name = tableDef->GetName();
  Open(openType == AFX_DAO_USE_DEFAULT_TYPE ? dbOpenTable : openType, name.c_str(), options);
}

void CDaoRecordset::Open(CDaoQueryDef* queryDef, int openType, int options) {
  if (!queryDef || !queryDef->IsOpen()) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  if (!m_pDatabase) m_pDatabase = queryDef->m_pDatabase;
  if (openType == dbOpenTable) ThrowDaoError(kErrInvalidOperation);
  OpenRequest request{openType, queryDef->GetSQL(), {}, {}, options};
  // A stored query without parameters is read through its view, which can be written through.
  std::string name = queryDef->GetName();
  if (queryDef->ParameterValues().empty() && !name.empty()) {
    std::optional<ObjectRef> view = FindObject(*m_pDatabase->Connection(), name);
    if (view && view->view) request.text = "SELECT * FROM [" + view->name + "]";
  }
  for (const auto& [name, value] : queryDef->ParameterValues())
    request.parameters.emplace_back(name, FromVariant(value, FieldType{}));
  OpenWith(request);
}

void CDaoRecordset::Close() {
  if (!impl_) return;
  impl_->db->Unregister(this);
  impl_.reset();
}

BOOL CDaoRecordset::IsOpen() const { return impl_ ? TRUE : FALSE; }

#define REQUIRE_OPEN() \
  if (!impl_) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN)

BOOL CDaoRecordset::IsBOF() const {
  REQUIRE_OPEN();
  return impl_->Slots() == 0 || impl_->pos < 0 ? TRUE : FALSE;
}

BOOL CDaoRecordset::IsEOF() const {
  REQUIRE_OPEN();
  return impl_->Slots() == 0 || impl_->pos >= impl_->Slots() ? TRUE : FALSE;
}

BOOL CDaoRecordset::IsDeleted() const {
  REQUIRE_OPEN();
  return impl_->pos >= 0 && impl_->pos < impl_->Slots() && impl_->deleted[impl_->pos] ? TRUE : FALSE;
}

BOOL CDaoRecordset::CanUpdate() const { return impl_ && impl_->updatable ? TRUE : FALSE; }
BOOL CDaoRecordset::CanAppend() const { return impl_ && impl_->appendable ? TRUE : FALSE; }
BOOL CDaoRecordset::CanBookmark() const { return impl_ ? TRUE : FALSE; }
BOOL CDaoRecordset::CanScroll() const { return impl_ ? TRUE : FALSE; }
BOOL CDaoRecordset::CanRestart() const { return impl_ ? TRUE : FALSE; }
BOOL CDaoRecordset::CanTransact() const { return impl_ ? TRUE : FALSE; }

short CDaoRecordset::GetType() const {
  REQUIRE_OPEN();
  return static_cast<short>(impl_->type);
}

std::string CDaoRecordset::GetName() const {
  REQUIRE_OPEN();
  return impl_->name;
}

std::string CDaoRecordset::GetSQL() const {
  REQUIRE_OPEN();
  return impl_->sql;
}

short CDaoRecordset::GetEditMode() const {
  REQUIRE_OPEN();
  return static_cast<short>(impl_->editMode);
}

long CDaoRecordset::GetRecordCount() const {
  REQUIRE_OPEN();
  long count = 0;
  long n = impl_->Slots();
  for (long i = 0; i < n; ++i) {
    if (impl_->deleted[i]) continue;
    if (impl_->type == dbOpenTable || i <= impl_->maxReached || i >= static_cast<long>(impl_->initialSlots)) ++count;
  }
  return count;
}

long CDaoRecordset::GetAbsolutePosition() const {
  REQUIRE_OPEN();
  if (impl_->pos < 0 || impl_->pos >= impl_->Slots() || impl_->deleted[impl_->pos]) return -1;
  long before = 0;
  for (long i = 0; i < impl_->pos; ++i)
    if (!impl_->deleted[i]) ++before;
  return before;
}

void CDaoRecordset::SetAbsolutePosition(long position) {
  REQUIRE_OPEN();
  long seen = 0;
  for (long i = 0; i < impl_->Slots(); ++i) {
    if (impl_->deleted[i]) continue;
    if (seen++ == position) {
      impl_->CancelEdit();
      impl_->pos = i;
      impl_->Reach(i);
      return;
    }
  }
  ThrowDaoError(kErrInvalidArgument);
}

short CDaoRecordset::GetFieldCount() const {
  REQUIRE_OPEN();
  return static_cast<short>(impl_->fields.size());
}

void CDaoRecordset::GetFieldInfo(int index, CDaoFieldInfo& info, DWORD) const {
  REQUIRE_OPEN();
  const Field& field = impl_->FieldAt(index);
  info = CDaoFieldInfo();
  info.m_strName = field.name;
  info.m_nType = static_cast<short>(field.type);
  info.m_lSize = field.size;
  info.m_nOrdinalPosition = static_cast<short>(index);
  info.m_bRequired = field.required ? TRUE : FALSE;
  info.m_strSourceTable = field.table;
  info.m_strSourceField = field.origin;
  info.m_strDefaultValue = field.defaultSql;
  long attributes = field.type == dbText || field.type == dbMemo || field.type == dbBinary ||
                            field.type == dbLongBinary
                        ? dbVariableField
                        : dbFixedField;
  if (field.autoIncrement) attributes |= dbAutoIncrField;
  if (!field.updateName.empty() && !field.autoIncrement && impl_->updatable) attributes |= dbUpdatableField;
  info.m_lAttributes = attributes;
}

void CDaoRecordset::GetFieldInfo(LPCTSTR name, CDaoFieldInfo& info, DWORD options) const {
  REQUIRE_OPEN();
  GetFieldInfo(impl_->FieldIndex(name), info, options);
}

COleVariant CDaoRecordset::GetFieldValue(LPCTSTR name) {
  REQUIRE_OPEN();
  return GetFieldValue(impl_->FieldIndex(name));
}

COleVariant CDaoRecordset::GetFieldValue(int index) {
  REQUIRE_OPEN();
  const Field& field = impl_->FieldAt(index);
  if (impl_->editMode != dbEditNone) return ToVariant(impl_->buffer[field.column], field.type);
  const std::vector<DbValue>& row = impl_->CurrentRow();
  return ToVariant(row[field.column], field.type);
}

void CDaoRecordset::GetFieldValue(LPCTSTR name, COleVariant& value) { value = GetFieldValue(name); }
void CDaoRecordset::GetFieldValue(int index, COleVariant& value) { value = GetFieldValue(index); }

void CDaoRecordset::SetFieldValue(LPCTSTR name, const COleVariant& value) {
  REQUIRE_OPEN();
  SetFieldValue(impl_->FieldIndex(name), value);
}

void CDaoRecordset::SetFieldValue(int index, const COleVariant& value) {
  REQUIRE_OPEN();
  const Field& field = impl_->FieldAt(index);
  if (impl_->editMode == dbEditNone) ThrowDaoError(kErrUpdateWithoutEdit);
  if (field.updateName.empty() || field.autoIncrement) ThrowDaoError(kErrFieldNotUpdatable);
  impl_->buffer[field.column] = FromVariant(value, FieldType{field.type, field.size, field.name});
  impl_->dirty[field.column] = 1;
}

void CDaoRecordset::SetFieldValue(LPCTSTR name, LPCTSTR value) { SetFieldValue(name, COleVariant(value)); }
void CDaoRecordset::SetFieldValue(int index, LPCTSTR value) { SetFieldValue(index, COleVariant(value)); }
void CDaoRecordset::SetFieldValueNull(LPCTSTR name) { SetFieldValue(name, NullVariant()); }
void CDaoRecordset::SetFieldValueNull(int index) { SetFieldValue(index, NullVariant()); }

void CDaoRecordset::MoveFirst() {
  REQUIRE_OPEN();
  if (!impl_->AnyLive()) ThrowDaoError(kErrNoCurrentRecord);
  impl_->CancelEdit();
  impl_->pos = impl_->NextLive(0);
  impl_->Reach(impl_->pos);
}

void CDaoRecordset::MoveLast() {
  REQUIRE_OPEN();
  if (!impl_->AnyLive()) ThrowDaoError(kErrNoCurrentRecord);
  impl_->CancelEdit();
  impl_->pos = impl_->PrevLive(impl_->Slots() - 1);
  impl_->maxReached = std::max(impl_->maxReached, impl_->Slots() - 1);
}

void CDaoRecordset::MoveNext() {
  REQUIRE_OPEN();
  if (impl_->Slots() == 0 || impl_->pos >= impl_->Slots()) ThrowDaoError(kErrNoCurrentRecord);
  impl_->CancelEdit();
  impl_->pos = impl_->NextLive(impl_->pos + 1);
  impl_->Reach(impl_->pos);
}

void CDaoRecordset::MovePrev() {
  REQUIRE_OPEN();
  if (impl_->Slots() == 0 || impl_->pos < 0) ThrowDaoError(kErrNoCurrentRecord);
  impl_->CancelEdit();
  impl_->pos = impl_->PrevLive(impl_->pos - 1);
}

void CDaoRecordset::Move(long rows) {
  REQUIRE_OPEN();
  if (rows == 0) {
    impl_->CurrentRow();
    return;
  }
  if (rows > 0) {
    if (impl_->Slots() == 0 || impl_->pos >= impl_->Slots()) ThrowDaoError(kErrNoCurrentRecord);
    impl_->CancelEdit();
    for (long i = 0; i < rows && impl_->pos < impl_->Slots(); ++i) impl_->pos = impl_->NextLive(impl_->pos + 1);
    impl_->Reach(impl_->pos);
    if (impl_->pos >= impl_->Slots()) impl_->maxReached = std::max(impl_->maxReached, impl_->Slots() - 1);
  } else {
    if (impl_->Slots() == 0 || impl_->pos < 0) ThrowDaoError(kErrNoCurrentRecord);
    impl_->CancelEdit();
    for (long i = 0; i < -rows && impl_->pos >= 0; ++i) impl_->pos = impl_->PrevLive(impl_->pos - 1);
  }
}

void CDaoRecordset::AddNew() {
  REQUIRE_OPEN();
  if (!impl_->appendable) ThrowDaoError(kErrCannotUpdate);
  impl_->CancelEdit();
  impl_->buffer.assign(impl_->columnCount, DbValue());
  impl_->dirty.assign(impl_->columnCount, 0);
  for (const Field& field : impl_->fields) {
    if (field.updateName.empty()) continue;
    if (field.autoIncrement && !impl_->view) {
      impl_->buffer[field.column] = impl_->ReserveAutoNumber();
      impl_->dirty[field.column] = 1;
    } else if (!field.defaultSql.empty()) {
      impl_->buffer[field.column] = impl_->db->Scalar("SELECT " + field.defaultSql);
    }
  }
  impl_->editMode = dbEditAdd;
}

void CDaoRecordset::Edit() {
  REQUIRE_OPEN();
  if (!impl_->updatable) ThrowDaoError(kErrCannotUpdate);
  std::vector<DbValue> row = impl_->CurrentRow();
  impl_->CancelEdit();
  impl_->buffer = row;
  impl_->dirty.assign(impl_->columnCount, 0);
  impl_->editSlot = impl_->pos;
  impl_->editMode = dbEditInProgress;
}

void CDaoRecordset::Update() {
  REQUIRE_OPEN();
  Impl& d = *impl_;
  if (d.editMode == dbEditNone) ThrowDaoError(kErrUpdateWithoutEdit);
  std::vector<std::string> names;
  std::vector<DbValue> values;
  for (const Field& field : d.fields) {
    if (!d.dirty[field.column] || field.updateName.empty()) continue;
    names.push_back(QuoteName(field.updateName));
    values.push_back(d.buffer[field.column]);
  }
  if (d.editMode == dbEditInProgress) {
    if (!names.empty()) {
      std::string sql = "UPDATE " + QuoteName(d.object) + " SET ";
      size_t keyCount = d.keyColumns.size();
      for (size_t i = 0; i < names.size(); ++i)
        sql += (i ? ", " : "") + names[i] + " = ?" + std::to_string(keyCount + i + 1);
      std::vector<DbValue> all = d.KeyValues(d.keys[d.editSlot]);
      all.insert(all.end(), values.begin(), values.end());
      long changed = 0;
      d.db->Atomically([&] { changed = d.db->Run(sql + " WHERE " + d.KeyCondition(), all); });
      if (changed == 0 && !d.view) ThrowDaoError(kErrRecordDeleted);
    }
    d.lastModified = d.editSlot;
  } else {
    std::string sql = "INSERT INTO " + QuoteName(d.object);
    if (names.empty()) {
      sql += " DEFAULT VALUES";
    } else {
      std::string list, marks;
      for (size_t i = 0; i < names.size(); ++i) {
        list += (i ? ", " : "") + names[i];
        marks += (i ? ", ?" : "?") + std::to_string(i + 1);
      }
      sql += " (" + list + ") VALUES (" + marks + ")";
    }
    d.db->Atomically([&] { d.db->Run(sql, values); });
    if (!d.view) {
      d.keys.push_back({d.db->LastInsertRowId()});
      d.deleted.push_back(0);
      d.lastModified = d.Slots() - 1;
    }
  }
  d.CancelEdit();
}

void CDaoRecordset::CancelUpdate() {
  REQUIRE_OPEN();
  if (impl_->editMode == dbEditNone) ThrowDaoError(kErrUpdateWithoutEdit);
  impl_->CancelEdit();
}

void CDaoRecordset::Delete() {
  REQUIRE_OPEN();
  Impl& d = *impl_;
  if (!d.updatable) ThrowDaoError(kErrCannotUpdate);
  d.CurrentRow();
  d.CancelEdit();
  long changed = 0;
  try {
    d.db->Atomically([&] {
      changed = d.db->Run("DELETE FROM " + QuoteName(d.object) + " WHERE " + d.KeyCondition(), d.KeyValues(d.keys[d.pos]));
    });
  } catch (CDaoException* e) {
    if (e->m_pErrorInfo->m_lErrorCode != kErrRelatedRecordRequired) throw;
    e->Delete();
    ThrowDaoError(kErrRelatedRecordsExist, d.object);
  }
  if (changed == 0 && !d.view) ThrowDaoError(kErrRecordDeleted);
  d.deleted[d.pos] = 1;
}

COleVariant CDaoRecordset::GetBookmark() {
  REQUIRE_OPEN();
  // A bookmark names a slot; the record is read only when it is used.
  if (impl_->Slots() == 0 || impl_->pos < 0 || impl_->pos >= impl_->Slots()) ThrowDaoError(kErrNoCurrentRecord);
  if (impl_->deleted[impl_->pos]) ThrowDaoError(kErrRecordDeleted);
  uint32_t slot = static_cast<uint32_t>(impl_->pos);
  std::vector<BYTE> bytes(8);
  std::memcpy(bytes.data(), &impl_->serial, 4);
  std::memcpy(bytes.data() + 4, &slot, 4);
  return COleVariant(bytes);
}

void CDaoRecordset::SetBookmark(COleVariant bookmark) {
  REQUIRE_OPEN();
  std::vector<BYTE> bytes = VariantBytes(bookmark);
  uint32_t serial = 0, slot = 0;
  if (bytes.size() == 8) {
    std::memcpy(&serial, bytes.data(), 4);
    std::memcpy(&slot, bytes.data() + 4, 4);
  }
  if (bytes.size() != 8 || serial != impl_->serial || slot >= static_cast<uint32_t>(impl_->Slots()))
    ThrowDaoError(kErrInvalidBookmark);
  if (impl_->deleted[slot]) ThrowDaoError(kErrRecordDeleted);
  impl_->CancelEdit();
  impl_->pos = static_cast<long>(slot);
  impl_->Reach(impl_->pos);
}

COleVariant CDaoRecordset::GetLastModifiedBookmark() {
  REQUIRE_OPEN();
  if (impl_->lastModified < 0) ThrowDaoError(kErrNoCurrentRecord);
  uint32_t slot = static_cast<uint32_t>(impl_->lastModified);
  std::vector<BYTE> bytes(8);
  std::memcpy(bytes.data(), &impl_->serial, 4);
  std::memcpy(bytes.data() + 4, &slot, 4);
  return COleVariant(bytes);
}

BOOL CDaoRecordset::FindFirst(LPCTSTR criteria) { return Find(AFX_DAO_FIRST, criteria); }
BOOL CDaoRecordset::FindLast(LPCTSTR criteria) { return Find(AFX_DAO_LAST, criteria); }
BOOL CDaoRecordset::FindNext(LPCTSTR criteria) { return Find(AFX_DAO_NEXT, criteria); }
BOOL CDaoRecordset::FindPrev(LPCTSTR criteria) { return Find(AFX_DAO_PREV, criteria); }

BOOL CDaoRecordset::Find(long findType, LPCTSTR criteria) {
  REQUIRE_OPEN();
  Impl& d = *impl_;
  if (!d.keyed) ThrowDaoError(kErrNotIndexed);
  JetStatement statement = TranslateJet("SELECT * FROM [" + d.object + "] WHERE " + std::string(criteria ? criteria : ""));
  if (!statement.simple) ThrowDaoError(kErrSyntax, criteria ? criteria : "");
  std::set<Key> matching;
  DbStatement select = d.db->Prepare("SELECT " + d.KeyList() + " FROM " + QuoteName(d.object) + " " + statement.tail);
  select.BindAll(statement.tailValues);
  while (select.Step()) {
    Key key;
    for (size_t i = 0; i < d.keyColumns.size(); ++i) {
      DbValue v = select.Column(static_cast<int>(i));
      key.push_back(std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0);
    }
    matching.insert(key);
  }
  long n = d.Slots();
  auto hit = [&](long i) { return i >= 0 && i < n && !d.deleted[i] && matching.count(d.keys[i]); };
  long found = -1;
  switch (findType) {
    case AFX_DAO_FIRST:
      for (long i = 0; i < n && found < 0; ++i)
        if (hit(i)) found = i;
      break;
    case AFX_DAO_LAST:
      for (long i = n - 1; i >= 0 && found < 0; --i)
        if (hit(i)) found = i;
      break;
    case AFX_DAO_NEXT:
      for (long i = std::max(d.pos + 1, 0L); i < n && found < 0; ++i)
        if (hit(i)) found = i;
      break;
    case AFX_DAO_PREV:
      for (long i = std::min(d.pos - 1, n - 1); i >= 0 && found < 0; --i)
        if (hit(i)) found = i;
      break;
    default:
      ThrowDaoError(kErrInvalidArgument);
  }
  if (found < 0) return FALSE;
  d.CancelEdit();
  d.pos = found;
  d.Reach(found);
  return TRUE;
}

void CDaoRecordset::SetCurrentIndex(LPCTSTR index) {
  REQUIRE_OPEN();
  Impl& d = *impl_;
  if (d.type != dbOpenTable) ThrowDaoError(kErrNotIndexed);
  for (const IndexDef& def : Indexes(*d.db, d.object)) {
    if (!SameName(def.name, index ? index : "")) continue;
    d.currentIndex = def.name;
    d.indexFields = def.fields;
    d.indexDescending = def.descending;
    d.Reload();
    return;
  }
  ThrowDaoError(kErrIndexNotFound, index ? index : "");
}

std::string CDaoRecordset::GetCurrentIndex() const {
  REQUIRE_OPEN();
  return impl_->currentIndex;
}

BOOL CDaoRecordset::Seek(LPCTSTR comparison, COleVariant* key1, COleVariant* key2, COleVariant* key3) {
  COleVariant keys[3];
  WORD count = 0;
  for (COleVariant* key : {key1, key2, key3}) {
    if (!key) break;
    keys[count++] = *key;
  }
  return Seek(comparison, keys, count);
}

BOOL CDaoRecordset::Seek(LPCTSTR comparison, COleVariant* keys, WORD keyCount) {
  REQUIRE_OPEN();
  Impl& d = *impl_;
  if (d.type != dbOpenTable) ThrowDaoError(kErrNotIndexed);
  if (d.indexFields.empty()) ThrowDaoError(kErrNoCurrentIndex);
  std::string op = comparison ? comparison : "";
  if (op != "=" && op != "<" && op != "<=" && op != ">" && op != ">=") ThrowDaoError(kErrInvalidArgument);
  if (keyCount == 0 || keyCount > d.indexFields.size() || !keys) ThrowDaoError(kErrInvalidArgument);
  std::string left, right, order;
  std::vector<DbValue> values;
  std::vector<ColumnDef> columns = Columns(*d.db, d.object);
  bool backwards = op[0] == '<';
  for (WORD i = 0; i < keyCount; ++i) {
    FieldType type;
    for (const ColumnDef& column : columns)
      if (SameName(column.name, d.indexFields[i])) type = FieldType{column.type, column.size, column.name};
    values.push_back(FromVariant(keys[i], type));
    left += (i ? ", " : "") + QuoteName(d.indexFields[i]);
    right += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  for (size_t i = 0; i < d.indexFields.size(); ++i) {
    bool descending = d.indexDescending[i] != backwards;
    order += (i ? ", " : "") + QuoteName(d.indexFields[i]) + (descending ? " DESC" : "");
  }
  std::string sql = "SELECT rowid FROM " + QuoteName(d.object) + " WHERE (" + left + ") " + op + " (" + right +
                    ") ORDER BY " + order + " LIMIT 1";
  DbValue found = d.db->Scalar(sql, values);
  if (!std::holds_alternative<int64_t>(found)) return FALSE;
  Key key{std::get<int64_t>(found)};
  auto it = std::find(d.keys.begin(), d.keys.end(), key);
  if (it == d.keys.end()) {
    d.Reload();
    it = std::find(d.keys.begin(), d.keys.end(), key);
    if (it == d.keys.end()) return FALSE;
  }
  d.CancelEdit();
  d.pos = static_cast<long>(it - d.keys.begin());
  d.Reach(d.pos);
  return TRUE;
}

void CDaoRecordset::Requery() {
  REQUIRE_OPEN();
  impl_->Reload();
}
