#pragma once
// ISurfaceRenderer: the seam through which the pseudo-3D renderer's lit
// surface (mode 4, drawn with the OpenGL functions) is drawn; modes 0 to 3
// are drawn by CPseudo3dRenderer itself. One may be installed process-wide;
// without one CPseudo3dRenderer::RenderLit fails.
//
// Installed from the main thread while nothing renders; called on the
// rendering thread.
#include "platform/win/gdi/WinGdi.h"

class CPseudo3dRenderer;
class COpenGlLibrary;
struct CRender3dPropertiesEx;

// What the lit surface is drawn with.
struct SurfaceLighting {
  const CRender3dPropertiesEx* settings = nullptr;  // the frame's render settings
  const COpenGlLibrary* library = nullptr;          // loaded
};

class ISurfaceRenderer {
 public:
  virtual ~ISurfaceRenderer() = default;
  // The renderer's settings drawn lit over the samples (as for Render).
  virtual BOOL DrawSurface(CPseudo3dRenderer& renderer, HDC dc, const RECT& rect, const RECT& dataRect,
                           const BYTE* samples, int width, int height, int stride,
                           const SurfaceLighting& lighting) = 0;
};

// Installs the renderer (null removes it); returns the previous one.
ISurfaceRenderer* SetSurfaceRenderer(ISurfaceRenderer* renderer);
ISurfaceRenderer* GetSurfaceRenderer();
