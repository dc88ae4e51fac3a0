#pragma once
// CEngineThread: the base of every worker the engine runs (a scan, a bleach
// or a calibration run): a scan controller thread with a notification node.
// Start prepares the hardware on the caller's thread under the engine lock
// and lets the thread run; Stop and Finish only ask, they never wait.
//
// Owner: the engine (its current worker or a cached calibration worker).
// Threads: Start, Stop and Finish on the client's thread under the engine
// lock; Run on the worker's own thread.
#include "platform/base/CriticalSection.h"
#include "scan/engine/EventNotifier.h"
#include "scan/engine/ScanThread.h"

class CAcquisitionJob;
class CErrorMessageList;
class CHardwareAccess;
class CHardwareEventThread;
class CLaserShutterControl;
class CScanHardwareModel;
class CScanParameterSet;
class CScanSetup;
class CTimeSeriesController;
class CZDrive;

// What a worker is handed for one run; every pointer is owned by the engine
// and outlives the run.
struct CEngineRun {
  BOOL continuous = FALSE;
  CAcquisitionJob* target = nullptr;  // the job group, or a private job
  CScanSetup* setup = nullptr;
  CScanParameterSet* parameters = nullptr;
  const CScanHardwareModel* model = nullptr;
  CHardwareAccess* access = nullptr;
  CLaserShutterControl* shutters = nullptr;
  CErrorMessageList* errors = nullptr;
  CHardwareEventThread* eventThread = nullptr;
  CTimeSeriesController* timeSeries = nullptr;  // with a time series
  CZDrive* zDrive = nullptr;                    // in a stack or Z scan
  CRITICAL_SECTION* lock = nullptr;
};

class CEngineThread : public CScanThread {
 public:
  CEventNotifier& Notifier() { return m_notifier; }

  virtual BOOL Start(const CEngineRun& run) = 0;
  virtual BOOL Stop() = 0;
  virtual BOOL Finish() = 0;
  using CScanThread::Stop;

 protected:
  DWORD Run() override { return 0; }

 private:
  CEventNotifier m_notifier;
};
