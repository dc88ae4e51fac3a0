#pragma once
// The predefined channel colour list.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IChannelColorLink {
  static constexpr int kSlotCount = 11;

  virtual IChannelColorLink* GetLinkA() { return m_linkA; }
  virtual IChannelColorLink* GetLinkB() { return m_linkB; }
  virtual IChannelColorLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual LinkResult Op3(LinkWord a1) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op3(a1) : 0;
  }
  virtual LinkResult Op4(LinkWord a1, LinkWord a2) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op4(a1, a2) : 0;
  }
  virtual LinkResult Op5(LinkWord a1, LinkWord a2) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op5(a1, a2) : 0;
  }
  virtual LinkResult Op6(LinkWord a1) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op6(a1) : 0;
  }
  virtual LinkResult Op7(LinkWord a1) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op7(a1) : 0;
  }
  virtual LinkResult Op8(LinkWord a1) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op8(a1) : 0;
  }
  virtual LinkResult Op9() {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op9() : 0;
  }
  virtual LinkResult Op10(LinkWord a1) {
    IChannelColorLink* d = GetPrimaryDelegate();
    return d ? d->Op10(a1) : 0;
  }

  IChannelColorLink* m_linkA = nullptr;
  IChannelColorLink* m_linkB = nullptr;

 protected:
  ~IChannelColorLink() = default;
};
