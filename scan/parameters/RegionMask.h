#pragma once
// CRegionMask: a scan region, one bit per pixel of its frame in the row
// layout of interfaces/dataserver/RegionMask.h (rows of whole 32-bit words),
// with the frame (left, top, width, height in pixels) and the planes it
// covers (first, last). An empty mask has no bits and a zero frame.
//
// Owner: its region list or bleach. Threads: none of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

class CRegionMask {
 public:
  // Empties the mask, then takes RegionMaskBytes(width, height) bytes of
  // bits. No bits, or a width or height below 1, leave it empty and succeed;
  // a negative left or top, or fewer than the needed bytes, fail without
  // reading; so does a lack of memory. The mask stays empty on failure.
  bool Set(const void* bits, size_t size, int left, int top, int width, int height, int firstPlane,
           int lastPlane);
  bool CopyFrom(const CRegionMask& other);
  void Empty();

  bool IsEmpty() const { return words_.empty(); }
  // Whether pixel (x, y) of the frame is set; false outside it.
  bool Contains(int x, int y) const;
  const uint32_t* Bits() const { return words_.data(); }
  size_t ByteCount() const { return words_.size() * sizeof(uint32_t); }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FirstPlane() const { return firstPlane_; }
  int LastPlane() const { return lastPlane_; }

 private:
  std::vector<uint32_t> words_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0, firstPlane_ = 0, lastPlane_ = 0;
};
