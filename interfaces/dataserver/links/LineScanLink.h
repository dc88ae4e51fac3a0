#pragma once
// The line-scan XY view and its line selection: the line's centre (x, y in
// metres), angle (degrees) and length (metres) written to the double an
// argument points to, the line placed where the recording's line scan
// lies, the curve and straight-line queries; the view's reports go on to
// the peer: the line changed, whether the line is locked, and the points
// of a free-shape curve (an array of x, y pairs in metres and its count).
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct ILineScanLink : TLinkPart<ILineScanLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 15;

  YREL_LINK_OPERATION(GetCenterX, GetPrimaryDelegate, (LinkWord x), (x))
  YREL_LINK_OPERATION(GetCenterY, GetPrimaryDelegate, (LinkWord y), (y))
  YREL_LINK_OPERATION(GetAngle, GetPrimaryDelegate, (LinkWord degrees), (degrees))
  YREL_LINK_OPERATION(GetLength, GetPrimaryDelegate, (LinkWord metres), (metres))
  YREL_LINK_OPERATION(NotifyLineChanged, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(PlaceLine, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(IsLocked, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(SetCurve, GetSecondaryDelegate, (LinkWord points, LinkWord count), (points, count))
  YREL_LINK_OPERATION(IsCurve, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(IsStraightLine, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op14, GetSecondaryDelegate, (), ())

 protected:
  ~ILineScanLink() = default;
};
