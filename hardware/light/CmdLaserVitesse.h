#pragma once
// CCmdLaserVitesse: the Vitesse XT tunable pulsed laser on a serial port
// (carriage-return answers). It comes up through a start sequence (echo and
// prompt off, key switch, light loop, mode lock, stepper homing) and is
// left with echo and prompt on and its light off when it goes. Busy while
// its pump power has not reached the target. Exchanges nothing while
// simulated.
#include <vector>

#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserVitesse : public CCmdLaser {
 public:
  explicit CCmdLaserVitesse(bool simulated = false);
  ~CCmdLaserVitesse() override;

  bool IsHwAccessible() override;
  bool LaserOn() override;
  bool LaserOff() override;
  bool LaserGetState(int& state) override;
  bool ReadPowermW(double& milliwatts) override;
  bool SetPowermW(double milliwatts) override;
  bool ReadBandwidth(double& bandwidth) override;
  bool ReadWavelength(int& nanometres) override;
  bool SetWavelength(int nanometres) override;
  bool ReadPumpPowerW(double& watts) override;
  bool SetPumpPowerW(double watts, bool remember) override;
  bool ReadHours(int& hours) override;
  bool ReadErrorCodes(int& codes) override;
  bool IsBusy() override;
  bool SwitchVitesseLigthLoop(int on) override;
  bool StepperHome() override;
  std::string GetStatusText(std::string& text, long& code) override;

  bool CanReadWavelength() override { return true; }
  bool IsWavelengthChangeable() override { return true; }
  bool IsPowerReadable() override { return true; }
  bool IsPowerChangeablemW() override { return true; }
  bool IsPumpPowerReadable() override { return true; }
  bool IsPumpPowerChangeable() override { return true; }
  bool HasHoursCounter() override { return true; }
  bool IsBandwidthReadable() override { return true; }

  double TargetPumpPower() const { return target_; }
  double RememberedPumpPower() const { return remembered_; }

 private:
  // A carriage-return query; nothing is exchanged while simulated.
  bool Query(const std::string& command, std::string& answer);
  bool Query(const std::string& command) {
    std::string answer;
    return Query(command, answer);
  }
  bool ReadNumber(const std::string& command, double& value);
  // Reports every pending code until 0 (or the same code twice in a row).
  void ReadAllErrorCodes();

  std::vector<int> pending_;
  double target_ = 0, remembered_ = 0;  // watts
  int lightLoop_ = 0;
};

}  // namespace yrel::hardware
