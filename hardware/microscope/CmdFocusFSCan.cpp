#include "hardware/microscope/CmdFocusFSCan.h"

#include <algorithm>

namespace yrel::hardware {

BOOL CCmdFocusFSCan::Init() {
  BOOL done = FALSE;
  if (!BeginInit(done)) return done;
  Send("ZZ\r");
  ReadNodeError(true);
  ReadNodeError(true);
  short mode = 0;
  if (!GetMode(mode, 0)) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetAccessible(mode == 1);
  return Accessible() ? TRUE : FALSE;
}

bool CCmdFocusFSCan::GetMode(short& value, int reg) {
  if (!ValidRegister(reg)) return false;
  return CCmdFocusStativF::GetMode(value, reg);
}

bool CCmdFocusFSCan::SetMode(int value, int reg) {
  if (!ValidRegister(reg)) return false;
  return CCmdFocusStativF::SetMode(value, reg);
}

bool CCmdFocusFSCan::SetFoc(double steps) {
  if (!Accessible()) return false;
  if (steps != 0) {
    ReportError("SetFoc > 0");
    return false;
  }
  return Send("ZP000000\r");
}

bool CCmdFocusFSCan::SetFocSpeed(short speed) {
  const unsigned value = std::min<unsigned>(static_cast<unsigned short>(speed), 100);
  return SendIfAccessible("ZV" + std::to_string(value) + "\r");
}

bool CCmdFocusFSCan::ReadTrapezFlag(unsigned char& flag) {
  short mode = 0;
  if (!CCmdFocusStativF::GetMode(mode, 1)) return false;
  flag = static_cast<unsigned char>(mode & 1);
  return true;
}

}  // namespace yrel::hardware
