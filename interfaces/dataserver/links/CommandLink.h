#pragma once
// Commands: file and image-operation commands of the session root, commands on the current
// recording of the view manager, and the main frame's.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct ICommandLink {
  static constexpr int kSlotCount = 56;

  virtual ICommandLink* GetLinkA() { return m_linkA; }
  virtual ICommandLink* GetLinkB() { return m_linkB; }
  virtual ICommandLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual ICommandLink* GetSecondaryDelegate() { return GetLinkB(); }
  virtual LinkResult Op4() {
    ICommandLink* d = GetPrimaryDelegate();
    return d ? d->Op4() : 0;
  }
  virtual LinkResult Op5() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op5() : 0;
  }
  virtual LinkResult Op6() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op6() : 0;
  }
  virtual LinkResult Op7(LinkWord a1) {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op7(a1) : 0;
  }
  virtual LinkResult Op8(LinkWord a1) {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op8(a1) : 0;
  }
  virtual LinkResult Op9(LinkWord a1) {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op9(a1) : 0;
  }
  virtual LinkResult Op10() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op10() : 0;
  }
  virtual LinkResult Op11() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op11() : 0;
  }
  virtual LinkResult Op12() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op12() : 0;
  }
  virtual LinkResult Op13() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op13() : 0;
  }
  virtual LinkResult Op14() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op14() : 0;
  }
  virtual LinkResult Op15() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op15() : 0;
  }
  virtual LinkResult Op16() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op16() : 0;
  }
  virtual LinkResult Op17() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op17() : 0;
  }
  virtual LinkResult Op18() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op18() : 0;
  }
  virtual LinkResult Op19() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op19() : 0;
  }
  virtual LinkResult Op20() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op20() : 0;
  }
  virtual LinkResult Op21() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op21() : 0;
  }
  virtual LinkResult Op22() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op22() : 0;
  }
  virtual LinkResult Op23() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op23() : 0;
  }
  virtual LinkResult Op24() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op24() : 0;
  }
  virtual LinkResult Op25() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op25() : 0;
  }
  virtual LinkResult Op26() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op26() : 0;
  }
  virtual LinkResult Op27() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op27() : 0;
  }
  virtual LinkResult Op28() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op28() : 0;
  }
  virtual LinkResult Op29() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op29() : 0;
  }
  virtual LinkResult Op30() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op30() : 0;
  }
  virtual LinkResult Op31() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op31() : 0;
  }
  virtual LinkResult Op32() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op32() : 0;
  }
  virtual LinkResult Op33() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op33() : 0;
  }
  virtual LinkResult Op34() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op34() : 0;
  }
  virtual LinkResult Op35() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op35() : 0;
  }
  virtual LinkResult Op36() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op36() : 0;
  }
  virtual LinkResult Op37() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op37() : 0;
  }
  virtual LinkResult Op38() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op38() : 0;
  }
  virtual LinkResult Op39() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op39() : 0;
  }
  virtual LinkResult Op40() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op40() : 0;
  }
  virtual LinkResult Op41() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op41() : 0;
  }
  virtual LinkResult Op42() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op42() : 0;
  }
  virtual LinkResult Op43() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op43() : 0;
  }
  virtual LinkResult Op44() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op44() : 0;
  }
  virtual LinkResult Op45() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op45() : 0;
  }
  virtual LinkResult Op46() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op46() : 0;
  }
  virtual LinkResult Op47() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op47() : 0;
  }
  virtual LinkResult Op48() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op48() : 0;
  }
  virtual LinkResult Op49() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op49() : 0;
  }
  virtual LinkResult Op50() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op50() : 0;
  }
  virtual LinkResult Op51() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op51() : 0;
  }
  virtual LinkResult Op52() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op52() : 0;
  }
  virtual LinkResult Op53() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op53() : 0;
  }
  virtual LinkResult Op54() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op54() : 0;
  }
  virtual LinkResult Op55() {
    ICommandLink* d = GetSecondaryDelegate();
    return d ? d->Op55() : 0;
  }

  ICommandLink* m_linkA = nullptr;
  ICommandLink* m_linkB = nullptr;

 protected:
  ~ICommandLink() = default;
};
