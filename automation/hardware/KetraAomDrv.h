#pragma once
// CKetraAomDrv: the wrapper of the hardware server's acousto-optic
// modulator drivers (the common pattern of KetraCollection.h): the laser
// wavelength (nm) a driver is tuned for, its drive frequency and power with
// their ranges, the frequency for a wavelength, storing the driver's values,
// and selecting the driver of a laser. With nothing selected the largest
// wavelength answers 1 and the largest frequency 1.0, so that a caller
// dividing by a range does not divide by zero. Values pass unchecked.
//
// Owner: the hardware-server connection or the modulator-driver automation
// object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"
#include "automation/hardware/KetraLasers.h"

class CKetraAomDrv : public CKetraCollection<IAOMDriver> {
 public:
  CKetraAomDrv() : CKetraCollection("CKetraAomDrv") {}

  LONG GetLaserWavelength() { return IfSelected(LONG(0), [](auto& d) { return d.get_LaserWavelength(); }); }
  void SetLaserWavelength(LONG nanometres) {
    WhenSelected([&](auto& d) { d.put_LaserWavelength(nanometres); });
  }
  double GetDriverFrequency() { return IfSelected(0.0, [](auto& d) { return d.get_DriverFrequency(); }); }
  void SetDriverFrequency(double frequency) {
    WhenSelected([&](auto& d) { d.put_DriverFrequency(frequency); });
  }
  LONG GetDriverPower() { return IfSelected(LONG(0), [](auto& d) { return d.get_DriverPower(); }); }
  void SetDriverPower(LONG power) {
    WhenSelected([&](auto& d) { d.put_DriverPower(power); });
  }
  LONG GetMaxLaserWavelength() { return IfSelected(LONG(1), [](auto& d) { return d.lMaximumLaserWavelength(); }); }
  LONG GetMinLaserWavelength() { return IfSelected(LONG(0), [](auto& d) { return d.lMinimumLaserWavelength(); }); }
  double GetMaxDriverFrequency() { return IfSelected(1.0, [](auto& d) { return d.dMaxFrequency(); }); }
  double GetMinDriverFrequency() { return IfSelected(0.0, [](auto& d) { return d.dMinFrequency(); }); }
  LONG GetMaxDriverPower() { return IfSelected(LONG(0), [](auto& d) { return d.lMaxPower(); }); }
  LONG GetMinDriverPower() { return IfSelected(LONG(0), [](auto& d) { return d.lMinPower(); }); }
  double CalculateFrqFromWavelength(double wavelength) {
    return IfSelected(0.0, [&](auto& d) { return d.CalculateFrqFromWavelength(wavelength); });
  }
  // Whether the server accepted storing the selected driver's values
  // (FALSE with nothing selected).
  BOOL Store() { return IfSelected(BOOL(FALSE), [](auto& d) { return d.bStore() != 0; }); }

  // Selects the driver that modulates the named laser: the laser is
  // selected in lasers (the host's wrapper of all lasers, whose selection
  // changes as a side effect) and asked for its driver. FALSE, with nothing
  // selected here, for an unknown laser or one without a driver.
  BOOL SelectByLaserName(CKetraLasers& lasers, LPCSTR laser);

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pAOMDrivers(); }
};
