#pragma once
// COverlayRange: the band between two boundary lines across the whole view,
// joined by an arrow line, that the horizontal and the vertical range
// markers share. Along the marked axis (x for the horizontal marker, y for
// the vertical one) each knot is a boundary; across it both knots share the
// position of the arrow line. A region unbounded across.
#include "dataserver/overlay/OverlayRectangle.h"

class COverlayRange : public COverlayRectangle {
 public:
  // vertical: the boundaries are rows (the vertical marker).
  explicit COverlayRange(bool vertical);

  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                     const RECT& bounds) const override;
  BOOL GetMaskRect(RECT* rect) const override;
  BOOL UpdateLabel() override;
  BOOL AddKnot(const OverlayPoint* point, int* finished) override;
  BOOL SetKnot(int knot, const OverlayPoint& point) override;
  int HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  BOOL Serialize(BYTE* record, int size) const override;
  BOOL Deserialize(const BYTE* record, int size, double sx, double sy) override;
  BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const override;
  BOOL SetCenterSize(double cx, double cy, double width, double height) override;

 private:
  // The coordinate along the marked axis and across it.
  double& Along(OverlayPoint& p) const { return m_vertical ? p.y : p.x; }
  double Along(const OverlayPoint& p) const { return m_vertical ? p.y : p.x; }
  double& Across(OverlayPoint& p) const { return m_vertical ? p.x : p.y; }
  double Across(const OverlayPoint& p) const { return m_vertical ? p.x : p.y; }
  OverlayPoint Make(double along, double across) const {
    return m_vertical ? OverlayPoint{across, along} : OverlayPoint{along, across};
  }

  bool m_vertical;
};
