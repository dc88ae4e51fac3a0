#include "dataserver/views/analysis/ProfileImageView.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CProfileImageView, CRecordingViewXY)

CVectorOverlay* CProfileImageView::Overlay() const {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return nullptr;
  return dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store, TRUE).Get());
}

BOOL CProfileImageView::GetLineKnots(ProfileLine* line) const {
  *line = ProfileLine();
  const CVectorOverlay* overlay = Overlay();
  if (!overlay || overlay->GetElementCount() < 1) return FALSE;
  line->type = overlay->GetElementType(0);
  OverlayPoint knot{};
  for (int k = 0; overlay->GetElementKnot(0, k, &knot); ++k) line->knots.push_back(CDoublePoint{knot.x, knot.y});
  return TRUE;
}

void CProfileImageView::SetMarkers(BOOL show1, BOOL show2, double distance1, double distance2) {
  m_showMarker1 = show1, m_showMarker2 = show2, m_distance1 = distance1, m_distance2 = distance2;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CProfileImageView::NotifyLineChanged(BOOL post) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent) return;
  if (post) ::PostMessage(parent, WM_COMMAND, kCmdLineChanged, reinterpret_cast<LPARAM>(m_hWnd));
  else ::SendMessage(parent, WM_COMMAND, kCmdLineChanged, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CProfileImageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN: {
      RECT image{};
      m_pressed = CalcImageRect(&image) && ::PtInRect(&image, pt);
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      CVectorOverlay* overlay = Overlay();
      CImageDisplay* display = GetBoundDisplay();
      CImageDataStore* store = QueryRecording();
      OverlayPoint second{};
      if (m_pressed && overlay && display && store && overlay->GetElementKnot(1, 0, &second)) {
        // The new line is always the only element.
        display->OnLButtonUp(store, pt.x, pt.y);
        overlay->RemoveAllElements();
        display->OnLButtonDown(store, pt.x, pt.y);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      ProfileLine before;
      GetLineKnots(&before);
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      if (!m_pressed || !(wParam & MK_LBUTTON)) return result;
      ProfileLine after;
      GetLineKnots(&after);
      const bool moved = before.type != after.type || before.knots.size() != after.knots.size() ||
                         !std::equal(before.knots.begin(), before.knots.end(), after.knots.begin(),
                                     [](const CDoublePoint& a, const CDoublePoint& b) { return a.x == b.x && a.y == b.y; });
      // Diagram and table follow the line while it is dragged.
      if (moved) NotifyLineChanged(FALSE);
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      if (m_pressed) NotifyLineChanged(TRUE);
      m_pressed = FALSE;
      return result;
    }
    default: break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
