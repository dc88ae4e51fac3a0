#pragma once
// The position list of the correlation-spectroscopy measurement.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IFcsPositionLink {
  static constexpr int kSlotCount = 18;

  virtual IFcsPositionLink* GetLinkA() { return m_linkA; }
  virtual IFcsPositionLink* GetLinkB() { return m_linkB; }
  virtual IFcsPositionLink* GetPrimaryDelegate() { return GetLinkB(); }
  virtual IFcsPositionLink* GetSecondaryDelegate() { return GetLinkA(); }
  virtual LinkResult Op4() {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op4() : 0;
  }
  virtual LinkResult Op5() {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op5() : 0;
  }
  virtual LinkResult Op6() {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op6() : 0;
  }
  virtual LinkResult Op7() {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op7() : 0;
  }
  virtual LinkResult Op8() {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op8() : 0;
  }
  virtual LinkResult Op9() {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op9() : 0;
  }
  virtual LinkResult Op10(LinkWord a1) {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op10(a1) : 0;
  }
  virtual LinkResult Op11(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7, LinkWord a8, LinkWord a9, LinkWord a10) {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op11(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10) : 0;
  }
  virtual LinkResult Op12(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4) {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op12(a1, a2, a3, a4) : 0;
  }
  virtual LinkResult Op13(LinkWord a1, LinkWord a2, LinkWord a3) {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op13(a1, a2, a3) : 0;
  }
  virtual LinkResult Op14() {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op14() : 0;
  }
  virtual LinkResult Op15() {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op15() : 0;
  }
  virtual LinkResult Op16(LinkWord a1) {
    IFcsPositionLink* d = GetPrimaryDelegate();
    return d ? d->Op16(a1) : 0;
  }
  virtual LinkResult Op17(LinkWord a1, LinkWord a2, LinkWord a3) {
    IFcsPositionLink* d = GetSecondaryDelegate();
    return d ? d->Op17(a1, a2, a3) : 0;
  }

  IFcsPositionLink* m_linkA = nullptr;
  IFcsPositionLink* m_linkB = nullptr;

 protected:
  ~IFcsPositionLink() = default;
};
