#pragma once
// A DIB section selected into a memory DC, every byte patterned so that
// mixing modes which read the target show in the result; two canvases are
// compared pixel by pixel.
#include <cstring>

#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::gdi::testing {

class PatternedCanvas {
 public:
  PatternedCanvas(int width, int height, int bpp, bool topDown = true) : width_(width), height_(height), bpp_(bpp) {
    // Room for the full colour table that palette depths read.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, topDown ? -height : height, 1, WORD(bpp),
                                   BI_RGB, 0, 0, 0, 0, 0};
    for (int i = 0; i < 256; ++i) info.colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    for (size_t i = 0; i < Bytes(); ++i) Bits()[i] = BYTE(i * 37 + (i >> 5) * 11);
  }
  PatternedCanvas(const PatternedCanvas&) = delete;
  PatternedCanvas& operator=(const PatternedCanvas&) = delete;
  ~PatternedCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  BYTE* Bits() const { return static_cast<BYTE*>(bits_); }
  size_t Stride() const { return (static_cast<size_t>(width_) * bpp_ / 8 + 3) & ~size_t(3); }
  size_t Bytes() const { return Stride() * height_; }
  // Pixels whose bytes differ from another canvas's of the same size.
  int Differing(const PatternedCanvas& other) const {
    int count = 0;
    const size_t size = bpp_ / 8;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t at = y * Stride() + x * size;
        if (std::memcmp(Bits() + at, other.Bits() + at, size) != 0) ++count;
      }
    return count;
  }

 private:
  int width_, height_, bpp_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

}  // namespace yrel::platform::gdi::testing
