#pragma once
// Test canvas: a 32-bit top-down DIB section, white at first, read back by
// pixel; a memory context is made for it on request (a bitmap is selected
// into one context at a time, so FreeDc lets other code select it).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "platform/win/gdi/WinGdi.h"

class DibCanvas {
 public:
  DibCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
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

  COLORREF At(int x, int y) const {
    uint32_t p = Pixels()[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  void Set(int x, int y, COLORREF c) { Pixels()[y * width_ + x] = Pack(c); }
  void Fill(COLORREF c) { std::fill(Pixels(), Pixels() + width_ * height_, Pack(c)); }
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
  static uint32_t Pack(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }
  uint32_t* Pixels() const { return static_cast<uint32_t*>(bits_); }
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
  void* bits_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
};
