#pragma once
// COverlayArrow: a line whose second knot is the tip of a head (a right-
// angled V of the arrow head size, in image pixels); the base of the open
// and the closed arrow.
#include "dataserver/overlay/OverlayLine.h"

class COverlayArrow : public COverlayLine {
 public:
  COverlayArrow();

  // The head's wing ends and the point on the shaft between them, in image
  // coordinates; all three are the tail for knots less than 0.00001 apart.
  void ComputeArrowHead(OverlayPoint* wingOne, OverlayPoint* wingTwo, OverlayPoint* base) const;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
};

// The head of an arrow from `from` to its tip `to` with head size h.
void ComputeArrowWings(const OverlayPoint& from, const OverlayPoint& to, int h, OverlayPoint* wingOne,
                       OverlayPoint* wingTwo, OverlayPoint* base);
