/*
 * Fills the about dialog, when it opens, with the module's own file version and legal notice; a
 * text that cannot be read leaves its control as the template made it.
 */
#include "automation/tools/AboutDlg.h"

#include "automation/VobrinResource.h"
#include "automation/core/ModuleVersion.h"

CAboutDlg::CAboutDlg(HWND parent) : CKqvModalDialog(IDD_ABOUTBOX, parent) {}

BOOL CAboutDlg::OnInitDialog() {
  CKqvModalDialog::OnInitDialog();
  CString version, notice;
  if (GetOwnFileVersion(version)) ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_VERSION, ("Vobrin Version " + version).str().c_str());
  if (GetOwnLegalNotice(notice)) ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_NOTICE, notice);
  return TRUE;
}
