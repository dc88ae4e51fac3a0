#pragma once
// The line-scan XY view and its line selection.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct ILineScanLink {
  static constexpr int kSlotCount = 15;

  virtual ILineScanLink* GetLinkA() { return m_linkA; }
  virtual ILineScanLink* GetLinkB() { return m_linkB; }
  virtual ILineScanLink* GetPrimaryDelegate() { return GetLinkB(); }
  virtual ILineScanLink* GetSecondaryDelegate() { return GetLinkA(); }
  virtual LinkResult Op4(LinkWord a1) {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op4(a1) : 0;
  }
  virtual LinkResult Op5(LinkWord a1) {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op5(a1) : 0;
  }
  virtual LinkResult Op6(LinkWord a1) {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op6(a1) : 0;
  }
  virtual LinkResult Op7(LinkWord a1) {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op7(a1) : 0;
  }
  virtual LinkResult Op8() {
    ILineScanLink* d = GetSecondaryDelegate();
    return d ? d->Op8() : 0;
  }
  virtual LinkResult Op9() {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op9() : 0;
  }
  virtual LinkResult Op10() {
    ILineScanLink* d = GetSecondaryDelegate();
    return d ? d->Op10() : 0;
  }
  virtual LinkResult Op11(LinkWord a1, LinkWord a2) {
    ILineScanLink* d = GetSecondaryDelegate();
    return d ? d->Op11(a1, a2) : 0;
  }
  virtual LinkResult Op12() {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op12() : 0;
  }
  virtual LinkResult Op13() {
    ILineScanLink* d = GetPrimaryDelegate();
    return d ? d->Op13() : 0;
  }
  virtual LinkResult Op14() {
    ILineScanLink* d = GetSecondaryDelegate();
    return d ? d->Op14() : 0;
  }

  ILineScanLink* m_linkA = nullptr;
  ILineScanLink* m_linkB = nullptr;

 protected:
  ~ILineScanLink() = default;
};
