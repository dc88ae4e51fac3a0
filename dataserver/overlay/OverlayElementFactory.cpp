/*
 * Turns an internal element type into a fresh overlay element, and a stored record tag into the
 * internal type it loads as. Both functions scan the constant table kKinds from the top and stop
 * at the first match, so the order of entries decides wherever two of them share a value. The type
 * found for a tag is the same number that creation takes.
 */
#include "dataserver/overlay/OverlayElementFactory.h"

#include <new>

#include "dataserver/overlay/OverlayAngle.h"
#include "dataserver/overlay/OverlayBezierArrow.h"
#include "dataserver/overlay/OverlayCircle.h"
#include "dataserver/overlay/OverlayClosedArrow.h"
#include "dataserver/overlay/OverlayClosedBezier.h"
#include "dataserver/overlay/OverlayClosedPolyline.h"
#include "dataserver/overlay/OverlayCrossHair.h"
#include "dataserver/overlay/OverlayEllipse.h"
#include "dataserver/overlay/OverlayHorizontalRange.h"
#include "dataserver/overlay/OverlayOpenArrow.h"
#include "dataserver/overlay/OverlayOpenBezier.h"
#include "dataserver/overlay/OverlayOpenPolyline.h"
#include "dataserver/overlay/OverlayPalette.h"
#include "dataserver/overlay/OverlayPolylineArrow.h"
#include "dataserver/overlay/OverlayRegionFrame.h"
#include "dataserver/overlay/OverlayScaleBar.h"
#include "dataserver/overlay/OverlayText.h"
#include "dataserver/overlay/OverlayThreePointCircle.h"
#include "dataserver/overlay/OverlayVerticalRange.h"

namespace {

// The nothrow form yields null when memory runs out, which CreateOverlayElement hands on to its
// caller.
template <class Kind>
COverlayElement* Make() {
  return new (std::nothrow) Kind;
}

// The text is built with a starting position, which Make has no way to pass.
COverlayElement* MakeText() { return new (std::nothrow) COverlayText(OverlayPoint{0, 0}); }

struct Kind {
  int type;
  COverlayElement* (*make)();
  int tag;     // written and read
  int oldTag;  // read only; 0 for none
};

// The region frame is stored as a rectangle and comes back as one (the
// rectangle comes first).
constexpr Kind kKinds[] = {
    {kOverlayText, &MakeText, 13, 1},
    {kOverlayLine, &Make<COverlayLine>, 14, 2},
    {kOverlayScaleBar, &Make<COverlayScaleBar>, 15, 12},
    {kOverlayOpenArrow, &Make<COverlayOpenArrow>, 16, 11},
    {kOverlayClosedArrow, &Make<COverlayClosedArrow>, 17, 10},
    {kOverlayRectangle, &Make<COverlayRectangle>, 18, 3},
    {kOverlayEllipse, &Make<COverlayEllipse>, 19, 4},
    {kOverlayClosedPolyLine, &Make<COverlayClosedPolyline>, 20, 6},
    {kOverlayOpenPolyLine, &Make<COverlayOpenPolyline>, 21, 7},
    {kOverlayClosedBezier, &Make<COverlayClosedBezier>, 22, 8},
    {kOverlayOpenBezier, &Make<COverlayOpenBezier>, 23, 9},
    {kOverlayCircle, &Make<COverlayCircle>, 24, 5},
    {kOverlayPalette, &Make<COverlayPalette>, 25, 0},
    {kOverlayArrowPolyLine, &Make<COverlayPolylineArrow>, 26, 0},
    {kOverlayArrowBezier, &Make<COverlayBezierArrow>, 27, 0},
    {kOverlayAngle, &Make<COverlayAngle>, 28, 0},
    {kOverlayThreePointCircle, &Make<COverlayThreePointCircle>, 29, 0},
    {kOverlayHorizontalRange, &Make<COverlayHorizontalRange>, 30, 0},
    {kOverlayVerticalRange, &Make<COverlayVerticalRange>, 31, 0},
    {kOverlayCrossHair, &Make<COverlayCrossHair>, 32, 0},
    {kOverlayRegionFrame, &Make<COverlayRegionFrame>, 18, 0},
};

}  // namespace

COverlayElement* CreateOverlayElement(int type) {
  for (const Kind& k : kKinds)
    if (k.type == type) {
      COverlayElement* e = k.make();
      // The makers take no type, so it is set here; a null element skips this step.
      if (e) e->SetType(type);
      return e;
    }
  return nullptr;
}

// Tag 19 and old tag 4 both give kOverlayEllipse. Tag 18 stands in two entries and gives
// kOverlayRectangle, the earlier one. The test of oldTag against 0 keeps a tag of 0 from matching
// the kinds that have no old form.
int OverlayTypeOfRecordTag(int tag) {
  for (const Kind& k : kKinds)
    if (k.tag == tag || (k.oldTag != 0 && k.oldTag == tag)) return k.type;
  return 0;
}
