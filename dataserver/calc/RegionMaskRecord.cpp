/*
 * Keeps a private copy of a one-bit region mask with its rectangle. The two change together: a
 * failed copy leaves both empty.
 */
#include "dataserver/calc/RegionMaskRecord.h"

#include <new>

void CRegionMaskRecord::Clear() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<BYTE>().swap(m_bits);
  m_rect = RECT{0, 0, 0, 0};
}

int CRegionMaskRecord::SetMask(const BYTE* bits, LONG left, LONG top, LONG right, LONG bottom) {
  Clear();
  if (!bits || left >= right || top >= bottom) return 0;
  // Rows are padded: 33 pixels need two words, 8 bytes, so 3 rows take 24 bytes.
  const size_t bytes = RowBytes(right - left) * static_cast<size_t>(bottom - top);
  try {
    m_bits.assign(bits, bits + bytes);
  } catch (const std::bad_alloc&) {
    Clear();
    return 0;
  }
  m_rect = RECT{left, top, right, bottom};
  return 1;
}

void CRegionMaskRecord::GetRect(RECT* rect) const {
  if (rect) *rect = m_rect;
}

int CRegionMaskRecord::CopyFrom(const CRegionMaskRecord& other) {
  // SetMask clears before copying, so copying from itself would lose the mask.
  if (&other == this) return 1;
  if (other.IsEmpty()) {
    Clear();
    return 1;
  }
  return SetMask(other.Bits(), other.m_rect.left, other.m_rect.top, other.m_rect.right, other.m_rect.bottom);
}
