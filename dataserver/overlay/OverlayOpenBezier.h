#pragma once
// COverlayOpenBezier: the open curve (type 5).
#include "dataserver/overlay/OverlayBezier.h"

class COverlayOpenBezier : public COverlayBezier {
 public:
  COverlayOpenBezier();
  BOOL IsRegion() const override;
};
