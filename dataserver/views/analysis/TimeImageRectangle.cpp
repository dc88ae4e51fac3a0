#include "dataserver/views/analysis/TimeImageRectangle.h"

#include <algorithm>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/modes/RecordingViewTimeImages.h"
#include "platform/win/WindowMessages.h"

namespace {

// The sample and time point under the point: time down (x-t) or across (t-x).
BOOL TimeImagePoint(CRecordingViewTimeImages& pane, LPARAM lParam, double* x, double* y) {
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  int sample = 0, line = 0, plane = 0, time = 0, channel = 0;
  if (!pane.HitTest(&pt, &sample, &line, &plane, &time, &channel)) return FALSE;
  *x = pane.IsTimeVertical() ? sample : time;
  *y = pane.IsTimeVertical() ? time : sample;
  return TRUE;
}

}  // namespace

BOOL CTimeImageRectangle::Place(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, LPARAM lParam) {
  double x = 0, y = 0;
  if (!TimeImagePoint(pane, lParam, &x, &y)) return FALSE;
  overlay->RemoveAllElements();
  // Both the pixel pressed and the pixel under the mouse lie inside.
  const OverlayPoint knots[2] = {{std::min(m_anchorX, x), std::min(m_anchorY, y)},
                                 {std::max(m_anchorX, x) + 1, std::max(m_anchorY, y) + 1}};
  return overlay->AddElement(kOverlayRectangle, 2, knots);
}

BOOL CTimeImageRectangle::OnMouse(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, UINT message,
                                  LPARAM lParam, BOOL* finished) {
  if (finished) *finished = FALSE;
  if (!overlay || !pane.m_hWnd) return FALSE;
  switch (message) {
    case WM_LBUTTONDOWN: {
      double x = 0, y = 0;
      if (!TimeImagePoint(pane, lParam, &x, &y)) return FALSE;
      m_anchorX = x, m_anchorY = y;
      m_tracking = Place(pane, overlay, lParam);
      if (m_tracking) ::SetCapture(pane.m_hWnd);
      return m_tracking;
    }
    case WM_MOUSEMOVE:
      if (!m_tracking) return FALSE;
      Place(pane, overlay, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      if (!m_tracking) return FALSE;
      Place(pane, overlay, lParam);
      m_tracking = FALSE;
      if (::GetCapture() == pane.m_hWnd) ::ReleaseCapture();
      if (finished) *finished = TRUE;
      return TRUE;
    default: return FALSE;
  }
}

BOOL CTimeImageRectangle::Draw(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc) {
  OverlayPoint k0{}, k1{};
  SIZE image{};
  if (!overlay || !dc || !overlay->GetElementKnot(0, 0, &k0) || !overlay->GetElementKnot(0, 1, &k1) ||
      !pane.CalcImageLayout() || pane.GetCellRects().empty() || !pane.GetImageSize(&image) || image.cx <= 0 ||
      image.cy <= 0)
    return FALSE;
  const RECT cell = pane.GetCellRects().front();
  // Knots in (sample, time point); the image shows them across and down as its section does.
  auto at = [&](const OverlayPoint& k) {
    const double h = pane.IsTimeVertical() ? k.x : k.y, v = pane.IsTimeVertical() ? k.y : k.x;
    return POINT{static_cast<LONG>(cell.left + h * (cell.right - cell.left) / image.cx),
                 static_cast<LONG>(cell.top + v * (cell.bottom - cell.top) / image.cy)};
  };
  const POINT a = at(k0), b = at(k1);
  HPEN pen = CreatePen(PS_SOLID, std::max(1, overlay->GetLineWidth()), static_cast<COLORREF>(overlay->GetColor()));
  if (!pen) return FALSE;
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  return TRUE;
}
