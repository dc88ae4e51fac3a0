#pragma once
// RegionPixelBlock: the pixels of all channels under a region mask as the
// rendering engine hands them out (one heap block: a pointer per channel,
// then each channel's samples; and the channels' data types), and the bit
// mask with its rectangle (rows padded to 32 bits). Owns both heap blocks.
//
// Ownership: move-only; frees with the C heap, as the engine allocates.
// Threads: whoever holds it.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/base/WinTypes.h"

struct RegionPixelBlock {
  void** data = nullptr;
  int* types = nullptr;
  int count = 0;

  RegionPixelBlock() = default;
  RegionPixelBlock(const RegionPixelBlock&) = delete;
  RegionPixelBlock& operator=(const RegionPixelBlock&) = delete;
  RegionPixelBlock(RegionPixelBlock&& other) noexcept { *this = std::move(other); }
  RegionPixelBlock& operator=(RegionPixelBlock&& other) noexcept {
    if (this != &other) {
      Free();
      std::swap(data, other.data), std::swap(types, other.types), std::swap(count, other.count);
    }
    return *this;
  }
  ~RegionPixelBlock() { Free(); }
  bool Empty() const { return !data || count <= 0; }
  void Free() {
    std::free(data), std::free(types);
    data = nullptr, types = nullptr, count = 0;
  }
};

// A region's bit mask (calloc'ed by the overlay) over its rectangle.
struct RegionMask {
  DWORD* bits = nullptr;
  RECT rect{};

  RegionMask() = default;
  RegionMask(const RegionMask&) = delete;
  RegionMask& operator=(const RegionMask&) = delete;
  RegionMask(RegionMask&& other) noexcept { *this = std::move(other); }
  RegionMask& operator=(RegionMask&& other) noexcept {
    if (this != &other) {
      Free();
      std::swap(bits, other.bits), std::swap(rect, other.rect);
    }
    return *this;
  }
  ~RegionMask() { Free(); }
  bool Empty() const { return !bits; }
  void Free() {
    std::free(bits);
    bits = nullptr, rect = RECT{};
  }
  // A copy of its own (empty when this one is, or when there is no memory).
  RegionMask Duplicate() const {
    RegionMask copy;
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!bits || width <= 0 || height <= 0) return copy;
    const size_t words = static_cast<size_t>((width + 31) / 32) * static_cast<size_t>(height);
    copy.bits = static_cast<DWORD*>(std::calloc(words, sizeof(DWORD)));
    if (!copy.bits) return copy;
    std::memcpy(copy.bits, bits, words * sizeof(DWORD));
    copy.rect = rect;
    return copy;
  }
  // The same mask over another rectangle of the same size.
  RECT MovedTo(LONG left, LONG top) const {
    return RECT{left, top, left + rect.right - rect.left, top + rect.bottom - rect.top};
  }
};
