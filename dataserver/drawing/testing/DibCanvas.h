#pragma once
// Test canvas: a 32-bit (or 24-bit) top-down DIB section, white at first,
// read back by pixel; a memory context is made for it on request (a bitmap
// is selected into one context at a time, so FreeDc lets other code select it).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "platform/win/gdi/WinGdi.h"

class DibCanvas {
 public:
  DibCanvas(int width, int height, int bits = 32)
      : width_(width), height_(height), bytes_(bits == 24 ? 3 : 4), stride_((width * bytes_ + 3) & ~3) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, static_cast<WORD>(8 * bytes_),
                                      BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    Fill(RGB(255, 255, 255));
  }
  ~DibCanvas() {
    FreeDc();
    DeleteObject(bitmap_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HBITMAP Bitmap() const { return bitmap_; }
  HDC Dc() {
    if (!dc_) {
      dc_ = CreateCompatibleDC(nullptr);
      SelectObject(dc_, bitmap_);
    }
    return dc_;
  }
  void FreeDc() {
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const {
    const uint8_t* p = Byte(x, y);
    return RGB(p[2], p[1], p[0]);
  }
  void Set(int x, int y, COLORREF c) {
    uint8_t* p = Byte(x, y);
    p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
  }
  void Fill(COLORREF c) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Set(x, y, c);
  }
  // The number of pixels of the rectangle that have the colour.
  int Count(int left, int top, int right, int bottom, COLORREF color) const {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
      for (int x = std::max(left, 0); x < std::min(right, width_); ++x) n += At(x, y) == color;
    return n;
  }
  // Whether any pixel of the rectangle has the colour.
  bool Holds(int left, int top, int right, int bottom, COLORREF color) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) == color) return true;
    return false;
  }
  // First and last column (or row) holding a pixel other than white; second is -1 for none.
  std::pair<int, int> InkColumns() const { return Ink(true); }
  std::pair<int, int> InkRows() const { return Ink(false); }

 private:
  uint8_t* Byte(int x, int y) const {
    return static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * bytes_;
  }
  std::pair<int, int> Ink(bool columns) const {
    int first = INT_MAX, last = -1;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != RGB(255, 255, 255)) {
          int at = columns ? x : y;
          first = std::min(first, at), last = std::max(last, at);
        }
    return {first, last};
  }

  int width_, height_;
  int bytes_, stride_;
  void* bits_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
};
