#pragma once
// CKetraAmplifiers: the wrapper of the hardware server's detection
// amplifiers (the common pattern of KetraCollection.h): gain and offset of
// the selected amplifier, in the server's units, passed unchecked.
//
// Owner: the hardware-server connection or the amplifiers automation
// object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraAmplifiers : public CKetraCollection<IAmplifier> {
 public:
  CKetraAmplifiers() : CKetraCollection("CKetraAmplifiers") {}

  double GetGain() { return IfSelected(0.0, [](auto& amplifier) { return amplifier.get_dGain(); }); }
  void SetGain(double gain) {
    WhenSelected([&](auto& amplifier) { amplifier.put_dGain(gain); });
  }
  double GetOffset() { return IfSelected(0.0, [](auto& amplifier) { return amplifier.get_dOffset(); }); }
  void SetOffset(double offset) {
    WhenSelected([&](auto& amplifier) { amplifier.put_dOffset(offset); });
  }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pAmplifiers(); }
};
