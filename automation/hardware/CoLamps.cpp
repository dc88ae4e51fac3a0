#include "automation/hardware/CoLamps.h"

// OnOff and Remote carry the server's 16-bit value as it is; Lamp3200K is a
// yes/no answer.
STDMETHODIMP CoLamps::get_OnOff(SHORT* on) { return Value(on, [](auto& w) { return w.IsOn(); }); }
STDMETHODIMP CoLamps::put_OnOff(SHORT on) { return Put([&](auto& w) { w.SetOn(on); }); }
STDMETHODIMP CoLamps::get_Remote(SHORT* remote) { return Value(remote, [](auto& w) { return w.IsRemote(); }); }
STDMETHODIMP CoLamps::put_Remote(SHORT remote) { return Put([&](auto& w) { w.SetRemote(remote); }); }
STDMETHODIMP CoLamps::get_Voltage(DOUBLE* volts) { return Value(volts, [](auto& w) { return w.GetVoltage(); }); }
STDMETHODIMP CoLamps::put_Voltage(DOUBLE volts) { return Put([&](auto& w) { w.SetVoltage(volts); }); }
STDMETHODIMP CoLamps::get_Lamp3200K(VARIANT_BOOL* on) { return Flag(on, [](auto& w) { return w.Is3200K(); }); }
STDMETHODIMP CoLamps::put_Lamp3200K(VARIANT_BOOL on) {
  return Put([&](auto& w) { w.Set3200K(static_cast<SHORT>(on)); });
}
STDMETHODIMP CoLamps::get_IntensityPercent(DOUBLE* percent) {
  return Value(percent, [](auto& w) { return w.GetIntensityPercent(); });
}
STDMETHODIMP CoLamps::put_IntensityPercent(DOUBLE percent) {
  return Put([&](auto& w) { w.SetIntensityPercent(percent); });
}
STDMETHODIMP CoLamps::Exist(BSTR lamp, VARIANT_BOOL* exists) { return ExistOf(lamp, exists); }
STDMETHODIMP CoLamps::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoLamps::Select(VARIANT lamp, VARIANT_BOOL* selected) { return SelectOf(lamp, selected); }
STDMETHODIMP CoLamps::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoLamps::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoLamps::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoLamps::MinInputVoltage(DOUBLE* volts) {
  return Value(volts, [](auto& w) { return w.GetMinInputVoltage(); });
}
STDMETHODIMP CoLamps::MaxInputVoltage(DOUBLE* volts) {
  return Value(volts, [](auto& w) { return w.GetMaxInputVoltage(); });
}
STDMETHODIMP CoLamps::MinOutputVoltage(DOUBLE* volts) {
  return Value(volts, [](auto& w) { return w.GetMinOutputVoltage(); });
}
STDMETHODIMP CoLamps::MaxOutputVoltage(DOUBLE* volts) {
  return Value(volts, [](auto& w) { return w.GetMaxOutputVoltage(); });
}
STDMETHODIMP CoLamps::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoLamps::IsReflectedLight(VARIANT_BOOL* reflected) {
  return Flag(reflected, [](auto& w) { return w.IsReflectedLight(); });
}
