/*
 * Draws one line-width picture into a bitmap in the screen's colour format and hands the bitmap
 * over to the caller.
 */
#include "dataserver/toolbars/measure/LineWidthBitmap.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"

HBITMAP CreateLineWidthBitmap(int width) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kLineWidthImageWidth, kLineWidthImageHeight);
  HDC dc = bitmap ? ::CreateCompatibleDC(screen) : nullptr;
  if (dc) {
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    FillRectFast(dc, RECT{0, 0, kLineWidthImageWidth, kLineWidthImageHeight}, ::GetSysColor(COLOR_BTNFACE));
    // The division rounds down: width 1 gives top 5, width 6 covers rows 3 to 8, so odd widths sit
    // half a pixel high.
    const int top = (kLineWidthImageHeight - width) / 2;
    FillRectFast(dc, RECT{2, top, kLineWidthImageWidth - 2, top + width}, RGB(0, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
  } else if (bitmap) {
    ::DeleteObject(bitmap);
    bitmap = nullptr;
  }
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}
