#include "hardware/light/CmdRevolverStativF.h"

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {
namespace {
constexpr int kCoded = 1, kFixed = 3;
}

CCmdRevolverStativF::CCmdRevolverStativF(bool simulated) : CCmdRevolver("Revolver"), simulated_(simulated) {}

bool CCmdRevolverStativF::IsHwAccessible() {
  if (simulated_) return true;
  if (!Interface()) return false;
  std::string answer;
  if (!QueryCommand("Cr" + std::to_string(SubAddress()) + ",0\r", answer) || answer.find("Error") != std::string::npos)
    return false;
  accessible_ = AnswerToLong(answer) != 0;
  std::string text;
  CheckNodeError(&text, true, true);
  return accessible_;
}

bool CCmdRevolverStativF::ReadValue(char what, int& value) {
  if (!accessible_) return false;
  const std::string command = "Cr" + std::to_string(SubAddress()) + "," + what + "\r";
  std::string answer;
  if (!QueryCommand(command, answer)) return false;
  if (answer.find("Error") != std::string::npos) {
    ReportError(MessageText(228) + command.substr(0, command.size() - 1));
    SetLastErrorCode(eErrorCodeNoAnswer);
    return false;
  }
  value = int(AnswerToLong(answer));
  return true;
}

bool CCmdRevolverStativF::ReadPositionCount(int& count) { return ReadValue(subBusDelay_ ? '3' : '2', count); }

bool CCmdRevolverStativF::ReadPosition(int& position) {
  if (!ReadValue('1', position)) return false;
  if (position == target_) target_ = 0;
  return true;
}

bool CCmdRevolverStativF::SelectPosition(int position) {
  if (motorization_ == kCoded || motorization_ == kFixed) return false;
  target_ = position;
  if (!accessible_) return false;
  return SendCommand("CR" + std::to_string(SubAddress()) + "," + std::to_string(position) + "\r");
}

bool CCmdRevolverStativF::CcBits(int group, long& bits) {
  std::string answer;
  if (!QueryCommand("Cc" + std::to_string(group) + ",1\r", answer) || answer.find("Error") != std::string::npos)
    return false;
  bits = AnswerToLong(answer);
  return true;
}

bool CCmdRevolverStativF::IsBusy() {
  if (!accessible_) return false;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  long bits = 0;
  switch (busyQuestion_) {
    case 2:
      if (!CcBits(SubAddress() / 8, bits)) break;
      return (bits >> (SubAddress() % 8)) & 1;
    case 1: {
      int position = 0;
      if (!ReadPosition(position)) return false;
      return target_ != 0 ? position != target_ : position == 0;
    }
    case 3:
      if (CcBits(0, bits) && (bits & 0x80)) return true;
      return CcBits(1, bits) && (bits & 1);
    default: break;
  }
  ReportErrorCode(229);
  return false;
}

bool CCmdRevolverStativF::IsMoveBitSet(long mask) {
  if (!accessible_) return false;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  std::string answer;
  return Interface()->SendCmdWait4Answer("Sb1\r", answer) && (AnswerToLong(answer) & mask) != 0;
}

}  // namespace yrel::hardware
