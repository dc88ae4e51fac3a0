#pragma once
// Little-endian fields of file structures, at any alignment. The system is
// built for x86-64, so a field is its bytes in memory order.
#include <cstdint>
#include <cstring>

template <class T>
inline T GetLe(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
inline void PutLe(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
