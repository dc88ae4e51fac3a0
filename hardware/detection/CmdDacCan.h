#pragma once
// CCmdDACCan: a converter on a CAN node. "CV<sub>,<value>" sets it,
// "Cv<sub>" reads it (decimal, or hexadecimal for the spectral register);
// special commands (the DigiPot tables) go out only while enabled.
#include "hardware/detection/CmdDac.h"

namespace yrel::hardware {

class CCmdDACCan : public CCmdDAC {
 public:
  CCmdDACCan() : CCmdDAC("CCmdDACCan") {}
  void SetSpecialCmdEnable(bool enable) override { StoreSpecialEnable(enable); }
  bool SetValue(int value) override;
  bool GetValue(int& value) override;
  bool GetValueHex(int& value) override;
  bool SendSpecialCmd(const std::string& text) override;

 private:
  bool Read(int& value, bool hex);
};

}  // namespace yrel::hardware
