#include "dataserver/topography/Pseudo3dRenderer.h"

#include <new>

int CPseudo3dRenderer::SetScale(int i, double factor) {
  if (!(factor >= 1e-50)) return 0;
  m_scale[i] = factor;
  return 1;
}

int CPseudo3dRenderer::SetTilt(double degrees) {
  m_tilt = degrees;
  return 1;
}

int CPseudo3dRenderer::SetRotation(double degrees) {
  m_rotation = degrees;
  return 1;
}

BOOL CPseudo3dRenderer::SetPalette(const BYTE* palette, int size) {
  if (!palette || size != 768) return FALSE;
  try {
    m_palette.assign(palette, palette + size);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPseudo3dRenderer::Render(HDC dc, const RECT& rect, const WORD* const* heights, int width, int height) const {
  ISurfaceRenderer* surface = GetSurfaceRenderer();
  if (!surface || !dc || !heights || width <= 0 || height <= 0) return FALSE;
  return surface->DrawSurface(*this, dc, rect, heights, width, height, m_mode == kModeLit ? &m_lighting : nullptr);
}
