#pragma once
// The pseudo-3D renderer's lit mode drawn by an OpenGL surface: into the
// surface's own window, or into a memory bitmap that is stretched onto a
// target (prints and copies). Both set the renderer's axes as its own
// drawings do and hand the surface the renderer's view values, grid steps,
// axes, cursors and palette.
//
// The view's thread, with the surface's window made by it; RenderLitSurface
// on any thread.
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/SurfaceRenderer.h"
#include "dataserver/topography/gl/Pseudo3dGlSurface.h"

// Larger targets are drawn at half size (again and again) and stretched.
constexpr long long kLargestGlBitmapArea = 4410000;

// Into the surface's window over clientRect. 0 when the renderer has no
// projection yet or the drawing failed.
int RenderOpenGl(CPseudo3dRenderer& renderer, CPseudo3dGlSurface& surface, const RECT& clientRect,
                 const RECT& dataRect, const BYTE* samples, int width, int height, int stride,
                 double labelScaleX = -1, double labelScaleY = -1);
// Into targetRect of dc through a 24-bit bitmap; 1 when the copy succeeded.
int RenderOpenGlToDc(CPseudo3dRenderer& renderer, CPseudo3dGlSurface& surface, HDC dc, const RECT& targetRect,
                     const RECT& dataRect, const BYTE* samples, int width, int height, int stride,
                     double labelScaleX = -1, double labelScaleY = -1);
// The bitmap size RenderOpenGlToDc draws a target of this size at, and the
// factor its labels shrink by.
SIZE GlBitmapSize(int width, int height, double* labelFactor);

// The lit surface into targetRect of dc for a caller without a surface of
// its own (series frames, prints): by the installed surface renderer when
// there is one, else by an OpenGL surface made for this drawing and lit by
// the lighting's settings (the defaults without). FALSE when nothing was drawn.
BOOL RenderLitSurface(CPseudo3dRenderer& renderer, HDC dc, const RECT& targetRect, const RECT& dataRect,
                      const BYTE* samples, int width, int height, int stride, const SurfaceLighting& lighting,
                      double labelScaleX = -1, double labelScaleY = -1);
