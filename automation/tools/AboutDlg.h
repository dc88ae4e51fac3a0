#pragma once
// CAboutDlg: the host's about dialog (template 100) with the library's file
// version and legal notice, shown modally by the main frame's About command.
#include "automation/tools/KqvDialogs.h"

class CAboutDlg : public CKqvModalDialog {
 public:
  explicit CAboutDlg(HWND parent);
  BOOL OnInitDialog() override;
};
