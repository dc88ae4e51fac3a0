/*
 * Runs a modal list box: ChooseFrom stores the texts and starts the dialog, OnInitDialog fills the
 * list, and OnCmdMsg turns list box notifications into updates of m_selection, which ChooseFrom
 * returns after OK.
 */
#include "dataserver/databases/ListChoiceDialog.h"

#include "dataserver/databases/SpectralChoiceTemplates.h"

CListChoiceDialog::CListChoiceDialog(UINT templateId, int listId, CWnd* parent)
    : CExtendedDialog(templateId, parent), m_listId(listId) {
  EnsureSpectralChoiceTemplates();
}

int CListChoiceDialog::ChooseFrom(const std::vector<CSafeString>& texts) {
  try {
    m_items = texts;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (m_items.empty()) return -1;
  return DoModal() == IDOK ? m_selection : -1;
}

BOOL CListChoiceDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  for (const CSafeString& item : m_items)
    if (!AddListBoxString(m_listId, item)) {
      // Any result other than IDOK makes ChooseFrom return -1, so a half-filled list yields no
      // choice.
      EndDialog(0);
      return TRUE;
    }
  if (!CDialogControlHelper::SetListBoxSel(this, m_listId, m_selection)) EndDialog(0);
  return TRUE;
}

void CListChoiceDialog::OnSelectionChange() {
  const int selected = CDialogControlHelper::GetListBoxSel(this, m_listId);
  // With no row selected the last valid index stays.
  if (selected >= 0) m_selection = selected;
}

void CListChoiceDialog::OnDoubleClick() {
  // Takes over the row first, because ChooseFrom reads m_selection once the dialog has ended.
  OnSelectionChange();
  EndDialog(IDOK);
}

BOOL CListChoiceDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (static_cast<int>(id) == m_listId && !handlerInfo) {
    if (code == LBN_SELCHANGE) {
      OnSelectionChange();
      return TRUE;
    }
    if (code == LBN_DBLCLK) {
      OnDoubleClick();
      return TRUE;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
