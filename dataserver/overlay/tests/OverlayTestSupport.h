#pragma once
// What the overlay tests share: an overlay held for one test, a 32-bit
// canvas to draw into and read back, and element look-ups.
#include <cstring>
#include <vector>

#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/gdi/WinGdi.h"

namespace overlay_test {

// An overlay with its creator's use, dropped at the end.
struct Overlay {
  Overlay() : o(new CVectorOverlay) {}
  ~Overlay() { o->DropUse(); }
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;
  CVectorOverlay* operator->() const { return o; }
  CVectorOverlay& operator*() const { return *o; }
  CVectorOverlay* o;
};

// A white (or given) 32-bit top-down DIB section in a memory context.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    const DWORD value = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (int i = 0; i < width * height; ++i) bits_[i] = value;
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    const DWORD p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  bool Is(int x, int y, COLORREF c) const { return At(x, y) == c; }
  // Every pixel of the colour.
  std::vector<POINT> Pixels(COLORREF c) const {
    std::vector<POINT> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) == c) out.push_back(POINT{x, y});
    return out;
  }
  std::vector<DWORD> Copy() const { return std::vector<DWORD>(bits_, bits_ + width_ * height_); }
  const DWORD* Bits() const { return bits_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  DWORD* bits_ = nullptr;
};

inline OverlayElementInfo Element(CVectorOverlay& overlay, int index) {
  OverlayElementInfo e;
  overlay.GetElement(index, e);
  return e;
}

inline RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

}  // namespace overlay_test
