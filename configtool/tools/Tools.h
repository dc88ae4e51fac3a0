#pragma once
// The module Tools: field lookups and updates by key, existence tests for
// tables and records, the status convention of device rows, the filter
// catalogue lookups, the tool's registry strings under the maker's key, a
// wait that keeps the window responsive, and the save-file dialog.
//
// The database functions work on SystemDatabase() (or the database passed)
// and throw the engine's CDaoException* on a missing table or field; key
// values are bound, never spliced into SQL, and the engine's case-blind
// text comparison is confirmed exactly in code. Keeps no state; UI thread.
#include <functional>
#include <string>
#include <vector>

#include "platform/dao/OleVariant.h"
#include "platform/registry/Registry.h"

class CDaoDatabase;
class CDaoRecordset;

namespace yrel::setarn::Tools {

// The maker's key, below which the tool keeps its settings.
constexpr const char* kMakerKey = "Software\\Gorm Kvist Pelm GmbH";
constexpr const char* kDatabaseKey = "SOFTWARE\\Gorm Kvist Pelm GmbH\\Ketra\\Database";
constexpr const char* kStepDacKey = "SOFTWARE\\Gorm Kvist Pelm GmbH\\Ketra\\StepDAC";

// Registry. Reads open the key for reading and take the whole value; the
// empty text when the key or a text value is missing.
std::string GetRegistryString(HKEY root, const std::string& keyPath, const std::string& valueName);
std::string GetMachineRegistryString(const std::string& keyPath, const std::string& valueName);
// The maker's key followed by subPath ("\Ketra\StepDAC"), opened or created.
bool CreateRegistryKey(HKEY root, const std::string& subPath);
bool CreateMachineRegistryKey(const std::string& subPath);
// Writes below an existing maker's sub key; false when it cannot.
bool SetRegistryString(HKEY root, const std::string& subPath, const std::string& valueName, const std::string& text);
bool SetMachineRegistryString(const std::string& subPath, const std::string& valueName, const std::string& text);

// Lookups on SystemDatabase(): the field of the first record whose key
// equals the key; Null when none does.
COleVariant LookupField(const std::string& table, const std::string& keyField, const std::string& keyText,
                        const std::string& field);
COleVariant LookupFieldByNumber(const std::string& table, const std::string& keyField, long keyNumber,
                                const std::string& field);
// Sets the field of the first record whose key equals keyText; an empty
// key text or no matching record writes nothing (false).
bool UpdateField(const std::string& table, const std::string& keyField, const std::string& keyText,
                 const std::string& field, const COleVariant& value);
// Sets the field of the table's first record (one-record tables); false when empty.
bool UpdateFirstRecord(const std::string& table, const std::string& field, const COleVariant& value);
// The value as text; "" for Null and never-set values.
std::string NullToEmpty(const VARIANT& value);
// A Boolean field's value; Null, empty and unconvertible values are False.
bool IsTrue(const VARIANT& value);
// The number a text starts with: blanks, tabs and line feeds are skipped
// wherever they stand, reading stops at the first character that cannot
// continue the number, the period is the decimal separator; 0 without one.
double LeadingNumber(const std::string& text);
// A numeric field's value rounded to a whole number; 0 for Null and non-numbers.
long WholeNumber(const VARIANT& value);

COleVariant LookupFilterCodeNumber(const std::string& potentialId);
COleVariant LookupFilterAtPosition(const std::string& availableId, long position);
COleVariant LookupFilterType(const std::string& potentialId);
int CountIncludedFilterPlacements(const std::string& availableId);

bool TableExists(CDaoDatabase& database, const std::string& table);
// The refusal of a text longer than a text field of the system database
// takes: "The <what> has N characters; the database takes at most M. Nothing
// was <done>." Empty when it fits (or the field sets no limit).
std::string TooLongForField(const std::string& table, const std::string& field, const std::string& text,
                            const std::string& what, const std::string& done);
// The names of an open record set's fields, in order.
std::vector<std::string> FieldNames(const CDaoRecordset& records);
bool RecordExists(CDaoDatabase& database, const std::string& table, const std::string& field,
                  const std::string& text);
bool RecordExistsByTextAndNumber(CDaoDatabase& database, const std::string& table, const std::string& textField,
                                 const std::string& text, const std::string& numberField, long number);
bool RecordExistsByValue(CDaoDatabase& database, const std::string& table, const std::string& field,
                         const VARIANT& value);

// False only for exactly "Do not use", "do not use" and "Do not Use".
bool IsStatusUsable(const VARIANT& status);
bool IsAvailableEntryUsable(const std::string& table, const std::string& availableId);

// round(ms / 50) + 1 rounds (halves to even) of processing the window's
// pending events, then 50 ms on the platform clock. The pump is the
// thread's message loop unless a test passes its own.
void WaitMilliseconds(long milliseconds, const std::function<void()>& pump = {});
// Lets the window process its pending events once.
void ProcessPendingEvents();

// The save dialog "Save" with the filter "name (pattern)" (when a name is
// given) and "All Files (*.*)"; true and the chosen path in fileName.
bool ShowSaveFileDialog(std::string& fileName, const std::string& filterName, const std::string& pattern);

}  // namespace yrel::setarn::Tools
