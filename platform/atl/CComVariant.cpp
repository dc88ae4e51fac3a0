/*
 * Compares variants and moves their content without copying it.
 */
#include "platform/atl/CComVariant.h"

#include <cstring>

bool CComVariant::operator==(const VARIANT& other) const {
  // No conversion is made: VT_I2 5 and VT_I4 5 differ.
  if (vt != other.vt) return false;
  switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: return yrel::com::BstrView(bstrVal) == yrel::com::BstrView(other.bstrVal);
    case VT_I1: case VT_UI1: return bVal == other.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return iVal == other.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return lVal == other.lVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: case VT_DATE: return dblVal == other.dblVal;
    default: return llVal == other.llVal;  // 64-bit values, pointers
  }
}

HRESULT CComVariant::Attach(VARIANT* source) {
  if (!source) return E_INVALIDARG;
  HRESULT hr = VariantClear(this);
  if (FAILED(hr)) return hr;
  // A bitwise move adds no reference and copies no string, so the source must become VT_EMPTY or
  // both would free the same content. If the clear above fails, the source is untouched.
  std::memcpy(static_cast<VARIANT*>(this), source, sizeof(VARIANT));
  source->vt = VT_EMPTY;
  return S_OK;
}

HRESULT CComVariant::Detach(VARIANT* target) {
  if (!target) return E_INVALIDARG;
  HRESULT hr = VariantClear(target);
  // On failure this variant keeps its content.
  if (FAILED(hr)) return hr;
  std::memcpy(target, static_cast<VARIANT*>(this), sizeof(VARIANT));
  vt = VT_EMPTY;
  return S_OK;
}
