#pragma once
// Calls into the hardware server's dispatch-only device interfaces by the
// DISPIDs of their one declaration, and the conversions of their answers.
// The Call functions raise a failing HRESULT (or an answer that cannot be
// converted) as CHardwareComError; TryCall returns the HRESULT instead.
#include <initializer_list>
#include <string>

#include "platform/atl/CComVariant.h"
#include "platform/com/DispatchInterface.h"
#include "scan/hardware/HardwareComError.h"

namespace yrel::scan {

// The DISPID of a member of a declared interface; throws when it has none.
DISPID DispidOf(const yrel::com::DispatchInterface& table, const char* member);

HRESULT TryInvoke(IDispatch* object, const yrel::com::DispatchInterface& table, const char* member, WORD flags,
                  std::initializer_list<CComVariant> args, VARIANT* result);
CComVariant Invoke(IDispatch* object, const yrel::com::DispatchInterface& table, const char* member, WORD flags,
                   std::initializer_list<CComVariant> args);

// A method call or property get of interface I.
template <class I>
CComVariant Call(IDispatch* object, const char* member, std::initializer_list<CComVariant> args = {}) {
  return Invoke(object, yrel::com::DispatchTableOf<I>::Get(), member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}
template <class I>
CComVariant Get(IDispatch* object, const char* member, std::initializer_list<CComVariant> args = {}) {
  return Invoke(object, yrel::com::DispatchTableOf<I>::Get(), member, DISPATCH_PROPERTYGET, args);
}
// A property put; the value goes last.
template <class I>
void Put(IDispatch* object, const char* member, std::initializer_list<CComVariant> argsAndValue) {
  Invoke(object, yrel::com::DispatchTableOf<I>::Get(), member, DISPATCH_PROPERTYPUT, argsAndValue);
}
template <class I>
HRESULT TryCall(IDispatch* object, const char* member, std::initializer_list<CComVariant> args, VARIANT* result) {
  return TryInvoke(object, yrel::com::DispatchTableOf<I>::Get(), member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args,
                   result);
}
template <class I>
HRESULT TryPut(IDispatch* object, const char* member, std::initializer_list<CComVariant> argsAndValue) {
  return TryInvoke(object, yrel::com::DispatchTableOf<I>::Get(), member, DISPATCH_PROPERTYPUT, argsAndValue, nullptr);
}

// Answers converted; an answer of another type that cannot be converted
// throws CHardwareComError (DISP_E_TYPEMISMATCH) naming the member.
long AsLong(const VARIANT& value, const char* member);
double AsDouble(const VARIANT& value, const char* member);
// A 16-bit boolean answer sign-extended (VARIANT_BOOL true reads -1).
long AsShort(const VARIANT& value, const char* member);
std::string AsText(const VARIANT& value, const char* member);

// A by-reference argument for an out parameter.
CComVariant RefLong(LONG* target);
CComVariant RefDouble(DOUBLE* target);
CComVariant RefShort(SHORT* target);
CComVariant RefText(BSTR* target);

}  // namespace yrel::scan
