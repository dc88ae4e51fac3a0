#pragma once
// The line-scan XY view and its line selection.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct ILineScanLink : TLinkPart<ILineScanLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 15;

  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op5, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op6, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op7, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op9, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op10, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op11, GetSecondaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(Op12, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op13, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op14, GetSecondaryDelegate, (), ())

 protected:
  ~ILineScanLink() = default;
};
