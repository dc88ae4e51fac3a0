/*
 * Asks a CAN node for a raw value and converts it to degrees. On real hardware GetTemperature
 * depends on an earlier successful IsHwAccessible, and on failure it leaves the caller's value
 * untouched.
 */
#include "hardware/microscope/CmdTemperatureSensorCan.h"

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {

double CCmdTemperatureSensorCan::FromRaw(long value) {
  // A raw 51 counts as 1.0 and gives (1 - 1.375) * 44.44 = -16.7 degrees; 102 gives 27.8.
  return (double(static_cast<unsigned short>(value)) * 0.0196078431372549 - 1.375) * 44.44444444444444;
}

bool CCmdTemperatureSensorCan::GetTemperature(double* temperature) {
  if (simulated_) {
    if (temperature) *temperature = kSimulated;
    return true;
  }
  if (!accessible_ || !Interface()) return false;
  const std::string sub = std::to_string(SubAddress());
  const std::string command = SubAddress() == 8 ? "Ct" + sub + "\r" : "Ct" + sub + ",0\r";
  std::string answer;
  if (!Interface()->SendCmdWait4Answer(command, answer)) {
    // A failed exchange with any other answer text returns false without a report.
    if (answer == "Error" || answer.empty()) {
      ReportError(MessageText(228) + command.substr(0, command.size() - 1));
      SetLastErrorCode(eErrorCodeNoAnswer);
    }
    return false;
  }
  if (answer.find("Error") != std::string::npos) {
    ReportError(MessageText(228) + command.substr(0, command.size() - 1));
    SetLastErrorCode(eErrorCodeNoAnswer);
    return false;
  }
  if (temperature) *temperature = FromRaw(AnswerToLong(answer));
  return true;
}

}  // namespace yrel::hardware
