#include "dataserver/foundation/SessionEventSink.h"

#include <algorithm>
#include <string>

#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoints.h"

namespace {

// The value of an argument, seen through a by-reference VARIANT.
const VARIANT* Value(const VARIANT& arg) {
  return arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal ? arg.pvarVal : &arg;
}

BOOL LongOf(const VARIANT& arg, LONG* out) {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(Value(arg)), 0, VT_I4))) return FALSE;
  *out = converted.lVal;
  return TRUE;
}

}  // namespace

HRESULT CSessionEventSink::Advise(IUnknown* source) {
  if (!source) return E_POINTER;
  HRESULT hr = Unadvise();
  if (FAILED(hr)) return hr;
  IConnectionPointContainer* container = nullptr;
  hr = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(hr) || !container) return FAILED(hr) ? hr : E_NOINTERFACE;
  IConnectionPoint* point = nullptr;
  hr = container->FindConnectionPoint(m_events, &point);
  container->Release();
  if (FAILED(hr) || !point) return FAILED(hr) ? hr : CONNECT_E_NOCONNECTION;
  DWORD cookie = 0;
  hr = point->Advise(static_cast<IDispatch*>(this), &cookie);
  point->Release();
  if (FAILED(hr)) return hr;
  m_cookie = cookie;
  m_source = source;
  m_source->AddRef();
  return S_OK;
}

HRESULT CSessionEventSink::Unadvise() {
  if (!IsAdvised()) return S_OK;
  IConnectionPointContainer* container = nullptr;
  HRESULT hr = m_source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (SUCCEEDED(hr) && container) {
    IConnectionPoint* point = nullptr;
    hr = container->FindConnectionPoint(m_events, &point);
    container->Release();
    if (SUCCEEDED(hr) && point) {
      hr = point->Unadvise(m_cookie);
      point->Release();
    }
  }
  m_cookie = kNotAdvised;
  m_source->Release();
  m_source = nullptr;
  return hr;
}

void CSessionEventSink::Drop::operator()(CSessionEventSink* sink) const {
  sink->Unadvise();
  sink->Detach();
  sink->Release();
}

void CSessionEventSink::Detach() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_target = nullptr;
  const std::thread::id self = std::this_thread::get_id();
  m_returned.wait(guard, [&] {
    return std::all_of(m_handing.begin(), m_handing.end(), [&](std::thread::id id) { return id == self; });
  });
}

STDMETHODIMP_(ULONG) CSessionEventSink::AddRef() { return ++m_references; }

STDMETHODIMP_(ULONG) CSessionEventSink::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CSessionEventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, m_events)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CSessionEventSink::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                       UINT*) {
  if (!params || !params->rgvarg) return S_OK;
  IEventSinkTarget* target;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!(target = m_target)) return S_OK;
    m_handing.push_back(std::this_thread::get_id());
  }
  struct Leave {
    CSessionEventSink* sink;
    ~Leave() {
      std::lock_guard<std::mutex> guard(sink->m_lock);
      sink->m_handing.erase(std::find(sink->m_handing.begin(), sink->m_handing.end(), std::this_thread::get_id()));
      sink->m_returned.notify_all();
    }
  } leave{this};
  // Arguments stand last first.
  LONG event = 0, property = 0;
  if (dispid == 1 && params->cArgs == 2 && LongOf(params->rgvarg[1], &event)) {
    target->ThrowEventVariant(event, Value(params->rgvarg[0]));
  } else if (dispid == 2 && params->cArgs == 4 && LongOf(params->rgvarg[3], &event) &&
             LongOf(params->rgvarg[1], &property)) {
    const VARIANT* name = Value(params->rgvarg[2]);
    const std::string text = name->vt == VT_BSTR ? yrel::com::BstrToUtf8(name->bstrVal) : std::string();
    target->ThrowObjectPropertyChanged(event, text.c_str(), property, Value(params->rgvarg[0]));
  }
  return S_OK;
}
