/*
 * Converts the gain and offset of each track into integer values, scaled by the ranges of two
 * DACs, and sends them to the DSP. ReadFieldsData must run before Init, which finds the DACs by
 * the names read there and copies the first track's values to the others. An offset depends on the
 * effective gain, so writing a gain writes the offset again. The switch for gain correction is
 * shared by all amplifiers and kept in the user's registry.
 */
#include "hardware/detection/Amplifier.h"

#include <algorithm>
#include <cmath>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/detection/DacOle.h"
#include "interfaces/hardware/IYrelDsp.h"

namespace yrel::hardware {
namespace {

// -1 means not loaded yet; otherwise 0 for off or 1 for on.
int g_useGainCorrection = -1;

CRegistrySettings User() { return CRegistrySettings(HKEY_CURRENT_USER, KEY_ALL_ACCESS); }

// Converting a double outside the int range is undefined in C++, hence the clamp. Infinity and
// NaN, as from the logarithm of a zero or negative gain, become 0. The fraction is dropped toward
// zero: -2.7 gives -2.
int Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return int(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

}  // namespace

int CAmplifier::UseGainCorrection() { return g_useGainCorrection; }

void CAmplifier::SetUseGainCorrection(bool on) { g_useGainCorrection = on ? 1 : 0; }

CAmplifier::CAmplifier() : CAmplifierOle("CAmplifier") {
  gainCorrection_.fill(1.0);
  // Markers for nothing sent yet: WriteGain and WriteOffset send a value only when it differs from
  // the last one stored here.
  lastGain_.fill(-1);
  lastOffset_.fill(-1000);
  if (g_useGainCorrection == -1) {
    const CRegistrySettings user = User();
    // A missing registry value is created as 1, so correction is on until a user turns it off.
    if (user.EnumValues("Ketra", "UseGainCorrection")) {
      g_useGainCorrection = user.ReadLong("Ketra", "UseGainCorrection") != 0 ? 1 : 0;
    } else {
      user.WriteLong("Ketra", "UseGainCorrection", 1);
      g_useGainCorrection = 1;
    }
  }
}

CAmplifier::~CAmplifier() {
  if (g_useGainCorrection == 0 || g_useGainCorrection == 1) {
    User().WriteLong("Ketra", "UseGainCorrection", g_useGainCorrection);
    g_useGainCorrection = -1;
  }
}

BOOL CAmplifier::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Gain");
  gainDacName_ = InterfaceText();
  // Cleared first, so that a record without this column does not keep the name from an earlier
  // one.
  offsetDacName_.clear();
  record.ReadText("Control Offset", offsetDacName_);
  auto real = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  long channel = 0;
  channel_ = record.ReadInt("Channel", channel) ? int(channel) : 0;
  // Only the first track is filled here, and a missing column counts as 0; Init spreads the values
  // over the other tracks.
  gain_[0] = real("Gain");
  offsetCorrection_[0] = real("Offset");
  minOffset_ = real("Minimum Offset");
  maxOffset_ = real("Maximum Offset");
  minGain_ = real("Minimum Gain");
  maxGain_ = real("Maximum Gain");
  return TRUE;
}

// The caller owns the returned reference and must call Release on it. Null means there is no
// current system or it did not supply the interface.
IYrelDsp* CAmplifier::Unit() {
  CHardwareSystem* system = CHardwareSystem::Current();
  IYrelDsp* unit = nullptr;
  if (!system || FAILED(system->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&unit))))
    return nullptr;
  return unit;
}

BOOL CAmplifier::Init() {
  offsetDac_ = CDACOle::Devices().Find(offsetDacName_);
  gainDac_ = CDACOle::Devices().Find(gainDacName_);
  // Stands when there is no DSP or it does not report its track count.
  long tracks = 8;
  if (IYrelDsp* unit = Unit()) {
    LONG reported = 0;
    if (SUCCEEDED(unit->GetTotalNumberTracks(&reported))) tracks = reported;
    unit->Release();
  }
  tracks_ = TrackCountOf(tracks);
  // A gain of 0.1 or less, including the 0 of a missing column, starts as 1.0, whose logarithm is
  // 0.
  const double startGain = gain_[0] > 0.1 ? gain_[0] : 1.0;
  const double startOffset = offset_[0], correction = offsetCorrection_[0], gainCorrection = gainCorrection_[0];
  for (int t = 0; t < tracks_; ++t) {
    const size_t i = size_t(t);
    gain_[i] = startGain;
    offset_[i] = startOffset;
    offsetCorrection_[i] = correction;
    effectiveGain_[i] = startGain * gainCorrection;
    effectiveOffset_[i] = startOffset - correction;
  }
  if (!offsetDac_ || !gainDac_) {
    SetState(200);
    ReportErrorCode(227);
    return FALSE;
  }
  // State 201 is set before the comparison and holds only if both DACs show the same status text
  // as the amplifier; otherwise it falls back to 200.
  SetState(201);
  if (StatusText() != offsetDac_->StatusText() || StatusText() != gainDac_->StatusText()) {
    SetState(200);
    ReportErrorCode(227);
    return FALSE;
  }
  WriteCurrentValuesToAllTracks();
  return TRUE;
}

// Logarithmic scale: gain 1 gives 0 and gain 10 the DAC's maximum. With a maximum of 4095, gain 2
// gives 4095 * 0.30103 = 1232.7, cut to 1232.
int CAmplifier::GainValue(double effectiveGain) {
  return gainDac_ ? Truncated(gainDac_->ReadMaxValue() * std::log10(effectiveGain)) : 0;
}

// The scale is inverted: the largest offset gives 0 and the smallest the DAC's maximum. With
// limits -1 and 1 and a maximum of 4095, offset 0 gives 2047.
int CAmplifier::OffsetValue(double effectiveOffset) {
  if (!offsetDac_) return 0;
  return Truncated(offsetDac_->ReadMaxValue() * (maxOffset_ - effectiveOffset) / (maxOffset_ - minOffset_));
}

bool CAmplifier::WriteGain(int track, double gain, double) {
  if (!ValidTrack(track)) return false;
  const size_t t = size_t(track);
  const double correction = g_useGainCorrection == 1 ? gainCorrection_[t] : 1.0;
  double effective = correction * gain;
  if (effective > maxGain_) effective = maxGain_;
  if (effective < minGain_) effective = minGain_;
  const int value = GainValue(effective);
  bool sent = false;
  if (IYrelDsp* unit = Unit()) {
    if (value != lastGain_[t]) {
      sent = SUCCEEDED(unit->SetVideoGain(track, channel_ - 1, value));
      lastGain_[t] = value;
    }
    unit->Release();
  }
  effectiveGain_[t] = effective;
  // The requested gain is kept without correction or limits, so a later correction starts from it
  // and does not pile up. With correction 1.2, gain 5 and limit 4, the effective gain is 4 but 5
  // is kept.
  gain_[t] = gain;
  // Must follow the update of the effective gain, by which WriteOffset divides.
  WriteOffset(track, offset_[t], 0);
  return sent;
}

bool CAmplifier::WriteOffset(int track, double offset, double) {
  if (!ValidTrack(track)) return false;
  const size_t t = size_t(track);
  // Offset 2 at effective gain 4 with correction 0.1 gives 2 / 4 - 0.1 = 0.4, before the limits
  // apply.
  double effective = offset / effectiveGain_[t] - offsetCorrection_[t];
  if (effective > maxOffset_) effective = maxOffset_;
  if (effective < minOffset_) effective = minOffset_;
  const int value = OffsetValue(effective);
  bool sent = false;
  if (IYrelDsp* unit = Unit()) {
    if (value != lastOffset_[t]) {
      sent = SUCCEEDED(unit->SetVideoOffset(track, channel_ - 1, value));
      lastOffset_[t] = value;
    }
    unit->Release();
  }
  offset_[t] = offset;
  effectiveOffset_[t] = effective;
  return sent;
}

bool CAmplifier::WriteGainCorrection(double correction) {
  gainCorrection_.fill(correction);
  for (int t = 0; t < tracks_; ++t)
    if (!WriteGain(t, gain_[size_t(t)], 0)) return false;
  return true;
}

bool CAmplifier::WriteOffsetCorrection(double correction) {
  offsetCorrection_.fill(correction);
  for (int t = 0; t < tracks_; ++t)
    if (!WriteOffset(t, offset_[size_t(t)], 0)) return false;
  return true;
}

bool CAmplifier::WriteGainCorrectionT(int track, double correction) {
  if (track < 0 || track >= tracks_) return false;
  gainCorrection_[size_t(track)] = correction;
  return WriteGain(track, gain_[size_t(track)], 0);
}

bool CAmplifier::WriteOffsetCorrectionT(int track, double correction) {
  if (track < 0 || track >= tracks_) return false;
  offsetCorrection_[size_t(track)] = correction;
  return WriteOffset(track, offset_[size_t(track)], 0);
}

double CAmplifier::ReadGainCorrectionT(int track) { return ValidTrack(track) ? gainCorrection_[size_t(track)] : -1.0; }

double CAmplifier::ReadOffsetCorrectionT(int track) {
  return ValidTrack(track) ? offsetCorrection_[size_t(track)] : -1000.0;
}

// Reverses GainValue from the DAC's present reading, without changing the stored gains. The cast
// keeps the division from being an integer one, which would drop the fraction: half scale gives
// about 3.16.
double CAmplifier::UpdateGain() {
  if (!gainDac_) return 0.0;
  return std::pow(10.0, double(gainDac_->ReadValue()) / gainDac_->ReadMaxValue());
}

double CAmplifier::UpdateOffset() {
  if (!offsetDac_) return 0.0;
  return maxOffset_ - (maxOffset_ - minOffset_) * offsetDac_->ReadValue() / offsetDac_->ReadMaxValue();
}

bool CAmplifier::WriteCurrentValuesToAllTracks() {
  for (int t = 0; t < tracks_; ++t) {
    if (!WriteGain(t, gain_[size_t(t)], 0)) return false;
    if (!WriteOffset(t, offset_[size_t(t)], 0)) return false;
  }
  return true;
}

// Writes only when exactly one row carries this name, so an ambiguous name changes nothing. The
// table is closed and the usual table name restored in either case.
bool CAmplifier::WriteOffsetCorrectionToDb() {
  SetTableName("Available Amplifiers");
  const bool one = SelectByAvailableId(Name()) == 1;
  if (one) WriteDoubleField("Offset", ReadOffsetCorrection());
  CloseTable();
  SetTableName("Ketra Amplifier");
  return one;
}

}  // namespace yrel::hardware
