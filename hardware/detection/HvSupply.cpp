/*
 * Sets a high voltage by way of a DAC found by name. Init looks the DAC up, so it has to be
 * registered and started before, and the pointer is only borrowed from the DAC list. WriteVoltage
 * clamps, converts to DAC volts and stores what the DAC reports back.
 */
#include "hardware/detection/HvSupply.h"

#include <algorithm>
#include <cmath>

#include "hardware/detection/DacOle.h"

namespace yrel::hardware {
namespace {

constexpr const char* kNotSet = "WriteVoltage() failed! Output Voltage of HV-Supply not set!";

double Real(const DeviceRecord& record, const char* column) {
  double value = 0;
  return record.ReadDouble(column, value) ? value : 0;
}

}  // namespace

BOOL CHVSupply::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Voltage");
  maximum_ = Real(record, "Maximum High Voltage");
  minimum_ = Real(record, "Minimum High Voltage");
  a0_ = Real(record, "a0");
  a1_ = Real(record, "a1");
  // The record is still accepted; OutputToInputVoltage then answers 0 for any voltage.
  if (std::fabs(a1_) < 1e-10) ReportError("a1 must not be 0 !");
  return TRUE;
}

BOOL CHVSupply::Init() {
  dac_ = CDACOle::Devices().Find(InterfaceText());
  if (!dac_) {
    SetState(200);
    return FALSE;
  }
  SetState(201);
  if (StatusText() != dac_->StatusText()) {
    SetState(200);
    return FALSE;
  }
  WriteVoltage(output_);
  return TRUE;
}

double CHVSupply::OutputToInputVoltage(double volts) const {
  return std::fabs(a1_) < 1e-10 ? 0 : (volts - a0_) / a1_;
}

bool CHVSupply::WriteVoltage(double volts) {
  if (!dac_) {
    ReportError(kNotSet);
    return false;
  }
  const double clamped = std::min(std::max(volts, minimum_), maximum_);
  if (!dac_->WriteVoltage(OutputToInputVoltage(clamped))) {
    ReportError(kNotSet);
    return false;
  }
  // The DAC rounds to steps and has limits of its own, so its voltage is read back. With a1 1000,
  // a0 0 and steps of 10/4095 V, 500 V asks for 0.5 V, lands on step 205 and is stored as about
  // 500.6 V.
  output_ = InputToOutputVoltage(dac_->ReadVoltage());
  return true;
}

}  // namespace yrel::hardware
