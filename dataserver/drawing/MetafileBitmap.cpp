/*
 * Renders a recorded metafile into a screen-compatible bitmap by replaying it through a temporary
 * memory context, and can pass the result straight to the clipboard.
 */
#include "dataserver/drawing/MetafileBitmap.h"

#include "platform/win/Clipboard.h"
#include "platform/win/WinUser.h"

HBITMAP MetafilePictureBitmap(HMETAFILE metafile, LONG xExt, LONG yExt, int width, int height) {
  if (!metafile || xExt <= 0 || yExt <= 0 || width <= 0 || height <= 0) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made from the screen context, because a new memory context holds a one-pixel monochrome bitmap
  // and would yield a monochrome one.
  HBITMAP bitmap = dc ? ::CreateCompatibleBitmap(screen, width, height) : nullptr;
  ::ReleaseDC(nullptr, screen);
  if (!bitmap) {
    if (dc) ::DeleteDC(dc);
    return nullptr;
  }
  // The whitening comes while the context still maps units to pixels; after the extents are set,
  // width and height would count logical units.
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::PatBlt(dc, 0, 0, width, height, WHITENESS);
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowExtEx(dc, xExt, yExt, nullptr);
  ::SetViewportExtEx(dc, width, height, nullptr);
  const BOOL played = ::PlayMetaFile(dc, metafile);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  if (!played) {
    ::DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

BOOL AddMetafileBitmapToClipboard(HMETAFILE metafile, LONG xExt, LONG yExt, int width, int height) {
  HBITMAP bitmap = MetafilePictureBitmap(metafile, xExt, yExt, width, height);
  if (!bitmap) return FALSE;
  if (::SetClipboardData(CF_BITMAP, bitmap)) return TRUE;
  ::DeleteObject(bitmap);
  return FALSE;
}
