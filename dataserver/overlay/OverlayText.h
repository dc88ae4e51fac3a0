#pragma once
// COverlayText: the element text in the element's font at a position (the
// top-left corner), scaled with the zoom (type 12). Complete from the start;
// it takes no knots and shows no label. Its text rectangle is known once it
// has been drawn.
#include "dataserver/overlay/OverlayElement.h"

class COverlayText : public COverlayElement {
 public:
  explicit COverlayText(const OverlayPoint& position);

  BOOL DrawLabel(HDC hdc, const CViewMapping* mapping) override;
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

  const RECT& GetTextRect() const { return m_textRect; }

 private:
  OverlayPoint m_position;
  RECT m_textRect{0, 0, 0, 0};  // image coordinates
};
