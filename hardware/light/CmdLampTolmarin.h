#pragma once
// CCmdLampTolmarin (kind "LampTolmarin"): the halogen lamp of the Tolmarin
// stand: its value through "Cv9", no remote status on the bus, status
// writes straight to the node, and an 11-point intensity table over the
// output voltage range instead of curves.
#include "hardware/light/CmdLampHalogen.h"

namespace yrel::hardware {

class CCmdLampTolmarin : public CCmdLampHalogen {
 public:
  explicit CCmdLampTolmarin(bool simulated) : CCmdLampHalogen(simulated, "CCmdLampTolmarin") {}

  bool GetLampValue(long& value) override;
  double VoltageToIntensity(double voltage) override;
  double IntensityToVoltage(double percent) override;
  bool CanRemote() const override { return false; }

 protected:
  bool RemoteStatusOnBus() const override { return false; }
  bool StatusWritesDirect() const override { return true; }
};

}  // namespace yrel::hardware
