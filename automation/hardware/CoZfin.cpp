#include "automation/hardware/CoZfin.h"

STDMETHODIMP CoZfin::get_Position(DOUBLE* position) { return Value(position, [](auto& w) { return w.GetPosition(); }); }
STDMETHODIMP CoZfin::put_Position(DOUBLE position) { return Put([&](auto& w) { w.SetPosition(position); }); }
STDMETHODIMP CoZfin::get_Stepsize(DOUBLE* step) { return Value(step, [](auto& w) { return w.GetStepSize(); }); }
STDMETHODIMP CoZfin::put_Stepsize(DOUBLE step) { return Put([&](auto& w) { w.SetStepSize(step); }); }
STDMETHODIMP CoZfin::get_Calibrate(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetCalibrate(); }); }
STDMETHODIMP CoZfin::put_Calibrate(DOUBLE value) { return Put([&](auto& w) { w.SetCalibrate(value); }); }
STDMETHODIMP CoZfin::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoZfin::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoZfin::Exist(BSTR zfin, VARIANT_BOOL* exists) { return ExistOf(zfin, exists); }
STDMETHODIMP CoZfin::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoZfin::Select(VARIANT focus, VARIANT_BOOL* selected) { return SelectOf(focus, selected); }
STDMETHODIMP CoZfin::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoZfin::SetPriorityPosition(LONG Position, VARIANT_BOOL* done) {
  return Flag(done, [&](auto& w) { return w.SetPriorityPosition(Position); });
}
STDMETHODIMP CoZfin::SetCloseCondition(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.SetCloseCondition(); });
}
STDMETHODIMP CoZfin::ZfinStep(SHORT Zoom, DOUBLE* step) {
  return Value(step, [&](auto& w) { return w.GetZfinStep(Zoom); });
}
STDMETHODIMP CoZfin::GetMaxPosition(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetMaxPosition(); });
}
STDMETHODIMP CoZfin::GetMinPosition(DOUBLE* position) {
  return Value(position, [](auto& w) { return w.GetMinPosition(); });
}
STDMETHODIMP CoZfin::GetMinCalibrate(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetMinCalibrate(); });
}
STDMETHODIMP CoZfin::GetMaxCalibrate(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetMaxCalibrate(); });
}
STDMETHODIMP CoZfin::GetIsManuellCalibratable(VARIANT_BOOL* calibratable) {
  return Flag(calibratable, [](auto& w) { return w.IsManuellCalibratable(); });
}
STDMETHODIMP CoZfin::Leveling(VARIANT_BOOL* done) { return Flag(done, [](auto& w) { return w.Leveling(); }); }
STDMETHODIMP CoZfin::GetIsZSectEnabled(VARIANT_BOOL* enabled) {
  return Flag(enabled, [](auto& w) { return w.IsZSectEnabled(); });
}
STDMETHODIMP CoZfin::GetMaxScanSize(DOUBLE* range) { return Value(range, [](auto& w) { return w.GetMaxScanSize(); }); }
STDMETHODIMP CoZfin::ZfinType(LONG* type) { return Value(type, [](auto& w) { return w.GetZfinType(); }); }
STDMETHODIMP CoZfin::GetObjectivePosition(LONG* position) {
  return Value(position, [](auto& w) { return w.GetObjectivePosition(); });
}
STDMETHODIMP CoZfin::Name(BSTR* name) { return NameOf(name); }
