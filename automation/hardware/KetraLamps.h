#pragma once
// CKetraLamps: the wrapper of the hardware server's lamps (the common
// pattern of KetraCollection.h): switch, remote control and the 3200 K
// setting as the server's 16-bit values, voltage (V) and intensity (%) with
// the voltage ranges, and whether a lamp lights the reflected-light path.
// Values pass unchecked.
//
// Owner: the hardware-server connection or the lamps automation object, by
// value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraLamps : public CKetraCollection<ILamp> {
 public:
  CKetraLamps() : CKetraCollection("CKetraLamps") {}

  SHORT IsOn() { return IfSelected(SHORT(0), [](auto& l) { return l.get_bOn(); }); }
  void SetOn(SHORT on) {
    WhenSelected([&](auto& l) { l.put_bOn(on); });
  }
  SHORT IsRemote() { return IfSelected(SHORT(0), [](auto& l) { return l.get_bRemote(); }); }
  void SetRemote(SHORT remote) {
    WhenSelected([&](auto& l) { l.put_bRemote(remote); });
  }
  SHORT Is3200K() { return IfSelected(SHORT(0), [](auto& l) { return l.get_b3200K(); }); }
  void Set3200K(SHORT on) {
    WhenSelected([&](auto& l) { l.put_b3200K(on); });
  }
  double GetVoltage() { return IfSelected(0.0, [](auto& l) { return l.get_dVoltage(); }); }
  void SetVoltage(double volts) {
    WhenSelected([&](auto& l) { l.put_dVoltage(volts); });
  }
  double GetIntensityPercent() { return IfSelected(0.0, [](auto& l) { return l.get_dIntensityPerc(); }); }
  void SetIntensityPercent(double percent) {
    WhenSelected([&](auto& l) { l.put_dIntensityPerc(percent); });
  }
  double GetMinInputVoltage() { return IfSelected(0.0, [](auto& l) { return l.dMinVoltageIn(); }); }
  double GetMaxInputVoltage() { return IfSelected(0.0, [](auto& l) { return l.dMaxVoltageIn(); }); }
  double GetMinOutputVoltage() { return IfSelected(0.0, [](auto& l) { return l.dMinVoltageOut(); }); }
  double GetMaxOutputVoltage() { return IfSelected(0.0, [](auto& l) { return l.dMaxVoltageOut(); }); }
  BOOL IsReflectedLight() { return IfSelected(BOOL(FALSE), [](auto& l) { return l.bIsReflectedLight() != 0; }); }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pLamps(); }
};
