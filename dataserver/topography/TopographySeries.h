#pragma once
// CTopographySeries: the settings of a topography render series, shared by
// the topography-series dialog (which fills it and its ".t3d" files) and the
// series computation: the height map, palette, frame size and count, display
// switches and style, voxel sizes (metres), background, the base render
// settings and the key frames, and what is interpolated between them.
//
// Owner: the dialog or the calculation that holds it; read on the
// calculation's thread while no one changes it.
#include <vector>

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/foundation/Render3dProperties.h"

class CTopographySeries {
 public:
  CTopographySeries() { m_heightMap.m_doFill = 1; }
  CTopographySeries(const CTopographySeries&) = delete;
  CTopographySeries& operator=(const CTopographySeries&) = delete;

  // The height map, the palette, the key frames (made anew when their
  // number differs), the base settings, then the numbers and switches.
  // 0 when memory runs out; what was copied before stays.
  int CopyFrom(const CTopographySeries& other);

  // First extent lines, second samples; filled with 0 when made.
  CTypedArray<WORD> m_heightMap;
  std::vector<BYTE> m_palette;  // used only with exactly 768 bytes
  int m_frameWidth = 0, m_frameHeight = 0;
  int m_frameCount = 0;
  int m_switches[3] = {1, 1, 1};
  int m_grid = 1;
  double m_voxelX = 1e-6, m_voxelY = 1e-6, m_voxelZ = 1e-6;
  COLORREF m_background = 0;
  // 1303 "Filled 3D diagram", 1304 "Horizontal grid display",
  // 1305 "Vertical polygon display ( profile )", 1306, 1307 (lit surface).
  int m_displayStyle = 1303;
  CRender3dPropertiesEx m_base;
  std::vector<CRender3dPropertiesEx> m_keyFrames;
  BOOL m_interpolateView = TRUE;
  BOOL m_interpolateAngle = FALSE;
  BOOL m_interpolateLight = FALSE;
  BOOL m_interpolateMaterial = FALSE;
};
