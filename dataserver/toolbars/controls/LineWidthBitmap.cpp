/*
 * Provides the pictures, captions and drawn squares for width and spot-size choices. Widths
 * outside 1 to 6 fall back to width 1, while spot indexes are clamped to the nearer end.
 */
#include "dataserver/toolbars/controls/LineWidthBitmap.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"
#include "platform/win/WinUser.h"

namespace {

HBITMAP MarkBitmap(const RECT& mark) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would be monochrome too.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kLineWidthImageWidth, kLineWidthImageHeight);
  HDC dc = bitmap ? ::CreateCompatibleDC(screen) : nullptr;
  if (dc) {
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    FillRectFast(dc, RECT{0, 0, kLineWidthImageWidth, kLineWidthImageHeight}, ::GetSysColor(COLOR_BTNFACE));
    FillRectFast(dc, mark, RGB(0, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
  } else if (bitmap) {
    ::DeleteObject(bitmap);
    // Reached when the memory DC could not be made; the caller then gets null, not a deleted
    // handle.
    bitmap = nullptr;
  }
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace

int LineWidthPictureId(int width) {
  // Width 4 gives 1159 + 3 = 1162; width 9 gives 1159.
  return kFirstLineWidthPicture + (width >= 1 && width <= 6 ? width - 1 : 0);
}

HBITMAP LoadLineWidthPicture(int width) {
  return ::LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(LineWidthPictureId(width)));
}

const char* LineWidthCaption(int width) {
  static const char* const kCaptions[] = {"1", "2", "3", "4", "5", "6"};
  // Indexing through the picture number gives the caption the same fallback as the picture.
  return kCaptions[LineWidthPictureId(width) - kFirstLineWidthPicture];
}

HBITMAP CreateSpotSizeBitmap(int index) {
  // Index 2 gives side 6, left (24 - 6) / 2 = 9 and top (12 - 6) / 2 = 3; index 5 fills the full
  // height of 12.
  const int side = 2 * (std::clamp(index, 0, 5) + 1);
  const int left = (kLineWidthImageWidth - side) / 2, top = (kLineWidthImageHeight - side) / 2;
  return MarkBitmap(RECT{left, top, left + side, top + side});
}
