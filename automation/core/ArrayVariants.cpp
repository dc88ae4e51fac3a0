/*
 * Copies numbers between plain C arrays and safe arrays inside VARIANTs. Both readers run through
 * Convert, which finds the array with HeldArray, checks its shape and turns each element into a
 * double with Number before casting it to the wanted type. The readers' results are new[] blocks
 * that the caller releases with delete[], while arrays made here are released through
 * ClearArrayVariant.
 */
#include "automation/core/ArrayVariants.h"

#include <cmath>
#include <memory>
#include <new>

#include "platform/com/SafeArray.h"

namespace {

// The array a VARIANT holds by value or through a by-reference VARIANT.
SAFEARRAY* HeldArray(const VARIANT* variant) {
  if (!variant) return nullptr;
  if ((variant->vt & VT_ARRAY) && !(variant->vt & VT_BYREF)) return variant->parray;
  // One level of reference is followed. A VT_ARRAY | VT_BYREF variant holds a pointer to the array
  // pointer, which is another layout, and gives null.
  if (variant->vt == (VT_BYREF | VT_VARIANT) && variant->pvarVal) {
    const VARIANT* inner = variant->pvarVal;
    if ((inner->vt & VT_ARRAY) && !(inner->vt & VT_BYREF)) return inner->parray;
  }
  return nullptr;
}

bool Number(VARTYPE vt, const void* element, double* value) {
  switch (vt) {
    case VT_I2: *value = *static_cast<const SHORT*>(element); return true;
    case VT_I4: *value = *static_cast<const LONG*>(element); return true;
    case VT_R4: *value = *static_cast<const FLOAT*>(element); return true;
    case VT_R8: *value = *static_cast<const DOUBLE*>(element); return true;
    case VT_I1: *value = *static_cast<const signed char*>(element); return true;
    case VT_UI1: *value = *static_cast<const BYTE*>(element); return true;
    case VT_UI2: *value = *static_cast<const USHORT*>(element); return true;
    case VT_UI4: *value = *static_cast<const ULONG*>(element); return true;
    // Elements of a VARIANT array carry their own types, so one array may mix SHORT and DOUBLE.
    // The value members share one address in the union, so &v->iVal serves for each scalar type.
    // Refusing a nested VT_VARIANT keeps the recursion to one step.
    case VT_VARIANT: {
      const VARIANT* v = static_cast<const VARIANT*>(element);
      if (v->vt == VT_VARIANT || (v->vt & (VT_ARRAY | VT_BYREF))) return false;
      return Number(v->vt, &v->iVal, value);
    }
    default: return false;
  }
}

template <class T>
T* Convert(const VARIANT* variant, LONG* count) {
  if (count) *count = 0;
  SAFEARRAY* array = HeldArray(variant);
  if (!array || SafeArrayGetDim(array) != 1) return nullptr;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || lower != 0 || FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return nullptr;
  VARTYPE vt = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(array, &vt))) return nullptr;
  // With the lower bound 0, an upper bound of 4 means 5 elements and -1 means none. An empty array
  // still gets a block of one, so its result is non-null with count 0 and differs from a failure.
  const LONG n = upper + 1;
  std::unique_ptr<T[]> result(new (std::nothrow) T[n > 0 ? n : 1]);
  if (!result) return nullptr;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return nullptr;
  const UINT size = SafeArrayGetElemsize(array);
  bool ok = true;
  for (LONG i = 0; i < n && ok; ++i) {
    double value = 0;
    ok = Number(vt, static_cast<const BYTE*>(data) + size_t(i) * size, &value);
    result[i] = static_cast<T>(std::is_integral_v<T> ? std::trunc(value) : value);
  }
  // Reached after an unreadable element too, since the access locks the array and must be paired;
  // the unique_ptr then frees the partial result.
  SafeArrayUnaccessData(array);
  if (!ok) return nullptr;
  if (count) *count = n;
  return result.release();
}

}  // namespace

BOOL MakeDoubleArrayVariant(VARIANT* variant, const double* values, LONG count) {
  if (!variant || !values || count < 0) return FALSE;
  // VariantInit overwrites without freeing, so the caller must clear an array held before. The
  // type is set only after the copy, so a failure past this point leaves the variant VT_EMPTY.
  VariantInit(variant);
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(count));
  if (!array) return FALSE;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return FALSE;
  }
  for (LONG i = 0; i < count; ++i) static_cast<double*>(data)[i] = values[i];
  SafeArrayUnaccessData(array);
  variant->vt = VT_ARRAY | VT_R8;
  variant->parray = array;
  return TRUE;
}

BOOL ClearArrayVariant(VARIANT* variant) {
  if (!variant) return FALSE;
  if ((variant->vt & VT_ARRAY) && !(variant->vt & VT_BYREF)) {
    if (variant->parray) SafeArrayDestroy(variant->parray);
  } else if (variant->vt == (VT_BYREF | VT_VARIANT) && variant->pvarVal) {
    VARIANT* inner = variant->pvarVal;
    if ((inner->vt & VT_ARRAY) && !(inner->vt & VT_BYREF)) {
      if (inner->parray) SafeArrayDestroy(inner->parray);
      // The inner VARIANT belongs to someone else, who would otherwise keep a pointer to the
      // destroyed array.
      inner->parray = nullptr;
      inner->vt = VT_EMPTY;
    }
  }
  variant->vt = VT_EMPTY;
  variant->parray = nullptr;
  return TRUE;
}

double* VariantToDoubles(const VARIANT* variant, LONG* count) { return Convert<double>(variant, count); }

LONG* VariantToLongs(const VARIANT* variant, LONG* count) { return Convert<LONG>(variant, count); }
