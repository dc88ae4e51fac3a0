/*
 * Adds late-bound calls to a CComPtr<IDispatch>. The forms taking a name look up the DISPID with
 * GetIDOfName and pass it to the DISPID forms, which end in yrel::com::DispatchInvoke on the held
 * pointer p.
 */
#pragma once
// Calling an IDispatch by DISPID or by name with C++ values.
#include <initializer_list>

#include "platform/atl/CComPtr.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/DispatchCall.h"

class CComDispatchDriver : public CComPtr<IDispatch> {
 public:
  CComDispatchDriver() = default;
  CComDispatchDriver(IDispatch* object) : CComPtr<IDispatch>(object) {}  // NOLINT

  HRESULT GetIDOfName(LPCOLESTR name, DISPID* dispid) const { return yrel::com::DispatchIdOfName(p, name, dispid); }
  HRESULT GetProperty(DISPID dispid, VARIANT* value) const {
    return yrel::com::DispatchInvoke(p, dispid, DISPATCH_PROPERTYGET, nullptr, 0, value);
  }
  HRESULT PutProperty(DISPID dispid, const VARIANT* value) const {
    return yrel::com::DispatchInvoke(p, dispid, DISPATCH_PROPERTYPUT, value, 1, nullptr);
  }
  HRESULT GetPropertyByName(LPCOLESTR name, VARIANT* value) const {
    // Left unset because it is read only after the lookup succeeded.
    DISPID dispid;
    HRESULT hr = GetIDOfName(name, &dispid);
    return FAILED(hr) ? hr : GetProperty(dispid, value);
  }
  HRESULT PutPropertyByName(LPCOLESTR name, const VARIANT* value) const {
    DISPID dispid;
    HRESULT hr = GetIDOfName(name, &dispid);
    return FAILED(hr) ? hr : PutProperty(dispid, value);
  }
  // A method call; args in call order; result may be null.
  HRESULT InvokeN(DISPID dispid, std::initializer_list<CComVariant> args, VARIANT* result = nullptr) const {
    // The list's array lives until the caller's full expression ends, so the pointer stays valid
    // throughout the call.
    return yrel::com::DispatchInvoke(p, dispid, DISPATCH_METHOD, args.begin(), static_cast<UINT>(args.size()),
                                     result);
  }
  // Looks the name up on every call; a caller that repeats one can keep the DISPID and use the
  // other form.
  HRESULT InvokeN(LPCOLESTR name, std::initializer_list<CComVariant> args, VARIANT* result = nullptr) const {
    DISPID dispid;
    HRESULT hr = GetIDOfName(name, &dispid);
    return FAILED(hr) ? hr : InvokeN(dispid, args, result);
  }
};
