#pragma once
// The common head of every link interface: the two links (null at
// construction) and the delegate getters, slots 0 to 3 (0 to 2 where the
// interface has no secondary delegate). The primary route follows link A
// and the secondary link B, or the other way round in the selection links.
#include "interfaces/dataserver/LinkTypes.h"

enum class LinkRoute { kLinkA, kLinkB };

template <class Link, LinkRoute kPrimary>
struct TLinkPartWithoutSecondary {
  virtual Link* GetLinkA() { return m_linkA; }
  virtual Link* GetLinkB() { return m_linkB; }
  virtual Link* GetPrimaryDelegate() { return kPrimary == LinkRoute::kLinkA ? GetLinkA() : GetLinkB(); }

  Link* m_linkA = nullptr;
  Link* m_linkB = nullptr;

 protected:
  ~TLinkPartWithoutSecondary() = default;
};

template <class Link, LinkRoute kPrimary>
struct TLinkPart : TLinkPartWithoutSecondary<Link, kPrimary> {
  virtual Link* GetSecondaryDelegate() { return kPrimary == LinkRoute::kLinkA ? this->GetLinkB() : this->GetLinkA(); }

 protected:
  ~TLinkPart() = default;
};
