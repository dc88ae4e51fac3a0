#pragma once
// Test double of the lit surface (mode 4): records the settings of every
// surface it is asked to draw and fills the rectangle with a colour made of
// them (red = tip angle, green = turn angle, blue = height percent, each
// rounded to a byte, modulo 256), so that frames can be told apart.
// Installs itself for its life. Any call can be made to fail.
#include <string>
#include <vector>

#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/topography/Pseudo3dRenderer.h"

struct SurfaceCall {
  int mode = -1;
  double tilt = 0, rotation = 0, heightPercent = 0;
  double unitFactor[3] = {0, 0, 0};
  std::string axisTitle[3];
  COLORREF background = 0, pen = 0, line = 0, fill = 0;
  int gridX = 0, gridY = 0;
  BOOL showXYAxes = FALSE, showZAxis = FALSE, showFrame = FALSE;
  int width = 0, height = 0, stride = 0;  // the plane's samples, lines and row length
  RECT dataRect{};
  BYTE firstSample = 0;
  bool lit = false;
  CRender3dPropertiesEx lighting;  // when lit
};

class FakeSurfaceRenderer final : public ISurfaceRenderer {
 public:
  FakeSurfaceRenderer() : previous_(SetSurfaceRenderer(this)) {}
  ~FakeSurfaceRenderer() override { SetSurfaceRenderer(previous_); }
  FakeSurfaceRenderer(const FakeSurfaceRenderer&) = delete;
  FakeSurfaceRenderer& operator=(const FakeSurfaceRenderer&) = delete;

  BOOL DrawSurface(CPseudo3dRenderer& renderer, HDC dc, const RECT& rect, const RECT& dataRect, const BYTE* samples,
                   int width, int height, int stride, const SurfaceLighting& lighting) override;
  // The colour a surface of these settings is filled with.
  static COLORREF PatternOf(double tilt, double rotation, double heightPercent);

  std::vector<SurfaceCall> calls;
  int failAtCall = -1;  // this call (0-based) fails

 private:
  ISurfaceRenderer* previous_;
};
