#include "automation/hardware/CoLasers.h"

STDMETHODIMP CoLasers::get_State(LONG* value) { return Value(value, [](auto& w) { return w.GetState(); }); }
STDMETHODIMP CoLasers::put_State(LONG value) { return Put([&](auto& w) { w.SetState(value); }); }
STDMETHODIMP CoLasers::get_Power(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetPowerPercent(); }); }
STDMETHODIMP CoLasers::put_Power(DOUBLE value) { return Put([&](auto& w) { w.SetPowerPercent(value); }); }
STDMETHODIMP CoLasers::get_PowerWatt(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetPowerWatt(); }); }
STDMETHODIMP CoLasers::put_PowerWatt(DOUBLE value) { return Put([&](auto& w) { w.SetPowerWatt(value); }); }
STDMETHODIMP CoLasers::get_PumpPowerWatt(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPumpPowerWatt(); });
}
STDMETHODIMP CoLasers::put_PumpPowerWatt(DOUBLE value) { return Put([&](auto& w) { w.SetPumpPowerWatt(value); }); }
STDMETHODIMP CoLasers::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoLasers::Exist(BSTR laser, VARIANT_BOOL* exists) { return ExistOf(laser, exists); }
STDMETHODIMP CoLasers::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoLasers::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoLasers::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoLasers::Model(BSTR* model) { return Text(model, [](auto& w) { return w.GetModel(); }); }
STDMETHODIMP CoLasers::LineCount(LONG* count) { return Value(count, [](auto& w) { return w.GetLineCount(); }); }
STDMETHODIMP CoLasers::WaveLength(LONG Index, LONG* nanometres) {
  return Value(nanometres, [&](auto& w) { return w.GetWaveLength(Index); });
}
STDMETHODIMP CoLasers::MaximumPower(DOUBLE* power) {
  return Value(power, [](auto& w) { return w.GetMaximumPower(); });
}
STDMETHODIMP CoLasers::IsPowerChangeable(VARIANT_BOOL* changeable) {
  return Flag(changeable, [](auto& w) { return w.IsPowerChangeable(); });
}
STDMETHODIMP CoLasers::TubeCurrent(DOUBLE* current) {
  return Value(current, [](auto& w) { return w.GetTubeCurrent(); });
}
STDMETHODIMP CoLasers::Select(VARIANT laser, VARIANT_BOOL* selected) { return SelectOf(laser, selected); }
STDMETHODIMP CoLasers::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoLasers::MinimumPowerPercent(DOUBLE* percent) {
  return Value(percent, [](auto& w) { return w.GetMinimumPowerPercent(); });
}
STDMETHODIMP CoLasers::IsWavelengthChangeable(VARIANT_BOOL* changeable) {
  return Flag(changeable, [](auto& w) { return w.IsWavelengthChangeable(); });
}
STDMETHODIMP CoLasers::MinimumPowerWatt(DOUBLE* milliwatts) {
  return Value(milliwatts, [](auto& w) { return w.GetMinimumPowerWatt(); });
}
STDMETHODIMP CoLasers::BandWidth(DOUBLE* bandwidth) {
  return Value(bandwidth, [](auto& w) { return w.GetBandWidth(); });
}
STDMETHODIMP CoLasers::MinPumpPowerWatt(DOUBLE* milliwatts) {
  return Value(milliwatts, [](auto& w) { return w.GetMinPumpPowerWatt(); });
}
STDMETHODIMP CoLasers::MaxPumpPowerWatt(DOUBLE* milliwatts) {
  return Value(milliwatts, [](auto& w) { return w.GetMaxPumpPowerWatt(); });
}
STDMETHODIMP CoLasers::ActualPumpPowerWatt(DOUBLE* milliwatts) {
  return Value(milliwatts, [](auto& w) { return w.GetActualPumpPowerWatt(); });
}
STDMETHODIMP CoLasers::GetLaserPossibilities(LONG* bits) {
  return Value(bits, [](auto& w) { return w.GetLaserPossibilities(); });
}
STDMETHODIMP CoLasers::IsIgnited(VARIANT_BOOL* ignited) {
  return Flag(ignited, [](auto& w) { return w.IsIgnited(); });
}
