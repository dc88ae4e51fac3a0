#pragma once
// CTopographySeries: the settings of one topography render series - the
// height map, the palette, the frame size and count, the display switches,
// the voxel sizes (metres) and the key frames with their interpolation
// switches. A plain record owned by whoever fills it; the height map and
// the key-frame list are borrowed, their owner frees them.
#include "dataserver/foundation/Render3dProperties.h"
#include "platform/base/WinTypes.h"

class CNdArray;

struct CTopographySeries {
  CNdArray* heightMap = nullptr;  // two dimensions: lines, samples
  const BYTE* palette = nullptr;
  int paletteBytes = 0;           // 768 for a full palette
  int frameWidth = 0, frameHeight = 0;  // pixels
  int frameCount = 0;
  int showSurface = 1, showGrid = 1, showAxes = 1;
  int gridValue = 1;
  double voxelX = 1e-6, voxelY = 1e-6, voxelZ = 1e-6;  // metres
  COLORREF backgroundColor = 0;
  int displayStyle = 0;
  CRender3dPropertiesEx baseSettings;
  const CRender3dPropertiesEx* keyFrames = nullptr;
  int keyFrameCount = 0;
  int interpolatePosition = 1, interpolateAngle = 1, interpolateLight = 1, interpolateMaterial = 1;
};
