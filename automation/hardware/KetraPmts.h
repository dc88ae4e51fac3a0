#pragma once
// CKetraPmts: the wrapper of the hardware server's point detectors (the
// common pattern of KetraCollection.h): switch, high voltage, gain, limits,
// type and spectral channels of the selected detector, and the transmission
// vector of its light path. A high voltage is kept inside the detector's
// own limits before it reaches the server.
//
// Owner: the hardware-server connection or the photo-detectors automation
// object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraPmts : public CKetraCollection<IPhotoDetector> {
 public:
  CKetraPmts() : CKetraCollection("CKetraPmts") {}

  double GetVoltage() { return IfSelected(0.0, [](auto& detector) { return detector.get_dVoltage(); }); }
  // Clamped to dMinVoltage..dMaxVoltage; nothing is set for a value that is
  // not a number or a detector whose limits are not a range.
  void SetVoltage(double voltage);
  double GetGain() { return IfSelected(0.0, [](auto& detector) { return detector.get_dGain(); }); }
  void SetGain(double gain) {
    WhenSelected([&](auto& detector) { detector.put_dGain(gain); });
  }
  BOOL GetOnOff() { return IfSelected(BOOL(FALSE), [](auto& detector) { return detector.get_bOn() != 0; }); }
  void SetOnOff(SHORT on) {
    WhenSelected([&](auto& detector) { detector.put_bOn(on); });
  }
  double GetMaxVoltage() { return IfSelected(0.0, [](auto& detector) { return detector.dMaxVoltage(); }); }
  double GetMinVoltage() { return IfSelected(0.0, [](auto& detector) { return detector.dMinVoltage(); }); }
  LONG GetDetectorType() { return IfSelected(LONG(0), [](auto& detector) { return detector.lDetectorType(); }); }
  // 1 when nothing is selected.
  LONG GetSpectralChannels() {
    return IfSelected(LONG(1), [](auto& detector) { return detector.lOutputChannels(); });
  }
  double GetSpectralBandwidth() {
    return IfSelected(0.0, [](auto& detector) { return detector.dSpectralBandwidth(); });
  }
  // The server's transmission per wavelength of the range (the caller clears
  // the VARIANT); empty when nothing is selected.
  VARIANT CalcTransmissionVectorBrix(LONG minWavelength, LONG maxWavelength, LONG bandMin, LONG bandMax,
                                     LPCSTR emission, LPCSTR secondary1, LPCSTR secondary2, LPCSTR secondary3,
                                     LPCSTR main);

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pPhotoDetectors(); }
};
