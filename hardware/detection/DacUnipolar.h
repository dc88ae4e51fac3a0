#pragma once
// CDACUnipolar (kind "unipolar"): a DAC that sets a control voltage. Values
// map to volts through the resolution, the reference and a linear
// calibration (volts = value * volts per step * a1 + a0), are clamped to the
// input range and the write limits, and only a changed value is sent (a
// DigiPot correction DAC, named "...Corr...", sends every value). It owns
// its command object (made at Init, dropped at Reboot).
#include <memory>

#include "hardware/detection/CmdDac.h"
#include "hardware/detection/DacOle.h"

namespace yrel::hardware {

class CDACUnipolar : public CDACOle {
 public:
  static constexpr int kNothingSent = 10'000'000;

  explicit CDACUnipolar(std::string className = "CDACUnipolar");
  ~CDACUnipolar() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  double ReadVoltage() override { return voltage_; }
  bool WriteVoltage(double volts) override;
  double ReadMaxVoltage() override { return maxVoltage_; }
  double ReadMinVoltage() override { return minVoltage_; }
  int ReadMaxValue() override { return maxInput_; }
  int ReadMinValue() override { return minInput_; }
  bool ValueOut(int value) override;
  int ReadValue() override { return current_; }
  bool RebootDevice() override;
  int CalcValueFromVoltage(double volts) override;
  double CalcVoltageFromValue(int value) override;
  bool SetTable(int table, bool activate) override;
  bool SetTableInterpolate(int table, int percent) override;
  CCmdDAC* CommandObject() override { return command_.get(); }

  double UpperLimit() const override { return upper_; }
  double LowerLimit() const override { return lower_; }
  void SetUpperLimit(double volts) override { upper_ = volts; }
  void SetLowerLimit(double volts) override { lower_ = volts; }
  std::string KindText() const override { return "DAC"; }
  bool WriteCurrentVoltageToDb() override;

  bool IsCorrection() const { return correction_; }
  double VoltsPerStep() const { return voltsPerStep_; }
  int LastValueSent() const { return lastSent_; }

  // "0x1F" hexadecimal, "12" decimal (under 3 characters), "101" binary;
  // blanks do not count.
  static int ParseSubAddress(const std::string& text);
  // The process-wide DigiPot cache back to "nothing selected".
  static void ForgetDigiPotTables();

 protected:
  void SetCurrent(int value) { current_ = value; }

 private:
  double voltage_ = 0;  // volts
  int commandCode_ = 0, channel_ = 0;
  int resolution_ = 0;  // bits
  double voltsPerStep_ = 0;
  double a0_ = 0, a1_ = 0;
  double lower_ = 0, upper_ = 0;  // volts
  std::unique_ptr<CCmdDAC> command_;
  int current_ = 0, lastSent_ = kNothingSent;
  double reference_ = 0;  // volts
  double maxVoltage_ = 0, minVoltage_ = 0;
  int maxInput_ = 0, minInput_ = 0;
  int fullScale_ = 0;
  int group_ = 0;
  bool correction_ = false;
  bool constructed_ = false;
};

}  // namespace yrel::hardware
