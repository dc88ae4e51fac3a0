#pragma once
// COverlayThreePointCircle: the circle through three clicked points (type
// 20); collinear points make no circle and it shows their triangle. A
// region with a circle once complete.
#include "dataserver/overlay/OverlayThreeKnots.h"

class COverlayThreePointCircle : public COverlayThreeKnots {
 public:
  COverlayThreePointCircle();

  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                     const RECT& bounds) const override;
  BOOL GetMaskRect(RECT* rect) const override;
  BOOL UpdateLabel() override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  BOOL Serialize(BYTE* record, int size) const override;
  BOOL Deserialize(const BYTE* record, int size, double sx, double sy) override;
  BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const override;
  BOOL SetCenterSize(double cx, double cy, double width, double height) override;
  BOOL IsRegion() const override;
  BOOL IsCircle() const override;

  // The circle's centre and radius; FALSE without three non-collinear knots.
  BOOL GetCircle(OverlayPoint* centre, double* radius) const;
};

// The centre of the circle through three points; FALSE for collinear points.
BOOL ComputeCircumcentre(const OverlayPoint& a, const OverlayPoint& b, const OverlayPoint& c, OverlayPoint* centre);
