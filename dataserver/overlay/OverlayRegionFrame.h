#pragma once
// COverlayRegionFrame: the one rectangular region of the scan field that the
// image window sets and reads (type 15), drawn as a checkered frame without
// draggable corners; stored as a rectangle.
#include "dataserver/overlay/OverlayRectangle.h"

class COverlayRegionFrame : public COverlayRectangle {
 public:
  COverlayRegionFrame();

  BOOL SetKnot(int knot, const OverlayPoint& point) override;
  int HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
};
