#include "hardware/microscope/CmdFocusStativF.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/Timeout.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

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

struct CCmdFocusStativF::EndSearch {
  double speed = 0;
  short acceleration = 0;
  bool limitsOn = false, startRead = false;
  double start = 0;
  double result = 0;
};

std::string CCmdFocusStativF::PollSwitch(bool pressed, DWORD timeoutMs, const char* timeoutText) {
  CTimeout timeout(timeoutMs);
  for (;;) {
    if (abort_ || (GetAsyncKeyState(VK_ESCAPE) & 0x8000)) return "aborted by user";
    long status = 0;
    if (!GetStatus(status)) return "GetStatus";
    if (((status & 4) != 0) == pressed) return {};
    if (timeout.IsExpired()) return timeoutText;
    Sleep(10);
  }
}

bool CCmdFocusStativF::WaitTrapezClear() {
  CTimeout timeout(kLimitLoopMs);
  for (;;) {
    unsigned char trapez = 0;
    if (!ReadTrapezFlag(trapez)) return false;
    if (!trapez) return true;
    if (timeout.IsExpired()) return false;
    Sleep(50);
  }
}

std::string CCmdFocusStativF::SearchLowerEnd(EndSearch& search) {
  if (!SendIfAccessible("ZS\r")) return "Stop";
  if (!GetFocSpeed(search.speed)) return "GetFocSpeed";
  if (!SetFocSpeed(5)) return "SetFocSpeed";
  if (!GetFocAcceleration(search.acceleration)) return "GetFocAcc";
  if (!SetFocAcceleration(2)) return "SetFocAcc";
  short limits = 0;
  if (!GetMode(limits, 5)) return "GetMode";
  if (limits == 1) {
    if (!SetMode(0, 5)) return "SetMode";
    search.limitsOn = true;
  }
  if (!GetFoc(search.start)) return "GetFocPos";
  search.startRead = true;
  long status = 0;
  if (!GetStatus(status)) return "GetStatus";
  const long speed = long(search.speed);
  // Off the switch first, upwards.
  if (status & 4) {
    if (!SendIfAccessible("ZIV" + std::to_string(speed) + "\r")) return "Go";
    std::string failure = PollSwitch(false, kLeaveSwitchMs, "timeout");
    if (failure.empty()) StopFoc();
    if (!SendIfAccessible("ZS\r")) return "Stop";
    if (!failure.empty()) return failure;
  }
  // Down onto the switch.
  if (!SendIfAccessible("ZIV" + std::to_string(-speed) + "\r")) return "Go";
  std::string failure = PollSwitch(true, kFindSwitchMs, "timeout");
  if (failure.empty()) StopFoc();
  if (!SendIfAccessible("ZS\r")) return "Stop";
  if (!failure.empty()) return failure;
  if (!GetStatus(status)) return "GetStatus";
  // Three measured releases after a first one.
  double position = 0;
  if (!GetFoc(position)) return "GetFoc";
  double target = position + 1000;
  if (!SetFocSpeed(2)) return "SetFocSpeed";
  double sum = 0;
  for (int round = 0; round < 4; ++round) {
    if (!SendIfAccessible("ZIV1\r")) return "Go";
    failure = PollSwitch(false, kLimitLoopMs, "timeout in limit loop");
    if (!SendIfAccessible("ZS\r")) return "Stop";
    if (!failure.empty()) return failure;
    if (!GetFoc(position)) return "GetFoc";
    if (round > 0) sum += position;
    bool onSwitch = false;
    for (int attempt = 0; attempt < 20 && !onSwitch; ++attempt) {
      if (!MoveFoc(target)) return "Go";
      CTimeout still(kLimitLoopMs);
      do {
        if (!GetStatus(status)) return "GetStatus";
        if (!(status & 1)) break;
        Sleep(10);
      } while (!still.IsExpired());
      if (!WaitTrapezClear()) return "timeout";
      if (!GetStatus(status)) return "GetStatus";
      onSwitch = (status & 4) != 0;
      if (!onSwitch) target -= 1000;
    }
    if (!onSwitch) return "wrong start position";
  }
  search.result = sum / 3;
  return {};
}

bool CCmdFocusStativF::FindEndPos(double& position, bool lower) {
  if (Simulated()) {
    position = 0;
    abort_ = false;
    Sleep(100);
    ready_ = true;
    return true;
  }
  if (!Init()) return false;
  if (!lower || IsFsStand()) {
    ReportError("wrong focus limit chosen for this stand");
    ready_ = true;
    return false;
  }
  ready_ = false;
  EndSearch search;
  const std::string failure = SearchLowerEnd(search);
  auto restore = [&] {
    if (search.limitsOn) SetMode(1, 5);
    if (search.acceleration != 0) SetFocAcceleration(search.acceleration);
    if (search.speed != 0) SetFocSpeed(short(search.speed));
  };
  if (failure.empty()) {
    restore();
    position = search.result;
    lowerEnd_ = search.result;
    FireFocusEvent(2, CComVariant(search.result));
    ready_ = true;
    return true;
  }
  StopFoc();
  restore();
  if (search.startRead) {
    MoveFoc(search.start);
    WaitTrapezClear();
  }
  ReportError(failure + " (reported by FindEndPos ()");
  FireFocusEvent(3, CComVariant("FindEndPos aborted"));
  ready_ = true;
  return false;
}

}  // namespace yrel::hardware
