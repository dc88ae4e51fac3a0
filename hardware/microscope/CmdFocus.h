#pragma once
// CCmdFocus: what a focus device asks of its drive, one subclass per drive
// variant turning each operation into command texts. Positions are motor
// steps, speeds micrometres per second. Every operation a variant does not
// supply reports the base-class call and answers false (or 0).
#include <atomic>
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CFocusSpeedTable;

class CCmdFocus : public CCmdObject {
 public:
  // Unknown end positions of the end search.
  static constexpr double kLowerEndUnknown = -2147483648.0;
  static constexpr double kUpperEndUnknown = 2147483647.0;
  static constexpr double kSpeedFactor = 0.00052;

  explicit CCmdFocus(bool simulated, std::string className = "CCmdFocus")
      : CCmdObject(std::move(className)), simulated_(simulated) {}


  virtual bool GetMode(short& value, int reg);
  virtual bool SetMode(int value, int reg);
  virtual bool GetFoc(double& steps);
  virtual bool SetFoc(double steps);
  virtual bool SetFocSpeed(short speed);
  virtual bool MoveFoc(double steps);
  virtual bool GoFoc(double speed);
  virtual bool StopFoc();
  virtual bool GetFocSpeed(double& speed);
  virtual bool GetLowerLimit(long& steps);
  virtual bool GetUpperLimit(long& steps);
  virtual bool SetLowerLimit(long steps);
  virtual bool SetUpperLimit(long steps);
  virtual bool SetFocMotorParam(int a, int b, int c);
  virtual bool SetFocAcceleration(short value);
  virtual bool GetFocSampleTimer(short& value);
  virtual bool SetFocSampleTimer(short value);
  virtual bool SetFocWorkPos(bool work);
  virtual bool GetFocWorkPos(short& value);
  virtual bool ReadTrapezFlag(unsigned char& flag);
  virtual double CalcNearestSpeed(double speed);
  virtual bool GetValue(long& value);
  virtual bool SetValue(long value);
  virtual double CalcAccelerationDistance(double speed);
  virtual long CalcTimeForAcceleration(double speed);
  virtual bool FindEndPos(double& position, bool lower);
  virtual bool GetControlFlags(short& flags);
  virtual bool SetControlFlags(short flags);
  virtual bool ReadParfocalByPosition(int position, long& value);
  virtual bool WriteParfocalByPosition(int position, long value);
  virtual bool ReadFocusStepByPosition(int position, long& value);
  virtual bool WriteFocusStepByPosition(int position, long value);
  virtual bool SetPrecisionMoveMode(int mode);
  virtual bool GetPrecisionMoveMode(int& mode);
  virtual bool MoveFocWithAcknowledge(double steps, double& reached);
  virtual bool SwitchMotor(bool on);
  virtual bool GetFocWithoutCorr(long& steps);

  // Filled by the device's initialisation.
  void SetSpeedRange(double minimum, double maximum) {
    minSpeed_ = minimum;
    maxSpeed_ = maximum;
  }
  double MinSpeed() const { return minSpeed_; }
  double MaxSpeed() const { return maxSpeed_; }
  void SetStepSize(double micrometres) { stepSize_ = micrometres; }
  double StepSize() const { return stepSize_; }
  void SetDirection(long direction) { direction_ = direction; }
  long Direction() const { return direction_; }
  void SetSpeedTable(CFocusSpeedTable* table) { speedTable_ = table; }
  CFocusSpeedTable* SpeedTable() const { return speedTable_; }
  void SetSpeed(long speed) { speed_ = speed; }
  long Speed() const { return speed_; }
  void SetNotDummy(bool on) { notDummy_ = on; }

  // The end search's results and flags.
  double LowerEnd() const { return lowerEnd_; }
  double UpperEnd() const { return upperEnd_; }
  void SetAbort(bool on) { abort_ = on; }
  bool AbortRequested() const { return abort_; }
  bool Ready() const { return ready_; }

  bool Accessible() const { return accessible_; }
  // The end search's results: known once a search found them.
  bool LowerEndKnown() const { return lowerEnd_ > -2147483647.0; }
  bool UpperEndKnown() const { return upperEnd_ < 2147483646.0; }
  void SetLowerEnd(double value) { lowerEnd_ = value; }
  void SetUpperEnd(double value) { upperEnd_ = value; }
  void SetReady(bool on) { ready_ = on; }
  // The device whose events the command object fires.
  void SetDeviceName(std::string name) { deviceName_ = std::move(name); }
  // Event 5 of the device with a property (nothing without a system).
  void FireFocusEvent(long property, const VARIANT& value) const;
  // Created as simulated and not marked "Not Dummy".
  bool Simulated() const { return simulated_ && !notDummy_; }

  // A step value rounded, clamped to 24-bit two's complement and written
  // as six upper-case hex digits: a large target stays the largest step,
  // never wraps to another.
  static std::string StepsToHex6(double steps);

 protected:
  void SetAccessible(bool on) { accessible_ = on; }
  // Straight to the interface object (its own lock guards the exchange).
  bool Send(const std::string& command);
  bool Query(const std::string& command, std::string& answer);
  // A query that reports "No answer from: <command>" when it fails.
  bool Ask(const std::string& command, std::string& answer, bool locked = false);
  // Through the command object's lock and the node's pacing.
  bool SendLocked(const std::string& command) { return SendCommand(command); }
  // The position read shared by the variants: hex24 steps; a failure reads
  // what is pending, reports it and the node's error byte as update errors.
  bool ReadPosition(double& steps, bool locked);
  // No interface: reports "no Interface" and answers false.
  bool HasInterface();
  // Reads the node's error byte, reporting a pending error.
  void ReadNodeError(bool report);
  // The common start of an initialisation; false when it is decided
  // (result in `done`).
  bool BeginInit(BOOL& done);

  double lowerEnd_ = kLowerEndUnknown, upperEnd_ = kUpperEndUnknown;
  std::atomic<bool> abort_{false}, ready_{true};
  std::string deviceName_;

 private:
  bool simulated_;
  bool notDummy_ = false;
  bool accessible_ = false;
  double minSpeed_ = 0, maxSpeed_ = 0, stepSize_ = 1.0;
  long direction_ = 1;
  CFocusSpeedTable* speedTable_ = nullptr;
  long speed_ = 0;
};

}  // namespace yrel::hardware
