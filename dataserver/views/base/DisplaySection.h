#pragma once
// IDisplaySection: the oblique cut of a view's display object: its centre
// (the section's hot spot, in samples, lines and planes), the two angles it
// is tilted by (degrees about x and about z) and whether it is sampled with
// interpolation. Without a display the setters do nothing and everything
// answers 0.
//
// Ownership and threads: as IDisplayMode.
#include "platform/base/WinTypes.h"

class CImageDisplay;

class IDisplaySection {
 public:
  explicit IDisplaySection(CImageDisplay* display = nullptr) : m_display(display) {}
  void Bind(CImageDisplay* display) { m_display = display; }

  void SetHotSpot(int x, int y, int z);
  int GetHotSpotX() const;
  int GetHotSpotY() const;
  int GetHotSpotZ() const;
  void SetAngleX(double degrees);
  double GetAngleX() const;
  void SetAngleZ(double degrees);
  double GetAngleZ() const;
  void SetInterpolation(BOOL on);
  BOOL GetInterpolation() const;

 private:
  CImageDisplay* m_display;
};
