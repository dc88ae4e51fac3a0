#pragma once
// CWholeSetApplyStep: the engine's apply step while the set-up does not
// apply its groups itself. Every apply operation takes the requested set
// over into the current set as a whole, and only while no lock or hold flag
// of the set-up is set (a locked or held set-up is left alone and the apply
// answers true). The hardware is programmed from the current set when a
// scan starts (CScanWorker). A copy that fails invalidates the current set,
// so the next apply takes everything again, and answers false.
//
// Owner: the scan engine, made with the set-up and deleted before it.
// Threads: every operation takes the set-up's (the engine's) lock.
#include "scan/automation/ScanSetupOperations.h"

class CScanSetup;

// The engine's scans still run through this step and the worker's frame
// set-up; the set-up's own apply and track set-up are not yet wired into them.
inline constexpr bool kEngineRunsTheSetupsApply = false;

class CWholeSetApplyStep : public IScanSetupOperations {
 public:
  explicit CWholeSetApplyStep(CScanSetup* setup) : m_setup(setup) {}

  CScanParameterSet* RequestedSet() override;
  CScanParameterSet* CurrentSet() override;
  const CScanHardwareModel* HardwareModel() override;
  CRITICAL_SECTION* Lock() override;

  bool ApplyScanParameters() override { return TakeOver(); }
  bool ApplyEvents() override { return TakeOver(); }
  bool ApplyTimeSeries() override { return TakeOver(); }
  bool ApplyAttenuators() override { return TakeOver(); }
  bool ApplySplinePixelTime() override { return TakeOver(); }
  bool ApplyTracks() override { return TakeOver(); }
  bool ApplyDetectors() override { return TakeOver(); }
  bool ApplyBeamSplitters() override { return TakeOver(); }
  bool ApplyRatios() override { return TakeOver(); }
  bool ApplyScanRegions() override { return TakeOver(); }
  bool ApplyBleach() override { return TakeOver(); }

 private:
  bool TakeOver();

  CScanSetup* m_setup;
};
