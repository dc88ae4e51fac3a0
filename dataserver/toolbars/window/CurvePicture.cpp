/*
 * Makes an empty memory bitmap and draws curves through whatever device context the caller passes:
 * the cleared area goes first, then one line per table on top of it.
 */
#include "dataserver/toolbars/window/CurvePicture.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"

HBITMAP CreateCurvePicture(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void ClearCurvePicture(HDC dc, int width, int height) {
  const RECT area{0, 0, width, height};
  FillRectBrush(dc, area, ::GetSysColor(COLOR_BTNFACE));
  FrameRectColor(dc, area, RGB(0, 0, 0));
}

void DrawCurve(HDC dc, const BYTE* table, int height, COLORREF colour) {
  POINT points[256];
  // At height 128, value 255 gives 128 - 127 - 1 = 0, the top row, and value 0 gives 127, the
  // bottom row.
  for (int i = 0; i < 256; ++i) points[i] = POINT{i, height - table[i] / 2 - 1};
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  ::Polyline(dc, points, 256);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}
