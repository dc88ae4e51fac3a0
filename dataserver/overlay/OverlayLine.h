#pragma once
// COverlayLine: the two-knot stroke (type 11), created by one drag, with a
// label of its length, angle, width and height in micrometres. The base of
// the scale bar and the arrows; it encloses no area.
#include "dataserver/overlay/OverlayElement.h"

class COverlayLine : public COverlayElement {
 public:
  COverlayLine();
  explicit COverlayLine(int kindName);

  BOOL UpdateLabel() override;
  BOOL AddKnot(const OverlayPoint* point, int* finished) override;
  BOOL SetKnot(int knot, const OverlayPoint& point) override;
  BOOL Move(double dx, double dy) override;
  int HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) override;
  double HitTest(const OverlayPoint& point, const CViewMapping* mapping) override;
  void GetUpdateRect(RECT* rect, BOOL whole) override;
  BOOL GetKnot(int index, OverlayPoint* out) const override;
  BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) override;
  int GetRecordSize() const override;
  BOOL Serialize(BYTE* record, int size) const override;
  BOOL Deserialize(const BYTE* record, int size, double sx, double sy) override;

  int GetKnotCount() const { return m_count; }

 protected:
  // The record tags of the kind (old 0 for none).
  virtual int RecordTag() const { return 14; }
  virtual int OldRecordTag() const { return 2; }

  OverlayPoint m_knots[2] = {{0, 0}, {0, 0}};  // first, second (the tip of an arrow)
  int m_count = 0;
};

// The knot of `count` mapped knots within the element's tolerance in x and
// y of the window point, the nearest of several (a later one only when
// strictly nearer); 1-based, 0 and a distance of 1e20 for none.
int NearestKnot(const OverlayPoint* windowKnots, int count, const OverlayPoint& point, int tolerance,
                double* distance);
