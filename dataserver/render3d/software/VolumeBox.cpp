/*
 * Draws the box with GDI lines into the surface's device context, numbering corners by three bits,
 * one per axis. Without a device context or rows it draws nothing and still succeeds.
 */
#include "dataserver/render3d/software/VolumeBox.h"

#include <cmath>

#include "dataserver/render3d/core/ColorConversion.h"
#include "platform/win/gdi/WinGdi.h"

HRESULT DrawVolumeBox(CDibSurface* surface, const CMatrix4& cubeToSurface, int edges, int axes, COLORREF background) {
  HDC dc = surface ? surface->GetDC() : nullptr;
  const int height = surface ? surface->GetHeight() : 0;
  if (!dc || height <= 0) return S_OK;
  const COLORREF b = ResolveColor(background);
  // The weights add up to 10, so 1280 is the middle: grey 128 gives 1280 and white lines, grey 129
  // black ones.
  const int light = GetRValue(b) * 3 + GetGValue(b) * 6 + GetBValue(b) > 1280;
  auto corner = [&](int i, POINT* p) {
    const double x = i & 1 ? 1 : -1, y = i & 2 ? 1 : -1, z = i & 4 ? 1 : -1;
    // Surface rows run upwards; the device context's downwards.
    p->x = static_cast<LONG>(std::floor(cubeToSurface.TransformX(x, y, z) + 0.5));
    p->y = static_cast<LONG>(height - 1 - std::floor(cubeToSurface.TransformY(x, y, z) + 0.5));
  };
  auto line = [&](int from, int to, COLORREF colour, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    if (!pen) return;
    HGDIOBJ old = SelectObject(dc, pen);
    POINT a, c;
    corner(from, &a), corner(to, &c);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, c.x, c.y);
    // A pen must not be deleted while selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  if (edges)
    for (int i = 0; i < 8; ++i)
      for (int bit = 1; bit < 8; bit <<= 1)
        if (!(i & bit)) line(i, i | bit, light ? RGB(0, 0, 0) : RGB(255, 255, 255), 1);
  if (axes) {
    line(0, 1, RGB(255, 0, 0), 2);
    line(0, 2, RGB(0, 0, 255), 2);
    line(0, 4, RGB(0, 255, 0), 2);
  }
  // GDI may batch the lines; flushing completes them before the bitmap's bits are read directly.
  GdiFlush();
  return S_OK;
}
