#pragma once
// CRegionMaskRecord: the region of a region extraction (image operation 17):
// a one-bit mask with rows padded to 32-bit words, the lowest bit of a byte
// the first of its eight samples, and its bounding rectangle in image
// pixels (right and bottom exclusive). A plain value; empty after
// construction.
#include <vector>

#include "platform/base/WinTypes.h"

class CRegionMaskRecord {
 public:
  // Bytes of one mask row of the width.
  static size_t RowBytes(LONG width) { return width > 0 ? static_cast<size_t>((width + 31) / 32) * 4 : 0; }

  void Clear();
  void Free() { Clear(); }
  // Copies (bottom - top) padded rows of bits; 0 (and an empty record) for an
  // empty rectangle, null bits or no memory.
  int SetMask(const BYTE* bits, LONG left, LONG top, LONG right, LONG bottom);
  void GetRect(RECT* rect) const;
  int CopyFrom(const CRegionMaskRecord& other);

  bool IsEmpty() const { return m_bits.empty(); }
  const BYTE* Bits() const { return m_bits.empty() ? nullptr : m_bits.data(); }
  size_t BitCount() const { return m_bits.size(); }
  const RECT& Rect() const { return m_rect; }
  // Whether pixel (x, y) of the rectangle is in the region.
  bool IsSet(LONG x, LONG y) const {
    const size_t row = RowBytes(m_rect.right - m_rect.left);
    return (m_bits[static_cast<size_t>(y) * row + static_cast<size_t>(x >> 3)] >> (x & 7)) & 1;
  }

 private:
  std::vector<BYTE> m_bits;
  RECT m_rect{0, 0, 0, 0};
};
