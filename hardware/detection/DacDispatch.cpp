#include "hardware/detection/DacDispatch.h"

#include "hardware/core/CollectionItem.h"
#include "hardware/detection/DacOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

SHORT YesNo(bool value) { return value ? 1 : 0; }

}  // namespace

void DacDispatch::Attach(CDACOle* object) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  object_ = object;
}

void DacDispatch::Detach() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  object_ = nullptr;
}

STDMETHODIMP DacDispatch::get_lValue(LONG* value) {
  return Answer(value, [](CDACOle& o) { return LONG(o.ReadValue()); });
}
STDMETHODIMP DacDispatch::put_lValue(LONG value) {
  return Do([value](CDACOle& o) { o.ValueOut(int(value)); });
}
STDMETHODIMP DacDispatch::get_Voltage(double* voltage) {
  return Answer(voltage, [](CDACOle& o) { return o.ReadVoltage(); });
}
STDMETHODIMP DacDispatch::put_Voltage(double voltage) {
  return Do([voltage](CDACOle& o) { o.WriteVoltage(voltage); });
}
STDMETHODIMP DacDispatch::get_dUpperLimit(double* limit) {
  return Answer(limit, [](CDACOle& o) { return o.UpperLimit(); });
}
STDMETHODIMP DacDispatch::put_dUpperLimit(double limit) {
  return Do([limit](CDACOle& o) { o.SetUpperLimit(limit); });
}
STDMETHODIMP DacDispatch::get_dLowerLimit(double* limit) {
  return Answer(limit, [](CDACOle& o) { return o.LowerLimit(); });
}
STDMETHODIMP DacDispatch::put_dLowerLimit(double limit) {
  return Do([limit](CDACOle& o) { o.SetLowerLimit(limit); });
}

STDMETHODIMP DacDispatch::lCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = DacDevices().Count();
  return S_OK;
}

STDMETHODIMP DacDispatch::bExists(BSTR name, SHORT* exists) {
  if (!exists) return E_POINTER;
  *exists = YesNo(DacDevices().Find(yrel::com::BstrToUtf8(name)) != nullptr);
  return S_OK;
}

STDMETHODIMP DacDispatch::pItem(VARIANT which, IDispatch** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  const CollectionItemKey key = SelectCollectionItem(which);
  CDACOle* device = key.kind == CollectionItemKey::kIndex  ? DacDevices().ByIndex(key.index)
                    : key.kind == CollectionItemKey::kName ? DacDevices().Find(key.name)
                                                           : nullptr;
  if (device && device->GetDispatch()) {
    *item = device->GetDispatch();
    (*item)->AddRef();
  }
  return S_OK;
}

STDMETHODIMP DacDispatch::bRebootAll(SHORT* result) {
  if (!result) return E_POINTER;
  for (CDACOle* device : DacDevices().All()) device->RebootDevice();
  *result = 1;
  return S_OK;
}

STDMETHODIMP DacDispatch::lGetLastErrorCode(LONG* code) {
  return Answer(code, [](CDACOle& o) { return LONG(o.LastErrorCode()); });
}
STDMETHODIMP DacDispatch::HideErrorMessages(SHORT hide) {
  return Do([hide](CDACOle& o) { o.SetQuiet(hide != 0); });
}
STDMETHODIMP DacDispatch::strName(BSTR* name) {
  return Answer(name, [](CDACOle& o) { return yrel::com::BstrFromUtf8(o.Name()); });
}
STDMETHODIMP DacDispatch::strStatus(BSTR* status) {
  return Answer(status, [](CDACOle& o) { return yrel::com::BstrFromUtf8(o.StatusText()); });
}
STDMETHODIMP DacDispatch::lStatus(LONG* status) {
  return Answer(status, [](CDACOle& o) { return LONG(o.StateCode()); });
}
STDMETHODIMP DacDispatch::strSummary(BSTR* summary) {
  return Answer(summary, [](CDACOle& o) { return yrel::com::BstrFromUtf8(o.Summary()); });
}
STDMETHODIMP DacDispatch::bReboot(SHORT* result) {
  return Answer(result, [](CDACOle& o) { return YesNo(o.RebootDevice()); });
}
STDMETHODIMP DacDispatch::lMinValue(LONG* value) {
  return Answer(value, [](CDACOle& o) { return LONG(o.ReadMinValue()); });
}
STDMETHODIMP DacDispatch::lMaxValue(LONG* value) {
  return Answer(value, [](CDACOle& o) { return LONG(o.ReadMaxValue()); });
}
STDMETHODIMP DacDispatch::dMinVoltage(double* voltage) {
  return Answer(voltage, [](CDACOle& o) { return o.ReadMinVoltage(); });
}
STDMETHODIMP DacDispatch::dMaxVoltage(double* voltage) {
  return Answer(voltage, [](CDACOle& o) { return o.ReadMaxVoltage(); });
}
STDMETHODIMP DacDispatch::bIsADC(SHORT* isAdc) {
  return Answer(isAdc, [](CDACOle& o) { return YesNo(o.IsAdc()); });
}
STDMETHODIMP DacDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CDACOle& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
STDMETHODIMP DacDispatch::bWriteCurrentVoltageToDB(SHORT* result) {
  return Answer(result, [](CDACOle& o) { return YesNo(o.WriteCurrentVoltageToDb()); });
}

}  // namespace yrel::hardware
