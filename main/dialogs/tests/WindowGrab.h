#pragma once
// What a window shows on the screen, for the tests of the dialogs' controls:
// the grab of a top-level window, read in the client coordinates of any of
// its descendants, and whether a rectangle of it shows a given text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

// The pixels of a window's grab inside one of its descendants' rectangle.
class Grab {
 public:
  explicit Grab(HWND root) : root_(root), picture_(yrel::platform::win::CaptureWindow(root)) {
    DIBSECTION dib{};
    if (picture_ && GetObject(picture_, sizeof dib, &dib)) {
      pixels_ = static_cast<const uint32_t*>(dib.dsBm.bmBits);
      width_ = dib.dsBm.bmWidth;
      height_ = dib.dsBm.bmHeight;
    }
  }
  ~Grab() {
    if (picture_) DeleteObject(picture_);
  }
  bool Valid() const { return pixels_ != nullptr; }
  // The colour at a point of a window's client area.
  uint32_t At(HWND window, int x, int y) const {
    POINT at{x, y};
    MapWindowPoints(window, root_, &at, 1);
    if (at.x < 0 || at.y < 0 || at.x >= width_ || at.y >= height_) return 0xFF000000;
    return pixels_[at.y * width_ + at.x] & 0xFFFFFF;
  }
  // Whether the rectangle of the window shows the text in the window's font
  // (wherever it stands in there): the ink of the grab against the ink of the
  // text drawn alone, on the rectangle's own background.
  ::testing::AssertionResult ShowsText(HWND window, RECT box, const std::string& text) const {
    const int w = box.right - box.left, h = box.bottom - box.top;
    const uint32_t background = At(window, box.left, box.top);
    std::vector<char> shown(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) shown[y * w + x] = Ink(At(window, box.left + x, box.top + y), background);
    std::vector<char> drawn = Drawn(window, text, w, h);
    const long inked = std::count(drawn.begin(), drawn.end(), 1);
    if (inked < 10) return ::testing::AssertionFailure() << "\"" << text << "\" draws no ink";
    long best = LONG_MAX;
    for (int dy = -h; dy < h; ++dy)
      for (int dx = -w; dx < w; ++dx) {
        long differing = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const int sx = x - dx, sy = y - dy;
            const char want = sx >= 0 && sy >= 0 && sx < w && sy < h ? drawn[sy * w + sx] : 0;
            differing += want != shown[y * w + x];
          }
        // The text's ink pushed out of the box is missing from it.
        for (int sy = 0; sy < h; ++sy)
          for (int sx = 0; sx < w; ++sx) {
            const int x = sx + dx, y = sy + dy;
            if (drawn[sy * w + sx] && (x < 0 || y < 0 || x >= w || y >= h)) ++differing;
          }
        best = std::min(best, differing);
      }
    if (best * 10 <= inked) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box does not show \"" << text << "\": " << best << " of " << inked
                                         << " ink pixels differ (" << std::count(shown.begin(), shown.end(), 1) << " shown)";
  }

 private:
  static bool Ink(uint32_t colour, uint32_t background) {
    int differing = 0;
    for (int shift : {0, 8, 16}) differing += std::abs(int((colour >> shift) & 0xFF) - int((background >> shift) & 0xFF));
    return differing > 150;
  }
  static std::vector<char> Drawn(HWND window, const std::string& text, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT all{0, 0, w, h};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(window, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(memory, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    TextOutA(memory, 0, 0, text.c_str(), static_cast<int>(text.size()));
    SelectObject(memory, oldFont);
    std::vector<char> mask(static_cast<size_t>(w * h));
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i) mask[i] = Ink(pixels[i] & 0xFFFFFF, 0xFFFFFF);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return mask;
  }
  HWND root_;
  HBITMAP picture_;
  const uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace yrel::testing
