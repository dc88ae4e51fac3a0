/*
 * Lets the user pick one of three scaling modes and a fixed maximum. The constructor registers the
 * dialog script, OnInitDialog brings both public fields into range and binds them to the controls,
 * and OnCommand turns a radio click into a new mode and shows or hides the maximum to match.
 */
#include "dataserver/views/analysis/HistoScalingDialog.h"

#include <algorithm>
#include <string>

#include "platform/afx/FrameWnd.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

UINT WithTemplate() {
  // The static's initialiser runs once per process, so further dialogs do not add the script
  // again. The call sits in the base class argument, which puts the script in place before
  // CExtendedDialog receives the template number.
  static const bool entered = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), R"(3067 DIALOGEX 0, 0, 170, 84
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Scaling"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "Auto", 1376, "Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 8, 100, 10
    CONTROL         "Maximum for all channels", 2213, "Button", BS_AUTORADIOBUTTON, 8, 22, 100, 10
    CONTROL         "Fixed", 1850, "Button", BS_AUTORADIOBUTTON, 8, 36, 40, 10
    EDITTEXT        1851, 52, 34, 60, 14, ES_AUTOHSCROLL
    CONTROL         "", 1852, "msctls_updown32", UDS_ARROWKEYS, 112, 34, 9, 14
    DEFPUSHBUTTON   "OK", 1, 20, 62, 50, 14
    PUSHBUTTON      "Cancel", 2, 100, 62, 50, 14
END
)");
    return true;
  }();
  (void)entered;
  return CHistoScalingDialog::kTemplate;
}

}  // namespace

CHistoScalingDialog::CHistoScalingDialog(CWnd* parent) : CExtendedDialog(WithTemplate(), parent) {}

BOOL CHistoScalingDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog()) return FALSE;
  // Clamped first so that exactly one radio button gets checked: 7 becomes 2, -1 becomes 0.
  mode = std::clamp(mode, 0, 2);
  SetCheck(kAuto, mode == 0);
  SetCheck(kShared, mode == 1);
  SetCheck(kFixed, mode == 2);
  maximum = std::clamp(maximum, 1.0, 1000000.0);
  if (!AddDoubleControl(&maximum, kMaximumEdit, 0, kMaximumSpin, 1.0, 1.0, 1.0, 1000000.0, 100.0, 1000.0)) return FALSE;
  ShowMaximum();
  return TRUE;
}

void CHistoScalingDialog::ShowMaximum() {
  EnableAndShowControl(kMaximumEdit, mode == 2);
  EnableAndShowControl(kMaximumSpin, mode == 2);
}

BOOL CHistoScalingDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == kAuto || id == kShared || id == kFixed)) {
    mode = id == kAuto ? 0 : id == kShared ? 1 : 2;
    ShowMaximum();
    return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}
