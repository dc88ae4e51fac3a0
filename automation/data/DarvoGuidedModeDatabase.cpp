/*
 * Forwards record navigation and reads to the attached database, and separately keeps two numbered
 * identifier lists in the registry. MoveIndex or MoveID chooses the record that the recording
 * getters, DeleteRecording, GetPicture and GetRecording then work on. The list functions are
 * static and touch no wrapper state.
 */
#include "automation/data/DarvoGuidedModeDatabase.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"

namespace {

// The key and the value-name prefixes are the host's string resources.
CString Section() { return KqvLoadString(IDS_KEY_GUIDED_MODE, "GM"); }
enum class Store { kList, kButtons };

// Numbers start at 1 while the public indexes start at 0, so the index functions add 1: list index
// 0 is "Free1".
CString ValueName(Store store, LONG number) {
  const CString prefix = store == Store::kList ? KqvLoadString(IDS_GUIDED_MODE_LIST, "Free")
                                               : KqvLoadString(IDS_GUIDED_MODE_BUTTONS, "Standard");
  CString name;
  name.Format("%s%ld", static_cast<LPCSTR>(prefix), static_cast<long>(number));
  return name;
}

}  // namespace

BOOL CDarvoGuidedModeDatabase::MoveIndex(LONG index) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.MoveIndex(index) != 0; });
}
BOOL CDarvoGuidedModeDatabase::MoveID(LONG id) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.MoveID(id) != 0; });
}
LONG CDarvoGuidedModeDatabase::GetIDRecording() { return Read(LONG(0), [](auto& o) { return o.GetIDRecording(); }); }
CString CDarvoGuidedModeDatabase::GetRecordingName() { return ReadText([](auto& o) { return o.GetRecordingName(); }); }
CString CDarvoGuidedModeDatabase::GetRecordingDescription() {
  return ReadText([](auto& o) { return o.GetRecordingDescription(); });
}
CString CDarvoGuidedModeDatabase::GetDatabaseName() { return ReadText([](auto& o) { return o.GetDatabaseName(); }); }
BOOL CDarvoGuidedModeDatabase::DeleteRecording() {
  return Read(BOOL(FALSE), [](auto& o) { return o.DeleteRecording() != 0; });
}
IDispatch* CDarvoGuidedModeDatabase::GetPicture() {
  return m_bConnected ? object_.Picture() : nullptr;
}
IDispatch* CDarvoGuidedModeDatabase::GetRecording() {
  return m_bConnected ? object_.Recording() : nullptr;
}

// Counts up to the first value that reads as 0. With Free1 = 12, Free2 = 7 and no Free3, number
// stops at 3 and the answer is 2.
LONG CDarvoGuidedModeDatabase::GetListMethods() {
  LONG number = 1;
  while (KqvGetRegistryDword(Section(), ValueName(Store::kList, number)) != 0) ++number;
  return number - 1;
}
// Writes only the end mark: a count of 2 sets Free3 to 0 and leaves Free4 and beyond stored. A
// nonzero identifier written to Free3 later makes the list run on into them.
void CDarvoGuidedModeDatabase::SetListMethods(LONG count) {
  KqvSetRegistryDword(Section(), ValueName(Store::kList, count + 1), 0);
}
LONG CDarvoGuidedModeDatabase::GetListMethodId(LONG index) {
  return static_cast<LONG>(KqvGetRegistryDword(Section(), ValueName(Store::kList, index + 1)));
}
// An identifier of 0 ends the list at this index and hides the entries after it from
// GetListMethods.
void CDarvoGuidedModeDatabase::SetListMethodId(LONG index, LONG id) {
  KqvSetRegistryDword(Section(), ValueName(Store::kList, index + 1), static_cast<DWORD>(id));
}
LONG CDarvoGuidedModeDatabase::GetButtonMethodId(LONG index) {
  return static_cast<LONG>(KqvGetRegistryDword(Section(), ValueName(Store::kButtons, index + 1)));
}
void CDarvoGuidedModeDatabase::SetButtonMethodId(LONG index, LONG id) {
  KqvSetRegistryDword(Section(), ValueName(Store::kButtons, index + 1), static_cast<DWORD>(id));
}
