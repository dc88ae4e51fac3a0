/*
 * Reads a temperature from an instrument that answers in text. IsHwAccessible sets ready_ after
 * the connection and identity checks, and GetTemperature refuses to ask until then.
 */
#include "hardware/microscope/CmdTemperatureSensorALMEMO.h"

#include <cstdlib>

namespace yrel::hardware {

// "01: 23.5 C" has its first blank at index 3, so the field starts at 4 and "23.5" is read.
// Several blanks in a row count as one, and a field that does not start with a number fails.
bool CCmdTemperatureSensorALMEMO::ParseAnswer(const std::string& answer, double& temperature) {
  const size_t blank = answer.find(' ');
  if (blank == std::string::npos) return false;
  const size_t start = answer.find_first_not_of(' ', blank);
  if (start == std::string::npos) return false;
  const std::string field = answer.substr(start, answer.find(' ', start) - start);
  char* end = nullptr;
  temperature = std::strtod(field.c_str(), &end);
  return end != field.c_str();
}

bool CCmdTemperatureSensorALMEMO::IsHwAccessible() {
  ready_ = false;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  // Simulation still needs an interface object, but sends nothing.
  if (simulated_) return ready_ = true;
  ready_ = InterfaceConnected();
  if (ready_) {
    std::string answer;
    if (!Interface()->SendCmdWait4AnswerCT("P15", answer, kEndOfText, kAnswerMs) ||
        answer.find("ALMEMO") == std::string::npos)
      ready_ = false;
  }
  return ready_;
}

bool CCmdTemperatureSensorALMEMO::GetTemperature(double* temperature) {
  if (!ready_) return false;
  if (simulated_) {
    if (temperature) *temperature = kSimulated;
    return true;
  }
  std::string answer;
  double value = 0;
  // A read that answers nothing readable is a failed exchange, not 0 degrees.
  if (!Interface()->SendCmdWait4AnswerCT("p", answer, kEndOfText, kAnswerMs) || !ParseAnswer(answer, value))
    return false;
  if (temperature) *temperature = value;
  return true;
}

}  // namespace yrel::hardware
