#include "automation/tools/Options.h"

#include "automation/data/KqvDarvo.h"

COptions::COptions() { COptions::Initialize(); }

COptions::~COptions() { Unbind(); }

void COptions::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "COptions";
}

BOOL COptions::Bind(CKqvDarvo* darvo) {
  Unbind();
  if (!darvo || !darvo->Document().m_lpDispatch) return FALSE;
  IDispatch* options = nullptr;
  try {
    options = darvo->Document().Options();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_bConnected = AttachItem(&options_, &darvo->Document(), options, "OleOptions");
  if (!m_bConnected && options) options->Release();
  return m_bConnected;
}

void COptions::Unbind() {
  DetachObject(&options_, "OleOptions");
  m_bConnected = FALSE;
}

SHORT COptions::GetShutdownLaserOffOnExit() { return m_bConnected ? options_.get_ShutdownLaserOffOnExit() : SHORT(0); }

CString COptions::GetStartupConfiguration() { return m_bConnected ? options_.get_StartupConfiguration() : CString(); }

SHORT COptions::GetStartupDontShowLogo() { return m_bConnected ? options_.get_StartupDontShowLogo() : SHORT(0); }
