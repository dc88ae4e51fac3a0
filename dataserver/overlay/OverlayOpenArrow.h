#pragma once
// COverlayOpenArrow: an arrow whose head is two strokes (type 7).
#include "dataserver/overlay/OverlayArrow.h"

class COverlayOpenArrow : public COverlayArrow {
 public:
  COverlayOpenArrow() = default;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;

 protected:
  int RecordTag() const override { return 16; }
  int OldRecordTag() const override { return 11; }
};
