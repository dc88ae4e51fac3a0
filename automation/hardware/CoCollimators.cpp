/*
 * Maps the collimator interface onto the embedded wrapper: numbers go through Value, yes/no
 * answers through Flag, texts through Text and writes through Put. A collimator has two separate
 * scales here, a LONG value and a DOUBLE position, each with its own pair of limits. The two
 * lookups by wavelength return two results at once and therefore use KqvMember directly.
 */
#include "automation/hardware/CoCollimators.h"

STDMETHODIMP CoCollimators::get_Value(LONG* value) { return Value(value, [](auto& w) { return w.GetValue(); }); }
STDMETHODIMP CoCollimators::put_Value(LONG value) { return Put([&](auto& w) { w.SetValue(value); }); }
STDMETHODIMP CoCollimators::Exist(BSTR collimator, VARIANT_BOOL* exists) { return ExistOf(collimator, exists); }
STDMETHODIMP CoCollimators::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoCollimators::Select(VARIANT collimator, VARIANT_BOOL* selected) {
  return SelectOf(collimator, selected);
}
STDMETHODIMP CoCollimators::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoCollimators::MinValue(LONG* value) { return Value(value, [](auto& w) { return w.GetMinValue(); }); }
STDMETHODIMP CoCollimators::MaxValue(LONG* value) { return Value(value, [](auto& w) { return w.GetMaxValue(); }); }
STDMETHODIMP CoCollimators::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoCollimators::Summary(BSTR* summary) { return SummaryOf(summary); }
// Asks for the name by index, whereas Name takes no index and asks the wrapper for GetName. The
// index is not checked here.
STDMETHODIMP CoCollimators::CollimatorName(LONG Index, BSTR* name) {
  return Text(name, [&](auto& w) { return w.GetCollimatorName(Index); });
}
STDMETHODIMP CoCollimators::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoCollimators::get_Position(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetPosition(); });
}
STDMETHODIMP CoCollimators::put_Position(DOUBLE position) { return Put([&](auto& w) { w.SetPosition(position); }); }
// The position to store is not an argument: the wrapper takes it from its own state, so a client
// sets the position first.
STDMETHODIMP CoCollimators::StorePositionAsDefault(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.StorePositionAsDefault(); });
}
STDMETHODIMP CoCollimators::MoveToDefaultPosition(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.MoveToDefaultPosition(); });
}
STDMETHODIMP CoCollimators::IsBusy(VARIANT_BOOL* busy) { return Flag(busy, [](auto& w) { return w.IsBusy(); }); }
STDMETHODIMP CoCollimators::MinPosition(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetMinPosition(); });
}
STDMETHODIMP CoCollimators::MaxPosition(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetMaxPosition(); });
}
STDMETHODIMP CoCollimators::MinWavelength(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetMinWavelength(); });
}
STDMETHODIMP CoCollimators::MaxWavelength(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetMaxWavelength(); });
}
// Flag fills a single out-value, but this member has a position and a found flag, so it clears and
// fills both itself. The position means something only when found is true: if the wrapper finds
// nothing and writes nothing, the client sees 0.0 with VARIANT_FALSE, and that 0.0 is not a
// position to move to.
STDMETHODIMP CoCollimators::CollPositionFromWavelength(LONG WaveLength, DOUBLE* pPosition, VARIANT_BOOL* found) {
  return KqvMember(IID_IKetraCollimators, [&] {
    *pPosition = 0.0;
    *found = VARIANT_FALSE;
    // The wrapper writes straight into the client's position, which is why it is cleared
    // beforehand; the returned BOOL becomes the found flag.
    return KqvPutBool(found, wrapper_.GetCollPositionFromWavelength(WaveLength, pPosition));
  }, pPosition, found);
}
// Follows the same pattern as CollPositionFromWavelength and differs only in the wrapper call, so
// a change to how the out-values are handled belongs in both.
STDMETHODIMP CoCollimators::PHZPositionFromWavelength(LONG WaveLength, DOUBLE* pPosition, VARIANT_BOOL* found) {
  return KqvMember(IID_IKetraCollimators, [&] {
    *pPosition = 0.0;
    *found = VARIANT_FALSE;
    return KqvPutBool(found, wrapper_.GetPHZPositionFromWavelength(WaveLength, pPosition));
  }, pPosition, found);
}
STDMETHODIMP CoCollimators::AreObjectiveDataAvailable(VARIANT_BOOL* available) {
  return Flag(available, [](auto& w) { return w.AreObjectiveDataAvailable(); });
}
STDMETHODIMP CoCollimators::IsKqvCollimator(VARIANT_BOOL* scanning) {
  return Flag(scanning, [](auto& w) { return w.IsKqvCollimator(); });
}
STDMETHODIMP CoCollimators::ServoName(BSTR* name) { return Text(name, [](auto& w) { return w.GetServoName(); }); }
