#pragma once
// CCmdLaserChameleon: the Chameleon tunable pulsed laser on a serial port
// (carriage-return answers). It opens its shutter to switch on and closes
// it and stops lasing to switch off; it closes the shutter when it goes.
// Busy (state 3) while it tunes; a busy wait lasts 30 s at most.
//
// Exchanges are serialised by the command lock, which a busy wait holds.
#include <mutex>
#include <vector>

#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserChameleon : public CCmdLaser {
 public:
  enum Mode { kModeOff = 0, kModeLocked = 1, kModeContinuous = 2, kModeBusy = 3 };

  explicit CCmdLaserChameleon(bool simulated = false);
  ~CCmdLaserChameleon() override;

  bool IsHwAccessible() override;
  bool IsBusy() override;
  bool LaserOn() override;
  bool LaserOff() override;
  bool LaserStandby() override { return true; }
  bool LaserContinue() override;
  bool LaserGetState(int& state) override;
  bool ReadPowermW(double& milliwatts) override;
  bool ReadWavelength(int& nanometres) override;
  bool SetWavelength(int nanometres) override;
  bool ReadHours(int& hours) override;
  bool ReadErrorCodes(int& codes) override;
  bool Recovery() override;
  std::string GetStatusText(std::string& text, long& code) override;

  bool CanReadWavelength() override { return true; }
  bool IsWavelengthChangeable() override { return true; }
  bool IsPowerReadable() override { return true; }
  bool HasHoursCounter() override { return true; }

  // Off, mode-locked, continuous-wave or busy.
  bool ReadMode(int& mode);
  // The key switch is locked.
  bool ReadKey(bool& locked);
  // The phase lock holds.
  bool ReadLock(bool& locked);
  bool ShutterFlag() const { return shutter_; }
  int SavedWavelength() const { return saved_; }

 private:
  bool Query(const std::string& command, std::string& answer);
  bool Query(const std::string& command) {
    std::string answer;
    return Query(command, answer);
  }
  bool Shutter(bool open);
  // Waits for the tuning to end; true when the laser was not busy.
  bool NotBusyAfterWait();

  std::recursive_mutex lock_;
  std::vector<int> pending_;
  int lastSent_ = -1, saved_ = 0;  // nanometres
  double lastPower_ = 0;           // milliwatts
  int lastHours_ = 0;
  bool shutter_ = false;
};

}  // namespace yrel::hardware
