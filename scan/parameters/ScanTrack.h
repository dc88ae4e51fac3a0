/*
 * Holds the settings of one track as plain public fields plus three owned lists, with two
 * operations that act on the whole track. A new track starts from the defaults below; Unset
 * replaces them with a marker value and empties the lists. CopyFrom takes over the plain fields
 * first and the lists last. A field added here belongs in both methods, or it outlives an Unset
 * and is missed by a copy.
 */
#pragma once
// CScanTrack: one track of a scan, with one detector, attenuator and beam
// splitter entry per device of the scan hardware model, in its order.
// Wavelengths in metres. Owned by its parameter set.
#include "dataserver/foundation/SafeString.h"
#include "scan/parameters/AttenuatorSetting.h"
#include "scan/parameters/ScanDetector.h"
#include "scan/support/OwningPtrArray.h"
#include "scan/support/StringList.h"

struct CScanTrack {
  int TrackAcquire = 0;
  int TrackCollimator1Position = 20;
  int TrackCollimator2Position = 20;
  double TrackZovCenterWavelength = 0.0;
  double TrackCameraIntegrationTime = 1.0;
  int CondensorFrontlens = -1;
  double FieldStop = -1.0;
  double CondensorAperture = -1.0;
  CSafeString CondensorRevolver;
  double FilterTransmission = -1.0;
  CSafeString TubeLens;
  int TransmittedLightLamp = -1;
  double TransmittedLightLampIntensity = -1.0;
  int ReflectedLightLamp = -1;
  double ReflectedLightLampIntensity = -1.0;
  COwningPtrArray<CAttenuatorSetting> Attenuators;
  COwningPtrArray<CScanDetector> Detectors;
  CStringList BeamSplitterFilters;

  // Differs from a new track: a collimator goes from 20 to -10000 and a lamp from -1 to -10000.
  // The lists end with no entries, so they must be sized again before a device index is valid.
  void Unset() {
    TrackAcquire = -10000;
    TrackCollimator1Position = TrackCollimator2Position = -10000;
    TrackZovCenterWavelength = -10000.0;
    TrackCameraIntegrationTime = -10000.0;
    CondensorFrontlens = -10000;
    FieldStop = CondensorAperture = FilterTransmission = -10000.0;
    CondensorRevolver.Empty();
    TubeLens.Empty();
    TransmittedLightLamp = ReflectedLightLamp = -10000;
    TransmittedLightLampIntensity = ReflectedLightLampIntensity = -10000.0;
    Attenuators.SetSize(0);
    Detectors.SetSize(0);
    BeamSplitterFilters.SetSize(0);
  }

  int CopyFrom(const CScanTrack& other) {
    if (&other == this) return 1;
    TrackAcquire = other.TrackAcquire;
    TrackCollimator1Position = other.TrackCollimator1Position;
    TrackCollimator2Position = other.TrackCollimator2Position;
    TrackZovCenterWavelength = other.TrackZovCenterWavelength;
    TrackCameraIntegrationTime = other.TrackCameraIntegrationTime;
    CondensorFrontlens = other.CondensorFrontlens;
    FieldStop = other.FieldStop;
    CondensorAperture = other.CondensorAperture;
    CondensorRevolver = other.CondensorRevolver;
    FilterTransmission = other.FilterTransmission;
    TubeLens = other.TubeLens;
    TransmittedLightLamp = other.TransmittedLightLamp;
    TransmittedLightLampIntensity = other.TransmittedLightLampIntensity;
    ReflectedLightLamp = other.ReflectedLightLamp;
    ReflectedLightLampIntensity = other.ReflectedLightLampIntensity;
    // The && stops at the first list that fails. If Detectors fails, the result is 0, the plain
    // fields and Attenuators already come from other, and BeamSplitterFilters is still the old
    // list.
    return Attenuators.CopyFrom(other.Attenuators) && Detectors.CopyFrom(other.Detectors) &&
           BeamSplitterFilters.CopyFrom(other.BeamSplitterFilters);
  }
};
