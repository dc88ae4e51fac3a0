#pragma once
// CFilledMultiDimArray: a CMultiDimArray of 32-bit elements whose new
// storage is filled with a fill value (0 by default) when filling is on.
// Owner: its user; one thread.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dataserver/foundation/MultiDimArray.h"

class CFilledMultiDimArray : public CMultiDimArray {
 public:
  explicit CFilledMultiDimArray(uint32_t fillValue = 0, bool filling = true)
      : m_fillValue(fillValue), m_filling(filling) {}

  int ZeroBlock(void* block, size_t count, size_t elementSize) override {
    if (!m_filling) return 1;
    if (elementSize != sizeof(uint32_t)) return CMultiDimArray::ZeroBlock(block, count, elementSize);
    std::fill_n(static_cast<uint32_t*>(block), count, m_fillValue);
    return 1;
  }

 private:
  uint32_t m_fillValue;
  bool m_filling;
};
