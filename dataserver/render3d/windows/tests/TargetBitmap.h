/*
 * Gives a test a bitmap whose pixels start as a marker colour, so that pixels left undrawn can be
 * told from drawn ones. The pixel memory belongs to the bitmap and goes with it.
 */
#pragma once
// The render-to-bitmap tests' target.
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

// A 32-bit top-down bitmap filled with a marker colour.
class TargetBitmap {
 public:
  TargetBitmap(int width, int height) : width_(width) {
    BITMAPINFO info{};
    // The negative height puts the top row first, which the index in At relies on.
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    for (int i = 0; i < width * height; ++i) bits_[i] = kMarker;
  }
  ~TargetBitmap() { DeleteObject(bitmap_); }
  HBITMAP Handle() const { return bitmap_; }
  DWORD At(int x, int y) const {
    // GDI may batch drawing calls; they must finish before the memory is read directly.
    GdiFlush();
    // The top byte is no colour and is masked off.
    return bits_[y * width_ + x] & 0xFFFFFF;
  }
  static constexpr DWORD kMarker = 0x123456;

 private:
  int width_;
  HBITMAP bitmap_ = nullptr;
  DWORD* bits_ = nullptr;
};

}  // namespace yrel::testing
