#pragma once
// CExportToRoutineModeDialog: asks the name, description and notes under
// which a recording is stored as a method of the guided-mode database
// ("Export to Routine Mode"). Made, run and destroyed by the session on the
// window thread.
#include "dataserver/dialogs/ExtendedDialog.h"

inline constexpr UINT kExportToRoutineModeTemplate = 3052;

class CExportToRoutineModeDialog : public CExtendedDialog {
 public:
  explicit CExportToRoutineModeDialog(CWnd* parent = nullptr);

  CSafeString m_name;         // at most 50 characters
  CSafeString m_description;  // at most 255 characters
  CSafeString m_notes;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
};
