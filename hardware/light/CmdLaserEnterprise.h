#pragma once
// CCmdLaserEnterprise: a continuous laser speaking ASCII queries over a
// serial port, each answered with a line-feed terminated line. Its power is
// a 12-bit value ("DA=", "?DA"); its state comes from "?MO" and "?LA".
#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserEnterprise : public CCmdLaser {
 public:
  explicit CCmdLaserEnterprise(bool simulated = false) : CCmdLaser(simulated, "CCmdLaserEnterprise") {}

  // Clears the error code and checks the version (asked twice at most).
  bool IsHwAccessible() override;
  bool LaserOn() override;
  bool LaserOff() override;
  bool LaserStandby() override;
  bool LaserContinue() override;
  bool LaserSetPowerPerc(int percent) override;
  bool LaserReadPowerPerc(int& percent) override;
  bool LaserGetState(int& state) override;
  bool ReadTubeCurrent(double& amperes) override;

  bool IsPowerPercReadable() override { return true; }
  bool IsPowerPercChangeable() override { return true; }
  bool IsCurrentReadable() override { return true; }
  bool IsStandbyPossible() override { return true; }
  bool IsMaxPowerReadable() override { return true; }

  // 12-bit power value of a percentage and back (integer arithmetic).
  static int ValueOfPercent(int percent) { return percent * 4095 / 100; }
  static int PercentOfValue(int value) { return value * 100 / 4095; }

 private:
  // Sends and reads one line-feed terminated answer; false for a failed
  // send or an "Error" answer.
  bool Query(const std::string& command, std::string& answer);
  // A switching command after the state change.
  bool Switch(const std::string& command);
};

}  // namespace yrel::hardware
