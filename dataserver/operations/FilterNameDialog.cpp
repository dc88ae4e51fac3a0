/*
 * Builds the name question from a template script held in memory and copies the typed name into
 * the dialog whenever the edit field loses the focus, so that the caller can read it after the
 * modal run.
 */
#include "dataserver/operations/FilterNameDialog.h"

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CFilterNameDialog, CExtendedDialog)

namespace {

const char kScript[] = R"(3028 DIALOGEX 0, 0, 200, 50
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Add Filter to List"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Filter Name :", -1, 7, 9, 50, 8
    EDITTEXT        1844, 60, 7, 133, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "&OK", 1, 80, 29, 50, 14
    PUSHBUTTON      "&Cancel", 2, 143, 29, 50, 14
END
)";

UINT NameTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  (void)added;
  return CFilterNameDialog::kTemplate;
}

}  // namespace

CFilterNameDialog::CFilterNameDialog(CWnd* parent) : CExtendedDialog(NameTemplate(), parent) {}

BOOL CFilterNameDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kNameEdit && HIWORD(wParam) == EN_KILLFOCUS) {
    char text[256] = {};
    ::GetWindowTextA(::GetDlgItem(m_hWnd, kNameEdit), text, sizeof text);
    // At most 255 characters are kept. An empty field also sets m_entered, so HasName tells that
    // the field was left, not that a name was typed.
    m_name = text;
    m_entered = TRUE;
    return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}
