#include "automation/hardware/CoServos.h"

STDMETHODIMP CoServos::get_Position(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetPosition(); });
}
STDMETHODIMP CoServos::put_Position(DOUBLE position) { return Put([&](auto& w) { w.SetPosition(position); }); }
STDMETHODIMP CoServos::get_Value(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetValue(); }); }
STDMETHODIMP CoServos::put_Value(DOUBLE value) { return Put([&](auto& w) { w.SetValue(value); }); }
STDMETHODIMP CoServos::get_IsManualChangeable(VARIANT_BOOL* changeable) {
  return Flag(changeable, [](auto& w) { return w.IsManualChangeable(); });
}
STDMETHODIMP CoServos::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoServos::Exist(BSTR servo, VARIANT_BOOL* exists) { return ExistOf(servo, exists); }
STDMETHODIMP CoServos::Select(VARIANT servo, VARIANT_BOOL* selected) { return SelectOf(servo, selected); }
STDMETHODIMP CoServos::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoServos::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoServos::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoServos::MaxValue(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetMaxValue(); }); }
STDMETHODIMP CoServos::MinValue(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetMinValue(); }); }
STDMETHODIMP CoServos::MaxPosition(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetMaxPosition(); });
}
STDMETHODIMP CoServos::MinPosition(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetMinPosition(); });
}
STDMETHODIMP CoServos::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
