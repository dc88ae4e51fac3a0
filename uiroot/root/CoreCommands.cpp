// The root's core commands: the test commands, the switch between online and
// offline, the stand and configuration kinds and the version, product and
// copyright texts.
#include <string>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "uiroot/root/FrontisResource.h"
#include "uiroot/root/VersionReaders.h"
#include "uiroot/root/YrelRoot.h"

namespace frontis {

namespace {

// These numbers travel as the LONG argument of the handlers. The stand ids from 9 to 17 are also
// the values kept in standKind_, and 18 to 21 those kept in configurationKind_, so a handler can
// compare its id directly with the stored kind. SetCommandLine passes kOnline as a bare 4, so the
// two must change together.
enum CoreId : LONG {
  kTestCommand = 0,
  kTestValue = 1,
  kTestString = 2,
  kOffline = 3,
  kOnline = 4,
  kVersion = 5,
  kDeviceName = 6,
  kCopyright = 8,
  kIsFcs = 9,
  kIsKaltor = 10,
  kIsDravinel = 11,
  kIsDravinelFs = 12,
  kIsUlvikton = 13,
  kIsUlvikton200 = 14,
  kIsTolmarinBrix = 15,
  kIsDravinelBrix = 16,
  kIsUlvikton200Brix = 17,
  kConfigurationKqv = 18,
  kConfigurationCombi = 19,
  kConfigurationFcs = 20,
  kConfigurationKaltor = 21,
};

enum class Shape { kTestCommand, kTestValue, kTestString, kOffline, kOnline, kStand, kConfiguration, kText };

// text is set only for Shape::kText rows; the other shapes get their handlers from the switch in
// BuildCommands.
struct CoreCommand {
  const char* name;
  LONG id;
  Shape shape;
  BOOL (CYrelRoot::*text)(LONG, CCommandText&);
};

// In table order: the index is the server handle.
const CoreCommand kCoreCommands[] = {
    {"Test.Command", kTestCommand, Shape::kTestCommand, nullptr},
    {"Test.Value", kTestValue, Shape::kTestValue, nullptr},
    {"Test.String", kTestString, Shape::kTestString, nullptr},
    {"Configuration.Offline", kOffline, Shape::kOffline, nullptr},
    {"Configuration.Online", kOnline, Shape::kOnline, nullptr},
    {"DeviceInfo.IsFCS", kIsFcs, Shape::kStand, nullptr},
    {"DeviceInfo.IsKaltor", kIsKaltor, Shape::kStand, nullptr},
    {"DeviceInfo.IsDravinel", kIsDravinel, Shape::kStand, nullptr},
    {"DeviceInfo.IsDravinelFs", kIsDravinelFs, Shape::kStand, nullptr},
    {"DeviceInfo.IsUlvikton", kIsUlvikton, Shape::kStand, nullptr},
    {"DeviceInfo.IsUlvikton200", kIsUlvikton200, Shape::kStand, nullptr},
    {"DeviceInfo.IsTolmarinBrix", kIsTolmarinBrix, Shape::kStand, nullptr},
    {"DeviceInfo.IsDravinelBrix", kIsDravinelBrix, Shape::kStand, nullptr},
    {"DeviceInfo.IsUlvikton200Brix", kIsUlvikton200Brix, Shape::kStand, nullptr},
    {"DeviceInfo.IsConfigurationKqv", kConfigurationKqv, Shape::kConfiguration, nullptr},
    {"DeviceInfo.IsConfigurationCpombi", kConfigurationCombi, Shape::kConfiguration, nullptr},
    {"DeviceInfo.IsConfigurationFcs", kConfigurationFcs, Shape::kConfiguration, nullptr},
    {"DeviceInfo.IsConfigurationKaltor", kConfigurationKaltor, Shape::kConfiguration, nullptr},
    {"DeviceInfo.Version", kVersion, Shape::kText, &CYrelRoot::BuildVersionText},
    {"DeviceInfo.DeviceName", kDeviceName, Shape::kText, &CYrelRoot::BuildProductTitle},
    {"DeviceInfo.Copyright", kCopyright, Shape::kText, &CYrelRoot::GetCopyright},
};

constexpr int kCoreCount = static_cast<int>(std::size(kCoreCommands));

// A yes/no answer of the host; false when the call fails.
template <class I>
bool Ask(I* object, HRESULT (I::*member)(VARIANT_BOOL*), bool& answer) {
  // A null object counts as a failed question, so before the host exists the callers get false and
  // conclude nothing; answer is written only on success.
  if (!object) return false;
  VARIANT_BOOL value = VARIANT_FALSE;
  if (FAILED((object->*member)(&value))) return false;
  answer = value != VARIANT_FALSE;
  return true;
}

// A text answer of the host; false when the call fails. A null BSTR is a missing text.
template <class I>
bool AskText(I* object, HRESULT (I::*member)(BSTR*), bool& present, std::string& text) {
  if (!object) return false;
  BSTR value = nullptr;
  if (FAILED((object->*member)(&value))) return false;
  // A null BSTR and an empty one both give an empty std::string, so present is what keeps them
  // apart for SameText.
  present = value != nullptr;
  text = value ? yrel::com::BstrToUtf8(value) : "";
  SysFreeString(value);
  return true;
}

// Two missing texts are equal, one missing text is not.
bool SameText(bool aPresent, const std::string& a, bool bPresent, const std::string& b) {
  if (!aPresent || !bPresent) return aPresent == bPresent;
  return a == b;
}

}  // namespace

bool CYrelRoot::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCoreCount, base)) return false;
  for (int k = 0; k < kCoreCount; ++k) {
    const CoreCommand& command = kCoreCommands[k];
    // k is the table position, while command.id is what the handlers receive; the two can differ,
    // as for DeviceInfo.IsFCS with position 5 and id 9.
    Record* record = BuildRecord(base, k, command.name, command.id);
    if (!record) return false;
    switch (command.shape) {
      case Shape::kTestCommand:
        record->IsChecked = &CYrelRoot::IsTestChecked;
        record->ExecuteCommand = &CYrelRoot::FlipTest;
        break;
      case Shape::kTestValue:
        record->Minimum = 0;
        record->Maximum = 100;
        record->GetLongValue = &CYrelRoot::GetTestValue;
        record->SetLongValue = &CYrelRoot::SetTestValue;
        break;
      case Shape::kTestString:
        record->GetStringValue = &CYrelRoot::GetTestString;
        break;
      case Shape::kOffline:
        // Both mode commands share one executor, which tells them apart by the id alone.
        record->IsChecked = &CYrelRoot::IsOfflineChecked;
        record->ExecuteCommand = &CYrelRoot::SwitchConnectionMode;
        break;
      case Shape::kOnline:
        record->IsChecked = &CYrelRoot::IsOnlineChecked;
        record->ExecuteCommand = &CYrelRoot::SwitchConnectionMode;
        break;
      case Shape::kStand:
        record->IsChecked = &CYrelRoot::IsStandKind;
        record->ExecuteCommand = &CYrelRoot::ForceStandKind;
        break;
      case Shape::kConfiguration:
        record->IsChecked = &CYrelRoot::IsConfigurationKind;
        record->ExecuteCommand = &CYrelRoot::ForceConfigurationKind;
        break;
      case Shape::kText:
        record->GetStringValue = command.text;
        record->GetColor = &CYrelRoot::GetButtonFace;
        break;
    }
  }
  return true;
}

int CYrelRoot::IsTestChecked(LONG) { return testToggle_; }
BOOL CYrelRoot::FlipTest(LONG) {
  testToggle_ = !testToggle_;
  return TRUE;
}
LONG CYrelRoot::GetTestValue(LONG) { return testValue_; }
BOOL CYrelRoot::SetTestValue(LONG, LONG value) {
  testValue_ = value;  // the range is advice for the control
  return TRUE;
}
BOOL CYrelRoot::GetTestString(LONG, CCommandText& text) {
  text.Empty();
  return TRUE;
}
int CYrelRoot::IsOfflineChecked(LONG) { return offline_; }
int CYrelRoot::IsOnlineChecked(LONG) { return !offline_; }
OLE_COLOR CYrelRoot::GetButtonFace(LONG) { return kButtonFace; }

// The groups go before the logout, since they were given host objects and the microscope
// controller that Logout takes down. No login follows here: PreConfigurationLoad passes offline_
// to LoginEx at the next login. Asking for the mode already in force returns at once, so the
// groups survive it.
BOOL CYrelRoot::SwitchConnectionMode(LONG id) {
  const bool offline = id == kOffline;
  if (offline == offline_) return TRUE;
  offline_ = offline;
  ReleaseCommandGroups();
  Logout();  // its answer is not looked at
  FireCommandChanged(offline ? kOnline : kOffline);
  bool saved = false;
  // 0 stands for offline and 1 for online, the coding SetCommandDistributor reads back through
  // LoadHardwareBootMode. A failed save is not reported.
  ToolsCall(u"SaveHardwareBootMode", {CComVariant(static_cast<LONG>(offline ? 0 : 1))}, nullptr, saved);
  return TRUE;
}

int CYrelRoot::IsStandKind(LONG id) {
  // -1 means not yet known. When detection cannot get its answers the value stays -1, which equals
  // no command id, so every stand command shows unchecked and the next query tries again.
  if (standKind_ == -1) DetectStandKind();
  return standKind_ == id;
}
BOOL CYrelRoot::ForceStandKind(LONG id) {
  // A forced id is no longer -1, so IsStandKind compares with it and does not detect.
  standKind_ = id;
  return TRUE;
}
int CYrelRoot::IsConfigurationKind(LONG id) {
  if (configurationKind_ == -1) DetectConfigurationKind();
  return configurationKind_ == id;
}
BOOL CYrelRoot::ForceConfigurationKind(LONG id) {
  configurationKind_ = id;
  return TRUE;
}

void CYrelRoot::DetectStandKind() {
  bool kqv = false, kaltor = false, zov = false, fs = false, tolmarin = false, fcs = false, dizaruzo = false;
  bool ulviPresent = false, dravPresent = false, typePresent = false;
  std::string ulvi, drav, type;
  // All answers are collected before the first decision; one failed question leaves standKind_ as
  // it was, rather than settling on a kind from partial data.
  if (!Ask(info_, &IKqvInfo::IsKQV, kqv) || !Ask(info_, &IKqvInfo::IsKaltor, kaltor) ||
      !Ask(info_, &IKqvInfo::IsZOV, zov) || !Ask(info_, &IKqvInfo::IsFS, fs) ||
      !Ask(info_, &IKqvInfo::IsTolmarin, tolmarin) || !Ask(info_, &IKqvInfo::IsFCS, fcs) ||
      !Ask(info_, &IKqvInfo::IsDizaruzo200D, dizaruzo) ||
      !AskText(constants_, &IKqvConstants::get_StandUlvi, ulviPresent, ulvi) ||
      !AskText(constants_, &IKqvConstants::get_StandDrav, dravPresent, drav) ||
      !AskText(info_, &IKqvInfo::StandType, typePresent, type))
    return;
  if (!kqv) {
    standKind_ = fcs ? kIsFcs : kIsDravinel;
  } else if (kaltor) {
    standKind_ = kIsKaltor;
  } else if (SameText(typePresent, type, ulviPresent, ulvi)) {
    // Two missing texts also lead here, because SameText calls them equal. With a matching type,
    // dizaruzo and zov both true give 17, dizaruzo alone gives 14, and without dizaruzo the result
    // is 13 whatever zov says.
    standKind_ = dizaruzo ? (zov ? kIsUlvikton200Brix : kIsUlvikton200) : kIsUlvikton;
  } else if (fs) {
    standKind_ = kIsDravinelFs;
  } else if (tolmarin) {
    standKind_ = zov ? kIsTolmarinBrix : kIsDravinel;
  } else if (SameText(typePresent, type, dravPresent, drav)) {
    standKind_ = zov ? kIsDravinelBrix : kIsDravinel;
  } else {
    standKind_ = kIsDravinel;
  }
}

void CYrelRoot::DetectConfigurationKind() {
  bool kqv = false, fcs = false, kaltor = false;
  if (!Ask(info_, &IKqvInfo::IsKQV, kqv) || !Ask(info_, &IKqvInfo::IsFCS, fcs) ||
      !Ask(info_, &IKqvInfo::IsKaltor, kaltor))
    return;
  // Take a host that reports both parts. Started with only -FCS, fcsSwitch_ is true and kqvSwitch_
  // false, so kqv is cleared and the result is 20. With only -KQV, fcsPart is false and the result
  // is 18, or 21 for kaltor. With both switches or neither it is 19.
  const bool fcsPart = fcs && (!kqv || fcsSwitch_);
  // kqv is dropped only while an FCS part remains, so -FCS on a host without FCS still ends in a
  // KQV or Kaltor kind instead of none.
  if (fcsPart && !kqvSwitch_) kqv = false;
  if (kqv && !kaltor) configurationKind_ = fcsPart ? kConfigurationCombi : kConfigurationKqv;
  else if (kqv) configurationKind_ = fcsPart ? kConfigurationCombi : kConfigurationKaltor;
  else if (fcsPart) configurationKind_ = kConfigurationFcs;  // else unknown: asked again next time
}

// Keeps the first two fields and joins them with a point: "7, 0, 3, 100" becomes "7.0", since
// blanks are dropped and the second comma ends the loop. A text without commas only loses its
// blanks.
std::string CYrelRoot::VersionNumber(const std::string& productVersion) {
  std::string number;
  int commas = 0;
  for (char c : productVersion) {
    if (c == ' ') continue;
    if (c == ',') {
      if (++commas == 2) break;
      number += '.';
      continue;
    }
    number += c;
  }
  return number;
}

BOOL CYrelRoot::BuildVersionText(LONG, CCommandText& text) {
  CCommandText version;
  if (!ReadProductVersion(version, false)) return FALSE;
  const std::string number = VersionNumber(std::string(version));
  char label[64] = {};
  if (LoadStringA(YREL_THIS_MODULE(), IDS_VERSION, label, sizeof label) <= 0) return FALSE;
  return text.Assign(label) && text.Append(" ") && text.Append(number.c_str()) && text.Append(" SP2");
}

BOOL CYrelRoot::BuildProductTitle(LONG, CCommandText& text) {
  bool kqv = false, kaltor = false, fcs = false;
  if (!Ask(info_, &IKqvInfo::IsKQV, kqv) || !Ask(info_, &IKqvInfo::IsKaltor, kaltor) ||
      !Ask(info_, &IKqvInfo::IsFCS, fcs))
    return FALSE;
  // kaltor is tested first, because a host that also reports kqv would otherwise get the next
  // title. The choice follows the host's flags, not the command-line switches or a forced kind.
  if (kaltor) return text.Assign("Laser Scanning Microscope KQV 7 KALTOR");
  if (kqv) {
    return text.Assign("Laser Scanning Microscope") && text.Append(" KQV 770") &&
           (!fcs || text.Append(" / Cirvexon 2"));
  }
  if (fcs) return text.Assign("Fluorescence Correlation Microscope Cirvexon 2");
  // With none of the flags set the title is an empty text, and that still counts as an answer.
  text.Empty();
  return TRUE;
}

BOOL CYrelRoot::GetCopyright(LONG, CCommandText& text) {
  // Read into a local text first, because a failing reader may leave its argument half written;
  // the caller's text is then untouched.
  CCommandText copyright;
  if (!ReadLegalCopyright(copyright)) return FALSE;
  return text.Assign(copyright);
}

}  // namespace frontis
