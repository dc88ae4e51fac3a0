/*
 * Calls a member of an automation object by name: LateCall turns the name into a DISPID and
 * invokes it, and ResultLong or ResultBool reads the answer.
 */
#include "uiroot/framework/LateCall.h"

#include <vector>

#include "platform/com/DispatchCall.h"

namespace frontis {

HRESULT LateCall(IDispatch* object, const char16_t* member, WORD flags, std::initializer_list<VARIANT> args,
                 VARIANT* result) {
  if (!object) return E_POINTER;
  DISPID dispid = 0;
  HRESULT hr = yrel::com::DispatchIdOfName(object, member, &dispid);
  if (FAILED(hr)) return hr;
  // This copies the VARIANT structures only; strings and objects in them still belong to the
  // caller.
  const std::vector<VARIANT> values(args);
  return yrel::com::DispatchInvoke(object, dispid, flags, values.data(), static_cast<UINT>(values.size()), result);
}

VARIANT ByRef(VARTYPE type, void* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = static_cast<VARTYPE>(VT_BYREF | type);
  // Only the address is stored, so the variable must outlive the call.
  v.byref = value;
  return v;
}

bool ResultLong(const VARIANT& result, LONG& value) {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &result, 0, VT_I4))) return false;
  value = converted.lVal;
  return true;
}

bool ResultBool(const VARIANT& result, bool& value) {
  LONG number = 0;
  if (!ResultLong(result, number)) return false;
  // VARIANT_TRUE converts to -1, so the test is for nonzero, not for 1.
  value = number != 0;
  return true;
}

}  // namespace frontis
