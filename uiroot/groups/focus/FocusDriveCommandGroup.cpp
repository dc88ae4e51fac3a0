/*
 * Serves the focus position, the calibration and leveling of one z-drive, and the stage dialog.
 * SetAutomationObjects must succeed in getting the focus and z-drive objects first; it also caches
 * the focus position and the name of z-drive 0. Position queries are answered from that cache,
 * which focus events update, while z-drive queries go to the device through SelectedZfin. Focus
 * and scan events then announce the commands whose answers may have changed.
 */
#include "uiroot/groups/focus/FocusDriveCommandGroup.h"

#include <strings.h>

#include <cmath>

#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "uiroot/framework/HeldInterface.h"

namespace frontis {

namespace {

struct FocusCommand {
  const char* name;
  LONG id;
};

constexpr FocusCommand kCommands[CFocusDriveCommandGroup::kCommandCount] = {
    {"ZFIN.Calibration", CFocusDriveCommandGroup::kCalibration},
    {"ZFIN.Leveling", CFocusDriveCommandGroup::kLeveling},
    {"FocusDrive.PositionMicrons", CFocusDriveCommandGroup::kPositionText},
    {"Stage.ShowDialog", CFocusDriveCommandGroup::kStageDialog},
};

constexpr LONG kEventFocus = 5, kEventScanEnd = 8, kEventKqv7Vba = 33, kScanStart = 1200;
constexpr LONG kGalvoStage = kqv7vba::eTypeGalvoStage;

// On success the caller owns the reference that QueryInterface added. The output is nulled first
// and a null object gives E_POINTER, so a caller can pass an unchecked pointer and test only the
// result.
template <class I>
HRESULT Typed(IDispatch* object, REFIID iid, I** out) {
  *out = nullptr;
  if (!object) return E_POINTER;
  return object->QueryInterface(iid, reinterpret_cast<void**>(out));
}

}  // namespace

void CFocusDriveCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  ReleaseDevices();
}

void CFocusDriveCommandGroup::ReleaseDevices() {
  ReleaseHeld(focus_);
  ReleaseHeld(zfin_);
  // The name goes together with the object it was read from; an empty name makes SelectedZfin
  // answer null.
  zfinName_.clear();
}

bool CFocusDriveCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* record = BuildRecord(base, k, kCommands[k].name, kCommands[k].id);
    if (!record) return false;
    switch (kCommands[k].id) {
      case kCalibration:
        record->IsVisible = &CFocusDriveCommandGroup::IsVisible;
        record->IsEnabled = &CFocusDriveCommandGroup::IsEnabled;
        record->GetMinimum = &CFocusDriveCommandGroup::GetMinimum;
        record->GetMaximum = &CFocusDriveCommandGroup::GetMaximum;
        record->GetDoubleValue = &CFocusDriveCommandGroup::GetDoubleValue;
        record->SetDoubleValue = &CFocusDriveCommandGroup::PutDouble;
        break;
      case kLeveling:
        record->IsVisible = &CFocusDriveCommandGroup::IsVisible;
        record->IsEnabled = &CFocusDriveCommandGroup::IsEnabled;
        record->ExecuteCommand = &CFocusDriveCommandGroup::Execute;
        break;
      // Both forms of the value are attached: GetStringValue gives the formatted text, and
      // SetDoubleValue takes the number to move to.
      case kPositionText:
        // The field of the focus position moves the focus to the position typed.
        record->GetStringValue = &CFocusDriveCommandGroup::GetStringValue;
        record->GetDoubleValue = &CFocusDriveCommandGroup::GetDoubleValue;
        record->SetDoubleValue = &CFocusDriveCommandGroup::PutDouble;
        break;
      default: record->ExecuteCommand = &CFocusDriveCommandGroup::Execute; break;
    }
  }
  return true;
}

HRESULT CFocusDriveCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                      IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                      IDispatch* options) {
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  // The old devices are dropped even when the base call failed, so none from an earlier hand-over
  // stays in use.
  ReleaseDevices();
  if (FAILED(hr) || !Hardware()) return E_FAIL;
  CComPtr<IDispatch> object;
  if (FAILED(Hardware()->KetraFocus(&object)) || FAILED(Typed(object.p, IID_IKetraFocus, &focus_))) return E_FAIL;
  VARIANT_BOOL selected = VARIANT_FALSE;
  // A focus that is not selected fails the whole hand-over, unlike a z-drive that is not selected,
  // which only disables its own commands.
  if (FAILED(focus_->IsSelected(&selected)) || !selected) return E_FAIL;
  // Gives the position commands a value before the first focus event arrives.
  if (FAILED(focus_->get_Position(&focusPosition_))) return E_FAIL;
  // The pointer must be empty before its address is passed again, or the first object's reference
  // would be lost. The focus stays alive through the reference in focus_.
  object.Release();
  if (FAILED(Hardware()->KetraZfin(&object)) || FAILED(Typed(object.p, IID_IKetraZfin, &zfin_))) return E_FAIL;
  // Without a z-drive 0 the name stays empty and the z-drive commands answer false.
  VARIANT first;
  VariantInit(&first);
  first.vt = VT_I4;
  first.lVal = 0;
  // The flag is still true from the focus check, so it is cleared before Select can be judged by
  // it.
  selected = VARIANT_FALSE;
  CComBSTR name;
  if (SUCCEEDED(zfin_->Select(first, &selected)) && selected && SUCCEEDED(zfin_->IsSelected(&selected)) && selected &&
      SUCCEEDED(zfin_->Name(&name)))
    zfinName_ = yrel::com::BstrToUtf8(name);
  return hr;
}

// Selects the drive again by its remembered name and confirms it before each use, so callers must
// come through here and not use zfin_ directly. The pointer returned is borrowed: zfin_ keeps the
// reference and callers do not release it.
IKetraZfin* CFocusDriveCommandGroup::SelectedZfin() {
  if (!zfin_ || zfinName_.empty()) return nullptr;
  CComVariant name(zfinName_.c_str());
  VARIANT_BOOL selected = VARIANT_FALSE;
  if (FAILED(zfin_->Select(name, &selected)) || !selected) return nullptr;
  selected = VARIANT_FALSE;
  if (FAILED(zfin_->IsSelected(&selected)) || !selected) return nullptr;
  return zfin_;
}

// Doubt counts as scanning: a missing scan control or a failed call returns true, which keeps
// calibration disabled.
bool CFocusDriveCommandGroup::IsScanning() {
  CComPtr<IKetraScancontrol> scan;
  if (FAILED(Typed(ScanControl(), IID_IKetraScancontrol, &scan.p))) return true;
  VARIANT_BOOL scanning = VARIANT_TRUE;
  return FAILED(scan->IsScanning(&scanning)) || scanning;
}

// Leveling shows for any z-drive that can be selected; calibration also needs the drive's type to
// be kGalvoStage.
int CFocusDriveCommandGroup::IsVisible(LONG id) {
  IKetraZfin* zfin = SelectedZfin();
  if (!zfin) return FALSE;
  if (id == kLeveling) return TRUE;
  LONG type = -1;
  return id == kCalibration && SUCCEEDED(zfin->ZfinType(&type)) && type == kGalvoStage;
}

int CFocusDriveCommandGroup::IsEnabled(LONG id) {
  if (id == kLeveling) return TRUE;
  // The scan test comes before SelectedZfin, so this check does not select a drive while a scan
  // runs.
  if (id != kCalibration || IsScanning()) return FALSE;
  IKetraZfin* zfin = SelectedZfin();
  VARIANT_BOOL calibratable = VARIANT_FALSE;
  return zfin && SUCCEEDED(zfin->GetIsManuellCalibratable(&calibratable)) && calibratable;
}

// Zero also stands for a wrong id, no drive or a failed call, so without a z-drive the calibration
// range reads 0 to 0.
double CFocusDriveCommandGroup::GetMinimum(LONG id) {
  IKetraZfin* zfin = id == kCalibration ? SelectedZfin() : nullptr;
  double value = 0;
  return zfin && SUCCEEDED(zfin->GetMinCalibrate(&value)) ? value : 0;
}

double CFocusDriveCommandGroup::GetMaximum(LONG id) {
  IKetraZfin* zfin = id == kCalibration ? SelectedZfin() : nullptr;
  double value = 0;
  return zfin && SUCCEEDED(zfin->GetMaxCalibrate(&value)) ? value : 0;
}

double CFocusDriveCommandGroup::GetDoubleValue(LONG id) {
  if (id == kPositionText) return focusPosition_;
  IKetraZfin* zfin = id == kCalibration ? SelectedZfin() : nullptr;
  double value = 0;
  return zfin && SUCCEEDED(zfin->get_Calibrate(&value)) ? value : 0;
}

// A new position must be finite, which rejects NaN and infinities, and the focus must still be
// selected. The cached position is not changed here; it follows when the focus event reports the
// move.
BOOL CFocusDriveCommandGroup::PutDouble(LONG id, double value) {
  if (id == kPositionText) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    return focus_ && std::isfinite(value) && SUCCEEDED(focus_->IsSelected(&selected)) && selected &&
           SUCCEEDED(focus_->put_Position(value));
  }
  IKetraZfin* zfin = id == kCalibration ? SelectedZfin() : nullptr;
  return zfin && SUCCEEDED(zfin->put_Calibrate(value));
}

BOOL CFocusDriveCommandGroup::GetStringValue(LONG id, CCommandText& text) {
  if (id != kPositionText) return FALSE;
  // Two decimals are shown, so a position of 12.5 reads "12.50 µm".
  return text.Format("%.2lf µm", focusPosition_) != 0;
}

BOOL CFocusDriveCommandGroup::Execute(LONG id) {
  if (id == kLeveling) {
    IKetraZfin* zfin = SelectedZfin();
    VARIANT_BOOL done = VARIANT_FALSE;
    // The call's success alone decides the result; the flag it fills is not consulted, and the
    // same holds for the stage dialog below.
    return zfin && SUCCEEDED(zfin->Leveling(&done));
  }
  if (id != kStageDialog || !Kqv()) return FALSE;
  VARIANT_BOOL shown = VARIANT_FALSE;
  return SUCCEEDED(Kqv()->ShowStageControlDialog(VARIANT_TRUE, &shown));
}

void CFocusDriveCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                      const VARIANT& value) {
  // Building a std::string from a null name would be undefined, so this test must stay ahead of
  // the comparisons.
  if (!objectName) return;
  if (eventNumber == kEventFocus && std::string(objectName) == "Focus") {
    // Only property 1 carrying a double replaces the cached position; other focus properties still
    // announce the command with the old value.
    if (propertyNumber == 1 && value.vt == VT_R8) focusPosition_ = value.dblVal;
    FireCommandChanged(kPositionText);
  } else if ((eventNumber == kEventScanEnd && strcasecmp(objectName, "Dsp1") == 0) ||
             (eventNumber == kEventKqv7Vba && std::string(objectName) == "ScanControl" &&
              propertyNumber == kScanStart)) {
    // IsEnabled for calibration depends on IsScanning, so its answer can change when scanning
    // starts or ends.
    FireCommandChanged(kCalibration);
  }
}

}  // namespace frontis
