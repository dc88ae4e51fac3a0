/*
 * Passes parameterless or one-word commands along a chain of objects that share one table of
 * virtual functions. A call on an object that doesn't override the operation moves to the linked
 * object, where the same virtual call is made again, so it travels on until an override answers or
 * a null link ends it with 0. Op4 travels by link A and the other operations by link B, unless a
 * class overrides the getters.
 */
#pragma once
// Commands: file and image-operation commands of the session root, commands on the current
// recording of the view manager, and the main frame's.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

// The links are plain pointers, null at first and not deleted here, so whoever sets them must keep
// the targets alive while calls can pass through. They must not form a ring in which nobody
// overrides an operation, since the forwarding would then never end.
struct ICommandLink : TLinkPart<ICommandLink, LinkRoute::kLinkA> {
  // Four inherited getters in slots 0 to 3 plus Op4 to Op55 (52 operations) make 56. The number in
  // each name is its slot, so inserting, removing or reordering an operation shifts the ones after
  // it.
  static constexpr int kSlotCount = 56;

  // A result of 0 can come from an override as well as from a missing delegate; the caller can't
  // tell them apart.
  YREL_LINK_OPERATION(Op4, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op5, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op6, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op7, GetSecondaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op8, GetSecondaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op9, GetSecondaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op10, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op11, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op12, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op13, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op14, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op15, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op16, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op17, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op18, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op19, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op20, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op21, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op22, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op23, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op24, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op25, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op26, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op27, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op28, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op29, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op30, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op31, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op32, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op33, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op34, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op35, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op36, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op37, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op38, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op39, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op40, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op41, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op42, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op43, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op44, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op45, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op46, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op47, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op48, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op49, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op50, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op51, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op52, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op53, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op54, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(Op55, GetSecondaryDelegate, (), ())

 protected:
  // Protected and not virtual: it takes no slot, and deleting through an ICommandLink pointer from
  // outside doesn't compile.
  ~ICommandLink() = default;
};
