/*
 * Implements the lifetime rules of VARIANT: initialise, clear, copy, and copy through a reference.
 * A variant owns its string, array or interface reference unless VT_BYREF is set, in which case it
 * only points at someone else's value. Both copy functions check the source type before changing
 * the destination, and they share CopyValue for making an owned duplicate. Clearing goes by the
 * type code, so a variant must be initialised before its first clear or before serving as a
 * destination.
 */
#include "platform/com/Variant.h"

#include <cstring>

#include "platform/com/Dispatch.h"
#include "platform/com/SafeArray.h"

namespace {

bool IsValidBase(VARTYPE base) {
  switch (base) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_VARIANT: case VT_UNKNOWN:
    case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

// Accepts one known base type plus the array and reference flags. VT_EMPTY and VT_NULL carry no
// data, so neither flag may go with them.
bool IsValidType(VARTYPE vt) {
  if (vt & VT_RESERVED) return false;
  VARTYPE base = vt & VT_TYPEMASK;
  if ((vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0) return false;
  if (!IsValidBase(base)) return false;
  // VT_VARIANT is only ever referred to or held in arrays.
  if (base == VT_VARIANT && !(vt & (VT_BYREF | VT_ARRAY))) return false;
  if ((vt & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL)) return false;
  if ((vt & VT_BYREF) && (base == VT_EMPTY || base == VT_NULL)) return false;
  return true;
}

}  // namespace

// Overwrites without releasing, so a variant that owns something goes through VariantClear
// instead.
void VariantInit(VARIANTARG* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsValidType(v->vt)) return DISP_E_BADVARTYPE;
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      // If the array cannot be destroyed the variant stays as it was, still owning it.
      HRESULT hr = SafeArrayDestroy(v->parray);
      if (FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if (v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) {
      if (v->punkVal) v->punkVal->Release();
    }
  }
  VariantInit(v);
  return S_OK;
}

namespace {

// Copies the value of src (not a reference) into an empty dest.
HRESULT CopyValue(VARIANT* dest, const VARIANT* src) {
  // Starts as a bitwise copy, enough for plain numbers; the branches below then replace or add a
  // reference to whatever is owned. dest is written only on success.
  VARIANT copy = *src;
  if (src->vt & VT_ARRAY) {
    HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
    if (FAILED(hr)) return hr;
  } else if (src->vt == VT_BSTR) {
    if (src->bstrVal) {
      // Copies by byte length, so embedded nulls and odd-sized binary strings survive. A null
      // string stays null.
      copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
  } else if (src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) {
    if (src->punkVal) src->punkVal->AddRef();
  }
  *dest = copy;
  return S_OK;
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Clearing dest would otherwise release the very value about to be copied.
  if (dest == src) return S_OK;
  if (!IsValidType(src->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) return hr;
  if (src->vt & VT_BYREF) {
    *dest = *src;
    return S_OK;
  }
  return CopyValue(dest, src);
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsValidType(src->vt)) return DISP_E_BADVARTYPE;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  if (!src->byref) return E_INVALIDARG;
  VARIANT value;
  VariantInit(&value);
  VARTYPE vt = src->vt & ~VT_BYREF;
  if (vt == VT_VARIANT) {
    const VARIANT* inner = src->pvarVal;
    // A reference to a reference is not followed further.
    if (inner->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;
    // value only borrows the source's contents and is never cleared; CopyValue below makes the
    // owned duplicate.
    value = *inner;
    if (inner->vt & VT_BYREF) {
      VARIANT tmp;
      VariantInit(&tmp);
      // The inner reference cannot be to another VARIANT, so this recursion goes one level at
      // most.
      HRESULT hr = VariantCopyInd(&tmp, inner);
      if (FAILED(hr)) return hr;
      VariantClear(dest);
      *dest = tmp;
      return S_OK;
    }
  } else {
    value.vt = vt;
    if (vt & VT_ARRAY) {
      value.parray = *src->pparray;
    } else {
      switch (vt) {
        // Copied by size, not by type: a VT_R4 travels as four raw bytes through lVal, with no
        // numeric conversion.
        case VT_I1: case VT_UI1: std::memcpy(&value.bVal, src->byref, 1); break;
        case VT_I2: case VT_UI2: case VT_BOOL: std::memcpy(&value.iVal, src->byref, 2); break;
        case VT_I4: case VT_UI4: case VT_R4: case VT_ERROR: case VT_INT: case VT_UINT:
          std::memcpy(&value.lVal, src->byref, 4);
          break;
        case VT_R8: case VT_DATE: case VT_CY: case VT_I8: case VT_UI8: std::memcpy(&value.llVal, src->byref, 8); break;
        case VT_BSTR: value.bstrVal = *src->pbstrVal; break;
        case VT_DISPATCH: case VT_UNKNOWN: value.punkVal = *src->ppunkVal; break;
        default: return DISP_E_BADVARTYPE;
      }
    }
  }
  VARIANT copy;
  // The duplicate is made before dest is cleared, since the reference may lead into something dest
  // owns.
  HRESULT hr = CopyValue(&copy, &value);
  if (FAILED(hr)) return hr;
  if (dest != src) {
    hr = VariantClear(dest);
    if (FAILED(hr)) {
      VariantClear(&copy);
      return hr;
    }
  }
  *dest = copy;
  return S_OK;
}

namespace yrel::com {

// Frees the three strings and zeroes the record, so a second call finds only null pointers, which
// SysFreeString accepts.
void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  std::memset(info, 0, sizeof *info);
}

}  // namespace yrel::com
