#pragma once
// Generated button images for tests: a bitmap of fixed size per id, filled
// with a colour that follows from the id (never the face key colour), and
// the same image as the bytes of a .bmp file for resource tables.
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

inline constexpr int kTestImageWidth = 16, kTestImageHeight = 15;

inline COLORREF TestImageColor(int id) {
  return RGB(40 + (id * 53) % 180, 30 + (id * 97) % 150, 20 + (id * 29) % 200);
}

// A screen-compatible bitmap (the caller deletes it).
inline HBITMAP MakeTestImage(int id, int width = kTestImageWidth, int height = kTestImageHeight) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillRectFast(dc, RECT{0, 0, width, height}, TestImageColor(id));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

inline std::vector<BYTE> TestImageFile(int id) {
  HBITMAP bitmap = MakeTestImage(id);
  HDC screen = GetDC(nullptr);
  std::size_t size = 0;
  BYTE* bytes = BitmapToBmpImage(screen, bitmap, &size);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  std::vector<BYTE> file(bytes, bytes + (bytes ? size : 0));
  free(bytes);
  return file;
}
