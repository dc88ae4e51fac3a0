/*
 * Generates trigger names from an index and checks a name by generating the valid ones again, so
 * both directions follow one format; the attached collection only decides the connected flag.
 */
#include "automation/hardware/KetraTriggers.h"

#include <cstring>

CKetraTriggers::CKetraTriggers() { CKetraTriggers::Initialize(); }

CKetraTriggers::~CKetraTriggers() { Detach(); }

void CKetraTriggers::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKetraTriggers";
  owner_ = nullptr;
}

BOOL CKetraTriggers::Attach(CKqvProxy<IHardware>* hardware) {
  if (!hardware || !hardware->m_lpDispatch) return FALSE;
  // Must precede the assignment, because Reset clears owner_.
  Reset();
  owner_ = hardware;
  IDispatch* dsps = hardware->get_pDsps();
  m_bConnected = AttachItem(&dsps_, hardware, dsps, "Triggers");
  if (!m_bConnected && dsps) dsps->Release();
  return m_bConnected;
}

void CKetraTriggers::Detach() {
  DetachObject(&dsps_, "Triggers");
  m_bConnected = FALSE;
}

CString CKetraTriggers::Name(LONG index) const {
  if (!m_bConnected) return CString();
  CString name;
  name.Format("Trigger%ld", static_cast<long>(index) + 1);
  return name;
}

BOOL CKetraTriggers::Exists(LPCSTR name) const {
  if (!m_bConnected || !name) return FALSE;
  // Stops after "Trigger4", so "Trigger5" is unknown here although Name(4) would produce it.
  for (LONG i = 0; i < kTriggerCount; ++i)
    if (std::strcmp(static_cast<LPCSTR>(Name(i)), name) == 0) return TRUE;
  return FALSE;
}
