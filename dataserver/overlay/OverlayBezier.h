#pragma once
// COverlayBezier: the free-shape curve, a smooth interpolating cubic spline
// through the poly-line's knots (open, closed or with an arrow head), drawn
// and measured along the spline's Bezier segments; a failing spline falls
// back to the poly-line.
#include "dataserver/overlay/OverlayPolyline.h"

class COverlayBezier : public COverlayPolyline {
 public:
  COverlayBezier();

  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                     const RECT& bounds) const override;
  BOOL GetMaskRect(RECT* rect) const override;
  BOOL UpdateLabel() override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const override;

  // The length in metres along the spline; FALSE below two knots.
  BOOL ComputeCurveLength(double* metres) const;
  // The spline's points through the given knots: the closed spline's 3n + 1
  // or the open spline's 3n - 2; FALSE when it cannot be computed.
  static BOOL Spline(const std::vector<OverlayPoint>& knots, bool closed, std::vector<OverlayPoint>* out);

 protected:
  int RecordTag() const override { return m_closed ? 22 : m_arrow ? 27 : 23; }
  int OldRecordTag() const override { return m_closed ? 8 : 9; }
};
