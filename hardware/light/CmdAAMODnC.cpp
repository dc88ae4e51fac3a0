#include "hardware/light/CmdAAMODnC.h"

namespace yrel::hardware {

bool CCmdAAMODnC::SelectLine(int line) {
  if (!Accessible() || Simulated()) return true;
  std::string answer;
  if (QueryDriver("x", &answer, '>')) QueryDriver(std::to_string(line) + "\r", &answer, '?');
  return true;
}

void CCmdAAMODnC::ParseStatus(const std::string& text) {
  Parse(text, [](int line) { return line < kLines; });
}

}  // namespace yrel::hardware
