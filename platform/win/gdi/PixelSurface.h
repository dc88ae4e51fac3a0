#pragma once
// Pixels of a bitmap in one of the DIB layouts (1, 8, 24 or 32 bits a pixel,
// rows padded to 4 bytes, bottom-up or top-down). Internal to GDI.
//
// Ownership: a surface either owns its rows or views memory owned by its
// creator (a DIB section hands its bits to the caller, who writes them
// directly). Threads: no lock; one device context draws at a time.
//
// Values: a pixel's value is its palette index at 1 and 8 bits, and
// 0x00RRGGBB at 24 and 32 bits; raster operations work on values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::gdi {

class PixelSurface {
 public:
  // Owning surface, zero-filled.
  PixelSurface(int width, int height, int bitsPerPixel, bool topDown);
  // A view of memory the caller keeps alive as long as the surface.
  PixelSurface(int width, int height, int bitsPerPixel, bool topDown, BYTE* bits);
  // A copy owns its own rows, also of a view.
  PixelSurface(const PixelSurface& other);
  PixelSurface(PixelSurface&&) = default;
  PixelSurface& operator=(const PixelSurface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bpp_; }
  int Stride() const { return stride_; }
  bool TopDown() const { return topDown_; }
  BYTE* Bits() { return bits_; }
  const BYTE* Bits() const { return bits_; }
  size_t ByteSize() const { return static_cast<size_t>(stride_) * height_; }

  // The row of a y counted from the top of the picture.
  BYTE* Row(int y) { return bits_ + static_cast<size_t>(topDown_ ? y : height_ - 1 - y) * stride_; }
  const BYTE* Row(int y) const { return bits_ + static_cast<size_t>(topDown_ ? y : height_ - 1 - y) * stride_; }

  uint32_t Get(int x, int y) const;
  void Set(int x, int y, uint32_t value) {
    // 32 bits inline: long lines set their pixels one by one.
    if (bpp_ != 32) return SetPacked(x, y, value);
    const uint32_t pixel = value & 0xFFFFFF;
    std::memcpy(Row(y) + static_cast<size_t>(x) * 4, &pixel, 4);
  }
  // Set for x from left to right - 1 of row y (inside the surface).
  void FillSpan(int y, int left, int right, uint32_t value);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Colour tables of palette surfaces (1 and 8 bits).
  std::vector<RGBQUAD>& Colors() { return colors_; }
  const std::vector<RGBQUAD>& Colors() const { return colors_; }

  // COLORREF to value (nearest palette entry) and back.
  uint32_t ValueOf(COLORREF color) const;
  COLORREF ColorOf(uint32_t value) const;

  static int StrideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

 private:
  void SetPacked(int x, int y, uint32_t value);

  int width_;
  int height_;
  int bpp_;
  bool topDown_;
  int stride_;
  // Large rows are zero pages mapped on demand: a screen-sized surface that
  // is only measured on (a screen DC) costs no clearing.
  struct Release {
    size_t bytes;
    void operator()(BYTE* bits) const;
  };
  std::unique_ptr<BYTE, Release> owned_;
  BYTE* bits_;
  std::vector<RGBQUAD> colors_;
};

}  // namespace yrel::platform::gdi
