#include "hardware/microscope/CmdFocusTolmarin.h"

#include <algorithm>

#include "hardware/core/AnswerNumbers.h"

namespace yrel::hardware {

bool CCmdFocusTolmarin::GetMode(short& value, int reg) {
  if (reg == 2 || reg == 3 || reg == 8 || reg == 9 || reg == 10) {
    value = 0;
    return true;
  }
  if (reg == 7) {
    value = 1;
    return true;
  }
  std::string answer;
  if (!Ask("Zs\r", answer, true)) return false;
  const long s = AnswerToLong(answer);
  switch (reg) {
    case 0: value = 1; break;
    case 1: value = short(((s >> 1) & 4) | (s & 3)); break;
    case 4: value = short((s >> 4) & 1); break;
    case 5: value = short((s >> 5) & 1); break;
    case 6: value = short((s >> 6) & 1); break;
    default: break;
  }
  return true;
}

bool CCmdFocusTolmarin::SetMode(int value, int reg) {
  if (reg > 9) return false;
  return SendIfAccessible("ZM" + std::to_string(reg) + "," + std::to_string(value) + "\r", true);
}

bool CCmdFocusTolmarin::GetFoc(double& steps) {
  if (!Accessible()) return false;
  return ReadPosition(steps, true);
}

bool CCmdFocusTolmarin::SetFoc(double steps) { return SendIfAccessible("ZP" + StepsToHex6(steps) + "\r", true); }

bool CCmdFocusTolmarin::SetFocSpeed(short speed) {
  const unsigned value = std::min<unsigned>(static_cast<unsigned short>(speed), 70);
  return SendIfAccessible("ZV" + std::to_string(value) + "\r", true);
}

bool CCmdFocusTolmarin::MoveFoc(double steps) { return SendIfAccessible("ZT" + StepsToHex6(steps) + "\r", true); }

bool CCmdFocusTolmarin::StopFoc() {
  if (!CCmdFocusTable::StopFoc()) return false;
  ReadNodeError(false);
  return true;
}

bool CCmdFocusTolmarin::GetFocSpeed(double& speed) {
  long value = 0;
  if (!AskNumber("Zv\r", value, true)) return false;
  speed = double(value);
  return true;
}

bool CCmdFocusTolmarin::GetLowerLimit(long& steps) { return AskHex24("Zl\r", steps, true); }
bool CCmdFocusTolmarin::GetUpperLimit(long& steps) { return AskHex24("Zu\r", steps, true); }

bool CCmdFocusTolmarin::SetLowerLimit(long steps) {
  return SendIfAccessible("ZL" + StepsToHex6(double(steps)) + "\r", true);
}

bool CCmdFocusTolmarin::SetUpperLimit(long steps) {
  return SendIfAccessible("ZU" + StepsToHex6(double(steps)) + "\r", true);
}

bool CCmdFocusTolmarin::SetFocWorkPos(bool work) { return SendIfAccessible(work ? "ZW1\r" : "ZW0\r", true); }

bool CCmdFocusTolmarin::GetFocWorkPos(short& value) {
  long read = 0;
  if (!AskNumber("Zw\r", read, true)) return false;
  value = short(read);
  return true;
}

bool CCmdFocusTolmarin::ReadTrapezFlag(unsigned char& flag) {
  std::string answer;
  if (!Interface()) return HasInterface();
  if (!QueryCommand("Zt\r", answer)) {
    ReportError("ReadTrapezFlag");
    return false;
  }
  flag = static_cast<unsigned char>(AnswerToLong(answer));
  return true;
}

}  // namespace yrel::hardware
