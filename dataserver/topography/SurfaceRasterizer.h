#pragma once
// CSurfaceRasterizer: draws the surface of a CPseudo3dRenderer after its
// frame and axes: the filled surface by a floating-horizon walk along each
// screen column's floor line (no per-pixel floating point: tables per call,
// one clipping per column), the profiles as filled vertical polygons with
// the nearer in front (merged by maximum where they lie closer than a pixel;
// in the work bitmap drawn front to back into the pixels still free, so
// hidden parts are tested, not painted), and the grid back to front as
// filled quadrilaterals. The filled surface and the raster profiles write
// the renderer's 24-bit bottom-up work bitmap; the grid and the printer
// profiles draw GDI polygons.
//
// Work bitmaps: row t (0 the work rectangle's bottom row, growing upward)
// starts at bits + t × bitmapStride; bytes blue, green, red.
//
// Made on the stack for one drawing; reads the renderer's settings and its
// projection. Drawing thread only.
#include <vector>

#include "platform/win/gdi/WinGdi.h"

class CPseudo3dRenderer;
class CSurfaceProjection;

class CSurfaceRasterizer {
 public:
  CSurfaceRasterizer(CPseudo3dRenderer& renderer, const CSurfaceProjection& projection)
      : m_renderer(renderer), m_projection(projection) {}

  // Each returns 1, or 0 when a table, buffer, brush or pen is missing
  // (the caller reports).
  // Mode 0; rows -margin .. height + margin - 1 of the bitmap may be written.
  int RenderFilledSurface(const RECT& workRect, const RECT& dataRect, BYTE* bits, int bitmapStride, int margin,
                          const BYTE* samples, int stride, const BYTE* palette);
  // Modes 1 and 3 into the work bitmap.
  int RenderProfilesRaster(const RECT& dataRect, const RECT& workRect, BYTE* bits, int bitmapStride,
                           const BYTE* samples, int stride, int width, int height);
  // Mode 1 with GDI polygons.
  int RenderProfilesGdi(HDC dc, const RECT& dataRect, const BYTE* samples, int stride, int width, int height);
  // Mode 2 with GDI polygons.
  int RenderGrid(HDC dc, const RECT& dataRect, const BYTE* samples, int stride);

  // The rounded positions p(t) and the steps (p(t + 1) - p(t)) × unit for
  // t = -n .. 2n - 1 (index t + n; positions has one entry more), rounding
  // toward -∞ for a positive slope and toward +∞ otherwise.
  static void BuildStepTables(double slope, int n, int unit, int* positions, int* steps);
  // Screen heights of the intensity levels 0 .. r (r the range halved below
  // 4096); returns the level shift.
  static int BuildHeightTable(std::vector<int>& heights, int span, int base, int range);

 private:
  struct Colour {
    BYTE b, g, r;
  };
  // Palette entry i in bitmap byte order.
  static Colour PaletteColour(const BYTE* palette, int i);
  static Colour FromColorRef(COLORREF c) { return Colour{GetBValue(c), GetGValue(c), GetRValue(c)}; }
  // side[k] for k = 0 .. L: the palette over the full height, its top entry last.
  static void BuildLevelTable(const BYTE* palette, std::vector<Colour>& table, int L);

  CPseudo3dRenderer& m_renderer;
  const CSurfaceProjection& m_projection;
};
