#include "hardware/detection/CmdDacCan.h"

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {

bool CCmdDACCan::SetValue(int value) {
  if (Skipped()) return true;
  return SendCommand("CV" + std::to_string(SubAddress()) + "," + std::to_string(value) + "\r");
}

bool CCmdDACCan::Read(int& value, bool hex) {
  value = 0;
  if (Skipped()) return true;
  const std::string command = "Cv" + std::to_string(SubAddress()) + "\r";
  std::string answer;
  if (!QueryCommand(command, answer)) {
    ReportError(MessageText(228) + command.substr(0, command.size() - 1));
    SetLastErrorCode(eErrorCodeNoAnswer);
    return false;
  }
  value = int(hex ? HexAnswerToLong(answer, false) : AnswerToLong(answer));
  return true;
}

bool CCmdDACCan::GetValue(int& value) { return Read(value, false); }
bool CCmdDACCan::GetValueHex(int& value) { return Read(value, true); }

bool CCmdDACCan::SendSpecialCmd(const std::string& text) {
  if (!SpecialEnabled() || Skipped()) return true;
  return SendCommand(text);
}

}  // namespace yrel::hardware
