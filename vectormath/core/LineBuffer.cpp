/*
 * Unwraps a returned VARIANT to its array, checks shape and size, and locks the data once; the
 * destructor unlocks before it clears, because a locked array cannot be destroyed.
 */
#include "vectormath/core/LineBuffer.h"

#include "platform/com/SafeArray.h"

CLineBuffer::CLineBuffer() { VariantInit(&m_value); }

CLineBuffer::~CLineBuffer() {
  if (m_locked) SafeArrayUnaccessData(m_locked);
  VariantClear(&m_value);
}

const void* CLineBuffer::Data(long long bytes) {
  if (m_locked) return nullptr;
  const VARIANT* holder = m_value.vt == (VT_BYREF | VT_VARIANT) ? m_value.pvarVal : &m_value;
  if (!holder || !(holder->vt & VT_ARRAY)) return nullptr;
  SAFEARRAY* array = (holder->vt & VT_BYREF) ? (holder->pparray ? *holder->pparray : nullptr) : holder->parray;
  if (!array || SafeArrayGetDim(array) != 1) return nullptr;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper))) return nullptr;
  // Both bounds are inclusive: 0 and 511 give 512 elements, and an empty array's 0 and -1 give 0.
  const long long count = static_cast<long long>(upper) - lower + 1;
  if (count * SafeArrayGetElemsize(array) < bytes) return nullptr;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return nullptr;
  m_locked = array;
  return data;
}
