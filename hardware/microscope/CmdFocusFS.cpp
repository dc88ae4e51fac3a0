#include "hardware/microscope/CmdFocusFS.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace yrel::hardware {

BOOL CCmdFocusFS::Init() {
  BOOL done = FALSE;
  if (!BeginInit(done)) return done;
  std::string answer;
  SetAccessible(Query("#1?Z", answer) && !answer.empty());
  return Accessible() ? TRUE : FALSE;
}

bool CCmdFocusFS::AskLink(const std::string& command, std::string& answer, const char* operation) {
  if (!Accessible()) return false;
  if (Query(command, answer)) return true;
  ReportError(operation);
  return false;
}

bool CCmdFocusFS::GetMode(short& value, int reg) {
  value = 0;
  std::string answer;
  if (!AskLink("#1?Z", answer, "GetMode")) return false;
  if (answer.empty()) return true;
  if (reg == 0) {
    value = 1;
  } else if (reg == 1) {
    if (answer.find('M') != std::string::npos) value |= 1;
    const size_t e = answer.find('E');
    if (e != std::string::npos && e + 1 < answer.size()) {
      if (answer[e + 1] == '+') value |= 2;
      if (answer[e + 1] == '-') value |= 4;
    }
  }
  return true;
}

bool CCmdFocusFS::ParsePosition(const std::string& answer, double& steps) {
  const size_t p = answer.find('P');
  if (p == std::string::npos) return false;
  const std::string text = answer.substr(p + 1);
  const size_t point = text.find('.');
  if (point == std::string::npos || text.size() < point + 3) return false;
  char* end = nullptr;
  const long whole = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + point) return false;
  // The two last digits, kept alive while strtol's end pointer is read.
  const std::string digits = text.substr(text.size() - 2);
  const long fraction = std::strtol(digits.c_str(), &end, 10);
  if (*end != 0) return false;
  steps = -double(whole * 50 + fraction);
  return true;
}

bool CCmdFocusFS::GetFoc(double& steps) {
  std::string answer;
  if (!AskLink("#1?P", answer, "GetFoc")) return false;
  if (ParsePosition(answer, steps)) return true;
  ReportError("GetFoc");
  return false;
}

bool CCmdFocusFS::SetFoc(double steps) {
  if (!Accessible() || steps != 0) return false;
  if (Send("#1!@S")) return true;
  ReportError("SetFoc");
  return false;
}

std::string CCmdFocusFS::MoveText(double steps) {
  const long m = -std::lround(steps);
  const long whole = long(std::floor(double(m) / 50));
  const long fraction = m - 50 * whole;
  char text[48];
  std::snprintf(text, sizeof text, "#1!GF%+06ld.%02ld", whole, fraction);
  return text;
}

bool CCmdFocusFS::MoveFoc(double steps) {
  if (!Accessible()) return false;
  if (Send(MoveText(steps))) return true;
  ReportError("MoveFoc");
  return false;
}

bool CCmdFocusFS::GetFocWorkPos(short& value) {
  value = 1;
  return true;
}

bool CCmdFocusFS::ReadTrapezFlag(unsigned char& flag) {
  flag = 0;
  return true;
}

bool CCmdFocusFS::GetValue(long& value) {
  double steps = 0;
  if (!GetFoc(steps)) return false;
  value = long(steps);
  return true;
}

bool CCmdFocusFS::SetValue(long value) { return MoveFoc(double(value)); }

}  // namespace yrel::hardware
