#pragma once
// CCmdLaserHeNe: a laser switched by its mains switch alone. With a laser
// module of the Kaltor kind, or as a dummy command, only the state changes.
#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserHeNe : public CCmdLaser {
 public:
  explicit CCmdLaserHeNe(bool simulated = false, std::string className = "CCmdLaserHeNe")
      : CCmdLaser(simulated, std::move(className)) {}

  // Connected when a mains switch reads "connected".
  bool IsHwAccessible() override;
  bool PowerOn() override;
  bool PowerOff() override;
  bool LaserOn() override { return PowerOn(); }
  bool LaserOff() override { return PowerOff(); }
  bool LaserGetState(int& state) override;
  bool IsMaxPowerReadable() override { return true; }

 protected:
  bool NotCarriedOut() const { return IsKaltorLaserModule() || IsDummyCommand(); }
};

}  // namespace yrel::hardware
