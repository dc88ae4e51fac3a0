/*
 * Drives one AOTF channel from its database record to the electronics. ReadFieldsData fills the
 * names and limits, and Init turns names into pointers to the DSP, the DAC and the blanking
 * device. A requested attenuation becomes volts in VoltageFor and a DAC value in WriteVoltage,
 * which hands it to the DSP with a ramp increment. The attenuation kept for a track is computed
 * back from that DAC value. Reboot drops the cached pointers and track states, then goes through
 * Init again.
 */
#include "hardware/light/AttenuatorChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/detection/DacOle.h"
#include "hardware/light/AOMColl.h"
#include "hardware/light/AOMDriverColl.h"
#include "hardware/light/LaserOle.h"
#include "interfaces/hardware/IHardware.h"

namespace yrel::hardware {

namespace {
constexpr int kDacLimit = 4095;
}

CAttenuatorChannel::CAttenuatorChannel() : CAttenuatorChannelOle("CAttenuatorChannel") {
  SetHardwareKind(kAotfKind);
  // -1 lies outside the DAC range, so the first value in range counts as a change and is sent.
  lastDac_.fill(-1);
}

// Missing texts become empty and a missing frequency or power becomes 0, so nothing of a former
// line survives when Reboot reads another record.
BOOL CAttenuatorChannel::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Attenuation");
  std::string text;
  if (record.ReadText("Available Attenuator Channels.ID Available", text)) SetIdentity(text, Summary());
  ReadSharedFields(record, true);
  // Must follow ReadSharedFields, which sets wavelength_.
  dummyWavelength_ = wavelength_;
  onOffControl_ = record.ReadText("Control OnOff", text) ? text : std::string();
  driverName_ = record.ReadText("Available AOM Driver", text) ? text : std::string();
  laserName_ = record.ReadText("Ketra Wavelength.ID Available", text) ? text : std::string();
  if (!record.ReadDouble("Frequency", frequency_)) frequency_ = 0;
  if (!record.ReadDouble("Power", power_)) power_ = 0;
  wavelengthChange_ = record.ReadText("Kind of Wavelength Change", text) ? text : std::string();
  blankingName_ = record.ReadText("ID Available AOM", text) ? text : std::string();
  return TRUE;
}

CDACOle* CAttenuatorChannel::Dac() { return dac_; }

CLaserColl* CAttenuatorChannel::Laser() {
  // Looked up on first use and kept until Reboot clears it; a failed lookup is tried again on the
  // next call.
  if (!laser_) laser_ = CLaserOle::Devices().Find(laserName_);
  return laser_;
}

// The channel becomes accessible only if the DSP and the DAC are found, track 0 can be switched
// off and the DSP accepts mode 1. A missing calibration is reported but doesn't stop the start.
BOOL CAttenuatorChannel::Init() {
  accessible_ = false;
  tracks_ = 0;
  SetState(200);
  // The pointer must be empty before its address is handed out, otherwise the reference it holds
  // would be lost.
  if (!dsp_)
    if (CHardwareSystem* system = CHardwareSystem::Current())
      system->GetObjectInterface("Ketra Dsps", onOffControl_, IID_IYrelDsp, reinterpret_cast<void**>(&dsp_));
  if (dsp_) {
    LONG count = 0;
    // Capped at kTracks because the per-track arrays end there.
    if (SUCCEEDED(dsp_->GetTotalNumberTracks(&count))) tracks_ = std::min<long>(count, kTracks);
  }
  dac_ = CDACOle::Devices().Find(attenuationControl_);
  blanking_ = CAOMColl::Devices().Find(blankingName_);
  // Cleared first so that Driver() looks the name up again instead of returning the earlier
  // pointer.
  driver_ = nullptr;
  Driver();
  if (dsp_ && dac_) {
    LoadCurve();
    if (!IsLineCalibrated()) {
      char text[64];
      std::snprintf(text, sizeof text, "%dnm is not calibrated", wavelength_);
      ReportError(text);
    }
    const bool off = SetOnOff(0, false);
    if (off && SetAOTFMode(1)) {
      SetState(201);
      accessible_ = true;
    }
  } else {
    ReportErrorCode(227);
  }
  return accessible_ ? TRUE : FALSE;
}

// Takes the first source that applies: a straight line if the channel is not calibrated, then the
// measured curve, then the polynomial. Uncalibrated with a 10 V DAC, 50 percent gives 10 * 50 *
// 0.01 = 5 V.
double CAttenuatorChannel::VoltageFor(double percent) {
  if (!IsLineCalibrated()) return dac_ ? dac_->ReadMaxVoltage() * percent * 0.01 : 0.0;
  if (curve_.IsValid()) {
    double x = 0;
    // The curve holds volts as x and percent as y, so this direction looks up x for a given y.
    if (curve_.GetX(percent, x)) return x;
    ReportError("Calibration Error");
    return 0.0;
  }
  // Both ends are fixed by hand, since the polynomial need not pass exactly through 0 V or the
  // full DAC voltage.
  if (!dac_ || percent == 0) return 0.0;
  if (percent == maxAttenuation_) return dac_->ReadMaxVoltage();
  return ControlFromPolynomial(percent);
}

// The way back from VoltageFor, with the same order of sources. Both must change together, or the
// attenuation kept for a track no longer matches the volts written.
double CAttenuatorChannel::AttenuationFor(double volts) {
  if (!IsLineCalibrated()) return dac_ && dac_->ReadMaxVoltage() != 0 ? volts / dac_->ReadMaxVoltage() * 100 : 0.0;
  if (curve_.IsValid()) {
    double y = 0;
    if (curve_.GetY(volts, y)) return y;
    ReportError("Calibration Error");
    return 0.0;
  }
  if (!dac_ || volts == 0) return 0.0;
  if (volts == dac_->ReadMaxVoltage()) return maxAttenuation_;
  return AttenuationFromPolynomial(volts);
}

void CAttenuatorChannel::SectionsOutside(double a, double s, double& l, double& m) const {
  l = m = 0;
  // An increment this close to zero is no ramp, and dividing by it would give useless section
  // counts.
  if (std::fabs(s) <= 1e-6) return;
  if (a < minAttenuation_) l = (minAttenuation_ - a) / s;
  if (a > maxAttenuation_) m = (a - maxAttenuation_) / s;
}

// The start voltage is taken at the clamped attenuation and then moved back along the ramp for the
// sections that lie outside. With an uncalibrated 10 V DAC, a minimum of 10, a = 0, s = 5 and n =
// 10, l is 2 and v0 is 1 V. The end at 50 percent is 5 V, so dv = (5 - 1) / (10 - 2) = 0.5 V and
// the start becomes 1 - 2 * 0.5 = 0 V.
bool CAttenuatorChannel::WriteAttenuation(int track, double a, double s, int n) {
  double l = 0, m = 0;
  SectionsOutside(a, s, l, m);
  double v0 = VoltageFor(Clamp(a));
  double dv = 0;
  if (std::fabs(s) > 1e-6 && n - l != 0) {
    const double c = std::max(VoltageFor(minAttenuation_), v0);
    dv = (VoltageFor(a + s * n) - c) / (n - l);
    v0 = v0 - l * dv + m * dv;
  }
  return WriteVoltage(track, v0, dv);
}

// Takes the voltage step from one increment at the reference r instead of from the whole ramp.
bool CAttenuatorChannel::WriteAttenuationWithIncr(int track, double a, double s, double r) {
  double l = 0, m = 0;
  SectionsOutside(a, s, l, m);
  double v0 = VoltageFor(Clamp(a));
  double dv = 0;
  if (std::fabs(s) > 1e-6) {
    // The step is measured upwards if it stays within the maximum, else downwards. With a maximum
    // of 100, r = 98 and s = 5, 103 is too high, so the step is the voltage at 98 less that at 93.
    if (r + s <= maxAttenuation_) {
      dv = VoltageFor(r + s) - VoltageFor(r);
    } else if (r - s >= minAttenuation_) {
      dv = VoltageFor(r) - VoltageFor(r - s);
    } else {
      ReportError("Attenuation increment too high");
      dv = 0;
    }
    v0 = v0 - l * dv + m * dv;
  }
  return WriteVoltage(track, v0, dv);
}

bool CAttenuatorChannel::WriteVoltage(int track, double volts, double dv) {
  // The per-track arrays end at kTracks; a track beyond is refused.
  if (track < 0 || track >= kTracks) return false;
  bool result = true;
  if (dsp_ && dac_) {
    int n = dac_->CalcValueFromVoltage(volts);
    const double vLow = VoltageFor(minAttenuation_), vHigh = VoltageFor(maxAttenuation_);
    const int nLow = dac_->CalcValueFromVoltage(vLow), nHigh = dac_->CalcValueFromVoltage(vHigh);
    // Turns the volt increment into DAC counts by the slope between the two attenuation limits. If
    // they lie at 0 V and 10 V with values 0 and 4095, 0.5 V gives 204.75 counts. Equal limit
    // voltages give 0 instead of a division by zero.
    const double dn = vHigh != vLow ? (nHigh - nLow) * dv / (vHigh - vLow) : 0.0;
    if (n != lastDac_[size_t(track)]) {
      // The DAC holds 0-4095 whatever the increment.
      if (n < 0 || n > kDacLimit) {
        if (!IsSimulated()) ReportError("WriteVoltage() failed! Output Value to AOM wrong!");
        n = std::clamp(n, 0, kDacLimit);
      }
      // The database counts channels from 1, the DSP call from 0.
      result = SUCCEEDED(dsp_->SetAOTFDac(track, channel_ - 1, n, dn));
    }
    lastDac_[size_t(track)] = n;
    // Computed from the DAC value, not from the volts asked for, so rounding and clamping show in
    // the stored attenuation.
    const double out = dac_->CalcVoltageFromValue(n);
    SetTrackAttenuation(track, AttenuationFor(out));
    lastVoltage_ = out;
  }
  if (!result) ReportError("WriteVoltage() failed! Output Voltage to AOM not set!");
  return result;
}

bool CAttenuatorChannel::IsOnTrack(int track) { return track >= 0 && track < kTracks && on_[size_t(track)]; }

bool CAttenuatorChannel::IsOn() {
  return std::any_of(on_.begin(), on_.end(), [](bool on) { return on; });
}

bool CAttenuatorChannel::SetOnOff(int track, bool on) {
  if (track < 0 || track >= kTracks) return false;
  bool result = true;
  // The DSP is called only when the track's state changes.
  if (dsp_ && on_[size_t(track)] != on) result = SUCCEEDED(dsp_->EnableAOTF(track, channel_ - 1, on ? TRUE : FALSE));
  if (track != 4) lastOn_ = on;
  on_[size_t(track)] = on;
  if (on)
    if (CLaserColl* laser = Laser(); laser && laser->IsSimulated()) laser->SelectMode(1);
  return result;
}

// Mode 0 turns constant illumination on, any other mode turns it off. mode_ changes only after the
// DSP has accepted, so a refused call leaves the former mode readable.
bool CAttenuatorChannel::SetAOTFMode(int mode) {
  if (!dsp_ || FAILED(dsp_->SetAOTFConstantIllumination(mode == 0 ? TRUE : FALSE))) return false;
  mode_ = mode;
  return true;
}

// Stops at the first track that fails; tracks before it keep the new blanking state.
bool CAttenuatorChannel::SetAOTFBlanking(bool on) {
  if (!blanking_) return false;
  for (long t = 0; t < tracks_; ++t)
    if (!blanking_->Blank(int(t), on)) return false;
  return true;
}

double CAttenuatorChannel::MaxValue() { return dac_ ? dac_->ReadMaxVoltage() : 0.0; }

// Reads the DAC back into track 1 and renews its last value, so that the next write is compared
// with what the DAC holds.
double CAttenuatorChannel::UpdateAttenuation() {
  if (!dac_) return 0.0;
  SetTrackAttenuation(1, AttenuationFor(dac_->ReadVoltage()));
  lastDac_[1] = dac_->ReadValue();
  return attenuation_[1];
}

bool CAttenuatorChannel::Reboot() {
  // The name is the line's ID, as set by ReadFieldsData. SwitchWavelength changes the name first
  // and so gets the new line's record loaded here.
  const long records = OpenSelection({{"Available Attenuator Channels.ID Available", Name()}});
  if (records > 0)
    if (const DeviceRecord* record = CurrentRecord()) ReadFieldsData(*record);
  CloseTable();
  mode_ = -1;
  lastOn_ = false;
  on_.fill(false);
  lastDac_.fill(-1);
  // The new record may name another laser or driver, so the cached pointers must go before Init.
  laser_ = nullptr;
  driver_ = nullptr;
  dsp_.Release();
  return Init() != FALSE;
}

bool CAttenuatorChannel::_StoreAOMData() {
  CAOMDriverColl* driver = Driver();
  // A channel without a driver has nothing to store, which counts as success.
  return driver ? driver->bStoreAOMData(true) : true;
}

// Laser and driver must both reach the wavelength, so the higher of the two minimums counts: 700
// and 690 give 700. If either is missing or reports 0, the channel's own wavelength is the limit.
int CAttenuatorChannel::GetMinWavelength() {
  CAOMDriverColl* driver = Driver();
  CLaserColl* laser = Laser();
  if (driver && laser && laser->lReadMinWavelength() != 0 && driver->lReadMinWavelength() != 0)
    return std::max(laser->lReadMinWavelength(), driver->lReadMinWavelength());
  return wavelength_;
}

// The counterpart for the upper end, where the lower of the two maximums counts.
int CAttenuatorChannel::GetMaxWavelength() {
  CAOMDriverColl* driver = Driver();
  CLaserColl* laser = Laser();
  if (driver && laser && laser->lReadMaxWavelength() != 0 && driver->lReadMaxWavelength() != 0)
    return std::min(laser->lReadMaxWavelength(), driver->lReadMaxWavelength());
  return wavelength_;
}

bool CAttenuatorChannel::_TuneWavelength(int nm) {
  CAOMDriverColl* driver = Driver();
  if (!driver || !IsTunable()) return false;
  driver->dWriteFrequency(driver->CalculateFrqFromWavelength(nm));
  driver->WriteLaserWavelength(nm);
  driver->StoreLaserWavelength();
  const bool result = driver->bStoreAOMData(true);
  // Listeners hear of the new line only after the driver's data has been stored.
  if (result) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = nm;
    FireHardwareEvent(eEventLaserline, Name(), 1, value);
  }
  return result;
}

bool CAttenuatorChannel::StorePowerInDB(double dBm) {
  SetTableName("Available AOTF Lines");
  // The power is written only if exactly one record matches, so an ambiguous channel number
  // changes nothing.
  const bool one = OpenSelection({{"Channel", channel_}}) == 1;
  if (one)
    WriteDoubleField("Power", dBm);
  else
    ReportError("Can't store power");
  BackToChannels();
  return one;
}

int CAttenuatorChannel::lGetAOMNo() { return blanking_ ? blanking_->GetAOMNo() : 0; }

}  // namespace yrel::hardware
