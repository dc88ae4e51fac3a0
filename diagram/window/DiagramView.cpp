/*
 * Turns mouse input into marker drags, zooms and tooltips on one diagram model and paints the
 * result through a back buffer. OnInput takes the lock and hands over to Press, Move or Release,
 * which share m_mouseMode and the band corners. A change to the model ends in Invalidate, which
 * sets m_layoutNeeded so that OnPaint draws the model anew before copying the buffer. Hover works
 * on the layout the model keeps from drawing, which is why DrawToDevice puts that layout back.
 */
#include "diagram/window/DiagramView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/HResult.h"

HRESULT CDiagramView::OnCreate() { return m_tooltip.CreateHandle(); }

HRESULT CDiagramView::Invalidate() {
  m_layoutNeeded = true;
  HWND hwnd = GetHwnd();
  if (!hwnd) return S_OK;
  if (GetWindowThreadProcessId(hwnd, nullptr) != yrel::platform::CurrentQueueThreadId()) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return S_OK;
  }
  // Redraw runs OnPaint before it returns. The mouse handlers come here with m_lock held, so the
  // lock has to let its owning thread enter again.
  return Redraw();
}

HRESULT CDiagramView::OnPaint() {
  CExclusiveLockGuard hold(m_lock);
  int width = GetClientWidth(), height = GetClientHeight();
  if (width < 1 || height < 1) return S_OK;
  bool redraw = m_layoutNeeded;
  if (m_backBuffer.GetWidth() != width || m_backBuffer.GetHeight() != height) {
    if (HRESULT hr = m_backBuffer.Create(width, height, 4); FAILED(hr)) return hr;
    redraw = true;
  }
  if (redraw) {
    HDC dc = nullptr;
    if (HRESULT hr = m_backBuffer.GetDc(&dc); FAILED(hr)) return hr;
    CDrawContext context(static_cast<HANDLE>(dc));
    HRESULT hr = m_model.Draw(context, 0, 0, width, height, 1.0, 1.0, 1.0, true);
    context.Release();
    if (FAILED(hr)) return hr;
    // Cleared only after a complete draw, so a failed one is tried again at the next paint.
    m_layoutNeeded = false;
  }
  HRESULT hr = m_backBuffer.DrawInRect(static_cast<HANDLE>(GetHwnd()), 0, 0, width, height, 0, 0, ColourNone,
                                       ColourNone);
  if (FAILED(hr)) return hr;
  // The copied buffer has just covered the band; drawing it again keeps the screen in step with
  // the corners Move will erase.
  DrawZoomRectangle();
  return S_OK;
}

// The colour negates what is on the screen, so a second call with the same corners removes the
// band. Move and Release depend on that.
void CDiagramView::DrawZoomRectangle() {
  if (m_mouseMode != kZooming) return;
  CDrawContext context(static_cast<HANDLE>(GetHwnd()));
  context.SetLineColour(ColourNegate);
  context.SetLineWidth(1);
  context.FrameRect(std::min(m_zoomStartX, m_zoomEndX), std::min(m_zoomStartY, m_zoomEndY),
                    std::max(m_zoomStartX, m_zoomEndX), std::max(m_zoomStartY, m_zoomEndY));
  context.Release();
}

HRESULT CDiagramView::OnInput(int32_t event, int32_t key) {
  CExclusiveLockGuard hold(m_lock);
  int x = GetMouseX(), y = GetMouseY();
  DISPID pending = 0;
  HRESULT hr = S_OK;
  if (event == InputPress) {
    hr = Press(key, x, y, &pending);
  } else if (event == InputRelease && key == KeyMouseLeft) {
    hr = Release(x, y, &pending);
  } else if (event == InputMove) {
    hr = Move(x, y, &pending);
  } else {
    ClearHandled();
  }
  // pending is set only after the model has changed, so the event goes out even when the repaint
  // fails. m_lock is still held during the call.
  if (pending && m_eventSink) m_eventSink->OnEvent(pending, 0, nullptr);
  return hr;
}

HRESULT CDiagramView::Press(int32_t key, int x, int y, DISPID* pending) {
  m_mouseMode = kIdle;
  if (key == KeyMouseLeft) {
    LONG area = 0;
    if (HRESULT hr = m_model.HitTest(x, y, &area); FAILED(hr)) return hr;
    if (area == kAreaMarkerCrossing || area == kAreaMarkerVertical || area == kAreaMarkerHorizontal) {
      m_draggedMarker = -1;
      // The crossing passes both flags as true, the vertical line clears the first and the
      // horizontal line the second. Move derives the same pair from m_mouseMode, so the two calls
      // must change together.
      if (HRESULT hr = m_model.SnapMarker(x, y, area != kAreaMarkerVertical, area != kAreaMarkerHorizontal, &m_draggedMarker);
          FAILED(hr))
        return hr;
      if (m_draggedMarker >= 0) {
        m_mouseMode = area == kAreaMarkerCrossing ? kDragCrossing : area == kAreaMarkerVertical ? kDragVertical : kDragHorizontal;
        *pending = kPlotwerkMarkerChanged;
        return Invalidate();
      }
      area = kAreaPlot;
    }
    if (area == kAreaNothing || area == kAreaPlot || area == kAreaAxisY || area == kAreaAxisX) {
      m_zoomStartX = m_zoomEndX = x;
      m_zoomStartY = m_zoomEndY = y;
      m_mouseMode = kZooming;
      DrawZoomRectangle();
      return S_OK;
    }
    ClearHandled();
    return S_OK;
  }
  if (key == KeyMouseMiddle || key == KeyMouseRight) {
    if (HRESULT hr = m_model.Update(); FAILED(hr)) return hr;
    return Invalidate();
  }
  ClearHandled();
  return S_OK;
}

HRESULT CDiagramView::Release(int x, int y, DISPID* pending) {
  // The three marker modes are numbered below kZooming and kIdle; the comparison here and in Move
  // relies on that order.
  if (m_mouseMode <= kDragVertical) {
    m_mouseMode = kIdle;
    return S_OK;
  }
  if (m_mouseMode != kZooming) {
    ClearHandled();
    return S_OK;
  }
  // Erases the band, so it must come before the mode and the end corner change.
  DrawZoomRectangle();
  m_mouseMode = kIdle;
  m_zoomEndX = x;
  m_zoomEndY = y;
  // A drag of at most 2 pixels both ways is a click: from (100, 100), a release at (102, 99) only
  // repaints, one at (140, 60) zooms.
  if (std::abs(m_zoomStartX - m_zoomEndX) <= 2 && std::abs(m_zoomStartY - m_zoomEndY) <= 2) return Invalidate();
  double x1, y1, x2, y2;
  // Both corners are converted before the view changes, because the mapping follows the scales.
  m_model.PixelToValue(m_zoomStartX, m_zoomStartY, &x1, &y1);
  m_model.PixelToValue(m_zoomEndX, m_zoomEndY, &x2, &y2);
  HRESULT hr = m_model.ScaleX().SetViewStart(std::min(x1, x2));
  if (SUCCEEDED(hr)) hr = m_model.ScaleX().SetViewEnd(std::max(x1, x2));
  if (SUCCEEDED(hr)) hr = m_model.ScaleY().SetViewStart(std::min(y1, y2));
  if (SUCCEEDED(hr)) hr = m_model.ScaleY().SetViewEnd(std::max(y1, y2));
  if (FAILED(hr)) return hr;
  *pending = kPlotwerkZoomChanged;
  return Invalidate();
}

HRESULT CDiagramView::Move(int x, int y, DISPID* pending) {
  if (IsKeyDown(KeyMouseLeft)) {
    if (m_mouseMode <= kDragVertical) {
      if (HRESULT hr = m_model.SnapMarker(x, y, m_mouseMode != kDragVertical, m_mouseMode != kDragHorizontal,
                                          &m_draggedMarker);
          FAILED(hr))
        return hr;
      *pending = kPlotwerkMarkerChanged;
      return Invalidate();
    }
    if (m_mouseMode == kZooming) {
      DrawZoomRectangle();
      m_zoomEndX = x;
      m_zoomEndY = y;
      DrawZoomRectangle();
      return S_OK;
    }
  } else if (!IsKeyDown(KeyMouseMiddle) && !IsKeyDown(KeyMouseRight)) {
    Hover(x, y);
  }
  ClearHandled();
  return S_OK;
}

void CDiagramView::Hover(int x, int y) {
  const DiagramLayout& layout = m_model.StoredLayout();
  double t = m_model.HitTolerance;
  // Only the lowest twentieth of the plot reacts, widened by the tolerance. With PlotTop 20,
  // PlotBottom 220 and a tolerance of 3, bandTop is 1 + 209 - 3 = 207, so y from 208 to 222
  // qualifies.
  double bandTop = 0.05 * layout.PlotTop + 0.95 * layout.PlotBottom - t;
  if (x < layout.PlotLeft || x > layout.PlotRight || !(y > bandTop && y < layout.PlotBottom + t)) return;
  AxisMapping mapping = m_model.GetMappingX(layout.PlotLeft, layout.PlotRight);
  for (int i = 0; i < m_model.AnnotationArraySize(); ++i) {
    const CAnnotation& annotation = m_model.GetAnnotation(i);
    if (annotation.Text.GetLength() == 0) continue;
    double g = std::trunc(mapping.factor * annotation.ValueX + mapping.offset);
    if (std::fabs(x - g) >= t) continue;
    m_tooltip.SetText(std::string(annotation.Text, static_cast<size_t>(annotation.Text.GetLength())));
    // No delay and a practically endless display time: the text stays until the pointer leaves the
    // line's area or a button goes down.
    m_tooltip.SetShowDelay(0.0);
    m_tooltip.SetDisplayTime(1e10);
    int ox = GetClientScreenX(), oy = GetClientScreenY();
    m_tooltip.TrackArea(ox + static_cast<int>(g - t), oy + static_cast<int>(bandTop),
                        ox + static_cast<int>(g + t), oy + static_cast<int>(layout.PlotBottom + t));
    return;
  }
}

HRESULT CDiagramView::OnSetCursor() {
  CSharedLockGuard hold(m_lock);
  LONG area = 0;
  if (HRESULT hr = m_model.HitTest(GetMouseX(), GetMouseY(), &area); FAILED(hr)) return hr;
  int32_t type = area == kAreaMarkerCrossing ? 5 : area == kAreaMarkerVertical ? 6 : area == kAreaMarkerHorizontal ? 7 : 0;
  return SetCursorType(type);
}

HRESULT CDiagramView::CalculateRequiredSize(LONG* width, LONG* height, double textFactor, double lineFactor,
                                            double markerTextFactor) {
  CExclusiveLockGuard hold(m_lock);
  CDrawContext context(nullptr);
  DiagramLayout layout;
  int w = 0, h = 0;
  // The first pass finds the size from an empty rectangle; the second lays the diagram out in that
  // size and gives the final figures.
  HRESULT hr = m_model.Layout(context, 0, 0, 0, 0, textFactor, lineFactor, markerTextFactor, &layout, &w, &h);
  if (SUCCEEDED(hr))
    hr = m_model.Layout(context, 0, 0, w, h, textFactor, lineFactor, markerTextFactor, &layout, &w, &h);
  context.Release();
  if (FAILED(hr)) return hr;
  if (width) *width = w;
  if (height) *height = h;
  return S_OK;
}

HRESULT CDiagramView::DrawToDevice(HANDLE destination, LONG left, LONG top, LONG width, LONG height,
                                   double textFactor, double lineFactor, double markerTextFactor, bool fill) {
  CExclusiveLockGuard hold(m_lock);
  // Draw replaces the stored layout with one for the destination. The exclusive lock keeps
  // OnSetCursor from testing against it until the old one is back.
  DiagramLayout saved = m_model.StoredLayout();
  CDrawContext context(destination);
  HRESULT hr = m_model.Draw(context, left, top, left + width, top + height, textFactor, lineFactor,
                            markerTextFactor, fill);
  context.Release();
  m_model.SetStoredLayout(saved);
  return hr;
}
