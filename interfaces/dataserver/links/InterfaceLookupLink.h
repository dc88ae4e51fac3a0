#pragma once
// Interfaces of the dye database server, handed out by the session's dye database link.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IInterfaceLookupLink {
  static constexpr int kSlotCount = 5;

  virtual IInterfaceLookupLink* GetLinkA() { return m_linkA; }
  virtual IInterfaceLookupLink* GetLinkB() { return m_linkB; }
  virtual IInterfaceLookupLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual IInterfaceLookupLink* GetSecondaryDelegate() { return GetLinkB(); }
  YREL_LINK_OPERATION(QueryOwnerInterface, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))

  IInterfaceLookupLink* m_linkA = nullptr;
  IInterfaceLookupLink* m_linkB = nullptr;

 protected:
  ~IInterfaceLookupLink() = default;
};
