#pragma once
// COverlayEllipse: the freely oriented ellipse (type 8) of a centre and two
// semi-axis ends, with their mirrors four knots on the curve, drawn, hit,
// bounded and rasterised as four cubic Bezier segments through the axis
// ends. Placed click by click: centre, first axis (a circle preview), second
// axis. A region once complete, measuring perimeter and area.
//
// Knot numbers: 1 = centre C, 2 = A1, 3 = B1, 4 = A2 = 2C - A1, 5 = B2 = 2C - B1.
#include "dataserver/overlay/OverlayElement.h"

class COverlayEllipse : public COverlayElement {
 public:
  COverlayEllipse();

  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                     const RECT& bounds) const override;
  BOOL GetMaskRect(RECT* rect) const override;
  BOOL UpdateLabel() override;
  BOOL AddKnot(const OverlayPoint* point, int* finished) override;
  BOOL SetKnot(int knot, const OverlayPoint& point) override;
  BOOL Move(double dx, double dy) override;
  int HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL GetKnot(int index, OverlayPoint* out) const override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  int GetRecordSize() const override;
  BOOL Serialize(BYTE* record, int size) const override;
  BOOL Deserialize(const BYTE* record, int size, double sx, double sy) override;
  BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const override;
  BOOL SetCenterSize(double cx, double cy, double width, double height) override;
  BOOL IsRegion() const override;

  int GetKnotCount() const { return m_count; }
  // The perimeter in metres; FALSE below two knots.
  BOOL ComputePerimeter(double* metres) const;

 private:
  void Bezier(OverlayPoint out[13]) const;
  void Recompute();

  OverlayPoint m_knots[5] = {};  // C, A1, B1, A2, B2
  double m_ra = 0, m_rb = 0;     // semi-axes, image pixels
  int m_count = 0;
};

// The 13 points of the four Bezier segments A1 -> B1 -> A2 -> B2 -> A1, the
// control points 5/9 of the other semi-axis away from their ends.
void ComputeBezierPoints(const OverlayPoint& a1, const OverlayPoint& b1, const OverlayPoint& a2,
                         const OverlayPoint& b2, OverlayPoint out[13]);
// The length in metres of one cubic segment, sampled about every two image
// pixels of its chord.
double BezierSegmentLength(const OverlayPoint p[4], double px, double py);
// Window pixels from the point to the nearest of `segments` consecutive
// cubic segments (3 * segments + 1 points); 1e10 for none.
double DistanceToBezierChain(const OverlayPoint* points, int segments, const OverlayPoint& point);
