#pragma once
// COverlayClosedPolyline: the closed poly-line (type 2), a region once complete.
#include "dataserver/overlay/OverlayPolyline.h"

class COverlayClosedPolyline : public COverlayPolyline {
 public:
  COverlayClosedPolyline();
  BOOL IsRegion() const override;
};
