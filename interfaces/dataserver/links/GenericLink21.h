#pragma once
// Values of a member object of the session root.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IGenericLink21 {
  static constexpr int kSlotCount = 21;

  virtual IGenericLink21* GetLinkA() { return m_linkA; }
  virtual IGenericLink21* GetLinkB() { return m_linkB; }
  virtual IGenericLink21* GetPrimaryDelegate() { return GetLinkA(); }
  virtual IGenericLink21* GetSecondaryDelegate() { return GetLinkB(); }
  virtual LinkResult Op4() {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op4() : 0;
  }
  virtual LinkResult Op5(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op5(a1) : 0;
  }
  virtual LinkResult Op6(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op6(a1) : 0;
  }
  virtual LinkResult Op7(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op7(a1) : 0;
  }
  virtual LinkResult Op8(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op8(a1) : 0;
  }
  virtual LinkResult Op9(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op9(a1) : 0;
  }
  virtual LinkResult Op10(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op10(a1) : 0;
  }
  virtual LinkResult Op11(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op11(a1) : 0;
  }
  virtual LinkResult Op12(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op12(a1) : 0;
  }
  virtual LinkResult Op13(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op13(a1) : 0;
  }
  virtual LinkResult Op14(LinkWord a1) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op14(a1) : 0;
  }
  virtual LinkResult Op15(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5, LinkWord a6, LinkWord a7) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op15(a1, a2, a3, a4, a5, a6, a7) : 0;
  }
  virtual LinkResult Op16(LinkWord a1, LinkWord a2, LinkWord a3, LinkWord a4, LinkWord a5) {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op16(a1, a2, a3, a4, a5) : 0;
  }
  virtual LinkResult Op17() {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op17() : 0;
  }
  virtual LinkResult Op18() {
    IGenericLink21* d = GetSecondaryDelegate();
    return d ? d->Op18() : 0;
  }
  virtual LinkResult Op19() {
    IGenericLink21* d = GetPrimaryDelegate();
    return d ? d->Op19() : 0;
  }
  virtual LinkResult Op20() {
    IGenericLink21* d = GetSecondaryDelegate();
    return d ? d->Op20() : 0;
  }

  IGenericLink21* m_linkA = nullptr;
  IGenericLink21* m_linkB = nullptr;

 protected:
  ~IGenericLink21() = default;
};
