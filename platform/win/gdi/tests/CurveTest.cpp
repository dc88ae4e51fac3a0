// Bezier curves and the mapping queries of device contexts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/gdi/WinGdi.h"

namespace {

// A 32-bit white DIB section in a memory DC.
struct Dib {
  Dib(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Dib() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  bool Black(int x, int y) const { return GetPixel(dc, x, y) == RGB(0, 0, 0); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
};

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
  ASSERT_TRUE(PolyBezierTo(dib.dc, points, 6));
  EXPECT_TRUE(dib.Black(20, 20));
  EXPECT_TRUE(dib.Black(0, 50));
  EXPECT_FALSE(dib.Black(20, 50));
  POINT at{};
  GetCurrentPositionEx(dib.dc, &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 50);
}

TEST(PolyBezierTo, APointCountThatIsNoMultipleOfThreeIsRefused) {
  Dib dib(10, 10);
  POINT points[] = {{1, 1}, {2, 2}};
  EXPECT_FALSE(PolyBezierTo(dib.dc, points, 2));
  EXPECT_FALSE(PolyBezierTo(dib.dc, nullptr, 3));
}

TEST(PolyBezier, DrawsThePixelsOfPolyBezierToFromItsFirstPointAndKeepsThePosition) {
  Dib direct(60, 60), chained(60, 60), replayed(60, 60);
  const POINT points[] = {{0, 50}, {0, 10}, {40, 10}, {40, 50}, {40, 10}, {0, 10}, {0, 50}};
  MoveToEx(direct.dc, 7, 8, nullptr);
  ASSERT_TRUE(PolyBezier(direct.dc, points, 7));
  POINT at{};
  GetCurrentPositionEx(direct.dc, &at);
  EXPECT_EQ(at.x, 7);
  EXPECT_EQ(at.y, 8);
  MoveToEx(chained.dc, 0, 50, nullptr);
  ASSERT_TRUE(PolyBezierTo(chained.dc, points + 1, 6));
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(recording);
  ASSERT_TRUE(PolyBezier(recording, points, 7));
  HENHMETAFILE picture = CloseEnhMetaFile(recording);
  ASSERT_TRUE(picture);
  ASSERT_TRUE(PlayEnhMetaFile(replayed.dc, picture, nullptr));
  DeleteEnhMetaFile(picture);
  int black = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      EXPECT_EQ(direct.Black(x, y), chained.Black(x, y)) << x << "," << y;
      EXPECT_EQ(direct.Black(x, y), replayed.Black(x, y)) << "the metafile keeps it at " << x << "," << y;
      black += direct.Black(x, y);
    }
  EXPECT_GT(black, 60);
  EXPECT_TRUE(direct.Black(20, 20));
}

TEST(PolyBezier, APointCountThatIsNotThreeSegmentsAndOneIsRefused) {
  Dib dib(10, 10);
  const POINT points[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  EXPECT_FALSE(PolyBezier(dib.dc, points, 3));
  EXPECT_FALSE(PolyBezier(dib.dc, points, 5));
  EXPECT_FALSE(PolyBezier(dib.dc, nullptr, 4));
  EXPECT_TRUE(PolyBezier(dib.dc, points, 1)) << "a single point draws nothing";
}

TEST(Mapping, ExtentsAreOneToOneAndMemoryDcsHaveNoWindow) {
  Dib dib(10, 10);
  SIZE window{}, viewport{};
  ASSERT_TRUE(GetWindowExtEx(dib.dc, &window));
  ASSERT_TRUE(GetViewportExtEx(dib.dc, &viewport));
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
  for (int rop : {R2_COPYPEN, R2_NOT}) {
    for (Dib* dib : {&path, &lines}) {
      SetROP2(dib->dc, rop);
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
