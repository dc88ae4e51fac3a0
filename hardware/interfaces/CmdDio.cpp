#include "hardware/interfaces/CmdDio.h"

#include <cstdint>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/interfaces/DspInterface.h"

namespace yrel::hardware {

bool CCmdDIO::IsHwAccessible() {
  accessible_ = simulated_ || (Interface() && Interface()->StatusText() == MessageText(201));
  return accessible_;
}

bool CCmdDIO::WriteValue(long) { return ReportBaseClassCall("CCmdDIO", "WriteValue"), false; }
bool CCmdDIO::WriteBits(long, long) { return ReportBaseClassCall("CCmdDIO", "WriteBits"), false; }
bool CCmdDIO::ReadValue(long&) { return ReportBaseClassCall("CCmdDIO", "ReadValue"), false; }

bool CCmdDIOCan::WriteValue(long value) {
  if (Skipped()) return true;
  const bool ok = Interface()->SendCmd("CB" + std::to_string(SubAddress()) + "," + std::to_string(value) + "\r");
  if (ok) cached_ = value;
  return ok;
}

bool CCmdDIOCan::WriteBits(long value, long mask) {
  if (Skipped()) return true;
  const long bits = mask & 0xFFFF;
  cached_ = (value & bits) | (cached_ & ~bits);
  return WriteValue(cached_);
}

bool CCmdDIOCan::ReadValue(long& value) {
  if (Skipped()) {
    value = cached_;
    return true;
  }
  std::string answer;
  const bool ok = Interface()->SendCmdWait4Answer("Cb" + std::to_string(SubAddress()) + "\r", answer);
  if (ok) cached_ = AnswerToLong(answer);
  value = cached_;
  return ok;
}

bool CCmdDIOSpect::ReadValue(long& value) {
  if (Skipped() || IsDummyCommand()) {
    value = cached_;
    return true;
  }
  std::string answer;
  const bool ok = Interface()->SendCmdWait4Answer("Cv" + std::to_string(SubAddress()) + "\r", answer);
  if (ok) cached_ = HexAnswerToLong(answer, false);
  value = cached_;
  return ok;
}

bool CCmdDIODsp::WriteValue(long value) {
  if (Skipped()) return true;
  auto* queue = dynamic_cast<CiDsp*>(Interface());
  if (!queue) return false;
  if (PortName() == "REG360") return queue->WriteUserPort(value);
  // 2 to the resolution minus 1 in the register's 32 bits: all ones from 32 bits on.
  const int bits = Resolution();
  const LONG full = bits <= 0 ? 0 : bits >= 32 ? LONG(-1) : LONG(uint32_t((uint64_t(1) << bits) - 1));
  return queue->SendDspCommand({kPortCommand, 0, LONG(Group() * 64 + SubAddress()), LONG(value), full, 0, 0, 0, 0});
}

bool CCmdDIODsp::WriteBits(long value, long mask) {
  if (Skipped()) return true;
  auto* queue = dynamic_cast<CiDsp*>(Interface());
  if (!queue) return false;
  if (PortName() == "REG360") return queue->WriteUserPortMasked(value & 0xFFFF, mask);
  return queue->SendDspCommand(
      {kPortCommand, 0, LONG(Group() * 64 + SubAddress()), LONG(value & 0xFFFF), LONG(mask & 0xFFFF), 0, 0, 0, 0});
}

bool CCmdDIODsp::ReadValue(long& value) {
  if (Skipped()) {
    value = cached_;
    return true;
  }
  auto* queue = dynamic_cast<CiDsp*>(Interface());
  if (PortName() == "REG370") {
    if (queue) queue->GetUserPortIn(&value);
  } else {
    ReportError("Command >ReadValue< not yet implemented!");
  }
  return true;
}

}  // namespace yrel::hardware
