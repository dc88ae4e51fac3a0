#pragma once
// CCmdLaserArgon: a gas laser on a mains switch and a run relay ("REL9"),
// its power set through the analogue output "DAC411" and its tube current
// read through the analogue input "ADCLaser"; the head is identified by the
// status signal named after the laser. An output below 0.3 V while running
// is standby. With a laser module of the Kaltor kind, or as a dummy
// command, only the stored values change.
#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserArgon : public CCmdLaser {
 public:
  explicit CCmdLaserArgon(bool simulated = false) : CCmdLaserArgon(simulated, "CCmdLaserArgon", 1, 2.75) {}

  bool IsHwAccessible() override;
  bool PowerOn() override;
  bool PowerOff() override;
  bool LaserOn() override;
  bool LaserOff() override;
  bool LaserStandby() override;
  bool LaserContinue() override;
  bool LaserSetPowerPerc(int percent) override;
  bool LaserReadPowerPerc(int& percent) override;
  bool LaserGetState(int& state) override;
  bool ReadTubeCurrent(double& amperes) override;

  bool IsPowerPercReadable() override { return PowerOutput() != nullptr; }
  bool IsPowerPercChangeable() override { return PowerOutput() != nullptr; }
  bool IsCurrentReadable() override { return CurrentInput() != nullptr; }
  bool IsStandbyPossible() override { return true; }
  bool IsMaxPowerReadable() override { return true; }
  bool IsOnlyStandbyStart() override { return true; }
  bool HasIgnitionState() override { return true; }
  // Ignited: a tube current above 1 A.
  bool ReadIgnitionState() override;

  // The output value of a percentage and back, through the limit voltage
  // (the special value when it is set).
  int PowerValue(int percent);
  int PercentOfValue(int value);
  double LimitVoltage() const { return limit_; }
  int RunRelayPolarity() const { return polarity_; }

 protected:
  CCmdLaserArgon(bool simulated, std::string className, int polarity, double limitVolts);

 private:
  bool NotCarriedOut() const { return IsKaltorLaserModule() || IsDummyCommand(); }
  // The output value of full power (the limit voltage).
  int FullValue();

  int polarity_;
  double limit_;  // volts
};

}  // namespace yrel::hardware
