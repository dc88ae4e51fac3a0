#pragma once
// CAddRoiListDialog: asks the name of a new region list ("Add ROI List").
// The caller runs DoModal and reads m_name (empty when nothing was typed).
//
// Owned by its caller; main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CAddRoiListDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3031;
  static constexpr int kNameEdit = 2690;

  explicit CAddRoiListDialog(CWnd* parent = nullptr);

  CSafeString m_name;

 protected:
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  void OnOK() override;

 private:
  void TakeName();
};
