#pragma once
// COverlayClosedBezier: the closed curve (type 4), a region once complete.
#include "dataserver/overlay/OverlayBezier.h"

class COverlayClosedBezier : public COverlayBezier {
 public:
  COverlayClosedBezier();
  BOOL IsRegion() const override;
};
