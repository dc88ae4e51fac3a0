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

// A rectangle of frame pixels.
struct CRegionRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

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
  // Zeroed bits over the rectangle; the same rules as Set.
  bool SetEmpty(int left, int top, int width, int height, int firstPlane, int lastPlane);
  // Same frame, planes and bits.
  bool Equals(const CRegionMask& other) const;
  void Move(int dx, int dy);
  // The bytes of row r, null outside the rows.
  const uint8_t* Row(int r) const;
  // This becomes the union of a and b; a mask takes part when index < 0 or
  // index lies in its planes. Two empty masks give an empty mask.
  bool Union(const CRegionMask& a, const CRegionMask& b, int index);
  // Keeps the part inside the rectangle; an empty overlap empties the mask.
  bool Crop(const CRegionRect& rect);
  // Grows rect to take in the mask's frame, or clips it to the frame.
  void ExtendRect(CRegionRect& rect) const;
  void ClipRect(CRegionRect& rect) const;
  CRegionRect Frame() const { return {left_, top_, width_, height_}; }
  bool CoversPlane(int plane) const { return plane >= firstPlane_ && plane <= lastPlane_; }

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
