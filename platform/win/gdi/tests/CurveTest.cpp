// Bezier curves and the mapping queries of device contexts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/gdi/WinGdi.h"

namespace {

// A 32-bit white DIB section in a memory DC.
struct Dib {
  Dib(int w, int h) {
    BITMAPINFO info{};
    // The negative height makes the rows top-down, and a 32-bit BI_RGB bitmap needs no colour
    // table.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The bitmap has to leave the DC before it is deleted, so the old one is selected back first.
  ~Dib() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  bool Black(int x, int y) const { return GetPixel(dc, x, y) == RGB(0, 0, 0); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  // Points into the bitmap's own memory and is valid only until the bitmap is deleted.
  void* bits = nullptr;
};

// The control points lie on one line at even steps of 10, so the curve is the segment from (2, 5)
// to (32, 5). Comparing the whole row with LineTo also checks that both treat the end pixel alike.
TEST(PolyBezierTo, AStraightControlPolygonDrawsTheLine) {
  Dib curve(40, 10), line(40, 10);
  MoveToEx(curve.dc, 2, 5, nullptr);
  POINT points[] = {{12, 5}, {22, 5}, {32, 5}};
  ASSERT_TRUE(PolyBezierTo(curve.dc, points, 3));
  MoveToEx(line.dc, 2, 5, nullptr);
  LineTo(line.dc, 32, 5);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(curve.Black(x, 5), line.Black(x, 5)) << x;
  POINT at{};
  GetCurrentPositionEx(curve.dc, &at);
  EXPECT_EQ(at.x, 32);
  EXPECT_EQ(at.y, 5);
}

TEST(PolyBezierTo, ACurvePassesThroughItsMiddleAndEndsAtItsLastPoint) {
  Dib dib(60, 60);
  MoveToEx(dib.dc, 0, 50, nullptr);
  // The middle of this arch lies at (20, 20): (50 + 3*10 + 3*10 + 50) / 8.
  POINT points[] = {{0, 10}, {40, 10}, {40, 50}, {40, 10}, {0, 10}, {0, 50}};
  // Six points make two curves: the first arches from (0, 50) to (40, 50), and the second starts
  // there and returns over the same arch.
  ASSERT_TRUE(PolyBezierTo(dib.dc, points, 6));
  EXPECT_TRUE(dib.Black(20, 20));
  EXPECT_TRUE(dib.Black(0, 50));
  // This pixel lies on the straight line between the arch's ends, so it would be black if the
  // curve were drawn as its chord.
  EXPECT_FALSE(dib.Black(20, 50));
  POINT at{};
  GetCurrentPositionEx(dib.dc, &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 50);
}

// Each curve takes two control points and an end point, the start being the current position.
TEST(PolyBezierTo, APointCountThatIsNoMultipleOfThreeIsRefused) {
  Dib dib(10, 10);
  POINT points[] = {{1, 1}, {2, 2}};
  EXPECT_FALSE(PolyBezierTo(dib.dc, points, 2));
  EXPECT_FALSE(PolyBezierTo(dib.dc, nullptr, 3));
}

TEST(PolyBezier, DrawsFromItsFirstPointAsPolyBezierToAndKeepsTheCurrentPosition) {
  Dib curve(60, 40), reference(60, 40);
  // One start point and two curves of three points each; the second curve starts at (36, 30),
  // where the first ends.
  POINT chain[] = {{4, 30}, {10, 2}, {30, 2}, {36, 30}, {42, 38}, {50, 38}, {56, 20}};
  MoveToEx(curve.dc, 1, 1, nullptr);
  ASSERT_TRUE(PolyBezier(curve.dc, chain, 7));
  MoveToEx(reference.dc, chain[0].x, chain[0].y, nullptr);
  ASSERT_TRUE(PolyBezierTo(reference.dc, chain + 1, 6));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(curve.Black(x, y), reference.Black(x, y)) << x << ", " << y;
  POINT at{};
  GetCurrentPositionEx(curve.dc, &at);
  EXPECT_EQ(at.x, 1);
  EXPECT_EQ(at.y, 1);
  EXPECT_FALSE(PolyBezier(curve.dc, chain, 6)) << "not 1 + 3n points";
  // A start point alone has the form 1 + 3n with n = 0, but it describes no curve and is refused
  // as well.
  EXPECT_FALSE(PolyBezier(curve.dc, chain, 1));
  EXPECT_FALSE(PolyBezier(curve.dc, nullptr, 4));
}

TEST(PolyBezier, IsRecordedInMetafilesAndReplaysTheSamePixels) {
  POINT chain[] = {{3, 3}, {30, 0}, {0, 30}, {28, 28}};
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(PolyBezier(recording, chain, 4));
  // Closing ends the recording DC and yields the picture, which must be deleted separately.
  HENHMETAFILE picture = CloseEnhMetaFile(recording);
  ASSERT_TRUE(picture);
  Dib replayed(32, 32), direct(32, 32);
  ASSERT_TRUE(PlayEnhMetaFile(replayed.dc, picture, nullptr));
  DeleteEnhMetaFile(picture);
  ASSERT_TRUE(PolyBezier(direct.dc, chain, 4));
  int black = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(replayed.Black(x, y), direct.Black(x, y)) << x << ", " << y;
      black += direct.Black(x, y);
    }
  // Two blank bitmaps would also match pixel for pixel, so the curve must have left a fair number
  // of black pixels.
  EXPECT_GT(black, 20);
}

TEST(Mapping, ExtentsAreOneToOneAndMemoryDcsHaveNoWindow) {
  Dib dib(10, 10);
  SIZE window{}, viewport{};
  ASSERT_TRUE(GetWindowExtEx(dib.dc, &window));
  ASSERT_TRUE(GetViewportExtEx(dib.dc, &viewport));
  // Only equality is checked: equal window and viewport extents map one logical unit to one pixel
  // whatever their value.
  EXPECT_EQ(window.cx, viewport.cx);
  EXPECT_EQ(window.cy, viewport.cy);
  EXPECT_EQ(WindowFromDC(dib.dc), nullptr);
  EXPECT_FALSE(GetWindowExtEx(nullptr, &window));
}

}  // namespace

namespace {

TEST(PolylineTo, DrawsTheSamePixelsAsItsLinesOneByOne) {
  Dib path(40, 40), lines(40, 40);
  POINT points[] = {{30, 5}, {10, 35}, {35, 30}, {5, 10}};
  // Under R2_NOT a pixel drawn twice flips back, so a joint drawn once too often or left out would
  // show, which R2_COPYPEN would hide.
  for (int rop : {R2_COPYPEN, R2_NOT}) {
    for (Dib* dib : {&path, &lines}) {
      SetROP2(dib->dc, rop);
      // The first pass leaves the position at (5, 10), so both bitmaps start again from (2, 2);
      // their pixels are kept as the ground for the second pass.
      MoveToEx(dib->dc, 2, 2, nullptr);
    }
    ASSERT_TRUE(PolylineTo(path.dc, points, 4));
    for (const POINT& p : points) LineTo(lines.dc, p.x, p.y);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(path.Black(x, y), lines.Black(x, y)) << x << ", " << y;
    POINT at{};
    GetCurrentPositionEx(path.dc, &at);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 10);
  }
}

}  // namespace
