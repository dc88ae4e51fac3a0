#pragma once
// CSurfaceProjection: the parallel projection of the pseudo-3D surface:
// a data point (column x, row y, intensity z) to a screen point and a
// depth, a data box fitted into a screen rectangle with its proportions
// kept, and the inverse the filled-surface rasteriser walks back with.
// The z axis always projects onto a vertical screen line; screen y grows
// downward, depth toward the viewer.
//
// A plain record owned by its renderer; drawing thread only.
#include <algorithm>

#include "platform/win/gdi/WinGdi.h"

class CParameterArchive;

// A projected coordinate truncated to a pixel, kept inside the int range;
// NaN, which has no pixel, gives 0.
inline int TruncateToPixel(double v) { return v == v ? static_cast<int>(std::clamp(v, -1e9, 1e9)) : 0; }

class CSurfaceProjection {
 public:
  enum Row { kX = 0, kD = 1, kY = 2 };

  CSurfaceProjection() { Update(); }

  // Every setter returns 1 and recomputes when it takes the values, 0
  // leaving everything as it was.
  int SetTargetRect(const RECT& rect);
  int SetTipAngle(double degrees);
  int SetTurnAngle(double degrees);
  int SetScales(double sx, double sy, double sz);
  // x and z need extent (min + 1e-20 <= max); y may be empty.
  int SetXRange(double minimum, double maximum);
  int SetYRange(double minimum, double maximum);
  int SetZRange(double minimum, double maximum);

  double ProjectX(double x, double y, double z) const {
    return m_matrix[kX][0] * x + m_matrix[kX][1] * y + m_matrix[kX][2] * z + m_offsetX;
  }
  double ProjectDepth(double x, double y, double z) const {
    return m_matrix[kD][0] * x + m_matrix[kD][1] * y + m_matrix[kD][2] * z + m_offsetD;
  }
  double ProjectY(double x, double y, double z) const {
    return m_matrix[kY][0] * x + m_matrix[kY][1] * y + m_matrix[kY][2] * z + m_offsetY;
  }
  // The screen length of one data unit along x and along y.
  double XUnitLength() const;
  double YUnitLength() const;
  // Binary items; the derived values are stored and read back as they are.
  // A record that gives no finite projection of its box is refused.
  int Serialize(CParameterArchive& archive);

  double GetTipAngle() const { return m_tipAngle; }
  double GetTurnAngle() const { return m_turnAngle; }
  const RECT& GetTargetRect() const { return m_targetRect; }
  double Matrix(int row, int column) const { return m_matrix[row][column]; }
  double Inverse(int row, int column) const { return m_inverse[row][column]; }
  double InverseOffset(int i) const { return m_inverseOffset[i]; }
  double OffsetX() const { return m_offsetX; }
  double OffsetY() const { return m_offsetY; }

 private:
  void Update();
  int SerializeItems(CParameterArchive& archive);
  bool IsFinite() const;

  RECT m_targetRect{-1, -1, 1, 1};
  double m_tipAngle = 20.0, m_turnAngle = 30.0;
  double m_xMin = -1, m_xMax = 1, m_yMin = -1, m_yMax = 1, m_zMin = -1, m_zMax = 1;
  double m_scaleX = 1, m_scaleY = 1, m_scaleZ = 1;
  double m_matrix[3][3] = {};
  double m_offsetX = 0, m_offsetD = 0, m_offsetY = 0;
  double m_inverse[3][3] = {};
  double m_inverseOffset[3] = {};
};
