#pragma once
// One drawing element of a vector overlay: its drawing type (the overlay's
// internal type numbers), knots in image pixels, drawing settings and the
// plane range it applies to. Plain value owned by its overlay.
#include <climits>
#include <string>
#include <vector>

#include "dataserver/overlay/DisplayOverlay.h"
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
  kOverlayFloodFill = 13,  // a mode of the ink mask, never an element
  kOverlayScaleBar = 14,
  kOverlayRegionFrame = 15,
  kOverlayPalette = 16,
  kOverlayArrowPolyLine = 17,
  kOverlayArrowBezier = 18,
  kOverlayAngle = 19,
  kOverlayThreePointCircle = 20,
  kOverlayHorizontalRange = 21,
  kOverlayVerticalRange = 22,
  kOverlayCrossHair = 23,
  kOverlayTypeCount = 24,
};

using OverlayPoint = DisplayOverlayPoint;

// The text font of an element or of an overlay's new text elements, as the
// stored block keeps it: the LOGFONT members, the face in the ANSI code page.
struct OverlayFont {
  int height = 20;
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 400;
  BYTE italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  BYTE outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0x22;
  std::string face = "Arial";
  bool operator==(const OverlayFont&) const = default;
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
  int measureFlags = 0;  // 0 no measurement label; bits the kind interprets
  OverlayPoint labelPosition{0, 0};  // image pixels, top-left of the label
  bool complete = true;  // elements enter the list with all their knots
  bool editable = true;
  int handleHalfSize = 3;  // image pixels
  int hitTolerance = 6;    // window pixels
  OverlayFont font;
  std::string text;  // of text elements, whose one knot is the position
  // Parameters a view gives all elements at once; not kept in the stored block.
  struct Parameters {
    double value = 0.0;
    int first = 0, second = 0;
  } parameters;

  // An ellipse has either two knots (the corners of its axis-parallel box)
  // or the centre and two perpendicular semi-axis ends (three knots or more,
  // as a stored block gives them).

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
