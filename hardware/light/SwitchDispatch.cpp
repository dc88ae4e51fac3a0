#include "hardware/light/SwitchDispatch.h"

#include "hardware/light/SwitchOle.h"

namespace yrel::hardware {

STDMETHODIMP SwitchDispatch::get_bOn(SHORT* value) {
  return Answer(value, [](CSwitchOle& o) {
    short position = CSwitchColl::kUnknown;
    o.ReadPosition(position);
    return SHORT(position);
  });
}
STDMETHODIMP SwitchDispatch::put_bOn(SHORT value) {
  return Do([value](CSwitchOle& o) { o.SelectPosition(value); });
}
STDMETHODIMP SwitchDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](CSwitchOle& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP SwitchDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CSwitchOle& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}

}  // namespace yrel::hardware
