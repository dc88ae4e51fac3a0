#include "hardware/interfaces/CmdParameterCan.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "hardware/core/AnswerNumbers.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/WinPrintf.h"

namespace yrel::hardware {
namespace {

std::atomic<int> g_selected{0};

std::string Command(const char* format, long a, long b) { return platform::WinFormat(format, int(a), int(b)); }

// Sign-extends the low `bits` of value.
long SignExtend(long value, int bits) {
  const unsigned long mask = (1UL << bits) - 1;
  const unsigned long low = static_cast<unsigned long>(value) & mask;
  return (low & (1UL << (bits - 1))) ? long(low) - long(mask) - 1 : long(low);
}

}  // namespace

std::recursive_mutex& CCmdParameterCan::BusLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

int CCmdParameterCan::SelectedSubAddress() { return g_selected; }

CCmdParameterCan::~CCmdParameterCan() {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  if (g_selected != 0 && Interface() && !Skipped()) Send("AX6,255\r");
  g_selected = 0;
}

std::string CCmdParameterCan::HexValueCommand(long value, long digits) {
  std::string text = platform::WinFormat("AX%X\r", unsigned(1UL << (4 * (digits > 0 ? digits - 1 : 0))));
  if (text.size() < 4) return text;
  const size_t width = text.size() - 3;
  std::string hex = platform::WinFormat("%X", unsigned(value));
  if (hex.size() > width) hex = hex.substr(hex.size() - width);
  text.replace(2, width, std::string(width - hex.size(), '0') + hex);
  return text;
}

bool CCmdParameterCan::Send(const std::string& command) {
  lastCommand_ = command;
  return SendCommand(command);
}

bool CCmdParameterCan::Query(std::string& answer) {
  lastCommand_ = "Ax\r";
  answer.clear();
  return QueryCommand(lastCommand_, answer);
}

bool CCmdParameterCan::Select() {
  const int wanted = SubAddress();
  if (wanted == g_selected) return true;
  if (!Send(wanted == 0 ? std::string("AX6,255\r") : Command("AX6,%d\r", wanted, 0))) return false;
  g_selected = wanted;
  return true;
}

bool CCmdParameterCan::Address() { return Send(Command("AX%d,%d\r", 0, block_)) && Send(Command("AX%d,%d\r", 1, number_)); }

long CCmdParameterCan::ReadNumber(const std::string& answer) const {
  return base_ == 16 ? HexAnswerToLong(answer, minimum_ < 0) : AnswerToLong(answer);
}

void CCmdParameterCan::ReportNoAnswer() {
  ReportError("No answer from: " + lastCommand_.substr(0, lastCommand_.find('\r')));
  SetLastErrorCode(eErrorCodeNoAnswer);
}

bool CCmdParameterCan::IsHwAccessible() {
  accessible_ = false;
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  accessible_ = true;
  if (!simulated_ && !ReadValue(probe_)) accessible_ = false;
  return accessible_;
}

bool CCmdParameterCan::ReadValue(long& value) {
  value = 0;
  if (Skipped()) return true;
  if (!Interface()) return ReportErrorCode(211), false;
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  std::string answer;
  if (!Select() || !Address() || !Query(answer)) {
    ReportNoAnswer();
    return false;
  }
  value = ReadNumber(answer);
  return true;
}

bool CCmdParameterCan::WriteValue(long value) {
  if (Skipped()) return true;
  if (!Interface()) return ReportErrorCode(211), false;
  if (value < minimum_) {
    ReportError(platform::WinFormat("Blk: %d, No: %d, lValue too low: %d", int(block_), int(number_), int(value)));
    value = minimum_;
  } else if (value > maximum_) {
    ReportError(platform::WinFormat("Blk: %d, No: %d, lValue too high: %d", int(block_), int(number_), int(value)));
    value = maximum_;
  }
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  const std::string write = base_ == 16 ? HexValueCommand(value, digits_) : Command("AX%d\r", value, 0);
  if (!Select() || !Address() || !Send(write) || !Send(Command("AX%d,%d\r", 1, number_))) return false;
  std::string answer;
  if (!Query(answer)) {
    ReportError("No answer from read");
    return false;
  }
  long read = ReadNumber(answer);
  const size_t characters = answer.size() > 2 ? answer.size() - 2 : 0;
  if (size_t(digits_) < characters) {
    if (digits_ == 4) read = SignExtend(read, 16);
    if (digits_ == 2) read = SignExtend(read, 8);
  }
  if (read != value) {
    ReportError(platform::WinFormat("FWParam Blk: %d, No: %d, Written: %d, Read: %d", int(block_), int(number_),
                                    int(value), int(read)));
    return false;
  }
  return Send(Command("AX%d,%d\r", 3, 3));
}

bool CCmdParameterCan::SetDefaultValue() {
  if (Skipped()) return true;
  if (!Interface()) return ReportErrorCode(211), false;
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  return Select() && Address() && Send(Command("AX%d, %d\r", 4, 4));
}

bool CCmdParameterCan::ReadParts(long& value) {
  std::string high, low;
  if (!Query(high) || !Query(low)) {
    ReportNoAnswer();
    return false;
  }
  const bool isSigned = minimum_ < 0;
  value = HexAnswerToLong(low, isSigned) + HexAnswerToLong(high, isSigned) * 256;
  return true;
}

bool CCmdParameterCan::WriteDoubleHexValue(long value) {
  if (base_ != 16) return false;
  if (Skipped()) return true;
  if (!Interface()) return ReportErrorCode(211), false;
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  const std::string text = HexValueCommand(value, digits_);
  const std::string digits = text.substr(2, text.size() - 3);
  const size_t half = digits.size() / 2;
  if (!Select() || !Address() || !Send("AX" + digits.substr(0, half) + "\r") || !Send("AX" + digits.substr(half) + "\r"))
    return false;
  // What the node holds now must be what was written.
  long read = 0;
  if (!Send(Command("AX%d,%d\r", 1, number_)) || !ReadParts(read)) return false;
  const long written = long(std::strtoul(digits.c_str(), nullptr, 16));
  const unsigned long mask = digits.size() >= 8 ? 0xFFFFFFFFUL : (1UL << (4 * digits.size())) - 1;
  if ((static_cast<unsigned long>(read) & mask) != static_cast<unsigned long>(written)) {
    ReportError(platform::WinFormat("FWParam Blk: %d, No: %d, Written: %d, Read: %d", int(block_), int(number_),
                                    int(written), int(read)));
    return false;
  }
  return Send(Command("AX%d,%d\r", 3, 3));
}

bool CCmdParameterCan::ReadDoubleHexValue(long& value) {
  if (base_ != 16) return false;
  value = 0;
  if (Skipped()) return true;
  if (!Interface()) return ReportErrorCode(211), false;
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  if (!Select() || !Address()) {
    ReportNoAnswer();
    return false;
  }
  return ReadParts(value);
}

}  // namespace yrel::hardware
