#include "automation/hardware/CoObjectiveRevolver.h"

STDMETHODIMP CoObjectiveRevolver::get_RevolverPosition(LONG* value) {
  return Value(value, [](auto& w) { return w.GetPosition(); });
}
STDMETHODIMP CoObjectiveRevolver::put_RevolverPosition(LONG value) {
  return Put([&](auto& w) { w.SetPosition(value); });
}
STDMETHODIMP CoObjectiveRevolver::get_RevolverPositionName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetPositionName(); });
}
STDMETHODIMP CoObjectiveRevolver::put_RevolverPositionName(BSTR value) {
  return Put([&](auto& w) { w.SetPositionName(KqvText(value)); });
}
STDMETHODIMP CoObjectiveRevolver::get_RevolverPositionMagnification(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetMagnification(); });
}
STDMETHODIMP CoObjectiveRevolver::put_RevolverPositionMagnification(DOUBLE value) {
  return Put([&](auto& w) { w.SetMagnification(value); });
}
STDMETHODIMP CoObjectiveRevolver::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoObjectiveRevolver::Name(LONG Index, BSTR* name) {
  return Text(name, [&](auto& w) { return w.GetObjectiveName(Index); });
}
STDMETHODIMP CoObjectiveRevolver::Position(LONG Index, LONG* position) {
  return Value(position, [&](auto& w) { return w.GetObjectivePosition(Index); });
}
STDMETHODIMP CoObjectiveRevolver::Aperture(LONG Index, DOUBLE* aperture) {
  return Value(aperture, [&](auto& w) { return w.GetObjectiveAperture(Index); });
}
STDMETHODIMP CoObjectiveRevolver::Magnification(LONG Index, DOUBLE* magnification) {
  return Value(magnification, [&](auto& w) { return w.GetObjectiveMagnification(Index); });
}
STDMETHODIMP CoObjectiveRevolver::FreeWorkingDistance(LONG Index, DOUBLE* distance) {
  return Value(distance, [&](auto& w) { return w.GetObjectiveFreeWorkingDistance(Index); });
}
STDMETHODIMP CoObjectiveRevolver::Select(VARIANT revolver, VARIANT_BOOL* selected) {
  return SelectOf(revolver, selected);
}
STDMETHODIMP CoObjectiveRevolver::Reboot(VARIANT_BOOL* done) { return Flag(done, [](auto& w) { return w.Reboot(); }); }
STDMETHODIMP CoObjectiveRevolver::Summary(LONG Index, BSTR* summary) {
  return Text(summary, [&](auto& w) { return w.GetObjectiveSummary(Index); });
}
STDMETHODIMP CoObjectiveRevolver::RevolverSummary(BSTR* summary) {
  return Text(summary, [](auto& w) { return w.GetRevolverSummary(); });
}
STDMETHODIMP CoObjectiveRevolver::Exist(BSTR revolver, VARIANT_BOOL* exists) { return ExistOf(revolver, exists); }
STDMETHODIMP CoObjectiveRevolver::CountObjectives(LONG* count) {
  return Value(count, [](auto& w) { return w.GetObjectiveCount(); });
}
STDMETHODIMP CoObjectiveRevolver::ExistObjectives(BSTR Objective, VARIANT_BOOL* exists) {
  return Flag(exists, [&](auto& w) { return w.ExistObjective(KqvText(Objective)); });
}
STDMETHODIMP CoObjectiveRevolver::PositionIndex(LONG Position, LONG* index) {
  return Value(index, [&](auto& w) { return w.GetPositionIndex(Position); });
}
STDMETHODIMP CoObjectiveRevolver::RevolverKind(LONG* kind) { return Value(kind, [](auto& w) { return w.GetKind(); }); }
STDMETHODIMP CoObjectiveRevolver::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
