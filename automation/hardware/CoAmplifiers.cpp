/*
 * Forwards the amplifier interface to the wrapper embedded in this object and turns each answer
 * into an HRESULT and an out-value. Gain and offset are read through Value and written through
 * Put; the rest uses the helpers shared by the device kinds. Select and the property calls reach
 * the same wrapper instance, which no other automation object shares.
 */
#include "automation/hardware/CoAmplifiers.h"

STDMETHODIMP CoAmplifiers::get_Gain(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetGain(); }); }
STDMETHODIMP CoAmplifiers::put_Gain(DOUBLE value) { return Put([&](auto& w) { w.SetGain(value); }); }
STDMETHODIMP CoAmplifiers::get_Offset(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetOffset(); }); }
STDMETHODIMP CoAmplifiers::put_Offset(DOUBLE value) { return Put([&](auto& w) { w.SetOffset(value); }); }
STDMETHODIMP CoAmplifiers::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoAmplifiers::Exist(BSTR amplifier, VARIANT_BOOL* exists) { return ExistOf(amplifier, exists); }
STDMETHODIMP CoAmplifiers::Select(VARIANT amplifier, VARIANT_BOOL* selected) { return SelectOf(amplifier, selected); }
STDMETHODIMP CoAmplifiers::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoAmplifiers::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoAmplifiers::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoAmplifiers::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
