#include "hardware/interfaces/FirmwareParameterDispatch.h"

#include "hardware/interfaces/FirmwareParameterOle.h"

namespace yrel::hardware {

STDMETHODIMP FirmwareParameterDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](CFirmwareParameterOle& o) { return LONG(o.ReadMaxValue()); });
}
STDMETHODIMP FirmwareParameterDispatch::lMinValue(LONG* value) {
  return Answer(value, [](CFirmwareParameterOle& o) { return LONG(o.ReadMinValue()); });
}
STDMETHODIMP FirmwareParameterDispatch::lDefaultValue(LONG* value) {
  return Answer(value, [](CFirmwareParameterOle& o) { return LONG(o.ReadDefaultValue()); });
}
STDMETHODIMP FirmwareParameterDispatch::bGetValue(LONG* value, SHORT* result) {
  return Answer(result, [value](CFirmwareParameterOle& o) {
    if (!value) return YesNo(false);
    long read = 0;
    const bool ok = o.ReadValue(read);
    *value = LONG(read);
    return YesNo(ok);
  });
}
STDMETHODIMP FirmwareParameterDispatch::bSetValue(LONG value, SHORT* result) {
  return Answer(result, [value](CFirmwareParameterOle& o) { return YesNo(o.WriteValue(value)); });
}
STDMETHODIMP FirmwareParameterDispatch::bSetDefaultValue(SHORT* result) {
  return Answer(result, [](CFirmwareParameterOle& o) { return YesNo(o.ResetDefaultValue()); });
}
STDMETHODIMP FirmwareParameterDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CFirmwareParameterOle& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}

}  // namespace yrel::hardware
