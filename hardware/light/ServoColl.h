#pragma once
// CServoColl: the servo kind's base (table "Ketra Servos"). Its operations
// report the missing override and answer 0; the target value answers 0 and
// false without a report. CServo supplies them.
#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CServoColl : public CKqvObject {
 public:
  explicit CServoColl(std::string className = "CServoColl");

  virtual bool WriteValue(int value);
  virtual bool ReadValue(int& value);
  virtual int ReadMaxValue();
  virtual int ReadMinValue();
  virtual double ReadMaxPosition();
  virtual double ReadMinPosition();
  virtual int ReadStatus();
  virtual bool ReadPosition(double& position);
  virtual bool WritePosition(double position);
  virtual bool ReadTargetValue(int& value);
  bool IsBusy() override;
  virtual double ReadUpperLimit();
  virtual double ReadLowerLimit();
  virtual void WriteUpperLimit(double limit);
  virtual void WriteLowerLimit(double limit);
  virtual double ReadMotorIncrement();
  virtual bool RebootDevice();
  virtual double dValueToPosition(int value);
  virtual int lPositionToValue(double position);
  virtual bool WriteFirmwareOffset(int offset);
  virtual bool ReadFirmwareOffset(int& offset);
  virtual bool SaveCurrentPositionToDB(bool report);
  virtual double TargetPosition();
  virtual void SetCalibrationConstants(double a0, double a1);
  virtual void GetCalibrationConstants(double& a0, double& a1);
  virtual std::string KindText() const { return {}; }
};

}  // namespace yrel::hardware
