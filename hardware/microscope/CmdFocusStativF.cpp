#include "hardware/microscope/CmdFocusStativF.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/AnswerNumbers.h"

namespace yrel::hardware {

BOOL CCmdFocusStativF::Init() {
  BOOL done = FALSE;
  if (!BeginInit(done)) return done;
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

bool CCmdFocusStativF::SendIfAccessible(const std::string& command, bool locked) {
  if (!Accessible()) return false;
  return locked ? SendLocked(command) : Send(command);
}

bool CCmdFocusStativF::AskNumber(const std::string& command, long& value, bool locked) {
  if (!Accessible()) return false;
  std::string answer;
  if (!Ask(command, answer, locked)) return false;
  value = AnswerToLong(answer);
  return true;
}

bool CCmdFocusStativF::AskHex24(const std::string& command, long& value, bool locked) {
  if (!Accessible()) return false;
  std::string answer;
  if (!Ask(command, answer, locked)) return false;
  value = HexAnswerToLong24(answer);
  return true;
}

bool CCmdFocusStativF::GetMode(short& value, int reg) {
  std::string answer;
  if (!Ask("Zm" + std::to_string(reg) + "\r", answer)) return false;
  value = short(AnswerToLong(answer));
  return true;
}

bool CCmdFocusStativF::SetMode(int value, int reg) {
  if (reg > 9) return false;
  return SendIfAccessible("ZM" + std::to_string(reg) + "," + std::to_string(value) + "\r");
}

bool CCmdFocusStativF::GetFoc(double& steps) {
  if (!Accessible()) return false;
  return ReadPosition(steps, false);
}

bool CCmdFocusStativF::SetFoc(double steps) { return SendIfAccessible("ZP" + StepsToHex6(steps) + "\r"); }

bool CCmdFocusStativF::SetFocSpeed(short speed) {
  const unsigned value = std::min<unsigned>(static_cast<unsigned short>(speed), 127);
  return SendIfAccessible("ZV" + std::to_string(value) + "\r");
}

bool CCmdFocusStativF::MoveFoc(double steps) { return SendIfAccessible("ZT" + StepsToHex6(steps) + "\r"); }

double CCmdFocusStativF::ClampSpeed(double speed) const { return std::clamp(speed, -MaxSpeed(), MaxSpeed()); }

bool CCmdFocusStativF::SendJog(const std::string& jogValue, double speed) {
  if (!SendIfAccessible("ZJV" + jogValue + "\r")) return false;
  return SendIfAccessible(speed > 0 ? "ZJ10FFFF\r" : "ZJFFFFFF\r");
}

bool CCmdFocusStativF::GoFoc(double speed) {
  if (!Accessible()) return false;
  speed = ClampSpeed(speed);
  if (std::abs(speed) > MinSpeed()) {
    const long n = long(speed * 60 / StepSize() * kSpeedFactor * 0.01667);
    return SendIfAccessible("ZIV" + std::to_string(n) + "\r");
  }
  const double f = std::abs(speed) / StepSize();
  const double g = std::abs(speed) >= 7.5 ? (4200 - f) * 0.005 + 0.5 : 200 / f + 19.5;
  return SendJog(FormatHex(long(std::floor(g)), 4), speed);
}

bool CCmdFocusStativF::StopFoc() { return SendIfAccessible("ZS\r"); }

bool CCmdFocusStativF::GetFocSpeed(double& speed) {
  long value = 0;
  if (!AskNumber("Zv\r", value)) return false;
  speed = double(value);
  return true;
}

bool CCmdFocusStativF::GetLowerLimit(long& steps) { return AskHex24("Zl\r", steps); }
bool CCmdFocusStativF::GetUpperLimit(long& steps) { return AskHex24("Zu\r", steps); }
bool CCmdFocusStativF::SetLowerLimit(long steps) { return SendIfAccessible("ZL" + StepsToHex6(double(steps)) + "\r"); }
bool CCmdFocusStativF::SetUpperLimit(long steps) { return SendIfAccessible("ZU" + StepsToHex6(double(steps)) + "\r"); }

bool CCmdFocusStativF::SetFocMotorParam(int a, int b, int c) {
  return SendIfAccessible("ZR32," + std::to_string(c) + "\r") && SendIfAccessible("ZR33," + std::to_string(a) + "\r") &&
         SendIfAccessible("ZR34," + std::to_string(b) + "\r");
}

bool CCmdFocusStativF::SetFocAcceleration(short value) {
  const unsigned sent = std::min<unsigned>(static_cast<unsigned short>(value), 255);
  return SendIfAccessible("ZA" + std::to_string(sent) + "\r");
}

bool CCmdFocusStativF::GetFocAcceleration(short& value) {
  long read = 0;
  if (!AskNumber("Za\r", read)) return false;
  value = short(read);
  return true;
}

bool CCmdFocusStativF::GetFocSampleTimer(short& value) {
  long read = 0;
  if (!AskNumber("Zn\r", read)) return false;
  value = short(read);
  return true;
}

bool CCmdFocusStativF::SetFocSampleTimer(short value) {
  const unsigned sent = std::min<unsigned>(static_cast<unsigned short>(value), 255);
  return SendIfAccessible("ZN" + std::to_string(sent) + "\r");
}

bool CCmdFocusStativF::SetFocWorkPos(bool work) { return SendIfAccessible(work ? "ZW1\r" : "ZW0\r"); }

bool CCmdFocusStativF::GetFocWorkPos(short& value) {
  long read = 0;
  if (!AskNumber("Zw\r", read)) return false;
  value = short(read);
  return true;
}

bool CCmdFocusStativF::ReadTrapezFlag(unsigned char& flag) {
  std::string answer;
  if (!Interface()) return HasInterface();
  if (!Query("Zt\r", answer)) {
    ReportError("ReadTrapezFlag");
    return false;
  }
  flag = static_cast<unsigned char>(AnswerToLong(answer));
  return true;
}

bool CCmdFocusStativF::GetStatus(long& status) {
  std::string answer;
  if (!Ask("Zm1\r", answer)) return false;
  status = answer.size() > 2 ? AnswerToLong(answer.substr(2)) : 0;
  return true;
}

double CCmdFocusStativF::CalcNearestSpeed(double speed) {
  double a = std::abs(speed / StepSize());
  if (a <= 0.001) return 0.0;
  if (a > 150) {
    a = std::max(a, 200.0);
    const double t = std::max(21 - a * 0.005, 1.0);
    const double k = std::floor(t + 0.5);
    return (21 - k) * 200 * StepSize();
  }
  a = std::min(a, 100.0);
  const double t = std::min(200 / a + 19, 219.0);
  const double k = std::floor(t + 0.5);
  return 200 / (k - 19) * StepSize();
}

bool CCmdFocusStativF::GetValue(long& value) {
  double steps = 0;
  if (!GetFoc(steps)) return false;
  value = long(steps);
  return true;
}

bool CCmdFocusStativF::SetValue(long value) { return MoveFoc(double(value)); }

}  // namespace yrel::hardware
