#pragma once
// CCmdAAMODnC: the multi-channel AA.MOD RF driver (up to six lines); a line
// is selected before its settings.
#include "hardware/light/CmdAAMOD1C.h"

namespace yrel::hardware {

class CCmdAAMODnC : public CCmdAAMOD1C {
 public:
  explicit CCmdAAMODnC(bool simulated = false) : CCmdAAMOD1C(simulated, "CCmdAAMODnC") {}

  bool SelectLine(int line) override;
  // Reads lines until the sixth.
  void ParseStatus(const std::string& text) override;
  double ReadLineFrequency(int line) override { return line >= 1 && line <= kLines ? LineFrequency(line) : 0.0; }
  int ReadLinePower(int line) override { return line >= 1 && line <= kLines ? LinePower(line) : 0; }
};

}  // namespace yrel::hardware
