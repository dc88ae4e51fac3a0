/*
 * Gives access to the four texts of one marker. Each setter reads the server's text first and
 * writes only on a byte difference, so a change of letter case counts, and a null text is taken as
 * empty.
 */
#include "automation/data/DarvoMarkers.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"

CString CDarvoMarkers::GetName() { return ReadText([](auto& o) { return o.get_Name(); }); }
void CDarvoMarkers::SetName(LPCSTR text) {
  ChangeText(text, [](auto& o) { return o.get_Name(); }, [](auto& o, LPCSTR v) { o.put_Name(v); });
}
CString CDarvoMarkers::GetDescription() { return ReadText([](auto& o) { return o.get_Description(); }); }
void CDarvoMarkers::SetDescription(LPCSTR text) {
  ChangeText(text, [](auto& o) { return o.get_Description(); }, [](auto& o, LPCSTR v) { o.put_Description(v); });
}
CString CDarvoMarkers::GetTriggerIn() { return ReadText([](auto& o) { return o.get_TriggerIn(); }); }
void CDarvoMarkers::SetTriggerIn(LPCSTR text) {
  ChangeText(text, [](auto& o) { return o.get_TriggerIn(); }, [](auto& o, LPCSTR v) { o.put_TriggerIn(v); });
}
CString CDarvoMarkers::GetTriggerOut() { return ReadText([](auto& o) { return o.get_TriggerOut(); }); }
void CDarvoMarkers::SetTriggerOut(LPCSTR text) {
  ChangeText(text, [](auto& o) { return o.get_TriggerOut(); }, [](auto& o, LPCSTR v) { o.put_TriggerOut(v); });
}

BOOL CDarvoMarkers::ResetToDefaults() {
  if (!m_bConnected) return FALSE;
  // This text is stored in the marker as it is, so code that tests for an unset trigger has to
  // compare with this resource, not with an empty string.
  const CString nothing = KqvLoadString(IDS_NOTHING_SELECTED, "None");
  SetDescription("");
  SetTriggerIn(nothing);
  SetTriggerOut(nothing);
  return TRUE;
}
