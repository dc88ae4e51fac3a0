// Pixels drawn into DIB sections, compared with GDI's pixel rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/gdi/WinGdi.h"

namespace {

// A 32-bit top-down DIB section selected into a memory DC, white at first.
class Canvas {
 public:
  // A bpp of 8 uses the colour table below, 24 and 32 ignore it. Picture() reads a canvas well
  // only at 24 or 32 bits: the table has no white, since its green is 255 only in entry 0, where
  // blue is 0.
  Canvas(int width, int height, int bpp = 32, bool topDown = true) : width_(width), height_(height) {
    // BITMAPINFO declares room for a single colour, so the header is laid over a zeroed buffer
    // with space for all 256 entries an 8-bit bitmap reads. The zeros also leave biCompression at
    // BI_RGB and biClrUsed at 0, which means a full table.
    std::vector<BYTE> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    // The sign of the height sets the row order in memory: negative stores the top row first,
    // positive the bottom row first.
    info->bmiHeader.biHeight = topDown ? -height : height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
    // RGBQUAD lists blue, green, red. Entry 10 is therefore blue 10, green 245, red 5, and no two
    // entries share a blue, so each colour finds just one exact match.
    for (int i = 0; i < 256; ++i) info->bmiColors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    // The DC's first bitmap is kept so that the destructor can put it back.
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the old
  // one goes back first.
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Points at the first row in memory, which is the top row of a top-down canvas and the bottom
  // row of a bottom-up one. The memory belongs to the bitmap and ends with the canvas.
  BYTE* bits() const { return static_cast<BYTE*>(bits_); }

  // The picture as text: '#' for black, '.' for white, '?' otherwise.
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // GetPixel obeys the DC's mapping and clip region, and gives CLR_INVALID outside the clip,
        // which would print as '?'. Tests that set either one reset it before they call Picture().
        COLORREF c = GetPixel(dc_, x, y);
        out += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
      }
      out += '\n';
    }
    return out;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

// Ends each row with a newline, the last one too, so that the result compares equal to Picture()
// as it stands.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) out += std::string(r) + "\n";
  return out;
}

struct ShapeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*draw)(HDC);
  std::string expected;
};

// Both choices are stock objects: they need no deleting and may stay selected when the canvas
// deletes its DC.
void Select(HDC dc, bool nullPen, bool blackBrush) {
  SelectObject(dc, GetStockObject(nullPen ? NULL_PEN : BLACK_PEN));
  SelectObject(dc, GetStockObject(blackBrush ? BLACK_BRUSH : NULL_BRUSH));
}

class ReferenceShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ReferenceShapes, CoverTheReferencePixels) {
  // A new canvas for each case, so no pen, brush, mix mode or clip carries over from one case to
  // the next. Expected pictures must have 6 rows of 7 characters.
  Canvas canvas(7, 6);
  GetParam().draw(canvas.dc());
  EXPECT_EQ(canvas.Picture(), GetParam().expected) << GetParam().name;
}

const ShapeCase kShapes[] = {
    {"line leaves out its end pixel",
     [](HDC dc) { MoveToEx(dc, 1, 1, nullptr); LineTo(dc, 5, 1); },
     Rows({".......", ".####..", ".......", ".......", ".......", "......."})},
    {"diagonal line",
     [](HDC dc) { MoveToEx(dc, 0, 0, nullptr); LineTo(dc, 4, 4); },
     Rows({"#......", ".#.....", "..#....", "...#...", ".......", "......."})},
    {"steep line runs down to the row before its end",
     [](HDC dc) { MoveToEx(dc, 2, 0, nullptr); LineTo(dc, 3, 5); },
     Rows({"..#....", "..#....", "..#....", "...#...", "...#...", "......."})},
    {"filled rectangle leaves out right and bottom edges",
     [](HDC dc) { RECT r{1, 1, 4, 3}; FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); },
     Rows({".......", ".###...", ".###...", ".......", ".......", "......."})},
    {"rectangle outline covers the box less one pixel",
     [](HDC dc) { Select(dc, false, false); Rectangle(dc, 1, 1, 6, 5); },
     Rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."})},
    {"rectangle with a null pen is one pixel smaller",
     [](HDC dc) { Select(dc, true, true); Rectangle(dc, 1, 1, 6, 5); },
     Rows({".......", ".####..", ".####..", ".####..", ".......", "......."})},
    {"ellipse fills its box",
     [](HDC dc) { Select(dc, false, true); Ellipse(dc, 1, 0, 6, 5); },
     Rows({"..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."})},
    {"polygon fill takes left and top edges only",
     [](HDC dc) {
       Select(dc, true, true);
       // Without a pen the corners at 5 and 4 are outer bounds: columns 1 to 4 and rows 1 to 3 are
       // filled.
       POINT p[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
       Polygon(dc, p, 4);
     },
     Rows({".......", ".####..", ".####..", ".####..", ".......", "......."})},
    {"polygon outline is closed",
     [](HDC dc) {
       Select(dc, false, false);
       // The same corners as in the filled case, but the pen draws on the edges themselves and so
       // reaches column 5 and row 4. Four points are enough, as Polygon joins the last to the
       // first.
       POINT p[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
       Polygon(dc, p, 4);
     },
     Rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."})},
    {"triangle by centres",
     [](HDC dc) {
       Select(dc, true, true);
       // The slanted edge is x + y = 6, and a pixel on it stays white. Row 0 thus fills columns 0
       // to 5, row 2 columns 0 to 3, and row 5 column 0 alone.
       POINT p[] = {{0, 0}, {6, 0}, {0, 6}};
       Polygon(dc, p, 3);
     },
     Rows({"######.", "#####..", "####...", "###....", "##.....", "#......"})},
    {"pattern blit inverts",
     [](HDC dc) {
       // PATINVERT XORs the brush into the target, and white has every colour bit set, so each
       // blit inverts. The first covers columns 0 to 2, the second 1 to 3: columns 1 and 2 flip
       // twice and end white, 0 and 3 stay black.
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       PatBlt(dc, 0, 0, 3, 2, PATINVERT);
       PatBlt(dc, 1, 0, 3, 2, PATINVERT);
     },
     Rows({"#..#...", "#..#...", ".......", ".......", ".......", "......."})},
    {"R2_NOT lines invert, twice back to white",
     [](HDC dc) {
       // R2_NOT ignores the pen's colour. The lines cover columns 0 to 5 and 3 to 6, so 3 to 5 are
       // flipped back to white while 0 to 2 and 6 stay black.
       SetROP2(dc, R2_NOT);
       MoveToEx(dc, 0, 2, nullptr);
       LineTo(dc, 6, 2);
       MoveToEx(dc, 3, 2, nullptr);
       LineTo(dc, 7, 2);
     },
     Rows({".......", ".......", "###...#", ".......", ".......", "......."})},
    {"clip region limits drawing",
     [](HDC dc) {
       HRGN clip = CreateRectRgn(2, 1, 5, 3);
       SelectClipRgn(dc, clip);
       // SelectClipRgn works on a copy of the region, so the handle can go at once.
       DeleteObject(clip);
       RECT r{0, 0, 7, 6};
       FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       // The clip has to come off before the test reads the picture, as pixels outside it cannot
       // be read.
       SelectClipRgn(dc, nullptr);
     },
     Rows({".......", "..###..", "..###..", ".......", ".......", "......."})},
    {"flood fill stops at the border colour",
     [](HDC dc) {
       // The null brush keeps the inside of the outline white, so the flood fill has something to
       // fill from (3, 2) up to the black border.
       Select(dc, false, false);
       Rectangle(dc, 1, 1, 6, 5);
       SelectObject(dc, GetStockObject(BLACK_BRUSH));
       FloodFill(dc, 3, 2, RGB(0, 0, 0));
     },
     Rows({".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."})},
};

INSTANTIATE_TEST_SUITE_P(Gdi, ReferenceShapes, ::testing::ValuesIn(kShapes));

TEST(DibSection, BitsAreTheCallersMemoryInEveryLayout) {
  struct Layout {
    int bpp;
    bool topDown;
  };
  for (Layout layout : {Layout{32, true}, Layout{32, false}, Layout{24, true}, Layout{24, false}, Layout{8, false}}) {
    // A width of 5 makes the row padding matter: 24-bit rows hold 15 bytes and take 16, 8-bit rows
    // hold 5 and take 8.
    const int width = 5, height = 3;
    Canvas canvas(width, height, layout.bpp, layout.topDown);
    // Rows are rounded up to whole 32-bit units. At 24 bits: (120 + 31) / 32 = 4 units, 16 bytes.
    int stride = ((width * layout.bpp + 31) / 32) * 4;
    int bytes = layout.bpp / 8;
    // Writing through the pointer shows in GetPixel at the layout's row order.
    BYTE* row0 = canvas.bits() + (layout.topDown ? 0 : (height - 1) * stride);
    if (layout.bpp == 8) {
      row0[2] = 10;  // colour table entry 10: blue 10, green 245, red 5
    } else {
      // Colour bytes lie in memory as blue, green, red, the reverse of the order of RGB()'s
      // arguments.
      row0[2 * bytes + 0] = 30, row0[2 * bytes + 1] = 20, row0[2 * bytes + 2] = 10;
    }
    COLORREF expected = layout.bpp == 8 ? RGB(5, 245, 10) : RGB(10, 20, 30);
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 0), expected) << layout.bpp << " " << layout.topDown;
    // Drawing shows in the memory, padding untouched.
    SetPixel(canvas.dc(), 4, 2, layout.bpp == 8 ? RGB(5, 245, 10) : RGB(1, 2, 3));
    // Picture row 2 is the bottom one of three, so a bottom-up layout stores it first, at offset
    // 0.
    BYTE* row2 = canvas.bits() + (layout.topDown ? 2 * stride : 0);
    if (layout.bpp == 8) {
      // The colour set is exactly that of entry 10, so the stored byte must be that index and no
      // near match.
      EXPECT_EQ(row2[4], 10);
    } else {
      EXPECT_EQ(row2[4 * bytes + 0], 3);
      EXPECT_EQ(row2[4 * bytes + 2], 1);
    }
  }
}

// Under MM_ANISOTROPIC a drawing lands where the same drawing in device
// pixels does, twice as wide and three times as high, pens widened.
struct MappedCase {
  const char* name;
  // These are std::function, not function pointers, because the cases capture the shared brush.
  std::function<void(HDC)> logical;  // in the mapping below
  std::function<void(HDC)> device;   // the same in device pixels
};

// Maps logical (x, y) to device (2x + 1, 3y + 1), from 4 / 2, 6 / 2 and the viewport origin.
// Logical (2, 2) lands on (5, 7).
void MapTwoByThree(HDC dc) {
  // The mode has to come first, since MM_TEXT ignores new extents.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 2, 2, nullptr);
  SetViewportExtEx(dc, 4, 6, nullptr);
  SetViewportOrgEx(dc, 1, 1, nullptr);
}

// The width is in logical units, so 2 under the mapping matches 4 in device pixels. The old pen is
// selected again before the new one is deleted, as GDI keeps a pen that is in use.
void WithPen(HDC dc, int width, const std::function<void()>& draw) {
  HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  draw();
  SelectObject(dc, old);
  DeleteObject(pen);
}

void BlitChecker(HDC dc, int x, int y, int w, int h) {
  // The source has its own DC in MM_TEXT, so only the target rectangle goes through the caller's
  // mapping. A 2 x 2 target under MapTwoByThree becomes 4 x 6 pixels, each source pixel a block of
  // 2 x 3.
  Canvas source(2, 2);
  SetPixel(source.dc(), 0, 0, RGB(0, 0, 0));
  SetPixel(source.dc(), 1, 1, RGB(0, 0, 0));
  StretchBlt(dc, x, y, w, h, source.dc(), 0, 0, 2, 2, SRCCOPY);
}

TEST(Mapping, AnisotropicExtentsScaleShapesPensAndBlocks) {
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Each device twin is the logical drawing put through (2x + 1, 3y + 1) by hand: the frame (0,
  // 0)-(4, 4) becomes (1, 1)-(9, 13), the line from (0, 1) to (3, 1) runs from (1, 4) to (7, 4). A
  // change to MapTwoByThree needs new numbers here.
  const MappedCase cases[] = {
      {"filled rectangle", [&](HDC dc) { RECT r{0, 0, 2, 2}; FillRect(dc, &r, black); },
       [&](HDC dc) { RECT r{1, 1, 5, 7}; FillRect(dc, &r, black); }},
      {"wide pen frame", [&](HDC dc) { WithPen(dc, 2, [&] { SelectObject(dc, GetStockObject(NULL_BRUSH)); Rectangle(dc, 0, 0, 4, 4); }); },
       [&](HDC dc) { WithPen(dc, 4, [&] { SelectObject(dc, GetStockObject(NULL_BRUSH)); Rectangle(dc, 1, 1, 9, 13); }); }},
      {"thin line", [&](HDC dc) { MoveToEx(dc, 0, 1, nullptr); LineTo(dc, 3, 1); },
       [&](HDC dc) { MoveToEx(dc, 1, 4, nullptr); LineTo(dc, 7, 4); }},
      {"block", [&](HDC dc) { BlitChecker(dc, 0, 0, 2, 2); }, [&](HDC dc) { BlitChecker(dc, 1, 1, 4, 6); }},
  };
  for (const MappedCase& c : cases) {
    Canvas mapped(16, 16), direct(16, 16);
    MapTwoByThree(mapped.dc());
    c.logical(mapped.dc());
    // Picture() reads through the mapping too, so it is undone first. MM_TEXT resets the extents
    // but not the viewport origin, which would still shift the reading by one pixel each way.
    SetMapMode(mapped.dc(), MM_TEXT);
    SetViewportOrgEx(mapped.dc(), 0, 0, nullptr);
    c.device(direct.dc());
    EXPECT_EQ(mapped.Picture(), direct.Picture()) << c.name;
  }
}

TEST(Mapping, PointsConvertBothWaysAndTextModeKeepsOneToOne) {
  Canvas canvas(8, 8);
  SIZE extent{};
  // In MM_TEXT the call reports success although it changes nothing, hence the check of the
  // extents after it.
  EXPECT_TRUE(SetWindowExtEx(canvas.dc(), 10, 10, nullptr));
  GetWindowExtEx(canvas.dc(), &extent);
  EXPECT_EQ(extent.cx, 1) << "MM_TEXT keeps its extents";
  MapTwoByThree(canvas.dc());
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_ANISOTROPIC);
  // The refused call must also leave the extents at 2 and 2, or the conversions below would come
  // out differently.
  EXPECT_FALSE(SetWindowExtEx(canvas.dc(), 0, 5, nullptr)) << "a zero extent is refused";
  POINT p{3, -2};
  // 3 * 4 / 2 + 1 = 7 and -2 * 6 / 2 + 1 = -5. Both divide evenly, so the way back, (7 - 1) * 2 /
  // 4 and (-5 - 1) * 2 / 6, is exact and no rounding rule enters.
  LPtoDP(canvas.dc(), &p, 1);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, -5);
  DPtoLP(canvas.dc(), &p, 1);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, -2);
  // The clip box is logical too: an 8 x 12 surface is 4 x 4 units from the window origin.
  Canvas tall(8, 12);
  MapTwoByThree(tall.dc());
  // Clears the helper's origin of (1, 1), with which the surface's edges would fall between whole
  // logical units.
  SetViewportOrgEx(tall.dc(), 0, 0, nullptr);
  SetWindowOrgEx(tall.dc(), 10, 20, nullptr);
  RECT clip{};
  ASSERT_NE(GetClipBox(tall.dc(), &clip), ERROR);
  EXPECT_EQ(clip.left, 10);
  EXPECT_EQ(clip.top, 20);
  // 10 + 8 / 2 = 14 across, and 20 + 12 / 3 = 24 down.
  EXPECT_EQ(clip.right, 14);
  EXPECT_EQ(clip.bottom, 24);
  // SetMapMode returns the mode it replaces, and going back to MM_TEXT sets the extents to 1
  // again.
  EXPECT_EQ(SetMapMode(canvas.dc(), MM_TEXT), MM_ANISOTROPIC);
  GetViewportExtEx(canvas.dc(), &extent);
  EXPECT_EQ(extent.cx, 1);
}

TEST(BlockTransfer, StretchAndCopyBetweenDepths) {
  // Bottom-up 24-bit into top-down 32-bit, so the blit has to change both row order and pixel
  // size.
  Canvas source(2, 2, 24, false);
  SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(source.dc(), 1, 1, RGB(0, 0, 255));
  Canvas target(4, 4, 32, true);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  // Each source pixel covers 2 x 2 target pixels: (1, 1) comes from source (0, 0), (2, 2) from (1,
  // 1), and (3, 0) from the white (1, 0).
  EXPECT_EQ(GetPixel(target.dc(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(target.dc(), 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(target.dc(), 3, 0), RGB(255, 255, 255));
  // A negative width mirrors.
  ASSERT_TRUE(StretchBlt(target.dc(), 3, 0, -4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  // The target runs leftwards from column 3, so source column 0 fills columns 3 and 2, and column
  // 1 fills 1 and 0.
  EXPECT_EQ(GetPixel(target.dc(), 3, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(target.dc(), 0, 3), RGB(0, 0, 255));
  // SRCINVERT twice restores the destination.
  BitBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, SRCINVERT);
  BitBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, SRCINVERT);
  EXPECT_EQ(GetPixel(target.dc(), 0, 3), RGB(0, 0, 255));
}

TEST(BlockTransfer, UnscaledCopiesMoveEveryPixelOfEveryLayoutWithinTheClip) {
  struct Layout {
    int bpp;
    bool topDown;
  };
  // Taken in pairs below, 16 in all, so every change of depth and of row order is covered, as is
  // each layout copied to itself.
  const Layout layouts[] = {{32, true}, {32, false}, {24, true}, {24, false}};
  for (Layout from : layouts)
    for (Layout to : layouts) {
      const int w = 9, h = 7;
      Canvas source(w, h, from.bpp, from.topDown);
      Canvas target(w + 4, h + 3, to.bpp, to.topDown);
      // Every pixel gets a colour of its own, so a copy shifted by even one pixel shows. The
      // largest parts are 80, 120 and 62, which fit a byte and never make the white of the
      // untouched target.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(source.dc(), x, y, RGB(10 * x, 20 * y, 7 * x + y));
      // The source's fourth bytes hold noise that a copy must not carry over.
      if (from.bpp == 32)
        for (int i = 3; i < w * h * 4; i += 4) source.bits()[i] = 0xA5;
      HRGN clip = CreateRectRgn(2, 1, 9, 8);
      SelectClipRgn(target.dc(), clip);
      DeleteObject(clip);
      // Destination (1, 1) from source (2, 0), 6 x 6, partly clipped.
      ASSERT_TRUE(BitBlt(target.dc(), 1, 1, 6, 6, source.dc(), 2, 0, SRCCOPY));
      SelectClipRgn(target.dc(), nullptr);
      for (int y = 0; y < h + 3; ++y)
        for (int x = 0; x < w + 4; ++x) {
          // The 6 x 6 target covers columns and rows 1 to 6, the clip columns 2 to 8 and rows 1 to
          // 7. What they share is columns 2 to 6 and rows 1 to 6.
          const bool copied = x >= 2 && x < 7 && y >= 1 && y < 7;
          // Undoes the blit's offset: target (2, 1) comes from source (3, 0), whose colour is
          // RGB(30, 0, 21).
          const int sx = x - 1 + 2, sy = y - 1;
          const COLORREF want = copied ? RGB(10 * sx, 20 * sy, 7 * sx + sy) : RGB(255, 255, 255);
          ASSERT_EQ(GetPixel(target.dc(), x, y), want)
              << from.bpp << (from.topDown ? "td" : "bu") << " to " << to.bpp << (to.topDown ? "td" : "bu") << " at "
              << x << "," << y;
        }
      if (to.bpp == 32) {
        const int stride = (w + 4) * 4;
        for (int i = 3; i < stride * (h + 3); i += 4) ASSERT_EQ(target.bits()[i], 0) << "fourth byte " << i;
      }
    }
}

// Rows of 32-bit copies move four pixels a step and the rest one by one:
// every width up to a few steps, from any first column, gives each pixel's
// colour with its fourth byte 0 and touches nothing beside the row.
TEST(BlockTransfer, ThirtyTwoBitRowCopiesOfEveryWidthClearTheFourthByteOnly) {
  for (int w = 1; w <= 13; ++w)
    for (int sx = 0; sx < 3; ++sx) {
      // Wide enough for the largest case: a first column of 2 plus width 13 reads up to column 14
      // of 16 and writes up to column 13 of 18, which leaves untouched pixels on both sides.
      Canvas source(16, 2, 32, true), target(18, 2, 32, true);
      // 37 is odd, so the 128 bytes all differ modulo 256 and a byte from the wrong place cannot
      // pass for the right one.
      for (int i = 0; i < 16 * 2 * 4; ++i) source.bits()[i] = static_cast<BYTE>(i * 37 + 11);
      // The filler covers fourth bytes as well, so a write beside the row shows in any byte.
      std::memset(target.bits(), 0x5A, 18 * 2 * 4);
      ASSERT_TRUE(BitBlt(target.dc(), 1, 0, w, 2, source.dc(), sx, 0, SRCCOPY));
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 18; ++x)
          for (int b = 0; b < 4; ++b) {
            const BYTE got = target.bits()[(y * 18 + x) * 4 + b];
            const bool copied = x >= 1 && x < 1 + w;
            // Target column 1 holds source column sx, so column x holds sx + x - 1.
            const BYTE want = !copied ? 0x5A : b == 3 ? 0 : source.bits()[(y * 16 + sx + x - 1) * 4 + b];
            ASSERT_EQ(got, want) << "width " << w << " from " << sx << " at " << x << "," << y << " byte " << b;
          }
    }
}

TEST(SolidFills, CoverTheirPixelsInEveryLayoutWithinTheClipAndKeepTheRowPadding) {
  struct Layout {
    int bpp;
    bool topDown;
  };
  const Layout layouts[] = {{32, true}, {32, false}, {24, true}, {24, false}};
  for (Layout layout : layouts) {
    const int w = 9, h = 7;
    Canvas canvas(w, h, layout.bpp, layout.topDown);
    // Nine 24-bit pixels take 27 bytes in a row of 28, which leaves one padding byte. At 32 bits
    // the row is 36 bytes with no padding, and the fourth bytes are watched instead.
    const int bytes = layout.bpp / 8, stride = ((w * layout.bpp + 31) / 32) * 4;
    // Noise in the fourth bytes and the row padding, which fills must leave as Set does.
    for (int y = 0; y < h; ++y) {
      BYTE* row = canvas.bits() + y * stride;
      for (int i = w * bytes; i < stride; ++i) row[i] = 0x5A;
      if (bytes == 4)
        for (int x = 0; x < w; ++x) row[4 * x + 3] = 0xA5;
    }
    // An L-shaped clip: two rectangles.
    HRGN clip = CreateRectRgn(1, 1, 4, 6);
    HRGN foot = CreateRectRgn(1, 4, 8, 6);
    // The union is columns 1 to 3 in rows 1 to 3 and columns 1 to 7 in rows 4 and 5.
    CombineRgn(clip, clip, foot, RGN_OR);
    SelectClipRgn(canvas.dc(), clip);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    // Overlaps the clip only in part: rows 2 and 3 keep columns 1 to 3, rows 4 and 5 keep columns
    // 1 to 6, and row 6 lies below the clip.
    const RECT area{0, 2, 7, 7};
    SetROP2(canvas.dc(), R2_XORPEN);  // FillRect copies whatever the mix mode
    ASSERT_TRUE(FillRect(canvas.dc(), &area, brush));
    SetROP2(canvas.dc(), R2_COPYPEN);
    SelectClipRgn(canvas.dc(), nullptr);
    const std::string filled = canvas.Picture();
    EXPECT_EQ(filled, Rows({".........", ".........", ".###.....", ".###.....", ".######..", ".######..", "........."}))
        << layout.bpp << (layout.topDown ? " top-down" : " bottom-up");
    for (int y = 0; y < h; ++y) {
      const BYTE* row = canvas.bits() + y * stride;
      for (int i = w * bytes; i < stride; ++i) ASSERT_EQ(row[i], 0x5A) << layout.bpp << " padding of row " << y;
      if (bytes == 4)
        for (int x = 0; x < w; ++x) {
          // Here y counts rows in memory while the picture runs from the top, so bottom-up rows
          // are turned round. A picture row takes w + 1 characters because of its newline.
          const bool painted = filled[static_cast<size_t>((layout.topDown ? y : h - 1 - y) * (w + 1) + x)] == '#';
          ASSERT_EQ(row[4 * x + 3], painted ? 0 : 0xA5) << "fourth byte at " << x << "," << y;
        }
    }
    // A region painted with the DC's mix mode still mixes: R2_NOT inverts.
    SetROP2(canvas.dc(), R2_NOT);
    // Covers columns 2 to 5 of rows 3 and 4. In row 3 columns 2 and 3 turn white and 4 and 5
    // black; in row 4 all four were black and turn white.
    HRGN square = CreateRectRgn(2, 3, 6, 5);
    ASSERT_TRUE(PaintRgn(canvas.dc(), square));
    SetROP2(canvas.dc(), R2_COPYPEN);
    EXPECT_EQ(canvas.Picture(), Rows({".........", ".........", ".###.....", ".#..##...", ".#....#..", ".######..",
                                      "........."}))
        << layout.bpp << (layout.topDown ? " top-down" : " bottom-up");
    DeleteObject(square);
    DeleteObject(brush);
    DeleteObject(foot);
    DeleteObject(clip);
  }
}

TEST(SolidFills, ARectangularClipCutsPolygonsAsTheSameClipMadeOfTwoBands) {
  // A self-overlapping star, filled by winding so that its spans overlap.
  const POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  // Draws on a fresh canvas each time, so the two pictures can differ only through the clip. The
  // null pen leaves just the fill's spans to compare.
  auto draw = [&](HRGN clip, int bpp) {
    Canvas canvas(22, 21, bpp);
    SelectClipRgn(canvas.dc(), clip);
    SetPolyFillMode(canvas.dc(), WINDING);
    Select(canvas.dc(), true, true);
    Polygon(canvas.dc(), star, 5);
    SelectClipRgn(canvas.dc(), nullptr);
    return canvas.Picture();
  };
  for (const int bpp : {24, 32}) {
    HRGN whole = CreateRectRgn(3, 2, 18, 17);
    // The two halves meet at row 9 without gap or overlap, so their union covers exactly the
    // pixels of the whole clip.
    HRGN upper = CreateRectRgn(3, 2, 18, 9);
    HRGN lower = CreateRectRgn(3, 9, 18, 17);
    // CombineRgn writes into a region that already exists, so an empty one is made to receive the
    // union.
    HRGN banded = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(banded, upper, lower, RGN_OR);
    const std::string direct = draw(whole, bpp);
    EXPECT_EQ(direct, draw(banded, bpp)) << bpp;
    // Without this, two blank pictures would pass as equal.
    EXPECT_NE(direct.find('#'), std::string::npos);
    const std::string blank = std::string(22, '.') + "\n";
    // A row is 22 pixels and a newline, 23 characters, and the clip starts at row 2.
    EXPECT_EQ(direct.substr(0, 2 * 23), blank + blank) << "nothing above the clip";
    for (HRGN r : {whole, upper, lower, banded}) DeleteObject(r);
  }
}

TEST(DibBits, GetDibitsReadsBottomUpRowsFromTheBottom) {
  Canvas canvas(3, 2, 32, true);
  SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));  // top row
  // A borrowed handle: the canvas still owns the bitmap and deletes it.
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(canvas.dc(), OBJ_BITMAP));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;  // bottom-up: the top row comes last
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  // Three 24-bit pixels are 9 bytes, padded to 12 a row.
  std::vector<BYTE> out(12 * 2, 0xEE);
  EXPECT_EQ(GetDIBits(canvas.dc(), bitmap, 0, 2, out.data(), &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out[12 + 0], 3);  // blue of the top-left pixel, in the second stored row
  EXPECT_EQ(out[12 + 2], 1);
  // The first stored row is the bottom one, which is still white.
  EXPECT_EQ(out[0], 255);
  // One row from the bottom fits a one-row buffer.
  std::vector<BYTE> one(12, 0);
  EXPECT_EQ(GetDIBits(canvas.dc(), bitmap, 1, 1, one.data(), &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(one[0], 3);
}

}  // namespace

namespace {

// A palette DIB's header and colour table: entry i is (i * 16, 255 - i * 16, i).
std::vector<BYTE> PaletteInfo(int width, int height, int bpp) {
  // Meant for 1 and 4 bits: with at most 16 entries, i * 16 reaches 240 and still fits a byte, so
  // all entries differ.
  const int colors = 1 << bpp;
  std::vector<BYTE> buffer(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
  for (int i = 0; i < colors; ++i) info->bmiColors[i] = RGBQUAD{BYTE(i), BYTE(255 - i * 16), BYTE(i * 16), 0};
  return buffer;
}

// Must give the same colours as the table in PaletteInfo, where the bytes stand as blue, green,
// red.
COLORREF PaletteColor(int index) { return RGB(index * 16, 255 - index * 16, index); }

TEST(DibBits, PackedPaletteDepthsKeepTheirPixelsPaddingAndTables) {
  // The widths end rows inside a byte and on both sides of a 4-byte step: 33 one-bit pixels need 5
  // bytes and 9 four-bit ones need 5, so both take 8, while narrower rows take 4.
  struct Case {
    int bpp;
    int width;
    int stride;  // rows padded to four bytes
  } cases[] = {{1, 5, 4}, {1, 33, 8}, {4, 5, 4}, {4, 9, 8}, {4, 1, 4}};
  const int height = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bpp) + " bpp, " + std::to_string(c.width) + " wide");
    std::vector<BYTE> buffer = PaletteInfo(c.width, height, c.bpp);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(buffer.data());
    const int colors = 1 << c.bpp;
    // Pixel (x, y) of the picture gets entry (x + 3y) mod colors; bottom-up rows.
    auto indexAt = [&](int x, int y) { return (x + 3 * y) % colors; };
    // Padding and unused bits start at zero, as in the buffer read back later, because the two are
    // compared whole.
    std::vector<BYTE> bits(static_cast<size_t>(c.stride) * height, 0);
    for (int y = 0; y < height; ++y) {
      BYTE* row = bits.data() + (height - 1 - y) * c.stride;
      for (int x = 0; x < c.width; ++x) {
        int v = indexAt(x, y);
        // The leftmost pixel sits in the highest bit: x = 0 is shifted by 7, and x = 32 goes to
        // bit 7 of byte 4. With four bits the even x takes the high half of the byte.
        if (c.bpp == 1) row[x / 8] |= BYTE(v << (7 - x % 8));
        else row[x / 2] |= BYTE(x % 2 ? v : v << 4);
      }
    }
    // A DIB section in that format reads the caller's bits through its table.
    void* sectionBits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, info, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
    ASSERT_TRUE(section && sectionBits);
    std::memcpy(sectionBits, bits.data(), bits.size());
    HGDIOBJ old = SelectObject(dc, section);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(GetPixel(dc, x, y), PaletteColor(indexAt(x, y))) << x << "," << y;
    // GetDIBits requires that the bitmap is not selected into a DC, so the section is taken out
    // before it is read back.
    SelectObject(dc, old);
    // Read back at its own depth: the same bytes and its own table.
    std::vector<BYTE> outBuffer = PaletteInfo(c.width, height, c.bpp);
    auto* outInfo = reinterpret_cast<BITMAPINFO*>(outBuffer.data());
    // Wiped so that the comparison below passes only if GetDIBits fills in the table itself.
    std::memset(outInfo->bmiColors, 0, colors * sizeof(RGBQUAD));
    std::vector<BYTE> out(bits.size(), 0);
    EXPECT_EQ(GetDIBits(dc, section, 0, height, out.data(), outInfo, DIB_RGB_COLORS), height);
    EXPECT_EQ(out, bits);
    EXPECT_EQ(std::memcmp(outInfo->bmiColors, info->bmiColors, colors * sizeof(RGBQUAD)), 0);
    // The call also fills in the image size, stride times height: 16 bytes for the 33-pixel case.
    EXPECT_EQ(outInfo->bmiHeader.biSizeImage, static_cast<DWORD>(bits.size()));
    // Drawing into it stores the nearest entry and leaves the neighbours alone.
    SelectObject(dc, section);
    SetPixel(dc, c.width - 1, 0, PaletteColor(colors - 1));
    EXPECT_EQ(GetPixel(dc, c.width - 1, 0), PaletteColor(colors - 1));
    // A bitmap one pixel wide has no left neighbour to check.
    if (c.width > 1) EXPECT_EQ(GetPixel(dc, c.width - 2, 0), PaletteColor(indexAt(c.width - 2, 0)));
    SelectObject(dc, old);
    // Into a device bitmap, as a loaded resource is.
    Canvas screen(1, 1, 32);
    // The new bitmap takes its format from the one selected in the DC given. The canvas has 32
    // bits, while a plain memory DC holds a monochrome bitmap and would yield another one.
    HBITMAP device = CreateCompatibleBitmap(screen.dc(), c.width, height);
    EXPECT_EQ(SetDIBits(screen.dc(), device, 0, height, bits.data(), info, DIB_RGB_COLORS), height);
    SelectObject(dc, device);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(GetPixel(dc, x, y), PaletteColor(indexAt(x, y))) << x << "," << y;
    // Both bitmaps must be out of the DC before they are deleted.
    SelectObject(dc, old);
    DeleteObject(device);
    DeleteObject(section);
    DeleteDC(dc);
  }
}

}  // namespace

// An ellipse far larger than the surface is drawn only where the surface
// shows it, pixel for pixel as on a surface large enough to hold it whole,
// and one that covers the surface many times over fills it with its brush.
TEST(Ellipses, ALargeEllipseCutByTheSurfaceDrawsTheSamePixelsAsWhole) {
  struct Case {
    const char* what;
    int left, top, right, bottom;
    bool widePen;
  } cases[] = {{"crossing the left edge", -2000, 8, 40, 56, false},
               {"crossing the top and left edges", -30, -1500, 90, 40, false},
               {"a wide pen across the right edge", 20, 4, 3000, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The large canvas holds the whole ellipse, the small one's pixels at (dx, dy).
    const int dx = c.left < 0 ? 10 - c.left : 0, dy = c.top < 0 ? 10 - c.top : 0;
    // For the first case dx is 10 + 2000 = 2010, which moves the ellipse to columns 10 to 2049 of
    // a canvas 2084 wide. The margin of 10 also leaves room for the wide pen outside the box.
    Canvas cut(64, 64), whole(std::max(c.right, 64) + dx + 10, std::max(c.bottom, 64) + dy + 10);
    for (HDC dc : {cut.dc(), whole.dc()}) {
      HPEN pen = CreatePen(PS_SOLID, c.widePen ? 5 : 1, RGB(0, 0, 0));
      HGDIOBJ oldPen = SelectObject(dc, pen);
      // Gray differs from the black pen and the white ground, so a pixel taken by the outline in
      // one picture and by the fill in the other counts as different.
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
      // The same ellipse on both canvases, moved by (dx, dy) on the large one only.
      const int sx = dc == whole.dc() ? dx : 0, sy = dc == whole.dc() ? dy : 0;
      ASSERT_TRUE(Ellipse(dc, c.left + sx, c.top + sy, c.right + sx, c.bottom + sy));
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
    int differ = 0, drawn = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const COLORREF a = GetPixel(cut.dc(), x, y), b = GetPixel(whole.dc(), x + dx, y + dy);
        differ += a != b;
        drawn += a != RGB(255, 255, 255);
      }
    EXPECT_EQ(differ, 0);
    // Makes sure the ellipse really reaches the small canvas, as two blank ones would not differ
    // either.
    EXPECT_GT(drawn, 100);
  }
  Canvas small(32, 32);
  SelectObject(small.dc(), GetStockObject(BLACK_PEN));
  SelectObject(small.dc(), GetStockObject(BLACK_BRUSH));
  // The box's sides of 2,000,000,000 still fit a 32-bit int, but the product of the two squared
  // half axes, 10^36, is beyond 64 bits. The centre is the canvas's top left corner, so the
  // outline is nowhere near a visible pixel.
  ASSERT_TRUE(Ellipse(small.dc(), -1000000000, -1000000000, 1000000000, 1000000000));
  std::string full;
  for (int y = 0; y < 32; ++y) full += std::string(32, '#') + "\n";
  EXPECT_EQ(small.Picture(), full) << "the surface lies deep inside: all brush";
}
