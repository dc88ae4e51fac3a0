/*
 * Passes IMicroscope calls on to the bound CMicroscope. Methods with a result hand Answer their
 * out pointer and a lambda that asks the stand object; SaveMicroscopeState has no result and goes
 * through Do. Texts go out as BSTR made from UTF-8.
 */
#include "hardware/microscope/MicroscopeDispatch.h"

#include "hardware/microscope/Microscope.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

using yrel::com::BstrFromUtf8;

STDMETHODIMP MicroscopeDispatch::strName(BSTR* name) {
  return Answer(name, [](CMicroscope& o) { return BstrFromUtf8(o.StandName()); });
}
STDMETHODIMP MicroscopeDispatch::GetState(LONG* state) {
  return Answer(state, [](CMicroscope& o) { return LONG(o.GetState()); });
}
STDMETHODIMP MicroscopeDispatch::SaveMicroscopeState() {
  return Do([](CMicroscope& o) { o.SaveMicroscopeState(); });
}
STDMETHODIMP MicroscopeDispatch::SetState(LONG state, SHORT switchLamp, LONG* previous) {
  // A nonzero switchLamp counts as yes, so -1 and 1 mean the same. The answer is whatever
  // SwitchState returns.
  return Answer(previous, [=](CMicroscope& o) { return LONG(o.SwitchState(state, switchLamp != 0)); });
}
STDMETHODIMP MicroscopeDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CMicroscope& o) { return BstrFromUtf8(o.StandKind()); });
}
STDMETHODIMP MicroscopeDispatch::strStatus(BSTR* status) {
  return Answer(status, [](CMicroscope& o) { return BstrFromUtf8(o.Status()); });
}
STDMETHODIMP MicroscopeDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](CMicroscope& o) { return YesNo(o.IsBusy()); });
}

}  // namespace yrel::hardware
