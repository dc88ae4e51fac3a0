/*
 * Asks for one name, held in m_name, which fills the edit at the start and is read back from it.
 * The dialog's template is script text that has to be registered before the base constructor
 * receives its number.
 */
#include "dataserver/volume/AddShadingModelDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

UINT WithTemplate() {
  // The static initializer runs once, so further dialogs do not add the script again.
  static const bool entered = [] {
    return yrel::platform::AddDialogScript(AfxGetResourceHandle(), R"rc(3032 DIALOGEX 0, 0, 186, 62
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Add Shading Model to List"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Shading Model Name :", 2685, 7, 8, 120, 9
    EDITTEXT        2684, 7, 20, 172, 13, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "OK", 1, 75, 41, 50, 14
    PUSHBUTTON      "Cancel", 2, 129, 41, 50, 14
END
)rc");
  }();
  (void)entered;
  return kAddShadingModelTemplate;
}

}  // namespace

CAddShadingModelDialog::CAddShadingModelDialog(CWnd* parent) : CExtendedDialog(WithTemplate(), parent) {}

BOOL CAddShadingModelDialog::OnInitDialog() {
  const BOOL result = CExtendedDialog::OnInitDialog();
  SetControlText(kShadingModelNameEdit, m_name);
  return result;
}

BOOL CAddShadingModelDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kShadingModelNameEdit && HIWORD(wParam) == EN_KILLFOCUS) {
    GetControlText(kShadingModelNameEdit, m_name);
    return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}

void CAddShadingModelDialog::OnOK() {
  // Enter triggers OK while the edit still has the focus, so the name is read here too.
  GetControlText(kShadingModelNameEdit, m_name);
  CExtendedDialog::OnOK();
}
