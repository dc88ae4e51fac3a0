#include "dataserver/session/testing/ClientEventLog.h"

#include "dataserver/session/testing/DarvoRoad.h"
#include "platform/com/Bstr.h"

namespace yrel::session::testing {
namespace {

// The argument at a position counted from the first, by value or by reference.
const VARIANT* Argument(const DISPPARAMS* params, UINT position) {
  const VARIANT* arg = &params->rgvarg[params->cArgs - 1 - position];
  return arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal ? arg->pvarVal : arg;
}

LONG AsLong(const VARIANT* value, bool* isNumber = nullptr) {
  VARIANT copy;
  VariantInit(&copy);
  const bool ok = SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(value), 0, VT_I4));
  if (isNumber) *isNumber = ok;
  const LONG number = ok ? copy.lVal : 0;
  VariantClear(&copy);
  return number;
}

}  // namespace

CComPtr<ClientEventLog> ClientEventLog::Create(const IID& source) {
  return CComPtr<ClientEventLog>(new ClientEventLog(source));
}

std::vector<ClientEvent> ClientEventLog::Events() const {
  std::lock_guard<std::mutex> hold(lock_);
  return events_;
}

size_t ClientEventLog::Count(bool property, LONG event, const char* object) const {
  std::lock_guard<std::mutex> hold(lock_);
  size_t count = 0;
  for (const ClientEvent& e : events_)
    if (e.property == property && e.event == event && (!object || e.object == object) && e.eventType == VT_I4 &&
        (!property || e.propertyType == VT_I4))
      ++count;
  return count;
}

void ClientEventLog::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  events_.clear();
}

STDMETHODIMP ClientEventLog::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  const bool source = !IsEqualGUID(source_, IID_NULL) && IsEqualGUID(iid, source_);
  *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || source ? static_cast<IDispatch*>(this)
                                                                                       : nullptr;
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ClientEventLog::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) ClientEventLog::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP ClientEventLog::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP ClientEventLog::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO*, UINT*) {
  if (result) VariantInit(result);
  if (!(flags & DISPATCH_METHOD) || !params) return DISP_E_MEMBERNOTFOUND;
  ClientEvent e;
  e.thread = std::this_thread::get_id();
  if (id == handler::kThrowEvent) {
    if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
    e.eventType = Argument(params, 0)->vt;
    e.event = AsLong(Argument(params, 0));
    const VARIANT* value = Argument(params, 1);
    e.valueType = value->vt;
    e.value = AsLong(value);
  } else if (id == handler::kThrowObjectPropertyChanged) {
    if (params->cArgs != 4) return DISP_E_BADPARAMCOUNT;
    e.property = true;
    e.eventType = Argument(params, 0)->vt;
    e.event = AsLong(Argument(params, 0));
    const VARIANT* name = Argument(params, 1);
    if (name->vt == VT_BSTR) e.object = yrel::com::BstrToUtf8(name->bstrVal);
    e.propertyType = Argument(params, 2)->vt;
    e.propertyNumber = AsLong(Argument(params, 2));
    const VARIANT* value = Argument(params, 3);
    e.valueType = value->vt;
    e.value = AsLong(value);
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }
  std::lock_guard<std::mutex> hold(lock_);
  events_.push_back(std::move(e));
  return S_OK;
}

}  // namespace yrel::session::testing
