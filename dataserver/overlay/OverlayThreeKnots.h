#pragma once
// COverlayThreeKnots: the knots of the angle and of the three-point circle,
// three placed one click at a time (the last following the mouse), and the
// operations on them that both kinds share.
#include "dataserver/overlay/OverlayElement.h"

class COverlayThreeKnots : public COverlayElement {
 public:
  explicit COverlayThreeKnots(int kindName);

  BOOL AddKnot(const OverlayPoint* point, int* finished) override;
  BOOL SetKnot(int knot, const OverlayPoint& point) override;
  BOOL Move(double dx, double dy) override;
  int HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL GetKnot(int index, OverlayPoint* out) const override;
  int GetRecordSize() const override;

  int GetKnotCount() const { return m_count; }

 protected:
  BOOL SerializeKnots(BYTE* record, int size, int tag) const;
  BOOL DeserializeKnots(const BYTE* record, int size, int tag, double sx, double sy);
  void DrawKnotHandles(HDC hdc, const CViewMapping* mapping) const;

  OverlayPoint m_knots[3] = {};
  int m_count = 0;
};
