/*
 * Calls members of dispatch-only COM objects by name and turns their answers into plain C++
 * values. A name is looked up in the interface's member table to get its DISPID, and the call then
 * goes through DispatchInvoke. Invoke reports failure by throwing CHardwareComError with the
 * server's own error text, while TryInvoke hands back the HRESULT. The As functions convert a
 * returned VARIANT, and the Ref functions wrap a caller's variable so that the server can write to
 * it during the call.
 */
#include "scan/hardware/DeviceCall.h"

#include <cstring>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"

namespace yrel::scan {

DISPID DispidOf(const yrel::com::DispatchInterface& table, const char* member) {
  for (const yrel::com::DispatchMember& entry : table.Members())
    if (entry.name == member) return entry.dispid;
  throw CHardwareComError(DISP_E_UNKNOWNNAME, table.Name() + "::" + member);
}

HRESULT TryInvoke(IDispatch* object, const yrel::com::DispatchInterface& table, const char* member, WORD flags,
                  std::initializer_list<CComVariant> args, VARIANT* result) {
  if (!object) return E_POINTER;
  DISPID dispid = DISPID_UNKNOWN;
  for (const yrel::com::DispatchMember& entry : table.Members())
    if (entry.name == member) dispid = entry.dispid;
  if (dispid == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  // VariantInit overwrites without freeing, so result must not hold a string or object when it is
  // passed in.
  if (result) VariantInit(result);
  return yrel::com::DispatchInvoke(object, dispid, flags, args.begin(), UINT(args.size()), result);
}

CComVariant Invoke(IDispatch* object, const yrel::com::DispatchInterface& table, const char* member, WORD flags,
                   std::initializer_list<CComVariant> args) {
  const DISPID dispid = DispidOf(table, member);
  CComVariant result;
  EXCEPINFO error{};
  const HRESULT hr =
      object ? yrel::com::DispatchInvoke(object, dispid, flags, args.begin(), UINT(args.size()), &result, &error)
             : E_POINTER;
  if (FAILED(hr)) {
    std::string source = error.bstrSource ? yrel::com::BstrToUtf8(error.bstrSource) : std::string();
    std::string description = error.bstrDescription ? yrel::com::BstrToUtf8(error.bstrDescription) : std::string();
    // The caller of a dispatch call owns these strings. They are copied to UTF-8 above before
    // being freed, and SysFreeString accepts null.
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    // DISP_E_EXCEPTION only says that the server raised an error. With scode E_FAIL the thrown
    // code is E_FAIL; with scode 0 it stays DISP_E_EXCEPTION.
    const HRESULT code = hr == DISP_E_EXCEPTION && FAILED(error.scode) ? error.scode : hr;
    throw CHardwareComError(code, table.Name() + "::" + member, std::move(source), std::move(description));
  }
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return result;
}

namespace {

CComVariant Converted(const VARIANT& value, VARTYPE vt, const char* member) {
  CComVariant out;
  if (FAILED(VariantChangeType(&out, &value, 0, vt))) throw CHardwareComError(DISP_E_TYPEMISMATCH, member);
  return out;
}

}  // namespace

long AsLong(const VARIANT& value, const char* member) { return Converted(value, VT_I4, member).lVal; }
double AsDouble(const VARIANT& value, const char* member) { return Converted(value, VT_R8, member).dblVal; }
long AsShort(const VARIANT& value, const char* member) {
  if (value.vt == VT_BOOL) return value.boolVal;
  return Converted(value, VT_I2, member).iVal;
}
std::string AsText(const VARIANT& value, const char* member) {
  if (value.vt == VT_EMPTY) return {};
  CComVariant text = Converted(value, VT_BSTR, member);
  return text.bstrVal ? yrel::com::BstrToUtf8(text.bstrVal) : std::string();
}

CComVariant RefLong(LONG* target) {
  CComVariant v;
  v.vt = VT_I4 | VT_BYREF;
  v.plVal = target;
  return v;
}
CComVariant RefDouble(DOUBLE* target) {
  CComVariant v;
  v.vt = VT_R8 | VT_BYREF;
  v.pdblVal = target;
  return v;
}
CComVariant RefShort(SHORT* target) {
  CComVariant v;
  v.vt = VT_I2 | VT_BYREF;
  v.piVal = target;
  return v;
}
// The variant only borrows the pointer, so target must outlive the call. Clearing a by-reference
// variant frees nothing, which leaves the BSTR written there for the caller to free.
CComVariant RefText(BSTR* target) {
  CComVariant v;
  v.vt = VT_BSTR | VT_BYREF;
  v.pbstrVal = target;
  return v;
}

}  // namespace yrel::scan
