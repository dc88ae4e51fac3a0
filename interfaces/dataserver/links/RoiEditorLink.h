#pragma once
// The region-of-interest editor.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IRoiEditorLink : TLinkPart<IRoiEditorLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 14;

  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op5, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op6, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op7, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op9, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op10, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op11, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op12, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op13, GetPrimaryDelegate, (LinkWord a1), (a1))

 protected:
  ~IRoiEditorLink() = default;
};
