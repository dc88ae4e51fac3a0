#include "hardware/microscope/CmdStagePiezo.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Clock.h"

namespace yrel::hardware {

CCmdStagePiezo::CCmdStagePiezo(bool simulated) : CCmdStage("CCmdStagePiezo", simulated), lastMoveMs_(platform::NowMs()) {}

bool CCmdStagePiezo::IsHwAccessible() {
  accessible_ = false;
  if (simulated_) {
    accessible_ = true;
    x_ = y_ = kMiddle;
    return true;
  }
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  Interface()->FreeLine();
  Interface()->PurgeReceiveQueue();
  std::string answer;
  accessible_ = QueryCommand("ver\r", answer);
  if (!accessible_ || answer.find("version") == std::string::npos) {
    accessible_ = false;
    ReportError("Can't read version");
    return false;
  }
  const bool loops = SendCommand("setk,0,1\r") && SendCommand("setk,1,1\r");
  const bool centred = MoveStageXY(kMiddle, 1) && MoveStageXY(kMiddle, 0);
  return loops && centred && accessible_;
}

bool CCmdStagePiezo::MoveStageXY(int steps, int isX) {
  const int target = std::clamp(steps, 0, isX ? rangeX_ : rangeY_);
  (isX ? x_ : y_) = target;
  if (simulated_) return true;
  if (!SendCommand(std::string(isX ? "set,0," : "set,1,") + std::to_string(target) + "\r")) return false;
  lastMoveMs_ = platform::NowMs();
  return true;
}

bool CCmdStagePiezo::ReadChannel(int channel, int& value) {
  std::string answer;
  if (!QueryCommand("rk," + std::to_string(channel) + ",0\r", answer)) return false;
  const size_t start = answer.find_first_not_of("\r\n");
  if (start == std::string::npos) return false;
  long read = 0;
  const std::string format = "rk," + std::to_string(channel) + ",%ld";
  if (std::sscanf(answer.c_str() + start, format.c_str(), &read) != 1) return false;
  value = int(read);
  return true;
}

bool CCmdStagePiezo::GetStagePosition(int* x, int* y) {
  if (simulated_) {
    if (x) *x = x_;
    if (y) *y = y_;
    return true;
  }
  if (!Interface()) return false;
  const uint64_t now = platform::NowMs();
  if (now - lastMoveMs_ > kSettleMs) lastMoveMs_ = now - kSettleMs;
  if (x && !ReadChannel(0, *x)) return false;
  if (y && !ReadChannel(1, *y)) return false;
  return true;
}

bool CCmdStagePiezo::IsBusy() {
  if (simulated_) return false;
  return platform::NowMs() - lastMoveMs_ < kSettleMs;
}

bool CCmdStagePiezo::GetUpperLimit(int, double* value) {
  if (value) *value = double(rangeX_);
  return true;
}

bool CCmdStagePiezo::GetLowerLimit(int, double* value) {
  if (value) *value = 0.0;
  return true;
}

bool CCmdStagePiezo::GetMode(short* value, const std::string&, int reg) {
  if (reg != 2 && reg != 8) return false;
  if (value) *value = reg == 2 ? 1 : 0;
  return true;
}

bool CCmdStagePiezo::SetMode(int, const std::string&, int reg) { return reg == 2 || reg == 8; }

}  // namespace yrel::hardware
