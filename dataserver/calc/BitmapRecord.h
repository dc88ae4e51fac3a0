#pragma once
// CBitmapRecord: the picture of a bitmap import (image operation 26) as a
// packed 24-bit bitmap file image: the 14-byte file header ("BM", total
// size, pixel offset 54), the 40-byte information header (width at byte
// 18, height at byte 22, bits per pixel at byte 28), then the rows bottom
// first, blue, green and red per pixel, padded to 4 bytes. A plain value.
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/win/gdi/WinGdi.h"

class CBitmapRecord {
 public:
  // A packed copy of the device bitmap in place of the held block; the
  // record is empty when there is no bitmap or it cannot be read.
  void SetBitmap(HBITMAP bitmap);
  void Clear() { SetBitmap(nullptr); }
  const std::vector<BYTE>& Block() const { return m_block; }
  std::vector<BYTE>& Block() { return m_block; }

 private:
  std::vector<BYTE> m_block;
};
