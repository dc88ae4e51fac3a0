#pragma once
// CServo (kind "Servo"): a motorised positioner on a CAN node. It takes an
// integer value within [minimum, maximum] input; position = value * a1 +
// a0. Moves run on the servo's own worker thread (started at the first
// move): the latest requested target wins, an optional backlash approach
// overshoots by "Loose" values first, and each wait for the drive ends
// after "Max Positioning Time". A completed move fires eEventServo with the
// position (102) and value (101); a move by hand, found by polling, with
// 2 and 1. The last value goes to "Available Servos" when the servo is
// released, so the next boot returns to it.
//
// Owned by the servo map; the booting thread creates and releases it, the
// worker, the update thread and clients call it (flags and values are
// atomic; the command object serialises its commands).
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "hardware/light/CmdServoCan.h"
#include "interfaces/hardware/StatusCodes.h"
#include "hardware/light/ServoOle.h"
#include "platform/base/ClockCondition.h"

namespace yrel::hardware {

class CFirmwareParameterOle;

class CServo : public CServoOle {
 public:
  static constexpr double kUnknownPosition = 1000000.0;
  static constexpr long kWrongPositions = eStatusCodeWrongPositions;

  CServo();
  ~CServo() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool WriteValue(int value) override;
  bool ReadValue(int& value) override;
  int ReadMaxValue() override { return maximum_; }
  int ReadMinValue() override { return minimum_; }
  double ReadMaxPosition() override;
  double ReadMinPosition() override;
  int ReadStatus() override;
  bool ReadPosition(double& position) override;
  bool WritePosition(double position) override;
  bool ReadTargetValue(int& value) override;
  bool IsBusy() override;
  double ReadUpperLimit() override { return upper_; }
  double ReadLowerLimit() override { return lower_; }
  void WriteUpperLimit(double limit) override { upper_ = limit; }
  void WriteLowerLimit(double limit) override { lower_ = limit; }
  double ReadMotorIncrement() override { return increment_; }
  bool RebootDevice() override;
  double dValueToPosition(int value) override { return value * a1_ + a0_; }
  int lPositionToValue(double position) override;
  bool WriteFirmwareOffset(int offset) override;
  bool ReadFirmwareOffset(int& offset) override;
  bool SaveCurrentPositionToDB(bool report) override;
  double TargetPosition() override;
  void SetCalibrationConstants(double a0, double a1) override;
  void GetCalibrationConstants(double& a0, double& a1) override;
  std::string KindText() const override { return type_; }
  // Waits for the drive, then reads where it is.
  bool WaitForPosition(double& position);
  // The polling step: a servo moved by hand reports its new place.
  void Update() override;

  CCmdServoCan* GetCommandObject() const { return command_.get(); }
  bool TimedOut() const { return timedOut_; }
  bool InPosition() const { return inPosition_; }

 private:
  enum class WaitEnd { Idle, TimedOut, Stopped };

  void StartWorker();
  void StopWorker();
  void WorkerLoop();
  bool MoveToTarget(int target);
  // One command to value n, limited to the position limits and the input
  // range.
  bool MoveTo(int n);
  WaitEnd WaitWhileBusy(uint64_t startMs, uint32_t pollMs);
  // Sleeps on the worker's condition; false once the worker is stopping.
  bool Pause(uint32_t ms);
  void FirePositionEvents(bool polled);
  void ResetMotion();

  std::atomic<double> position_{kUnknownPosition};
  std::atomic<int> current_{0};
  long defaultValue_ = 0;
  double a0_ = 0, a1_ = 0, increment_ = 0;
  std::unique_ptr<CCmdServoCan> command_;
  int maximum_ = 0, minimum_ = 0;
  double upper_ = 0, lower_ = 0;
  long maxTimeMs_ = 0;
  std::string type_;
  int backlash_ = 0;
  std::mutex workerMutex_;
  platform::ClockCondition wake_{workerMutex_};
  std::thread worker_;
  std::atomic<bool> workerStarted_{false}, running_{true};
  std::atomic<int> pending_{-1};
  std::atomic<int> lastTarget_{0};
  std::atomic<bool> inPosition_{true};
  std::string offsetName_;
  CFirmwareParameterOle* offsetParameter_ = nullptr;
  std::atomic<bool> timedOut_{false};
  std::atomic<bool> readPending_{true};
  std::atomic<int> lastHanded_{0};
};

}  // namespace yrel::hardware
