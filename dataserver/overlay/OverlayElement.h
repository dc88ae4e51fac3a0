#pragma once
// One drawing element of a vector overlay: its drawing type (the overlay's
// internal type numbers), knots in image pixels, drawing settings and the
// plane range it applies to. Plain value owned by its overlay.
#include <climits>
#include <vector>

#include "platform/base/WinTypes.h"

enum OverlayDrawingType : int {
  kOverlayNone = 0,
  kOverlaySelect = 1,
  kOverlayClosedPolyLine = 2,
  kOverlayOpenPolyLine = 3,
  kOverlayClosedBezier = 4,
  kOverlayOpenBezier = 5,
  kOverlayClosedArrow = 6,
  kOverlayOpenArrow = 7,
  kOverlayEllipse = 8,
  kOverlayCircle = 9,
  kOverlayRectangle = 10,
  kOverlayLine = 11,
  kOverlayText = 12,
  kOverlayTypeCount = 24,
};

struct OverlayPoint {
  double x;
  double y;
};

class COverlayElement {
 public:
  int type = kOverlayNone;
  std::vector<OverlayPoint> knots;
  bool enabled = true;
  int colour = 255;
  int lineWidth = 1;
  int labelFontSize = 20;
  double value = 0.0;
  int rangeFirst = 0;
  int rangeLast = INT_MAX;
  int number = 0;  // shown element number, 0 for none

  // Whether the element encloses an area (rectangles, ellipses, circles and
  // closed poly-lines and curves).
  bool HasArea() const;
  // The area as a closed outline in pixels, y multiplied by yScale.
  std::vector<OverlayPoint> Outline(double yScale) const;
  // The 1-bit mask of the area inside the boundary, rows of (width + 31) / 32
  // words, least significant bit first. True with an empty rectangle and no
  // mask when nothing lies inside; false without an area or memory.
  bool MakeMask(DWORD** mask, RECT* bounds, const RECT& boundary, double yScale, bool outline) const;
};
