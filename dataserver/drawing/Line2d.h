#pragma once
// CLine2d: a straight screen line through two points, kept as n·p + c = 0
// with a unit normal n, so that the signed distance of a point is one
// multiply-add. Two (nearly) coincident points make a degenerate line that
// measures the distance from their midpoint instead. The pseudo-3D surface
// places its axis labels and titles with it; the 3D library its annotation.
//
// A plain value; any thread.
#include "platform/base/WinTypes.h"

class CLine2d {
 public:
  // Degenerate at the origin: distances are measured from (0, 0).
  CLine2d() = default;

  void Set(double x1, double y1, double x2, double y2);
  // Signed: positive on the side the normal (nx, ny) points to.
  double Distance(double x, double y) const;
  // The largest |Distance| of the rectangle's four corners (never below 0).
  double MaxDistance(const RECT& rect) const;
  // The largest minus the smallest Distance of the four corners: the
  // rectangle's width across the line.
  double Extent(const RECT& rect) const;
  // (distance × nx, distance × ny); either output may be null.
  void Offset(double distance, double* dx, double* dy) const;

  // The same under the 3D library's names.
  double MaxAbsDistance(int left, int top, int right, int bottom) const {
    return MaxDistance(RECT{left, top, right, bottom});
  }
  double DistanceSpan(int left, int top, int right, int bottom) const {
    return Extent(RECT{left, top, right, bottom});
  }
  void ScaledNormal(double t, double* nx, double* ny) const { Offset(t, nx, ny); }

  double NormalX() const { return m_nx; }
  double NormalY() const { return m_ny; }
  double Constant() const { return m_c; }
  BOOL IsDegenerate() const { return m_degenerate; }

 private:
  double m_nx = 1.0, m_ny = 0.0, m_c = 0.0;
  double m_cx = 0.0, m_cy = 0.0;  // the midpoint of a degenerate line
  BOOL m_degenerate = TRUE;
};
