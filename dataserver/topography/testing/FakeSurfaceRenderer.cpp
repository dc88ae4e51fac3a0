#include "dataserver/topography/testing/FakeSurfaceRenderer.h"

#include <cmath>

namespace {
BYTE Byte(double v) {
  const long r = std::lround(v) % 256;
  return static_cast<BYTE>(r < 0 ? r + 256 : r);
}
}  // namespace

COLORREF FakeSurfaceRenderer::PatternOf(double tilt, double rotation, double storedHeight) {
  return RGB(Byte(tilt), Byte(rotation), Byte(storedHeight * 100));
}

BOOL FakeSurfaceRenderer::DrawSurface(const CPseudo3dRenderer& r, HDC dc, const RECT& rect, const WORD* const* heights,
                                      int width, int height, const SurfaceLighting* lighting) {
  SurfaceCall call;
  call.mode = r.GetDisplayMode();
  call.tilt = r.GetTilt(), call.rotation = r.GetRotation(), call.height = r.GetHeight();
  for (int i = 0; i < 3; ++i) {
    call.scale[i] = r.GetScale(i);
    if (const CDiagramAxis* axis = r.GetAxis(i)) {
      call.axisMinimum[i] = axis->GetMinimum(), call.axisMaximum[i] = axis->GetMaximum();
      call.axisResolution[i] = axis->m_resolution, call.axisTitle[i] = axis->GetTitle();
    }
    call.switches[i] = r.m_switches[i];
  }
  call.fill = r.GetFillColor(), call.pen = r.GetPenColor();
  call.background[0] = r.GetBackground(0), call.background[1] = r.GetBackground(1);
  call.gridX = r.m_gridX, call.gridY = r.m_gridY;
  call.paletteSize = r.GetPalette().size();
  call.width = width, call.height_ = height;
  call.firstHeight = heights[0][0];
  call.lit = lighting && lighting->settings && lighting->library;
  if (call.lit) call.lighting.CopyFrom(*lighting->settings);
  const bool fail = static_cast<int>(calls.size()) == failAtCall;
  calls.push_back(call);
  if (fail) return FALSE;
  const COLORREF old = SetBkColor(dc, PatternOf(call.tilt, call.rotation, call.height));
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
  return TRUE;
}
