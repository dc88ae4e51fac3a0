/*
 * Draws short lines into small in-memory pictures with the portable and the optimized rasteriser
 * and checks which pixels changed. Tables of expected pixels pin down clipping, stepping, line
 * width and the depth test, mostly for both rasterisers in turn, while a run of random lines
 * compares the two pixel by pixel. Mixing by alpha is the one place where the two are expected to
 * differ, so its table holds a separate result for each. Pictures are row by row arrays of 32-bit
 * pixels, and a depth buffer may have its own, smaller size.
 */
#include "dataserver/render3d/stages/LineRasterizer.h"

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace line_rasterizer_test {

// Differs from the default fill of 0, so a painted pixel can be told from an untouched one.
constexpr DWORD kInk = 0x00123456;

struct Picture {
  int width, height;
  std::vector<DWORD> pixels;
  Picture(int w, int h, DWORD fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Compares all 32 bits, so a pixel whose colour was mixed does not count as inked. The set drops
  // order and repeats: a line may be drawn from either end, or touch a pixel twice, and still give
  // the same result.
  std::set<std::pair<int, int>> Inked(DWORD ink = kInk) const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) == ink) out.insert({x, y});
    return out;
  }
};

CLineRasterizer* Rasterizers[2] = {&PortableLineRasterizer(), &OptimizedLineRasterizer()};

TEST(LineRasterizer, LinesAreClippedToThePictureAndSteppedByBresenham) {
  struct Case {
    float x0, y0, x1, y1;
    std::set<std::pair<int, int>> expected;
  };
  const std::vector<Case> cases = {
      {-10, 5, 10, 5, {}},                                        // row 5 lies outside rows 0..4
      {-10, 2, 10, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},  // clipped to the row's five pixels
      {3, 3, 3, 3, {{3, 3}}},                                      // a point is one pixel
      {2, 0, 2, 4, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},      // vertical
      {4, 4, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},      // diagonal, either direction
      {7, 7, 9, 9, {}},                                            // wholly outside
  };
  for (CLineRasterizer* r : Rasterizers)
    for (const Case& c : cases) {
      Picture p(5, 5);
      r->DrawLine(c.x0, c.y0, c.x1, c.y1, p.pixels.data(), 5, 5, kInk);
      EXPECT_EQ(p.Inked(), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
  // A shallow slope fixes where the step falls. At x = 4 the exact height is 0.4, which stays in
  // row 0; at x = 5 it is 0.5, and that tie goes to row 1. The count of 11 shows that both ends
  // are drawn and that no column gets a second pixel.
  for (CLineRasterizer* r : Rasterizers) {
    Picture p(12, 3);
    r->DrawLine(0, 0, 10, 1, p.pixels.data(), 12, 3, kInk);
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(p.At(x, x < 5 ? 0 : 1), kInk) << x;
    EXPECT_EQ(p.Inked().size(), 11u);
  }
}

// In a 5 x 5 picture x is cut to 0..4. The segment spans 10 in x, so its new end at x = 4 lies 8 /
// 10 of the way along and gets depth 8. Both rejected segments have their two ends beyond the same
// edge: left of column 0, then below row 4.
TEST(LineRasterizer, ClipSegmentMovesEndsOntoTheBoundsAndRejectsWhatLiesOutside) {
  float x0 = -4, y0 = 1, z0 = 0, x1 = 6, y1 = 1, z1 = 10;
  ASSERT_TRUE(ClipSegment(x0, y0, z0, x1, y1, z1, 5, 5));
  EXPECT_FLOAT_EQ(x0, 0);
  EXPECT_FLOAT_EQ(x1, 4);
  EXPECT_FLOAT_EQ(z0, 4);  // 0 + 4 x trunc(10) / 10
  EXPECT_FLOAT_EQ(z1, 8);
  x0 = -3, y0 = -3, x1 = -1, y1 = 8;
  EXPECT_FALSE(ClipSegment(x0, y0, z0, x1, y1, z1, 5, 5));
  x0 = 1, y0 = 9, x1 = 3, y1 = 7;
  EXPECT_FALSE(ClipSegment(x0, y0, z0, x1, y1, z1, 5, 5));
}

TEST(LineRasterizer, BothRasterisersDrawTheSamePixelsForEveryOctant) {
  // The fixed seed repeats the same lines on each run with the same library, so the printed n is
  // enough to find a failing line again.
  std::mt19937 random(7);
  // The range reaches past all four edges of the 41 x 37 picture, so clipping is compared as well
  // as stepping.
  std::uniform_real_distribution<float> coordinate(-20.0f, 60.0f);
  std::uniform_real_distribution<float> depthValue(0.0f, 1.0f);
  const int w = 41, h = 37;
  // Three columns and two rows smaller than the picture, so the depth-tested lines have to index
  // the two buffers by different widths.
  std::vector<float> depth(static_cast<size_t>(w - 3) * (h - 2));
  for (float& d : depth) d = depthValue(random);
  for (int n = 0; n < 400; ++n) {
    const float x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
    const float z0 = depthValue(random), z1 = depthValue(random), width = n % 4 == 0 ? 3.0f : 1.0f;
    // Both pictures collect all three drawings of a round. Each assertion therefore also makes
    // sure that the next drawing starts from equal pixels.
    Picture a(w, h, 0x80102030), b(w, h, 0x80102030);
    PortableLineRasterizer().DrawThickLine(x0, y0, x1, y1, a.pixels.data(), w, h, kInk, width);
    OptimizedLineRasterizer().DrawThickLine(x0, y0, x1, y1, b.pixels.data(), w, h, kInk, width);
    ASSERT_EQ(a.pixels, b.pixels) << n;
    PortableLineRasterizer().DrawThickLine3D(x0, y0, z0, x1, y1, z1, depth.data(), w - 3, h - 2, a.pixels.data(), w,
                                             h, 0x00FF00FF, width);
    OptimizedLineRasterizer().DrawThickLine3D(x0, y0, z0, x1, y1, z1, depth.data(), w - 3, h - 2, b.pixels.data(),
                                              w, h, 0x00FF00FF, width);
    ASSERT_EQ(a.pixels, b.pixels) << n;
    // A brighter colour mixes the same way in both (no negative differences).
    PortableLineRasterizer().DrawThickLineBehind(x0, y0, x1, y1, a.pixels.data(), w, h, 0x00FFFFFF, width);
    OptimizedLineRasterizer().DrawThickLineBehind(x0, y0, x1, y1, b.pixels.data(), w, h, 0x00FFFFFF, width);
    ASSERT_EQ(a.pixels, b.pixels) << n;
  }
}

TEST(LineRasterizer, DepthTestedLinesDrawWhereTheirDepthIsAtLeastTheBuffersAndLeaveItAlone) {
  for (CLineRasterizer* r : Rasterizers) {
    Picture p(6, 2);
    // Columns 0..5 of row 0 hold depths 0.0, 0.2, ... 1.0; the depth buffer
    // is narrower than the picture (5 columns).
    std::vector<float> depth = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    const std::vector<float> kept = depth;
    // The line runs on to column 5, which exists in the picture but not in the depth buffer; no
    // ink is expected there.
    r->DrawLine3D(0, 0, 0.4f, 5, 0, 0.4f, depth.data(), 5, 2, p.pixels.data(), 6, 2, kInk);
    EXPECT_EQ(p.Inked(), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));  // equal depth draws
    EXPECT_EQ(depth, kept);
    // The depth is interpolated along the line: 0 at x = 0 up to 1 at x = 4.
    Picture q(6, 2);
    // The line's depths are 0, 0.25, 0.5, 0.75 and 1 against 0, 0.2, 0.4, 0.6 and 0.8 in the
    // buffer, so all five columns pass.
    r->DrawLine3D(0, 0, 0.0f, 4, 0, 1.0f, depth.data(), 5, 2, q.pixels.data(), 6, 2, kInk);
    EXPECT_EQ(q.Inked().size(), 5u);
  }
}

TEST(LineRasterizer, LinesBehindMixByThePixelsAlpha) {
  struct Case {
    DWORD pixel, colour, portable, optimized;
  };
  // The pixel moves towards the colour by difference x alpha / 256 and keeps its own alpha. In the
  // last row that is -255 x 255 / 256 = -254.004: truncation gives -254 and leaves 1, rounding
  // down gives -255 and leaves 0. Positive differences come out alike in both.
  const std::vector<Case> cases = {
      {0x00000000, 0x00FFFFFF, 0x00000000, 0x00000000},  // alpha 0: unchanged
      {0xFF000000, 0x00FFFFFF, 0xFFFEFEFE, 0xFFFEFEFE},  // alpha 255: 255 x 255 / 256 = 254
      {0x80FF0000, 0x00000000, 0x80800000, 0x807F0000},  // half: 255 - 127.5, truncated or down
      {0xFF0000FF, 0x00000000, 0xFF000001, 0xFF000000},  // down: truncation against rounding down
  };
  for (const Case& c : cases) {
    DWORD a = c.pixel, b = c.pixel;
    PortableLineRasterizer().DrawLineBehind(0, 0, 0, 0, &a, 1, 1, c.colour);
    OptimizedLineRasterizer().DrawLineBehind(0, 0, 0, 0, &b, 1, 1, c.colour);
    EXPECT_EQ(a, c.portable) << std::hex << c.pixel;
    EXPECT_EQ(b, c.optimized) << std::hex << c.pixel;
  }
}

TEST(LineRasterizer, ThickLinesRepeatTheThinLineOverTheDiscOfTheirWidth) {
  struct Case {
    float width;
    size_t pixels;
  };
  // A point: 1.5 -> the centre and its four neighbours; 3.0 -> radius 2
  // (i^2 + j^2 < 4: the 3 x 3 square); 0.5 and 1.0 -> one pixel.
  const std::vector<Case> cases = {{0.5f, 1}, {1.0f, 1}, {1.5f, 5}, {3.0f, 9}};
  for (CLineRasterizer* r : Rasterizers)
    for (const Case& c : cases) {
      // The point sits in the middle of a 9 x 9 picture, so its disc is not clipped and the count
      // is the disc's full size.
      Picture p(9, 9);
      r->DrawThickLine(4, 4, 4, 4, p.pixels.data(), 9, 9, kInk, c.width);
      EXPECT_EQ(p.Inked().size(), c.pixels) << c.width;
    }
  Picture band(20, 9);
  PortableLineRasterizer().DrawThickLine(2, 4, 17, 4, band.pixels.data(), 20, 9, kInk, 3.0f);
  // Column 10 is far from both ends, so it shows the plain width of the band: rows 3 to 5 around
  // the line's row 4.
  for (int y = 0; y < 9; ++y) EXPECT_EQ(band.At(10, y) == kInk, y >= 3 && y <= 5) << y;
}

}  // namespace line_rasterizer_test
