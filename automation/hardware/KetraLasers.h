#pragma once
// CKetraLasers: the wrapper of the hardware server's lasers (the common
// pattern of KetraCollection.h): state, power in percent and milliwatts,
// pump power, lines, limits and capabilities of the selected laser, and the
// server's one switch-off-at-exit flag. Values pass unconverted.
//
// Owner: the hardware-server connection or the lasers automation object,
// by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraLasers : public CKetraCollection<ILaser> {
 public:
  CKetraLasers() : CKetraCollection("CKetraLasers") {}

  // Needs only the connection: the flag is the server's, for all lasers.
  void SetAllLaserOffOnExit(BOOL off) {
    if (m_bConnected) collection_.put_bAllLaserOffOnExit(static_cast<SHORT>(off));
  }
  // No laser reports a model.
  CString GetModel() const { return CString(); }

  LONG GetState() { return IfSelected(LONG(0), [](auto& laser) { return laser.get_lState(); }); }
  void SetState(LONG state) {
    WhenSelected([&](auto& laser) { laser.put_lState(state); });
  }
  double GetPowerPercent() { return IfSelected(0.0, [](auto& laser) { return laser.get_dTotalPowerPerc(); }); }
  void SetPowerPercent(double percent) {
    WhenSelected([&](auto& laser) { laser.put_dTotalPowerPerc(percent); });
  }
  double GetPowerWatt() { return IfSelected(0.0, [](auto& laser) { return laser.get_dTotalPowermWatt(); }); }
  void SetPowerWatt(double milliwatts) {
    WhenSelected([&](auto& laser) { laser.put_dTotalPowermWatt(milliwatts); });
  }
  double GetPumpPowerWatt() { return IfSelected(0.0, [](auto& laser) { return laser.get_dPumpPowermWatt(); }); }
  void SetPumpPowerWatt(double milliwatts) {
    WhenSelected([&](auto& laser) { laser.put_dPumpPowermWatt(milliwatts); });
  }
  LONG GetLineCount() { return IfSelected(LONG(0), [](auto& laser) { return laser.lLineCount(); }); }
  LONG GetWaveLength(LONG index) {
    return IfSelected(LONG(0), [&](auto& laser) { return laser.lWavelength(index); });
  }
  double GetMaximumPower() { return IfSelected(0.0, [](auto& laser) { return laser.dMaximumPower(); }); }
  // The power-changeability flags as the laser gives them (1 percent, 2 milliwatt, 8 pump milliwatt).
  LONG GetPowerChangeableFlags() {
    return IfSelected(LONG(0), [](auto& laser) { return static_cast<LONG>(laser.bIsPowerChangeable()); });
  }
  BOOL IsPowerChangeable() {
    return IfSelected(BOOL(FALSE), [](auto& laser) { return laser.bIsPowerChangeable() != 0; });
  }
  double GetTubeCurrent() { return IfSelected(0.0, [](auto& laser) { return laser.dTubeCurrent(); }); }
  double GetMinimumPowerPercent() { return IfSelected(0.0, [](auto& laser) { return laser.dMinPowerPercent(); }); }
  BOOL IsWavelengthChangeable() {
    return IfSelected(BOOL(FALSE), [](auto& laser) { return laser.IsWavelengthChangeable() != 0; });
  }
  double GetMinimumPowerWatt() { return IfSelected(0.0, [](auto& laser) { return laser.dMinPowermWatt(); }); }
  double GetBandWidth() { return IfSelected(0.0, [](auto& laser) { return laser.dBandWidth(); }); }
  double GetMinPumpPowerWatt() { return IfSelected(0.0, [](auto& laser) { return laser.dMinPumpPowermWatt(); }); }
  double GetMaxPumpPowerWatt() { return IfSelected(0.0, [](auto& laser) { return laser.dMaxPumpPowermWatt(); }); }
  double GetActualPumpPowerWatt() {
    return IfSelected(0.0, [](auto& laser) { return laser.dActualPumpPowermWatt(); });
  }
  LONG GetLaserPossibilities() {
    return IfSelected(LONG(0), [](auto& laser) { return laser.lGetLaserPossibilities(); });
  }
  BOOL IsIgnited() { return IfSelected(BOOL(FALSE), [](auto& laser) { return laser.bIsIgnitionState() != 0; }); }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pLasers(); }
};
