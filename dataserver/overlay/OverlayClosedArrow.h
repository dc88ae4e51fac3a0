#pragma once
// COverlayClosedArrow: an arrow whose head is an outlined triangle, the
// shaft ending at its base (type 6).
#include "dataserver/overlay/OverlayArrow.h"

class COverlayClosedArrow : public COverlayArrow {
 public:
  COverlayClosedArrow() = default;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;

 protected:
  int RecordTag() const override { return 17; }
  int OldRecordTag() const override { return 10; }
};
