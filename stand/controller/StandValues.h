#pragma once
// Conversions at the stand objects' automation boundary: BSTR arguments to
// text in the ANSI code page (a null BSTR is an empty name), names to new
// BSTRs, element flags (0 or 1) to VARIANT_BOOL and back.
#include "dataserver/foundation/SafeString.h"
#include "platform/com/Utf16.h"

namespace stativo {

inline CSafeString FromBstr(BSTR text) {
  CSafeString narrow;
  if (text) narrow.Assign(yrel::com::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))).c_str());
  return narrow;
}

// E_OUTOFMEMORY when the BSTR cannot be made.
inline HRESULT ToBstr(const char* text, BSTR* out) {
  *out = yrel::com::BstrFromUtf8(text ? text : "");
  return *out ? S_OK : E_OUTOFMEMORY;
}

inline VARIANT_BOOL ToVariantBool(LONG flag) { return flag ? VARIANT_TRUE : VARIANT_FALSE; }
inline LONG FromVariantBool(VARIANT_BOOL value) { return value ? 1 : 0; }

}  // namespace stativo
