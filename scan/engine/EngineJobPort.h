#pragma once
// CEngineJobPort: the scan engine as a job that runs scans of its own (the
// integrator adjustment) sees it: the two parameter sets, the lock flags and
// the global hold as its job flag, a destination and one scan into it on the
// job's thread.
//
// Owner: the engine, for its whole life. Threads: the job's Start on the
// client's thread and RunJobScan on the job's own; each member takes the
// engine lock itself, and RunJobScan waits for the scan outside it.
#include <memory>

#include "scan/jobs/ScanJobEngine.h"

class CImageAcquisitionJob;
class CScanEngine;

class CEngineJobPort : public IScanJobEngine {
 public:
  // Milliseconds between looks at the running scan.
  static constexpr DWORD kPollMs = 10;

  explicit CEngineJobPort(CScanEngine& engine);
  ~CEngineJobPort();

  CScanParameterSet* GetScanParameters() override;
  CScanParameterSet* GetRunningScanParameters() override;
  BOOL SetEngineLockFlag(EngineLock lock, BOOL value) override;
  BOOL SetJobFlag(BOOL value) override;
  BOOL SetJobDestination(CScanDestination* destination) override;
  BOOL ComputeIntegrationTime(double* integrationTime, double pixelPeriod, int samplesPerLine) override;
  BOOL RunJobScan() override;
  void OnJobScanEnd() override;

 private:
  CScanEngine& m_engine;
  CScanDestination* m_destination = nullptr;  // the job's
  std::unique_ptr<CImageAcquisitionJob> m_job;  // of the last scan
};
