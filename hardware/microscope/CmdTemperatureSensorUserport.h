#pragma once
// CCmdTemperatureSensorUserport: an analogue sensor on an ADC channel of
// "Ketra DACs" (named by the sensor's control): a2 * x^2 + a1 * x + a0 of the
// channel's value x; 0.0 without the channel.
#include "hardware/microscope/CmdTemperatureSensor.h"

namespace yrel::hardware {

class CDACOle;

class CCmdTemperatureSensorUserport : public CCmdTemperatureSensor {
 public:
  explicit CCmdTemperatureSensorUserport(bool simulated)
      : CCmdTemperatureSensor("CCmdTemperatureSensorUserport", simulated) {}
  bool IsHwAccessible() override { return true; }
  bool GetTemperature(double* temperature) override;

 private:
  CDACOle* adc_ = nullptr;  // not owned
};

}  // namespace yrel::hardware
