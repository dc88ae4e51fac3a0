/*
 * Shows a one-field dialog whose template is entered from a script when the first dialog is
 * constructed. The caller sets m_name before the run to prefill the field and reads it afterwards.
 */
#include "dataserver/toolbars/window/PaletteNameDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/Dialogs.h"

namespace {
UINT PaletteNameTemplate() {
  // The static's initializer runs once per process, so later dialogs reuse the script already
  // entered.
  static const bool entered = [] {
    return yrel::platform::AddDialogScript(AfxGetResourceHandle(), R"rc(3030 DIALOGEX 0, 0, 186, 62
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Add Palette to List"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Palette Name :", 2446, 7, 8, 120, 9
    EDITTEXT        2445, 7, 20, 172, 13, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "&OK", 1, 75, 41, 50, 14
    PUSHBUTTON      "&Cancel", 2, 129, 41, 50, 14
END
)rc");
  }();
  (void)entered;
  return 3030;
}
}  // namespace

CPaletteNameDialog::CPaletteNameDialog(CWnd* parent) : CExtendedDialog(PaletteNameTemplate(), parent) {}

BOOL CPaletteNameDialog::OnInitDialog() {
  const BOOL result = CExtendedDialog::OnInitDialog();
  SetControlText(kNameEdit, m_name);
  return result;
}

BOOL CPaletteNameDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kNameEdit && HIWORD(wParam) == EN_KILLFOCUS) {
    GetControlText(kNameEdit, m_name);
    return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}

void CPaletteNameDialog::OnOK() {
  // Enter triggers the default button without moving the focus, so EN_KILLFOCUS may not have come
  // before OK.
  GetControlText(kNameEdit, m_name);
  CExtendedDialog::OnOK();
}
