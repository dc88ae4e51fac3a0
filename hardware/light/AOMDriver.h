#pragma once
// CAOMDriver: one RF driver of "Ketra AOM Drivers". It loads its channels
// (the attenuator channel records that name it) and its power calibration
// from the database, reprograms the driver when its stored frequencies
// differ from the database, turns wavelengths into driver frequencies and
// dBm into power steps, and serves a tunable laser on a one-channel
// driver. It owns its command object (made at Init). Made and deleted on
// the booting thread; clients and the attenuator channels call it.
#include <array>
#include <memory>
#include <string>

#include "hardware/light/AOMDriverOle.h"

namespace yrel::hardware {

class CCmdAOMDriver;
class CLaserColl;
class CAttenuatorChannels;

class CAOMDriver : public CAOMDriverOle {
 public:
  static constexpr int kChannels = 6;
  static constexpr int kCalibrationPoints = 63;
  static constexpr long k1CKind = 539, knCKind = 564;

  CAOMDriver();
  ~CAOMDriver() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  bool Reboot() override;
  int lReadPower() override { return power_; }
  double dReadFrequency() override { return frequency_; }
  short iReadPLLState() override { return pll_; }
  double dReadMaxFrequency() override { return minFrequency_; }
  double dReadMinFrequency() override { return maxFrequency_; }
  int lReadMinPower() override { return minPower_; }
  int lReadMaxPower() override { return maxPower_; }
  double dIncFrequency(int direction) override;
  int lIncPower(int direction) override;
  double dWriteFrequency(double megahertz) override;
  int lWritePower(int power) override;
  short iWritePLLState(short state) override;
  bool bStoreAOMData(bool fireEvent) override;
  int lReadLaserWavelength() override { return laserWavelength_; }
  void WriteLaserWavelength(int nanometres) override { laserWavelength_ = nanometres; }
  void StoreLaserWavelength() override;
  int lReadMinWavelength() override { return lowerWavelength_; }
  int lReadMaxWavelength() override { return upperWavelength_; }
  bool StoreFreqInDB(int nm1, double mhz1, int nm2, double mhz2) override;
  bool StorePowerInDB(int power) override;
  bool SwitchWavelength(int channel, double megahertz, double dBm) override;
  std::string GetLaserName() override { return laserName_; }
  int lReadMinWavelengthWithLaser() override;
  int lReadMaxWavelengthWithLaser() override;
  bool RestoreDB(int nm1, double mhz1, int nm2, double mhz2) override;
  bool Synchronize() override;

  // The power calibration: the driver setting of a level (dBm) and back;
  // -1 (-1.0) beyond the last point.
  int PowerFromDbm(double dBm) const;
  double DbmFromPower(int power) const;
  void SetCalibrationPoint(int index, double dBm, int power);

  struct Channel {
    long line = -1;
    double frequency = -1.0;  // MHz
    double power = 0.0;       // dBm
  };
  const Channel& ChannelEntry(int channel) const { return channels_[size_t(channel - 1)]; }
  int LoadedChannels() const { return loaded_; }
  long ChannelCount() const { return channelCount_; }
  bool Modified() const { return modified_; }
  CCmdAOMDriver* Command() const { return command_.get(); }

 private:
  void LoadChannels();
  void LoadPowerTable();
  void FireAomEvent();
  // Writes the four calibration columns of the driver's record in
  // "Calibration AOM Drivers"; false (reported) without exactly one.
  bool WriteCalibration(int lower, int upper, double minimum, double maximum, bool wavelengths);

  std::unique_ptr<CCmdAOMDriver> command_;
  long channelCount_ = 0;
  long resetMs_ = 0;
  int minPower_ = 0, maxPower_ = 0;
  double frequency_ = 0;  // MHz
  int power_ = 23;
  short pll_ = 1;
  int laserWavelength_ = 0;  // nanometres
  std::string laserName_, channelName_;
  CLaserColl* laser_ = nullptr;
  CAttenuatorChannels* channel_ = nullptr;
  std::array<Channel, kChannels> channels_{};
  int loaded_ = 0;
  std::string wavelengthChange_;
  bool modified_ = false;
  std::array<double, kCalibrationPoints> levels_{};  // dBm
  std::array<int, kCalibrationPoints> settings_{};
};

}  // namespace yrel::hardware
