/*
 * Helpers shared by the tool's dialogs: registry texts, lookups and changes in the open system
 * database, lenient conversion of field values, waiting with event processing, and the save
 * dialog. Most database functions take the pointer SystemDatabase() holds at the time of the call,
 * while those with a database parameter work on the one given. Table and field names go into the
 * SQL in brackets and values are bound as parameters; text keys are then compared again exactly. A
 * missing row gives Null or false, whereas a closed database or a refused name throws.
 */
#include "configtool/tools/Tools.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "configtool/tools/SystemDatabase.h"
#include "platform/base/Clock.h"
#include "platform/com/Utf16.h"
#include "platform/dao/Dao.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn::Tools {
namespace {

// A table or field name of the program's own, written in brackets; a
// bracket inside it could end the name early, so it is refused.
std::string Bracketed(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos) dao::ThrowDaoError(dao::kErrSyntax, name);
  return "[" + name + "]";
}

// Checked on each call, as the pointer is null while no working copy is open. The throw spares the
// callers a null check.
CDaoDatabase& Database() {
  CDaoDatabase* database = SystemDatabase();
  if (!database || !database->IsOpen()) dao::ThrowDaoError(dao::kErrObjectClosed, "SystemDatabase");
  return *database;
}

std::string SelectWhere(const std::string& table, const std::string& field) {
  return "SELECT * FROM " + Bracketed(table) + " WHERE " + Bracketed(field) + " = ?";
}

// The record set holds the rows the engine matched; the engine compares
// text without regard to ASCII case, so the cursor moves on to the first
// row whose text equals the key exactly. False when there is none.
bool SeekExactText(CDaoRecordset& records, const std::string& field, const std::string& text) {
  // With a key "Lamp2" the engine may also return a row "lamp2", which is passed over here. The
  // cursor stays on the row found, and callers read or edit that row next. A key field that does
  // not hold text never matches.
  for (; !records.IsEOF(); records.MoveNext()) {
    const COleVariant value = records.GetFieldValue(field.c_str());
    if (value.vt == VT_BSTR && dao::VariantText(value) == text) return true;
  }
  return false;
}

// Closes the record set on every way out, also when a DAO call throws. A value returned from it is
// read before the destructor runs.
struct OpenRecords {
  explicit OpenRecords(CDaoDatabase& database) : records(&database) {}
  ~OpenRecords() {
    if (records.IsOpen()) records.Close();
  }
  CDaoRecordset records;
};

bool OpenKey(HKEY root, const std::string& path, REGSAM access, HKEY* key) {
  return RegOpenKeyExA(root, path.c_str(), 0, access, key) == ERROR_SUCCESS;
}

}  // namespace

std::string GetRegistryString(HKEY root, const std::string& keyPath, const std::string& valueName) {
  HKEY key = nullptr;
  if (!OpenKey(root, keyPath, KEY_READ, &key)) return {};
  std::string text;
  DWORD type = 0, size = 0;
  // The first query tells type and size. A value of another type, REG_EXPAND_SZ included, gives
  // empty text, just as a missing key or value does.
  if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // The extra zero byte ends the text even if the value was stored without its NUL.
    std::vector<BYTE> buffer(size + 1, 0);
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, buffer.data(), &size) == ERROR_SUCCESS)
      text = reinterpret_cast<const char*>(buffer.data());  // up to the first NUL
  }
  RegCloseKey(key);
  return text;
}

std::string GetMachineRegistryString(const std::string& keyPath, const std::string& valueName) {
  return GetRegistryString(HKEY_LOCAL_MACHINE, keyPath, valueName);
}

bool CreateRegistryKey(HKEY root, const std::string& subPath) {
  // The path here and in SetRegistryString() is relative to kMakerKey, whereas GetRegistryString()
  // takes the full path below the root.
  const std::string path = kMakerKey + subPath;
  HKEY key = nullptr;
  // A key that can be opened is left as it is; only otherwise is it created.
  if (!OpenKey(root, path, KEY_ALL_ACCESS, &key) &&
      RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool CreateMachineRegistryKey(const std::string& subPath) { return CreateRegistryKey(HKEY_LOCAL_MACHINE, subPath); }

bool SetRegistryString(HKEY root, const std::string& subPath, const std::string& valueName, const std::string& text) {
  HKEY key = nullptr;
  // Only opens the key and never creates it, so CreateRegistryKey() must have made it before.
  if (!OpenKey(root, kMakerKey + subPath, KEY_SET_VALUE, &key)) return false;
  // The size includes the closing NUL, as REG_SZ data should.
  const LSTATUS status = RegSetValueExA(key, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool SetMachineRegistryString(const std::string& subPath, const std::string& valueName, const std::string& text) {
  return SetRegistryString(HKEY_LOCAL_MACHINE, subPath, valueName, text);
}

// Null comes back both when no row has the key and when the field itself is null. A caller that
// must tell the two apart asks RecordExists() first.
COleVariant LookupField(const std::string& table, const std::string& keyField, const std::string& keyText,
                        const std::string& field) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot, SelectWhere(table, keyField).c_str(), {COleVariant(keyText)});
  if (!SeekExactText(open.records, keyField, keyText)) return dao::NullVariant();
  return open.records.GetFieldValue(field.c_str());
}

COleVariant LookupFieldByNumber(const std::string& table, const std::string& keyField, long keyNumber,
                                const std::string& field) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot, SelectWhere(table, keyField).c_str(), {COleVariant(keyNumber)});
  // Numbers have no upper and lower case, so the engine's first match is taken without a second
  // comparison.
  if (open.records.IsEOF()) return dao::NullVariant();
  return open.records.GetFieldValue(field.c_str());
}

bool UpdateField(const std::string& table, const std::string& keyField, const std::string& keyText,
                 const std::string& field, const COleVariant& value) {
  // An empty key is refused before the database is touched, so rows with an empty key field cannot
  // be changed this way.
  if (keyText.empty()) return false;
  OpenRecords open(Database());
  // A dynaset, because a snapshot cannot be edited.
  open.records.Open(dbOpenDynaset, SelectWhere(table, keyField).c_str(), {COleVariant(keyText)});
  if (!SeekExactText(open.records, keyField, keyText)) return false;
  // Edit() must come before the field is set, and only Update() stores the change; moving on
  // without it would drop the new value.
  open.records.Edit();
  open.records.SetFieldValue(field.c_str(), value);
  open.records.Update();
  return true;
}

// Has no key and no sort order, so it suits tables of a single record. With more rows, only the
// first one the engine delivers is changed.
bool UpdateFirstRecord(const std::string& table, const std::string& field, const COleVariant& value) {
  OpenRecords open(Database());
  open.records.Open(dbOpenDynaset, ("SELECT * FROM " + Bracketed(table)).c_str());
  if (open.records.IsEOF()) return false;
  open.records.Edit();
  open.records.SetFieldValue(field.c_str(), value);
  open.records.Update();
  return true;
}

bool IsTrue(const VARIANT& value) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return false;
  COleVariant flag;
  // Text that cannot be read as a Boolean counts as false, like Null.
  return SUCCEEDED(flag.ChangeType(VT_BOOL, &value)) && flag.boolVal != VARIANT_FALSE;
}

long WholeNumber(const VARIANT& value) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return 0;
  COleVariant number;
  if (FAILED(number.ChangeType(VT_R8, &value))) return 0;
  // Goes through a double because std::lround rounds halves away from zero: 2.5 gives 3 and -2.5
  // gives -3. A direct conversion to an integer variant would round 2.5 to 2.
  return std::lround(number.dblVal);
}

// White space is dropped first, even between digits, and text after the number is ignored. "1
// 234.5D2x" becomes "1234.5D2x"; the scan takes "1234.5", the exponent is added as "e2", and the
// result is 123450.
double LeadingNumber(const std::string& text) {
  std::string compact;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
  // The longest start of the form [sign] digits [. digits] [E|D [sign] digits].
  size_t end = 0, digits = 0;
  if (end < compact.size() && (compact[end] == '+' || compact[end] == '-')) ++end;
  const auto skipDigits = [&] {
    size_t count = 0;
    while (end < compact.size() && std::isdigit(static_cast<unsigned char>(compact[end]))) ++end, ++count;
    return count;
  };
  digits += skipDigits();
  if (end < compact.size() && compact[end] == '.') {
    ++end;
    digits += skipDigits();
  }
  // At least one digit is needed before or after the point, so "-", "." and empty text give 0.
  if (digits == 0) return 0;
  std::string number = compact.substr(0, end);
  if (end < compact.size() && (compact[end] == 'E' || compact[end] == 'e' || compact[end] == 'D' || compact[end] == 'd')) {
    size_t exponent = end + 1;
    if (exponent < compact.size() && (compact[exponent] == '+' || compact[exponent] == '-')) ++exponent;
    const size_t first = exponent;
    while (exponent < compact.size() && std::isdigit(static_cast<unsigned char>(compact[exponent]))) ++exponent;
    // An exponent letter counts only with digits after it: "5E" stays 5. The letter is rewritten
    // as "e" because strtod does not know "D".
    if (exponent > first) number += "e" + compact.substr(end + 1, exponent - end - 1);
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as 1e999, comes out of strtod as infinity and gives 0.
  return std::isfinite(value) ? value : 0;
}

std::string NullToEmpty(const VARIANT& value) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return {};
  if (value.vt == VT_BSTR) return dao::VariantText(value);
  COleVariant text;
  // A value without a text form reads as empty, the same as Null.
  if (FAILED(text.ChangeType(VT_BSTR, &value))) return {};
  return dao::VariantText(text);
}

COleVariant LookupFilterCodeNumber(const std::string& potentialId) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot, SelectWhere("Potential Filters", "ID Potential").c_str(),
                    {COleVariant(potentialId)});
  if (!SeekExactText(open.records, "ID Potential", potentialId)) return dao::NullVariant();
  COleVariant code = open.records.GetFieldValue("Kvist Code No");
  // A filter that exists but has no code gives "0", so Null is left to mean that the filter is
  // unknown.
  return code.vt == VT_NULL ? COleVariant("0") : code;
}

COleVariant LookupFilterAtPosition(const std::string& availableId, long position) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot,
                    "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                    {COleVariant(availableId), COleVariant(position)});
  // The engine has already matched the position, so only the text key needs the exact comparison.
  if (!SeekExactText(open.records, "ID Available", availableId)) return dao::NullVariant();
  return open.records.GetFieldValue("ID Potential");
}

COleVariant LookupFilterType(const std::string& potentialId) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot, SelectWhere("Potential Filters", "ID Potential").c_str(),
                    {COleVariant(potentialId)});
  if (!SeekExactText(open.records, "ID Potential", potentialId)) return dao::NullVariant();
  COleVariant type = open.records.GetFieldValue("Type");
  // A single space stands for a filter without a type, which keeps it apart from the Null of an
  // unknown filter.
  return type.vt == VT_NULL ? COleVariant(" ") : type;
}

int CountIncludedFilterPlacements(const std::string& availableId) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot, SelectWhere("Available FilterPlacement", "ID Available").c_str(),
                    {COleVariant(availableId)});
  int count = 0;
  for (; !open.records.IsEOF(); open.records.MoveNext()) {
    // All matching rows are counted, so the exact comparison is made row by row instead of with
    // SeekExactText(), which stops at the first.
    if (dao::VariantText(open.records.GetFieldValue("ID Available")) != availableId) continue;
    const COleVariant excluded = open.records.GetFieldValue("Not Include");
    COleVariant flag;
    // Only an explicit false in "Not Include" counts as included; a null or unreadable flag leaves
    // the row out.
    if (excluded.vt != VT_NULL && SUCCEEDED(flag.ChangeType(VT_BOOL, &excluded)) && flag.boolVal == VARIANT_FALSE)
      ++count;
  }
  return count;
}

std::vector<std::string> FieldNames(const CDaoRecordset& records) {
  std::vector<std::string> names;
  const short count = records.GetFieldCount();
  for (short i = 0; i < count; ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(i, info);
    names.push_back(info.m_strName);
  }
  return names;
}

// Returns empty text when the text fits, and also when the table has no text field of exactly that
// name. With a field size of 50, a text of 53, "name" and "saved", it gives "The name has 53
// characters; the database takes at most 50. Nothing was saved."
std::string TooLongForField(const std::string& table, const std::string& field, const std::string& text,
                            const std::string& what, const std::string& done) {
  OpenRecords open(Database());
  open.records.Open(dbOpenSnapshot, ("SELECT * FROM " + Bracketed(table)).c_str());
  for (short i = 0; i < open.records.GetFieldCount(); ++i) {
    CDaoFieldInfo info;
    open.records.GetFieldInfo(i, info);
    if (info.m_strName != field || info.m_nType != dbText || info.m_lSize <= 0) continue;
    // Counted in UTF-16 units, not in the bytes of the UTF-8 text: an "ä" takes two bytes but
    // counts as 1.
    const long length = static_cast<long>(com::Utf8ToUtf16(text).size());
    if (length <= info.m_lSize) return {};
    return "The " + what + " has " + std::to_string(length) + " characters; the database takes at most " +
           std::to_string(info.m_lSize) + ". Nothing was " + done + ".";
  }
  return {};
}

bool TableExists(CDaoDatabase& database, const std::string& table) {
  const short count = database.GetTableDefCount();
  for (short i = 0; i < count; ++i) {
    CDaoTableDefInfo info;
    database.GetTableDefInfo(i, info);
    // The name must match in case too, although the engine itself ignores case.
    if (info.m_strName == table) return true;
  }
  return false;
}

bool RecordExists(CDaoDatabase& database, const std::string& table, const std::string& field,
                  const std::string& text) {
  OpenRecords open(database);
  open.records.Open(dbOpenSnapshot, SelectWhere(table, field).c_str(), {COleVariant(text)});
  return SeekExactText(open.records, field, text);
}

bool RecordExistsByTextAndNumber(CDaoDatabase& database, const std::string& table, const std::string& textField,
                                 const std::string& text, const std::string& numberField, long number) {
  OpenRecords open(database);
  // SelectWhere() ends in "= ?", so a second condition can be appended. The parameters below
  // follow the order of the question marks.
  const std::string sql =
      SelectWhere(table, textField) + " AND " + Bracketed(numberField) + " = ?";
  open.records.Open(dbOpenSnapshot, sql.c_str(), {COleVariant(text), COleVariant(number)});
  return SeekExactText(open.records, textField, text);
}

bool RecordExistsByValue(CDaoDatabase& database, const std::string& table, const std::string& field,
                         const VARIANT& value) {
  COleVariant number;
  // A value that is no number throws a type mismatch instead of passing for a missing record.
  if (FAILED(number.ChangeType(VT_R8, &value))) dao::ThrowDaoError(dao::kErrTypeMismatch, field);
  OpenRecords open(database);
  open.records.Open(dbOpenSnapshot, SelectWhere(table, field).c_str(), {number});
  return !open.records.IsEOF();
}

// Only these three spellings block an entry. Null, a number or any other text counts as usable.
bool IsStatusUsable(const VARIANT& status) {
  if (status.vt != VT_BSTR) return true;
  const std::string text = dao::VariantText(status);
  return text != "Do not use" && text != "do not use" && text != "Do not Use";
}

bool IsAvailableEntryUsable(const std::string& table, const std::string& availableId) {
  // The record is checked first because LookupField() gives Null for a missing row, and
  // IsStatusUsable() would take that as usable.
  if (!RecordExists(Database(), table, "ID Available", availableId)) return false;
  return IsStatusUsable(LookupField(table, "ID Available", availableId, "Status"));
}

// Returns once the queue is empty. The handlers run inside this call, so the state a caller relies
// on may have changed when it returns.
void ProcessPendingEvents() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void WaitMilliseconds(long milliseconds, const std::function<void()>& pump) {
  // One round more than the time divided by 50: 0 ms gives 1 round, 100 ms gives 3, and 125 ms
  // also gives 3, as 2.5 rounds to 2. Events are handled before each sleep, so they wait about 50
  // ms at most between rounds.
  const long rounds = std::lrint(static_cast<double>(milliseconds) / 50.0) + 1;  // halves to even
  for (long i = 0; i < rounds; ++i) {
    if (pump)
      pump();
    else
      ProcessPendingEvents();
    Sleep(50);
  }
}

bool ShowSaveFileDialog(std::string& fileName, const std::string& filterName, const std::string& pattern) {
  std::string filter;
  // The filter is a list of name and pattern pairs, each part ended by a NUL: "Text (*.txt)",
  // "*.txt", "All Files (*.*)", "*.*". The NULs are appended by count, since one inside a literal
  // would cut it short. The NUL that c_str() adds after the last pair closes the list.
  if (!filterName.empty()) filter.append(filterName + " (" + pattern + ")").append(1, '\0').append(pattern).append(1, '\0');
  filter.append("All Files (*.*)").append(1, '\0').append("*.*").append(1, '\0');
  // Room for the suggested name plus 4096 bytes. The zero fill ends the name, as copy() writes no
  // NUL.
  std::vector<char> file(fileName.size() + 4096, 0);
  fileName.copy(file.data(), fileName.size());
  std::vector<char> title(4096, 0);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrFileTitle = title.data();
  dialog.nMaxFileTitle = static_cast<DWORD>(title.size());
  dialog.lpstrTitle = "Save";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  // On cancel or failure fileName keeps the caller's suggestion.
  if (!GetSaveFileNameA(&dialog)) return false;
  fileName = file.data();
  return true;
}

}  // namespace yrel::setarn::Tools
