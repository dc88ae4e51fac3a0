/*
 * Turns shutter calls into text commands for a CAN node and the answers back into numbers.
 * IsHwAccessible has to run first, because it sets the flag without which the motor calls return
 * false. Reads share Query, while SetMotor hands its command to SendCommand. At each step
 * LampShutter picks between the lamp shutter's own command pair and the general one.
 */
#include "hardware/light/CmdShutterCan.h"

#include "hardware/core/AnswerNumbers.h"
#include "hardware/light/ShutterColl.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {

bool CCmdShutterCan::LampShutter() const { return kind_ == CShutterColl::kLampShutter; }

// On a missing answer number keeps its old content and the error code is set; the report quotes
// the command without its carriage return.
bool CCmdShutterCan::Query(const std::string& command, long& number) {
  std::string answer;
  if (!QueryCommand(command, answer)) {
    ReportError("No answer from: " + command.substr(0, command.find('\r')));
    SetLastErrorCode(eErrorCodeNoAnswer);
    return false;
  }
  number = AnswerToLong(answer);
  return true;
}

bool CCmdShutterCan::IsHwAccessible() {
  if (simulated_) return accessible_ = true;
  if (!Interface()) {
    ReportErrorCode(211);
    return accessible_ = false;
  }
  const std::string sub = std::to_string(SubAddress());
  long number = -1;
  // A failed Query ends the test before number is looked at. A lamp shutter has to answer 0 or 1,
  // any other shutter a kind other than 0.
  if (LampShutter())
    accessible_ = Query("Ct" + sub + "\r", number) && (number == 0 || number == 1);
  else
    accessible_ = Query("Cm" + sub + ",0\r", number) && number != 0;
  return accessible_;
}

bool CCmdShutterCan::ReadKind(short& kind) {
  // The lamp shutter's kind is fixed, so it is answered even while simulated or not accessible.
  if (LampShutter()) {
    kind = 2;
    return true;
  }
  if (!accessible_ || simulated_) return false;
  long number = 0;
  if (!Query("Cm" + std::to_string(SubAddress()) + ",0\r", number)) return false;
  kind = short(number);
  return true;
}

bool CCmdShutterCan::ReadMotor(short& position) {
  if (!accessible_ || simulated_) return false;
  const std::string sub = std::to_string(SubAddress());
  long number = 0;
  if (LampShutter()) {
    if (!Query("Ct" + sub + "\r", number)) return false;
    // Node state 0 becomes position 2, anything else position 1; SetMotor maps back the same way,
    // sending "0" for 2 and "1" otherwise.
    position = number == 0 ? 2 : 1;
    return true;
  }
  if (!Query("Cm" + sub + ",1\r", number)) return false;
  position = short(number);
  return true;
}

bool CCmdShutterCan::SetMotor(short position) {
  if (!accessible_ || simulated_) return false;
  const std::string sub = std::to_string(SubAddress());
  if (LampShutter()) return SendCommand("CT" + sub + "," + (position == 2 ? "0" : "1") + "\r");
  return SendCommand("CM" + sub + "," + std::to_string(position) + "\r");
}

}  // namespace yrel::hardware
