/*
 * Draws text, tool buttons, button faces and bitmaps into small in-memory canvases and compares
 * single pixels with the expected colours. A new canvas is white, so a pixel that is still white
 * shows where nothing was painted. Pictures go in through MakeBitmap, which turns a list of
 * colours into a bitmap handle, and come back through PixelOf, which draws a bitmap on a canvas
 * and reads one point. Expected button colours are read from the system at run time, so the tests
 * follow the current colour scheme. GDI handles made in a test are released by hand, and a font is
 * selected out of its context before it is deleted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/win/Resources.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit bitmap of the given pixels (rows top first).
HBITMAP MakeBitmap(int width, int height, const std::vector<COLORREF>& pixels) {
  // The canvas lives only until this function returns, so a copy of its bitmap is handed out. The
  // caller owns that copy and frees it with DeleteObject. The list must hold at least width *
  // height colours, because the loops index it without a check; in a bitmap 3 wide, (2, 1) reads
  // entry 1 * 3 + 2 = 5.
  DibCanvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.Set(x, y, pixels[static_cast<std::size_t>(y) * width + x]);
  return CopyBitmap(canvas.Bitmap());
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  // The canvas is 16 by 16, so x and y must stay below 16. A point beyond the bitmap's own size
  // reads the white canvas rather than a bitmap pixel.
  DibCanvas canvas(16, 16);
  DrawBitmapAt(canvas.Dc(), bitmap, 0, 0);
  return canvas.At(x, y);
}

}  // namespace

// A mode of 0 with a background colour fills the rectangle just as OPAQUE does, while TRANSPARENT
// or kNoColor leaves it unfilled. The sampled corner (68, 23) lies just inside the rectangle's
// exclusive edges 70 and 25, far from the short text at the top left.
TEST(GdiText, OpaqueTextIsDrawnOverItsBackColourAndTheContextIsRestored) {
  struct Case {
    COLORREF back;
    int mode;
    COLORREF corner;  // pixel of the rectangle away from the text
  } cases[] = {
      {RGB(0, 0, 255), 0, RGB(0, 0, 255)},
      {RGB(0, 0, 255), OPAQUE, RGB(0, 0, 255)},
      {RGB(0, 0, 255), TRANSPARENT, kWhite},
      {kNoColor, 0, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " back " << c.back);
    DibCanvas canvas(80, 30);
    HDC dc = canvas.Dc();
    // The context gets an odd text colour and a non-default background mode first, so that a call
    // that reset them to the GDI defaults instead of restoring them would be noticed.
    SetTextColor(dc, RGB(1, 2, 3));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT r{10, 5, 70, 25};
    ASSERT_TRUE(DrawTextWithFontName(nullptr, dc, "Hi", &r, "Arial", 10, DT_LEFT | DT_TOP, RGB(255, 0, 0), c.back,
                                     c.mode));
    EXPECT_EQ(canvas.At(68, 23), c.corner);
    EXPECT_EQ(canvas.At(5, 3), kWhite) << "outside the rectangle";
    EXPECT_TRUE(canvas.Holds(10, 5, 40, 25, RGB(255, 0, 0))) << "text drawn in its colour";
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    // SetBkMode returns the mode it replaces, so this one call checks that TRANSPARENT survived
    // the drawing and also puts the canvas's first mode back.
    EXPECT_EQ(SetBkMode(dc, oldMode), TRANSPARENT);
  }
}

// One font and one two-line text are measured by four routes, and the sizes must agree. The screen
// result is the reference for the others.
TEST(GdiText, MeasuringGivesTheSameRectangleOnScreenMetafileAndThroughTheDrawingCall) {
  HFONT font = CreateFontByName("Arial", 10);
  ASSERT_NE(font, nullptr);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  RECT onScreen{};
  ASSERT_TRUE(MeasureTextRect(screen, "Two\nlines", -1, &onScreen, 0));
  // The old font goes back before the context is released, since a font must not be deleted while
  // it is still selected somewhere and this one is used again below.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);

  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  old = SelectObject(metafile, font);
  RECT onMetafile{};
  ASSERT_TRUE(MeasureTextRect(metafile, "Two\nlines", -1, &onMetafile, 0));
  // The rectangle starts away from the origin so that a left and top of 0 can only come from the
  // call itself.
  RECT calculated{50, 60, 70, 80};
  ASSERT_TRUE(DrawTextCalc(metafile, "Two\nlines", &calculated, 0));
  EXPECT_EQ(calculated.left, 0) << "moved to (0, 0)";
  EXPECT_EQ(calculated.top, 0);
  EXPECT_EQ(calculated.right, onMetafile.right);
  EXPECT_EQ(calculated.bottom, onMetafile.bottom);
  // DT_SINGLELINE ignores the line break, so the height drops from two lines to one. This proves
  // that the caller's format flags reach the measuring.
  ASSERT_TRUE(DrawTextCalc(metafile, "Two\nlines", &calculated, DT_SINGLELINE));
  EXPECT_LT(calculated.bottom, onMetafile.bottom) << "the format is kept";
  // A missing text fails and leaves the rectangle empty, not holding the size from the previous
  // call. A missing rectangle fails as well.
  EXPECT_FALSE(DrawTextCalc(metafile, nullptr, &calculated, 0));
  EXPECT_TRUE(::IsRectEmpty(&calculated));
  EXPECT_FALSE(DrawTextCalc(metafile, "text", nullptr, 0));
  SelectObject(metafile, old);
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));

  RECT inWindow{};
  ASSERT_TRUE(MeasureTextInWindow("Two\nlines", nullptr, &inWindow, "Arial", 10));
  // DT_CALCRECT makes the drawing call measure without painting and store the size in this
  // rectangle, which is why it can start out empty.
  RECT drawn{0, 0, 0, 0};
  ASSERT_TRUE(DrawTextWithFont(nullptr, GetDC(nullptr), "Two\nlines", &drawn, font, DT_CALCRECT, kNoColor, kNoColor, 0));
  DeleteObject(font);

  // The bound of 20 is more than one 16-pixel line, so a result that took the text for a single
  // line would fail here.
  EXPECT_GT(onScreen.bottom, 20) << "two lines of a 16-pixel font";
  EXPECT_EQ(onMetafile.right, onScreen.right);
  EXPECT_EQ(onMetafile.bottom, onScreen.bottom);
  EXPECT_EQ(inWindow.right, onScreen.right);
  EXPECT_EQ(inWindow.bottom, onScreen.bottom);
  EXPECT_EQ(drawn.right, onScreen.right);
}

TEST(GdiText, AMissingWindowIsRefused) {
  RECT r{0, 0, 10, 10};
  EXPECT_FALSE(DrawTextPlain(reinterpret_cast<HWND>(0x7777), nullptr, "x", &r, 0, kNoColor, kNoColor, 0));
  EXPECT_FALSE(DrawTextPlain(nullptr, nullptr, "x", &r, 0, kNoColor, kNoColor, 0)) << "no context and no window";
}

// When the string is missing, the call returns FALSE and paints nothing, not even the opaque
// background. The corner (118, 28) would turn blue if the rectangle were filled before the string
// was looked up.
TEST(GdiText, AResourceTextIsDrawnOnlyWhenTheStringExists) {
  struct Case {
    UINT id;
    BOOL drawn;
  };
  for (const Case& c : {Case{3225, TRUE}, Case{0xFFF0, FALSE}}) {
    SCOPED_TRACE(testing::Message() << "string " << c.id);
    DibCanvas canvas(120, 30);
    RECT r{0, 0, 120, 30};
    EXPECT_EQ(DrawResourceTextPlain(nullptr, canvas.Dc(), c.id, &r, DT_LEFT | DT_TOP, RGB(255, 0, 0), RGB(0, 0, 255),
                                    OPAQUE),
              c.drawn);
    EXPECT_EQ(canvas.At(118, 28), c.drawn ? RGB(0, 0, 255) : kWhite) << "the background only with a text";
    EXPECT_EQ(canvas.Holds(0, 0, 60, 20, RGB(255, 0, 0)), static_cast<bool>(c.drawn));
  }
}

// The frame is two rings, each one pixel wide, around a filled inside. Pressed or checked swaps
// the light and dark sides of both rings. The checkerboard appears only for a button that is
// checked and dithered but not pressed; pressing it brings the plain face back.
TEST(GdiButtons, ToolButtonFramesHaveTheirRingColours) {
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
  struct Case {
    BOOL pressed, checked, dither;
    COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight, inside00, inside10;
  } cases[] = {
      {FALSE, FALSE, FALSE, hi, black, light, shadow, face, face},
      {TRUE, FALSE, FALSE, black, hi, shadow, light, face, face},
      {FALSE, TRUE, FALSE, black, hi, shadow, light, face, face},
      {FALSE, TRUE, TRUE, black, hi, shadow, light, hi, face},
      {TRUE, TRUE, TRUE, black, hi, shadow, light, face, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pressed << c.checked << c.dither);
    DibCanvas canvas(12, 12);
    ASSERT_TRUE(DrawToolButtonFrame(canvas.Dc(), RECT{0, 0, 12, 12}, c.pressed, c.checked, c.dither));
    // The outer ring is sampled on its left and right sides, the inner one on its top and bottom.
    // The inside starts at (2, 2), after both rings.
    EXPECT_EQ(canvas.At(0, 5), c.outerTopLeft);
    EXPECT_EQ(canvas.At(11, 5), c.outerBottomRight);
    EXPECT_EQ(canvas.At(5, 1), c.innerTopLeft);
    EXPECT_EQ(canvas.At(5, 10), c.innerBottomRight);
    // The checkerboard's first row is 0xAA: the highlight on even columns.
    EXPECT_EQ(canvas.At(2, 2), c.inside00);
    // Highlight falls where x + y is even: (2, 2) and (3, 3) match while (3, 2) keeps the face
    // colour, so the second row must be shifted by one column against the first.
    EXPECT_EQ(canvas.At(3, 2), c.inside10);
    EXPECT_EQ(canvas.At(3, 3), c.inside00);
  }
}

// The colour of the bitmap's top-left pixel counts as its background and also fills the rest of
// the destination. Black replaces that colour ahead of the face colour when both flags are set.
TEST(GdiBitmaps, BackgroundOfTheTopLeftPixelIsKeptBlackenedOrTurnedIntoTheFace) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    BOOL black, faceBackground;
    bool clip;
    COLORREF fill;    // around the bitmap inside dest
    COLORREF corner;  // the bitmap's own background pixel
  } cases[] = {
      {FALSE, FALSE, false, red, red},
      {TRUE, FALSE, false, RGB(0, 0, 0), RGB(0, 0, 0)},
      {FALSE, TRUE, false, face, face},
      {TRUE, TRUE, false, RGB(0, 0, 0), RGB(0, 0, 0)},
      {FALSE, FALSE, true, kWhite, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.black << c.faceBackground << c.clip);
    HBITMAP bitmap = MakeBitmap(2, 2, {red, blue, blue, blue});
    DibCanvas canvas(12, 12);
    // Centring puts the 2-pixel bitmap at 2 + (6 - 2) / 2 = 4 in both directions. With the clip
    // only column 4 may change, so the filled corners and the bitmap's right column at x = 5 stay
    // white.
    RECT dest{2, 2, 8, 8};  // the bitmap lands at (4, 4)
    RECT clip{4, 4, 5, 8};  // its left column only
    ASSERT_TRUE(DrawBitmapEx(canvas.Dc(), bitmap, dest, c.clip ? &clip : nullptr, c.black, c.faceBackground));
    EXPECT_EQ(canvas.At(2, 2), c.fill);
    EXPECT_EQ(canvas.At(7, 7), c.fill);
    EXPECT_EQ(canvas.At(4, 4), c.corner);
    EXPECT_EQ(canvas.At(4, 5), blue);
    EXPECT_EQ(canvas.At(5, 5), c.clip ? kWhite : blue);
    EXPECT_EQ(canvas.At(0, 0), kWhite) << "outside dest";
    DeleteObject(bitmap);
  }
}

// The bitmap is changed in place. A non-white pixel becomes shadow where it stands and casts a
// highlight one pixel right and down, so the black one at (1, 1) lights (2, 2). The dark grey one
// at (3, 3) shows that pure black is not required; its highlight would fall outside the bitmap.
TEST(GdiBitmaps, DisabledLookEmbossesEveryNonWhitePixel) {
  const COLORREF black = RGB(0, 0, 0), white = kWhite;
  HBITMAP bitmap = MakeBitmap(4, 4, {white, white, white, white,  //
                                     white, black, white, white,  //
                                     white, white, white, white,  //
                                     white, white, white, RGB(9, 9, 9)});
  ASSERT_TRUE(MakeBitmapDisabled(bitmap, nullptr));
  const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(PixelOf(bitmap, 1, 1), shadow);
  EXPECT_EQ(PixelOf(bitmap, 2, 2), hi);
  EXPECT_EQ(PixelOf(bitmap, 3, 3), shadow);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), face);
  EXPECT_EQ(PixelOf(bitmap, 2, 1), face);
  DeleteObject(bitmap);
}

TEST(GdiBitmaps, BmpImagesTurnBackIntoBitmapsAndForeignBlocksAreRefused) {
  HBITMAP bitmap = MakeBitmap(3, 2, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12), RGB(13, 14, 15),
                                     RGB(16, 17, 18)});
  BYTE* image = BitmapToBmpImage(nullptr, bitmap);
  ASSERT_NE(image, nullptr);
  HBITMAP copy = CreateBitmapFromDib(nullptr, image, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(PixelOf(copy, 0, 0), RGB(1, 2, 3));
  // The last pixel of the second row comes out right only if row order and row padding are both
  // handled, since three 24-bit pixels take 9 bytes and are padded to 12.
  EXPECT_EQ(PixelOf(copy, 2, 1), RGB(16, 17, 18));
  image[0] = 'X';
  EXPECT_EQ(CreateBitmapFromDib(nullptr, image, nullptr), nullptr);
  // The signature is repaired first, so that the next refusal can only come from the pixel offset,
  // stored at byte 10 of the file header.
  image[0] = 'B';
  const DWORD huge = 0x7FFFFFFF;
  std::memcpy(image + 10, &huge, 4);  // pixel offset far beyond any header
  EXPECT_EQ(CreateBitmapFromDib(nullptr, image, nullptr), nullptr);
  std::free(image);
  DeleteObject(copy);
  DeleteObject(bitmap);
}

TEST(GdiBitmaps, ResourceBitmapsAreMeasuredAndDrawn) {
  constexpr UINT kId = 0x5A17;
  HBITMAP bitmap = MakeBitmap(2, 1, {RGB(0, 255, 0), RGB(0, 0, 255)});
  BYTE* image = BitmapToBmpImage(nullptr, bitmap);
  ASSERT_NE(image, nullptr);
  // The file is 54 bytes of headers (14 + 40) and one row: two 24-bit pixels are 6 bytes, padded
  // to 8.
  std::vector<BYTE> file(image, image + 54 + 8);
  std::free(image);
  DeleteObject(bitmap);
  ASSERT_TRUE(yrel::platform::AddBitmapResource(nullptr, MAKEINTRESOURCEA(kId), file));
  RECT r{};
  ASSERT_TRUE(GetResourceBitmapRect(kId, &r));
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.bottom, 1);
  DibCanvas canvas(6, 3);
  // The 2 by 1 bitmap is centred in 6 by 3, so it starts at ((6 - 2) / 2, (3 - 1) / 2) = (2, 1).
  ASSERT_TRUE(DrawResourceBitmap(canvas.Dc(), kId, RECT{0, 0, 6, 3}, nullptr, FALSE, FALSE));
  EXPECT_EQ(canvas.At(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0)) << "filled with the top-left colour";
  EXPECT_FALSE(GetResourceBitmapRect(kId + 1, &r));
}

// Focus puts a black frame on the outermost ring and moves the edge one pixel inwards. The face
// starts at x = 5, so (5, 0) is its outermost pixel and (6, 1) the next one in: with an edge of 1
// the second is plain face without focus and edge colour with it.
TEST(GdiButtons, ButtonFacesDrawFocusEdgesAndCentredText) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  struct Case {
    BOOL focus, pressed;
    int edge;
    COLORREF at00, at11;
  } cases[] = {
      {FALSE, FALSE, 0, face, face},
      {FALSE, FALSE, 1, hi, face},
      {FALSE, TRUE, 1, shadow, face},
      {TRUE, FALSE, 1, RGB(0, 0, 0), hi},
      {TRUE, TRUE, 3, RGB(0, 0, 0), shadow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focus << c.pressed << c.edge);
    DibCanvas canvas(70, 30);
    ASSERT_TRUE(DrawButtonFace(nullptr, canvas.Dc(), RECT{5, 0, 65, 30}, "OK", RGB(255, 0, 0), nullptr, 0, 0,
                               c.focus, c.pressed, c.edge));
    EXPECT_EQ(canvas.At(5, 0), c.at00);
    EXPECT_EQ(canvas.At(6, 1), c.at11);
    EXPECT_EQ(canvas.At(0, 0), kWhite) << "outside the face";
    // These start values survive when no red pixel is found, and last = -1 then stops the test
    // before the centre is computed. The face runs from 5 to 65, so its centre is 35; the
    // tolerance allows for the letters' own margins.
    auto [first, last] = std::pair{INT_MAX, -1};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 70; ++x)
        if (canvas.At(x, y) == RGB(255, 0, 0)) first = std::min(first, x), last = std::max(last, x);
    ASSERT_GE(last, 0) << "text drawn";
    EXPECT_NEAR((first + last) / 2.0, 35.0, 2.0) << "centred left to right";
  }
}

TEST(GdiText, OnAMetafileTheTextIsWrittenAtTheRectanglesCornerWithoutCentring) {
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  RECT r{20, 5, 110, 25};
  ASSERT_TRUE(DrawTextWithFontName(nullptr, metafile, "Hi", &r, "Arial", 10, DT_CENTER | DT_SINGLELINE,
                                   RGB(0, 0, 0), kNoColor, 0));
  HENHMETAFILE picture = CloseEnhMetaFile(metafile);
  ASSERT_NE(picture, nullptr);
  DibCanvas played(130, 30), direct(130, 30);
  RECT whole{0, 0, 130, 30};
  ASSERT_TRUE(PlayEnhMetaFile(played.Dc(), picture, &whole));
  DeleteEnhMetaFile(picture);
  RECT same = r;
  ASSERT_TRUE(DrawTextWithFontName(nullptr, direct.Dc(), "Hi", &same, "Arial", 10, DT_CENTER | DT_SINGLELINE,
                                   RGB(0, 0, 0), kNoColor, 0));
  // The rectangle starts at 20 and its centre is 65. Ink from about 20 therefore means the text
  // was written at the left corner despite DT_CENTER, while ink starting beyond 50 means it was
  // centred.
  const int metafileInk = played.InkColumns().first, centredInk = direct.InkColumns().first;
  EXPECT_GE(metafileInk, 20);
  EXPECT_LE(metafileInk, 24);
  EXPECT_GT(centredInk, 50) << "on a real device the text is centred";
}
