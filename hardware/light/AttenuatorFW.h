#pragma once
// CAttenuatorFW (kind "Filterwheel", 507): a channel attenuated by the
// neutral filters of a filter wheel; it picks the filter closest to the
// requested transmission.
#include "hardware/light/AttenuatorChannelOle.h"

namespace yrel::hardware {

class CFiltersetsColl;

class CAttenuatorFW : public CAttenuatorChannelOle {
 public:
  CAttenuatorFW();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool WriteAttenuation(int track, double percent, double increment, int steps) override;
  bool SetOnOff(int, bool on) override {
    on_ = on;
    return true;
  }
  bool IsOn() override { return on_; }
  bool IsOn(int) override { return on_; }
  double UpdateAttenuation() override;
  bool IsBusy() override;
  int GetMinWavelength() override { return wavelength_; }
  int GetMaxWavelength() override { return wavelength_; }
  int lGetAOMNo() override { return 0; }

 private:
  CFiltersetsColl* filters_ = nullptr;
  bool on_ = false;
};

}  // namespace yrel::hardware
