/*
 * Lets the user edit three texts held in m_name, m_description and m_notes. The caller fills them
 * before DoModal, OnInitDialog shows them, and the edits write back on losing the focus and once
 * more on OK. The members may therefore have changed even after a cancel, so the caller must go by
 * the result of DoModal.
 */
#include "dataserver/databases/ExportToRoutineModeDialog.h"

#include <string>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

constexpr int kNameEdit = 2274, kDescriptionEdit = 2273, kNotesEdit = 2275;
constexpr int kNameLimit = 50, kDescriptionLimit = 255;

// The numbers in the script must match the constants above and kExportToRoutineModeTemplate.
// ES_WANTRETURN makes Enter start a new line in the notes instead of pressing the default button.
const char kTemplate[] = R"(3052 DIALOGEX 0, 0, 260, 130
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Export to Routine Mode"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Method Name :", -1, 7, 9, 55, 8
    EDITTEXT        2274, 65, 7, 130, 14, ES_AUTOHSCROLL
    LTEXT           "&Description :", -1, 7, 27, 55, 8
    EDITTEXT        2273, 65, 25, 130, 14, ES_AUTOHSCROLL
    LTEXT           "&Notes :", -1, 7, 45, 55, 8
    EDITTEXT        2275, 65, 43, 130, 80, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN
    DEFPUSHBUTTON   "&OK", 1, 203, 7, 50, 14
    PUSHBUTTON      "&Cancel", 2, 203, 25, 50, 14
END
)";

void EnsureTemplate() {
  // The static's initializer runs once, so the script is added a single time however many dialogs
  // are made.
  static const bool entered = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), kTemplate);
    return true;
  }();
  (void)entered;
}

}  // namespace

CExportToRoutineModeDialog::CExportToRoutineModeDialog(CWnd* parent)
    : CExtendedDialog(kExportToRoutineModeTemplate, parent) {
  EnsureTemplate();
}

BOOL CExportToRoutineModeDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, kNameEdit, EM_LIMITTEXT, kNameLimit, 0);
  ::SendDlgItemMessageA(m_hWnd, kDescriptionEdit, EM_LIMITTEXT, kDescriptionLimit, 0);
  // EM_LIMITTEXT bounds what the user types, not what is set here; a longer m_name would be shown
  // whole.
  SetDlgItemText(kNameEdit, m_name);
  SetDlgItemText(kDescriptionEdit, m_description);
  SetDlgItemText(kNotesEdit, m_notes);
  return TRUE;
}

BOOL CExportToRoutineModeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Each edit stores its text when it loses the focus.
  if (HIWORD(wParam) == EN_KILLFOCUS) {
    switch (LOWORD(wParam)) {
      case kNameEdit: GetControlText(kNameEdit, m_name); return TRUE;
      case kDescriptionEdit: GetControlText(kDescriptionEdit, m_description); return TRUE;
      case kNotesEdit: GetControlText(kNotesEdit, m_notes); return TRUE;
      default: break;
    }
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}

void CExportToRoutineModeDialog::OnOK() {
  // The edit that has the focus has not lost it yet.
  GetControlText(kNameEdit, m_name);
  GetControlText(kDescriptionEdit, m_description);
  GetControlText(kNotesEdit, m_notes);
  // The base call ends the dialog, so the texts are read before it.
  CExtendedDialog::OnOK();
}
