/*
 * Moves a byte block into a VARIANT that then owns the array, and releases it again.
 */
#include "platform/com/ByteArrayVariant.h"

#include <cstring>

#include "platform/com/SafeArray.h"

BOOL MakeByteArrayVariant(VARIANT* variant, const BYTE* bytes, ULONG count) {
  if (!variant) return FALSE;
  VariantInit(variant);
  if (count && !bytes) return FALSE;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, count);
  if (!array) return FALSE;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return FALSE;
  }
  // A zero count skips the copy, because bytes may then be null.
  if (count) std::memcpy(data, bytes, count);
  SafeArrayUnaccessData(array);
  // The variant takes the array over only once it is filled; until then a failure destroys it
  // here.
  variant->parray = array;
  variant->vt = VT_ARRAY | VT_UI1;
  return TRUE;
}

BOOL ClearByteArrayVariant(VARIANT* variant) {
  if (!variant) return FALSE;
  if (variant->vt == (VT_ARRAY | VT_UI1)) {
    if (variant->parray) SafeArrayDestroy(variant->parray);
    variant->parray = nullptr;
  }
  variant->vt = VT_EMPTY;
  return TRUE;
}
