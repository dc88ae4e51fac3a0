#pragma once
// CCmdLampHalogen (kind "Lamp"): a stand's halogen lamp on a CAN node: the
// status numbers through "Ct<n>" and "CT<n>,<v>", the value through "Cv1"
// and "CV1,<v>", built-in curves from voltage to intensity and from the
// control step to the lamp's corrected step. While simulated it keeps the
// status values itself.
#include "hardware/light/CmdLamp.h"

namespace yrel::hardware {

class CCmdLampHalogen : public CCmdLamp {
 public:
  explicit CCmdLampHalogen(bool simulated, std::string className = "CCmdLampHalogen");

  bool IsHwAccessible() override;
  bool ReadLampStatus(long& value, long status) override;
  bool WriteLampStatus(long value, long status) override;
  bool GetLampValue(long& value) override;
  bool SetLampValue(long value) override;
  double VoltageToIntensity(double voltage) override;
  double IntensityToVoltage(double percent) override;
  long OutputCorrection(long minimumStep, long maximumStep) override;
  bool CanSwitchOnOff() const override { return true; }
  bool CanRemote() const override { return true; }
  bool Can3200K() const override { return true; }
  bool CanVoltage() const override { return true; }
  bool CanIntensity() const override { return true; }

 protected:
  // The Tolmarin lamp keeps no remote status on the bus and takes its status
  // writes straight, without the node interval.
  virtual bool RemoteStatusOnBus() const { return true; }
  virtual bool StatusWritesDirect() const { return false; }
  bool ReadSimulatedStatus(long& value, long status) const;
  void WriteSimulatedStatus(long value, long status);
  // The percent of the output range for a voltage.
  double RangePercent(double voltage) const;
};

}  // namespace yrel::hardware
