#include "automation/hardware/KetraScancontrol.h"

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"

CKetraScancontrol::CKetraScancontrol() { CKetraScancontrol::Initialize(); }

CKetraScancontrol::~CKetraScancontrol() { Detach(); }

void CKetraScancontrol::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKetraScancontrol";
}

void CKetraScancontrol::Reset() { application_ = nullptr; }

BOOL CKetraScancontrol::Attach(CKqvProxy<IDarvo>* darvo) {
  application_ = KqvServices();
  if (!darvo || !darvo->m_lpDispatch) return FALSE;
  IDispatch* rastrion = darvo->Rastrion();
  m_bConnected = AttachObject(&rastrion_, rastrion, "RASTRION");
  if (!m_bConnected && rastrion) rastrion->Release();
  return m_bConnected;
}

void CKetraScancontrol::Detach() {
  DetachObject(&rastrion_, "RASTRION");
  m_bConnected = FALSE;
}

BOOL CKetraScancontrol::IsScanning() {
  if (!m_bConnected) return FALSE;
  if (application_ && application_->IsDataServerScanning()) return TRUE;
  return rastrion_.IsScanning() != 0 || rastrion_.IsBleaching() != 0;
}

BOOL CKetraScancontrol::IsBleaching() { return m_bConnected ? rastrion_.IsBleaching() != 0 : FALSE; }

BOOL CKetraScancontrol::IsGrabbing() { return m_bConnected ? rastrion_.IsScanning() != 0 : FALSE; }

void CKetraScancontrol::Halt() {
  if (m_bConnected) rastrion_.Halt();
}

void CKetraScancontrol::Finish() {
  if (m_bConnected) rastrion_.Finish();
}

BOOL CKetraScancontrol::RebootDsp() { return m_bConnected ? rastrion_.RebootDsp() != 0 : FALSE; }
