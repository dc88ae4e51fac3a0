#include "hardware/microscope/CmdStageQuorix.h"

#include <cmath>
#include <cstdlib>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {
namespace {

std::string U16(long value) { return std::to_string(static_cast<unsigned short>(value)); }
std::string Letter(int axis) { return axis == 0 ? "X" : "Y"; }

}  // namespace

bool CCmdStageQuorix::Send(const std::string& text) {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  return Interface()->SendCmd(text);
}

bool CCmdStageQuorix::Ask(const std::string& text, std::string& answer) {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  if (Interface()->SendCmdWait4Answer(text, answer) && answer.find("Error") == std::string::npos) return true;
  ReportError(MessageText(228) + text.substr(0, text.find('\r')));
  return false;
}

bool CCmdStageQuorix::AskHex(const std::string& text, long& value) {
  std::string answer;
  if (!Ask(text, answer)) return false;
  value = HexAnswerToLong24(answer);
  return true;
}

bool CCmdStageQuorix::AskDecimal(const std::string& text, long& value) {
  std::string answer;
  if (!Ask(text, answer)) return false;
  value = answer.size() > 2 ? std::strtol(answer.c_str() + 2, nullptr, 10) : 0;
  return true;
}

bool CCmdStageQuorix::IsHwAccessible() {
  accessible_ = false;
  if (simulated_) return true;
  short x = 0, y = 0;
  if (!GetMode(&x, "X", 0) || !GetMode(&y, "Y", 0)) {
    ReportErrorCode(227);
    return false;
  }
  accessible_ = true;
  return true;
}

bool CCmdStageQuorix::SetStageMotorParam(long xPole, long xGain, long xZero, long yPole, long yGain, long yZero) {
  if (!accessible_) return false;
  return Send("XKP" + U16(xPole) + "\r") && Send("XKG" + U16(xGain) + "\r") && Send("XKZ" + U16(xZero) + "\r") &&
         Send("YKP" + U16(yPole) + "\r") && Send("YKG" + U16(yGain) + "\r") && Send("YKZ" + U16(yZero) + "\r");
}

bool CCmdStageQuorix::SetStageAcceleration(long x, long y) {
  if (!accessible_) return false;
  return Send("XA" + std::to_string(x) + "\r") && Send("YA" + std::to_string(y) + "\r");
}

bool CCmdStageQuorix::GetStageAcceleration(short* x, short* y) {
  if (!accessible_) {
    if (x) *x = 0;
    if (y) *y = 0;
    return true;
  }
  long a = 0, b = 0;
  if (!AskHex("Xa\r", a) || !AskHex("Ya\r", b)) return false;
  if (x) *x = short(a);
  if (y) *y = short(b);
  return true;
}

bool CCmdStageQuorix::GetStagePosition(int* x, int* y) {
  if (!accessible_) {
    if (x) *x = x_;
    if (y) *y = y_;
    return true;
  }
  long value = 0;
  if (x) {
    if (!AskHex("Xp\r", value)) return false;
    *x = x_ = int(value);
  }
  if (y) {
    if (!AskHex("Yp\r", value)) return false;
    *y = y_ = int(value);
  }
  return true;
}

bool CCmdStageQuorix::SetStagePosition(int x, int y) {
  if (!accessible_) return true;
  x_ = x;
  y_ = y;
  return Send("XP" + Hex6(x) + "\r") && Send("YP" + Hex6(y) + "\r");
}

bool CCmdStageQuorix::GetMode(short* value, const std::string& axis, int reg) {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  std::string answer;
  if (!Ask(axis + "m" + std::to_string(reg) + "\r", answer)) return false;
  if (value) *value = short(AnswerToLong(answer));
  return true;
}

bool CCmdStageQuorix::SetMode(int value, const std::string& axis, int reg) {
  if (!accessible_) return false;
  return Send(axis + "M" + std::to_string(reg) + "," + std::to_string(value) + "\r");
}

bool CCmdStageQuorix::GetSampleTimer(double* x, double* y) {
  if (!accessible_) return false;
  long a = 0, b = 0;
  if (!AskDecimal("Xn\r", a) || !AskDecimal("Yn\r", b)) return false;
  if (x) *x = double(a);
  if (y) *y = double(b);
  return true;
}

bool CCmdStageQuorix::SetStageSpeed(long x, long y) {
  if (!accessible_) return false;
  return Send("XV" + U16(x) + "\r") && Send("YV" + U16(y) + "\r");
}

bool CCmdStageQuorix::GetStageSpeed(short* x, short* y) {
  if (!accessible_) return false;
  long a = 0, b = 0;
  if (!AskDecimal("Xv\r", a) || !AskDecimal("Yv\r", b)) return false;
  if (x) *x = short(a);
  if (y) *y = short(b);
  return true;
}

bool CCmdStageQuorix::IsBusy() {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  for (const char* question : {"Xt\r", "Yt\r"}) {
    std::string answer;
    if (Interface()->SendCmdWait4Answer(question, answer) && answer.find("Error") == std::string::npos &&
        (AnswerToLong(answer) & 0xFF) != 0)
      return true;
  }
  return false;
}

bool CCmdStageQuorix::MoveStageXY(int steps, int isX) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  if (isX) {
    x_ = steps;
    return Send("XT" + Hex6(steps) + "\r");
  }
  y_ = steps;
  return Send("YT" + Hex6(steps) + "\r");
}

bool CCmdStageQuorix::SetStageZero() {
  x_ = y_ = 0;
  if (!accessible_) return true;
  if (!Interface()) return false;
  return Send("XP000000\r") && Send("YP000000\r");
}

bool CCmdStageQuorix::GetLimit(char kind, int axis, double* value) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  long read = 0;
  if (!AskHex(Letter(axis) + kind + "\r", read)) return false;
  if (value) *value = double(read);
  return true;
}

bool CCmdStageQuorix::SetLimit(char kind, int axis, double value) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  return Send(Letter(axis) + kind + Hex6(long(std::floor(value + 0.5))) + "\r");
}

bool CCmdStageQuorix::GetUpperLimit(int axis, double* value) { return GetLimit('u', axis, value); }
bool CCmdStageQuorix::GetLowerLimit(int axis, double* value) { return GetLimit('l', axis, value); }
bool CCmdStageQuorix::SetUpperLimit(int axis, double value) { return SetLimit('U', axis, value); }
bool CCmdStageQuorix::SetLowerLimit(int axis, double value) { return SetLimit('L', axis, value); }

}  // namespace yrel::hardware
