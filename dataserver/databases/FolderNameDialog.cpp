/*
 * Asks for one name, with either of two templates: 3029 for a new folder, 3127 for a rename with a
 * prompt above the edit. The constructor takes the template id and start texts, OnInitDialog shows
 * them, and m_name receives the edit's text on OK only, so a cancel leaves it as it was.
 */
#include "dataserver/databases/FolderNameDialog.h"

#include <string>

#include "platform/win/Dialogs.h"

namespace {

// Both templates use the same id for the name edit, which lets one class serve them; a further
// template must do so too.
constexpr int kNameEdit = 1854, kPrompt = 2586;

const char* const kScripts[] = {
    R"(3029 DIALOGEX 0, 0, 200, 50
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "New Folder"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Folder Name :", -1, 7, 9, 50, 8
    EDITTEXT        1854, 60, 7, 80, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "&OK", 1, 145, 7, 48, 14
    PUSHBUTTON      "&Cancel", 2, 145, 25, 48, 14
END
)",
    R"(3127 DIALOGEX 0, 0, 200, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Rename "
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "", 2586, 7, 7, 130, 32
    EDITTEXT        1854, 7, 45, 130, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "&OK", 1, 145, 7, 48, 14
    PUSHBUTTON      "&Cancel", 2, 145, 25, 48, 14
END
)",
};

void EnsureTemplates() {
  static const bool entered = [] {
    for (const char* script : kScripts) yrel::platform::AddDialogScript(AfxGetResourceHandle(), script);
    return true;
  }();
  (void)entered;
}

}  // namespace

CFolderNameDialog::CFolderNameDialog(UINT templateId, CWnd* parent, const char* prompt, const char* name)
    : CExtendedDialog(templateId, parent) {
  EnsureTemplates();
  m_prompt.Assign(prompt ? prompt : "");
  m_name.Assign(name ? name : "");
}

BOOL CFolderNameDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // Template 3029 has no prompt control, so its prompt is skipped.
  if (::GetDlgItem(m_hWnd, kPrompt)) SetDlgItemText(kPrompt, m_prompt);
  SetDlgItemText(kNameEdit, m_name);
  return TRUE;
}

void CFolderNameDialog::OnOK() {
  // The name is taken as typed; an empty one is not refused here.
  GetControlText(kNameEdit, m_name);
  CExtendedDialog::OnOK();
}
