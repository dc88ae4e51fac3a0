#pragma once
// COverlayVerticalRange: the range marker that bounds a band of rows: two boundaries in y
// across the whole view (type 22).
#include "dataserver/overlay/OverlayRange.h"

class COverlayVerticalRange : public COverlayRange {
 public:
  COverlayVerticalRange();
};
