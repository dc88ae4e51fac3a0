/*
 * Drives a point detector through its high-voltage supply and models how long the voltage needs to
 * settle. ReadFieldsData loads the limits and the gain law, and Init must follow it, because it
 * looks up the supply by the name read there. Gain requests are turned into voltages and pass
 * through WriteVoltage, which clamps them, writes them to the supply if the detector is on and
 * starts a new ramp. The ramp fields are then what IsBusy and WaitWhileSettling depend on.
 */
#include "hardware/detection/Pmt.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "hardware/core/SystemInfo.h"
#include "hardware/detection/DacOle.h"
#include "hardware/detection/HvSupplyOle.h"
#include "hardware/detection/PmtSettleTimes.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

constexpr const char* kNotSet = "WriteVoltage() failed! Output Voltage of HV-Supply not set!";
constexpr size_t kMaxPairs = 10;

std::string Upper(std::string text) {
  // The cast matters: toupper is undefined for a negative char, which letters outside ASCII can
  // be.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The whole text must match after upper-casing: "ndd" gives eTypeNDD, but "NDD " with a trailing
// space falls through to eTypeInt.
int TypeOf(const std::string& text) {
  static const std::pair<const char*, int> types[] = {{"INTERN", eTypeInt},        {"MONITOR", eTypeMonitor},
                                                      {"TRANSMISSION", eTypeTransmission}, {"EXTERN", eTypeExt},
                                                      {"NDD", eTypeNDD},           {"ZOV", eTypeZOV}};
  const std::string upper = Upper(text);
  for (const auto& [name, code] : types)
    if (upper == name) return code;
  return eTypeInt;
}

}  // namespace

// Both ramp ends start at 0 V with falling_ true, so a new detector counts as settling for its
// first 100 ms.
CPmt::CPmt() : CPhotoDetectorOle("CPmt"), changeTick_(GetTickCount()) {}

BOOL CPmt::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Gain");
  supplyName_ = InterfaceText();
  // A column that cannot be read counts as 0, which the checks on calibration gain and alpha below
  // then catch.
  auto real = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  auto integer = [&record](const char* column, long fallback) {
    long value = 0;
    return record.ReadInt(column, value) ? value : fallback;
  };
  maxVoltage_ = real("Maximum Input High Voltage");
  minVoltage_ = real("Minimum Input High Voltage");
  alpha_ = real("Alpha");
  calibrationGain_ = real("Calibration Gain");
  std::string text;
  if (record.ReadText("Next Optical Device", text)) SetBeamPathLink(text);
  if (record.ReadText("Next Electrical Device", text)) SetSignalPathLink(text);
  inputChannel_ = int(integer("Input Channel No", 0));
  type_ = record.ReadText("Detector Type", text) ? TypeOf(text) : eTypeInt;
  outputChannels_ = int(integer("Output Channels", 1));
  double bandwidth = 0;
  if (record.ReadDouble("Spectral Bandwidth", bandwidth)) bandwidth_ = bandwidth;
  // The gain law divides by this value, and its inverse divides by alpha, so neither may stay near
  // 0. With both replaced by 1, gain simply equals the clamped voltage.
  if (calibrationGain_ < 0.0001) {
    ReportError("Calibration Gain is not in DB");
    calibrationGain_ = 1.0;
  }
  if (alpha_ < 0.1) {
    ReportError("Alpha is not in DB");
    alpha_ = 1.0;
  }
  CheckInputChannel();
  return TRUE;
}

// Only reports a mismatch between detector type and channel; loading continues with the channel as
// read. Type combinations without a rule keep fits at true.
void CPmt::CheckInputChannel() {
  const CSystemInfo* system = SystemInformation();
  if (!system) return;
  const int c = inputChannel_;
  bool fits = true;
  if (system->IsZOV()) {
    fits = (type_ == eTypeInt || type_ == eTypeMonitor || type_ == eTypeZOV) ? c == 0 : c <= 4;
  } else if (system->IsKaltor()) {
    if (type_ == eTypeInt) fits = c == 1 || c == 2;
    if (type_ == eTypeTransmission) fits = c == 3;
  } else {
    if (type_ == eTypeInt) fits = c >= 1 && c <= 4;
    if (type_ == eTypeMonitor) fits = c == 8;
    if (type_ == eTypeTransmission) fits = c >= 5;
    if (type_ == eTypeNDD) fits = c >= 5 && c <= 8;
  }
  if (!fits) ReportError("Wrong Input Channel No");
}

BOOL CPmt::Init() {
  if (IsMonitorDiode()) {
    SetState(201);
    return TRUE;
  }
  supply_ = CHVSupplyOle::Devices().Find(supplyName_);
  if (!supply_) {
    SetState(200);
    return FALSE;
  }
  SetState(201);
  // The state must be set before this comparison, since the detector's own text for 201 is what
  // the supply's text has to equal.
  if (StatusText() != supply_->StatusText()) {
    SetState(200);
    return FALSE;
  }
  // Brings the supply to 0 V first; UpdateGain then derives voltage and gain from what the DAC
  // reads back, raised to at least minVoltage_.
  SwitchOn(false);
  UpdateGain();
  return TRUE;
}

// Clamps first, so voltages beyond the limits give the gain at the limit. With calibration gain
// 500 and alpha 7, 1000 V gives (1000 / 500) ^ 7 = 128.
double CPmt::TranslateVolatageToGain(double volts) {
  const double clamped = volts > maxVoltage_ ? maxVoltage_ : volts < minVoltage_ ? minVoltage_ : volts;
  return std::pow(clamped / calibrationGain_, alpha_);
}

double CPmt::TranslateGainToVolatage(double gain) {
  // Avoids dividing by an alpha that is still 0 because no record has been read; ReadFieldsData
  // leaves it at 0.1 or more.
  if (alpha_ < 0.001) return 80.0;
  // The inverse power law: calibration gain 500, alpha 7 and gain 128 give 500 * 128 ^ (1/7) =
  // 1000 V, before the limits apply.
  double volts = calibrationGain_ * std::pow(gain, 1.0 / alpha_);
  if (volts < minVoltage_) volts = minVoltage_;
  if (volts > maxVoltage_) volts = maxVoltage_;
  return volts;
}

bool CPmt::WriteVoltage(double volts) {
  if (IsMonitorDiode()) return true;
  if (!supply_) {
    ReportError(kNotSet);
    return false;
  }
  voltage_ = std::min(std::max(volts, minVoltage_), maxVoltage_);
  // While switched off, only the stored voltage and gain change; SwitchOn(true) sends the stored
  // voltage later.
  if (on_) {
    if (!supply_->WriteVoltage(voltage_)) {
      ReportError(kNotSet);
      return false;
    }
    // The supply's answer replaces the request, so that ramp and gain follow the voltage it
    // reports.
    voltage_ = supply_->ReadVoltage();
    StartSettleChange(voltage_);
  }
  gain_ = TranslateVolatageToGain(voltage_);
  return true;
}

bool CPmt::WriteGain(double gain) {
  if (IsMonitorDiode()) return true;
  return WriteVoltage(TranslateGainToVolatage(gain));
}

bool CPmt::SwitchOn(bool on) {
  if (IsMonitorDiode()) return true;
  if (!supply_) return false;
  bool ok = false;
  if (on) {
    ok = supply_->WriteVoltage(voltage_);
    voltage_ = supply_->ReadVoltage();
    StartSettleChange(voltage_);
    gain_ = TranslateVolatageToGain(voltage_);
  } else {
    // voltage_ and gain_ are left alone here, which lets the next SwitchOn(true) restore the same
    // voltage.
    ok = supply_->WriteVoltage(0);
    StartSettleChange(0);
  }
  on_ = on;
  return ok;
}

double CPmt::ReadMinGain() { return IsMonitorDiode() ? 1.0 : TranslateVolatageToGain(minVoltage_); }
double CPmt::ReadMaxGain() { return IsMonitorDiode() ? 1.0 : TranslateVolatageToGain(maxVoltage_); }

double CPmt::UpdateGain() {
  if (IsMonitorDiode()) {
    gain_ = 1.0;
    return 1.0;
  }
  CDACOle* dac = supply_ ? supply_->GetDac() : nullptr;
  if (!dac) return 0.0;
  voltage_ = std::min(std::max(supply_->InputToOutputVoltage(dac->ReadVoltage()), minVoltage_), maxVoltage_);
  gain_ = TranslateVolatageToGain(voltage_);
  return gain_;
}

int CPmt::GetSettleTime() const {
  const int start = PmtSettleTimes::Bucket(rampStart_), target = PmtSettleTimes::Bucket(rampTarget_);
  if (start == target) return falling_ ? 100 : 40;
  return PmtSettleTimes::At(start, target);
}

// Closes the previous ramp before opening a new one, so GetSettleTime must be called while the old
// ends are still in place. A ramp from 0 to 800 V with a settle time of 200 ms, interrupted after
// 50 ms, makes the new start 0 + 800 * 50 / 200 = 200 V. A finished ramp, or one of less than 50
// V, starts from its old target.
void CPmt::StartSettleChange(double volts) {
  const unsigned long now = GetTickCount();
  falling_ = rampStart_ > rampTarget_;
  // Unsigned subtraction stays correct when the tick count wraps past zero.
  const unsigned long elapsed = now - changeTick_;
  const int settle = GetSettleTime();
  if (long(elapsed) <= settle && std::fabs(rampStart_ - rampTarget_) >= 50 && settle > 0)
    rampStart_ = rampStart_ + (rampTarget_ - rampStart_) * double(elapsed) / settle;
  else
    rampStart_ = rampTarget_;
  rampTarget_ = volts;
  changeTick_ = GetTickCount();
}

int CPmt::GetRemainingSettleTime() {
  if (IsMonitorDiode()) return 0;
  const int settle = GetSettleTime();
  const unsigned long elapsed = GetTickCount() - changeTick_;
  if (long(settle) < long(elapsed)) return 0;
  // The clock is read again, so the result can slip just below 0; callers therefore test for > 0,
  // and Sleep would take a negative value as a huge one.
  return int(settle + changeTick_ - GetTickCount());
}

void CPmt::WaitWhileSettling() {
  const int remaining = GetRemainingSettleTime();
  if (remaining > 0) Sleep(DWORD(remaining));
}

double CPmt::CheckWavelengthRange(double wavelength, long low, long high) {
  return low != 0 && high != 0 && (wavelength < low || wavelength > high) ? 0.0 : 1.0;
}

double CPmt::TransmissionFactorForFilter(double wavelength, const std::string&, long range) {
  // Undoes PackRange: 400 to 700 nm is packed as 26215100, which divides into 400 with remainder
  // 700. The filter name plays no part.
  return CheckWavelengthRange(wavelength, range / 65536, range % 65536);
}

std::vector<double> CPmt::TransmissionVector(long minWavelength, long maxWavelength,
                                             const std::string (&filters)[5], long range) {
  std::vector<double> pairs;
  double last = ChainFactorForFilter(double(minWavelength), false, filters, range);
  pairs = {last, double(minWavelength)};
  // Whole-number division: a span under 100 nm gives step 0 and thus one pair, while 400 to 800 nm
  // is sampled every 4 nm.
  const long step = (maxWavelength - minWavelength) / 100;
  if (step <= 0) return pairs;
  for (long w = minWavelength + step; w <= maxWavelength && pairs.size() < 2 * kMaxPairs; w += step) {
    const double t = ChainFactorForFilter(double(w), false, filters, range);
    if (t == last) continue;
    pairs.push_back(t);
    pairs.push_back(double(w));
    last = t;
  }
  return pairs;
}

}  // namespace yrel::hardware
