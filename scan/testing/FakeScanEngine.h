#pragma once
// FakeScanEngine: the scan engine as a job sees it. It holds an edit and a
// running parameter set, records its lock flags, job flag changes and calls
// (clearing a set job flag applies the pixel period and integration options
// of the edit set to the running set),
// and performs a job scan by writing a synthetic frame of chosen sample
// values (one per channel) into the job destination through a line cursor.
#include <string>
#include <vector>

#include "scan/jobs/ScanJobEngine.h"
#include "scan/parameters/ScanParameterSet.h"

class FakeScanEngine : public IScanJobEngine {
 public:
  CScanParameterSet* GetScanParameters() override { return &edit; }
  CScanParameterSet* GetRunningScanParameters() override { return &running; }
  BOOL SetEngineLockFlag(EngineLock lock, BOOL value) override;
  BOOL SetJobFlag(BOOL value) override;
  BOOL IsScanning() override { return scanning; }
  BOOL SetJobDestination(CScanDestination* destination) override;
  BOOL ComputeIntegrationTime(double* integrationTime, double pixelPeriod, int samplesPerLine) override;
  BOOL RunJobScan() override;
  void OnJobScanEnd() override;

  CScanParameterSet edit;
  CScanParameterSet running;
  BOOL locks[4] = {TRUE, FALSE, TRUE, FALSE};
  BOOL jobFlag = FALSE;
  BOOL scanning = FALSE;
  BOOL integrationTimeOk = TRUE;
  BOOL scanOk = TRUE;
  CScanDestination* jobDestination = nullptr;
  // Sample value written into channel c (the last value for later channels).
  std::vector<unsigned> frameValues = {2048};
  // Channels the scan writes (-1: all).
  int channelsToWrite = -1;
  // Frames the scan wrote; what the job scan saw of the running set.
  int scans = 0;
  int scannedDimensionX = 0;
  std::vector<std::string> calls;
};
