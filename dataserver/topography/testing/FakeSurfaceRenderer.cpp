/*
 * Stands in for a surface renderer by copying the renderer's settings, the caller's geometry and
 * the lighting into a SurfaceCall, then filling the target rectangle with a colour computed from
 * three of those settings. The record is appended before the outcome is decided, so a failed call
 * is recorded too but paints nothing.
 */
#include "dataserver/topography/testing/FakeSurfaceRenderer.h"

#include <cmath>

namespace {
// The remainder keeps the sign of its operand, so negatives are lifted back into 0..255: -30 gives
// 226, 300 gives 44.
BYTE Byte(double v) {
  const long r = std::lround(v) % 256;
  return static_cast<BYTE>(r < 0 ? r + 256 : r);
}
}  // namespace

COLORREF FakeSurfaceRenderer::PatternOf(double tilt, double rotation, double heightPercent) {
  return RGB(Byte(tilt), Byte(rotation), Byte(heightPercent));
}

BOOL FakeSurfaceRenderer::DrawSurface(CPseudo3dRenderer& r, HDC dc, const RECT& rect, const RECT& dataRect,
                                      const BYTE* samples, int width, int height, int stride,
                                      const SurfaceLighting& lighting) {
  SurfaceCall call;
  call.mode = r.GetSurfaceMode();
  call.tilt = r.GetTipAngle(), call.rotation = r.GetTurnAngle(), call.heightPercent = r.GetHeightPercent();
  CDiagramAxis* axes[3] = {r.GetXAxis(), r.GetYAxis(), r.GetZAxis()};
  for (int i = 0; i < 3; ++i) {
    call.unitFactor[i] = r.GetUnitFactor(i);
    if (axes[i]) call.axisTitle[i] = axes[i]->GetTitle();
  }
  call.background = r.GetBackgroundColor(), call.pen = r.GetPenColor();
  call.line = r.GetLineColor(), call.fill = r.GetFillColor();
  call.gridX = r.m_gridStepX, call.gridY = r.m_gridStepY;
  call.showXYAxes = r.m_showXYAxes, call.showZAxis = r.m_showZAxis, call.showFrame = r.m_showFrame;
  call.width = width, call.height = height, call.stride = stride;
  call.dataRect = dataRect;
  call.firstSample = samples[static_cast<size_t>(dataRect.top) * stride + dataRect.left];
  call.lit = lighting.settings && lighting.library;
  if (lighting.settings) call.lighting.CopyFrom(*lighting.settings);
  // Compared before the push, while size() is still this call's 0-based index; the default of -1
  // matches no call.
  const bool fail = static_cast<int>(calls.size()) == failAtCall;
  calls.push_back(call);
  if (fail) return FALSE;
  const COLORREF old = SetBkColor(dc, PatternOf(call.tilt, call.rotation, call.heightPercent));
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
  return TRUE;
}
