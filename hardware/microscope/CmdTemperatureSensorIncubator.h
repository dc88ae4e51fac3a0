#pragma once
// CCmdTemperatureSensorIncubator: an incubator controller on a serial port.
// Texts go without terminator; every answer is exactly three characters.
// "A00<sub>" selects the unit (it answers its address), "S000" answers its
// state ("015" when ready), "R100" the temperature in tenths of a degree.
#include "hardware/microscope/CmdTemperatureSensor.h"

namespace yrel::hardware {

class CCmdTemperatureSensorIncubator : public CCmdTemperatureSensor {
 public:
  explicit CCmdTemperatureSensorIncubator(bool simulated)
      : CCmdTemperatureSensor("CCmdTemperatureSensorIncubator", simulated) {}
  bool IsHwAccessible() override;
  bool GetTemperature(double* temperature) override;

 private:
  bool Select(std::string& answer);
  bool ReadTenths(double& temperature);

  bool ready_ = false;
};

}  // namespace yrel::hardware
