/*
 * Stores a region as a bit mask packed in 32-bit words, together with its frame in the image and a
 * range of planes. Set and SetEmpty are the two ways to give a mask a frame, and the copying,
 * merging and cropping code builds on them. Bits are addressed relative to the frame, so combining
 * masks means shifting between their origins. Union and Crop assemble their result in a separate
 * mask and swap it in at the end.
 */
#include "scan/parameters/RegionMask.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "interfaces/dataserver/RegionMask.h"

void CRegionMask::Empty() {
  words_.clear();
  left_ = top_ = width_ = height_ = firstPlane_ = lastPlane_ = 0;
}

bool CRegionMask::Set(const void* bits, size_t size, int left, int top, int width, int height, int firstPlane,
                      int lastPlane) {
  // Clearing first means that a refused call leaves the mask empty instead of keeping its old
  // content.
  Empty();
  // No bits or no area is a valid way to ask for an empty mask, so this succeeds.
  if (!bits || width <= 0 || height <= 0) return true;
  if (left < 0 || top < 0) return false;
  const size_t needed = RegionMaskBytes(width, height);
  // A larger buffer is accepted and its surplus ignored.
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
  // Needed because Set empties this mask before reading the source, which would lose the bits when
  // both are the same object.
  if (&other == this) return true;
  return Set(other.words_.empty() ? nullptr : other.words_.data(), other.ByteCount(), other.left_, other.top_,
             other.width_, other.height_, other.firstPlane_, other.lastPlane_);
}

// Takes coordinates relative to the frame, not to the image; anything outside reads as false. With
// two words per row, pixel (37, 1) is bit 5 of word 3.
bool CRegionMask::Contains(int x, int y) const {
  if (words_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const size_t row = RegionMaskRowWords(width_);
  return (words_[size_t(y) * row + size_t(x) / 32] >> (x % 32)) & 1u;
}

// Gives the mask a frame with all bits clear, ready to be filled in.
bool CRegionMask::SetEmpty(int left, int top, int width, int height, int firstPlane, int lastPlane) {
  Empty();
  if (width <= 0 || height <= 0) return true;
  if (left < 0 || top < 0) return false;
  try {
    words_.assign(RegionMaskBytes(width, height) / sizeof(uint32_t), 0u);
  } catch (const std::bad_alloc&) {
    words_.clear();
    return false;
  }
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  firstPlane_ = firstPlane;
  lastPlane_ = lastPlane;
  return true;
}

// The frame counts too: the same pixels held in a larger frame are not equal.
bool CRegionMask::Equals(const CRegionMask& other) const {
  return left_ == other.left_ && top_ == other.top_ && width_ == other.width_ && height_ == other.height_ &&
         firstPlane_ == other.firstPlane_ && lastPlane_ == other.lastPlane_ && words_ == other.words_;
}

// The bits are relative to the frame, so shifting its origin is enough.
void CRegionMask::Move(int dx, int dy) {
  left_ += dx;
  top_ += dy;
}

// Pixel i of the row is bit i % 8 of byte i / 8, which matches the word layout on little-endian
// machines. The pointer refers to the mask's own storage and holds only until that changes.
const uint8_t* CRegionMask::Row(int r) const {
  if (words_.empty() || r < 0 || r >= height_) return nullptr;
  return reinterpret_cast<const uint8_t*>(words_.data()) + size_t(r) * RegionMaskRowBytes(width_);
}

void CRegionMask::ExtendRect(CRegionRect& rect) const {
  if (IsEmpty()) return;
  // An empty rectangle is replaced, since merging would stretch the result to its meaningless
  // origin.
  if (rect.IsEmpty()) {
    rect = Frame();
    return;
  }
  // The far edges are taken before x and y move. A rectangle at 10 of width 5 and a mask at 2 of
  // width 4 give right 15, x 2 and width 13.
  const int right = std::max(rect.x + rect.width, left_ + width_);
  const int bottom = std::max(rect.y + rect.height, top_ + height_);
  rect.x = std::min(rect.x, left_);
  rect.y = std::min(rect.y, top_);
  rect.width = right - rect.x;
  rect.height = bottom - rect.y;
}

void CRegionMask::ClipRect(CRegionRect& rect) const {
  const int right = std::min(rect.x + rect.width, left_ + width_);
  const int bottom = std::min(rect.y + rect.height, top_ + height_);
  rect.x = std::max(rect.x, left_);
  rect.y = std::max(rect.y, top_);
  // Without overlap the difference is negative: 0..5 against a mask at 10 gives 5 - 10, which
  // becomes width 0.
  rect.width = std::max(right - rect.x, 0);
  rect.height = std::max(bottom - rect.y, 0);
}

bool CRegionMask::Union(const CRegionMask& a, const CRegionMask& b, int index) {
  // A negative index takes both masks whatever their planes; otherwise only those covering that
  // plane take part.
  const bool useA = !a.IsEmpty() && (index < 0 || a.CoversPlane(index));
  const bool useB = !b.IsEmpty() && (index < 0 || b.CoversPlane(index));
  CRegionRect rect;
  int first = 0, last = 0;
  if (useA) {
    a.ExtendRect(rect);
    first = a.firstPlane_;
    last = a.lastPlane_;
  }
  if (useB) {
    b.ExtendRect(rect);
    // The range spans both masks, gaps included: planes 1 to 2 and 5 to 6 become 1 to 6.
    first = useA ? std::min(first, b.firstPlane_) : b.firstPlane_;
    last = useA ? std::max(last, b.lastPlane_) : b.lastPlane_;
  }
  // Building apart lets a or b be this very mask, and leaves it unchanged if memory runs out.
  CRegionMask result;
  if (!useA && !useB) {
    Empty();
    return true;
  }
  if (!result.SetEmpty(rect.x, rect.y, rect.width, rect.height, first, last)) return false;
  const size_t stride = RegionMaskRowBytes(rect.width);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(result.words_.data());
  for (const CRegionMask* mask : {useA ? &a : nullptr, useB ? &b : nullptr}) {
    if (!mask) continue;
    for (int r = 0; r < mask->height_; ++r) {
      const uint8_t* row = mask->Row(r);
      uint8_t* out = bytes + size_t(r + mask->top_ - rect.y) * stride;
      // Never negative, because the rectangle encloses each mask used. With shift 3, pixel 6 goes
      // to bit 1 of byte 1.
      const int shift = mask->left_ - rect.x;
      for (int i = 0; i < mask->width_; ++i)
        if ((row[i / 8] >> (i % 8)) & 1) out[(i + shift) / 8] |= uint8_t(1u << ((i + shift) % 8));
    }
  }
  words_.swap(result.words_);
  left_ = result.left_;
  top_ = result.top_;
  width_ = result.width_;
  height_ = result.height_;
  firstPlane_ = result.firstPlane_;
  lastPlane_ = result.lastPlane_;
  return true;
}

bool CRegionMask::Crop(const CRegionRect& wanted) {
  if (IsEmpty()) return true;
  CRegionRect rect = wanted;
  // Limits the request to the present frame, so cropping can never enlarge the mask.
  ClipRect(rect);
  if (rect.IsEmpty()) {
    Empty();
    return true;
  }
  if (rect.x == left_ && rect.y == top_ && rect.width == width_ && rect.height == height_) return true;
  CRegionMask result;
  if (!result.SetEmpty(rect.x, rect.y, rect.width, rect.height, firstPlane_, lastPlane_)) {
    // Unlike Union, a failed crop discards the old content.
    Empty();
    return false;
  }
  const size_t stride = RegionMaskRowBytes(rect.width);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(result.words_.data());
  for (int r = 0; r < rect.height; ++r) {
    const uint8_t* row = Row(r + rect.y - top_);
    // Here the shift leads from the new frame into the old one: cropping from 10 to 13 reads new
    // pixel 0 from old pixel 3.
    const int shift = rect.x - left_;
    for (int i = 0; i < rect.width; ++i)
      if ((row[(i + shift) / 8] >> ((i + shift) % 8)) & 1) bytes[size_t(r) * stride + size_t(i) / 8] |= uint8_t(1u << (i % 8));
  }
  // The old bits and frame are replaced only now, as the loop above still reads them through Row.
  words_.swap(result.words_);
  left_ = rect.x;
  top_ = rect.y;
  width_ = rect.width;
  height_ = rect.height;
  return true;
}
