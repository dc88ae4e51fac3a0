/*
 * Checks the free GDI helper functions for fonts, text extents, frames, fills, lines and bitmaps.
 * Most tests draw into a small white DibCanvas and compare single pixels on both sides of an edge,
 * so that an error of one pixel shows. Source pictures are written straight into the canvas memory
 * and released from any context before their bitmap is handed to a helper, which may need to
 * select it itself. Fonts and bitmap copies that the helpers return are deleted by the test, and
 * the BMP image is freed.
 */
#include "dataserver/drawing/GdiHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dataserver/drawing/testing/DibCanvas.h"

// A trailing "Bold" in the name selects weight 700 and is dropped from the face, and the name
// matches in lower case too: "Arial Bold" and "arial" both use "ARIAL". Bold has its own size, 15
// high where the regular face at size 10 has 16.
TEST(GdiHelpers, StandardFontsHaveTheirScaledSizesAndWeights) {
  struct Case {
    const char* face;
    int size;
    int height, width, weight;
    const char* used;
  } cases[] = {
      {"Arial Bold", 10, 15, 7, 700, "ARIAL"},      {"arial", 10, 16, 7, 400, "ARIAL"},
      {"Courier New", 10, 16, 8, 400, "Courier New"}, {"MS Sans Serif Bold", 8, 12, 8, 700, "MS Sans Serif"},
      {"Times New Roman", 5, 8, 5, 400, "Times New Roman"},
  };
  for (const Case& c : cases) {
    HFONT font = CreateFontByName(c.face, c.size);
    ASSERT_NE(font, nullptr) << c.face;
    LOGFONTA lf{};
    ASSERT_GT(GetObjectA(font, sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, c.height) << c.face;
    EXPECT_EQ(lf.lfWidth, c.width) << c.face;
    EXPECT_EQ(lf.lfWeight, c.weight) << c.face;
    EXPECT_STREQ(lf.lfFaceName, c.used);
    DeleteObject(font);
  }
}

// One channel above 128 is enough to make a colour not dark. A COLORREF holds blue in its third
// byte, so 0x800000 is blue 128 and still dark.
TEST(GdiHelpers, DarkColoursHaveNoChannelAbove128) {
  EXPECT_TRUE(IsDarkColor(RGB(128, 128, 128)));
  EXPECT_FALSE(IsDarkColor(RGB(129, 0, 0)));
  EXPECT_FALSE(IsDarkColor(RGB(0, 0, 200)));
  EXPECT_TRUE(IsDarkColor(0x800000));
}

TEST(GdiHelpers, TextIsMeasuredOnMetafilesThroughTheScreen) {
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  SIZE onMetafile{}, onScreen{}, oneC{};
  ASSERT_TRUE(GetTextExtentSafe(metafile, "Scale", 5, &onMetafile));
  ASSERT_TRUE(GetTextExtentSafe(nullptr, "Scale", 5, &onScreen));
  // A null text with length 0 is accepted and still gives a width, which is above zero but less
  // than that of "Scale".
  ASSERT_TRUE(GetTextExtentSafe(nullptr, nullptr, 0, &oneC));
  EXPECT_GT(onMetafile.cx, 0);
  EXPECT_GT(oneC.cx, 0);
  EXPECT_LT(oneC.cx, onScreen.cx);
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

TEST(GdiHelpers, BevelsFillsAndLinesLandOnTheirPixels) {
  DibCanvas s(20, 20);
  // The rectangle's right and bottom are exclusive, so the frame lies on 2 and 9. With TRUE the
  // top left is in shadow and the bottom right highlighted, and the inside is left alone.
  ASSERT_TRUE(Draw3dFrame(s.Dc(), RECT{2, 2, 10, 10}, TRUE));
  EXPECT_EQ(s.At(2, 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(s.At(9, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(s.At(5, 9), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(s.At(5, 5), RGB(255, 255, 255));
  // Only the ring between the two rectangles is filled: 11 to 16 is blue, except for the inner 12
  // to 14, which keeps its white.
  ASSERT_TRUE(FillRectAroundInner(s.Dc(), RECT{12, 12, 15, 15}, RECT{11, 11, 17, 17}, RGB(0, 0, 255)));
  EXPECT_EQ(s.At(11, 11), RGB(0, 0, 255));
  EXPECT_EQ(s.At(16, 16), RGB(0, 0, 255));
  EXPECT_EQ(s.At(13, 16), RGB(0, 0, 255));
  EXPECT_EQ(s.At(13, 13), RGB(255, 255, 255));
  ASSERT_TRUE(DrawLineColor(s.Dc(), 0, 19, 8, 19, 1, RGB(255, 0, 0)));
  EXPECT_EQ(s.At(0, 19), RGB(255, 0, 0));
  // The end point x = 8 is part of the line, unlike with GDI's plain LineTo.
  EXPECT_EQ(s.At(8, 19), RGB(255, 0, 0));
  ASSERT_TRUE(FrameRectColor(s.Dc(), RECT{0, 12, 6, 18}, RGB(0, 255, 0)));
  EXPECT_EQ(s.At(0, 15), RGB(0, 255, 0));
  EXPECT_EQ(s.At(3, 15), RGB(255, 255, 255));
}

TEST(GdiHelpers, FittedBitmapKeepsItsAspectAndIsCentred) {
  DibCanvas picture(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) picture.Set(x, y, RGB(0, 0, 0));
  DibCanvas target(100, 100);
  picture.FreeDc();
  // The 200 x 100 picture is halved to 100 x 50 to fit the width. The remaining 50 rows are split
  // evenly, so the picture covers rows 25 to 74.
  ASSERT_TRUE(DrawBitmapFitted(target.Dc(), RECT{0, 0, 100, 100}, picture.Bitmap()));
  EXPECT_EQ(target.At(50, 24), RGB(255, 255, 255));
  EXPECT_EQ(target.At(50, 25), RGB(0, 0, 0));
  EXPECT_EQ(target.At(50, 74), RGB(0, 0, 0));
  EXPECT_EQ(target.At(50, 75), RGB(255, 255, 255));
  // A rectangle without width leaves nothing to draw and counts as success.
  EXPECT_TRUE(DrawBitmapFitted(target.Dc(), RECT{5, 5, 5, 20}, picture.Bitmap()));
}

TEST(GdiHelpers, StretchedBitmapFillsTheRectangleAndOnlyIt) {
  DibCanvas picture(2, 2);
  const COLORREF colours[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(0, 0, 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture.Set(x, y, colours[y][x]);
  picture.FreeDc();
  DibCanvas target(10, 10);
  // The target area is 6 x 4, so a source pixel becomes a block 3 wide and 2 high. Pixel (5, 4)
  // maps to column (5 - 2) / 3 = 1 and row (4 - 2) / 2 = 1, which is black. Exact equality also
  // rules out blending between neighbours.
  ASSERT_TRUE(DrawBitmapStretched(target.Dc(), picture.Bitmap(), RECT{2, 2, 8, 6}));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 6;
      const COLORREF want = inside ? colours[(y - 2) / 2][(x - 2) / 3] : RGB(255, 255, 255);
      EXPECT_EQ(target.At(x, y), want) << x << "," << y;
    }
  EXPECT_FALSE(DrawBitmapStretched(target.Dc(), nullptr, RECT{0, 0, 4, 4}));
}

TEST(GdiHelpers, BmpImageOfASmallBitmapHasItsHeadersAndPaddedRows) {
  DibCanvas small(3, 2);
  small.Set(0, 1, RGB(10, 20, 30));  // bottom row, first pixel
  small.FreeDc();
  std::size_t size = 0;
  BYTE* image = BitmapToBmpImage(nullptr, small.Bitmap(), &size);
  ASSERT_NE(image, nullptr);
  // The file header of 14 bytes and the info header of 40 put the pixels at offset 54; two rows of
  // 12 bytes add 24, which makes 78.
  EXPECT_EQ(size, 78u);
  EXPECT_EQ(image[0], 'B');
  EXPECT_EQ(image[1], 'M');
  DWORD fileSize = 0, offset = 0, imageSize = 0;
  // Copied byte by byte because the fields at 2, 10 and 34 are not aligned for a DWORD within the
  // image.
  std::memcpy(&fileSize, image + 2, 4);
  std::memcpy(&offset, image + 10, 4);
  std::memcpy(&imageSize, image + 34, 4);
  EXPECT_EQ(fileSize, 78u);
  EXPECT_EQ(offset, 54u);
  EXPECT_EQ(imageSize, 24u);
  // Rows bottom-up: the first stored row is the bitmap's bottom row.
  EXPECT_EQ(image[54], 30);
  // Pixels are stored as blue, green, red, so RGB(10, 20, 30) reads 30, 20, 10.
  EXPECT_EQ(image[55], 20);
  EXPECT_EQ(image[56], 10);
  // The image belongs to the caller and is released with free, not with delete or a GDI call.
  std::free(image);
}

TEST(GdiHelpers, CentredBitmapFillsTheRestWithTheColour) {
  DibCanvas picture(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture.Set(x, y, RGB(0, 0, 0));
  picture.FreeDc();
  DibCanvas target(6, 6);
  // The copy is a bitmap of its own: the test deletes it, while the canvas deletes the original.
  HBITMAP copy = CopyBitmap(picture.Bitmap());
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(DrawBitmapCentered(target.Dc(), copy, RECT{0, 0, 6, 6}, RGB(0, 255, 0)));
  // The 2 x 2 picture starts at (6 - 2) / 2 = 2, so it covers 2 and 3 in both directions and green
  // takes the rest.
  EXPECT_EQ(target.At(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(target.At(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(target.At(1, 2), RGB(0, 255, 0));
  EXPECT_EQ(target.At(5, 5), RGB(0, 255, 0));
  DeleteObject(copy);
}
