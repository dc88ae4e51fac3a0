/*
 * Ties an object to the current row of one table and keeps its members in step with that row. Open
 * shares the source's database, opens a record set over the table and ends in Refresh, as do
 * moves, name searches and added rows, so a derived class reloads its values in one place. The
 * typed accessors go through m_access to a named column and fall back on the member while there is
 * no record set. Open must therefore succeed before row operations have any effect, and
 * CloseAndRelease is the holder's last call.
 */
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "platform/afx/OleLock.h"
#include "platform/base/SystemTime.h"

namespace {

constexpr DWORD kMsgCannotOpenRecordset = kCategorySystemResources | IDS_FCS_CANNOT_OPEN_RECORDSET;
constexpr char kNewEntry[] = "New Entry";

}  // namespace

IMPLEMENT_DYNAMIC(CFcsDatabaseCommandTarget, CObject)

CFcsDatabaseCommandTarget::CFcsDatabaseCommandTarget(const char* table, const char* keyColumn) {
  m_table.Assign(table);
  m_keyColumn.Assign(keyColumn);
  // Counts this object as a reason to keep the application running; the destructor gives the count
  // back, so the two calls must stay paired.
  AfxOleLockApp();
}

CFcsDatabaseCommandTarget::~CFcsDatabaseCommandTarget() {
  m_access.Close();
  AfxOleUnlockApp();
}

BOOL CFcsDatabaseCommandTarget::NormalizeName(CSafeString& text) {
  // The chain stops at the first replacement that fails and may leave the text partly changed, so
  // a caller must not use the text after FALSE. The text is UTF-8, hence two bytes for each
  // superscript.
  return text.ReplaceChar('|', 'I') && text.Replace("\xC2\xB2", "2") && text.Replace("\xC2\xB3", "3");
}

BOOL CFcsDatabaseCommandTarget::IsBound() const { return m_access.Recordset() != nullptr; }

void CFcsDatabaseCommandTarget::CloseAndRelease() {
  // Closing comes first: after the next line the object may be gone, and clients that keep it must
  // find it unbound.
  m_access.Close();
  if (!HandOverToClients()) delete this;
}

void CFcsPartRelease::operator()(CFcsDatabaseCommandTarget* part) const {
  if (part) part->CloseAndRelease();
}

BOOL CFcsDatabaseCommandTarget::Open(const CDaoDatabaseAccess& source) {
  m_access.ShareDatabase(source);
  // The brackets keep a table name with spaces one identifier in the statement.
  const std::string sql = std::string("SELECT * FROM [") + static_cast<const char*>(m_table) + "];";
  if (m_access.IsDatabaseOpen() && m_access.TableExists(m_table) && m_access.OpenRecordset(sql.c_str())) {
    // The first row is current (none in an empty table).
    if (m_access.GetRecordCount() > 0) m_access.MoveFirst(TRUE);
    // A Refresh that fails makes the whole Open fail, so the object is never left bound to a row
    // its members do not reflect.
    if (Refresh()) return TRUE;
  }
  ReportMessage(kMsgCannotOpenRecordset, static_cast<const char*>(m_table));
  m_access.Close();
  return FALSE;
}

BOOL CFcsDatabaseCommandTarget::MoveTo(LONG index) {
  if (!IsBound() || !m_access.MoveTo(static_cast<int>(index), FALSE)) return FALSE;
  return Refresh();
}

BOOL CFcsDatabaseCommandTarget::FindByName(const char* name, BOOL silent) {
  if (!IsBound()) return FALSE;
  CSafeString wanted;
  // Works on a copy, so the caller's text stays as it is; a null name is searched as empty text.
  if (!wanted.Assign(name ? name : "") || !NormalizeName(wanted)) return FALSE;
  if (!m_access.FindRecord(m_keyColumn, wanted, silent)) return FALSE;
  return Refresh();
}

BOOL CFcsDatabaseCommandTarget::SelectByName(const char* name, LONG) { return FindByName(name, FALSE); }

BOOL CFcsDatabaseCommandTarget::SelectByNameSilently(const char* name) { return FindByName(name, TRUE); }

LONG CFcsDatabaseCommandTarget::GetRecordCount() { return IsBound() ? m_access.GetRecordCount() : 0; }

BOOL CFcsDatabaseCommandTarget::StoreNewRow(const char* name) {
  return m_access.AddNewRecord() && m_access.SetFieldString(name, m_keyColumn, FALSE) && m_access.UpdateNewRecord();
}

BOOL CFcsDatabaseCommandTarget::AddNew() {
  if (!IsBound() || !m_access.CanUpdate()) return FALSE;
  // Any failure of the first attempt leads to the second name, whatever its cause. When that fails
  // too, no row has been selected and Refresh is not run.
  if (!StoreNewRow(kNewEntry)) {
    // The plain name is taken: the same name with the local date and time.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Twelve-hour clock: hour 0 gives 12 AM, 12 gives 12 PM and 15 gives 03 PM.
    const int hour = now.wHour % 12 == 0 ? 12 : now.wHour % 12;
    char text[64] = {};
    std::snprintf(text, sizeof text, "New Entry %02d/%02d/%04d , %02d:%02d:%02d %s", now.wMonth, now.wDay, now.wYear,
                  hour, now.wMinute, now.wSecond, now.wHour < 12 ? "AM" : "PM");
    if (!StoreNewRow(text)) return FALSE;
  }
  // The stored row is the last one of the table's order.
  const int count = m_access.GetRecordCount();
  if (count <= 0 || !m_access.MoveTo(count - 1, TRUE)) return FALSE;
  return Refresh();
}

BOOL CFcsDatabaseCommandTarget::Delete() {
  if (!IsBound() || !m_access.DeleteCurrentRecord()) return FALSE;
  // The row is already deleted, so the result of Refresh does not change the answer, for instance
  // when no row is left to read.
  Refresh();
  return TRUE;
}

const CSafeString& CFcsDatabaseCommandTarget::ReadString(CSafeString& member, const char* column) {
  // The record is read again before each column, so a change made to the row elsewhere is seen.
  // The other typed reads follow the same pattern.
  if (IsBound() && m_access.RereadCurrentRecord()) {
    CSafeString value;
    // The column goes into a local first; a failed read leaves the member with its last value.
    if (m_access.GetFieldString(value, column, member)) member = value;
  }
  return member;
}

BOOL CFcsDatabaseCommandTarget::WriteString(CSafeString& member, const char* value, const char* column) {
  // The member changes before the column is written, so after a failed column write it holds the
  // new value although the answer is FALSE. The other typed writes keep this order.
  if (!member.Assign(value ? value : "")) return FALSE;
  return !IsBound() || m_access.SetFieldString(member, column, TRUE);
}

LONG CFcsDatabaseCommandTarget::ReadLong(LONG& member, const char* column) {
  if (IsBound() && m_access.RereadCurrentRecord()) {
    long value = member;
    if (m_access.GetFieldLong(value, column, member, LONG_MIN, LONG_MAX)) member = static_cast<LONG>(value);
  }
  return member;
}

BOOL CFcsDatabaseCommandTarget::WriteLong(LONG& member, LONG value, const char* column) {
  member = value;
  return !IsBound() || m_access.SetFieldLong(value, column, TRUE);
}

BOOL CFcsDatabaseCommandTarget::ReadBool(BOOL& member, const char* column) {
  if (IsBound() && m_access.RereadCurrentRecord()) {
    BOOL value = member;
    if (m_access.GetFieldBool(value, column, member)) member = value;
  }
  return member;
}

BOOL CFcsDatabaseCommandTarget::WriteBool(BOOL& member, BOOL value, const char* column) {
  // Any nonzero value becomes exactly TRUE, so -1 is stored as 1 and comparisons with TRUE hold.
  member = value ? TRUE : FALSE;
  return !IsBound() || m_access.SetFieldBool(member, column, TRUE);
}

double CFcsDatabaseCommandTarget::ReadDouble(double& member, const char* column) {
  if (IsBound() && m_access.RereadCurrentRecord()) {
    double value = member;
    // The lower limit is -DBL_MAX because DBL_MIN is the smallest positive normal number and would
    // shut out zero and negative values.
    if (m_access.GetFieldDouble(value, column, member, -DBL_MAX, DBL_MAX)) member = value;
  }
  return member;
}

BOOL CFcsDatabaseCommandTarget::WriteDouble(double& member, double value, const char* column) {
  member = value;
  return !IsBound() || m_access.SetFieldDouble(value, column, TRUE);
}

double CFcsDatabaseCommandTarget::ReadDate(double& member, const char* column) {
  if (IsBound() && m_access.RereadCurrentRecord()) {
    double value = member;
    if (m_access.GetFieldDate(value, column, member)) member = value;
  }
  return member;
}

BOOL CFcsDatabaseCommandTarget::WriteDate(double& member, double value, const char* column) {
  member = value;
  return !IsBound() || m_access.SetFieldDate(value, column, TRUE);
}

std::unique_ptr<yrel::fcs::CFcsControllerDriver> OwnerController(IFcsMethodPartOwner* owner) {
  IDispatch* controller = nullptr;
  if (!owner || !owner->GetFcsController(&controller) || !controller) return nullptr;
  auto driver = std::make_unique<yrel::fcs::CFcsControllerDriver>(controller);
  // Gives back the reference that GetFcsController handed out, once the driver has been built on
  // the pointer; the caller has only the driver to look after.
  controller->Release();
  return driver;
}
