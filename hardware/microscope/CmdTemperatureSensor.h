#pragma once
// CCmdTemperatureSensor: the command object of a temperature sensor, owned
// by its sensor. Temperatures in degrees Celsius; a simulated sensor reads
// 20.0. The base answers GetTemperature with the base-class report; the
// variants read a CAN node, an ADC channel, a measuring instrument or an
// incubator on a serial port.
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdTemperatureSensor : public CCmdObject {
 public:
  static constexpr double kSimulated = 20.0;

  CCmdTemperatureSensor(std::string className, bool simulated) : CCmdObject(std::move(className)), simulated_(simulated) {}

  virtual bool GetTemperature(double* temperature);
  void SetControlName(std::string name) { control_ = std::move(name); }
  void SetPolynomial(double a0, double a1, double a2) {
    a0_ = a0;
    a1_ = a1;
    a2_ = a2;
  }

 protected:
  // The interface's state reads "connected".
  bool InterfaceConnected() const;

  bool simulated_;
  std::string control_;
  double a0_ = 25.0, a1_ = 4.0, a2_ = 0.0;
};

}  // namespace yrel::hardware
