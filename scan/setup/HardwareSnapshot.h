#pragma once
// CHardwareSnapshot: the value of every beam-path and detection setting the
// scan set-up last sent successfully, so that an application sends only
// what differs. Every field starts unknown (-10000, -10000.0, -1e7 and
// -10005 in the per-track records, empty names), so the first application
// after a reset sends everything. Wavelengths in metres, diameters in
// metres, lamp intensities in percent.
//
// Owner: CScanSetup, for its whole life. Threads: none of its own; read and
// written under the engine's lock.
#include <new>
#include <string>
#include <vector>

#include "scan/parameters/ScanParameterSet.h"  // SCAN_SCALAR

struct CSnapshotAttenuator {
  double transmission = -1e7;
  double step = -1e7;
  double midValue = -1e7;
  int on = -10005;
};

struct CSnapshotAmplifier {
  double gain = -1e7;
  double gainStep = -1e7;
  double offset = -1e7;
  double offsetStep = -1e7;
  double gainCorrection = -1e7;
};

class CHardwareSnapshot {
 public:
  static constexpr int kUnknown = -10000;
  static constexpr double kUnknownValue = -10000.0;

  CHardwareSnapshot() { ResetAll(); }

  // Everything unknown but the integrator gain corrections.
  void ResetAll();
  void ResetTransmissionPath();
  void ResetReflectionPath();

  SCAN_SCALAR(double, GratingWavelength)
  // Arrays by device index: outside them the array default; writes grow
  // them (false for a negative index).
  int GetCollimatorPosition(int i) const { return At(collimators_, i, kUnknown); }
  bool SetCollimatorPosition(int i, int position) { return Put(collimators_, i, position, kUnknown); }
  std::string GetBeamSplitterFilter(int i) const { return At(splitterFilters_, i, std::string()); }
  bool SetBeamSplitterFilter(int i, const std::string& name) { return Put(splitterFilters_, i, name, std::string()); }
  std::string GetEmissionFilter(int i) const { return At(emissionFilters_, i, std::string()); }
  bool SetEmissionFilter(int i, const std::string& name) { return Put(emissionFilters_, i, name, std::string()); }
  double GetPinholeDiameter(int i) const { return At(pinholes_, i, kUnknownValue); }
  bool SetPinholeDiameter(int i, double metres) { return Put(pinholes_, i, metres, kUnknownValue); }
  double GetDetectorVoltage(int i) const { return At(voltages_, i, kUnknownValue); }
  bool SetDetectorVoltage(int i, double volts) { return Put(voltages_, i, volts, kUnknownValue); }
  double GetIntegratorGainCorrection(int i) const { return At(gainCorrections_, i, 1.0); }
  bool SetIntegratorGainCorrection(int i, double factor) { return Put(gainCorrections_, i, factor, 1.0); }

  // Per-track records; setters grow the track array and the track's list.
  CSnapshotAttenuator GetAttenuator(int track, int a) const;
  bool SetAttenuator(int track, int a, const CSnapshotAttenuator& value);
  CSnapshotAmplifier GetAmplifier(int track, int a) const;
  bool SetAmplifier(int track, int a, const CSnapshotAmplifier& value);
  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  int AmplifierCount(int track) const;

  // Camera.
  SCAN_SCALAR(int, CameraResolution)
  SCAN_SCALAR(int, CameraColour)
  SCAN_SCALAR(int, CameraLeft)
  SCAN_SCALAR(int, CameraTop)
  SCAN_SCALAR(int, CameraRight)
  SCAN_SCALAR(int, CameraBottom)
  SCAN_SCALAR(double, CameraExposure)
  // Transmitted-light path.
  SCAN_SCALAR(int, CondensorFrontlens)
  SCAN_SCALAR(double, FieldStop)
  SCAN_SCALAR(double, CondensorAperture)
  SCAN_SCALAR(std::string, CondensorRevolverFilter)
  SCAN_SCALAR(double, FilterTransmission)
  SCAN_SCALAR(double, TransmittedLampIntensity)
  SCAN_SCALAR(int, TransmittedLampOn)
  SCAN_SCALAR(int, TransmittedShutter)
  SCAN_SCALAR(std::string, TubeLens)
  // Reflected-light path.
  SCAN_SCALAR(int, ReflectedLampOn)
  SCAN_SCALAR(double, ReflectedLampIntensity)
  SCAN_SCALAR(int, ReflectedShutter)

 private:
  struct Track {
    std::vector<CSnapshotAttenuator> attenuators;
    std::vector<CSnapshotAmplifier> amplifiers;
  };
  template <class T>
  static T At(const std::vector<T>& list, int i, const T& fallback) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[size_t(i)] : fallback;
  }
  template <class T>
  static bool Put(std::vector<T>& list, int i, const T& value, const T& fill) {
    if (i < 0) return false;
    try {
      if (i >= static_cast<int>(list.size())) list.resize(size_t(i) + 1, fill);
    } catch (const std::bad_alloc&) {
      return false;
    }
    list[size_t(i)] = value;
    return true;
  }
  Track* GrowTrack(int track);

  double m_GratingWavelength = kUnknownValue;
  std::vector<int> collimators_;
  std::vector<std::string> splitterFilters_, emissionFilters_;
  std::vector<double> pinholes_, voltages_, gainCorrections_;
  std::vector<Track> tracks_;
  int m_CameraResolution = kUnknown, m_CameraColour = kUnknown, m_CameraLeft = kUnknown, m_CameraTop = kUnknown,
      m_CameraRight = kUnknown, m_CameraBottom = kUnknown;
  double m_CameraExposure = kUnknownValue;
  int m_CondensorFrontlens = kUnknown;
  double m_FieldStop = kUnknownValue, m_CondensorAperture = kUnknownValue;
  std::string m_CondensorRevolverFilter;
  double m_FilterTransmission = kUnknownValue, m_TransmittedLampIntensity = kUnknownValue;
  int m_TransmittedLampOn = kUnknown, m_TransmittedShutter = kUnknown;
  std::string m_TubeLens;
  int m_ReflectedLampOn = kUnknown;
  double m_ReflectedLampIntensity = kUnknownValue;
  int m_ReflectedShutter = kUnknown;
};
