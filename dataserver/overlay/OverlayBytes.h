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
// Bit i set for each of the 8 bytes at[i] equal to v: eight pixels of a
// raster row compared in one 64-bit word.
inline unsigned EqualBits8(const BYTE* at, BYTE v) {
  uint64_t word;
  std::memcpy(&word, at, 8);
  const uint64_t x = word ^ (0x0101010101010101ULL * v);
  // The high bit of each byte that is zero in x, then those bits gathered.
  const uint64_t zero = ~(((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | x) & 0x8080808080808080ULL;
  return static_cast<unsigned>((zero * 0x0002040810204081ULL) >> 56);
}
}  // namespace overlay_bytes
