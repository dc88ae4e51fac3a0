/*
 * Builds the argument records for calls through IDispatch, so that callers pass arguments in plain
 * call order and look members up by name.
 */
#include "platform/com/DispatchCall.h"

#include <cstring>
#include <vector>

namespace yrel::com {

HRESULT DispatchInvoke(IDispatch* object, DISPID dispid, WORD flags, const VARIANT* args, UINT count, VARIANT* result,
                       EXCEPINFO* excepInfo, UINT* argErr, LCID locale) {
  if (!object || (count && !args)) return E_INVALIDARG;
  std::vector<VARIANT> reversed(count);
  // A bitwise copy: strings and objects still belong to the caller's args and are not freed here.
  // With three arguments, args[0] lands in reversed[2].
  for (UINT i = 0; i < count; ++i) std::memcpy(&reversed[count - 1 - i], &args[i], sizeof(VARIANT));
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, count, 0};
  // After the reversal a put's value, the last argument, stands in rgvarg[0], which is where the
  // one named argument has to be.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && count > 0) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  // Initialized, not cleared: whatever result held before is not freed.
  if (result) VariantInit(result);
  return object->Invoke(dispid, IID_NULL, locale, flags, &params, result, excepInfo, argErr);
}

HRESULT DispatchIdOfName(IDispatch* object, const char16_t* name, DISPID* dispid) {
  if (!object || !name || !dispid) return E_INVALIDARG;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, dispid);
}

}  // namespace yrel::com
