#pragma once
// CScanEngine: the object behind the scanning members of the scan
// controller. It owns the link to the hardware server, the scan hardware
// model and access layer, the laser shutter control, the set-up with both
// parameter sets, the hardware
// event thread, the error list and the destination images with their
// channel maps, answers the event and error queries, and starts, stops and
// reports the progress of scans run by one worker at a time.
//
// Owner: the scan controller object, made by its Initialize. Threads: one
// re-entrant critical section, the engine lock, guards the engine, the set-up
// and every sub-object that takes a lock. Threads are never waited for while
// the engine holds its lock (but the scan-end watcher, which never takes it):
// Teardown takes the sub-objects out under the lock and deletes them
// (stopping their threads) after leaving it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "interfaces/scan/RastrionEventTypes.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/CriticalSection.h"
#include "platform/com/Bstr.h"
#include "scan/automation/ScanSetupOperations.h"
#include "scan/engine/DestinationSlot.h"
#include "scan/engine/EngineOperations.h"
#include "scan/engine/EngineThread.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/engine/EventNotifier.h"
#include "scan/engine/HardwareEventOwner.h"
#include "scan/engine/HardwareEventThread.h"
#include "scan/engine/TimeSeriesController.h"
#include "scan/engine/ScanEndWatcher.h"
#include "scan/engine/ZDrive.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/jobs/JobGroup.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"

class CAutoBrightnessContrastWorker;
class CPmtArrayIntensityWorker;
class CReadBackGrabWorker;
class CEngineJobPort;
class CImageAcquisitionJob;
class CIntegratorAdjustmentJob;

class CScanEngine : public IHardwareEventOwner {
 public:
  CScanEngine();
  ~CScanEngine();
  CScanEngine(const CScanEngine&) = delete;
  CScanEngine& operator=(const CScanEngine&) = delete;

  CEventNotifier& Notifier() { return m_notifier; }
  CRITICAL_SECTION* GetLock() { return &m_lock; }

  // The hardware server's document. E_INVALIDARG for null; E_FAIL (torn
  // down) when a part cannot be made or the hardware does not answer.
  HRESULT Initialize(IUnknown* document);
  void Teardown();
  CScanSetup* GetSetup();
  CScanHardwareModel* GetHardwareModel();
  CHardwareAccess* GetHardwareAccess();
  CErrorMessageList* GetErrorList();
  CLaserShutterControl* GetLaserShutterControl();
  CHardwareEventThread* GetEventThread();
  CHardwareRef* GetHardwareRef();
  // The engine as the compatibility object reaches it; lives as long as the engine.
  IScanEngineOperations* GetOperations() { return &m_operations; }
  // The apply operations of the set-up's groups; null before Initialize.
  IScanSetupOperations* GetApplyStep();
  // Stores a lock or hold flag of the set-up and answers the one before;
  // the set-up runs the flag's own release actions. 0 without set-up.
  LONG SetLockFlag(EScanLock group, LONG value);
  // ApplyScanParameters to ApplySplinePixelTime, stopping at the first failure.
  BOOL ApplyAll();
  HRESULT RefreshHardwareModel();
  // Filter wheel, objective revolver and modulator reboots (26 to 28)
  // refresh the hardware model; other events change nothing here.
  void OnHardwarePropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber, const VARIANT& value) override;
  void OnHardwareEvent(LONG, const VARIANT&) override {}

  // A null image empties the slot. E_INVALIDARG for a negative index,
  // E_NOINTERFACE when the image is no image data bridge, E_OUTOFMEMORY.
  HRESULT SetDestinationImage(LONG index, LONG type, IUnknown* image);
  CChannelMap* GetDestinationChannelMap(int index);
  CScanDestination* GetDestinationBinding(int index);
  int GetDestinationCount();

  HRESULT GetNumberEvents(LONG* count);
  HRESULT RemoveEvents(tagYrelReportedEvent* events, LONG count);
  HRESULT GetScanState(LONG* state);
  HRESULT SendTriggerOut(LONG pin);
  HRESULT EnableTriggerInEvent(LONG pin, BOOL enable);
  HRESULT GetErrorMessage(LONG* type, BSTR* text, double* time);
  // E_INVALIDARG for an index outside the current set's timers (markers);
  // E_FAIL without set-up, without a running time series or when the
  // trigger output cannot be fired.
  HRESULT ActivateTimer(LONG index);
  HRESULT ActivateMarker(LONG index);
  // Stores the pause flag, applied at every start of a time series and at
  // once to one that runs; E_FAIL when the running one cannot take it.
  HRESULT TimeSeriesPause(BOOL pause);
  BOOL GetTimeSeriesPause();
  void SetNoStackInterval(bool noInterval);

  // Scans (ScanEngineScan.cpp). A null worker runs the default scan worker;
  // a given worker stays its caller's. E_ACCESSDENIED while scanning or
  // without set-up, E_UNEXPECTED for a mode no job serves or a Z drive or
  // time series that cannot be set up (the stored pause refused), E_FAIL
  // when the worker does not start.
  HRESULT StartScan(CEngineThread* worker, BOOL continuous);
  HRESULT StartSingleGrab() { return StartScan(nullptr, FALSE); }
  HRESULT StartContinuousGrab() { return StartScan(nullptr, TRUE); }
  // While a time series runs: its stage bleach (E_UNEXPECTED when it has
  // none or it cannot start); while another scan runs E_ACCESSDENIED;
  // otherwise a bleach on its own worker, E_FAIL when it does not start.
  HRESULT StartBleach();
  // Ask the worker; neither waits. S_OK without worker.
  HRESULT Stop();
  HRESULT Finish();
  BOOL IsScanning();
  BOOL IsGrabbing();
  CJobGroup* GetJobGroup();

  // Calibration runs (ScanEngineCalibration.cpp), each through the same
  // start rules: E_ACCESSDENIED while scanning or without set-up, E_FAIL
  // when the worker does not start.
  HRESULT StartAutoBiDirectionalShiftCorrection(LONG track, LONG detector);
  HRESULT StartCalibrationReadBackGrab(LONG average, BOOL continuous);
  HRESULT StartPmtArrayIntensityScan(double centerWavelength);
  // Scans into the bound images too; -1 adjusts every track.
  HRESULT StartAutoBrightnessContrastAdjustment(LONG track, LONG detector);
  // The integrator adjustment job, through the engine's job port; the
  // integration time it will use. E_FAIL when it does not start.
  HRESULT StartIntegratorAdjustment(double pixelPeriod, double ratio, LONG mode, double* integrationTime);
  // A scan of a worker the engine keeps until the next start, into a target
  // of the caller's; and whether that worker still runs.
  HRESULT StartPrivateScan(std::unique_ptr<CEngineThread> worker, CAcquisitionJob* target);
  BOOL IsWorkerRunning(const CEngineThread* worker);
  HRESULT GetIntegratorAdjustmentResult(double* average);
  // Tells of the end of the running scan (event 8); FALSE when it cannot start.
  BOOL StartScanEndWatcher();
  // The cached calibration workers, made on first call; null without memory.
  CReadBackGrabWorker* GetReadBackGrabWorker();
  CPmtArrayIntensityWorker* GetPmtArrayWorker();
  CIntegratorAdjustmentJob* GetIntegratorWorker();
  // The read-back calibration, made on first use and kept for the engine's
  // life; null without memory.
  CReadBackCalibration* GetReadBackCalibration();
  // The measured path's length; E_FAIL before any calibration exists.
  HRESULT GetNoodleLength(double* length);
  // The time series and Z drive of the last start; null without.
  CTimeSeriesController* GetTimeSeries();
  CZDrive* GetZDrive();
  // Bytes grabbed over bytes to grab; 0 when unknown.
  double GetProgress();
  HRESULT GetProgressCoordinates(LONG* y, LONG* z, LONG* time, LONG* track, LONG* channel, LONG* average,
                                 LONG* cycle);
  int64_t GetProgressBytesGrabbed();
  int64_t GetProgressBytesToGrab();
  // Seconds; -1 without a scan.
  double GetProgressRemainingTime();
  double GetProgressTotalTime();

 private:
  // What Teardown takes out under the lock and deletes after leaving it.
  struct Parts;

  CEventNotifier m_notifier;
  CRITICAL_SECTION m_lock;
  CEngineOperations m_operations{*this};
  std::unique_ptr<CErrorMessageList> m_errors;
  std::unique_ptr<CHardwareRef> m_hardware;
  std::unique_ptr<CScanHardwareModel> m_model;
  std::unique_ptr<CHardwareAccess> m_access;
  std::unique_ptr<CLaserShutterControl> m_shutters;
  std::unique_ptr<CScanSetup> m_setup;
  IScanSetupOperations* m_applyStep = nullptr;  // the set-up, while it lives
  BOOL m_pause = FALSE;
  bool m_noStackInterval = false;
  std::unique_ptr<CHardwareEventThread> m_eventThread;
  std::vector<std::unique_ptr<CDestinationSlot>> m_destinations;
  std::unique_ptr<CJobGroup> m_jobGroup;        // of the last start, with its jobs; kept for its progress
  std::unique_ptr<CTimeSeriesController> m_timeSeries;  // of the last start with a time series
  std::unique_ptr<CZDrive> m_zDrive;                    // of the last stack or Z scan
  std::unique_ptr<CReadBackCalibration> m_readBack;
  std::unique_ptr<CReadBackGrabWorker> m_readBackGrab;
  std::unique_ptr<CAutoBrightnessContrastWorker> m_autoBc;  // of the last adjustment
  std::unique_ptr<CPmtArrayIntensityWorker> m_pmtArray;
  std::unique_ptr<CImageAcquisitionJob> m_privateJob;  // the target of PMT array runs
  std::unique_ptr<CScanEndWatcher> m_watcher;
  // The worker whose end the watcher waits for. The watcher reads it without
  // the engine lock, so stopping the watcher never waits on that lock.
  std::atomic<CEngineThread*> m_watched{nullptr};
  std::unique_ptr<CEngineJobPort> m_jobPort;
  std::unique_ptr<CIntegratorAdjustmentJob> m_integrator;  // made on first use
  std::unique_ptr<CEngineThread> m_ownWorker;   // the default worker of the last start
  CEngineThread* m_worker = nullptr;            // the current worker, own or given

  // What a start replaces and deletes after leaving the lock.
  struct Leftovers {
    std::unique_ptr<CTimeSeriesController> series;
    std::unique_ptr<CZDrive> drive;
  };
  // Starts a worker that brings its own target (or is given one), without
  // destination jobs, in a new job group that holds the given target;
  // owned becomes the engine's current own worker.
  HRESULT RunWorker(CEngineThread* worker, CAcquisitionJob* target, std::unique_ptr<CEngineThread> owned,
                    Leftovers& left);
  // Ends the watch of an earlier read-back grab before a start replaces
  // the worker it watches: a later scan's end is not that grab's end.
  void StopScanEndWatcher();
  // Deletes the last start's group with its jobs; the slots forget them.
  void DropJobGroup();
  // A run of the engine's parts on a target, without series or Z drive.
  CEngineRun MakeRun(CAcquisitionJob* target);
  // The job a bound slot gets for the scan mode; null with S_OK for none.
  HRESULT MakeSlotJob(const CDestinationSlot& slot, int mode, std::unique_ptr<CAcquisitionJob>& job);
  HRESULT MakeSplineReadBackJob(std::unique_ptr<CAcquisitionJob>& job);
  // The Z drive of the scan mode and, with a time series, its controller.
  HRESULT MakeScanParts(CScanParameterSet& set);
};
