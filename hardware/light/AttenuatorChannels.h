#pragma once
// CAttenuatorChannels: what every attenuator channel of "Ketra Attenuator
// Channels" shares: the laser line it carries (nm), the attenuation per
// track and its limits (percent), the calibration polynomials, its RF
// driver, and the database work by channel number (the lines a channel can
// carry, switching a switchable channel to another line, storing a tuned
// wavelength). The kinds (AOTF, filter wheel, servo) supply the operations
// whose base reports the missing override. Made on the booting thread,
// called by the laser lines, the RF drivers and clients on their threads.
#include <array>
#include <string>
#include <vector>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CAOMDriverColl;

class CAttenuatorChannels : public CKqvObject {
 public:
  static constexpr int kTracks = 8;
  static constexpr int kCoefficients = 11;
  static constexpr long kAotfKind = 534, kFilterwheelKind = 507, kServoKind = 512;

  explicit CAttenuatorChannels(std::string className = "CAttenuatorChannels");

  virtual double GetCoefficient(int set, int index);
  virtual bool SetCoefficient(int set, int index, double value);
  virtual bool WriteAttenuation(int track, double percent, double increment, int steps);
  virtual double ReadAttenuation() { return attenuation_[0]; }
  virtual double GetMaxAttenuation() { return maxAttenuation_; }
  virtual double GetMinAttenuation() { return minAttenuation_; }
  virtual int GetWavelength() { return wavelength_; }
  virtual bool SetOnOff(int track, bool on);
  virtual bool IsOn(int track);
  virtual bool IsOn();
  virtual bool IsOnTrack(int track);
  virtual double ReadVoltage();
  virtual bool WriteVoltage(int track, double value, double increment);
  virtual bool SetAOTFMode(int mode);
  virtual int GetAOTFMode();
  virtual bool SetAOTFBlanking(bool on);
  virtual std::string ReadWaveLengthColor();
  virtual double ReadPosition();
  virtual bool WritePosition(int track, double position);
  virtual double MaxValue();
  virtual void AfterCalibration() {}
  virtual double UpdateAttenuation();
  bool IsBusy() override;
  virtual bool Reboot();
  virtual bool _StoreAOMData();
  virtual std::string GetKindOfWavelengthChange() { return wavelengthChange_; }
  virtual int GetMinWavelength() { return wavelength_; }
  virtual int GetMaxWavelength() { return wavelength_; }
  virtual bool IsTunable() { return wavelengthChange_ == "tunable"; }
  virtual bool _TuneWavelength(int nanometres);
  virtual bool StorePowerInDB(double dBm);
  virtual bool WriteAttenuationWithIncr(int track, double percent, double increment, double reference);
  virtual void UpdateCalibrationWavelength();
  virtual int lGetAOMNo();
  virtual int GetDummyWavelength();
  virtual void SetDummyWavelength(int nanometres);
  virtual bool IsLineCalibrated();

  // The database by channel number.
  int WavelengthFromChannelIndex(int channel, int index);
  int WavelengthsPerChannel(int channel);
  std::string GetChannelKind(int channel);
  bool SwitchWavelength(int newWavelength);
  void SetWavelength(int nanometres, bool store);
  int FindDummyWavelength(int channel);
  // _StoreAOMData of every channel; the last result (TRUE with none).
  static bool StoreAllAOMData();

  long ChannelNumber() const { return channel_; }
  bool Accessible() const { return accessible_; }
  bool ForFcs() const { return fcs_; }
  double Frequency() const { return frequency_; }  // MHz
  double Power() const { return power_; }          // dBm
  void SetPower(double dBm) { power_ = dBm; }
  double TrackAttenuation(int track) const {
    return track >= 0 && track < kTracks ? attenuation_[size_t(track)] : 0.0;
  }
  // The polynomials of the calibration: control from attenuation (b) and
  // attenuation from control (a).
  double ControlFromPolynomial(double percent) const;
  double AttenuationFromPolynomial(double control) const;
  double Clamp(double percent) const;

 protected:
  // The columns every kind reads, after the name and status.
  void ReadSharedFields(const DeviceRecord& record, bool coefficients);
  // The table name back to the channels' table after a request elsewhere.
  void BackToChannels();
  void SetTrackAttenuation(int track, double percent) {
    if (track >= 0 && track < kTracks) attenuation_[size_t(track)] = Clamp(percent);
  }
  CAOMDriverColl* Driver();

  int wavelength_ = 0;  // nanometres
  std::array<double, kTracks> attenuation_{};
  double maxAttenuation_ = 100.0, minAttenuation_ = 0.0;  // percent
  long channel_ = 0;
  bool accessible_ = false;
  std::string attenuationControl_;
  std::string colour_;
  std::string driverName_;
  CAOMDriverColl* driver_ = nullptr;
  std::array<double, kCoefficients> a_{}, b_{};
  double frequency_ = 0;  // MHz
  double power_ = 0;      // dBm
  std::string wavelengthChange_;
  bool fcs_ = true;
};

}  // namespace yrel::hardware
