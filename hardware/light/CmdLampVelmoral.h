#pragma once
// CCmdLampVelmoral (kind "LampVelmoral"): the Velmoral stand's halogen
// lamp: its status lives in this object only and is never sent, so it is
// always reachable; switching it off sets its value to 0. Curves of its own.
#include "hardware/light/CmdLampHalogen.h"

namespace yrel::hardware {

class CCmdLampVelmoral : public CCmdLampHalogen {
 public:
  explicit CCmdLampVelmoral(bool simulated);

  bool IsHwAccessible() override;
  bool ReadLampStatus(long& value, long status) override { return ReadSimulatedStatus(value, status); }
  bool WriteLampStatus(long value, long status) override;
  bool CanSwitchOnOff() const override { return false; }
  bool CanRemote() const override { return false; }
  bool Can3200K() const override { return false; }
};

}  // namespace yrel::hardware
