/*
 * Extends the owned string by building a new one and swapping it in, so a failed allocation leaves
 * the old text untouched.
 */
#include "platform/atl/CComBSTR.h"

#include <cstring>

HRESULT CComBSTR::Append(LPCOLESTR text, int length) {
  if (length < 0) return E_INVALIDARG;
  if (length == 0) return S_OK;
  UINT old = Length();
  BSTR joined = SysAllocStringLen(nullptr, old + static_cast<UINT>(length));
  if (!joined) return E_OUTOFMEMORY;
  if (old) std::memcpy(joined, m_str, old * sizeof(OLECHAR));
  std::memcpy(joined + old, text, static_cast<size_t>(length) * sizeof(OLECHAR));
  // Last, because text may point into the old string, as when an object is appended to itself.
  Attach(joined);
  return S_OK;
}

HRESULT CComBSTR::Append(LPCOLESTR text) {
  if (!text) return S_OK;
  return Append(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}
