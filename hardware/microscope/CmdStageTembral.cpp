/*
 * Drives a stage by short text commands over the serial interface and keeps the last known
 * position in x_ and y_. Texts without an answer go through Command, questions through Query, and
 * AskDecimal turns an answer into a number and reports a missing one. IsHwAccessible has to
 * succeed on real hardware first: until then moves, speeds, accelerations and motor parameters
 * return true without being sent. Simulation works the same way, as accessible_ stays false there.
 */
#include "hardware/microscope/CmdStageTembral.h"

#include <algorithm>
#include <cstdlib>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareSystem.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {

bool CCmdStageTembral::Command(const std::string& text) {
  Sleep(kPauseMs);
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  const bool sent = Interface()->Send(text);
  Interface()->FreeLine();
  return sent;
}

bool CCmdStageTembral::Query(const std::string& text, std::string& answer) {
  Sleep(kPauseMs);
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  if (!Interface()->Send(text)) return false;
  answer = Interface()->ReadAnswer('\r', 0);
  while (!answer.empty() && (answer.back() == '\r' || answer.back() == '\n')) answer.pop_back();
  return !answer.empty() && answer != "Error";
}

bool CCmdStageTembral::AskDecimal(const std::string& text, long& value) {
  std::string answer;
  if (!Query(text, answer)) {
    ReportError(MessageText(228) + text.substr(0, text.find(';')));
    return false;
  }
  value = std::strtol(answer.c_str(), nullptr, 10);
  return true;
}

bool CCmdStageTembral::IsHwAccessible() {
  accessible_ = false;
  if (simulated_) return true;
  if (!Interface()) return false;
  Reset();
  std::string answer;
  if (!Query("Xf;", answer)) {
    ReportErrorCode(227);
    return false;
  }
  // The comparison is strict: an answer of 107 is refused, 108 passes.
  accessible_ = std::strtol(answer.c_str(), nullptr, 10) > kLowestFirmware;
  return accessible_;
}

bool CCmdStageTembral::GetStagePosition(int* x, int* y) {
  // Without the controller the remembered position is handed out, yet the return value is false.
  if (!accessible_) {
    if (x) *x = x_;
    if (y) *y = y_;
    return false;
  }
  long value = 0;
  if (x) {
    if (!AskDecimal("Xi;", value)) return false;
    *x = x_ = int(value);
  }
  if (y) {
    if (!AskDecimal("Yi;", value)) return false;
    *y = y_ = int(value);
  }
  return true;
}

bool CCmdStageTembral::SetStagePosition(int x, int y) {
  x_ = x;
  y_ = y;
  if (!accessible_) return true;
  if (!Interface()) return false;
  // Only the origin is sent; any other position is just remembered, and the next successful
  // GetStagePosition replaces it with the controller's value.
  return x == 0 && y == 0 ? Command("XX;") : true;
}

bool CCmdStageTembral::SetStageSpeed(long x, long y) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  return Command("XV" + std::to_string(x) + ";") && Command("YV" + std::to_string(y) + ";");
}

bool CCmdStageTembral::MoveStageXY(int steps, int isX) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  // Targets above 16777215 are cut to that value, and the cut target is what is remembered, even
  // when the send then fails. There is no lower bound.
  const int target = std::min(steps, 0xFFFFFF);
  (isX ? x_ : y_) = target;
  return Command(std::string(isX ? "XA" : "YA") + std::to_string(target) + ";");
}

bool CCmdStageTembral::SetStageMotorParam(long xPole, long xGain, long xZero, long yPole, long yGain, long yZero) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  auto n = [](long v) { return std::to_string(v); };
  // The chain stops at the first failed command, and those before it stay sent.
  return Command("XY" + n(xZero) + ";") && Command("XP" + n(xPole) + ";") && Command("XG" + n(xGain) + ";") &&
         Command("YY" + n(yZero) + ";") && Command("YP" + n(yPole) + ";") && Command("YG" + n(yGain) + ";");
}

bool CCmdStageTembral::SetStageAcceleration(long x, long y) {
  if (!accessible_) return true;
  if (!Interface()) return false;
  auto n = [](long v) { return std::to_string(v); };
  // Each value goes out as its low byte, then its high byte: 300 is sent as 44 and 1, since 1 *
  // 256 + 44 = 300. Higher bits are dropped.
  return Command("XH" + n(x & 0xFF) + ";") && Command("XC" + n((x >> 8) & 0xFF) + ";") &&
         Command("YH" + n(y & 0xFF) + ";") && Command("YC" + n((y >> 8) & 0xFF) + ";");
}

bool CCmdStageTembral::GetSampleTimer(double* x, double* y) {
  if (x) *x = 64.0;
  if (y) *y = 64.0;
  return true;
}

bool CCmdStageTembral::FindLowerLimit(int*, int*) {
  if (!accessible_) return true;
  if (simulated_) return true;
  if (Interface() && CHardwareSystem::Current()) ReportError("Yet not implemented");
  return false;
}

bool CCmdStageTembral::SwitchAxesK1() { return Command("XK1;") && Command("YK1;"); }

bool CCmdStageTembral::Reset() { return Command("!!!"); }

bool CCmdStageTembral::SetXMode17(bool on) { return Command(on ? "XM17;" : "XM16;"); }

}  // namespace yrel::hardware
