#include "automation/hardware/CoStages.h"

STDMETHODIMP CoStages::get_PositionX(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetPositionX(); }); }
STDMETHODIMP CoStages::put_PositionX(DOUBLE value) { return Put([&](auto& w) { w.SetPositionX(value); }); }
STDMETHODIMP CoStages::get_PositionY(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetPositionY(); }); }
STDMETHODIMP CoStages::put_PositionY(DOUBLE value) { return Put([&](auto& w) { w.SetPositionY(value); }); }
STDMETHODIMP CoStages::get_Stepsize(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetStepSize(); }); }
STDMETHODIMP CoStages::put_Stepsize(DOUBLE value) { return Put([&](auto& w) { w.SetStepSize(value); }); }
STDMETHODIMP CoStages::get_MinMarkDistance(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetMinMarkDistance(); });
}
STDMETHODIMP CoStages::put_MinMarkDistance(DOUBLE value) {
  return Put([&](auto& w) { w.SetMinMarkDistance(value); });
}
STDMETHODIMP CoStages::get_MotorSpeed(LONG* value) { return Value(value, [](auto& w) { return w.GetMotorSpeed(); }); }
STDMETHODIMP CoStages::put_MotorSpeed(LONG value) { return Put([&](auto& w) { w.SetMotorSpeed(value); }); }
STDMETHODIMP CoStages::get_SwitchManual(SHORT Joystick, SHORT* on) {
  return Value(on, [&](auto& w) { return w.GetSwitchManual(Joystick); });
}
STDMETHODIMP CoStages::put_SwitchManual(SHORT Joystick, SHORT on) {
  return Put([&](auto& w) { w.SetSwitchManual(Joystick, on); });
}
STDMETHODIMP CoStages::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoStages::SetZero(VARIANT_BOOL* done) { return Flag(done, [](auto& w) { return w.SetZero(); }); }
STDMETHODIMP CoStages::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoStages::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoStages::Exist(BSTR Stage, VARIANT_BOOL* exists) { return ExistOf(Stage, exists); }
STDMETHODIMP CoStages::Select(VARIANT Stage, VARIANT_BOOL* selected) { return SelectOf(Stage, selected); }
STDMETHODIMP CoStages::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoStages::MarkCount(LONG* count) { return Value(count, [](auto& w) { return w.GetMarkCount(); }); }
STDMETHODIMP CoStages::MarkClear(LONG Index, SHORT* cleared) {
  return Value(cleared, [&](auto& w) { return w.MarkClear(Index); });
}
STDMETHODIMP CoStages::MarkClearAll() { return Put([](auto& w) { w.MarkClearAll(); }); }
// The server writes the mark's position through both pointers: they must be given.
STDMETHODIMP CoStages::MarkGet(LONG Index, DOUBLE* XPosition, DOUBLE* YPosition, LONG* exists) {
  return KqvMember(IID_IKetraStages, [&] {
    *exists = 0;
    *exists = wrapper_.MarkGet(Index, XPosition, YPosition);
    return S_OK;
  }, exists, XPosition, YPosition);
}
STDMETHODIMP CoStages::MarkMoveTo(LONG Index) { return Put([&](auto& w) { w.MarkMoveTo(Index); }); }
STDMETHODIMP CoStages::MarkAdd(DOUBLE XPosition, DOUBLE YPosition, LONG* count) {
  return Value(count, [&](auto& w) { return w.MarkAdd(XPosition, YPosition); });
}
STDMETHODIMP CoStages::MarkAddReleativ(DOUBLE XPosition, DOUBLE YPosition, LONG* count) {
  return Value(count, [&](auto& w) { return w.MarkAddRelative(XPosition, YPosition); });
}
STDMETHODIMP CoStages::MarkGetIndex(DOUBLE XPosition, DOUBLE YPosition, LONG* index) {
  return Value(index, [&](auto& w) { return w.MarkGetIndex(XPosition, YPosition); });
}
STDMETHODIMP CoStages::ZfinNull(VARIANT_BOOL* done) { return Flag(done, [](auto& w) { return w.ZfinNull(); }); }
STDMETHODIMP CoStages::IsBusy(VARIANT_BOOL* busy) { return Flag(busy, [](auto& w) { return w.IsBusy(); }); }
