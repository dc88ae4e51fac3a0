#pragma once
// COverlayBezierArrow: the open curve with an arrow head at its end (type 18).
#include "dataserver/overlay/OverlayBezier.h"

class COverlayBezierArrow : public COverlayBezier {
 public:
  COverlayBezierArrow();
  BOOL IsRegion() const override;
};
