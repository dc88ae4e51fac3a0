#include "fcs/display/ui/FcsView.h"

#include <algorithm>
#include <cstring>

#include "fcs/display/ui/FcsJobStatus.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Document.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsView, CView)

int CFcsView::UpdateMeasurement(IFcsJobStatus* job) {
  (void)job;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

void CFcsView::ShowDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram, BOOL pulseDensityHistogram) {
  m_diagrams[0] = countRate;
  m_diagrams[1] = correlation;
  m_diagrams[2] = countRateHistogram;
  m_diagrams[3] = pulseDensityHistogram;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFcsView::ShowSelectionRanges(const double* pairs, int count, BOOL enable) {
  if (pairs) std::copy(pairs, pairs + 2 * std::clamp(count, 0, 10), m_ranges);
  m_showRanges = enable;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFcsView::SetMarkedRange(double start, double end) {
  m_marked[0] = start;
  m_marked[1] = end;
  m_hasMarked = TRUE;
}

BOOL CFcsView::GetMarkedRange(double& start, double& end) const {
  if (!m_hasMarked) return FALSE;
  start = m_marked[0];
  end = m_marked[1];
  return TRUE;
}

void CFcsView::OnJobTimer() {
  auto* source = dynamic_cast<IFcsJobSource*>(GetDocument());
  IFcsJobStatus* job = source ? source->AcquireFirstJobStatus() : nullptr;
  CSafeString line;
  if (job) {
    CSafeString free;
    if (job->GetStatusTextId()) line.LoadString(static_cast<UINT>(job->GetStatusTextId()));
    if (job->GetFreeStatusText(free) && !free.IsEmpty()) {
      if (!line.IsEmpty()) line.Append(" ");
      line.Append(free);
    }
    line.AppendFormat(" %d %%", static_cast<int>(job->GetProgress() * 100 + 0.5));
    if (!job->IsDone() && job->IsViewPolling()) UpdateMeasurement(job);
    source->ReleaseJobStatus(job);
  }
  if (line.Compare(m_status) != 0) {
    m_status = line;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
}

void CFcsView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_hWnd) ::SetTimer(m_hWnd, kFcsViewTimer, kFcsViewTimerPeriodMs, nullptr);
}

void CFcsView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC hdc = dc->GetSafeHdc();
  FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!m_status.IsEmpty()) {
    RECT line = client;
    line.top = std::max(client.top, client.bottom - 18);
    DrawTextA(hdc, m_status, -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }
}

LRESULT CFcsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kFcsViewTimer) {
    OnJobTimer();
    return 0;
  }
  if (message == WM_DESTROY) ::KillTimer(m_hWnd, kFcsViewTimer);
  return CView::WindowProc(message, wParam, lParam);
}
