#pragma once
// CListChoiceDialog: a modal dialog that asks the user to pick one text of a
// list (the base of the region and background choices). Made, run and
// destroyed by its caller on the window thread.
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"

class CListChoiceDialog : public CExtendedDialog {
 public:
  CListChoiceDialog(UINT templateId, int listId, CWnd* parent);

  std::vector<CSafeString> m_items;
  int m_selection = 0;

 protected:
  // Copies the texts and runs the dialog: the chosen index on OK, -1 for an
  // empty list, cancel or any failure.
  int ChooseFrom(const std::vector<CSafeString>& texts);
  BOOL OnInitDialog() override;
  void OnSelectionChange();
  void OnDoubleClick();
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 private:
  int m_listId;
};
