#pragma once
// CAttenuatorChannel (kind "AOTF.nC", 534): one AOTF channel. It writes the
// channel's DAC value per track into the electronics unit (which can ramp
// it from section to section of a stack), enables the channel per track,
// switches constant illumination and the modulator's blanking, and tunes
// its RF driver for a tunable laser. The DAC turns volts into values; the
// curve or the polynomials turn attenuation (percent) into volts.
#include <array>
#include <string>

#include "hardware/light/AttenuatorChannelOle.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CDACOle;
class CAOMColl;
class CLaserColl;

class CAttenuatorChannel : public CAttenuatorChannelOle {
 public:
  CAttenuatorChannel();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool WriteAttenuation(int track, double percent, double increment, int steps) override;
  bool WriteAttenuationWithIncr(int track, double percent, double increment, double reference) override;
  bool SetOnOff(int track, bool on) override;
  bool IsOn(int track) override { return IsOnTrack(track); }
  bool IsOn() override;
  bool IsOnTrack(int track) override;
  double ReadVoltage() override { return lastVoltage_; }
  bool WriteVoltage(int track, double value, double increment) override;
  bool SetAOTFMode(int mode) override;
  int GetAOTFMode() override { return mode_; }
  bool SetAOTFBlanking(bool on) override;
  std::string ReadWaveLengthColor() override { return colour_; }
  double MaxValue() override;
  double UpdateAttenuation() override;
  // An AOTF channel takes a new value at once: it is never busy (the
  // shared base would report a missing override each time the lines are
  // asked whether any is busy).
  bool IsBusy() override { return false; }
  bool Reboot() override;
  bool _StoreAOMData() override;
  int GetMinWavelength() override;
  int GetMaxWavelength() override;
  bool _TuneWavelength(int nanometres) override;
  bool StorePowerInDB(double dBm) override;
  int lGetAOMNo() override;
  int GetDummyWavelength() override { return dummyWavelength_; }
  void SetDummyWavelength(int nanometres) override { dummyWavelength_ = nanometres; }

  // Control volts of an attenuation and back.
  double VoltageFor(double percent);
  double AttenuationFor(double volts);
  int LastDacValue(int track) const { return track >= 0 && track < kTracks ? lastDac_[size_t(track)] : -1; }
  bool LastOnState() const { return lastOn_; }
  long TrackCount() const { return tracks_; }

 private:
  CDACOle* Dac();
  // The ramp sections (increment s per section) that a start at a lies
  // below the minimum (l) or above the maximum (m).
  void SectionsOutside(double a, double s, double& l, double& m) const;
  CLaserColl* Laser();

  CComPtr<IYrelDsp> dsp_;
  CDACOle* dac_ = nullptr;
  CAOMColl* blanking_ = nullptr;
  std::string onOffControl_;
  double lastVoltage_ = 0;  // volts
  bool lastOn_ = false;
  int mode_ = -1;
  std::array<bool, kTracks> on_{};
  std::array<int, kTracks> lastDac_;
  std::string laserName_;
  CLaserColl* laser_ = nullptr;
  std::string blankingName_;
  long tracks_ = 0;
  int dummyWavelength_ = 0;  // nanometres
};

}  // namespace yrel::hardware
