#pragma once
// Test double of the surface drawing of the topography views: records the
// settings of every surface it is asked to draw and fills the rectangle with
// a colour made of them (red = tilt, green = rotation, blue = height x 100,
// each rounded to a byte, modulo 256), so that frames can be told apart.
// Installs itself for its life. Any call can be made to fail.
#include <string>
#include <vector>

#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/topography/Pseudo3dRenderer.h"

struct SurfaceCall {
  int mode = -1;
  double tilt = 0, rotation = 0, height = 0;
  double scale[3] = {0, 0, 0};
  double axisMinimum[3] = {0, 0, 0}, axisMaximum[3] = {0, 0, 0}, axisResolution[3] = {0, 0, 0};
  std::string axisTitle[3];
  COLORREF fill = 0, pen = 0, background[2] = {0, 0};
  int gridX = 0, gridY = 0, switches[3] = {0, 0, 0};
  size_t paletteSize = 0;
  int width = 0, height_ = 0;  // the height map's samples and lines
  WORD firstHeight = 0;
  bool lit = false;
  CRender3dPropertiesEx lighting;  // when lit
};

class FakeSurfaceRenderer final : public ISurfaceRenderer {
 public:
  FakeSurfaceRenderer() : previous_(SetSurfaceRenderer(this)) {}
  ~FakeSurfaceRenderer() override { SetSurfaceRenderer(previous_); }
  FakeSurfaceRenderer(const FakeSurfaceRenderer&) = delete;
  FakeSurfaceRenderer& operator=(const FakeSurfaceRenderer&) = delete;

  BOOL DrawSurface(const CPseudo3dRenderer& renderer, HDC dc, const RECT& rect, const WORD* const* heights, int width,
                   int height, const SurfaceLighting* lighting) override;
  // The colour a surface of these settings is filled with.
  static COLORREF PatternOf(double tilt, double rotation, double storedHeight);

  std::vector<SurfaceCall> calls;
  int failAtCall = -1;  // this call (0-based) fails

 private:
  ISurfaceRenderer* previous_;
};
