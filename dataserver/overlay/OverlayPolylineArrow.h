#pragma once
// COverlayPolylineArrow: the open poly-line with an arrow head at its last knot (type 17).
#include "dataserver/overlay/OverlayPolyline.h"

class COverlayPolylineArrow : public COverlayPolyline {
 public:
  COverlayPolylineArrow();
  BOOL IsRegion() const override;
};
