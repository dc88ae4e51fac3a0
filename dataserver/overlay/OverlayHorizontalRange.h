#pragma once
// COverlayHorizontalRange: the range marker that bounds a band of columns: two boundaries in x
// across the whole view (type 21).
#include "dataserver/overlay/OverlayRange.h"

class COverlayHorizontalRange : public COverlayRange {
 public:
  COverlayHorizontalRange();
};
