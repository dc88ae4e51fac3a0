#pragma once
// COverlayOpenPolyline: the open poly-line (type 3).
#include "dataserver/overlay/OverlayPolyline.h"

class COverlayOpenPolyline : public COverlayPolyline {
 public:
  COverlayOpenPolyline();
  BOOL IsRegion() const override;
};
