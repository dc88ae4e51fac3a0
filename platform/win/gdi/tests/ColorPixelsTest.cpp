// Pixels coloured together against the same pixels coloured one by one,
// under no clip, a rectangle and a holed region, on every layout.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/gdi/tests/PatternedCanvas.h"

namespace ColorPixelsTests {
namespace {

using yrel::platform::gdi::FindDc;
using yrel::platform::gdi::Painter;
using yrel::platform::gdi::testing::PatternedCanvas;

constexpr int kWidth = 40, kHeight = 30;

// Kind 0 leaves the canvas unclipped, kind 1 clips to a rectangle, and kind 2 cuts an 8 x 8 hole
// out of that rectangle. SelectClipRgn works on a copy, so the region can be deleted at once.
void Clip(HDC dc, int kind) {
  HRGN region = nullptr;
  if (kind == 1) region = CreateRectRgn(5, 4, 33, 25);
  if (kind == 2) {
    region = CreateRectRgn(5, 4, 33, 25);
    HRGN hole = CreateRectRgn(12, 9, 20, 17);
    CombineRgn(region, region, hole, RGN_DIFF);
    DeleteObject(hole);
  }
  if (region) SelectClipRgn(dc, region), DeleteObject(region);
}

TEST(ColorPixelsTest, SameAsEachPixelColoured) {
  std::vector<POINT> pixels;
  // The list runs three pixels past every edge, so pixels outside the surface must be skipped too.
  // The remainder is zero where x and y are equal modulo 5, so each row has runs of four pixels
  // with a gap that moves one pixel right per row.
  for (int y = -3; y < kHeight + 3; ++y)
    for (int x = -3; x < kWidth + 3; ++x)
      if ((x * 7 + y * 3) % 5 != 0) pixels.push_back({x, y});
  for (int bpp : {8, 24, 32})
    for (int clip = 0; clip < 3; ++clip)
      for (COLORREF colour : {RGB(200, 30, 90), RGB(255, 255, 255), RGB(0, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << bpp << " bits, clip " << clip << ", colour " << colour);
        PatternedCanvas together(kWidth, kHeight, bpp), alone(kWidth, kHeight, bpp), untouched(kWidth, kHeight, bpp);
        Clip(together.dc(), clip), Clip(alone.dc(), clip);
        {
          auto dc = FindDc(together.dc());
          Painter(*dc, false).ColorPixels(pixels, colour);
        }
        {
          auto dc = FindDc(alone.dc());
          Painter painter(*dc, false);
          for (const POINT& p : pixels) painter.ColorPixel(p.x, p.y, colour);
        }
        // Without this check, two canvases that were never painted would pass the comparison
        // below.
        EXPECT_GT(alone.Differing(untouched), 100);
        EXPECT_EQ(together.Differing(alone), 0);
      }
}

}  // namespace
}  // namespace ColorPixelsTests
