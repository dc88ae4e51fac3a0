/*
 * Builds the three colour tables by arithmetic and paints a chosen one into a 32-bit bitmap. A
 * command id picks the builder; the table is freed when the painting ends and the bitmap passes to
 * the caller. Lack of table memory, an unknown id, an empty rectangle and a GDI failure all end in
 * a null result.
 */
#include "dataserver/toolbars/volume/PaletteRamps.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/win/WinUser.h"

namespace {

PaletteTable NewTable() { return PaletteTable(new (std::nothrow) BYTE[3 * kPaletteEntries]); }

void Set(BYTE* table, int i, int red, int green, int blue) {
  table[3 * i] = static_cast<BYTE>(red);
  table[3 * i + 1] = static_cast<BYTE>(green);
  table[3 * i + 2] = static_cast<BYTE>(blue);
}

// a x b / c rounded half away from zero.
int MultiplyDivide(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

PaletteTable MakeMonoPalette() {
  PaletteTable table = NewTable();
  if (table)
    for (int i = 0; i < kPaletteEntries; ++i) Set(table.get(), i, i, i, i);
  return table;
}

PaletteTable MakeRainbowPalette() {
  // Nine control colours bound eight spans of 32 entries, so k + 1 stays in range: entry 255 has t
  // = 7.96875 and k = 7, and blends the last two rows to blue 177.
  static const int kControl[9][3] = {{175, 0, 0},   {255, 0, 0},   {205, 205, 0}, {0, 230, 0},  {0, 230, 210},
                                     {0, 240, 250}, {0, 120, 255}, {0, 0, 255},   {0, 0, 175}};
  PaletteTable table = NewTable();
  if (!table) return table;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const double t = i / 32.0;
    const int k = static_cast<int>(std::floor(t));
    const double f = t - k;
    int c[3];
    for (int j = 0; j < 3; ++j) c[j] = static_cast<int>((1 - f) * kControl[k][j] + f * kControl[k + 1][j]);
    Set(table.get(), i, c[0], c[1], c[2]);
  }
  return table;
}

PaletteTable MakeSixStepPalette() {
  // Red, yellow, green, cyan, blue, magenta.
  static const int kSectors[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
  PaletteTable table = NewTable();
  if (!table) return table;
  for (int i = 0; i < kPaletteEntries; ++i) {
    // The half entry samples the middle of each step and keeps s at 5 or below: entry 255 gives t
    // = 5.988. Brightness starts over with each hue and stays within 128 to 255: entry 0 is red
    // 129, entry 42 red 255.
    const double t = (i + 0.5) * 6 / 256;
    const int s = static_cast<int>(std::floor(t));
    const double g = t - s;
    const int v = 128 + static_cast<int>(std::floor(g * 256)) / 2;
    Set(table.get(), i, kSectors[s][0] * v, kSectors[s][1] * v, kSectors[s][2] * v);
  }
  return table;
}

PaletteTable MakePalette(int paletteId) {
  switch (paletteId) {
    case kCmdPaletteMono: return MakeMonoPalette();
    case kCmdPaletteRainbow: return MakeRainbowPalette();
    case kCmdPaletteSixStep: return MakeSixStepPalette();
    default: return nullptr;
  }
}

HBITMAP CreatePaletteBitmap(const RECT& rect, int paletteId) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  PaletteTable table = MakePalette(paletteId);
  if (!table) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
  HBITMAP bitmap = nullptr;
  if (memory) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      auto* pixels = static_cast<BYTE*>(bits);
      for (int x = 0; x < w; ++x) {
        // As x is below w, the index never passes 255. In a width of 100, column 50 gives 127.5
        // and takes entry 128, column 99 takes entry 252.
        const BYTE* entry = table.get() + 3 * MultiplyDivide(x, 255, w);
        BYTE* p = pixels + 4 * x;
        p[0] = entry[2], p[1] = entry[1], p[2] = entry[0], p[3] = 0;
      }
      // A 32-bit row is exactly 4 * w bytes without padding, and equal rows make the bottom-up
      // order irrelevant. The frame must follow the copies, which would overwrite it.
      for (int y = 1; y < h; ++y) std::memcpy(pixels + 4 * static_cast<size_t>(w) * y, pixels, 4 * static_cast<size_t>(w));
      const RECT frame{0, 0, w, h};
      FrameRect(memory, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      // The bitmap must leave the memory DC so that the caller can select or delete it.
      SelectObject(memory, old);
    } else if (bitmap) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
    DeleteDC(memory);
  }
  if (screen) ReleaseDC(nullptr, screen);
  return bitmap;
}
