#pragma once
// Interfaces of the dye database server, handed out by the session's dye database link.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IInterfaceLookupLink : TLinkPart<IInterfaceLookupLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 5;

  YREL_LINK_OPERATION(QueryOwnerInterface, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))

 protected:
  ~IInterfaceLookupLink() = default;
};
