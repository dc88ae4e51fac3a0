#pragma once
// Little-endian fields of the overlay block, read and written at unaligned
// offsets. The system is built for x86-64, whose byte order is the block's.
#include <cstdint>
#include <cstring>

#include "platform/base/WinTypes.h"

namespace overlay_bytes {
inline void PutInt(BYTE* at, int32_t v) { std::memcpy(at, &v, 4); }
inline void PutDouble(BYTE* at, double v) { std::memcpy(at, &v, 8); }
inline void PutUnit(BYTE* at, char16_t v) { std::memcpy(at, &v, 2); }
inline int32_t GetInt(const BYTE* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}
inline double GetDouble(const BYTE* at) {
  double v;
  std::memcpy(&v, at, 8);
  return v;
}
inline char16_t GetUnit(const BYTE* at) {
  char16_t v;
  std::memcpy(&v, at, 2);
  return v;
}
}  // namespace overlay_bytes
