#pragma once
// The region-of-interest editor.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IRoiEditorLink {
  static constexpr int kSlotCount = 14;

  virtual IRoiEditorLink* GetLinkA() { return m_linkA; }
  virtual IRoiEditorLink* GetLinkB() { return m_linkB; }
  virtual IRoiEditorLink* GetPrimaryDelegate() { return GetLinkB(); }
  virtual IRoiEditorLink* GetSecondaryDelegate() { return GetLinkA(); }
  virtual LinkResult Op4() {
    IRoiEditorLink* d = GetPrimaryDelegate();
    return d ? d->Op4() : 0;
  }
  virtual LinkResult Op5() {
    IRoiEditorLink* d = GetPrimaryDelegate();
    return d ? d->Op5() : 0;
  }
  virtual LinkResult Op6() {
    IRoiEditorLink* d = GetSecondaryDelegate();
    return d ? d->Op6() : 0;
  }
  virtual LinkResult Op7() {
    IRoiEditorLink* d = GetSecondaryDelegate();
    return d ? d->Op7() : 0;
  }
  virtual LinkResult Op8() {
    IRoiEditorLink* d = GetSecondaryDelegate();
    return d ? d->Op8() : 0;
  }
  virtual LinkResult Op9() {
    IRoiEditorLink* d = GetSecondaryDelegate();
    return d ? d->Op9() : 0;
  }
  virtual LinkResult Op10() {
    IRoiEditorLink* d = GetSecondaryDelegate();
    return d ? d->Op10() : 0;
  }
  virtual LinkResult Op11() {
    IRoiEditorLink* d = GetSecondaryDelegate();
    return d ? d->Op11() : 0;
  }
  virtual LinkResult Op12(LinkWord a1) {
    IRoiEditorLink* d = GetPrimaryDelegate();
    return d ? d->Op12(a1) : 0;
  }
  virtual LinkResult Op13(LinkWord a1) {
    IRoiEditorLink* d = GetPrimaryDelegate();
    return d ? d->Op13(a1) : 0;
  }

  IRoiEditorLink* m_linkA = nullptr;
  IRoiEditorLink* m_linkB = nullptr;

 protected:
  ~IRoiEditorLink() = default;
};
