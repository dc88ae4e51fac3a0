#pragma once
// COverlayCrossHair: marks a spot (type 23): a circle of the spot size
// around its centre with two arms of a fixed screen length; a region of the
// spot enlarged by 1.1 pixels once placed and complete. The spectral region
// views mark points with it.
#include "dataserver/overlay/OverlayElement.h"

class COverlayCrossHair : public COverlayElement {
 public:
  COverlayCrossHair();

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

  double GetArmLength() const { return m_armLength; }
  void SetArmLength(double pixels) { m_armLength = pixels; }

 private:
  // The spot diameter in window pixels, the tolerance and the distance of
  // the point from the mapped centre.
  void Measure(const OverlayPoint& point, const CViewMapping* mapping, OverlayPoint* centre, double* spot,
               double* distance) const;
  double ArmDistance(const OverlayPoint& point, const OverlayPoint& centre) const;

  int m_count = 0;
  double m_armLength = 20.0;  // window pixels from the centre to each arm end
  OverlayPoint m_centre{0, 0};
};
