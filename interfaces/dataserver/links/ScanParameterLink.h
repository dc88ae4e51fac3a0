#pragma once
// Taking over scan parameters from a recording; frame geometry for the XY view.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IScanParameterLink : TLinkPart<IScanParameterLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 10;

  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7, LinkWord a8, LinkWord a9, LinkWord a10, LinkWord a11, LinkWord a12, LinkWord a13), (a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13))
  YREL_LINK_OPERATION(Op5, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3), (a1, a2, a3))
  YREL_LINK_OPERATION(Op6, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3), (a1, a2, a3))
  YREL_LINK_OPERATION(Op7, GetSecondaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7, LinkWord a8, LinkWord a9, LinkWord a10), (a1, a2, a3, a4, a5, a6, a7, a8, a9, a10))
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op9, GetPrimaryDelegate, (LinkWord a1), (a1))

 protected:
  ~IScanParameterLink() = default;
};
