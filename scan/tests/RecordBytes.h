#pragma once
// A record as the data server sends it: a VARIANT byte array the caller clears.
#include <cstring>

#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

template <class Record>
VARIANT Bytes(const Record& record) {
  VARIANT value;
  VariantInit(&value);
  SAFEARRAYBOUND bounds = {ULONG(Record::kSize), 0};
  value.parray = SafeArrayCreate(VT_UI1, 1, &bounds);
  value.vt = VT_ARRAY | VT_UI1;
  void* data = nullptr;
  SafeArrayAccessData(value.parray, &data);
  std::memcpy(data, record.bytes, Record::kSize);
  SafeArrayUnaccessData(value.parray);
  return value;
}
