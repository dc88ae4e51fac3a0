/*
 * Sets and reads a relay with text commands sent directly through the node interface.
 * IsHwAccessible comes first: it compares the node's status text with message 201 and keeps the
 * result, which the other calls test before they send.
 */
#include "hardware/light/CmdSwitchCan.h"

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {

bool CCmdSwitchCan::IsHwAccessible() {
  accessible_ = Interface() && Interface()->StatusText() == MessageText(201);
  return accessible_;
}

bool CCmdSwitchCan::SetRelais(short value) {
  if (simulated_) return true;
  bool ok = true;
  // Without access nothing is sent and ok stays true, but the node's error check still runs.
  if (accessible_)
    ok = Interface()->SendCmd("CK" + std::to_string(SubAddress()) + "," + std::to_string(value) + "\r");
  std::string text;
  CheckNodeError(&text, true, true);
  return ok;
}

// The result is true in every case; a failed read shows in value keeping its old content.
bool CCmdSwitchCan::ReadRelais(short& value) {
  if (accessible_ && !simulated_) {
    const std::string command = "Ck" + std::to_string(SubAddress()) + "\r";
    std::string answer;
    if (Interface()->SendCmdWait4Answer(command, answer)) {
      if (answer.find("Error") != std::string::npos) {
        ReportError("No answer from: " + command.substr(0, command.size() - 1));
        SetLastErrorCode(eErrorCodeNoAnswer);
      } else {
        value = short(AnswerToLong(answer));
      }
    }
    std::string text;
    CheckNodeError(&text, true, true);
  }
  return true;
}

}  // namespace yrel::hardware
