/*
 * Turns register operations of a video switch into short hexadecimal commands. Writes, clears and
 * the latch go through Send, reads through ReadPart; unless the command is a dummy, both refuse
 * until IsHwAccessible has succeeded. The base class versions report the call and return false.
 */
#include "hardware/link/CmdVideoSwitch.h"

#include <cstdio>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

bool CCmdVideoSwitch::WritePart(int, int, uint16_t) { return ReportBaseClassCall("CCmdVideoSwitch", "WritePart"), false; }
bool CCmdVideoSwitch::ReadPart(int, int, uint16_t&) { return ReportBaseClassCall("CCmdVideoSwitch", "ReadPart"), false; }
bool CCmdVideoSwitch::ClearRegister(int) { return ReportBaseClassCall("CCmdVideoSwitch", "ClearRegister"), false; }
bool CCmdVideoSwitch::ClearAllRegister() { return ReportBaseClassCall("CCmdVideoSwitch", "ClearAllRegister"), false; }
bool CCmdVideoSwitch::UpdateAllRegister() {
  return ReportBaseClassCall("CCmdVideoSwitch", "UpdateAllRegister"), false;
}

bool CCmdVideoSwitchCan::IsHwAccessible() {
  // ReadPart refuses while this flag is false, so it is raised for the probe and then replaced by
  // the result.
  accessible_ = true;
  uint16_t value = 0;
  accessible_ = IsDummyCommand() ||
                (Interface() && Interface()->StatusText() == MessageText(201) && ReadPart(0, 1, value));
  return accessible_;
}

bool CCmdVideoSwitchCan::Send(const char* format, int a, int b, int value) {
  if (IsDummyCommand()) return true;
  if (!accessible_) return false;
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, value);
  return SendCommand(text);
}

bool CCmdVideoSwitchCan::WritePart(int track, int word, uint16_t value) {
  // Track and word are cut to one hex digit each: track 2, word 1, value 0x1F gives "CK21001F".
  return Send("CK%1X%1X%04X\r", track & 0xF, word & 0xF, value);
}

bool CCmdVideoSwitchCan::ReadPart(int track, int word, uint16_t& value) {
  value = 0;
  if (IsDummyCommand()) return true;
  if (!accessible_) return false;
  char text[16];
  std::snprintf(text, sizeof text, "Ck%1X%1X\r", track & 0xF, word & 0xF);
  std::string answer;
  const bool ok = QueryCommand(text, answer);
  if (ok) value = uint16_t(HexAnswerToLong(answer, false) & 0xFFFF);
  return ok;
}

bool CCmdVideoSwitchCan::ClearRegister(int track) { return Send("CK%1X%1X%04X\r", track & 0xF, 0, 0); }
bool CCmdVideoSwitchCan::ClearAllRegister() { return Send("CK%1X%1X%04X\r", 8, 0, 0); }

bool CCmdVideoSwitchCan::UpdateAllRegister() {
  if (!Send("CK%1X%1X%04X\r", 0xF, 0, 0)) return false;
  // Send also returns true for a dummy, so it must leave here before the node is asked for errors.
  if (IsDummyCommand()) return true;
  std::string text;
  return CheckNodeError(&text, false, true);
}

}  // namespace yrel::hardware
