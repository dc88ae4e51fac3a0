#pragma once
// Record transfer of the compatibility interface: a record arrives as a
// VARIANT holding a one-dimensional byte array with lower bound 0 and at
// least the record's size (more bytes are ignored), and leaves as a new
// array of exactly its size.
#include <cstdint>
#include <cstring>

#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace yrel::scan::compat {

// The bytes of a one-dimensional byte array with lower bound 0; null (and
// size 0) for anything else. The caller unaccesses array when it is set.
struct ByteArrayView {
  SAFEARRAY* array = nullptr;
  const uint8_t* bytes = nullptr;
  size_t size = 0;

  explicit ByteArrayView(const VARIANT& value) {
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray) return;
    SAFEARRAY* candidate = value.parray;
    LONG lower = 0, upper = -1;
    if (SafeArrayGetDim(candidate) != 1 || FAILED(SafeArrayGetLBound(candidate, 1, &lower)) || lower != 0 ||
        FAILED(SafeArrayGetUBound(candidate, 1, &upper)))
      return;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(candidate, &data))) return;
    array = candidate;
    bytes = static_cast<const uint8_t*>(data);
    size = upper >= 0 ? size_t(upper) + 1 : 0;
  }
  ~ByteArrayView() {
    if (array) SafeArrayUnaccessData(array);
  }
  ByteArrayView(const ByteArrayView&) = delete;
  ByteArrayView& operator=(const ByteArrayView&) = delete;
};

// Copies the record's bytes into target: E_FAIL for a wrong VARIANT or a
// short array, E_INVALIDARG without a target (an index outside its list);
// nothing is written on failure.
template <class Record>
HRESULT UnpackRecord(const VARIANT& value, Record* target) {
  ByteArrayView view(value);
  if (!view.bytes || view.size < size_t(Record::kSize)) return E_FAIL;
  if (!target) return E_INVALIDARG;
  std::memcpy(target->bytes, view.bytes, size_t(Record::kSize));
  return S_OK;
}

// A new byte array of the record's size into out; E_FAIL without out or memory.
template <class Record>
HRESULT PackRecord(const Record& record, VARIANT* out) {
  if (!out) return E_FAIL;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, ULONG(Record::kSize));
  if (!array) return E_FAIL;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return E_FAIL;
  }
  std::memcpy(data, record.bytes, size_t(Record::kSize));
  SafeArrayUnaccessData(array);
  VariantInit(out);
  out->vt = VT_ARRAY | VT_UI1;
  out->parray = array;
  return S_OK;
}

}  // namespace yrel::scan::compat
