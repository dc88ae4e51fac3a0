/*
 * Maps the focus interface onto the embedded wrapper. Settings are read through Value or Flag and
 * written through Put, and the moves to the work and load positions and SetZero report the
 * wrapper's yes/no answer through Flag. The position exists both as a DOUBLE and, read-only, as a
 * LONG step position.
 */
#include "automation/hardware/CoFocus.h"


STDMETHODIMP CoFocus::get_Position(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetPosition(); });
}
STDMETHODIMP CoFocus::put_Position(DOUBLE value) {
  return Put([&](auto& w) { w.SetPosition(value); });
}
STDMETHODIMP CoFocus::get_Stepsize(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetStepSize(); });
}
STDMETHODIMP CoFocus::put_Stepsize(DOUBLE value) {
  return Put([&](auto& w) { w.SetStepSize(value); });
}
STDMETHODIMP CoFocus::get_RefractionCorrection(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRefractionCorrection(); });
}
STDMETHODIMP CoFocus::put_RefractionCorrection(DOUBLE value) {
  return Put([&](auto& w) { w.SetRefractionCorrection(value); });
}
STDMETHODIMP CoFocus::get_ConnectZfinToFocus(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetConnectZfinToFocus(); });
}
// The cast keeps the number, so VARIANT_TRUE reaches the wrapper as -1 and not as 1; code behind
// it must test for non-zero and not compare with TRUE.
STDMETHODIMP CoFocus::put_ConnectZfinToFocus(VARIANT_BOOL value) {
  return Put([&](auto& w) { w.SetConnectZfinToFocus(static_cast<SHORT>(value)); });
}
STDMETHODIMP CoFocus::SetZero(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.SetZero(); });
}
STDMETHODIMP CoFocus::MoveToWorkPosition(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.MoveToWorkPosition(); });
}
STDMETHODIMP CoFocus::MoveToLoadPosition(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.MoveToLoadPosition(); });
}
STDMETHODIMP CoFocus::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoFocus::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoFocus::Exist(BSTR focus, VARIANT_BOOL* exists) { return ExistOf(focus, exists); }
STDMETHODIMP CoFocus::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoFocus::Select(VARIANT focus, VARIANT_BOOL* selected) { return SelectOf(focus, selected); }
STDMETHODIMP CoFocus::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
// There is no out-value, so this method uses Put like a property write. The offset goes to the
// wrapper as it is; the target is not worked out here from get_Position.
STDMETHODIMP CoFocus::MoveRelative(DOUBLE Offset) {
  return Put([&](auto& w) { w.MoveRelative(Offset); });
}
STDMETHODIMP CoFocus::MinStackStep(DOUBLE* step) {
  return Value(step, [](auto& w) { return w.GetMinStackStep(); });
}
STDMETHODIMP CoFocus::IsBusy(VARIANT_BOOL* busy) {
  return Flag(busy, [](auto& w) { return w.IsBusy(); });
}
// Returns the wrapper's LONG count as it stands, with no conversion to or from the DOUBLE of
// get_Position.
STDMETHODIMP CoFocus::get_StepPosition(LONG* value) {
  return Value(value, [](auto& w) { return w.GetStepPosition(); });
}
