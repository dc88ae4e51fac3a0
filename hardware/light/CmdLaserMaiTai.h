#pragma once
// CCmdLaserMaiTai: the Mai Tai tunable pulsed laser on a serial port
// (queries answered with a line feed, commands not answered). It starts
// with its watchdog off and its shutter closed, is switched on at 800 nm
// and tuned back to the saved wavelength once it reads mode-locked, and
// opens its shutter the first time it reads as on. Busy while warming up.
// Simulated or unconnected, it answers from its stored values.
//
// Exchanges are serialised by the command lock, which a busy wait holds.
#include <mutex>

#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserMaiTai : public CCmdLaser {
 public:
  explicit CCmdLaserMaiTai(bool simulated = false);

  bool IsHwAccessible() override;
  bool ReadWarmedup(std::string& text) override;
  bool IsBusy() override;
  bool LaserOn() override;
  bool LaserOff() override;
  bool LaserGetState(int& state) override;
  bool ReadPowermW(double& milliwatts) override;
  bool ReadPumpPowerW(double& watts) override;
  bool ReadWavelength(int& nanometres) override;
  bool SetWavelength(int nanometres) override;
  bool ReadErrorCodes(int& codes) override;
  bool SetPumpPowerW(double watts, bool remember) override;
  std::string GetStatusText(std::string& text, long& code) override;

  bool CanReadWavelength() override { return true; }
  bool IsWavelengthChangeable() override { return true; }
  bool IsPowerReadable() override { return true; }
  bool IsPumpPowerReadable() override { return true; }
  bool IsMaxPowerReadable() override { return true; }

  int SavedWavelength() const { return saved_; }
  bool SwitchOnPending() const { return switchOnPending_; }

 private:
  bool Stored() const { return Simulated() || !Connected(); }
  bool Query(const std::string& command, std::string& answer);
  bool Command(const std::string& command);
  // The answer's integer part.
  static long WholeNumber(const std::string& answer);
  void RestoreWavelength();

  std::recursive_mutex lock_;
  double pump_ = -1.0;  // watts; negative until first set
  int saved_ = 0;       // nanometres
  bool restorePending_ = false, shutterOpened_ = false, switchOnPending_ = false;
};

}  // namespace yrel::hardware
