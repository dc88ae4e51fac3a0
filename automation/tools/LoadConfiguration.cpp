#include "automation/tools/LoadConfiguration.h"

#include "automation/VobrinResource.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/WindowPositions.h"
#include "automation/tools/Tools.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {
constexpr char kPlaceKey[] = "LoadConfigDlg";
}

CLoadConfiguration::CLoadConfiguration(LONG kind, CDarvoTrack* track, CTools& tools, HWND parent)
    : CKqvModalDialog(IDD_LOADCONFIGURATION, parent), kind_(kind), track_(kind ? track : nullptr), tools_(tools) {}

BOOL CLoadConfiguration::OnInitDialog() {
  CKqvModalDialog::OnInitDialog();
  const char* title = kind_ != 0              ? "Track Configurations"
                      : tools_.InLambdaMode() ? "Lambda Mode Configurations"
                                              : "Channel Mode Configurations";
  ::SetWindowTextA(m_hWnd, title);
  FillList(CString());
  RestoreWindowPosition(m_hWnd, kPlaceKey);
  return TRUE;
}

CString CLoadConfiguration::ChosenName() const {
  char text[256] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_CONFIGURATION_NAME, text, sizeof text);
  return CString(text);
}

void CLoadConfiguration::FillList(const CString& chosen) {
  HWND combo = ::GetDlgItem(m_hWnd, IDC_CONFIGURATION_NAME);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  LRESULT pick = chosen.IsEmpty() ? 0 : CB_ERR;
  for (const CString& name : tools_.GetConfigurationNames(kind_ != 0 ? 1 : 0)) {
    const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    if (!chosen.IsEmpty() && name == chosen) pick = at;
  }
  if (pick != CB_ERR) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(pick), 0);
  else ::SetWindowTextA(combo, chosen);
}

void CLoadConfiguration::Store() {
  const CString name = ChosenName();
  if (ForTracks()) tools_.SaveTrackConfiguration(*track_, name);
  // Storing renames the recording to the configuration: whoever shows its
  // name hears of it.
  else if (kind_ == 0 && tools_.SaveRecording(name)) ThrowOwnEvent(kqv7vba::eEventRecordingNameChanged);
  FillList(name);
}

void CLoadConfiguration::Apply() {
  const CString name = ChosenName();
  if (name.IsEmpty()) return;
  if (ForTracks()) tools_.LoadTrackConfiguration(*track_, name);
  else if (kind_ == 0) tools_.LoadRecordingConfiguration(name);
}

void CLoadConfiguration::Delete() {
  const CString name = ChosenName();
  // Asks first; a name kept on No stays chosen.
  const BOOL deleted = tools_.DeleteConfiguration(kind_ != 0 ? 1 : 0, name);
  FillList(deleted ? CString() : name);
}

BOOL CLoadConfiguration::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_CONFIGURATION_STORE: Store(); return TRUE;
      case IDC_CONFIGURATION_APPLY: Apply(); return TRUE;
      case IDC_CONFIGURATION_DELETE: Delete(); return TRUE;
      default: break;
    }
  }
  return CKqvModalDialog::OnCommand(wParam, lParam);
}

LRESULT CLoadConfiguration::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) SaveWindowPosition(m_hWnd, kPlaceKey);
  return CKqvModalDialog::WindowProc(message, wParam, lParam);
}
