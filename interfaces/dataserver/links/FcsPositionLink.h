#pragma once
// The position list of the correlation-spectroscopy measurement and the
// image view its markers are drawn in. Down operations (link B, the primary
// route) run towards the view, up operations (link A) towards the markers.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IFcsPositionLink : TLinkPart<IFcsPositionLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 18;

  // Down: the view gets ready for markers (mouse mode 7); nonzero when it is.
  YREL_LINK_OPERATION(PrepareMarkerView, GetPrimaryDelegate, (), ())
  // Down: the marks changed; the view redraws them.
  YREL_LINK_OPERATION(MarkersChanged, GetPrimaryDelegate, (), ())
  // Up: the view's mouse left the marker mode for another tool.
  YREL_LINK_OPERATION(OnCursorModeChanged, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op7, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (), ())
  // Up: the user moved the view's marker position.
  YREL_LINK_OPERATION(MarkerPositionChanged, GetSecondaryDelegate, (), ())
  // Down: the view shows that overlay (a CVectorOverlay*) over its image; 0 shows none.
  YREL_LINK_OPERATION(SetMarkerOverlay, GetPrimaryDelegate, (LinkWord overlay), (overlay))
  // Down: (double* pixelX, double* pixelY, double* third, x, y, z as two
  // words each, crosshair): the pixel of a stage position in metres;
  // nonzero when it lies in the image.
  YREL_LINK_OPERATION(StageToImage, GetPrimaryDelegate,
                      (LinkWord pixelX, LinkWord pixelY, LinkWord third, LinkWord xLow, LinkWord xHigh, LinkWord yLow,
                       LinkWord yHigh, LinkWord zLow, LinkWord zHigh, LinkWord crosshair),
                      (pixelX, pixelY, third, xLow, xHigh, yLow, yHigh, zLow, zHigh, crosshair))
  // Down: (double* x, double* y, double* z, crosshair): the stage position
  // of the view's marker position.
  YREL_LINK_OPERATION(ImageToStage, GetPrimaryDelegate, (LinkWord x, LinkWord y, LinkWord z, LinkWord crosshair),
                      (x, y, z, crosshair))
  // Up: (BOOL* swap, BOOL* invertX, BOOL* invertY) the stage's orientation;
  // nonzero when known.
  YREL_LINK_OPERATION(GetStageOrientation, GetSecondaryDelegate, (LinkWord swap, LinkWord invertX, LinkWord invertY),
                      (swap, invertX, invertY))
  // Up: the view shown in the image window changed.
  YREL_LINK_OPERATION(MarkerViewChanged, GetSecondaryDelegate, (), ())
  // Down: (index) the marker element of that index is selected in the view.
  YREL_LINK_OPERATION(SelectMarker, GetPrimaryDelegate, (LinkWord index), (index))
  // Down: the marks (a CVectorOverlay*) become part of the image's own overlay.
  YREL_LINK_OPERATION(BurnMarkers, GetPrimaryDelegate, (LinkWord overlay), (overlay))
  YREL_LINK_OPERATION(Op17, GetSecondaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3), (a1, a2, a3))

 protected:
  ~IFcsPositionLink() = default;
};
