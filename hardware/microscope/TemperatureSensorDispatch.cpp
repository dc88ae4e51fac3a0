/*
 * Translates automation calls into calls on the bound sensor object, mostly through Answer, and
 * converts the results to COM types. bRebootAll differs: it ignores the bound object and walks the
 * shared Devices() map.
 */
#include "hardware/microscope/TemperatureSensorDispatch.h"

#include <cstring>

#include "hardware/microscope/TemperatureSensorOle.h"
#include "platform/com/SafeArray.h"

namespace yrel::hardware {
namespace {
using O = CTemperatureSensorOle;
}

STDMETHODIMP TemperatureSensorDispatch::bRebootAll(SHORT* result) {
  if (!result) return E_POINTER;
  bool all = true;
  // The reboot stands left of &&, so one failure does not keep later sensors from being rebooted.
  // An empty map answers yes.
  for (O* sensor : O::Devices().All()) all = sensor->RebootDevice() && all;
  *result = YesNo(all);
  return S_OK;
}

STDMETHODIMP TemperatureSensorDispatch::bGetTemperature(DOUBLE* temperature, SHORT* result) {
  return Answer(result, [temperature](O& o) {
    double value = 0;
    const bool ok = o.GetTemperature(&value);
    // Written even when the read fails; the result tells whether the value is fresh.
    if (temperature) *temperature = value;
    return YesNo(ok);
  });
}

STDMETHODIMP TemperatureSensorDispatch::GetTempVector(VARIANT* history) {
  return Answer(history, [](O& o) {
    VARIANT result;
    VariantInit(&result);
    const auto values = o.History();
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, ULONG(values.size()));
    void* data = nullptr;
    if (!array || FAILED(SafeArrayAccessData(array, &data))) {
      if (array) SafeArrayDestroy(array);
      o.ReportError("Can't create SafeArray");
      // The variant is still VT_EMPTY here, so the caller receives no array.
      return result;
    }
    std::memcpy(data, values.data(), sizeof(double) * values.size());
    SafeArrayUnaccessData(array);
    result.vt = VT_ARRAY | VT_R8;
    result.parray = array;
    return result;
  });
}

STDMETHODIMP TemperatureSensorDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}

}  // namespace yrel::hardware
