/*
 * Keeps the user waiting in a modal loop while a job finishes. RunModal stores the job,
 * OnInitDialog starts a timer, and each tick either redraws the bar or ends the dialog once the
 * job is done.
 */
#include "fcs/display/document/RemainingOperationsDialog.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/document/FcsJob.h"
#include "fcs/display/ui/FcsView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::fcs {

CRemainingOperationsDialog::CRemainingOperationsDialog() : CExtendedDialog(IDD_FCS_REMAINING_OPERATIONS, nullptr) {}

BOOL CRemainingOperationsDialog::RunModal(CFcsJob* job) {
  if (!job || job->IsDone()) return TRUE;
  m_job = job;
  CFcsModuleResources resources;
  return DoModal() == IDOK;
}

BOOL CRemainingOperationsDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  m_timer = ::SetTimer(m_hWnd, kFcsViewTimer, kFcsViewTimerPeriodMs, nullptr);
  ::SetDlgItemTextA(m_hWnd, kStatusText, " ");
  // The blank set above stays when the job has no text id or its string is missing or empty.
  CSafeString status;
  if (m_job && m_job->GetStatusTextId() && status.LoadString(static_cast<UINT>(m_job->GetStatusTextId())) &&
      !status.IsEmpty())
    ::SetDlgItemTextA(m_hWnd, kStatusText, status);
  return TRUE;
}

void CRemainingOperationsDialog::DrawProgressBar(HDC dc, const RECT& control, double progress) {
  Draw3dFrame(dc, control, TRUE);
  RECT inner = control;
  InflateRect(&inner, -1, -1);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  FillRectFast(dc, inner, face);
  InflateRect(&inner, -1, -1);
  // No progress, or a bar too narrow to have an inside, leaves just the frame and the face.
  if (progress <= 1e-10 || inner.right <= inner.left) return;
  const int width = inner.right - inner.left;
  // With left 10, right 110 and progress 0.5 the split is 10 + 49 + 1 = 60; progress 1 gives 110,
  // the full bar. The minimum caps larger values at the right edge.
  const int split = std::min<int>(inner.right, inner.left + static_cast<int>(progress * (width - 1)) + 1);
  FillRectFast(dc, RECT{inner.left, inner.top, split, inner.bottom}, RGB(48, 48, 48));
  if (split < inner.right) FillRectFast(dc, RECT{split, inner.top, inner.right, inner.bottom}, face);
}

void CRemainingOperationsDialog::OnTick() {
  if (!m_job) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_job->IsDone()) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    MSG msg;
    // Handles what is pending for any window of this thread while the dialog is already hidden,
    // before the modal loop ends.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    EndDialog(IDOK);
    return;
  }
  HWND bar = ::GetDlgItem(m_hWnd, kProgressBar);
  if (!bar) return;
  // Both corners are mapped from screen to client coordinates, because the drawing uses the
  // dialog's own DC.
  RECT rect{};
  ::GetWindowRect(bar, &rect);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  HDC dc = ::GetDC(m_hWnd);
  DrawProgressBar(dc, rect, m_job->GetProgress());
  ::ReleaseDC(m_hWnd, dc);
}

LRESULT CRemainingOperationsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kFcsViewTimer) {
    OnTick();
    return 0;
  }
  // The timer is stopped while the window handle is still valid; the zeroed id prevents a second
  // kill.
  if (message == WM_DESTROY && m_timer) {
    ::KillTimer(m_hWnd, kFcsViewTimer);
    m_timer = 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace yrel::fcs
