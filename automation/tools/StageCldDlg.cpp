/*
 * Drives the selected stage from a child dialog and shows its position and marks. Button clicks
 * arrive in OnCommand, slider moves and timer ticks in WindowProc, and both go straight to the
 * stage object, which holds the position, step and marks; the panel keeps no copies of them. After
 * a move or a change of marks the display is read back from the stage. With a null stages_ the
 * panel still opens, shows zeros and ignores its controls.
 */
#include "automation/tools/StageCldDlg.h"

#include <algorithm>
#include <cmath>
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
  ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_STEP, TBM_SETRANGE, TRUE, MAKELPARAM(kMinStep, kMaxStep));
  // The slider takes whole steps within its range: 12.6 is shown as 13, 0 as 1 and 250 as 100.
  // This sets the slider alone; the stage keeps its own step until the slider is moved.
  const double step = stages_ ? stages_->GetStepSize() : 0.0;
  ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_STEP, TBM_SETPOS, TRUE,
                        std::clamp(static_cast<int>(std::lround(step)), kMinStep, kMaxStep));
  ::CheckDlgButton(m_hWnd, IDC_STAGE_MANUAL, stages_ && stages_->GetSwitchManual(0) ? BST_CHECKED : BST_UNCHECKED);
  // Shown once before the timer starts, as the first tick comes half a second later.
  ShowPosition();
  ::SetTimer(m_hWnd, kPositionTimer, kPositionTimerMs, nullptr);
  return TRUE;
}

// The position after "Current Pos:", in micrometres from the stage's zero.
void CStageCldDlg::ShowPosition() {
  double x = 0.0, y = 0.0;
  if (stages_) stages_->ReadPosition(&x, &y);
  char text[64];
  // The two escaped bytes are the micro sign in UTF-8. The m after them is no hex digit, so it
  // does not run into the escape.
  std::snprintf(text, sizeof text, "X %.1f  Y %.1f \xC2\xB5m", x, y);
  ::SetDlgItemTextA(m_hWnd, IDC_STAGE_POSITION, text);
}

void CStageCldDlg::MoveBy(double dx, double dy) {
  if (!stages_) return;
  double x = 0.0, y = 0.0;
  // The target is worked out from a fresh reading, not from the displayed text: at x = 10 with a
  // step of 5, the left button asks for x = 5.
  stages_->ReadPosition(&x, &y);
  stages_->MoveToPosition(x + dx, y + dy);
  ShowPosition();
}

void CStageCldDlg::ShowMarks() {
  ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_MARKS, LB_RESETCONTENT, 0, 0);
  const LONG count = stages_ ? stages_->GetMarkCount() : 0;
  for (LONG i = 0; i < count; ++i) {
    double x = 0.0, y = 0.0;
    stages_->MarkGet(i, &x, &y);
    char text[64];
    // The number shown starts at 1 while the mark's index starts at 0, so row "1:" is mark 0.
    std::snprintf(text, sizeof text, "%ld: %.1f, %.1f", static_cast<long>(i + 1), x, y);
    ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_MARKS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

BOOL CStageCldDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int control = LOWORD(wParam), code = HIWORD(wParam);
  // The step comes from the stage and not from the slider, so a step outside the slider's range is
  // used unrounded.
  const double step = stages_ ? stages_->GetStepSize() : 0.0;
  if (code == BN_CLICKED) {
    switch (control) {
      case IDC_STAGE_UP: MoveBy(0.0, step); return TRUE;
      case IDC_STAGE_DOWN: MoveBy(0.0, -step); return TRUE;
      case IDC_STAGE_LEFT: MoveBy(-step, 0.0); return TRUE;
      case IDC_STAGE_RIGHT: MoveBy(step, 0.0); return TRUE;
      case IDC_STAGE_HOME:
        if (stages_) stages_->MoveToPosition(0.0, 0.0);
        ShowPosition();
        return TRUE;
      case IDC_STAGE_MANUAL:
        if (stages_)
          stages_->SetSwitchManual(0, ::IsDlgButtonChecked(m_hWnd, IDC_STAGE_MANUAL) == BST_CHECKED ? -1 : 0);
        return TRUE;
      case IDC_STAGE_MARK_ADD:
        if (stages_) {
          double x = 0.0, y = 0.0;
          stages_->ReadPosition(&x, &y);
          stages_->MarkAdd(x, y);
        }
        ShowMarks();
        return TRUE;
      case IDC_STAGE_MARK_REMOVE: {
        const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_MARKS, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL answers -1 when no row is chosen, and then no mark is cleared. Otherwise
        // the row number is the mark's index, because ShowMarks adds the rows in index order.
        if (stages_ && chosen >= 0) stages_->MarkClear(static_cast<LONG>(chosen));
        // The whole list is built again so that row numbers and mark indexes agree for the next
        // choice.
        ShowMarks();
        return TRUE;
      }
      default: break;
    }
  }
  if (control == IDC_STAGE_MARKS && code == LBN_DBLCLK) {
    const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, IDC_STAGE_MARKS, LB_GETCURSEL, 0, 0);
    if (stages_ && chosen >= 0) stages_->MarkMoveTo(static_cast<LONG>(chosen));
    ShowPosition();
    return TRUE;
  }
  return CKqvChildDialog::OnCommand(wParam, lParam);
}

LRESULT CStageCldDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kPositionTimer) {
    ShowPosition();
    return 0;
  }
  // For a slider, lParam carries its window handle; scroll messages from elsewhere go on to the
  // base class.
  if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, IDC_STAGE_STEP)) {
    if (stages_)
      stages_->SetStepSize(static_cast<double>(::SendDlgItemMessageA(m_hWnd, IDC_STAGE_STEP, TBM_GETPOS, 0, 0)));
    return 0;
  }
  // The message still goes on to the base class after the timer is stopped.
  if (message == WM_DESTROY) ::KillTimer(m_hWnd, kPositionTimer);
  return CKqvChildDialog::WindowProc(message, wParam, lParam);
}
