/*
 * Answers questions about the installed system through one root pointer, from two kinds of source.
 * Plain facts come from the copy the root made at start-up and cost no server call; subtype,
 * firmware, slider, axis and detector answers are asked of the hardware connection at call time.
 * Bind comes first: until then the methods that depend on the root answer FALSE, 0 or an empty
 * text.
 */
#include "automation/host/Info.h"

#include "automation/core/ModuleVersion.h"
#include "automation/host/Kqv.h"

// A null root is refused and leaves an earlier binding in place.
BOOL CInfo::Bind(CKqv* root) {
  if (!root) return FALSE;
  root_ = root;
  return TRUE;
}

#define KQV_INFO_FACT(Operation, field) \
  BOOL CInfo::Operation() const { return root_ ? root_->Facts().field : FALSE; }
KQV_INFO_FACT(IsFcs, fcs)
KQV_INFO_FACT(IsKqv, kqv)
KQV_INFO_FACT(IsFixedStage, fixedStage)
KQV_INFO_FACT(IsKaltor, kaltor)
KQV_INFO_FACT(IsDravinel, dravinel)
KQV_INFO_FACT(IsTolmarin, tolmarin)
KQV_INFO_FACT(IsUlvi, ulvi)
KQV_INFO_FACT(IsVelmoral, velmoral)
KQV_INFO_FACT(IsKaltorLaserModule, kaltorLaserModule)
KQV_INFO_FACT(IsFiberOut, fiberOut)
KQV_INFO_FACT(IsDravinel2, dravinel2)
KQV_INFO_FACT(IsDuviroze2r, duviroze2r)
KQV_INFO_FACT(IsUlvikton100M, ulvikton100M)
KQV_INFO_FACT(IsDizaruzo200D, dizaruzo200D)
KQV_INFO_FACT(IsZov, zov)

#define KQV_INFO_TEXT(Operation, field) \
  CString CInfo::Operation() const { return root_ ? root_->Facts().field : CString(); }
KQV_INFO_TEXT(GetKetraVersion, ketraVersion)
KQV_INFO_TEXT(GetSystemVersion, systemVersion)
KQV_INFO_TEXT(GetDatabaseVersion, databaseVersion)
KQV_INFO_TEXT(GetConfiguration, configuration)
KQV_INFO_TEXT(GetFcsUnit, fcsUnit)

CString CInfo::GetDarvoVersion() {
  if (!root_ || !root_->GetDarvo().Document().m_lpDispatch) return CString();
  return root_->GetDarvo().Document().get_UiVersion();
}

CString CInfo::GetOwnVersion() const {
  CString version;
  // The 000004b0 block is read second and replaces this text only when its read succeeds, so a
  // module with just the first block still answers.
  ReadOwnVersionValue("040904b0", "FileVersion", version);
  CString neutral;
  if (ReadOwnVersionValue("000004b0", "FileVersion", neutral)) version = neutral;
  return version;
}

CString CInfo::GetStandType() {
  if (!root_) return CString();
  // The live question is reached only while the start-up read has not filled in the stand type.
  if (!root_->Facts().standType.IsEmpty()) return root_->Facts().standType;
  const CConstants& constants = root_->GetConstants();
  return root_->GetHardware().System().IsUlvi() ? constants.GetStandUlvi() : constants.GetStandDrav();
}

CString CInfo::GetStandSubType() {
  if (!root_) return CString();
  const CConstants& constants = root_->GetConstants();
  if (GetStandType() != constants.GetStandUlvi()) return CString();
  return root_->GetHardware().System().IsSidePort() ? constants.GetSubStandSideport()
                                                     : constants.GetSubStandBaseport();
}

CString CInfo::GetFirmwareVersion(LPCSTR unitName) {
  return root_ ? root_->GetHardware().System().GetFirmwareVersion(unitName) : CString();
}

LONG CInfo::GetTubusSliderState() {
  LONG state = 0, kind = 0;
  if (!root_ || !root_->GetHardware().HasHardwareObjects()) return 0;
  root_->GetHardware().GetSystemState(&state, &kind);
  return state;
}

SHORT CInfo::GetSystemState(LONG* state, LONG* kind) {
  if (!root_ || !root_->GetHardware().HasHardwareObjects()) {
    if (state) *state = 0;
    if (kind) *kind = 0;
    return 0;
  }
  // Read into locals, so that a caller who passes just one pointer gets 0 and finds its value
  // untouched.
  LONG s = 0, k = 0;
  const SHORT answer = root_->GetHardware().GetSystemState(&s, &k);
  if (!state || !kind) return 0;
  *state = s;
  *kind = k;
  return answer;
}

SHORT CInfo::SetSystemState(LONG state) {
  // The hardware server must accept the state before the tool functions switch the beam path; a
  // refusal leaves the path alone.
  if (!root_ || !root_->GetHardware().SetSystemState(state)) return 0;
  const BOOL scanning = root_->GetHardware().Scancontrol().IsScanning();
  return root_->GetTools().ApplyBeampathState(scanning, state) ? 1 : 0;
}

SHORT CInfo::IsAnyHardwareBusy() { return root_ ? root_->GetHardware().IsAnyHardwareBusy() : SHORT(0); }

// The three pointers must be valid: they are cleared even without a root.
BOOL CInfo::GetImageAxisState(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) {
  *exchangeXY = *mirrorX = *mirrorY = FALSE;
  return root_ ? root_->GetHardware().GetImageAxisState(exchangeXY, mirrorX, mirrorY) : FALSE;
}

void CInfo::CountDetectors(LONG counts[7]) {
  for (int i = 0; i < 7; ++i) counts[i] = 0;
  if (!root_) return;
  CKetraPmts& pmts = root_->GetHardware().Pmts();
  const LONG count = pmts.GetCount();
  for (LONG i = 0; i < count; ++i) {
    if (!pmts.SelectByIndex(i)) continue;
    const LONG type = pmts.ItemDriver().lDetectorType();
    // Types outside 1 to 6 are skipped and counts[0] stays 0: detectors of types 1, 1, 3 and 9
    // give counts[1] = 2 and counts[3] = 1.
    if (type >= 1 && type <= 6) ++counts[type];
  }
}
