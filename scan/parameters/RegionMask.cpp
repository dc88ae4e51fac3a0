#include "scan/parameters/RegionMask.h"

#include <cstring>
#include <new>

#include "interfaces/dataserver/RegionMask.h"

void CRegionMask::Empty() {
  words_.clear();
  left_ = top_ = width_ = height_ = firstPlane_ = lastPlane_ = 0;
}

bool CRegionMask::Set(const void* bits, size_t size, int left, int top, int width, int height, int firstPlane,
                      int lastPlane) {
  Empty();
  if (!bits || width <= 0 || height <= 0) return true;
  if (left < 0 || top < 0) return false;
  const size_t needed = RegionMaskBytes(width, height);
  if (size < needed) return false;
  try {
    words_.resize(needed / sizeof(uint32_t));
  } catch (const std::bad_alloc&) {
    words_.clear();
    return false;
  }
  std::memcpy(words_.data(), bits, needed);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  firstPlane_ = firstPlane;
  lastPlane_ = lastPlane;
  return true;
}

bool CRegionMask::CopyFrom(const CRegionMask& other) {
  if (&other == this) return true;
  return Set(other.words_.empty() ? nullptr : other.words_.data(), other.ByteCount(), other.left_, other.top_,
             other.width_, other.height_, other.firstPlane_, other.lastPlane_);
}

bool CRegionMask::Contains(int x, int y) const {
  if (words_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const size_t row = RegionMaskRowWords(width_);
  return (words_[size_t(y) * row + size_t(x) / 32] >> (x % 32)) & 1u;
}
