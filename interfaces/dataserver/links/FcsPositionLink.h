#pragma once
// The position list of the correlation-spectroscopy measurement.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IFcsPositionLink : TLinkPart<IFcsPositionLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 18;

  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op5, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op6, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op7, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op9, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op10, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op11, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7, LinkWord a8, LinkWord a9, LinkWord a10), (a1, a2, a3, a4, a5, a6, a7, a8, a9, a10))
  YREL_LINK_OPERATION(Op12, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4), (a1, a2, a3, a4))
  YREL_LINK_OPERATION(Op13, GetSecondaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3), (a1, a2, a3))
  YREL_LINK_OPERATION(Op14, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op15, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op16, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op17, GetSecondaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3), (a1, a2, a3))

 protected:
  ~IFcsPositionLink() = default;
};
