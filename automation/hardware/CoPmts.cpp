#include "automation/hardware/CoPmts.h"

STDMETHODIMP CoPmts::get_Voltage(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetVoltage(); }); }
STDMETHODIMP CoPmts::put_Voltage(DOUBLE value) { return Put([&](auto& w) { w.SetVoltage(value); }); }
STDMETHODIMP CoPmts::get_Gain(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetGain(); }); }
STDMETHODIMP CoPmts::put_Gain(DOUBLE value) { return Put([&](auto& w) { w.SetGain(value); }); }
STDMETHODIMP CoPmts::get_OnOff(VARIANT_BOOL* value) { return Flag(value, [](auto& w) { return w.GetOnOff(); }); }
STDMETHODIMP CoPmts::put_OnOff(VARIANT_BOOL value) {
  return Put([&](auto& w) { w.SetOnOff(static_cast<SHORT>(value)); });
}
STDMETHODIMP CoPmts::Exist(BSTR pmtName, VARIANT_BOOL* exists) { return ExistOf(pmtName, exists); }
STDMETHODIMP CoPmts::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoPmts::Select(VARIANT pmt, VARIANT_BOOL* selected) { return SelectOf(pmt, selected); }
STDMETHODIMP CoPmts::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoPmts::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoPmts::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoPmts::MaxVoltage(DOUBLE* voltage) { return Value(voltage, [](auto& w) { return w.GetMaxVoltage(); }); }
STDMETHODIMP CoPmts::MinVoltage(DOUBLE* voltage) { return Value(voltage, [](auto& w) { return w.GetMinVoltage(); }); }
STDMETHODIMP CoPmts::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoPmts::DetectorType(LONG* type) { return Value(type, [](auto& w) { return w.GetDetectorType(); }); }
STDMETHODIMP CoPmts::SpectralChannels(LONG* channels) {
  return Value(channels, [](auto& w) { return w.GetSpectralChannels(); });
}
STDMETHODIMP CoPmts::SpectralBandwidth(DOUBLE* bandwidth) {
  return Value(bandwidth, [](auto& w) { return w.GetSpectralBandwidth(); });
}
