/*
 * Moves byte records between plain memory and VARIANTs. MakeByteArrayVariant packs bytes into a
 * new array; CopyByteArray unpacks one through TakeByteArray, which checks the array's shape and
 * hands out a malloc block. Refused byte arrays are released through ClearByteArrayVariant, so a
 * caller has nothing left to free after a failure.
 */
#include "dataserver/parameters/RecordVariant.h"

#include <cstdlib>
#include <cstring>

BOOL MakeByteArrayVariant(VARIANT* variant, const void* bytes, long length) {
  if (variant == nullptr || bytes == nullptr || length < 0) return FALSE;
  // VariantInit frees nothing, so the VARIANT must not own a value on entry.
  VariantInit(variant);
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length));
  if (array == nullptr) return FALSE;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return FALSE;
  }
  if (length > 0) std::memcpy(data, bytes, static_cast<size_t>(length));
  SafeArrayUnaccessData(array);
  variant->vt = VT_ARRAY | VT_UI1;
  variant->parray = array;
  return TRUE;
}

BOOL ClearByteArrayVariant(VARIANT* variant) {
  if (variant == nullptr) return FALSE;
  if (variant->vt == (VT_ARRAY | VT_UI1) && variant->parray != nullptr) SafeArrayDestroy(variant->parray);
  variant->vt = VT_EMPTY;
  variant->parray = nullptr;
  return TRUE;
}

BYTE* TakeByteArray(VARIANT* variant, long* length, BOOL destroy) {
  if (length) *length = 0;
  if (variant == nullptr) return nullptr;
  if (variant->vt != (VT_ARRAY | VT_UI1)) {
    // An array of another type is destroyed like a refused byte array.
    if ((variant->vt & VT_ARRAY) && !(variant->vt & VT_BYREF)) {
      VariantClear(variant);
      variant->parray = nullptr;
    }
    return nullptr;
  }
  SAFEARRAY* array = variant->parray;
  BYTE* block = nullptr;
  LONG lower = 0, upper = -1;
  void* data = nullptr;
  // Bounds are inclusive: a 752-byte record has lower bound 0 and upper bound 751, hence the upper
  // + 1 below.
  bool ok = array != nullptr && SafeArrayGetDim(array) == 1 && SUCCEEDED(SafeArrayGetLBound(array, 1, &lower)) &&
            lower == 0 && SUCCEEDED(SafeArrayGetUBound(array, 1, &upper));
  if (ok) {
    block = static_cast<BYTE*>(std::malloc(static_cast<size_t>(upper) + 1));
    ok = block != nullptr && SUCCEEDED(SafeArrayAccessData(array, &data));
  }
  if (ok) {
    std::memcpy(block, data, static_cast<size_t>(upper) + 1);
    SafeArrayUnaccessData(array);
    if (length) *length = upper + 1;
  } else {
    std::free(block);
    block = nullptr;
  }
  // Must follow SafeArrayUnaccessData, because an array that is still locked cannot be destroyed.
  if (!ok || destroy) ClearByteArrayVariant(variant);
  return block;
}

BOOL CopyByteArray(VARIANT* variant, void* buffer, long length) {
  long received = 0;
  BYTE* block = TakeByteArray(variant, &received, TRUE);
  // A longer array passes and its extra bytes are dropped; with 752 wanted, 751 received fails.
  BOOL ok = block != nullptr && buffer != nullptr && received >= length;
  if (ok) std::memcpy(buffer, block, static_cast<size_t>(length));
  std::free(block);
  return ok;
}
