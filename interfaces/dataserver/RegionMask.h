#pragma once
// Region masks as they cross from the data server to the scan controller:
// one bit per pixel of the mask's rectangle, rows from its top, each row
// ((width + 31) / 32) 32-bit words with the pixel at column k in bit k % 32 of
// word k / 32 (least significant bit first). Every mask uses this one row
// stride, whatever made it.
#include <cstddef>

#include "platform/base/WinTypes.h"

constexpr size_t RegionMaskRowWords(LONG width) { return width > 0 ? (static_cast<size_t>(width) + 31) / 32 : 0; }
constexpr size_t RegionMaskRowBytes(LONG width) { return RegionMaskRowWords(width) * sizeof(DWORD); }
constexpr size_t RegionMaskBytes(LONG width, LONG height) {
  return height > 0 ? RegionMaskRowBytes(width) * static_cast<size_t>(height) : 0;
}
