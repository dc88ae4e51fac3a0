#include "hardware/light/CmdServoCan.h"

#include <mutex>

#include "hardware/core/AnswerNumbers.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

std::mutex g_changeLock;  // the shared change bits

std::string Text(const char* format, int a, int b) {
  char text[48];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

bool CCmdServoCan::IsHwAccessible() {
  if (!Interface()) {
    ReportErrorCode(211);
    accessible_ = false;
    return false;
  }
  if (simulated_) return accessible_ = true;
  std::string answer;
  if (!QueryCommand(Text("Cs%d,%d\r", SubAddress(), 0), answer)) return accessible_ = false;
  accessible_ = AnswerToLong(answer) != 0;
  if (!accessible_) {
    std::string text;
    CheckNodeError(&text, true, true);
  }
  ReadServo(1, lastRead_);
  return accessible_;
}

bool CCmdServoCan::SetServo(int value) {
  lastCommanded_ = value;
  if (IsDummyCommand() || simulated_ || !accessible_) return true;
  return SendCommand(Text("CS%d,%d\r", SubAddress(), value));
}

bool CCmdServoCan::ReadServo(int what, int& value) {
  if (!accessible_) return false;
  if (simulated_) {
    value = what == 1 ? lastCommanded_ : 0;
    return true;
  }
  const std::string command = Text("Cs%d,%d\r", SubAddress(), what);
  std::string answer;
  if (!QueryCommand(command, answer)) {
    ReportError("No answer from: " + command.substr(0, command.size() - 1));
    SetLastErrorCode(eErrorCodeNoAnswer);
    return false;
  }
  value = int(AnswerToLong(answer));
  return true;
}

bool CCmdServoCan::BitQuery(const std::string& command, int bit, bool& set) {
  std::string answer;
  if (!Interface()->SendCmdWait4Answer(command, answer)) return false;
  set = (AnswerToLong(answer) >> bit) & 1;
  return true;
}

bool CCmdServoCan::IsBusy() {
  if (simulated_ || !accessible_) return false;
  std::lock_guard<std::mutex> guard(busyLock_);
  bool busy = false;
  switch (type_) {
    case kStand: BitQuery("Sb2\r", SubAddress() - 1, busy); break;
    case kKqv:
    case kTolmarin: BitQuery(Text("Cc%d,%d\r", SubAddress() / 8, 1), SubAddress() % 8, busy); break;
    default: ReportError("ServoTyp unknown"); return false;
  }
  return busy;
}

bool CCmdServoCan::IsChanged() {
  if (simulated_ || !accessible_) return false;
  switch (type_) {
    case kStand: {
      std::string answer;
      if (!Interface()->SendCmdWait4Answer("Sb4\r", answer)) return false;
      std::lock_guard<std::mutex> guard(g_changeLock);
      const int seen = int(AnswerToLong(answer)) & 15;
      const int bit = 1 << (SubAddress() - 1);
      int& shared = SharedChangeBits();
      const bool changed = (bit & (shared | seen)) != 0;
      shared = (shared | seen) & ~bit;
      return changed;
    }
    case kKqv: {
      int value = 0;
      if (!ReadServo(1, value)) return false;
      const bool changed = value != lastRead_;
      lastRead_ = value;
      return changed;
    }
    case kTolmarin: {
      bool changed = false;
      BitQuery(Text("Cc%d,%d\r", SubAddress() / 8, 2), SubAddress() % 8, changed);
      return changed;
    }
    default: ReportError("ServoTyp unknown"); return false;
  }
}

bool CCmdServoCan::Reset() {
  if (!accessible_ || simulated_) return true;
  const bool sent = SendCommand(Text("CI%d,%d\r", SubAddress(), 5));
  Sleep(3000);
  const bool second = SendCommand(Text("CI%d,%d\r", SubAddress(), 6));
  const uint64_t start = platform::NowMs();
  while (IsBusy()) {
    if (platform::NowMs() - start > 5000) {
      ReportError("Timeout during reset");
      return false;
    }
    Sleep(50);
  }
  return sent && second;
}

}  // namespace yrel::hardware
