// Objects that keep a copy of a bitmap's pixels: the copy stays what it was
// when the bitmap is painted over or deleted afterwards.
#include <gtest/gtest.h>

#include "platform/win/gdi/WinGdi.h"

namespace SurfaceCopyTests {
namespace {

void Paint(HDC dc, HBITMAP bitmap, COLORREF colour) {
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
}

TEST(SurfaceCopy, PatternBrushKeepsThePixelsItWasMadeFrom) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  HDC dc = CreateCompatibleDC(nullptr);
  // Cases: the source painted over, and the source deleted.
  for (bool deleted : {false, true}) {
    HBITMAP source = CreateBitmap(8, 8, 1, 32, nullptr);
    Paint(dc, source, red);
    HBRUSH brush = CreatePatternBrush(source);
    ASSERT_NE(brush, nullptr);
    if (deleted) DeleteObject(source);
    else Paint(dc, source, blue);
    HBITMAP target = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 3, 3), red) << deleted;
    EXPECT_EQ(GetPixel(dc, 12, 9), red) << deleted;
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteObject(brush);
    if (!deleted) DeleteObject(source);
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace SurfaceCopyTests
