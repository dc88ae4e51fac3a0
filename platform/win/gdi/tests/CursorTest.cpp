// Monochrome cursors made from AND/XOR planes, drawn over a grey background.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win/IconMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

TEST(CursorTest, PlanesGiveTransparentBlackWhiteAndInvertedPixelsAndKeepTheHotSpot) {
  // A 20 x 2 cursor (rows of 4 bytes): the row's first four pixels are
  // (AND, XOR) = (1,0) (0,0) (0,1) (1,1); pixel 17 of row 1 is black.
  std::vector<BYTE> andPlane(8, 0xFF), xorPlane(8, 0x00);
  // A clear AND bit drops the background, so pixels 1 and 2 are opaque, while the XOR bits below
  // cover pixels 2 and 3.
  andPlane[0] = 0x9F;  // 1001 1111
  xorPlane[0] = 0x30;  // 0011 0000
  // Row 1 starts at byte 4 and pixel 17 is bit 1 from the top of that row's third byte, so 0xFF
  // loses 0x40.
  andPlane[4 + 2] = 0xBF;  // row 1, pixel 17
  HCURSOR cursor = CreateCursor(nullptr, 3, 1, 20, 2, andPlane.data(), xorPlane.data());
  ASSERT_NE(cursor, nullptr);

  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 1u);
  // GetIconInfo hands out new bitmaps that belong to the caller.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(20, 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF grey = RGB(0x40, 0x80, 0xC0);
  HBRUSH brush = CreateSolidBrush(grey);
  RECT all{0, 0, 20, 2};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // Zero width and height without DI_DEFAULTSIZE draw the cursor at its own 20 x 2 size.
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetPixel(dc, 0, 0), grey);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
  // AND 1 with XOR 1 inverts the background: 0x40, 0x80, 0xC0 each XOR 0xFF give 0xBF, 0x7F, 0x3F.
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0xBF, 0x7F, 0x3F));
  EXPECT_EQ(GetPixel(dc, 17, 1), RGB(0, 0, 0));
  // The neighbour in the same mask byte stays grey, so a bit taken from the wrong position would
  // show.
  EXPECT_EQ(GetPixel(dc, 16, 1), grey);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_FALSE(DestroyCursor(cursor));
}

// Each call has just one bad argument, so each refusal is tied to that argument; four bytes are
// ample for a 1 x 1 plane.
TEST(CursorTest, MissingPlanesOrSizeAreRefused) {
  BYTE plane[4] = {};
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 1, plane, plane), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 1, -1, plane, plane), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 1, 1, nullptr, plane), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 1, 1, plane, nullptr), nullptr);
}

// The message-box icons are told apart by their pictures: the pixel at
// the centre and one on the disc's or triangle's ground, over grey.
TEST(CursorTest, EachSystemIconHasItsOwnPictureAndTheirHandlesStay) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF grey = RGB(0x40, 0x80, 0xC0);
  // The question and asterisk rows expect the same two colours, so only the handle comparison
  // below tells that pair apart.
  struct Case {
    LPCSTR id;
    COLORREF ground, atCentreColumn;  // (8, 16) and (15, 24)
  } cases[] = {
      {IDI_HAND, RGB(0xC0, 0, 0), RGB(0xC0, 0, 0)},
      {IDI_QUESTION, RGB(0, 0x50, 0xC0), RGB(255, 255, 255)},
      {IDI_EXCLAMATION, RGB(0xFF, 0xD8, 0), RGB(0, 0, 0)},
      {IDI_ASTERISK, RGB(0, 0x50, 0xC0), RGB(255, 255, 255)},
  };
  std::vector<HICON> seen;
  for (const Case& c : cases) {
    HICON icon = LoadIconA(nullptr, c.id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, c.id), icon) << "one handle per system icon";
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), icon) == seen.end());
    seen.push_back(icon);
    // The ground is repainted for each icon, or the previous picture would remain under the
    // transparent pixels.
    HBRUSH brush = CreateSolidBrush(grey);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 0, 0), grey) << "the corner is transparent";
    EXPECT_EQ(GetPixel(dc, 8, 16), c.ground);
    EXPECT_EQ(GetPixel(dc, 15, 24), c.atCentreColumn);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconA(nullptr, c.id), icon) << "a system icon outlives DestroyIcon";
  }
  // IDI_ERROR is another name for IDI_HAND, so both must give one handle, while the application
  // icon must match none of the four.
  EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_HAND));
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), LoadIconA(nullptr, IDI_APPLICATION)) == seen.end());
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
