/*
 * Builds or changes one table's definition in two modes that share the same methods. After Create,
 * fields and indexes gather in memory, and Append writes them to the database in one go. After
 * Open or Append, each change goes straight to the database, and reads fetch the current design
 * from it. A null impl_ means closed, so Create or Open must come first; the appended flag picks
 * the mode. Failures leave as DAO exceptions.
 */
#include "platform/dao/DaoTableDef.h"

#include "platform/dao/Catalog.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/SchemaEditor.h"

using namespace yrel::dao;

// Lives from Create or Open until Close. While appended is false, pending is the whole truth about
// the table; once it is true, pending is empty and the database is asked instead.
struct CDaoTableDef::Impl {
  std::shared_ptr<DbConnection> db;
  std::string name;
  bool appended = false;
  TableDesign pending;  // a table made with Create, until Append
};

namespace {

// Checks a caller's field description and turns it into a design, throwing before anything is
// stored or sent to the database.
FieldDesign DesignOf(const CDaoFieldInfo& info) {
  FieldDesign field;
  field.name = info.m_strName;
  field.type = info.m_nType;
  // Only text and binary fields keep a caller's size: dbText with 50 stays 50, while dbLong with 4
  // becomes 0.
  field.size = info.m_nType == dbText || info.m_nType == dbBinary ? info.m_lSize : 0;
  field.attributes = info.m_lAttributes;
  field.required = info.m_bRequired != FALSE;
  field.defaultValue = info.m_strDefaultValue;
  // Type codes run without gaps from dbBoolean (1) to dbMemo (12), so 0 and 13 both throw.
  if (field.type < dbBoolean || field.type > dbMemo) ThrowDaoError(kErrInvalidArgument);
  if (!IsValidJetName(field.name)) ThrowDaoError(kErrInvalidArgument);
  if ((field.attributes & dbAutoIncrField) && field.type != dbLong) ThrowDaoError(kErrInvalidArgument);
  return field;
}

// Overwrites all of info first, so a caller can reuse one object without values left from an
// earlier field.
void FillFieldInfo(const FieldDesign& field, int ordinal, CDaoFieldInfo& info) {
  info = CDaoFieldInfo();
  info.m_strName = field.name;
  info.m_nType = static_cast<short>(field.type);
  info.m_lSize = field.size;
  info.m_nOrdinalPosition = static_cast<short>(ordinal);
  info.m_bRequired = field.required ? TRUE : FALSE;
  // The attributes are rebuilt from the type; of the stored ones only dbAutoIncrField is carried
  // over. An AutoNumber dbLong gives 0x1 | 0x20 | 0x10 = 0x31, a dbText 0x2 | 0x20 = 0x22.
  info.m_lAttributes = (field.type == dbText || field.type == dbMemo || field.type == dbBinary ||
                        field.type == dbLongBinary
                            ? dbVariableField
                            : dbFixedField) |
                       dbUpdatableField | (field.attributes & dbAutoIncrField);
  info.m_strDefaultValue = field.defaultValue;
}

// A primary index is made unique whatever m_bUnique says. Fields come from m_fields when it has
// entries; otherwise from the m_pFieldInfos array, m_nFields long.
IndexDesign DesignOf(const CDaoIndexInfo& info) {
  IndexDesign index;
  index.name = info.m_strName;
  index.primary = info.m_bPrimary != FALSE;
  index.unique = index.primary || info.m_bUnique != FALSE;
  if (!info.m_fields.empty()) {
    for (const CDaoIndexFieldInfo& field : info.m_fields) {
      index.fields.push_back(field.m_strName);
      index.descending.push_back(field.m_bDescending != FALSE);
    }
  } else {
    // A null array adds no fields, so the check below rejects the index.
    for (short i = 0; i < info.m_nFields && info.m_pFieldInfos; ++i) {
      index.fields.push_back(info.m_pFieldInfos[i].m_strName);
      index.descending.push_back(info.m_pFieldInfos[i].m_bDescending != FALSE);
    }
  }
  if (index.fields.empty() || !IsValidJetName(index.name)) ThrowDaoError(kErrInvalidArgument);
  return index;
}

void FillIndexInfo(const IndexDesign& index, CDaoIndexInfo& info) {
  info = CDaoIndexInfo();
  info.m_strName = index.name;
  info.m_bPrimary = index.primary ? TRUE : FALSE;
  info.m_bUnique = index.unique ? TRUE : FALSE;
  info.m_bRequired = index.primary ? TRUE : FALSE;
  for (size_t i = 0; i < index.fields.size(); ++i)
    info.m_fields.push_back({index.fields[i], i < index.descending.size() && index.descending[i] ? TRUE : FALSE});
  info.m_nFields = static_cast<short>(info.m_fields.size());
  // Points into info's own m_fields, so it holds only until that vector is changed or destroyed.
  info.m_pFieldInfos = info.m_fields.empty() ? nullptr : info.m_fields.data();
}

}  // namespace

CDaoTableDef::CDaoTableDef(CDaoDatabase* database) : m_pDatabase(database) {}

// Closing also withdraws the callback registered with the connection, which holds this pointer.
CDaoTableDef::~CDaoTableDef() { Close(); }

#define REQUIRE_OPEN() \
  if (!impl_) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN)

// Writes nothing to the database; the attributes, source table and connect text are ignored. impl_
// is set only after the name passes, so a rejected name, a null one read as empty included, leaves
// the object closed.
void CDaoTableDef::Create(LPCTSTR name, long, LPCTSTR, LPCTSTR) {
  Close();
  if (!m_pDatabase) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  auto impl = std::make_unique<Impl>();
  impl->db = m_pDatabase->Connection();
  impl->name = name ? name : "";
  if (!IsValidJetName(impl->name)) ThrowDaoError(kErrInvalidArgument);
  impl->pending.name = impl->name;
  impl_ = std::move(impl);
  // Lets the connection close this object; Close unregisters it again.
  impl_->db->Register(this, [this] { Close(); });
}

void CDaoTableDef::Open(LPCTSTR name) {
  Close();
  if (!m_pDatabase) AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
  auto impl = std::make_unique<Impl>();
  impl->db = m_pDatabase->Connection();
  std::optional<std::string> table = FindTable(*impl->db, name ? name : "");
  if (!table) ThrowDaoError(kErrItemNotFound);
  // Keeps the name FindTable returned rather than the caller's text.
  impl->name = *table;
  impl->appended = true;
  impl_ = std::move(impl);
  impl_->db->Register(this, [this] { Close(); });
}

void CDaoTableDef::Append() {
  REQUIRE_OPEN();
  if (impl_->appended) ThrowDaoError(kErrObjectInCollection);
  if (impl_->db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  // When this throws, appended stays false and the object remains in its pending mode.
  CreateTable(*impl_->db, impl_->pending);
  impl_->appended = true;
  impl_->pending = TableDesign();
}

// Does nothing when already closed, so Create, Open and the destructor can call it freely.
// Unregistering comes first because the reset drops this object's hold on the connection.
void CDaoTableDef::Close() {
  if (!impl_) return;
  impl_->db->Unregister(this);
  impl_.reset();
}

BOOL CDaoTableDef::IsOpen() const { return impl_ ? TRUE : FALSE; }

BOOL CDaoTableDef::CanUpdate() const { return impl_ && !impl_->db->ReadOnly() ? TRUE : FALSE; }

std::string CDaoTableDef::GetName() const {
  REQUIRE_OPEN();
  return impl_->name;
}

// Counts the rows anew at each call; a table not yet appended has none.
long CDaoTableDef::GetRecordCount() {
  REQUIRE_OPEN();
  if (!impl_->appended) return 0;
  DbValue count = impl_->db->Scalar("SELECT count(*) FROM " + QuoteName(impl_->name));
  return static_cast<long>(std::get<int64_t>(count));
}

void CDaoTableDef::CreateField(LPCTSTR name, short type, long size, long attributes) {
  CDaoFieldInfo info;
  info.m_strName = name ? name : "";
  info.m_nType = type;
  info.m_lSize = size;
  info.m_lAttributes = attributes;
  CreateField(info);
}

void CDaoTableDef::CreateField(CDaoFieldInfo& info) {
  REQUIRE_OPEN();
  FieldDesign field = DesignOf(info);
  // A pending table checks for a duplicate name here, as no database sees the field until Append.
  // Fields keep the order in which they were added.
  if (!impl_->appended) {
    for (const FieldDesign& existing : impl_->pending.fields)
      if (SameName(existing.name, field.name)) ThrowDaoError(kErrObjectInCollection);
    impl_->pending.fields.push_back(field);
    return;
  }
  if (impl_->db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  AddField(*impl_->db, impl_->name, field);
}

void CDaoTableDef::DeleteField(LPCTSTR name) {
  REQUIRE_OPEN();
  std::string wanted = name ? name : "";
  if (!impl_->appended) {
    auto& fields = impl_->pending.fields;
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (SameName(it->name, wanted)) {
        fields.erase(it);
        return;
      }
    ThrowDaoError(kErrItemNotFound);
  }
  if (impl_->db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  DropField(*impl_->db, impl_->name, wanted);
}

// Resolves the index to a name first, so an index out of range throws before anything is deleted.
// In a pending table later fields move down: after deleting 1, the old 2 is 1.
void CDaoTableDef::DeleteField(int index) {
  CDaoFieldInfo info;
  GetFieldInfo(index, info);
  DeleteField(info.m_strName.c_str());
}

short CDaoTableDef::GetFieldCount() {
  REQUIRE_OPEN();
  if (!impl_->appended) return static_cast<short>(impl_->pending.fields.size());
  return static_cast<short>(Columns(*impl_->db, impl_->name).size());
}

// The information level is ignored; info is filled completely each time.
void CDaoTableDef::GetFieldInfo(int index, CDaoFieldInfo& info, DWORD) {
  REQUIRE_OPEN();
  TableDesign design = impl_->appended ? ReadTableDesign(*impl_->db, impl_->name) : impl_->pending;
  if (index < 0 || index >= static_cast<int>(design.fields.size())) ThrowDaoError(kErrItemNotFound);
  FillFieldInfo(design.fields[index], index, info);
  info.m_strSourceTable = impl_->name;
  info.m_strSourceField = info.m_strName;
}

// Finds the position by name and hands over to the index overload, which reads the design again.
void CDaoTableDef::GetFieldInfo(LPCTSTR name, CDaoFieldInfo& info, DWORD options) {
  REQUIRE_OPEN();
  TableDesign design = impl_->appended ? ReadTableDesign(*impl_->db, impl_->name) : impl_->pending;
  for (size_t i = 0; i < design.fields.size(); ++i)
    if (SameName(design.fields[i].name, name ? name : "")) return GetFieldInfo(static_cast<int>(i), info, options);
  ThrowDaoError(kErrItemNotFound);
}

void CDaoTableDef::CreateIndex(CDaoIndexInfo& info) {
  REQUIRE_OPEN();
  IndexDesign index = DesignOf(info);
  if (!impl_->appended) {
    // Refuses a second primary index as well as a repeated name.
    for (const IndexDesign& existing : impl_->pending.indexes)
      if (SameName(existing.name, index.name) || (index.primary && existing.primary))
        ThrowDaoError(kErrObjectInCollection);
    impl_->pending.indexes.push_back(index);
    return;
  }
  if (impl_->db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  ::yrel::dao::CreateIndex(*impl_->db, impl_->name, index);
}

void CDaoTableDef::DeleteIndex(LPCTSTR name) {
  REQUIRE_OPEN();
  std::string wanted = name ? name : "";
  if (!impl_->appended) {
    auto& indexes = impl_->pending.indexes;
    for (auto it = indexes.begin(); it != indexes.end(); ++it)
      if (SameName(it->name, wanted)) {
        indexes.erase(it);
        return;
      }
    ThrowDaoError(kErrItemNotFound);
  }
  if (impl_->db->ReadOnly()) ThrowDaoError(kErrCannotUpdate);
  DropIndex(*impl_->db, impl_->name, wanted);
}

void CDaoTableDef::DeleteIndex(int index) {
  CDaoIndexInfo info;
  GetIndexInfo(index, info);
  DeleteIndex(info.m_strName.c_str());
}

// Pending and stored tables both count the primary index if their design lists it.
short CDaoTableDef::GetIndexCount() {
  REQUIRE_OPEN();
  if (!impl_->appended) return static_cast<short>(impl_->pending.indexes.size());
  return static_cast<short>(ReadTableDesign(*impl_->db, impl_->name).indexes.size());
}

void CDaoTableDef::GetIndexInfo(int index, CDaoIndexInfo& info, DWORD) {
  REQUIRE_OPEN();
  TableDesign design = impl_->appended ? ReadTableDesign(*impl_->db, impl_->name) : impl_->pending;
  if (index < 0 || index >= static_cast<int>(design.indexes.size())) ThrowDaoError(kErrItemNotFound);
  FillIndexInfo(design.indexes[index], info);
}

void CDaoTableDef::GetIndexInfo(LPCTSTR name, CDaoIndexInfo& info, DWORD options) {
  REQUIRE_OPEN();
  TableDesign design = impl_->appended ? ReadTableDesign(*impl_->db, impl_->name) : impl_->pending;
  for (size_t i = 0; i < design.indexes.size(); ++i)
    if (SameName(design.indexes[i].name, name ? name : "")) return GetIndexInfo(static_cast<int>(i), info, options);
  ThrowDaoError(kErrItemNotFound);
}
