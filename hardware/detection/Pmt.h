#pragma once
// CPmt: a point detector (kinds "Diode", "PMT Side On", "ZOV32") fed by a
// high-voltage supply (column "Control Gain"). Gain follows the voltage by
// a power law, gain = (volts / calibration gain) ^ alpha; a change of
// voltage takes a settle time from PmtSettleTimes, interpolated while a
// ramp is still running. Switched off, it keeps its voltage and gain and
// holds the supply at 0 V. A monitor diode has no supply and gain 1.
// Apartment thread; the settle model reads the platform's tick count.
#include <vector>

#include "hardware/detection/PhotoDetectorOle.h"

namespace yrel::hardware {

class CHVSupplyOle;

class CPmt : public CPhotoDetectorOle {
 public:
  CPmt();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void SetKind(long code, std::string text) {
    kindCode_ = code;
    kindText_ = std::move(text);
  }
  std::string KindText() const override { return kindText_; }

  double ReadVoltage() override { return voltage_; }
  bool WriteVoltage(double volts) override;
  double ReadMaxVoltage() override { return maxVoltage_; }
  double ReadMinVoltage() override { return minVoltage_; }
  double ReadGain() override { return gain_; }
  bool WriteGain(double gain) override;
  bool SwitchOn(bool on) override;
  bool IsOn() override { return on_; }
  double ReadMinGain() override;
  double ReadMaxGain() override;
  bool IsBusy() override { return GetRemainingSettleTime() > 0; }
  double UpdateGain() override;
  int ReadInputChannelNo() override { return inputChannel_; }
  bool IsMonitorDiode() override { return type_ == eTypeMonitor; }
  bool IsTransmissionPmt() override { return type_ == eTypeTransmission; }
  bool IsExtPmt() override { return type_ == eTypeExt; }
  bool IsNDDPmt() override { return type_ == eTypeNDD; }
  bool IsZOVPmt() override { return type_ == eTypeZOV; }
  double TranslateVolatageToGain(double volts) override;
  double TranslateGainToVolatage(double gain) override;
  int _PmtOutputChannels() override { return outputChannels_; }
  double _PmtSpectralBandwidth() override { return bandwidth_; }
  double TransmissionFactorForFilter(double wavelength, const std::string& filter, long range) override;

  void WaitWhileSettling();
  int GetRemainingSettleTime();
  int DetectorType() const { return type_; }

  // The range of a transmission query as one number: low * 65536 + high
  // (nanometres); 0 is no range.
  static long PackRange(long low, long high) { return low * 65536 + (high & 0xFFFF); }
  // 0 when both bounds are set and the wavelength lies outside, else 1.
  static double CheckWavelengthRange(double wavelength, long low, long high);
  // Pairs (transmission, wavelength) from the lowest wavelength in steps
  // of a hundredth of the span, each where the transmission changes, at
  // most 10; a step of 0 or less gives the first pair alone.
  std::vector<double> TransmissionVector(long minWavelength, long maxWavelength, const std::string (&filters)[5],
                                         long range);

 private:
  int GetSettleTime() const;
  void StartSettleChange(double volts);
  void CheckInputChannel();

  double gain_ = 0;
  CHVSupplyOle* supply_ = nullptr;
  std::string supplyName_;
  int inputChannel_ = 0;
  bool on_ = false;
  double maxVoltage_ = 0, minVoltage_ = 0;  // volts
  double voltage_ = 0;                      // volts
  double calibrationGain_ = 0, alpha_ = 0;
  int outputChannels_ = 1;
  double bandwidth_ = 1000.0;
  double rampStart_ = 0, rampTarget_ = 0;  // volts
  unsigned long changeTick_ = 0;           // milliseconds
  bool falling_ = true;
  int type_ = eTypeInt;
  long kindCode_ = 0;
  std::string kindText_;
};

}  // namespace yrel::hardware
