#pragma once
// CKetraServos: the wrapper of the hardware server's servo drives (the
// common pattern of KetraCollection.h): the calibrated position and the raw
// drive value with their limits. The raw value reads as a double and is
// written truncated toward zero to a 32-bit integer (a value that is not a
// number is ignored, one past the 32-bit range writes its end).
//
// Owner: the hardware-server connection or the servos automation object,
// by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraServos : public CKetraCollection<IServo> {
 public:
  CKetraServos() : CKetraCollection("CKetraServos") {}

  double GetPosition() { return IfSelected(0.0, [](auto& s) { return s.get_dPosition(); }); }
  void SetPosition(double position) {
    WhenSelected([&](auto& s) { s.put_dPosition(position); });
  }
  double GetValue() { return IfSelected(0.0, [](auto& s) { return double(s.get_lValue()); }); }
  void SetValue(double value);
  double GetMaxValue() { return IfSelected(0.0, [](auto& s) { return double(s.lMaxValue()); }); }
  double GetMinValue() { return IfSelected(0.0, [](auto& s) { return double(s.lMinValue()); }); }
  double GetMaxPosition() { return IfSelected(0.0, [](auto& s) { return s.dMaxPosition(); }); }
  double GetMinPosition() { return IfSelected(0.0, [](auto& s) { return s.dMinPosition(); }); }
  BOOL IsManualChangeable() {
    return IfSelected(BOOL(FALSE), [](auto& s) { return s.bIsManualChangeable() != 0; });
  }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pServos(); }
};
