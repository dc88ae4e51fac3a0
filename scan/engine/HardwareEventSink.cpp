/*
 * Connect fetches the hardware object from a document by a late-bound call, advises this sink on
 * its connection point and only then publishes the owner. From there the server calls Invoke,
 * which unpacks the arguments and passes them on while holding m_ownerLock. Disconnect drops the
 * owner first, then the subscription, then the hardware reference. A nonzero m_cookie marks a
 * subscription that is held, and m_hardware is set and cleared along with it.
 */
#include "scan/engine/HardwareEventSink.h"

#include <new>

#include "platform/atl/AtlBase.h"
#include "platform/base/Interlocked.h"
#include "platform/com/ConnectionPoints.h"

HRESULT CHardwareEventSink::Create(CHardwareEventSink** sink) {
  if (!sink) return E_POINTER;
  *sink = new (std::nothrow) CHardwareEventSink;
  return *sink ? S_OK : E_OUTOFMEMORY;
}

CHardwareEventSink::~CHardwareEventSink() {
  if (m_hardware) m_hardware->Release();
}

STDMETHODIMP CHardwareEventSink::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID__IHardwareEvent)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CHardwareEventSink::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) CHardwareEventSink::Release() {
  const ULONG count = static_cast<ULONG>(InterlockedDecrement(&m_references));
  if (count == 0) delete this;
  return count;
}

HRESULT CHardwareEventSink::Disconnect() {
  {
    // Invoke holds this lock during the owner's callback, so once it is obtained here no callback
    // is still running in the owner. For the same reason the owner must not connect or disconnect
    // from inside a callback: std::mutex is not recursive.
    std::lock_guard<std::mutex> hold(m_ownerLock);
    m_owner = nullptr;
  }
  if (!m_cookie) return S_OK;
  CComPtr<IConnectionPointContainer> container;
  CComPtr<IConnectionPoint> point;
  HRESULT hr = m_hardware ? m_hardware->QueryInterface(IID_IConnectionPointContainer,
                                                       reinterpret_cast<void**>(&container))
                          : E_FAIL;
  if (SUCCEEDED(hr)) hr = container->FindConnectionPoint(IID__IHardwareEvent, &point);
  if (SUCCEEDED(hr)) hr = point->Unadvise(m_cookie);
  if (FAILED(hr)) return hr;  // the hardware objects stay held; no event reaches the owner
  m_cookie = 0;
  m_hardware->Release();
  m_hardware = nullptr;
  return S_OK;
}

HRESULT CHardwareEventSink::Connect(IUnknown* document, IHardwareEventOwner* owner) {
  // A refused Unadvise stops the new connection too, since the old cookie and hardware reference
  // would otherwise be overwritten.
  HRESULT hr = Disconnect();
  if (FAILED(hr)) return hr;
  if (!document) return S_OK;
  CComPtr<IDispatch> dispatch;
  hr = document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr) || !dispatch) return FAILED(hr) ? hr : E_NOINTERFACE;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  hr = dispatch->Invoke(3, IID_NULL, 0x400, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  if (result.vt != VT_DISPATCH || !result.pdispVal) {
    VariantClear(&result);
    return E_FAIL;
  }
  IDispatch* hardware = result.pdispVal;  // takes the result's reference
  CComPtr<IConnectionPointContainer> container;
  CComPtr<IConnectionPoint> point;
  DWORD cookie = 0;
  hr = hardware->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (SUCCEEDED(hr)) hr = container->FindConnectionPoint(IID__IHardwareEvent, &point);
  if (SUCCEEDED(hr)) hr = point->Advise(static_cast<IDispatch*>(this), &cookie);
  if (FAILED(hr)) {
    // Nothing has been stored in the members on this path, so the reference taken from the result
    // is given back here.
    hardware->Release();
    return hr;
  }
  m_hardware = hardware;
  m_cookie = cookie;
  std::lock_guard<std::mutex> hold(m_ownerLock);
  m_owner = owner;
  return S_OK;
}

STDMETHODIMP CHardwareEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                        UINT*) {
  if (!params) return S_OK;
  std::lock_guard<std::mutex> hold(m_ownerLock);
  if (!m_owner) return S_OK;
  const VARIANT* a = params->rgvarg;  // last argument first
  // The types are checked before the matching union members are read, and an event of another
  // shape is ignored. With four arguments a[3] is the event number and a[0] the value.
  if (member == 2 && params->cArgs == 4 && a[3].vt == VT_I4 && a[2].vt == VT_BSTR && a[1].vt == VT_I4)
    m_owner->OnHardwarePropertyEvent(a[3].lVal, a[2].bstrVal, a[1].lVal, a[0]);
  else if (member == 1 && params->cArgs == 2 && a[1].vt == VT_I4)
    m_owner->OnHardwareEvent(a[1].lVal, a[0]);
  return S_OK;
}
