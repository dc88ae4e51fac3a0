#pragma once
// CHVSupply (kind "HVModule1"): a high-voltage supply set through its DAC
// (column "Control Voltage"): output volts = DAC volts * a1 + a0, clamped
// to the supply's range. Connected only while its DAC is.
#include "hardware/detection/HvSupplyOle.h"

namespace yrel::hardware {

class CHVSupply : public CHVSupplyOle {
 public:
  CHVSupply() : CHVSupplyOle("CHVSupply") {}

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  double ReadVoltage() override { return output_; }
  bool WriteVoltage(double volts) override;
  double ReadMaxVoltage() override { return maximum_; }
  double ReadMinVoltage() override { return minimum_; }
  CDACOle* GetDac() override { return dac_; }
  double InputToOutputVoltage(double dacVolts) override { return dacVolts * a1_ + a0_; }
  // (volts - a0) / a1; 0 when a1 is 0.
  double OutputToInputVoltage(double volts) const;

 private:
  double output_ = 0;  // volts
  CDACOle* dac_ = nullptr;
  double maximum_ = 0, minimum_ = 0;  // volts
  double a0_ = 0, a1_ = 0;
};

}  // namespace yrel::hardware
