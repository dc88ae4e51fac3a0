#pragma once
// COverlayScaleBar: a bar of a rounded physical length (5, 2 or 1 times a
// power of ten metres, 1 nm to 0.5 m) drawn from its first knot, horizontal
// or vertical as its second knot says, with end ticks and its length as
// text (type 14). It shows no measurement label.
#include "dataserver/overlay/OverlayLine.h"

class COverlayScaleBar : public COverlayLine {
 public:
  COverlayScaleBar() = default;

  // The orientation and the signed rounded length in metres.
  void ChooseScaleBarLength(BOOL* vertical, double* length) const;

  BOOL UpdateLabel() override;
  BOOL AddKnot(const OverlayPoint* point, int* finished) override;
  BOOL SetKnot(int knot, const OverlayPoint& point) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;

 protected:
  int RecordTag() const override { return 15; }
  int OldRecordTag() const override { return 12; }

 private:
  // Snaps knot m (0 or 1) against the other; FALSE without a pixel size
  // along the bar.
  BOOL Snap(int moved);
};
