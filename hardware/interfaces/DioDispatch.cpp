#include "hardware/interfaces/DioDispatch.h"

#include "hardware/interfaces/DioOle.h"

namespace yrel::hardware {

STDMETHODIMP DioDispatch::get_lValue(LONG* value) {
  return Answer(value, [](CDIOOle& o) {
    long read = 0;
    o.ReadValue(read);
    return LONG(read);
  });
}
STDMETHODIMP DioDispatch::put_lValue(LONG value) {
  return Do([value](CDIOOle& o) { o.WriteValue(value); });
}
STDMETHODIMP DioDispatch::lMinValue(LONG* value) {
  return Answer(value, [](CDIOOle& o) { return LONG(o.ReadMinValue()); });
}
STDMETHODIMP DioDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](CDIOOle& o) { return LONG(o.ReadMaxValue()); });
}
STDMETHODIMP DioDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CDIOOle& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}

}  // namespace yrel::hardware
