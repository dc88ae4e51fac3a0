#include "automation/hardware/CoShutters.h"

STDMETHODIMP CoShutters::get_Position(LONG* position) {
  return Value(position, [](auto& w) { return w.GetPosition(); });
}
STDMETHODIMP CoShutters::put_Position(LONG position) { return Put([&](auto& w) { w.SetPosition(position); }); }
STDMETHODIMP CoShutters::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoShutters::Exist(BSTR shutter, VARIANT_BOOL* exists) {
  return ExistOf(shutter, exists);
}
STDMETHODIMP CoShutters::Select(VARIANT shutter, VARIANT_BOOL* selected) { return SelectOf(shutter, selected); }
STDMETHODIMP CoShutters::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoShutters::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoShutters::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoShutters::IsMotorized(VARIANT_BOOL* motorized) {
  return Flag(motorized, [](auto& w) { return w.IsMotorized(); });
}
STDMETHODIMP CoShutters::IsManualChangeable(VARIANT_BOOL* changeable) {
  return Flag(changeable, [](auto& w) { return w.IsManualChangeable(); });
}
STDMETHODIMP CoShutters::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
