#pragma once
// CScanDetector: the settings of one detector within a track, at the index
// of the detector in the scan hardware model (its kind is looked up there).
// Voltages in volts, the pinhole diameter in metres. Owned by its track.
#include "dataserver/foundation/SafeString.h"
#include "scan/parameters/ZovWavelengthRange.h"
#include "scan/support/OwningPtrArray.h"

struct CScanDetector {
  int DetectorAcquire = 0;
  double DetectorVoltage = 100.0;
  double DetectorVoltageFirst = 100.0;
  double DetectorVoltageLast = 100.0;
  double DetectorAmplifierGain = 1.0;
  double DetectorAmplifierGainFirst = 1.0;
  double DetectorAmplifierGainLast = 1.0;
  double DetectorAmplifierOffset = 0.0;
  double DetectorAmplifierOffsetFirst = 0.0;
  double DetectorAmplifierOffsetLast = 0.0;
  double DetectorPinholeDiameter = 0.001;
  CSafeString DetectorFilter;
  COwningPtrArray<CZovWavelengthRange> Ranges;
  int DetectorZovSpectralScanChannels = 1;

  // Unset markers everywhere; the filter name is kept.
  void Unset() {
    DetectorAcquire = 0;
    DetectorVoltage = DetectorVoltageFirst = DetectorVoltageLast = -10000.0;
    DetectorAmplifierGain = DetectorAmplifierGainFirst = DetectorAmplifierGainLast = -10000.0;
    DetectorAmplifierOffset = DetectorAmplifierOffsetFirst = DetectorAmplifierOffsetLast = -10000.0;
    DetectorPinholeDiameter = -10000.0;
    Ranges.SetSize(0);
    DetectorZovSpectralScanChannels = -10000;
  }

  int CopyFrom(const CScanDetector& other) {
    if (&other == this) return 1;
    DetectorAcquire = other.DetectorAcquire;
    DetectorVoltage = other.DetectorVoltage;
    DetectorVoltageFirst = other.DetectorVoltageFirst;
    DetectorVoltageLast = other.DetectorVoltageLast;
    DetectorAmplifierGain = other.DetectorAmplifierGain;
    DetectorAmplifierGainFirst = other.DetectorAmplifierGainFirst;
    DetectorAmplifierGainLast = other.DetectorAmplifierGainLast;
    DetectorAmplifierOffset = other.DetectorAmplifierOffset;
    DetectorAmplifierOffsetFirst = other.DetectorAmplifierOffsetFirst;
    DetectorAmplifierOffsetLast = other.DetectorAmplifierOffsetLast;
    DetectorPinholeDiameter = other.DetectorPinholeDiameter;
    DetectorFilter = other.DetectorFilter;
    DetectorZovSpectralScanChannels = other.DetectorZovSpectralScanChannels;
    return Ranges.CopyFrom(other.Ranges);
  }
};
