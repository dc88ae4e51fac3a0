#pragma once
// Events for the client's event handler and change notices of the current recording.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IEventLink {
  static constexpr int kSlotCount = 8;

  virtual IEventLink* GetLinkA() { return m_linkA; }
  virtual IEventLink* GetLinkB() { return m_linkB; }
  virtual IEventLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual IEventLink* GetSecondaryDelegate() { return GetLinkB(); }
  virtual LinkResult FireEvent(LinkWord a1, LinkWord a2) {
    IEventLink* d = GetPrimaryDelegate();
    return d ? d->FireEvent(a1, a2) : 0;
  }
  virtual LinkResult FireEventValue(LinkWord a1, LinkWord a2) {
    IEventLink* d = GetPrimaryDelegate();
    return d ? d->FireEventValue(a1, a2) : 0;
  }
  virtual LinkResult NotifyParametersChanged() {
    IEventLink* d = GetPrimaryDelegate();
    return d ? d->NotifyParametersChanged() : 0;
  }
  virtual LinkResult FirePropertyEvent(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4) {
    IEventLink* d = GetPrimaryDelegate();
    return d ? d->FirePropertyEvent(a1, a2, a3, a4) : 0;
  }

  IEventLink* m_linkA = nullptr;
  IEventLink* m_linkB = nullptr;

 protected:
  ~IEventLink() = default;
};
