#include "hardware/interfaces/CmdStatus.h"

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

bool CCmdStatus::ReadStatusSignals(int, BYTE*) {
  ReportBaseClassCall("CCmdStatus", "ReadStatusSignals");
  return false;
}

bool CCmdStatusCan::IsHwAccessible() {
  accessible_ = false;
  if (simulated_) return true;
  accessible_ = true;
  accessible_ = ReadStatusSignals(SubAddress(), nullptr);
  if (accessible_) return true;
  ReportErrorCode(227);
  return false;
}

bool CCmdStatusCan::ReadStatusSignals(int subAddress, BYTE* byte) {
  if (simulated_) {
    if (!byte) return false;
    *byte = 0;
    return true;
  }
  if (!accessible_) return false;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  const std::string command = "Cz" + std::to_string(subAddress) + "\r";
  std::string answer;
  const bool ok = Interface()->SendCmdWait4Answer(command, answer);
  if (byte) {
    if (ok)
      *byte = BYTE(AnswerToLong(answer) & 0xFF);
    else
      ReportError(MessageText(228) + command.substr(0, command.size() - 1));
  }
  return ok;
}

}  // namespace yrel::hardware
