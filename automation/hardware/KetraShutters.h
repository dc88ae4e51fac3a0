#pragma once
// CKetraShutters: the wrapper of the hardware server's shutters and
// two-position devices (the common pattern of KetraCollection.h): the
// position (for a two-position shutter 1 open or in, 2 closed or out) and
// whether it is motorised or can be changed by hand.
//
// Owner: the hardware-server connection or the shutters automation object,
// by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraShutters : public CKetraCollection<IShutter> {
 public:
  CKetraShutters() : CKetraCollection("CKetraShutters") {}

  LONG GetPosition() { return IfSelected(LONG(0), [](auto& s) { return s.get_lValue(); }); }
  void SetPosition(LONG position) {
    WhenSelected([&](auto& s) { s.put_lValue(position); });
  }
  BOOL IsMotorized() { return IfSelected(BOOL(FALSE), [](auto& s) { return s.bIsMotorized() != 0; }); }
  BOOL IsManualChangeable() {
    return IfSelected(BOOL(FALSE), [](auto& s) { return s.bIsManualChangeable() != 0; });
  }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pShutters(); }
};
