#pragma once
// CComponentCountDialog: asks how many components an automatic component
// extraction finds ("Number of Components"), from 2 to a maximum, typed or
// picked with the quick buttons "2" to "7".
#include "dataserver/dialogs/ExtendedDialog.h"

class CComponentCountDialog : public CExtendedDialog {
 public:
  explicit CComponentCountDialog(CWnd* parent = nullptr);

  // Starts from *initial (left unchanged); the chosen count on OK, -1 on cancel.
  int Choose(const int* initial, int maximum);

  int m_maximum = 7;
  int m_count = 2;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
};
