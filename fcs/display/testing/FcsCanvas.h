#pragma once
// A 32-bit top-down bitmap selected into a memory context, for tests that
// draw and read the pixels back (0x00RRGGBB each, row by row).
#include "platform/win/gdi/WinGdi.h"

namespace yrel::fcs::testing {

struct Canvas {
  Canvas(int width, int height) : width(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<const DWORD*>(bits);
    if (bitmap) dc = CreateCompatibleDC(nullptr);
    if (dc) old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    if (dc) SelectObject(dc, old), DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  DWORD At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }

  int width;
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  const DWORD* pixels = nullptr;
};

}  // namespace yrel::fcs::testing
