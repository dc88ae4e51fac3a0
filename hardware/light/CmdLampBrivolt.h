#pragma once
// CCmdLampBrivolt (kind "Brivolt2"): the arc lamp's power supply: two
// levels with a value each (the light in percent), the active level through
// "Ct20"/"CT20,<l>", the value through "Cv1"/"CV1,<v>" and the hours
// through "Ch20". Voltage and intensity are the same number; it has no
// on/off, remote or colour-temperature status.
#include "hardware/light/CmdLamp.h"

namespace yrel::hardware {

class CCmdLampBrivolt : public CCmdLamp {
 public:
  explicit CCmdLampBrivolt(bool simulated) : CCmdLamp("CCmdLampBrivolt", simulated) {}

  bool IsHwAccessible() override;
  bool GetLampValue(long& value) override;
  bool SetLampValue(long value) override;
  bool ReadActiveLevel(long& level) override;
  bool ActivateLevel(long level) override;
  bool ReadLampHours(long& hours) override;
  double VoltageToIntensity(double voltage) override { return voltage; }
  double IntensityToVoltage(double percent) override { return percent; }
  bool CanSwitchOnOff() const override { return true; }
  bool CanIntensity() const override { return true; }
  bool CanSets() const override { return true; }
  bool CanHours() const override { return true; }

 private:
  long level_ = 1;
  long values_[2] = {50, 50};
};

}  // namespace yrel::hardware
