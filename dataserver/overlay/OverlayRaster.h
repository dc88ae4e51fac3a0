#pragma once
// COverlayRaster: the 8-bit grey bitmap (a device-independent section,
// bottom-up rows, palette entry i = (i, i, i)) on a memory context like the
// desktop's, into which the overlay draws outlines with the platform's pen
// to classify pixels for masks, areas and the ink-mask flood fill. Owned by
// the one operation that makes it, on its thread; everything it made is
// released by the destructor.
#include <cstddef>

#include "platform/base/WinTypes.h"
#include "platform/win/gdi/WinGdi.h"

class COverlayRaster {
 public:
  // width is rounded up to a multiple of 4, so rows are width bytes.
  COverlayRaster(int width, int height);
  ~COverlayRaster();
  COverlayRaster(const COverlayRaster&) = delete;
  COverlayRaster& operator=(const COverlayRaster&) = delete;

  // Whether the bitmap, its context and the black stock pen are in place.
  bool ok() const { return m_bits != nullptr; }
  HDC dc() const { return m_dc; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  BYTE* Bits() const { return m_bits; }
  // The row of a y counted from the top of the picture.
  BYTE* Row(int y) const { return m_bits + static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width); }
  // The value a colour drawn into the bitmap reads back as.
  BYTE ValueOf(COLORREF colour);
  void Fill(BYTE value);
  // The outermost rows and columns.
  void PaintBorder(BYTE value);

 private:
  int m_width = 0, m_height = 0;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_oldBitmap = nullptr, m_oldPen = nullptr;
  BYTE* m_bits = nullptr;
};
