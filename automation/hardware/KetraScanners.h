#pragma once
// CKetraScanners: the wrapper of the hardware server's galvanometer
// scanners (the common pattern of KetraCollection.h) for the scanner
// calibration: the special calibration of a scan speed, the calibration
// table and its optimised table (frequency, amplitude and phase
// coefficients as three VARIANT arrays), and the largest zoom of a scan
// speed. Arguments pass unchanged to the selected scanner, whose answer is
// the result; the server refuses arrays it cannot take whole. Nothing
// selected: FALSE or 0.0, nothing asked.
//
// Owner: the hardware-server connection, by value. Threads: the host's main
// thread.
#include "automation/hardware/KetraCollection.h"

class CKetraScanners : public CKetraCollection<IScanner> {
 public:
  CKetraScanners() : CKetraCollection("CKetraScanner") {}

  BOOL ReadSpecialCalibrationFreq(LONG speed, LONG* pixelClock, LONG* count, VARIANT* frequency, VARIANT* amplitude,
                                  VARIANT* phase) {
    return Flag([&](auto& s) { return s.ReadSpecialCalibrationFreq(speed, pixelClock, count, frequency, amplitude, phase); });
  }
  BOOL WriteSpecialCalibrationFreq(LONG speed, LONG pixelClock, LONG count, const VARIANT& frequency,
                                   const VARIANT& amplitude, const VARIANT& phase) {
    return Flag([&](auto& s) { return s.WriteSpecialCalibrationFreq(speed, pixelClock, count, frequency, amplitude, phase); });
  }
  BOOL WriteSpecialCalibrationFreq2DSP(LONG speed, LONG pixelClock, LONG count, const VARIANT& frequency,
                                       const VARIANT& amplitude, const VARIANT& phase) {
    return Flag([&](auto& s) {
      return s.WriteSpecialCalibrationFreq2DSP(speed, pixelClock, count, frequency, amplitude, phase);
    });
  }
  BOOL ReadCalibrationTable(LONG* count, VARIANT* frequency, VARIANT* amplitude, VARIANT* phase) {
    return Flag([&](auto& s) { return s.ReadCalibrationTable(count, frequency, amplitude, phase); });
  }
  BOOL WriteCalibrationTable(LONG count, const VARIANT& frequency, const VARIANT& amplitude, const VARIANT& phase) {
    return Flag([&](auto& s) { return s.WriteCalibrationTable(count, frequency, amplitude, phase); });
  }
  BOOL ReadOptCalibrationTable(LONG* count, VARIANT* frequency, VARIANT* amplitude, VARIANT* phase) {
    return Flag([&](auto& s) { return s.ReadOptCalibrationTable(count, frequency, amplitude, phase); });
  }
  BOOL WriteOptCalibrationTable(LONG count, const VARIANT& frequency, const VARIANT& amplitude, const VARIANT& phase) {
    return Flag([&](auto& s) { return s.WriteOptCalibrationTable(count, frequency, amplitude, phase); });
  }
  double GetMaxZoom(LONG speed) { return IfSelected(0.0, [&](auto& s) { return s.dMaxZoom(speed); }); }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pScanner(); }

 private:
  template <class Call>
  BOOL Flag(Call&& call) {
    return IfSelected(BOOL(FALSE), [&](auto& s) { return call(s) != 0; });
  }
};
