#pragma once
// CCmdLaserYAG: a diode-pumped solid-state laser speaking ASCII commands
// over a serial port; queries are answered with a carriage-return
// terminated line. Its power is a value of 0 to 2000 ("P"); what it puts
// out is the sum of its two heads ("W1?", "W2?"), and so is its current.
#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserYAG : public CCmdLaser {
 public:
  explicit CCmdLaserYAG(bool simulated = false) : CCmdLaser(simulated, "CCmdLaserYAG") {}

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

  static int ValueOfPercent(int percent) { return percent * 2000 / 100; }
  static int PercentOfValue(int value) { return value * 100 / 2000; }

 private:
  // 100 ms after the last exchange, sends and frees the line.
  bool Command(const std::string& command);
  // The send's result; the caller tests the answer for "Error".
  bool Query(const std::string& command, std::string& answer);
  // A query's answer as a number times 1000; false (and the report) for a
  // failed query or an "Error" answer.
  bool ReadThousandths(const std::string& command, double& value);
  bool Switch(const std::string& command, int state);
};

}  // namespace yrel::hardware
