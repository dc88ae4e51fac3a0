/*
 * Builds the region list name dialog from a script held in memory and copies the typed text into
 * m_name. The copy is made both when the field loses the focus and on OK.
 */
#include "dataserver/toolbars/tools/AddRoiListDialog.h"

#include <vector>

#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

namespace {

// The numbers 3031 and 2690 must match kTemplate and kNameEdit, and 1 and 2 are the standard OK
// and Cancel ids.
const char kScript[] = R"(3031 DIALOGEX 0, 0, 200, 58
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Add ROI List"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&ROI List Name :", -1, 7, 9, 60, 8
    EDITTEXT        2690, 70, 7, 123, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "&OK", 1, 89, 37, 50, 14
    PUSHBUTTON      "&Cancel", 2, 143, 37, 50, 14
END
)";

// The static initialiser runs once, so further dialogs do not add the script again.
void EnsureTemplate() {
  static const bool added = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
    return true;
  }();
  (void)added;
}

}  // namespace

CAddRoiListDialog::CAddRoiListDialog(CWnd* parent) : CExtendedDialog(kTemplate, parent) { EnsureTemplate(); }

void CAddRoiListDialog::TakeName() {
  HWND edit = ::GetDlgItem(m_hWnd, kNameEdit);
  const int length = edit ? ::GetWindowTextLengthA(edit) : 0;
  // One extra byte for the terminating null; without an edit field the name becomes empty.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (edit) ::GetWindowTextA(edit, text.data(), length + 1);
  m_name.Assign(text.data());
}

BOOL CAddRoiListDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo only asks who would handle the command, so nothing is copied then.
  if (static_cast<int>(id) == kNameEdit && code == EN_KILLFOCUS && !handlerInfo) {
    TakeName();
    return TRUE;
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

// Enter in the edit field ends the dialog without the field losing the
// focus: the typed name is taken here too.
void CAddRoiListDialog::OnOK() {
  TakeName();
  CExtendedDialog::OnOK();
}
