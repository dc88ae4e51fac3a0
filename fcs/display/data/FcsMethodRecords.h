#pragma once
// The records of a method's lists: the beam path's detectors, attenuators,
// beam splitters and collimators, and the measure parameters' lasers,
// correlations, pinhole diameters and attenuator powers. Each list is a
// CRecordArray of one of them; new records hold empty texts and zero
// numbers unless a field says otherwise. Lengths are metres, times seconds.
#include "dataserver/foundation/SafeString.h"

class CParameterArchive;

struct FcsDetectorRecord {
  CSafeString Name;
  CSafeString PinholeName;
  CSafeString FilterSet;
  CSafeString FilterName;
  double PinholeDiameter = 0;
  double PinholePositionX = 0, PinholePositionY = 0, PinholePositionZ = 0;  // pinhole drive steps
};

struct FcsAttenuatorRecord {
  double Wavelength = 0;
  double RelativePower = 0;  // fraction
  LONG Acquire = 0;
};

struct FcsBeamSplitterRecord {
  CSafeString FilterSet;
  CSafeString Filter;
};

struct FcsCollimatorRecord {
  CSafeString Name;
  LONG Position = 0;
  // The record's block "Collimator" in the beam path's collimator list.
  BOOL Exchange(CParameterArchive& archive);
};

struct FcsLaserRecord {
  CSafeString LaserName;
  double LaserPower = 0;  // watts
  double LaserRelativePower = 0;
  LONG LaserAcquire = 0;
};

// One correlation of a method: its channels and the fit settings that
// initialise the fit parameter sets of a run.
struct FcsCorrelationRecord {
  LONG CorrelationChannelA = 0;
  LONG CorrelationChannelB = 0;
  LONG FitNumberComponents = 0;
  LONG FitSkipStartChannels = 6;
  LONG FitSkipEndChannels = 2147483647;
  double FitDiffusionTime1 = 0, FitDiffusionTime2 = 0, FitDiffusionTime3 = 0;
  LONG FitDiffusionTime1Type = 1, FitDiffusionTime2Type = 1, FitDiffusionTime3Type = 1;
  double FitFraction1 = 0, FitFraction2 = 0, FitFraction3 = 0;
  LONG FitFraction1Type = 1, FitFraction2Type = 1, FitFraction3Type = 1;
  double FitNumberParticles = 0;
  double FitChi = 0;
  LONG FitNumberParticlesType = 1;
  double FitStructureParam = 1;
  LONG FitStructureParamType = 1;
  double FitTripletFraction = 0;
  LONG FitTripletFractionType = 1;
  double FitTripletLifetime = 0;
  LONG FitTripletLifetimeType = 1;
  LONG NumberCutSections = 0;
};

struct FcsPinholeDiameterRecord {
  CSafeString PinholeName;
  double PinholeDiameter = 0;
};

struct FcsAttenuatorPowerRecord {
  double AttenuatorWavelength = 0;
  double AttenuatorRelativePower = 0;
  double AttenuatorRelativeHighBleachPower = 0;
  LONG AttenuatorAcquire = 1;
};
