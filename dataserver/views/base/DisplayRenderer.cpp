/*
 * Passes a view's painting, point mapping and mask requests to its display, together with the
 * recording store. The store is asked from the source on each such call, so a view whose recording
 * changes needs no new Bind. Invalidate and the line limit need only the display and work without
 * a store.
 */
#include "dataserver/views/base/DisplayRenderer.h"

#include "dataserver/display/ImageDisplay.h"

BOOL IDisplayRenderer::Paint(HDC target, HWND window, const RECT& update, const RECT& image, BOOL silent) {
  CImageDataStore* store = Store();
  // Store() answers null when there is no display, so this one test also covers the use of
  // m_display below.
  if (!store || !target) return FALSE;
  ImagePaintRequest request;
  request.store = store;
  request.target = target;
  request.window = window;
  request.update = update;
  request.image = image;
  request.silent = silent;
  return m_display->Paint(request) ? TRUE : FALSE;
}

BOOL IDisplayRenderer::WindowToImage(double values[4], POINT in, POINT* out, const RECT& image, BOOL silent) {
  CImageDataStore* store = Store();
  return store && m_display->WindowToImage(values, in, out, store, image, silent) ? TRUE : FALSE;
}

BOOL IDisplayRenderer::ImageToWindow(double values[4], POINT in, POINT* out, const RECT& image, BOOL silent) {
  CImageDataStore* store = Store();
  return store && m_display->ImageToWindow(values, in, out, store, image, silent) ? TRUE : FALSE;
}

void IDisplayRenderer::Invalidate() {
  if (m_display) m_display->InvalidateAllBitmaps(m_display);
}

void IDisplayRenderer::LimitLines(int firstT, int endT, int firstZ, int endZ, int firstY, int endY, int firstX,
                                  int endX) {
  // The limit stays in the display's parameters after a paint, so ClearLineLimit has to follow
  // before a full redraw.
  if (m_display) m_display->Parameters().SetPartialUpdate(firstT, endT, firstZ, endZ, firstY, endY, firstX, endX);
}

void IDisplayRenderer::ClearLineLimit() {
  if (m_display) m_display->Parameters().ClearPartialUpdate();
}

BOOL IDisplayRenderer::MakeRoiMask(DWORD** mask, RECT* bounds, int element, BOOL outline) {
  CImageDataStore* store = Store();
  return store && m_display->MakeRoiMask(mask, bounds, store, element, outline) ? TRUE : FALSE;
}
