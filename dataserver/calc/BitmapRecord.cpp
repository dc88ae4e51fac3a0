/*
 * Converts a device bitmap into an owned byte vector, which stays empty when conversion or copying
 * fails.
 */
#include "dataserver/calc/BitmapRecord.h"

#include <cstdlib>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"

void CBitmapRecord::SetBitmap(HBITMAP bitmap) {
  // Swapping with a temporary gives up the old capacity too.
  std::vector<BYTE>().swap(m_block);
  if (!bitmap) return;
  size_t size = 0;
  BYTE* packed = BitmapToBmpImage(nullptr, bitmap, &size);
  if (!packed) return;
  try {
    m_block.assign(packed, packed + size);
  } catch (const std::bad_alloc&) {
    std::vector<BYTE>().swap(m_block);
  }
  std::free(packed);
}
