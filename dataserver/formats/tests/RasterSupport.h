#pragma once
// Shared pieces of the raster format tests: bitmaps with a known pattern and
// a progress thread whose stop request comes after a given number of tests.
#include <gtest/gtest.h>

#include <cstring>

#include "NativeFileSupport.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/PackedDib.h"

namespace raster_test {

using native_test::Bytes;
using native_test::ReadBytes;
using native_test::TempFolder;
using native_test::WriteBytes;

inline BYTE PatternByte(int x, int y, int c) { return static_cast<BYTE>((x * 37 + y * 11 + c * 85) ^ (x * y)); }

// 24-bit, bottom-up, rows filled with the pattern (padding zero).
inline DibPtr MakeDib24(LONG width, LONG height) {
  DibPtr dib = AllocateDib(width, height, 24, 0);
  uint64_t stride = 0;
  DibRowStride(width, 24, stride);
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) GetDibBits(dib.get())[y * stride + 3 * x + c] = PatternByte(x, y, c);
  return dib;
}

// 8-bit with a 256-entry table: grey (k, k, k) or a green ramp (0, k, 0).
inline DibPtr MakeDib8(LONG width, LONG height, bool grey) {
  DibPtr dib = AllocateDib(width, height, 8, 256);
  RGBQUAD* table = GetDibColors(dib.get());
  for (int k = 0; k < 256; ++k) {
    table[k].rgbGreen = static_cast<BYTE>(k);
    table[k].rgbRed = table[k].rgbBlue = grey ? static_cast<BYTE>(k) : 0;
  }
  uint64_t stride = 0;
  DibRowStride(width, 8, stride);
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x) GetDibBits(dib.get())[y * stride + x] = PatternByte(x, y, 0);
  return dib;
}

// Pixel rows of two bitmaps of one geometry, padding ignored.
inline bool SamePixels(const BYTE* a, const BYTE* b) {
  const BITMAPINFOHEADER* ha = DibHeader(a);
  const BITMAPINFOHEADER* hb = DibHeader(b);
  if (ha->biWidth != hb->biWidth || ha->biHeight != hb->biHeight || ha->biBitCount != hb->biBitCount) return false;
  uint64_t stride = 0;
  DibRowStride(ha->biWidth, ha->biBitCount, stride);
  const size_t used = (static_cast<size_t>(ha->biWidth) * ha->biBitCount + 7) / 8;
  const LONG rows = ha->biHeight < 0 ? -ha->biHeight : ha->biHeight;
  for (LONG y = 0; y < rows; ++y)
    if (std::memcmp(GetDibBits(a) + y * stride, GetDibBits(b) + y * stride, used) != 0) return false;
  return true;
}

// Answers "stop" from the (n+1)-th stop test on; its progress has scale 1.
class StopAfter : public CProgressThread {
 public:
  explicit StopAfter(int tests) : m_left(tests) { SetScale(1.0, TRUE); }
  BOOL WaitForStopRequest(DWORD) override { return m_left-- <= 0; }

 private:
  int m_left;
};

}  // namespace raster_test
