/*
 * Carries a pseudo-3D renderer's view over to an OpenGL surface and draws it into the surface's
 * window or, through a memory bitmap, onto a device context. Both ways end in DrawScene, which
 * sets up the axes first and then passes them on with the angles, cursors and palette. A null
 * device context makes the surface draw for its window, under a time budget; the bitmap's context
 * makes it draw in one unhurried pass. RenderLitSurface chooses between an installed renderer and
 * a temporary surface of its own.
 */
#include "dataserver/topography/gl/Pseudo3dGlRendering.h"

#include <algorithm>
#include <new>

#include "dataserver/render3d/GlContextHolder.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The axes as every drawing sets them, then the scene.
int DrawScene(CPseudo3dRenderer& r, CPseudo3dGlSurface& surface, HDC dc, const RECT& clientRect,
              const RECT& dataRect, const BYTE* samples, int width, int height, int stride, double labelScaleX,
              double labelScaleY) {
  // Negative label scales, the default, mean the screen: scale 1 and the screen font. Both must be
  // 0 or more to select the print font.
  const bool print = labelScaleX >= 0 && labelScaleY >= 0;
  // The smaller scale wins but never falls below 0.11, so scales of 0.05 and 0.3 give 0.11.
  const double scale = print ? std::max(0.11, std::min(labelScaleX, labelScaleY)) : 1.0;
  r.SetUpAxes(dataRect, scale, print ? "ARIAL" : "MS Sans Serif");
  int shown[3];
  double positions[3];
  for (int i = 0; i < 3; ++i) shown[i] = r.IsCursorShown(i), positions[i] = r.GetCursorPosition(i);
  // The renderer tips from the top view; the surface takes the elevation.
  return surface.SetScene(dc, nullptr, clientRect, dataRect, samples, width, height, stride, 90 - r.GetTipAngle(),
                          r.GetTurnAngle(), r.GetHeightPercent() / 100, r.GetPanX(), r.GetPanY(), r.m_gridStepX,
                          r.m_gridStepY, r.m_showXYAxes ? r.GetXAxis() : nullptr,
                          r.m_showXYAxes ? r.GetYAxis() : nullptr, r.m_showZAxis ? r.GetZAxis() : nullptr, shown,
                          positions, surface.m_lineWidth, 0, r.GetPalette());
}

}  // namespace

int RenderOpenGl(CPseudo3dRenderer& renderer, CPseudo3dGlSurface& surface, const RECT& clientRect,
                 const RECT& dataRect, const BYTE* samples, int width, int height, int stride, double labelScaleX,
                 double labelScaleY) {
  if (!renderer.GetProjection()) return 0;
  // The surface issues its GL calls to whichever context is current, so the window's has to be
  // current for the whole drawing.
  if (!surface.Window().MakeCurrent()) return 0;
  const int drawn = DrawScene(renderer, surface, nullptr, clientRect, dataRect, samples, width, height, stride,
                              labelScaleX, labelScaleY);
  surface.Window().ReleaseCurrent();
  return drawn;
}

// Halves both sides until the area fits. A 4200 x 4200 target becomes 2100 x 2100, exactly the
// limit, with a factor of 0.5. Whole-number halving can bring a very thin target to 0, which the
// caller must check.
SIZE GlBitmapSize(int width, int height, double* labelFactor) {
  double factor = 1;
  while (static_cast<long long>(width) * height > kLargestGlBitmapArea) width /= 2, height /= 2, factor /= 2;
  if (labelFactor) *labelFactor = factor;
  return SIZE{width, height};
}

int RenderOpenGlToDc(CPseudo3dRenderer& renderer, CPseudo3dGlSurface& surface, HDC dc, const RECT& targetRect,
                     const RECT& dataRect, const BYTE* samples, int width, int height, int stride,
                     double labelScaleX, double labelScaleY) {
  if (!renderer.GetProjection() || !dc) return 0;
  CWaitCursor wait;
  const int targetWidth = targetRect.right - targetRect.left, targetHeight = targetRect.bottom - targetRect.top;
  if (targetWidth <= 0 || targetHeight <= 0) return 0;
  COpenGlSurface& window = surface.Window();
  if (!window.LoadLibraries()) return 0;
  double factor = 1;
  const SIZE size = GlBitmapSize(targetWidth, targetHeight, &factor);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  // Labels shrink with the bitmap, since stretching enlarges them again. A negative scale stays as
  // it is, because its sign selects the screen labels.
  const double scaleX = labelScaleX >= 0 ? labelScaleX * factor : labelScaleX;
  const double scaleY = labelScaleY >= 0 ? labelScaleY * factor : labelScaleY;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  if (screen) ReleaseDC(nullptr, screen);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.cx, size.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  int copied = 0;
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A context of its own with the memory context's pixel format.
    CGlContextHolder context;
    if (context.MakeCurrent(&window, memory, CGlContextHolder::kBitmap)) {
      const int drawn = DrawScene(renderer, surface, memory, RECT{0, 0, size.cx, size.cy}, dataRect, samples,
                                  width, height, stride, scaleX, scaleY);
      // The context is bound to the memory context and its bitmap, so it is released and deleted
      // before either of them goes.
      context.ReleaseCurrent(&window);
      context.Delete(&window);
      if (drawn) {
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        copied = StretchBlt(dc, targetRect.left, targetRect.top, targetWidth, targetHeight, memory, 0, 0, size.cx,
                            size.cy, SRCCOPY)
                     ? 1
                     : 0;
        if (oldMode) SetStretchBltMode(dc, oldMode);
      }
    }
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  return copied;
}

BOOL RenderLitSurface(CPseudo3dRenderer& renderer, HDC dc, const RECT& targetRect, const RECT& dataRect,
                      const BYTE* samples, int width, int height, int stride, const SurfaceLighting& lighting,
                      double labelScaleX, double labelScaleY) {
  if (GetSurfaceRenderer())
    return renderer.RenderLit(dc, targetRect, dataRect, samples, width, height, stride, lighting);
  if (!dc || !samples || width <= 0 || height <= 0 || stride < width) return FALSE;
  auto* surface = new (std::nothrow) CPseudo3dGlSurface;
  if (!surface) return FALSE;
  // Must outlive the call below, which may be given its address.
  const CRender3dProperties defaults;
  int drawn = surface->SetRenderProperties(lighting.settings ? lighting.settings : &defaults);
  if (drawn)
    drawn = RenderOpenGlToDc(renderer, *surface, dc, targetRect, dataRect, samples, width, height, stride,
                             labelScaleX, labelScaleY);
  surface->Release();
  return drawn ? TRUE : FALSE;
}
