#pragma once
// Values of a member object of the session root.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IGenericLink21 : TLinkPart<IGenericLink21, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 21;

  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op5, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op6, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op7, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op8, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op9, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op10, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op11, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op12, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op13, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op14, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op15, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7), (a1, a2, a3, a4, a5, a6, a7))
  YREL_LINK_OPERATION(Op16, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5), (a1, a2, a3, a4, a5))
  YREL_LINK_OPERATION(Op17, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op18, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op19, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op20, GetSecondaryDelegate, (), ())

 protected:
  ~IGenericLink21() = default;
};
