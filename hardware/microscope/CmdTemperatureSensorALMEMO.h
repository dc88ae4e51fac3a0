#pragma once
// CCmdTemperatureSensorALMEMO: a measuring instrument on a serial port.
// Texts go without terminator; answers end with the end-of-text character
// (3). "P15" must answer with "ALMEMO" in it; "p" answers a line whose
// second blank-separated field is the temperature.
#include "hardware/microscope/CmdTemperatureSensor.h"

namespace yrel::hardware {

class CCmdTemperatureSensorALMEMO : public CCmdTemperatureSensor {
 public:
  static constexpr char kEndOfText = 3;
  static constexpr long kAnswerMs = 1000;

  explicit CCmdTemperatureSensorALMEMO(bool simulated)
      : CCmdTemperatureSensor("CCmdTemperatureSensorALMEMO", simulated) {}
  bool IsHwAccessible() override;
  bool GetTemperature(double* temperature) override;
  // The second blank-separated field of an answer, as a number.
  static bool ParseAnswer(const std::string& answer, double& temperature);

 private:
  bool ready_ = false;
};

}  // namespace yrel::hardware
