#pragma once
// The annotation line rasterisers: 2D lines drawn straight into 32-bit DIB
// pixels (bytes blue, green, red, alpha; rows `width` pixels apart), plain,
// depth-tested against a float depth buffer (rows x columns, row stride its
// column count; never written), or behind the picture (blended by each
// pixel's own alpha). Both rasterisers draw the same Bresenham pixels; the
// optimised one runs one loop per octant and row-step sign and divides the
// blend by shifting (rounding down where the portable one truncates).
//
// No state: any number of threads may draw into different buffers.
#include "platform/base/WinTypes.h"

class CLineRasterizer {
 public:
  virtual ~CLineRasterizer() = default;
  // A width above 1 draws the thin line once per integer offset (i, j)
  // inside the disc of diameter width + 1.
  virtual void DrawThickLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const float* depth,
                               int depthColumns, int depthRows, DWORD* pixels, int width, int height, DWORD colour,
                               float lineWidth);
  virtual void DrawThickLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                             DWORD colour, float lineWidth);
  virtual void DrawThickLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                                   DWORD colour, float lineWidth);
  virtual void DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const float* depth,
                          int depthColumns, int depthRows, DWORD* pixels, int width, int height, DWORD colour) = 0;
  virtual void DrawLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                        DWORD colour) = 0;
  virtual void DrawLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                              DWORD colour) = 0;
};

class CPortableLineRasterizer : public CLineRasterizer {
 public:
  void DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const float* depth, int depthColumns,
                  int depthRows, DWORD* pixels, int width, int height, DWORD colour) override;
  void DrawLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height, DWORD colour) override;
  void DrawLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                      DWORD colour) override;
};

class COptimizedLineRasterizer : public CLineRasterizer {
 public:
  void DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const float* depth, int depthColumns,
                  int depthRows, DWORD* pixels, int width, int height, DWORD colour) override;
  void DrawLine(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height, DWORD colour) override;
  void DrawLineBehind(float x0, float y0, float x1, float y1, DWORD* pixels, int width, int height,
                      DWORD colour) override;
};

// Clips the segment in place to [0, width - 1] x [0, height - 1]; FALSE when
// nothing of it is inside.
BOOL ClipSegment(float& x0, float& y0, float& z0, float& x1, float& y1, float& z1, int width, int height);

// The shared rasterisers.
CLineRasterizer& PortableLineRasterizer();
CLineRasterizer& OptimizedLineRasterizer();
