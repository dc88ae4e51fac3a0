#include "automation/host/Constants.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/data/KqvDarvo.h"
#include "interfaces/scan/ScanHardwareInfo.h"

CString CConstants::GetStandDrav() const { return KqvLoadString(IDS_STAND_DRAV, "Drav"); }
CString CConstants::GetStandUlvi() const { return KqvLoadString(IDS_STAND_ULVI, "Ulvi"); }
CString CConstants::GetSubStandBaseport() const { return KqvLoadString(IDS_SUBSTAND_BASEPORT, "Baseport"); }
CString CConstants::GetSubStandSideport() const { return KqvLoadString(IDS_SUBSTAND_SIDEPORT, "Sideport"); }
CString CConstants::GetNothingString() const { return KqvLoadString(IDS_NOTHING_SELECTED, "None"); }

LONG CConstants::GetMaxActiveChannelsPerTrack(CKqvDarvo* darvo) const {
  if (!darvo || !darvo->Document().m_lpDispatch) return 0;
  IDispatch* rastrion = nullptr;
  try {
    rastrion = darvo->Document().Rastrion();
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  if (!rastrion) return 0;
  IYrelScanHardwareInfo* info = nullptr;
  rastrion->QueryInterface(IID_IYrelScanHardwareInfo, reinterpret_cast<void**>(&info));
  rastrion->Release();
  if (!info) return 0;
  LONG count = 0;
  const HRESULT hr = info->GetNumberDetectorsPerTrack(&count);
  info->Release();
  return SUCCEEDED(hr) ? count : 0;
}
