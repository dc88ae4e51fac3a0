#pragma once
// CAttenuatorServo (kind "Servo", 512): a channel attenuated by a
// servo-driven attenuator. A track that is off keeps the servo value it
// would move to; switching it on moves there, switching off moves to the
// off value.
#include <array>
#include <string>

#include "hardware/light/AttenuatorChannelOle.h"

namespace yrel::hardware {

class CServoColl;
class CLaserColl;

class CAttenuatorServo : public CAttenuatorChannelOle {
 public:
  CAttenuatorServo();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool WriteAttenuation(int track, double percent, double increment, int steps) override;
  bool WriteAttenuationWithIncr(int track, double percent, double increment, double reference) override;
  bool SetOnOff(int track, bool on) override;
  bool IsOn(int track) override { return IsOnTrack(track); }
  bool IsOn() override;
  bool IsOnTrack(int track) override { return track >= 0 && track < kTracks && on_[size_t(track)]; }
  double ReadPosition() override;
  bool WritePosition(int track, double position) override;
  double MaxValue() override;
  void AfterCalibration() override;
  double UpdateAttenuation() override;
  bool IsBusy() override;
  bool Reboot() override;
  int GetMinWavelength() override { return wavelength_; }
  int GetMaxWavelength() override { return wavelength_; }
  int lGetAOMNo() override { return 0; }

  // Servo position of an attenuation and back.
  double PositionFor(double percent);
  double AttenuationFor(double position);
  int OffValue() const { return off_; }
  int ServoValue(int track) const { return track >= 0 && track < kTracks ? value_[size_t(track)] : -1; }

 private:
  CServoColl* servo_ = nullptr;
  bool lastOn_ = false;
  std::array<bool, kTracks> on_{};
  std::array<int, kTracks> value_;
  int off_ = 0;
  std::string laserName_;
  CLaserColl* laser_ = nullptr;
  long aomOff_ = 0;
};

}  // namespace yrel::hardware
