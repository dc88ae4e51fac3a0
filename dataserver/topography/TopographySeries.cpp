#include "dataserver/topography/TopographySeries.h"

#include <new>

int CTopographySeries::CopyFrom(const CTopographySeries& other) {
  if (&other == this) return 1;
  if (!m_heightMap.CopyFrom(&other.m_heightMap)) return 0;
  try {
    m_palette = other.m_palette;
    if (m_keyFrames.size() != other.m_keyFrames.size()) m_keyFrames.assign(other.m_keyFrames.size(), {});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (size_t i = 0; i < m_keyFrames.size(); ++i)
    if (!m_keyFrames[i].CopyFrom(&other.m_keyFrames[i])) return 0;
  m_base.CopyFrom(other.m_base);
  m_frameWidth = other.m_frameWidth, m_frameHeight = other.m_frameHeight, m_frameCount = other.m_frameCount;
  for (int i = 0; i < 3; ++i) m_switches[i] = other.m_switches[i];
  m_grid = other.m_grid;
  m_voxelX = other.m_voxelX, m_voxelY = other.m_voxelY, m_voxelZ = other.m_voxelZ;
  m_background = other.m_background;
  m_displayStyle = other.m_displayStyle;
  m_interpolateView = other.m_interpolateView, m_interpolateAngle = other.m_interpolateAngle;
  m_interpolateLight = other.m_interpolateLight, m_interpolateMaterial = other.m_interpolateMaterial;
  return 1;
}
