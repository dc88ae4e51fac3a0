/*
 * Hides the service control when the dialog opens and shows it on the More button once the
 * password gate returns TRUE.
 */
#include "automation/dialogs/ScannerCalibDlg.h"

#include "automation/VobrinResource.h"
#include "automation/tools/Tools.h"
#include "platform/win/WinUser.h"

CScannerCalibDlg::CScannerCalibDlg(HWND parent, CTools& tools)
    : CKqvModalDialog(IDD_SCANNERCALIB, parent), tools_(tools) {}

BOOL CScannerCalibDlg::OnInitDialog() {
  CKqvModalDialog::OnInitDialog();
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SCANNERCALIB_SERVICE), SW_HIDE);
  return TRUE;
}

BOOL CScannerCalibDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SCANNERCALIB_MORE) {
    // The flag is tested first, so an opened service part never asks again. A refusal changes
    // nothing and More can be pressed for another try.
    if (!serviceOpen_ && tools_.DoPasswordCheckDialog()) {
      serviceOpen_ = TRUE;
      ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SCANNERCALIB_SERVICE), SW_SHOW);
      ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SCANNERCALIB_MORE), FALSE);
    }
    return TRUE;
  }
  return CKqvModalDialog::OnCommand(wParam, lParam);
}
