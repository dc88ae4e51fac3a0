#pragma once
// CADC (kind "ADC"): reads a voltage; it is never written.
#include "hardware/detection/DacUnipolar.h"

namespace yrel::hardware {

class CADC : public CDACUnipolar {
 public:
  CADC() : CDACUnipolar("CADC") {}
  // From a fresh reading, over the voltage and input ranges.
  double ReadVoltage() override;
  bool WriteVoltage(double) override { return false; }
  bool ValueOut(int) override { return false; }
  // Asks the command object; 0 without one.
  int ReadValue() override;
  std::string KindText() const override { return "ADC"; }
  bool IsAdc() const override { return true; }
};

}  // namespace yrel::hardware
