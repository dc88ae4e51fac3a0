#pragma once
// CCmdLaserFiber: a fibre laser switched through the two low bits of the
// digital port "REG360" (bits 0 and 1 on: lasing; bit 0 alone: standby).
// Its state is decoded from the register value last read or written.
#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserFiber : public CCmdLaser {
 public:
  explicit CCmdLaserFiber(bool simulated = false);

  bool IsHwAccessible() override;
  bool LaserOn() override;
  bool LaserOff() override;
  bool LaserStandby() override;
  bool LaserContinue() override { return LaserOn(); }
  bool LaserGetState(int& state) override;
  bool IsStandbyPossible() override { return true; }

  long RegisterValue() const { return value_; }

 private:
  // Reads the register, applies keep-mask and set bits, writes it back.
  bool Write(long keep, long set, int state);

  long value_ = 0;
};

}  // namespace yrel::hardware
