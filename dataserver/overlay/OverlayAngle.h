#pragma once
// COverlayAngle: two arms meeting at a vertex (type 19): first arm end,
// vertex, second arm end, placed click by click; measures the angle
// between the arms in degrees (0 to 180). It encloses no area.
#include "dataserver/overlay/OverlayThreeKnots.h"

class COverlayAngle : public COverlayThreeKnots {
 public:
  COverlayAngle();

  BOOL UpdateLabel() override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  BOOL Serialize(BYTE* record, int size) const override;
  BOOL Deserialize(const BYTE* record, int size, double sx, double sy) override;
};
