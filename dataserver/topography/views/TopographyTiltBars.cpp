/*
 * Turns scroll messages and mouse drags into tilt slopes and keeps two scroll bars and a value tip
 * in step with them. Scroll goes from bar position to slope, SetPositions and Drag go from slope
 * to bar position, and both ways share one conversion through the angle. The slopes themselves
 * stay with the caller, who passes them in or hands over pointers to them. Create has to succeed
 * before Place moves anything, and BeginDrag has to set the starting point before Drag measures
 * from it.
 */
#include "dataserver/topography/views/TopographyTiltBars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/topography/views/TopographyView.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// A slope of 1 is 45 degrees, or 450 tenths, and gives position 1250. The upper limit of 1699 -
// 100 + 1 = 1600 is the last position a bar with this page can reach, so the bars cover -80 to +80
// degrees.
int CTopographyTiltBars::TiltPosition(double slope) {
  constexpr double kTenthsPerRadian = 1800.0 / kPi;
  // Truncated toward zero, past the rounding of tan and atan, so that a
  // position read back from its own slope stays where it was.
  const double tenths = std::atan(slope) * kTenthsPerRadian;
  return std::clamp(static_cast<int>(tenths + std::copysign(1e-7, tenths)) + kCentre, 0, kMaximum - kPage + 1);
}

double CTopographyTiltBars::TiltSlope(int position) { return std::tan((position - kCentre) * 0.1 * kPi / 180); }

CTopographyTiltBars::~CTopographyTiltBars() { CloseTip(); }

BOOL CTopographyTiltBars::Create(CWnd* pane) {
  if (!pane || !pane->m_hWnd) return FALSE;
  m_pane = pane;
  for (auto* slot : {&m_pitch, &m_yaw}) {
    if (*slot) continue;
    const bool pitch = slot == &m_pitch;
    slot->reset(new (std::nothrow) CScrollBar);
    if (*slot && !(*slot)->Create(pitch ? SBS_HORZ : SBS_VERT, RECT{0, 0, 10, 10}, pane, pitch ? kPitchBar : kYawBar))
      slot->reset();
    if (!*slot) return FALSE;
    // SIF_POS is not in the mask, so the position is not set here and SetPositions has to follow.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, kMaximum, kPage, 0, 0};
    (*slot)->SetScrollInfo(&info, FALSE);
  }
  return TRUE;
}

UINT CTopographyTiltBars::FindBar(HWND from) const {
  if (!from) return 0;
  if (m_pitch && m_pitch->GetSafeHwnd() == from) return kPitchBar;
  if (m_yaw && m_yaw->GetSafeHwnd() == from) return kYawBar;
  return 0;
}

void CTopographyTiltBars::SetPositions(double pitch, double yaw) {
  if (m_pitch) m_pitch->SetScrollPos(TiltPosition(pitch), TRUE);
  if (m_yaw) m_yaw->SetScrollPos(TiltPosition(yaw), TRUE);
}

void CTopographyTiltBars::Show(BOOL shown) {
  for (CScrollBar* bar : {m_pitch.get(), m_yaw.get()})
    if (bar && bar->GetSafeHwnd()) bar->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CTopographyTiltBars::Place(int cx, int cy) {
  if (!IsCreated()) return;
  cx = std::max(cx, 100), cy = std::max(cy, 100);
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  const RECT yaw{cx - v, 0, cx, cy - h}, pitch{0, cy - h, cx - v, cy};
  m_yaw->MoveWindow(&yaw, TRUE);
  m_pitch->MoveWindow(&pitch, TRUE);
}

BOOL CTopographyTiltBars::Scroll(UINT id, UINT code, int position, const char* tipFormat, double* slope) {
  CScrollBar* scroll = GetBar(id);
  if (!scroll || !slope) return FALSE;
  // Steps are tenths of a degree: 10 moves by one degree, 1 with Ctrl by a tenth.
  const int line = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 10;
  int pos = scroll->GetScrollPos();
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= kPage; break;
    case SB_PAGEDOWN: pos += kPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = position; break;
    case SB_ENDSCROLL:
      m_tip.clear();
      CloseTip();
      return FALSE;
    default: return FALSE;
  }
  pos = std::clamp(pos, 0, kMaximum - kPage + 1);
  scroll->SetScrollPos(pos, TRUE);
  char text[32];
  std::snprintf(text, sizeof text, tipFormat, (pos - kCentre) * 0.1);
  m_tip = text;
  ShowTip(id);
  *slope = TiltSlope(pos);
  return TRUE;
}

void CTopographyTiltBars::ShowTip(UINT id) {
  CScrollBar* scroll = GetBar(id);
  if (!scroll || !scroll->m_hWnd || !m_pane || !m_pane->m_hWnd) return;
  RECT bar{};
  ::GetWindowRect(scroll->m_hWnd, &bar);
  const bool pitch = id == kPitchBar;
  const POINT anchor = pitch ? POINT{(bar.left + bar.right) / 2, bar.top - 40}
                             : POINT{bar.right + 40, (bar.top + bar.bottom) / 2};
  if (CAnnotationWindow* tip = GetTipWindow(); tip && tip->Update(m_tip.c_str(), anchor.x, anchor.y, !pitch)) return;
  auto* tip = new (std::nothrow) CAnnotationWindow;
  m_tipWindow = nullptr, m_tipHwnd = nullptr;
  if (!tip) return;
  if (!tip->Show(m_pane, m_tip.c_str(), anchor.x, anchor.y, !pitch, 0)) {
    // A tip that got a window is deleted when that window ends, so deleting it here as well would
    // free it twice.
    if (!tip->m_hWnd) delete tip;
    return;
  }
  m_tipWindow = tip, m_tipHwnd = tip->m_hWnd;
}

void CTopographyTiltBars::CloseTip() {
  // GetTipWindow tests the handle first, so a tip that has already gone with its window is not
  // touched.
  if (CAnnotationWindow* tip = GetTipWindow()) tip->DestroyWindow();
  m_tipWindow = nullptr, m_tipHwnd = nullptr;
}

BOOL CTopographyTiltBars::Drag(POINT at, double* pitch, double* yaw) {
  if (!pitch || !yaw || (at.x == m_dragPoint.x && at.y == m_dragPoint.y)) return FALSE;
  *pitch += (at.x - m_dragPoint.x) * 0.005;
  *yaw += (at.y - m_dragPoint.y) * 0.005;
  SetPositions(*pitch, *yaw);
  // The stored point moves along with each step, so the next one adds just the pixels since this
  // one: 20 pixels to the right add 0.1 to the pitch.
  m_dragPoint = at;
  return TRUE;
}

void CTopographyTiltBars::EndDrag(HWND pane, CTopographyDialogBar* bar) {
  // Posted rather than sent, so that the view handles it from the message loop, after the mode
  // below has been switched off; a sent message would have it update the tilt controls while the
  // mode is still on.
  if (HWND parent = pane ? ::GetParent(pane) : nullptr)
    ::PostMessage(parent, WM_COMMAND, CTopographyView::kCmdTiltDragEnded, reinterpret_cast<LPARAM>(pane));
  if (!bar) return;
  bar->SetTiltActive(FALSE);
  bar->SetFitNone();
}

void CTopographyTiltBars::NotifyTiltChanged(HWND pane) {
  if (HWND parent = pane ? ::GetParent(pane) : nullptr)
    ::SendMessage(parent, WM_COMMAND, kCmdTopoManualTilt, reinterpret_cast<LPARAM>(pane));
}
