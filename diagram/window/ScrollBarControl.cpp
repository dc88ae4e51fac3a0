/*
 * Maps a logical scroll range onto a system scroll bar that holds smaller numbers. SetRange puts
 * the values in order and Apply writes them divided by Divisor, while GetRange multiplies the
 * position shown by the same divisor; the members hold the logical values throughout.
 */
#include "diagram/window/ScrollBarControl.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/win/Controls.h"
#include "platform/win/SystemMetrics.h"

CScrollBarControl::CScrollBarControl() { m_className = "SCROLLBAR"; }

int CScrollBarControl::GetVerticalScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
int CScrollBarControl::GetHorizontalScrollBarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

// A range of 100000 gives (100000 + 32767) / 32768 = 4, so the bar runs over 25000 steps.
LONG CScrollBarControl::Divisor() const {
  const long long range = static_cast<long long>(m_maximum) - m_minimum;
  return range < 0x8000 ? 1 : static_cast<LONG>((range + 32767) / 32768);
}

HRESULT CScrollBarControl::Apply() {
  HWND hwnd = GetHwnd();
  if (!hwnd) return S_OK;
  const LONG d = Divisor();
  const LONG range = m_maximum - m_minimum;
  // The system's maximum is inclusive, hence the - 1: for 0 to 100 with page 10 the bar gets 99,
  // and its last position is 99 - 10 + 1 = 90, the same limit SetRange keeps.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, range / d - 1, static_cast<UINT>(m_page / d),
                  (m_position - m_minimum) / d, (m_position - m_minimum) / d};
  SetScrollInfo(hwnd, SB_CTL, &info, TRUE);
  return S_OK;
}

HRESULT CScrollBarControl::CreateHandle() {
  m_controlStyle = m_vertical ? 1 : 0;  // SBS_VERT, SBS_HORZ
  if (HRESULT hr = CControlWindow::CreateHandle(); FAILED(hr)) return hr;
  if (HRESULT hr = Apply(); FAILED(hr)) {
    DestroyHandle();
    return hr;
  }
  return S_OK;
}

HRESULT CScrollBarControl::SetRange(LONG minimum, LONG maximum, LONG page, LONG position) {
  if (minimum >= maximum) maximum = minimum + 1;
  const LONG range = maximum - minimum;
  // The page is settled first because the position's limit depends on it: (0, 100, 200, 50)
  // becomes page 100 and position 0.
  if (page > range) page = range;
  if (page < 1) page = 1;
  if (position < minimum) position = minimum;
  if (static_cast<long long>(position) + page > maximum) position = maximum - page;
  if (minimum == m_minimum && maximum == m_maximum && page == m_page && position == m_position) return S_OK;
  m_minimum = minimum, m_maximum = maximum, m_page = page, m_position = position;
  return Apply();
}

HRESULT CScrollBarControl::GetRange(LONG* minimum, LONG* maximum, LONG* page, LONG* position) {
  *minimum = m_minimum, *maximum = m_maximum, *page = m_page, *position = m_position;
  HWND hwnd = GetHwnd();
  if (!hwnd) return S_OK;
  SetLastError(0);
  const int shown = GetScrollPos(hwnd, SB_CTL);
  // Zero is both a valid position and the failure result, so only the last error tells them apart.
  if (shown == 0 && GetLastError() != 0) {
    *position = m_position;
    return RecordOsError(kPlotwerkErrOsError);
  }
  m_position = m_minimum + shown * Divisor();
  *position = m_position;
  return S_OK;
}
