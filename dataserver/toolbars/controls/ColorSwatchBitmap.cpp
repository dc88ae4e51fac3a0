/*
 * Paints a black-framed colour rectangle into a new bitmap, either screen-compatible or a DIB
 * section. Both creators refuse an empty size and pass the bitmap to PaintSwatch, so the caller
 * gets a finished bitmap or null. The caption's string id is one setting shared by both.
 */
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/foundation/SafeString.h"

using namespace gdi_scope;

namespace {

UINT g_offString = kSwatchOffString;

// Draws the swatch into the bitmap; deletes it and answers null on failure.
HBITMAP PaintSwatch(HBITMAP bitmap, int w, int h, COLORREF color, BOOL off) {
  if (!bitmap) return nullptr;
  bool ok;
  {
    // The inner scope ends the DC before the bitmap is deleted or returned, since GDI does not
    // delete a bitmap that is selected into a DC.
    MemoryDC dc(nullptr, bitmap);
    // At a width of 2 the inside runs from 1 to 1 and is empty, so the swatch stays black.
    RECT all{0, 0, w, h}, inside{1, 1, w - 1, h - 1};
    ok = dc.ok() && FillRectFast(dc.get(), all, RGB(0, 0, 0));
    if (ok && !IsRectEmpty(&inside)) ok = FillRectFast(dc.get(), inside, color);
    if (ok && off && color == 0) {
      CSafeString text;
      text.LoadString(g_offString);
      ok = DrawTextWithFontName(nullptr, dc.get(), text, &all, "MS Sans Serif", 8,
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255), kNoColor, TRANSPARENT);
    }
  }
  if (!ok) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

void SetSwatchOffString(UINT id) { g_offString = id; }
UINT SwatchOffString() { return g_offString; }

HBITMAP CreateColorSwatchBitmap(const RECT& rect, COLORREF color, BOOL off) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  ScreenDC screen;
  return PaintSwatch(CreateCompatibleBitmap(screen.get(), w, h), w, h, color, off);
}

HBITMAP CreateColorSwatchDib(const RECT& rect, COLORREF color, BOOL off) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  BITMAPINFO info{};
  // The negative height makes the rows run from top to bottom.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return PaintSwatch(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), w, h, color, off);
}
