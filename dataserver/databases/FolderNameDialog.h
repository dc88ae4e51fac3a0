#pragma once
// CFolderNameDialog: asks for one name, for a new folder ("New Folder") or
// for renaming a dye or folder ("Rename ", with a prompt). Made, run and
// destroyed by the spectra database dialog on the window thread.
#include "dataserver/dialogs/ExtendedDialog.h"

inline constexpr UINT kNewFolderTemplate = 3029;
inline constexpr UINT kRenameTemplate = 3127;

class CFolderNameDialog : public CExtendedDialog {
 public:
  // `prompt` is shown by the rename template only.
  CFolderNameDialog(UINT templateId, CWnd* parent, const char* prompt = "", const char* name = "");

  CSafeString m_name;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CSafeString m_prompt;
};
