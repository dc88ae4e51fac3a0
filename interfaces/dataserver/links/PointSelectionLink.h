#pragma once
// The point selection view.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IPointSelectionLink {
  static constexpr int kSlotCount = 9;

  virtual IPointSelectionLink* GetLinkA() { return m_linkA; }
  virtual IPointSelectionLink* GetLinkB() { return m_linkB; }
  virtual IPointSelectionLink* GetPrimaryDelegate() { return GetLinkB(); }
  virtual IPointSelectionLink* GetSecondaryDelegate() { return GetLinkA(); }
  virtual LinkResult Op4(LinkWord a1, LinkWord a2) {
    IPointSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op4(a1, a2) : 0;
  }
  virtual LinkResult Op5(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4) {
    IPointSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op5(a1, a2, a3, a4) : 0;
  }
  virtual LinkResult Op6(LinkWord a1, LinkWord a2) {
    IPointSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op6(a1, a2) : 0;
  }
  virtual LinkResult Op7(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5) {
    IPointSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op7(a1, a2, a3, a4, a5) : 0;
  }
  virtual LinkResult Op8() {
    IPointSelectionLink* d = GetSecondaryDelegate();
    return d ? d->Op8() : 0;
  }

  IPointSelectionLink* m_linkA = nullptr;
  IPointSelectionLink* m_linkB = nullptr;

 protected:
  ~IPointSelectionLink() = default;
};
