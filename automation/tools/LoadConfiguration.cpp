#include "automation/tools/LoadConfiguration.h"

#include "automation/VobrinResource.h"
#include "automation/tools/Tools.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

CLoadConfiguration::CLoadConfiguration(LONG mode, CDarvoTrack* track, CTools& tools, HWND parent)
    : CKqvModalDialog(IDD_LOADCONFIGURATION, parent), mode_(mode), track_(track), tools_(tools) {}

BOOL CLoadConfiguration::OnInitDialog() {
  CKqvModalDialog::OnInitDialog();
  for (const CString& name : tools_.GetConfigurationNames(mode_))
    ::SendDlgItemMessageA(m_hWnd, IDC_CONFIGURATION_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
  return TRUE;
}

void CLoadConfiguration::OnOK() {
  char text[256] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_CONFIGURATION_NAME, text, sizeof text);
  chosen_ = text;
  if (!chosen_.IsEmpty()) {
    if (mode_ == 1 && track_) tools_.LoadTrackConfiguration(*track_, chosen_);
    else if (mode_ == 0) tools_.LoadRecordingConfiguration(chosen_);
  }
  EndDialog(IDOK);
}
