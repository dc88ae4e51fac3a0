#pragma once
// ISurfaceRenderer: the seam through which the pseudo-3D renderer's surface
// is drawn. The surface drawing of the topography views installs one
// process-wide; without one, CPseudo3dRenderer::Render fails.
//
// Installed from the main thread while nothing renders; called on the
// rendering thread.
#include "platform/win/gdi/WinGdi.h"

class CPseudo3dRenderer;
class COpenGlLibrary;
struct CRender3dPropertiesEx;

// What the lit-surface path (mode 4) is drawn with.
struct SurfaceLighting {
  const CRender3dPropertiesEx* settings = nullptr;  // the frame's render settings
  const COpenGlLibrary* library = nullptr;          // loaded
};

class ISurfaceRenderer {
 public:
  virtual ~ISurfaceRenderer() = default;
  // Draws heights[line][sample] (width samples, height lines) as the
  // renderer's settings say; lighting is given in mode 4 only.
  virtual BOOL DrawSurface(const CPseudo3dRenderer& renderer, HDC dc, const RECT& rect, const WORD* const* heights,
                           int width, int height, const SurfaceLighting* lighting) = 0;
};

// Installs the renderer (null removes it); returns the previous one.
ISurfaceRenderer* SetSurfaceRenderer(ISurfaceRenderer* renderer);
ISurfaceRenderer* GetSurfaceRenderer();
