/*
 * Lets the window tests dispatch all queued messages and read one pixel of what a window shows, by
 * copying a capture of it into a bitmap whose pixels can be read.
 */
#include "diagram/classes/automation/tests/PlotwerkTestSupport.h"

#include "diagram/testing/TestDib.h"
#include "platform/win/WindowCapture.h"

void DrainMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

COLORREF ShownPixel(HWND hwnd, int x, int y) {
  HBITMAP shown = yrel::platform::win::CaptureWindow(hwnd);
  // Not a value RGB can produce, so a failed capture matches no expected colour.
  if (!shown) return 0xFFFFFFFF;
  CTestDib copy(x + 1, y + 1);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ a = SelectObject(from, shown), b = SelectObject(to, copy.Bitmap());
  BitBlt(to, 0, 0, x + 1, y + 1, from, 0, 0, SRCCOPY);
  // A bitmap still selected into a device context cannot be deleted, so the old ones go back
  // first.
  SelectObject(from, a);
  SelectObject(to, b);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(shown);
  return copy.Pixel(x, y);
}
