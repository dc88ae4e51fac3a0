#include "automation/tools/StageCldDlg.h"

#include <cstdio>

#include "automation/VobrinResource.h"
#include "automation/hardware/KetraStages.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

CStageCldDlg::CStageCldDlg(HWND parent, CKetraStages* stages) : CKqvChildDialog(IDD_STAGEPANEL, parent), stages_(stages) {
  CreateModeless();
}

BOOL CStageCldDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_MARKS, LB_RESETCONTENT, 0, 0);
  ShowPosition();
  ::SetTimer(m_hWnd, kPositionTimer, kPositionTimerMs, nullptr);
  return TRUE;
}

// The position after "Current Pos:", in micrometres from the stage's zero.
void CStageCldDlg::ShowPosition() {
  double x = 0.0, y = 0.0;
  if (stages_) stages_->ReadPosition(&x, &y);
  char text[64];
  std::snprintf(text, sizeof text, "X %.1f  Y %.1f \xC2\xB5m", x, y);
  ::SetDlgItemTextA(m_hWnd, IDC_STAGE_POSITION, text);
}

LRESULT CStageCldDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kPositionTimer) {
    ShowPosition();
    return 0;
  }
  if (message == WM_DESTROY) ::KillTimer(m_hWnd, kPositionTimer);
  return CKqvChildDialog::WindowProc(message, wParam, lParam);
}
