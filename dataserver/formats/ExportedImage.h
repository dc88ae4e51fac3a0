#pragma once
// Which lines of a recording form image `index` of a single-picture export:
// plane index mod planes of time point index / planes for frames, the x-z
// section of time point `index` for line stacks, else the x-t section.
// Plain value.
#include <cstdint>

#include "dataserver/image/ImageGeometry.h"

struct ExportedImage {
  enum Kind { eFrame, eLineStack, eLineSeries };
  Kind kind = eFrame;
  int64_t index = 0;
  int planes = 1;
  uint32_t rows = 0;

  // False when the index is not an image of the geometry.
  bool Select(const CImageGeometry& g, int imageIndex) {
    index = imageIndex;
    planes = static_cast<int>(g.m_nPlanes);
    const int64_t times = g.m_nTimePoints;
    if (g.m_nLines > 1) {
      kind = eFrame, rows = g.m_nLines;
      return index >= 0 && index < static_cast<int64_t>(planes) * times;
    }
    if (planes > 1) {
      kind = eLineStack, rows = static_cast<uint32_t>(planes);
      return index >= 0 && index < times;
    }
    kind = eLineSeries, rows = static_cast<uint32_t>(times);
    return index == 0;
  }
  // The picture's pixel size (metres) from the voxel size: x and y of a
  // frame, x and z of a line stack; along time none (0).
  void PixelSize(double vx, double vy, double vz, double& px, double& py) const {
    px = vx;
    py = kind == eFrame ? vy : kind == eLineStack ? vz : 0.0;
  }
  // The time point, plane and line of image row r.
  void At(uint32_t r, int& t, int& z, int& y) const {
    switch (kind) {
      case eFrame: t = static_cast<int>(index / planes), z = static_cast<int>(index % planes), y = static_cast<int>(r); break;
      case eLineStack: t = static_cast<int>(index), z = static_cast<int>(r), y = 0; break;
      default: t = static_cast<int>(r), z = 0, y = 0; break;
    }
  }
};
