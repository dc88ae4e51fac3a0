#pragma once
// COverlayCircle: the circle of a centre and a point on it (type 9), drawn
// by one drag from the centre; a region once complete, measuring perimeter,
// area and radius, corrected for pixels that are not square.
#include "dataserver/overlay/OverlayElement.h"

class COverlayCircle : public COverlayElement {
 public:
  COverlayCircle();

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
  BOOL IsCircle() const override;

  int GetKnotCount() const { return m_count; }

 private:
  double Radius() const { return PointDistance(m_knots[1], m_knots[0]); }

  OverlayPoint m_knots[2] = {};  // centre, a point on the circle
  int m_count = 0;
};

// The pieces the circle and the three-point circle share, for centre c and
// radius r in image pixels.
namespace overlay_circle {
// The label: perimeter, area and radius of the flags (0x06 for bit 0).
BOOL BuildLabel(CSafeString& label, int flags, const OverlayPoint& c, double r, double px, double py);
// The drawn circle's distance; without a mapping ||p - c| - r|.
double Distance(const OverlayPoint& point, const CViewMapping* mapping, const OverlayPoint& c, double r);
// (cx - R - 1, cy - R - 1, cx + R + 1, cy + R + 1), cx and cy truncated, R = ceil(r).
RECT Box(const OverlayPoint& c, double r);
// The GDI ellipse in the mapped box; the seed at its left, half way down.
BOOL Raster(HDC hdc, double sx, double sy, double ox, double oy, const OverlayPoint& c, double r, int* seedX,
            int* seedY);
// Scales the knots about the old centre into the new centre and size.
void Rescale(OverlayPoint* knots, int count, OverlayPoint* label, double oldX, double oldY, double oldW, double oldH,
             double cx, double cy, double width, double height);
}  // namespace overlay_circle
