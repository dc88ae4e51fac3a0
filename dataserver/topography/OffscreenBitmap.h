#pragma once
// COffscreenBitmap: the 24-bit DIB section with its memory device context
// into which a diagram repaints its plot area before one copy to the
// window (the quick redraw while a scan runs).
//
// Owner: the diagram, which creates it on the first quick redraw and
// deletes it with its content. Drawing thread only.
#include "platform/win/gdi/WinGdi.h"

class COffscreenBitmap {
 public:
  static constexpr long long kMaximumPixels = 0x400000;

  COffscreenBitmap() = default;
  ~COffscreenBitmap() { Release(); }
  COffscreenBitmap(const COffscreenBitmap&) = delete;
  COffscreenBitmap& operator=(const COffscreenBitmap&) = delete;

  // Makes the bitmap hold the rectangle, which must start at (0, 0) and
  // hold at most kMaximumPixels. An existing bitmap is kept when it is of
  // that size (exactSize) or at least as large; else a new one is made.
  // Failures are reported unless silent; the buffer is then released.
  BOOL Prepare(HDC dc, const RECT& rect, BOOL silent, BOOL exactSize);
  void Release();

  HDC GetDC() const { return m_dc; }
  BYTE* GetBits() const { return m_bits; }
  int GetStride() const { return m_stride; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetAllocatedWidth() const { return m_allocatedWidth; }
  int GetAllocatedHeight() const { return m_allocatedHeight; }
  HBITMAP GetBitmap() const { return m_bitmap; }
  // Every pixel of the allocated bitmap set to the colour.
  void Fill(COLORREF colour);

 private:
  int m_bytesPerPixel = 3;
  int m_width = 0, m_height = 0;  // requested
  int m_stride = 0;
  int m_allocatedWidth = 0, m_allocatedHeight = 0;
  BYTE* m_bits = nullptr;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
};
