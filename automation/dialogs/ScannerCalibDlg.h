#pragma once
// CScannerCalibDlg: the modal scanner calibration (dialog template 232,
// "Scanner Calibration"). Its "More" button opens the service part only
// after the service-password gate (CTools::DoPasswordCheckDialog) agreed.
//
// Owner: the caller's stack frame. Threads: the host's main thread.
#include "automation/tools/KqvDialogs.h"

class CTools;

class CScannerCalibDlg : public CKqvModalDialog {
 public:
  CScannerCalibDlg(HWND parent, CTools& tools);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // TRUE once the service part was opened.
  BOOL IsServiceOpen() const { return serviceOpen_; }

 private:
  CTools& tools_;
  BOOL serviceOpen_ = FALSE;
};
