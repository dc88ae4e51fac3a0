// The tool functions' registry keys of the user interface and the user's buttons.
#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/tools/ToolConstants.h"
#include "automation/tools/Tools.h"
#include "platform/base/Environment.h"

namespace {

using namespace kqv::tools;


// A button's value name: the word, the index ("%ld") and the suffix.
CString ValueName(const char* word, LONG index, const char* suffix = "") {
  // The index follows the word without a separator, and the suffix tells a button's values apart:
  // ValueName("Macro", 3, "File") gives "Macro3File", while the default empty suffix gives
  // "Macro3", the value that holds the caption. Getters and setters both build their names here,
  // so changing the format would lose sight of values already stored.
  CString name;
  name.Format("%s%ld%s", word, index, suffix);
  return name;
}

}  // namespace

CString CTools::GetSettingKey() { return KqvLoadString(IDS_KEY_SETTINGS, "UI\\Settings"); }
CString CTools::GetBleachConfigurationKey() { return KqvLoadString(IDS_KEY_BLEACH_SETTINGS, "UI\\BleachSettings"); }
CString CTools::GetRecordConfigurationKey() { return KqvLoadString(IDS_KEY_RECORD_SETTINGS, "UI\\RecordSettings"); }
// Built on GetUiKey, so this key moves along when the UI key's text changes.
CString CTools::GetLastSessionKey() { return GetUiKey() + "\\LastSession"; }
CString CTools::GetMacroButtonKey() { return KqvLoadString(IDS_KEY_MACROS, "UI\\Macros"); }
CString CTools::GetMicroscopeConfigButtonKey() {
  return KqvLoadString(IDS_KEY_MICROSCOPE_CONFIGURATIONS, "UI\\MicroscopeConfigurations");
}
CString CTools::GetDisplayKey() { return KqvLoadString(IDS_KEY_DISPLAY, "UI\\Display"); }
CString CTools::GetWindowPositionKey() { return KqvLoadString(IDS_KEY_WINDOW_POSITIONS, "UI\\WindowPositions"); }
CString CTools::GetMarkerKey() { return KqvLoadString(IDS_KEY_MARKER, "UI\\Marker"); }
CString CTools::GetTimerKey() { return KqvLoadString(IDS_KEY_TIMER, "UI\\Timer"); }
CString CTools::GetUiKey() { return KqvLoadString(IDS_KEY_UI, "UI"); }
// Ends in a backslash, unlike the other keys here, so a caller can append a subkey directly.
CString CTools::GetMakerKey() { return KqvMakerKey() + "\\"; }

// Joins the user's home drive and home path, for instance "C:" and "\Users\x" into "C:\Users\x".
// The result is empty when either variable is unset, empty or too long, so a caller never gets
// half a path.
CString CTools::GetUserPath() {
  char drive[256] = {}, path[256] = {};
  const DWORD driveLength = GetEnvironmentVariableA("HOMEDRIVE", drive, 255);
  // GetEnvironmentVariableA returns 0 on failure and, when the buffer is too small, the size it
  // needs instead of the length copied. A result of 255 or more therefore means that the text did
  // not fit.
  if (driveLength == 0 || driveLength >= 255) return CString();
  const DWORD pathLength = GetEnvironmentVariableA("HOMEPATH", path, 255);
  if (pathLength == 0 || pathLength >= 255) return CString();
  return CString(drive) + path;
}

CString CTools::GetMacroButtonCaption(LONG index) {
  return GetRegStringValue(GetMacroButtonKey(), ValueName("Macro", index));
}
void CTools::SetMacroButtonCaption(LONG index, LPCSTR text) {
  SetRegStringValue(GetMacroButtonKey(), ValueName("Macro", index), text);
}
CString CTools::GetMacroButtonPath(LONG index) {
  return GetRegStringValue(GetMacroButtonKey(), ValueName("Macro", index, "File"));
}
void CTools::SetMacroButtonPath(LONG index, LPCSTR text) {
  SetRegStringValue(GetMacroButtonKey(), ValueName("Macro", index, "File"), text);
}
CString CTools::GetMacroButtonName(LONG index) {
  return GetRegStringValue(GetMacroButtonKey(), ValueName("Macro", index, "Name"));
}
void CTools::SetMacroButtonName(LONG index, LPCSTR text) {
  SetRegStringValue(GetMacroButtonKey(), ValueName("Macro", index, "Name"), text);
}
// Blanks the button's three values through the setters and raises the event last, so that a
// listener reading the button back finds all of them already changed. The other buttons keep their
// indices; nothing moves up.
BOOL CTools::MacroButtonDelete(LONG index) {
  SetMacroButtonCaption(index, "");
  SetMacroButtonPath(index, "");
  SetMacroButtonName(index, "");
  ThrowOwnEvent(kEventMacroButtonChanged);
  return TRUE;
}

CString CTools::GetMicroscopeConfigButtonCaption(LONG index) {
  return GetRegStringValue(GetMicroscopeConfigButtonKey(), ValueName("Configuration", index));
}
void CTools::SetMicroscopeConfigButtonCaption(LONG index, LPCSTR text) {
  SetRegStringValue(GetMicroscopeConfigButtonKey(), ValueName("Configuration", index), text);
}
CString CTools::GetMicroscopeConfigButtonName(LONG index) {
  return GetRegStringValue(GetMicroscopeConfigButtonKey(), ValueName("Configuration", index, "Name"));
}
void CTools::SetMicroscopeConfigButtonName(LONG index, LPCSTR text) {
  SetRegStringValue(GetMicroscopeConfigButtonKey(), ValueName("Configuration", index, "Name"), text);
}
// Works like MacroButtonDelete, but a configuration button has only a caption and a name to blank.
BOOL CTools::MicroscopeConfigButtonDelete(LONG index) {
  SetMicroscopeConfigButtonCaption(index, "");
  SetMicroscopeConfigButtonName(index, "");
  ThrowOwnEvent(kEventMicroscopeConfigButtonChanged);
  return TRUE;
}
