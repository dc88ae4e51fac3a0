#pragma once
// Database files replaced or released, passed on to every open image database.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IDatabaseOwnerLink : TLinkPart<IDatabaseOwnerLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 6;

  YREL_LINK_OPERATION(DatabaseFileReplaced, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(ReleaseDatabaseFile, GetPrimaryDelegate, (LinkWord a1), (a1))

 protected:
  ~IDatabaseOwnerLink() = default;
};
