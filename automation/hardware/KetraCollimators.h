#pragma once
// CKetraCollimators: the wrapper of the hardware server's collimators (the
// common pattern of KetraCollection.h): raw value (motor counts) and
// position with their limits, the default position, the wavelength range in
// nanometres, the optimal collimator and pinhole z positions for a
// wavelength, and the calibration values of the selected collimator.
// CollimatorName reads a collimator by index without touching the
// selection. Values pass unconverted.
//
// Owner: the hardware-server connection or the collimators automation
// object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraCollimators : public CKetraCollection<ICollim> {
 public:
  CKetraCollimators() : CKetraCollection("CKetraCollimators") {}

  LONG GetValue() { return IfSelected(LONG(0), [](auto& c) { return c.get_lValue(); }); }
  void SetValue(LONG value) {
    WhenSelected([&](auto& c) { c.put_lValue(value); });
  }
  LONG GetMinValue() { return IfSelected(LONG(0), [](auto& c) { return c.lMinValue(); }); }
  LONG GetMaxValue() { return IfSelected(LONG(0), [](auto& c) { return c.lMaxValue(); }); }
  double GetPosition() { return IfSelected(0.0, [](auto& c) { return c.get_dPosition(); }); }
  void SetPosition(double position) {
    WhenSelected([&](auto& c) { c.put_dPosition(position); });
  }
  double GetMinPosition() { return IfSelected(0.0, [](auto& c) { return c.dMinPosition(); }); }
  double GetMaxPosition() { return IfSelected(0.0, [](auto& c) { return c.dMaxPosition(); }); }
  BOOL StorePositionAsDefault() {
    return IfSelected(BOOL(FALSE), [](auto& c) { return c.bStoreValueAsDefault() != 0; });
  }
  BOOL MoveToDefaultPosition() { return IfSelected(BOOL(FALSE), [](auto& c) { return c.bGoDefaultPos() != 0; }); }
  BOOL IsBusy() { return IfSelected(BOOL(FALSE), [](auto& c) { return c.bIsBusy() != 0; }); }
  LONG GetMinWavelength() { return IfSelected(LONG(0), [](auto& c) { return c.lMinWavelength(); }); }
  LONG GetMaxWavelength() { return IfSelected(LONG(0), [](auto& c) { return c.lMaxWavelength(); }); }
  BOOL AreObjectiveDataAvailable() {
    return IfSelected(BOOL(FALSE), [](auto& c) { return c.bAreObjectiveDataAvailable() != 0; });
  }
  CString GetServoName() { return Selected() ? item_.strServoName() : CString(); }

  // The name of the collimator at the zero-based index, "" past the ends.
  CString GetCollimatorName(LONG index);
  // The optimal position for the wavelength (nm) with the current
  // objective; *position is what the server answered (0.0 with nothing
  // selected), the result the server's success flag.
  BOOL GetCollPositionFromWavelength(LONG wavelength, double* position);
  BOOL GetPHZPositionFromWavelength(LONG wavelength, double* position);
  // Whether the collimator serves the scanning beam path: its summary does
  // not begin with "FCS" (exactly, with case).
  BOOL IsKqvCollimator();

  // The calibration's values (0.0 with nothing selected).
  double GetPinholeFactor() { return IfSelected(0.0, [](auto& c) { return c.dfPH(); }); }
  double GetMaxZPosition() { return IfSelected(0.0, [](auto& c) { return c.dMaxZPosition(); }); }
  double GetMinZPosition() { return IfSelected(0.0, [](auto& c) { return c.dMinZPosition(); }); }
  void SetPH1ZPosition(double position) {
    WhenSelected([&](auto& c) { c.put_dPH1ZPosition(position); });
  }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pCollimators(); }

 private:
  // One of the two wavelength conversions of the selected collimator.
  template <class Convert>
  BOOL FromWavelength(double* position, Convert&& convert) {
    *position = 0.0;
    if (!Selected()) return FALSE;
    SHORT found = 0;
    *position = convert(&found);
    return found != 0;
  }
};
