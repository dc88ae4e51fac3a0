#pragma once
// The range selection view.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IRangeSelectionLink {
  static constexpr int kSlotCount = 11;

  virtual IRangeSelectionLink* GetLinkA() { return m_linkA; }
  virtual IRangeSelectionLink* GetLinkB() { return m_linkB; }
  virtual IRangeSelectionLink* GetPrimaryDelegate() { return GetLinkB(); }
  virtual IRangeSelectionLink* GetSecondaryDelegate() { return GetLinkA(); }
  virtual LinkResult Op4(LinkWord a1) {
    IRangeSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op4(a1) : 0;
  }
  virtual LinkResult Op5(LinkWord a1) {
    IRangeSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op5(a1) : 0;
  }
  virtual LinkResult Op6(LinkWord a1) {
    IRangeSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op6(a1) : 0;
  }
  virtual LinkResult Op7(LinkWord a1, LinkWord a2) {
    IRangeSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op7(a1, a2) : 0;
  }
  virtual LinkResult Op8(LinkWord a1, LinkWord a2) {
    IRangeSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op8(a1, a2) : 0;
  }
  virtual LinkResult Op9(LinkWord a1, LinkWord a2) {
    IRangeSelectionLink* d = GetPrimaryDelegate();
    return d ? d->Op9(a1, a2) : 0;
  }
  virtual LinkResult Op10() {
    IRangeSelectionLink* d = GetSecondaryDelegate();
    return d ? d->Op10() : 0;
  }

  IRangeSelectionLink* m_linkA = nullptr;
  IRangeSelectionLink* m_linkB = nullptr;

 protected:
  ~IRangeSelectionLink() = default;
};
