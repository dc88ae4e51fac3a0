#pragma once
// IScanSetupOperations: what the automation objects ask of the scan set-up:
// its two parameter sets, its hardware model, its lock and the apply
// operation of each group of settings. Each apply compares its group in the
// two sets, sends the differences and copies them into the current set; it
// answers true also while the group is locked (it then leaves it alone) and
// false when the hardware refuses.
//
// Implemented by the scan set-up (and by the recording double in the tests).
// Threads: the lock is recursive; the applies take it themselves.
#include "platform/base/CriticalSection.h"

class CScanHardwareModel;
class CScanParameterSet;

class IScanSetupOperations {
 public:
  virtual ~IScanSetupOperations() = default;

  // Null before the set-up is initialised.
  virtual CScanParameterSet* RequestedSet() = 0;
  virtual CScanParameterSet* CurrentSet() = 0;
  virtual const CScanHardwareModel* HardwareModel() = 0;
  virtual CRITICAL_SECTION* Lock() = 0;

  virtual bool ApplyScanParameters() = 0;
  virtual bool ApplyEvents() = 0;
  virtual bool ApplyTimeSeries() = 0;
  virtual bool ApplyAttenuators() = 0;
  virtual bool ApplySplinePixelTime() = 0;
  virtual bool ApplyTracks() = 0;
  virtual bool ApplyDetectors() = 0;
  virtual bool ApplyBeamSplitters() = 0;
  virtual bool ApplyRatios() = 0;
  virtual bool ApplyScanRegions() = 0;
  virtual bool ApplyBleach() = 0;
};
