#pragma once
// CFcsMotion: the FCS controller's stage and focus, the readiness of the
// FCS hardware and the temperature monitor. Positions of the interface are
// metres: a stage position is its stage's coordinate (micrometres) scaled
// and shifted by the origin that the stage initialisation found (the piezo
// stage "StageP" mirrors X), a focus position the drive's micrometres less
// the focus origin. Busy lists name each busy device, " is busy\n" after it.
//
// Part of CFcsController; takes no controller lock (the devices lock
// themselves). The initialisation and temperature workers are its own.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CFcsController;
class CFcsWorkerThread;
class CFcsStageWorkerThread;
class CFcsFocusWorkerThread;
class CStageColl;
class CFocusColl;

class CFcsMotion {
 public:
  enum class WaitResult { kIdle, kBusy, kStopped };

  explicit CFcsMotion(CFcsController& controller);
  ~CFcsMotion();
  CFcsMotion(const CFcsMotion&) = delete;
  CFcsMotion& operator=(const CFcsMotion&) = delete;

  CStageColl* CurrentStage();
  bool CurrentStageIsPiezo();
  bool ReadStagePosition(double* x, double* y);
  bool SetStageSpeedIndex(long index);
  long GetStageSpeedIndex();
  bool MoveStage(double x, double y);
  bool SetStageDrives(bool unlock);
  bool WaitStageIdle(DWORD milliseconds);
  bool IsStageBusy(std::string* busyList);
  // The current stage's speed of its current speed index (raw units per
  // second), or none.
  bool StageSpeed(double* speed);

  bool ReadFocusPosition(double* z);
  bool MoveFocus(double z);
  bool SendFocusToWorkPosition(bool work);
  bool IsFocusBusy(std::string* busyList);

  bool ListBusyHardware(std::string* busyList);
  bool ListBusyLightPath(std::string* busyList);
  // Polls every 100 ms up to the time; a signalled stop event ends the wait.
  WaitResult WaitHardwareIdle(HANDLE stopEvent, DWORD milliseconds);
  bool WaitLightPathIdle(DWORD milliseconds);
  bool IsHardwareOk();
  bool ObjectiveRevolverInImmedPos();

  bool BeginMoveDuringMeasure(double* x, double* y, long* speedIndex);
  bool EndMoveDuringMeasure(double x, double y, long speedIndex);

  bool StartInitializeStage();
  bool StartInitializeFocus();
  bool AbortInitializeStage();
  bool AbortInitializeFocus();
  bool StageInitialized() const { return stageInitialized_; }
  bool FocusInitialized() const { return focusInitialized_; }
  bool InitializationRunning() const { return initializing_; }

  // Started by every sequence and the live display; false (reported) without a sensor.
  bool StartTemperatureMonitor();
  // The one-shot over-temperature flag (taken) or the persistent one.
  bool TakeOverTemperature();
  // Drops a one-shot reading from before an acquisition's start; the
  // persistent flag still holds while it is too hot.
  void ForgetPastOverTemperature() { overTemperatureOnce_ = false; }
  // Stops the initialisation and temperature workers (controller shutdown).
  void StopWorkers();

 private:
  static DWORD StageEntry(void* context);
  static DWORD FocusEntry(void* context);
  static DWORD TemperatureEntry(void* context);
  void InitializeStage(CFcsStageWorkerThread* worker);
  void InitializeFocus(CFcsFocusWorkerThread* worker);
  void MonitorTemperature();
  void StopStageWorkers();
  bool StageChecks(CStageColl** stage);
  void ReportBusyLong(DWORD milliseconds, const std::string& list);

  CFcsController& c_;
  std::atomic<bool> stageInitialized_{true}, focusInitialized_{true}, initializing_{false};
  double originX_ = 0, originY_ = 0, originZ_ = 0;  // metres
  std::mutex workersLock_;
  std::vector<std::unique_ptr<CFcsStageWorkerThread>> stageWorkers_;
  std::unique_ptr<CFcsFocusWorkerThread> focusWorker_;
  std::unique_ptr<CFcsWorkerThread> temperatureWorker_;
  std::vector<std::unique_ptr<CFcsWorkerThread>> abandoned_;  // still running: kept until the end
  std::atomic<int> stagesLeft_{0};
  std::atomic<bool> stagesFailed_{false};
  // The current stage's lower limits, taken as the origin only once every
  // stage has been searched without a failure.
  double foundOriginX_ = 0, foundOriginY_ = 0;
  bool originFound_ = false;
  std::atomic<bool> overTemperatureOnce_{false}, overTemperature_{false};
};

}  // namespace yrel::hardware
