#pragma once
// CServoSwitch (kind "Servo", 512): a servo of "Ketra Servos" driven
// between two values, "Open" for on and "Close" for off; any other value
// reads as unknown (10). The servo is not owned.
#include "hardware/light/Switch.h"

namespace yrel::hardware {

class CServoColl;

class CServoSwitch : public CSwitch {
 public:
  CServoSwitch();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool ReadPosition(short& position) override;
  bool SelectPosition(short position) override;
  bool RebootDevice() override { return Reboot(); }
  bool IsBusy() override;

 private:
  short PositionOfValue(int value) const;

  long openValue_ = 0, closeValue_ = 0;
  CServoColl* servo_ = nullptr;
};

}  // namespace yrel::hardware
