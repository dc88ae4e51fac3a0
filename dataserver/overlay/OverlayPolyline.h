#pragma once
// COverlayPolyline: the multi-knot stroke placed one click at a time: open,
// closed (a region once complete) or open with an arrow head at its last
// knot. Measures its length and, closed, its area by rasterising. The base
// of the curves (COverlayBezier), which share its knots.
#include <vector>

#include "dataserver/overlay/OverlayElement.h"

class COverlayPolyline : public COverlayElement {
 public:
  COverlayPolyline();

  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                     const RECT& bounds) const override;
  BOOL GetMaskRect(RECT* rect) const override;
  BOOL UpdateLabel() override;
  BOOL AddKnots(const OverlayPoint* points, int count) override;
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
  BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const override;
  BOOL SetCenterSize(double cx, double cy, double width, double height) override;
  // Draws the head from `from` to its tip `to` (image coordinates).
  virtual BOOL DrawArrowHead(HDC hdc, const CViewMapping* mapping, const OverlayPoint& from, const OverlayPoint& to);
  virtual void GetArrowHeadPoints(const OverlayPoint& from, const OverlayPoint& to, OverlayPoint* wingOne,
                                  OverlayPoint* wingTwo) const;

  int GetKnotCount() const { return static_cast<int>(m_knots.size()); }
  BOOL IsClosed() const { return m_closed; }
  BOOL HasArrow() const { return m_arrow; }
  // Closed and complete.
  bool IsClosedShape() const { return m_closed && m_complete; }

 protected:
  // The record tags of the kind by its flags.
  virtual int RecordTag() const { return m_closed ? 20 : m_arrow ? 26 : 21; }
  virtual int OldRecordTag() const { return m_closed ? 6 : 7; }
  // Appends one knot (the first also places the label); 3357 when memory runs out.
  BOOL Append(const OverlayPoint& point);
  // The knots mapped to window coordinates, or truncated without a mapping.
  BOOL WindowKnots(const CViewMapping* mapping, std::vector<OverlayPoint>* out) const;
  BOOL DrawHandles(HDC hdc, const std::vector<OverlayPoint>& window) const;

  std::vector<OverlayPoint> m_knots;
  BOOL m_closed = FALSE;
  BOOL m_arrow = FALSE;
};
