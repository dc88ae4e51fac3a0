#pragma once
// Events for the client's event handler and change notices of the current recording.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IEventLink : TLinkPart<IEventLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 8;

  YREL_LINK_OPERATION(FireEvent, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(FireEventValue, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(NotifyParametersChanged, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(FirePropertyEvent, GetPrimaryDelegate, (LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4), (a1, a2, a3, a4))

 protected:
  ~IEventLink() = default;
};
