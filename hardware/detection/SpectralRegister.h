#pragma once
// CSpectralRegister (kind "Spectral Register"): written as a DAC, read back
// as a hexadecimal value.
#include "hardware/detection/DacUnipolar.h"

namespace yrel::hardware {

class CSpectralRegister : public CDACUnipolar {
 public:
  CSpectralRegister() : CDACUnipolar("CSpectralRegister") {}
  int ReadValue() override {
    int value = 0;
    if (CCmdDAC* command = CommandObject()) command->GetValueHex(value);
    SetCurrent(value);
    return value;
  }
  std::string KindText() const override { return "SpectralRegister"; }
  bool IsAdc() const override { return true; }
};

}  // namespace yrel::hardware
