#pragma once
// COverlayRectangle: the axis-parallel rectangle of two opposite corners
// (type 10), drawn by one drag; a region once complete, measuring its
// perimeter, area, width and height. The base of the palette, the range
// markers and the region frame.
//
// Corner numbers: 1 = (x0, y0), 2 = (x1, y0), 3 = (x1, y1), 4 = (x0, y1),
// with (x0, y0) the first and (x1, y1) the second stored corner.
#include "dataserver/overlay/OverlayElement.h"

class COverlayRectangle : public COverlayElement {
 public:
  COverlayRectangle();
  explicit COverlayRectangle(int creationStyle);

  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                     const RECT& bounds) const override;
  BOOL GetMaskRect(RECT* rect) const override;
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
  BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const override;
  BOOL SetCenterSize(double cx, double cy, double width, double height) override;
  BOOL IsRegion() const override;

  int GetKnotCount() const { return m_count; }

 protected:
  // The corners 1 to 4 in image coordinates.
  void Corners(OverlayPoint out[4]) const;
  // The rectangle's distance and its four mapped corners.
  double OutlineDistance(const OverlayPoint& point, const CViewMapping* mapping) const;
  // The four sides and, when selected, the handles.
  void DrawOutline(HDC hdc, const CViewMapping* mapping) const;
  void DrawHandles(HDC hdc, const CViewMapping* mapping) const;

  int m_count = 0;
  OverlayPoint m_corners[2] = {{0, 0}, {0, 0}};
};
