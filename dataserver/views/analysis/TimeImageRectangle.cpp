/*
 * Mouse messages over a time image become a single rectangle element in the overlay, and the
 * drawing half maps that element back to pixels. `OnPaneMessage` filters messages by drawing mode
 * and passes them to `OnMouse`, which keeps the anchor and the tracking flag between messages and
 * has `Place` rebuild the element at every step. The drawing functions end in the `Draw` that
 * takes a cell, which needs the cell rectangles the pane has after `CalcImageLayout`.
 */
#include "dataserver/views/analysis/TimeImageRectangle.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/modes/RecordingViewTimeImages.h"
#include "platform/win/WindowMessages.h"

namespace {

// The sample and time point under the point: time down (x-t) or across (t-x).
BOOL TimeImagePoint(CRecordingViewTimeImages& pane, LPARAM lParam, double* x, double* y) {
  // The casts to SHORT keep the sign: with the mouse captured, a point 5 pixels left of the pane
  // arrives as -5, which LOWORD alone would give as 65531.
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
  // The hit test comes before the overlay is emptied, so a point off the image leaves the last
  // rectangle standing.
  if (!TimeImagePoint(pane, lParam, &x, &y)) return FALSE;
  overlay->RemoveAllElements();
  // Both the pixel pressed and the pixel under the mouse lie inside.
  const OverlayPoint knots[2] = {{std::min(m_anchorX, x), std::min(m_anchorY, y)},
                                 {std::max(m_anchorX, x) + 1, std::max(m_anchorY, y) + 1}};
  // Anchor (10, 5) and mouse (4, 8) give the knots (4, 5) and (11, 9): samples 4 to 10 and time
  // points 5 to 8, the far knot being exclusive.
  return overlay->AddElement(kOverlayRectangle, 2, knots);
}

BOOL CTimeImageRectangle::OnPaneMessage(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, UINT message,
                                         LPARAM lParam, int& drawingMode, UINT command,
                                         const std::function<void()>& selectSelectionMode) {
  const bool mouse = message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP;
  // A drag already begun goes on even when the drawing mode changes under it.
  if (!mouse || (drawingMode != 10 && !m_tracking)) return FALSE;
  BOOL finished = FALSE;
  if (!OnMouse(pane, overlay, message, lParam, &finished)) return FALSE;
  if (finished) {
    // The callback must not be empty, as calling an empty std::function throws. The mode is set
    // after it, so 1 holds whatever the callback leaves there.
    selectSelectionMode();
    drawingMode = 1;
    // Posted, not sent: the parent handles the command after this mouse message is done.
    if (CWnd* parent = pane.GetParent()) ::PostMessage(parent->m_hWnd, WM_COMMAND, command, 0);
  }
  ::InvalidateRect(pane.m_hWnd, nullptr, FALSE);
  return TRUE;
}

BOOL CTimeImageRectangle::OnMouse(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, UINT message,
                                  LPARAM lParam, BOOL* finished) {
  if (finished) *finished = FALSE;
  if (!overlay || !pane.m_hWnd) return FALSE;
  switch (message) {
    case WM_LBUTTONDOWN: {
      double x = 0, y = 0;
      if (!TimeImagePoint(pane, lParam, &x, &y)) return FALSE;
      // `Place` reads the anchor, so it is set first; the press alone then gives a rectangle of
      // one element.
      m_anchorX = x, m_anchorY = y;
      m_tracking = Place(pane, overlay, lParam);
      // Capture keeps the moves and the release coming when the mouse leaves the pane.
      if (m_tracking) ::SetCapture(pane.m_hWnd);
      return m_tracking;
    }
    case WM_MOUSEMOVE:
      if (!m_tracking) return FALSE;
      // The result is ignored: off the image the rectangle stays as it was, but the message still
      // belongs to the drag.
      Place(pane, overlay, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      if (!m_tracking) return FALSE;
      Place(pane, overlay, lParam);
      // Cleared before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED at once
      // and its handler should find no drag running.
      m_tracking = FALSE;
      if (::GetCapture() == pane.m_hWnd) ::ReleaseCapture();
      if (finished) *finished = TRUE;
      return TRUE;
    default: return FALSE;
  }
}

BOOL CTimeImageRectangle::Draw(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc) {
  if (!pane.CalcImageLayout() || pane.GetCellRects().empty()) return FALSE;
  return Draw(pane, overlay, dc, pane.GetCellRects().front());
}

BOOL CTimeImageRectangle::DrawOverPrinted(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc,
                                          const RECT& item) {
  RECT shown{};
  if (!dc || !pane.GetVisiblePart(&shown) || !pane.CalcImageLayout() || pane.GetCellRects().empty()) return FALSE;
  // A copy, moved from pane to print coordinates: with shown.left 40 and item.left 100 it shifts
  // by 60.
  RECT cell = pane.GetCellRects().front();
  ::OffsetRect(&cell, item.left - shown.left, item.top - shown.top);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, item.left, item.top, item.left + (shown.right - shown.left), item.top + (shown.bottom - shown.top));
  const BOOL drawn = Draw(pane, overlay, dc, cell);
  RestoreDC(dc, saved);
  return drawn;
}

BOOL CTimeImageRectangle::Draw(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc, const RECT& cell) {
  OverlayPoint k0{}, k1{};
  CImageDataStore* store = pane.QueryRecording();
  CImageDisplay* display = pane.GetBoundDisplay();
  if (!overlay || !dc || !store || !display || !overlay->GetElementKnot(0, 0, &k0) || !overlay->GetElementKnot(0, 1, &k1))
    return FALSE;
  const CImageGeometry g = store->GetGeometry();
  const double samples = g.m_nSamples, times = g.m_nTimePoints;
  // Also keeps the divisions by the element counts below away from zero.
  if (samples <= 0 || times <= 0) return FALSE;
  const CDisplayParameters& p = display->Parameters();
  const bool timeVertical = pane.IsTimeVertical();
  // The axes' directions as the engine paints them: the horizontal one runs
  // backwards when its reverse flag is set, the vertical one when it is clear.
  const bool reverseTime = timeVertical ? !p.m_axisGroupZoom[3] : p.m_axisGroupZoom[3] != 0;
  const bool reverseSample = timeVertical ? p.m_axisGroupZoom[0] != 0 : !p.m_axisGroupZoom[0];
  const double h = timeVertical ? samples : times, v = timeVertical ? times : samples;
  const bool reverseH = timeVertical ? reverseSample : reverseTime, reverseV = timeVertical ? reverseTime : reverseSample;
  // Boundary i of n elements along an extent; a stretched axis repeats every
  // element but its last one.
  auto along = [](double i, double n, LONG start, LONG end, bool reverse) {
    const double extent = end - start;
    // With n = 5 and an extent of 401, boundary 2 lies at 2 * 400 / 4 = 200 and boundary 5 at 401,
    // so the last element is one pixel wide. A single element takes the second form, since n - 1
    // would be zero.
    double at = n > 1 && i < n ? i * (extent - 1) / (n - 1) : i * extent / n;
    if (reverse) at = extent - at;
    return static_cast<LONG>(start + at);
  };
  auto at = [&](const OverlayPoint& k) {
    const double kh = timeVertical ? k.x : k.y, kv = timeVertical ? k.y : k.x;
    return POINT{along(kh, h, cell.left, cell.right, reverseH), along(kv, v, cell.top, cell.bottom, reverseV)};
  };
  const POINT a = at(k0), b = at(k1);
  HPEN pen = CreatePen(PS_SOLID, std::max(1, overlay->GetLineWidth()), static_cast<COLORREF>(overlay->GetColor()));
  if (!pen) return FALSE;
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // On a reversed axis the first knot lands beyond the second, hence the sorting. The added 1 is
  // there because GDI's Rectangle leaves out the right and bottom edge.
  Rectangle(dc, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
  // The old objects go back first: a pen still selected into a context cannot be deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  return TRUE;
}
