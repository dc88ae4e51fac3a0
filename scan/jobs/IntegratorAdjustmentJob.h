#pragma once
// CIntegratorAdjustmentJob: measures how bright the detectors read with
// their integrators in a given mode at a given pixel period. Start prepares
// the parameters and the hardware (gain corrections 1.0, the integrator mode,
// 512 samples per line) and starts the worker thread, whose run scans one
// frame into histograms and reduces them to one average (0 black .. 1 full
// scale). Everything it changed is put back: the edit set and the running
// set's line length, the engine's lock flags, the gain corrections and the
// integration times, whatever the outcome.
//
// Owner: the scan engine, one job made on first use. Threads: Start on the
// caller's thread, Run on the job's thread; both change the hardware and the
// engine's state only under the job's lock. Deleting the job stops its
// thread (5000 ms; an abandoned thread keeps the job alive).
#include <memory>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/WorkerThread.h"
#include "platform/base/CriticalSection.h"
#include "scan/destinations/HistogramScanDestination.h"
#include "scan/jobs/ChannelMap.h"
#include "scan/jobs/ScanJobEngine.h"
#include "scan/support/OwningPtrArray.h"

class CHardwareAccess;
class CScanHardwareModel;
class CScanParameterSet;

class CIntegratorAdjustmentJob : public CWorkerThread {
 public:
  CIntegratorAdjustmentJob();
  ~CIntegratorAdjustmentJob() override;

  void SetRequest(double pixelPeriod, double integrationTimeRatio, long integratorMode);
  // TRUE when the worker thread was started.
  virtual BOOL Start(IScanJobEngine* engine, CHardwareAccess* access, const CScanHardwareModel* model);
  double GetIntegrationTime() const { return m_integrationTime; }
  double GetAverage() const { return m_average; }
  // Whether the last run evaluated every channel.
  BOOL GetRunResult() const { return m_runResult; }
  // Waits (on the platform clock) for the run to end; TRUE when it did.
  BOOL WaitForEnd(DWORD timeoutMs);
  CHistogramScanDestination* GetDestination() { return m_destination.get(); }

 protected:
  DWORD Run() override;

 private:
  BOOL StartLocked();
  BOOL ReadAndNeutraliseGains();
  void WriteBackGains();
  void ApplyIntegrationTime(int detectorEnd, bool reverse);
  BOOL SetIntegratorModes();
  void Forget();

  CRITICAL_SECTION m_lock;
  double m_pixelPeriod = 0;
  double m_ratio = 0.7;
  long m_mode = 9;
  double m_integrationTime = 0;
  double m_average = 0;
  BOOL m_runResult = FALSE;
  COwningPtrArray<CDynArray<double>> m_gains;  // per track, per amplifier
  std::unique_ptr<CHistogramScanDestination> m_destination;
  std::unique_ptr<CChannelMap> m_channels;
  IScanJobEngine* m_engine = nullptr;
  CHardwareAccess* m_access = nullptr;
  const CScanHardwareModel* m_model = nullptr;
  int m_savedDimensionX = 0;
  bool m_restoreDimensionX = false;
  HANDLE m_ended = nullptr;  // set when a run has finished
};
