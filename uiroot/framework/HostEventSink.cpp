/*
 * Receives events from a COM source and passes them to the command groups through the shared
 * store. Advise connects the sink to a source and keeps a reference on it; the source then calls
 * Invoke, which unpacks the arguments according to the sink's kind and dispatches them through
 * store_. Unadvise, which the destructor also runs, ends the connection. The store is held by
 * reference and must outlive the sink.
 */
#include "uiroot/framework/HostEventSink.h"

#include <string>

#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"
#include "uiroot/framework/CommandGroupList.h"

namespace frontis {

namespace {

bool LongOf(const VARIANT& value, LONG& out) {
  VARIANT converted;
  VariantInit(&converted);
  // A VT_I4 owns no memory, so the converted value needs no clearing. On failure out keeps its
  // value.
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_I4))) return false;
  out = converted.lVal;
  return true;
}

// The argument without its reference, for the groups to read.
class ArgumentValue {
 public:
  explicit ArgumentValue(const VARIANT& value) {
    VariantInit(&value_);
    // VariantCopyInd follows a VT_BYREF argument to its value. A failed copy leaves VT_EMPTY,
    // which the destructor can clear.
    if (FAILED(VariantCopyInd(&value_, &value))) VariantInit(&value_);
  }
  ~ArgumentValue() { VariantClear(&value_); }
  const VARIANT& Get() const { return value_; }

 private:
  VARIANT value_;
};

}  // namespace

CHostEventSink::CHostEventSink(const IID& events, Kind kind, CCommandGroupList& store)
    : events_(events), kind_(kind), store_(store) {}

CHostEventSink::~CHostEventSink() { Unadvise(); }

HRESULT CHostEventSink::Advise(IUnknown* source) {
  if (!source) return E_POINTER;
  Unadvise();
  DWORD cookie = 0;
  const HRESULT hr = yrel::com::Advise(source, this, events_, &cookie);
  if (FAILED(hr)) return hr;
  // The reference is taken only once the connection stands, so after a failure source_ is null and
  // Unadvise has nothing to undo.
  source->AddRef();
  source_ = source;
  cookie_ = cookie;
  return S_OK;
}

void CHostEventSink::Unadvise() {
  if (!source_) return;
  yrel::com::Unadvise(source_, events_, cookie_);
  source_->Release();
  source_ = nullptr;
  cookie_ = kNotAdvised;
}

STDMETHODIMP CHostEventSink::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // The pointer goes out without AddRef because the count is constant and does not control the
  // lifetime.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == events_) {
    *out = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CHostEventSink::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CHostEventSink::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CHostEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP CHostEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                    UINT*) {
  if (result) VariantInit(result);
  if (!params || (params->cArgs && !params->rgvarg)) return S_OK;
  const VARIANT* args = params->rgvarg;  // last argument first
  const UINT count = params->cArgs;
  if (kind_ == Kind::kDyeDatabaseEvents) {
    LONG change = 0;
    // The first argument lies at args[count - 1], however many follow it.
    if (id != 1 || count < 1 || !LongOf(args[count - 1], change)) return S_OK;
    VARIANT zero;
    VariantInit(&zero);
    zero.vt = VT_I4;
    zero.lVal = 0;
    store_.DispatchPropertyEvent(kDyeDatabaseEvent, "DyeDB", change, zero);
    return S_OK;
  }
  LONG number = 0;
  // Of two arguments, args[1] is the event number and args[0] the value.
  if (id == 1 && count == 2 && LongOf(args[1], number)) {
    ArgumentValue value(args[0]);
    store_.DispatchEvent(number, value.Get());
  } else if (id == 2 && count == 4 && LongOf(args[3], number)) {
    // Of four arguments, args[3] is the event number, args[2] the name, args[1] the property
    // number and args[0] the value.
    LONG property = 0;
    if (!LongOf(args[1], property)) return S_OK;
    ArgumentValue name(args[2]);
    // A null name reaches the groups as a null text.
    const bool named = name.Get().vt == VT_BSTR && name.Get().bstrVal;
    const std::string text = named ? yrel::com::BstrToUtf8(name.Get().bstrVal) : std::string();
    ArgumentValue value(args[0]);
    store_.DispatchPropertyEvent(number, named ? text.c_str() : nullptr, property, value.Get());
  }
  return S_OK;
}

}  // namespace frontis
