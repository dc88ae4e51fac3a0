#pragma once
// The oblique cut: a plane through the stack of one time point, through a
// centre voxel and turned by two angles, painted pixel by pixel. Pixels
// whose position lies outside the stack are black; positions are walked in
// 16.16 fixed point along each row, which stays within one plane pair.
#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/image/ImageMemoryManager.h"

struct ObliqueCutArgs {
  BYTE* bits = nullptr;
  int width = 0, height = 0, stride = 0, bytesPerPixel = 4;
  const CImageGeometry* geometry = nullptr;
  double scaleX = 1, scaleY = 1, scaleZ = 1;  // AxisScales
  ImageWord* root = nullptr;
  int timeIndex = 0;
  // Mixed road: word colour tables (data in memory) or byte colour tables
  // (swapped data) per channel; direct road: byte lookup tables or null.
  const void* const* tables = nullptr;
  const BYTE* paletteTable = nullptr;
  const int* types = nullptr;
  const int* channels = nullptr;  // -1 unused
  int count = 0;
  int greyMixing = 0;
  int direct = 0;  // channels 0, 1, 2 are the red, green and blue component
  double angleX = 0, angleZ = 0;  // degrees
  int centerX = 0, centerY = 0, centerZ = 0;
  int interpolate = 0;
  int reverseX = 0, reverseY = 1, reverseZ = 1;
};

// The cut's rotation: voxel = M (u, v, 0) - M o for bitmap point (u, v).
struct ObliqueCutMapping {
  double m[3][3];
  double inverseOffset[3];  // -M o
};
void ComputeObliqueCutMapping(ObliqueCutMapping* out, const ObliqueCutArgs& a);

// The voxel under cut point (u, v) (v counted upward: bitmap row H - 1 - v),
// each index rounded; 1 when it lies inside the stack, else 0 with the
// indices limited (sample and line one less with interpolation, plane to
// planes - 2).
int CutPointToImage(int* x, int* y, int* z, double u, double v, const ObliqueCutArgs& a);

// 1, or 0 when scratch memory runs out (the bitmap partly painted).
int RenderObliqueCut(const ObliqueCutArgs& a);
