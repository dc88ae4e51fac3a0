#pragma once
// The point selection view.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IPointSelectionLink : TLinkPart<IPointSelectionLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 9;

  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(Op5, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4), (a1, a2, a3, a4))
  YREL_LINK_OPERATION(Op6, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(Op7, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5), (a1, a2, a3, a4, a5))
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (), ())

 protected:
  ~IPointSelectionLink() = default;
};
