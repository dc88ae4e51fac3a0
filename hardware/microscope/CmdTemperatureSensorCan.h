#pragma once
// CCmdTemperatureSensorCan: a sensor on a CAN node; "Ct<sub>" (sub-address
// 8) or "Ct<sub>,0" answers a raw value (0-255), read as
// (value / 51 - 1.375) * 400 / 9 degrees.
#include "hardware/microscope/CmdTemperatureSensor.h"

namespace yrel::hardware {

class CCmdTemperatureSensorCan : public CCmdTemperatureSensor {
 public:
  explicit CCmdTemperatureSensorCan(bool simulated) : CCmdTemperatureSensor("CCmdTemperatureSensorCan", simulated) {}
  bool IsHwAccessible() override { return accessible_ = InterfaceConnected(); }
  bool GetTemperature(double* temperature) override;
  static double FromRaw(long value);

 private:
  bool accessible_ = false;
};

}  // namespace yrel::hardware
