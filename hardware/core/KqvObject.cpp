/*
 * Gives device objects their shared behaviour: reading and writing table columns, status and error
 * bookkeeping, polling, stand queries and the optical factor of a beam path. Database, polling and
 * stand calls look up CHardwareSystem::Current() when they run, so without a system they answer
 * false, 0 or null. A read goes in order: open the table or select in it, read the current
 * record's fields, close the table; the recordset belongs to the system's database client, not to
 * the object. Path links are parsed to a table and a name, looked up in the system and followed
 * recursively by the chain functions.
 */
#include "hardware/core/KqvObject.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareSystem.h"
#include "platform/atl/CComVariant.h"
#include "platform/win/MessageBox.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// The element part of a link: a quoted name loses its quotes; otherwise a
// further "/" separates the name from "Reflection".
void ParseElement(const std::string& element, CKqvObject::PathLink& link) {
  // A quote anywhere selects this branch, which cuts the first and last characters. A slash inside
  // the quotes stays in the name, so "A/B" in quotes gives A/B, and reflected stays false.
  if (element.find('"') != std::string::npos) {
    link.name = element.size() >= 2 ? element.substr(1, element.size() - 2) : std::string();
  } else {
    const size_t slash = element.find('/');
    link.name = element.substr(0, slash);
    if (slash != std::string::npos) link.reflected = SameText(element.substr(slash + 1), "Reflection");
  }
  // Applies to quoted and plain names alike. The empty name makes FindElement answer null without
  // reporting an error.
  if (SameText(link.name, "none")) link.name.clear();
}

struct TableLetter {
  char letter;
  const char* table;
};

// Splits off a table letter when the part before the first slash is one character once blanks are
// removed. With the beam-path letters, "p /PH1/Reflection" gives table "Ketra Pinholes", name PH1,
// reflected; "NT1/Reflection" has a three-character head, so the whole text is the element and the
// default table stays.
CKqvObject::PathLink ParseLink(const std::string& text, const char* defaultTable,
                               std::initializer_list<TableLetter> letters) {
  CKqvObject::PathLink link;
  link.table = defaultTable;
  std::string element = text;
  const size_t slash = text.find('/');
  if (slash != std::string::npos) {
    const std::string head = Upper(CKqvObject::RemoveBlanks(text.substr(0, slash)));
    if (head.size() == 1) {
      for (const TableLetter& entry : letters)
        if (entry.letter == head[0]) link.table = entry.table;
      // Also reached for a letter that is not in the list: the prefix is dropped and the default
      // table kept.
      element = text.substr(slash + 1);
    }
  }
  ParseElement(element, link);
  return link;
}

}  // namespace

// The report carries className_, which the derived class passed to the constructor, so the message
// names the kind that lacks the override rather than this base.
BOOL CKqvObject::Init() {
  ReportBaseClassCall(className_.c_str(), "Init");
  return FALSE;
}

BOOL CKqvObject::ReadFieldsData(const DeviceRecord&) {
  ReportBaseClassCall(className_.c_str(), "ReadFieldsData");
  return FALSE;
}

void CKqvObject::Update() { ReportBaseClassCall(className_.c_str(), "Update"); }

BOOL CKqvObject::WriteFieldsToDatabase() {
  ReportBaseClassCall(className_.c_str(), "WriteFieldsToDatabase");
  return FALSE;
}

BOOL CKqvObject::ReadCalibrationFieldsDataFromDb() {
  ReportBaseClassCall(className_.c_str(), "ReadCalibrationFieldsDataFromDb");
  return FALSE;
}

BOOL CKqvObject::WriteCalibrationFieldsDataToDb() {
  ReportBaseClassCall(className_.c_str(), "WriteCalibrationFieldsDataToDb");
  return FALSE;
}

// The search for "none" is case-sensitive and matches inside a longer text. "Only for adjust" does
// not contain it, so such a device answers true here and in IsOnlyForAdjust.
bool CKqvObject::HasFWAutomation() const {
  return !fwAutomation_.empty() && fwAutomation_.find("none") == std::string::npos;
}

bool CKqvObject::IsOnlyForAdjust() const { return fwAutomation_.find("Only for adjust") != std::string::npos; }

long CKqvObject::EnableFWAutomation(bool) {
  ReportBaseClassCall(className_.c_str(), "EnableFWAutomation");
  return 0;
}

bool CKqvObject::Reboot() {
  // Taken off the update thread's list first, before the fields are read again and Init runs.
  if (manualControl_) UnregisterFromPolling();
  // A record that is not found is not read: the object keeps its identity.
  if (SelectByAvailableId(name_) > 0)
    if (const DeviceRecord* record = CurrentRecord()) ReadFieldsData(*record);
  // SelectByAvailableId leaves the recordset open, so it is closed here whether or not a record
  // was found, and before Init starts.
  CloseTable();
  return Init() != FALSE;
}

bool CKqvObject::RegisterForPolling() {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || !system->UpdateThread().AddObject(this)) return false;
  // Set once the update thread has accepted the object; a refused object stays unmarked, and
  // UnregisterFromPolling then answers false for it.
  polled_ = true;
  return true;
}

bool CKqvObject::UnregisterFromPolling() {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!polled_ || !system) return false;
  // Cleared before the removal and whatever RemoveObject answers, so a second call returns false
  // without touching the list.
  polled_ = false;
  return system->UpdateThread().RemoveObject(this);
}

const CSystemInfo* CKqvObject::SystemInformation() {
  CHardwareSystem* system = CHardwareSystem::Current();
  return system ? system->SystemInfo() : nullptr;
}

bool CKqvObject::IsFsStand() {
  const CSystemInfo* info = SystemInformation();
  return info && info->Stand().find("FS") != std::string::npos;
}

// "TOLMARIN" is also the start of "TOLMARINVEXA", so a variant stand without "FS" answers true
// here as well as in IsTolmarinVariantStand. Test for the variant first where the two must be told
// apart.
bool CKqvObject::IsTolmarinStandNotFs() {
  const CSystemInfo* info = SystemInformation();
  if (!info) return false;
  std::string upper = info->Stand();
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("TOLMARIN") != std::string::npos && info->Stand().find("FS") == std::string::npos;
}

namespace {
// Whether the stand text names the model (upper case compared); with
// notFs, only when the unchanged text holds no "FS".
bool StandNames(const char* model, bool notFs = false) {
  const CSystemInfo* info = CKqvObject::SystemInformation();
  if (!info) return false;
  std::string upper = info->Stand();
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  // The model is sought in the upper-case copy but "FS" in the unchanged text, so a lower-case
  // "fs" does not count as the fixed stage.
  return upper.find(model) != std::string::npos && !(notFs && info->Stand().find("FS") != std::string::npos);
}
}  // namespace

bool CKqvObject::IsTolmarinVariantStand() { return StandNames("TOLMARINVEXA"); }
bool CKqvObject::IsVelmoralStandNotFs() { return StandNames("VELMORAL", true); }
bool CKqvObject::IsUlviktonStand() { return StandNames("ULVIKTON"); }
bool CKqvObject::IsDravinelStand() { return StandNames("DRAVINEL"); }

const DeviceRecord* CKqvObject::CurrentRecord() {
  CHardwareSystem* system = CHardwareSystem::Current();
  return system ? &system->Database() : nullptr;
}

// Blocks the caller while it retries: 101 attempts with 20 ms after each failed one, about two
// seconds before the error is reported. A result of 0 means no system, a failed opening or a count
// of 0; of these, the failed opening alone is reported here.
long CKqvObject::OpenTable() {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system) return 0;
  long count = 0;
  for (int attempt = 0; attempt <= 100; ++attempt) {
    if (system->Database().OpenTable(table_, &count)) return count;
    Sleep(20);
  }
  ReportError(table_ + " can't open");
  return 0;
}

// Returns the number of matches and leaves the table open, so the caller can read CurrentRecord
// and must then call CloseTable, as Reboot does. An empty table ends the search before a key is
// made.
long CKqvObject::SelectByAvailableId(const std::string& name) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || OpenTable() == 0) return 0;
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_BSTR;
  key.bstrVal = yrel::com::BstrFromUtf8(name);
  long matches = 0;
  if (!system->Database().FindRecord(table_, "ID Available", key, &matches)) matches = 0;
  // Frees the string allocated for the key; needed on the failed search too, which is why the
  // failure sets matches to 0 instead of returning early.
  VariantClear(&key);
  return matches;
}

// Binds each condition as a text or a 32-bit number and opens the selection in a single attempt.
// The count is 0 both for no rows and for a failure; the failure is also reported.
long CKqvObject::OpenSelection(const std::vector<Condition>& conditions) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system) return 0;
  std::vector<CDbThreadClient::Match> matches;
  for (const Condition& c : conditions) {
    VARIANT v;
    VariantInit(&v);
    if (c.value.isText) {
      v.vt = VT_BSTR;
      v.bstrVal = yrel::com::BstrFromUtf8(c.value.text);
    } else {
      v.vt = VT_I4;
      v.lVal = c.value.number;
    }
    // VARIANT is a plain struct, so this copies the string pointer, not the string. The entry in
    // matches now owns it, and v must not be cleared here.
    matches.push_back({c.column, v, c.equal});
  }
  long count = 0;
  const bool opened = system->Database().OpenSelection(table_, matches, &count);
  // Releases the strings after the call has used them, whether or not it succeeded.
  for (CDbThreadClient::Match& m : matches) VariantClear(&m.value);
  if (!opened) ReportError(table_ + " can't open");
  return opened ? count : 0;
}

void CKqvObject::CloseTable() {
  if (CHardwareSystem* system = CHardwareSystem::Current()) system->Database().CloseRecordset();
}

namespace {

CDbThreadClient* Database() {
  CHardwareSystem* system = CHardwareSystem::Current();
  return system ? &system->Database() : nullptr;
}

// Modal: the calling thread waits until the user closes the box. The quiet flag, which silences
// ReportError, has no effect on it.
void Box(const std::string& text) { MessageBoxA(nullptr, text.c_str(), "Ketra", MB_OK | MB_SYSTEMMODAL); }

}  // namespace

bool CKqvObject::MoveNextRecord() { return Database() && Database()->NextRecord(); }
bool CKqvObject::AddRecord() { return Database() && Database()->AddRecord(); }
bool CKqvObject::DeleteRecord() { return Database() && Database()->DeleteRecord(); }
bool CKqvObject::MoveToRecord(long index) { return Database() && Database()->MoveTo(index); }

bool CKqvObject::FieldExists(const std::string& column) {
  bool exists = false;
  // Two answers are needed: the query itself succeeded, and it found the column.
  return Database() && Database()->FieldExists(column, &exists) && exists;
}

bool CKqvObject::ReadField(const std::string& column, VARIANT* value) {
  CDbThreadClient* db = Database();
  if (!db) {
    Box("No DB");
    return false;
  }
  if (db->GetFieldValue(column, value)) return true;
  Box("Can't get value from " + column + " in " + table_);
  return false;
}

void CKqvObject::ReadStringField(std::string& value, const std::string& column) {
  value.clear();
  CComVariant v;
  if (ReadField(column, &v) && v.vt == VT_BSTR) value = yrel::com::BstrToUtf8(v.bstrVal);
}

// Null is tested before the conversion so that an empty column is reported by name. A value of
// another type is converted where possible, for example the text "12" to 12; a failed conversion
// answers false without a report, and the caller's value stays 0.
bool CKqvObject::ReadNumberField(const std::string& column, VARTYPE type, CComVariant& value) {
  if (!ReadField(column, &value)) return false;
  if (value.vt == VT_NULL) {
    ReportError(column + " is Empty");
    return false;
  }
  return SUCCEEDED(value.ChangeType(type));
}

void CKqvObject::ReadLongField(long& value, const std::string& column) {
  value = 0;
  CComVariant v;
  if (ReadNumberField(column, VT_I4, v)) value = v.lVal;
}

void CKqvObject::ReadDoubleField(double& value, const std::string& column) {
  value = 0.0;
  CComVariant v;
  if (ReadNumberField(column, VT_R8, v)) value = v.dblVal;
}

void CKqvObject::ReadBoolField(long& value, const std::string& column) {
  value = 0;
  CComVariant v;
  if (ReadField(column, &v) && v.vt == VT_BOOL) value = v.boolVal ? -1 : 0;
}

void CKqvObject::ReadDateField(double& value, const std::string& column) {
  CComVariant v;
  if (ReadField(column, &v) && v.vt == VT_DATE) value = v.date;
}

long CKqvObject::ReadEnumeratedField(const std::string& column) {
  const DeviceRecord* record = CurrentRecord();
  return record ? KindOfRecord(*record, column.c_str()) : 0;
}

bool CKqvObject::WriteField(const std::string& column, const VARIANT& value) {
  return Database() && Database()->SetFieldValue(column, value);
}

// The CComVariant owns the new string and frees it on return, so WriteField's caller has nothing
// to release.
bool CKqvObject::WriteStringField(const std::string& column, const std::string& text) {
  CComVariant v;
  if (text.empty()) {
    v.vt = VT_NULL;
  } else {
    v.vt = VT_BSTR;
    v.bstrVal = yrel::com::BstrFromUtf8(text);
  }
  return WriteField(column, v);
}

bool CKqvObject::WriteDoubleField(const std::string& column, double value) {
  return WriteField(column, CComVariant(DOUBLE(value)));
}
bool CKqvObject::WriteLongField(const std::string& column, long value) {
  return WriteField(column, CComVariant(LONG(value)));
}

bool CKqvObject::WriteBoolField(const std::string& column, bool value) {
  CComVariant v;
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return WriteField(column, v);
}

// A column that cannot be read is cleared, so reading a record again leaves no text from the
// previous one. Status must be read before ParseDummyMode, which compares it.
void CKqvObject::ReadCommonFields(const DeviceRecord& record, const char* interfaceColumn) {
  auto text = [&](const char* column, std::string& value) {
    if (!record.ReadText(column, value)) value.clear();
  };
  text("ID Available", name_);
  text("Status", status_);
  ParseDummyMode();
  text("Summary", summary_);
  text(interfaceColumn, interface_);
}

bool CKqvObject::ParseDummyMode() {
  dummy_ = SameText(status_, MessageText(202));
  notDummy_ = SameText(status_, MessageText(258));
  return dummy_ && !notDummy_;
}

// The "Not Dummy" mark is tested first because it outranks the rest: such an object accesses its
// hardware even in a dummy boot or without an attached system.
bool CKqvObject::IsSimulated() const {
  if (notDummy_) return false;
  return !hasSystem_ || systemDummy_ || dummy_;
}

// Ids outside the switch change the text but keep the previous state code. For example, 244 sets
// code 5 and returns 44.
long CKqvObject::SetState(int id) {
  status_ = MessageText(id);
  switch (id) {
    case 200: stateCode_ = 2; break;
    case 201: stateCode_ = 1; break;
    case 209: stateCode_ = 3; break;
    case 244: case 251: stateCode_ = 5; break;
    case 245: stateCode_ = 6; break;
    case 246: case 252: stateCode_ = 7; break;
    case 254: stateCode_ = 8; break;
    default: break;
  }
  return id - 200;
}

void CKqvObject::ReportError(const std::string& text) const {
  if (!quiet_) ReportDeviceError(GetName(), text);
}

// Maps message ids to error codes; the two ranges are shifted, so 217 to 227 become 8 to 18 and
// 229 to 243 become 22 to 36. An id not listed leaves the last code as it was but is still
// reported. The code is set even when the object is quiet.
void CKqvObject::ReportErrorCode(int id) {
  if (id == 203 || id == 206)
    lastErrorCode_ = 1;
  else if (id == 212)
    lastErrorCode_ = 2;
  else if (id == 211)
    lastErrorCode_ = 3;
  else if (id == 204)
    lastErrorCode_ = 4;
  else if (id == 205)
    lastErrorCode_ = 5;
  else if (id == 213)
    lastErrorCode_ = 7;
  else if (id >= 217 && id <= 227)
    lastErrorCode_ = id - 209;
  else if (id >= 229 && id <= 243)
    lastErrorCode_ = id - 207;
  ReportError(MessageText(id));
}

void CKqvObject::ReportBaseClassCall(const char* className, const char* operation) const {
  ReportError(std::string("Base class should not be called!!->") + className + "::" + operation + "()");
}

void CKqvObject::ReportNoHardwareType(const DeviceRecord& record) const {
  std::string name;
  if (!record.ReadText("ID Available", name)) name.clear();
  ReportError(name + ": " + MessageText(207));
}

CKqvObject::PathLink CKqvObject::ParseBeamPathLink(const std::string& link) {
  return ParseLink(link, "Ketra Filtersets",
                   {{'P', "Ketra Pinholes"}, {'O', "Ketra ObjectivRevolvers"}, {'S', "Ketra Shutters"},
                    {'A', "Ketra AOMs"}, {'C', "Ketra Collimators"}});
}

CKqvObject::PathLink CKqvObject::ParseSignalPathLink(const std::string& link) {
  return ParseLink(link, "Ketra Integrators", {{'A', "Ketra Amplifier"}, {'V', "Ketra Video Switches"}});
}

// The defaults are 1.0, the neutral value of the product in the chain functions, so an element
// without its own factors leaves the result unchanged.
double CKqvObject::ReflectionFactorForFilter(double, const std::string&) { return 1.0; }
double CKqvObject::TransmissionFactorForFilter(double, const std::string&, long) { return 1.0; }
double CKqvObject::ReflectionFactor(double) { return 1.0; }
double CKqvObject::TransmissionFactor(double) { return 1.0; }

namespace {

// Writes reflected from the link before any lookup, so it is set even when null is returned. The
// error is reported through self, so the quiet flag of the object holding the link applies.
CKqvObject* FindElement(CKqvObject& self, const CKqvObject::PathLink& link, bool* reflected) {
  if (reflected) *reflected = link.reflected;
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || link.name.empty()) return nullptr;
  CKqvObject* element = system->FindObjectByName(link.table, link.name);
  // A link such as "S/SH1" is tried in the shutter table and then, under the same name, in the
  // switch table; an error is reported if both fail.
  if (!element && link.table == "Ketra Shutters") element = system->FindObjectByName("Ketra Switches", link.name);
  if (!element) self.ReportError(link.name + " not found!");
  return element;
}

// The filter name of the five that applies to an element's name.
const std::string* FilterFor(const std::string& name, const std::string (&filters)[5]) {
  // Matches parts of the name, and the first hit wins: a name holding both EF1 and NT2 takes
  // filters[0]. The result points into the caller's array, or is null when no part matches.
  auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
  for (const char* part : {"EF1", "EF2", "EF3", "EF4", "NDD_EF5", "NDD_EF6", "NDD_EF7", "NDD_EF8"})
    if (has(part)) return &filters[0];
  if (has("NT1")) return &filters[1];
  if (has("NT2")) return &filters[2];
  if (has("NT3")) return &filters[3];
  if (has("FW1") || has("HT")) return &filters[4];
  return nullptr;
}

// The elements of the chain being walked on this thread, each guard on the
// stack linked to the one before it: one met twice means the path loops.
// A plain pointer, not a thread_local object, which would keep the server
// loaded.
class ChainGuard {
 public:
  // Looks for the element among the guards already on this thread, then becomes the innermost one.
  // For a path A, B, A the third guard finds the first and reports a loop. The destructor restores
  // the outer guard, so guards must end in reverse order of creation, as locals do.
  explicit ChainGuard(const CKqvObject* element) : element_(element), outer_(innermost_) {
    for (const ChainGuard* g = outer_; g && !looping_; g = g->outer_) looping_ = g->element_ == element;
    innermost_ = this;
  }
  ~ChainGuard() { innermost_ = outer_; }
  ChainGuard(const ChainGuard&) = delete;
  ChainGuard& operator=(const ChainGuard&) = delete;
  bool Looping() const { return looping_; }

 private:
  static inline thread_local const ChainGuard* innermost_ = nullptr;
  const CKqvObject* element_;
  const ChainGuard* outer_;
  bool looping_ = false;
};

}  // namespace

CKqvObject* CKqvObject::FindUpstreamElement(bool* reflected) {
  if (reflected) *reflected = false;
  if (beamLink_.empty()) return nullptr;
  return FindElement(*this, ParseBeamPathLink(beamLink_), reflected);
}

CKqvObject* CKqvObject::FindSignalElement(bool* reflected) {
  if (reflected) *reflected = false;
  if (signalLink_.empty()) return nullptr;
  return FindElement(*this, ParseSignalPathLink(signalLink_), reflected);
}

// The reflected argument describes this element and comes from the caller; upstreamReflected comes
// from this element's own link and describes the next one. If the elements in front give 0.5 and
// this one 0.8, the result is 0.4.
double CKqvObject::ChainFactor(double wavelength, bool reflected) {
  ChainGuard guard(this);
  // Ends the recursion, which would otherwise not stop on a looping path. The 0 is passed back
  // through each caller, so the whole path counts as 0.
  if (guard.Looping()) {
    ReportError("The beam path leads back to " + GetName());
    return 0.0;
  }
  double factor = 1.0;
  bool upstreamReflected = false;
  if (CKqvObject* upstream = FindUpstreamElement(&upstreamReflected)) {
    factor = upstream->ChainFactor(wavelength, upstreamReflected);
    if (factor == 0.0) return 0.0;
  }
  return (reflected ? ReflectionFactor(wavelength) : TransmissionFactor(wavelength)) * factor;
}

// Walks the path as ChainFactor does, handing the same five filter names and range to each
// element, which picks its own filter by its name.
double CKqvObject::ChainFactorForFilter(double wavelength, bool reflected, const std::string (&filters)[5],
                                        long range) {
  ChainGuard guard(this);
  if (guard.Looping()) {
    ReportError("The beam path leads back to " + GetName());
    return 0.0;
  }
  double factor = 1.0;
  bool upstreamReflected = false;
  if (CKqvObject* upstream = FindUpstreamElement(&upstreamReflected)) {
    factor = upstream->ChainFactorForFilter(wavelength, upstreamReflected, filters, range);
    if (factor == 0.0) return 0.0;
  }
  const std::string* filter = FilterFor(name_, filters);
  const std::string none;
  // An element that matches no filter gets an empty name. Both choices are existing strings, so
  // the reference binds without a copy; none must stay a named local that outlives it.
  const std::string& chosen = filter ? *filter : none;
  return (reflected ? ReflectionFactorForFilter(wavelength, chosen)
                    : TransmissionFactorForFilter(wavelength, chosen, range)) *
         factor;
}

std::string CKqvObject::RemoveCharacter(std::string text, char character) {
  // remove shifts the kept characters forward and returns the new end; erase then cuts off the
  // leftover tail.
  text.erase(std::remove(text.begin(), text.end(), character), text.end());
  return text;
}

}  // namespace yrel::hardware
