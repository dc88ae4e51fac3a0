/*
 * Gives regions their automatic colours and draws the swatches that show a region colour. The
 * automatic colour is computed from the index alone, so a region keeps it only as long as its
 * index stays the same. A swatch is built in a DIB section, by GDI and, for the gradient, by
 * writing its pixels directly.
 */
#include "dataserver/toolbars/tools/RoiColors.h"

#include <cstring>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"

using namespace gdi_scope;

COLORREF GetAutoRoiColor(int index) {
  if (index < 0) return RGB(0, 0, 0);
  static const BYTE kBase[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  const BYTE* base = kBase[index % 6];
  const int steps = index / 6;
  if (steps == 0) return RGB(base[0], base[1], base[2]);
  // Steps through brightness values by halving the gaps: steps 1 to 4 give v = 0.5, 0.75, 0.25,
  // 0.875. The factor f stays above 0.35, so no colour turns black; index 6 has v = 0.5, f = 0.675
  // and becomes RGB(172, 0, 0).
  double v = 1.0, s = 2.0;
  for (int k = 0; k < steps; ++k) {
    v -= s;
    if (v < 0) {
      s *= 0.5;
      v = 1.0 - s * 0.5;
    }
  }
  const double f = v * 0.65 + 0.35;
  return RGB(static_cast<BYTE>(base[0] * f), static_cast<BYTE>(base[1] * f), static_cast<BYTE>(base[2] * f));
}

namespace {

// Pixel row of the "Auto" gradient: blue, green, red, 0 per pixel.
void FillGradientRow(DWORD* row, int width) {
  static const BYTE kControl[9][3] = {{0, 0, 255},   {0, 128, 255}, {0, 205, 205}, {0, 230, 0},  {210, 230, 0},
                                      {250, 240, 0}, {255, 120, 0}, {255, 0, 0},   {175, 0, 0}};
  for (int x = 0; x < width; ++x) {
    // t runs from 0 to just under 8 over the nine control colours; at width 16, x = 1 gives 0.5,
    // the middle of the first two, (0, 64, 255).
    const double t = 8.0 * x / width;
    const int i = static_cast<int>(t);
    const int next = i < 8 ? i + 1 : 8;
    BYTE rgb[3];
    for (int c = 0; c < 3; ++c)
      rgb[c] = static_cast<BYTE>((i + 1 - t) * kControl[i][c] + (t - i) * kControl[next][c]);
    row[x] = static_cast<DWORD>(rgb[2]) | (static_cast<DWORD>(rgb[1]) << 8) | (static_cast<DWORD>(rgb[0]) << 16);
  }
}

}  // namespace

HBITMAP CreateRoiColorSwatch(const RECT& rect, COLORREF color) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  bool ok;
  {
    // The inner scope releases the DC before the bitmap is deleted or returned, as GDI does not
    // delete a bitmap still selected into a DC.
    MemoryDC dc(nullptr, bitmap);
    RECT all{0, 0, w, h}, inside{1, 1, w - 1, h - 1};
    ok = dc.ok();
    if (ok && color != kAutoRoiColor) {
      ok = FrameRectColor(dc.get(), all, RGB(0, 0, 0));
      if (ok && !IsRectEmpty(&inside)) ok = FillRectFast(dc.get(), inside, color);
    } else if (ok) {
      // GDI may still hold queued drawing, so it is flushed before the pixels are written
      // directly.
      GdiFlush();
      auto* pixels = static_cast<DWORD*>(bits);
      FillGradientRow(pixels, w);
      for (int y = 1; y < h; ++y) std::memcpy(pixels + static_cast<size_t>(y) * w, pixels, sizeof(DWORD) * w);
      ok = FrameRectColor(dc.get(), all, RGB(0, 0, 0));
      if (ok) {
        HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
        ok = font && DrawResourceTextInRect(nullptr, dc.get(), kAutoRoiColorText, &all, font,
                                            DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(0, 0, 0), kNoColor,
                                            TRANSPARENT);
        if (font) DeleteObject(font);
      }
    }
  }
  if (!ok) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}
