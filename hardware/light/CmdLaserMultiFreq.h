#pragma once
// CCmdLaserMultiFreq: a tunable laser without remote control. Nothing is
// exchanged with it; its state and wavelength are what it was told.
#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

class CCmdLaserMultiFreq : public CCmdLaser {
 public:
  explicit CCmdLaserMultiFreq(bool simulated = false) : CCmdLaser(simulated, "CCmdLaserMultiFreq") {
    SetLaserState(kNone);
  }

  bool IsHwAccessible() override {
    SetConnected(true);
    if (GetState() == kNone) SetLaserState(kOff);
    return true;
  }
  bool LaserOn() override {
    SetLaserState(kOn);
    return true;
  }
  bool LaserOff() override {
    SetLaserState(kOff);
    return true;
  }
  bool LaserGetState(int& state) override {
    state = GetState();
    return true;
  }
  bool SetWavelength(int nanometres) override {
    SetCurrentWavelength(nanometres);
    return true;
  }
  bool IsWavelengthChangeable() override { return true; }
};

}  // namespace yrel::hardware
