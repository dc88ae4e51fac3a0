#pragma once
// IScanJobEngine: what a job that changes settings for a scan of its own
// needs of the scan engine: the two parameter sets, the engine's lock flags
// and job flag, a destination for the job's scan, the integration time of a
// pixel period, and the scan itself. The engine implements it; tests use
// scan/testing/FakeScanEngine.
//
// Threads: every member takes the engine's lock itself. RunJobScan runs on
// the job's thread and returns when the scan has ended.
#include "platform/base/WinTypes.h"

class CScanDestination;
class CScanParameterSet;

class IScanJobEngine {
 public:
  enum EngineLock { kLockAll, kLockScanSize, kLockRotation, kLockTimeSeries };

  // The edit set clients change and the running set a scan uses.
  virtual CScanParameterSet* GetScanParameters() = 0;
  virtual CScanParameterSet* GetRunningScanParameters() = 0;
  // Each answers the previous value; clearing a set lock re-applies.
  virtual BOOL SetEngineLockFlag(EngineLock lock, BOOL value) = 0;
  virtual BOOL SetJobFlag(BOOL value) = 0;
  // FALSE while the engine scans.
  virtual BOOL SetJobDestination(CScanDestination* destination) = 0;
  // Seconds of integration for a pixel period (seconds) and line length.
  virtual BOOL ComputeIntegrationTime(double* integrationTime, double pixelPeriod, int samplesPerLine) = 0;
  // One scan of the running set into the job destination; TRUE on success.
  virtual BOOL RunJobScan() = 0;
  // The job's scan is over: the engine forgets the job destination and state.
  virtual void OnJobScanEnd() = 0;

 protected:
  ~IScanJobEngine() = default;
};
