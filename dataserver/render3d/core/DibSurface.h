#pragma once
// CDibSurface: the 3D library's off-screen render target, a 32-bit
// bottom-up DIB section (the first row in memory is the picture's bottom
// row; bytes blue, green, red and a fourth per pixel; rows of width x 4
// bytes without gaps). Renderers write its pixels, GDI draws into it through
// its memory DC, and Paint shows it centred in a window area with the
// background colour around it.
//
// Owner: one render object; used from one thread at a time. Pixel writes are
// seen by GDI after GdiFlush (the caller's business). Failures are recorded
// for the calling thread; the surface never keeps a half-made state.
#include "platform/win/gdi/WinGdi.h"

class CDibSurface {
 public:
  CDibSurface() = default;
  ~CDibSurface() { Release(); }
  CDibSurface(const CDibSurface&) = delete;
  CDibSurface& operator=(const CDibSurface&) = delete;

  void Release();
  // The same size keeps everything; a zero size leaves the surface empty.
  // E_INVALIDARG for a negative size (the surface is kept); 0x80100001 when
  // the bitmap cannot be made (the surface is then empty).
  HRESULT Resize(int width, int height);
  // The memory DC with the bitmap selected, made on first use; null with
  // the error recorded (0x8015000E for an empty surface).
  HDC GetDC();
  // The picture centred in the area, moved by (dx, dy); the rest of the
  // area filled with the background. An empty surface fills the whole area.
  HRESULT Paint(HDC target, RECT area, int dx, int dy, COLORREF background);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  void* GetBits() const { return m_bits; }
  HBITMAP GetBitmap() const { return m_bitmap; }

 private:
  HRESULT PaintInto(HDC target, const RECT& area, int dx, int dy, COLORREF background);

  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  HDC m_dc = nullptr;
  int m_width = 0;
  int m_height = 0;
  void* m_bits = nullptr;
};
