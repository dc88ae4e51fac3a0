#pragma once
// Taking over scan parameters from a recording; frame geometry for the XY view.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IScanParameterLink {
  static constexpr int kSlotCount = 10;

  virtual IScanParameterLink* GetLinkA() { return m_linkA; }
  virtual IScanParameterLink* GetLinkB() { return m_linkB; }
  virtual IScanParameterLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual IScanParameterLink* GetSecondaryDelegate() { return GetLinkB(); }
  virtual LinkResult Op4(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7, LinkWord a8, LinkWord a9, LinkWord a10, LinkWord a11, LinkWord a12, LinkWord a13) {
    IScanParameterLink* d = GetPrimaryDelegate();
    return d ? d->Op4(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13) : 0;
  }
  virtual LinkResult Op5(LinkWord a1, LinkWord a2, LinkWord a3) {
    IScanParameterLink* d = GetPrimaryDelegate();
    return d ? d->Op5(a1, a2, a3) : 0;
  }
  virtual LinkResult Op6(LinkWord a1, LinkWord a2, LinkWord a3) {
    IScanParameterLink* d = GetPrimaryDelegate();
    return d ? d->Op6(a1, a2, a3) : 0;
  }
  virtual LinkResult Op7(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7, LinkWord a8, LinkWord a9, LinkWord a10) {
    IScanParameterLink* d = GetSecondaryDelegate();
    return d ? d->Op7(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10) : 0;
  }
  virtual LinkResult Op8() {
    IScanParameterLink* d = GetSecondaryDelegate();
    return d ? d->Op8() : 0;
  }
  virtual LinkResult Op9(LinkWord a1) {
    IScanParameterLink* d = GetPrimaryDelegate();
    return d ? d->Op9(a1) : 0;
  }

  IScanParameterLink* m_linkA = nullptr;
  IScanParameterLink* m_linkB = nullptr;

 protected:
  ~IScanParameterLink() = default;
};
