#include "automation/tools/StageCldDlg.h"

#include "automation/VobrinResource.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

CStageCldDlg::CStageCldDlg(HWND parent) : CKqvChildDialog(IDD_STAGEPANEL, parent) { CreateModeless(); }

BOOL CStageCldDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_MARKS, LB_RESETCONTENT, 0, 0);
  ::SetDlgItemTextA(m_hWnd, IDC_STAGE_POSITION, "");
  return TRUE;
}
