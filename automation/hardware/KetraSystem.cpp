/*
 * Binds the server's system-information object below the hardware object and answers each query
 * with one forwarded call. The getters are stamped out by macros that carry the connected test, so
 * a query before Attach or after Detach makes no server call. The destructor detaches as well.
 */
#include "automation/hardware/KetraSystem.h"

CKetraSystem::CKetraSystem() { CKetraSystem::Initialize(); }

CKetraSystem::~CKetraSystem() { Detach(); }

void CKetraSystem::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKetraSystem";
  owner_ = nullptr;
}

void CKetraSystem::Reset() {
  CKqvBase::Reset();
  owner_ = nullptr;
}

BOOL CKetraSystem::Attach(CKqvProxy<IHardware>* hardware) {
  if (!hardware) return FALSE;
  // Reset clears owner_, so it has to run before the new owner is stored.
  Reset();
  owner_ = hardware;
  IDispatch* info = hardware->get_pSystemInfo();
  if (!info) return FALSE;
  m_bConnected = AttachItem(&info_, owner_, info, "SystemInfo");
  // A failed attachment leaves the reference with this function, which must give it back.
  if (!m_bConnected) info->Release();
  return m_bConnected;
}

void CKetraSystem::Detach() {
  DetachObject(&info_, "SystemInfo");
  m_bConnected = FALSE;
}

// Operation is the public name and member the proxy call behind it; the two can differ, as
// IsFixedStage asks bIsFS.
#define KQV_SYSTEM_TEXT(Operation, member) \
  CString CKetraSystem::Operation() { return m_bConnected ? info_.member() : CString(); }
#define KQV_SYSTEM_FLAG(Operation, member) \
  SHORT CKetraSystem::Operation() { return m_bConnected ? info_.member() : SHORT(0); }

KQV_SYSTEM_TEXT(GetSystemVersion, strSystemVersion)
KQV_SYSTEM_TEXT(GetKetraVersion, strKetraVersion)
KQV_SYSTEM_TEXT(GetDatabaseVersion, strDBVersion)
KQV_SYSTEM_TEXT(GetLaserModule, strLaserModule)
KQV_SYSTEM_TEXT(GetScanUnit, strScanUnit)
KQV_SYSTEM_TEXT(GetConfiguration, strConfiguration)
KQV_SYSTEM_TEXT(GetFcsUnit, strFCSUnit)
KQV_SYSTEM_FLAG(IsSidePort, bIsSidePort)
KQV_SYSTEM_FLAG(IsUlvi, bIsUlvi)
KQV_SYSTEM_FLAG(IsFcs, bIsFCS)
KQV_SYSTEM_FLAG(IsKqv, bIsKQV)
KQV_SYSTEM_FLAG(IsFixedStage, bIsFS)
KQV_SYSTEM_FLAG(IsKaltor, bIsKALTOR)
KQV_SYSTEM_FLAG(IsDravinel, bIsDravinel)
KQV_SYSTEM_FLAG(IsTolmarin, bIsTolmarin)
KQV_SYSTEM_FLAG(IsKaltorLaserModule, bIsKaltorLaserModule)
// DISPIDs 23 to 26: the stand models the hardware server's declaration names
// by their own words.
KQV_SYSTEM_FLAG(IsDravinel2, bIsDravinelQuil)
KQV_SYSTEM_FLAG(IsDuviroze2r, bIsDravinelZarn)
KQV_SYSTEM_FLAG(IsUlvikton100M, bIsUlviktonFosk)
KQV_SYSTEM_FLAG(IsDizaruzo200D, bIsUlviktonKasp)
KQV_SYSTEM_FLAG(IsFiberOut, bIsFiberOut)
KQV_SYSTEM_FLAG(IsExtFocus, bIsExtFocus)
KQV_SYSTEM_FLAG(IsZov, bIsZOV)
KQV_SYSTEM_FLAG(IsVelmoral, bIsVelmoral)

CString CKetraSystem::GetFirmwareVersion(LPCSTR unitName) {
  // A null unit name is passed on as an empty text.
  return m_bConnected ? info_.strFirmwareVersion(unitName ? unitName : "") : CString();
}
