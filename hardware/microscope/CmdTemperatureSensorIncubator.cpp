/*
 * Reads an incubator's temperature in three-character exchanges. IsHwAccessible selects the unit,
 * checks its state and sets ready_, without which GetTemperature returns false.
 */
#include "hardware/microscope/CmdTemperatureSensorIncubator.h"

#include <cstdlib>

namespace yrel::hardware {

bool CCmdTemperatureSensorIncubator::Select(std::string& answer) {
  return Interface()->SendCmdRead3Chars("A00" + std::to_string(SubAddress()), answer);
}

bool CCmdTemperatureSensorIncubator::ReadTenths(double& temperature) {
  std::string answer;
  if (!Interface()->SendCmdRead3Chars("R100", answer)) return false;
  char* end = nullptr;
  const long tenths = std::strtol(answer.c_str(), &end, 10);
  if (end == answer.c_str()) return false;
  // An answer of "371" becomes 37.1 degrees.
  temperature = double(tenths) * 0.1;
  return true;
}

bool CCmdTemperatureSensorIncubator::IsHwAccessible() {
  ready_ = false;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  if (simulated_) return ready_ = true;
  ready_ = InterfaceConnected();
  if (!ready_) return false;
  std::string answer;
  // A wrong address is only reported; the state answer below decides whether the unit is ready.
  if (Select(answer) && std::atol(answer.c_str()) != SubAddress()) ReportError("Wrong Subaddress");
  if (!Interface()->SendCmdRead3Chars("S000", answer) || answer.find("015") == std::string::npos) ready_ = false;
  return ready_;
}

bool CCmdTemperatureSensorIncubator::GetTemperature(double* temperature) {
  if (!ready_) return false;
  // Simulation keeps this value and skips the read.
  double value = kSimulated;
  if (!simulated_ && !ReadTenths(value)) {
    // Selected again, then asked once more.
    std::string answer;
    // The second read is made only if the unit answers with its own address, so that another
    // unit's temperature is not taken.
    if (!Select(answer) || std::atol(answer.c_str()) != SubAddress() || !ReadTenths(value)) return false;
  }
  if (temperature) *temperature = value;
  return true;
}

}  // namespace yrel::hardware
