#pragma once
// CStage: one stage of "Ketra Stage" ("Stage" on a stage controller, or
// "Piezo Stage"), with its command object by interface kind. Positions in
// stage coordinates, controller positions in steps; X step size and speeds
// in the configuration's units. A move thread takes the pending targets
// (INT_MAX = none, handed over by atomic exchange), moves each axis, and
// corrects the end position once by the delta factors. Stages marked
// "Control Manual" are polled by the update thread for hand moves.
//
// Owned by the stage map; the booting thread creates it, automation calls
// come from the main thread, polling from the update thread, moves from the
// stage's own thread. Every wait is bounded by the time-out of the current
// speed index; a move thread that does not end is reported and left alone
// (never killed), and the stage is then not re-initialised under it.
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>

#include "hardware/microscope/CmdStage.h"
#include "hardware/microscope/StageOle.h"

namespace yrel::hardware {

class CHighResFocOle;

class CStage : public CStageOle {
 public:
  static constexpr int kNoTarget = INT_MAX;
  static constexpr int kMotorised = 520, kPiezo = 575;
  static constexpr int kSpeedIndices = 3;

  CStage() : CStageOle("CStage") {}
  ~CStage() override;

  // Process-wide correction factors of the move thread, from the registry
  // at every Init.
  static int DeltaFactorX();
  static int DeltaFactorY();
  // Time-out of a speed index (milliseconds).
  static unsigned TimeoutOf(int speedIndex);

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;
  void Release();

  bool GetStagePosition(double* x, double* y) override;
  bool GetStagePositionfromMemory(double* x, double* y) override;
  bool MoveToPosXY(int steps, int isX) override;
  bool WaitForStop() override;
  bool ZeroPosition() override;
  bool GetStageMode(short* value, int reg) override;
  bool SetStageMode(int value, int reg) override;
  bool IsBusy() override;
  bool MoveToPositionThread(double x, double y) override;
  bool SetMotorSpeedIndex(int index) override;
  int GetMotorSpeedIndex() override { return speedIndex_; }
  double GetMotorSpeed(int index) override;
  bool GetUpperLimit(int axis, double* value) override;
  bool GetLowerLimit(int axis, double* value) override;
  bool SetUpperLimit(int axis, double value) override;
  bool SetLowerLimit(int axis, double value) override;
  void SetZfinNull() override;
  bool FindLowerLimit(int* xSteps, int* ySteps) override;
  void AbortFindLimit() override;
  bool bFindLowerLimitRawCoords(double* x, double* y) override;
  bool IsHandwheel() override { return handwheel_; }

  bool GetStageStepRange(double* minimum, double* maximum, double* increment);
  bool GetStageStep(double* step);
  bool SetStageStep(double step);
  bool IsMoving();

  bool IsPiezo() const { return kind_ == kPiezo; }
  CCmdStage* GetCommandObject() const { return command_.get(); }
  int SpeedTableEntry(int index) const { return speedTable_[index]; }
  double SpeedOfIndex(int index) const { return speeds_[index]; }
  double XSpeed() const { return xSpeed_; }
  long MotorValue(int which) const { return motor_[which]; }  // X pole, X gain, X zero, Y pole, Y gain, Y zero
  int PendingX() const { return pendingX_; }
  int PendingY() const { return pendingY_; }
  bool MoveThreadRunning() const { return threadRunning_; }

  // Stage coordinates and controller steps of an axis (0 X, else Y).
  double StepsToStage(int axis, double steps) const;
  int StageToSteps(int axis, double position) const;
  // Fires the position, speed and step events that changed (all when
  // forced); with zfin, the ZFIN check and its event too.
  void FireStageEvents(bool forced, bool zfin = false);

 private:
  bool Accessible() const { return command_ && command_->Accessible(); }
  bool RealHardware() const { return !IsSimulated(); }
  bool TargetPending() const { return pendingX_ != kNoTarget || pendingY_ != kNoTarget; }
  void LoadDeltaFactors();
  // Asks the move thread to end and waits up to the speed index's time-out;
  // false (reported) when it does not end.
  bool StopMoveThread();
  void MoveThread();
  void ClampSpeedTable();
  bool InitMotorised();
  void CheckZfin();
  void LoadStageStep();

  std::unique_ptr<CCmdStage> command_;
  CHighResFocOle* zfin_ = nullptr;  // not owned
  std::mutex positionLock_;
  int kind_ = kMotorised;
  double xStep_ = 1, yStep_ = 1;
  int xDir_ = 1, yDir_ = 1;
  double xSpeed_ = 0, ySpeed_ = 0;
  int xAcceleration_ = 0, yAcceleration_ = 0;
  long motor_[6] = {};
  double minXSpeed_ = 0, minYSpeed_ = 0, maxXSpeed_ = 0, maxYSpeed_ = 0;
  double frequency_ = 1;
  double speeds_[kSpeedIndices] = {};
  unsigned short speedTable_[kSpeedIndices] = {};
  unsigned short xControllerSpeed_ = 0, yControllerSpeed_ = 0;
  std::atomic<int> speedIndex_{1};
  bool handwheel_ = true;
  double xSamplePeriod_ = 0, ySamplePeriod_ = 0;  // seconds
  std::atomic<double> x_{0.0}, y_{0.0};
  std::atomic<int> pendingX_{kNoTarget}, pendingY_{kNoTarget};
  std::atomic<bool> moving_{false}, threadRunning_{false}, threadEnabled_{true};
  std::thread moveThread_;
  short simulatedMode_ = 0;
  double lowerX_ = -50000.0, lowerY_ = -50000.0, upperX_ = 50000.0, upperY_ = 50000.0;
  double zfinNullX_ = 0;
  std::atomic<double> stageStep_{1e-6};
  double lastX_ = 1e200, lastY_ = 1e200, lastStep_ = -1.0;
  int lastSpeedIndex_ = -1;
  std::mutex fireLock_;
};

}  // namespace yrel::hardware
