#pragma once
// Packed little-endian fields of the scan controller's byte records.
#include <cstdint>
#include <cstring>

#include "platform/base/WinTypes.h"

inline void PutDouble(BYTE* record, int offset, double value) { std::memcpy(record + offset, &value, 8); }
inline void PutLong(BYTE* record, int offset, long value) {
  int32_t v = static_cast<int32_t>(value);
  std::memcpy(record + offset, &v, 4);
}
inline double DoubleAt(const BYTE* record, int offset) {
  double v;
  std::memcpy(&v, record + offset, 8);
  return v;
}
inline long LongAt(const BYTE* record, int offset) {
  int32_t v;
  std::memcpy(&v, record + offset, 4);
  return v;
}
// A text field of 50 bytes, zero-terminated within it.
inline const char* TextAt(const BYTE* record, int offset, char (&buffer)[51]) {
  std::memcpy(buffer, record + offset, 50);
  buffer[50] = 0;
  return buffer;
}
