/*
 * Runs a modal wait on a background job by polling it from a timer. RunFor lends the job to the
 * dialog for the length of DoModal; each timer message then either closes the window, when the job
 * is finished or absent, or redraws the bar from the job's progress fraction. The dialog template
 * is built in code before the window is made.
 */
#include "dataserver/document/RemainingOperationsDialog.h"

#include <cmath>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Template 3126, made once and kept as a resource of every module.
void EnsureTemplate() {
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kRemainingOperationsTemplate))) return true;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = "Remaining Operations...";
    t.cx = 299;
    t.cy = 47;
    t.items.push_back({WC_STATIC, "", kFirstPanelId, WS_VISIBLE, 0, 4, 4, 232, 39});
    t.items.push_back({WC_STATIC, "FileName", CRemainingOperationsDialog::kNameField, WS_VISIBLE, 0, 10, 8, 220, 10});
    t.items.push_back({WC_BUTTON, "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 242, 14, 50, 14});
    // Without WS_VISIBLE the button is not shown; it only marks the rectangle that PaintProgress
    // draws in.
    t.items.push_back({WC_BUTTON, "Button1", CRemainingOperationsDialog::kProgressArea, BS_OWNERDRAW | WS_DISABLED, 0,
                       10, 22, 220, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kRemainingOperationsTemplate), t);
    return true;
  }();
  (void)made;
}

}  // namespace

CRemainingOperationsDialog::CRemainingOperationsDialog() : CExtendedDialog(kRemainingOperationsTemplate, nullptr) {}

// Progress above 1e-10 fills at least one pixel, and 1.0 fills the whole width: with 216 pixels,
// 0.5 gives trunc(0.5 * 215) + 1 = 108 and 1.0 gives 216. The negated comparison also sends NaN to
// 0.
int CRemainingOperationsDialog::FilledWidth(double progress, int innerWidth) {
  if (!(progress > 1e-10) || innerWidth <= 0) return 0;
  const double clamped = progress > 1.0 ? 1.0 : progress;
  const int filled = static_cast<int>(std::trunc(clamped * (innerWidth - 1))) + 1;
  return filled > innerWidth ? innerWidth : filled;
}

BOOL CRemainingOperationsDialog::RunFor(IBackgroundJob* job) {
  m_failedToOpen = FALSE;
  if (!job || job->IsFinished()) return TRUE;
  m_job = job;
  EnsureTemplate();
  const INT_PTR result = DoModal();
  m_job = nullptr;
  // DoModal answers -1 when no window could be made; the flag tells this apart from a cancelled
  // wait, which also returns FALSE.
  m_failedToOpen = result == -1;
  return result == IDOK;
}

BOOL CRemainingOperationsDialog::OnInitDialog() {
  const BOOL result = CExtendedDialog::OnInitDialog();
  m_timer = ::SetTimer(m_hWnd, kTimer, kTimerPeriodMs, nullptr);
  ::SetDlgItemTextA(m_hWnd, kNameField, " ");
  const char* name = m_job ? m_job->GetName() : nullptr;
  if (name && *name) ::SetDlgItemTextA(m_hWnd, kNameField, name);
  return result;
}

LRESULT CRemainingOperationsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimer) {
    OnTimerTick();
    return 0;
  }
  if (message == WM_DESTROY && m_timer) {
    ::KillTimer(m_hWnd, m_timer);
    m_timer = 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

void CRemainingOperationsDialog::OnTimerTick() {
  if (!m_job) {
    ::EndDialog(m_hWnd, IDCANCEL);
    return;
  }
  if (m_job->IsFinished()) {
    ::EndDialog(m_hWnd, IDCANCEL);
    ::ShowWindow(m_hWnd, SW_HIDE);
    // What the job posted on its way out is handled before the owner goes on
    // to stop it and let it go.
    MSG msg;
    // EndDialog only marks the dialog for closing, so its window still exists while this loop
    // empties the thread's queue. WM_QUIT is posted again so that the outer message loop still
    // sees it.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    return;
  }
  PaintProgress();
}

void CRemainingOperationsDialog::PaintProgress() {
  HWND area = ::GetDlgItem(m_hWnd, kProgressArea);
  if (!area) return;
  RECT bar;
  ::GetWindowRect(area, &bar);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(dc, &bar, frame);
  DeleteObject(frame);
  // One pixel of frame and one of button face surround the fill on each side, so an area 100
  // pixels wide leaves 96 for it.
  RECT inner = {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
  // A system colour brush belongs to the system and must not be deleted, unlike the two solid
  // brushes made here.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &inner, face);
  RECT fill = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
  const int filled = FilledWidth(m_job->GetProgressFraction(), fill.right - fill.left);
  if (filled > 0) {
    RECT done = {fill.left, fill.top, fill.left + filled, fill.bottom};
    HBRUSH dark = CreateSolidBrush(RGB(48, 48, 48));
    FillRect(dc, &done, dark);
    DeleteObject(dark);
  }
  ::ReleaseDC(m_hWnd, dc);
}
