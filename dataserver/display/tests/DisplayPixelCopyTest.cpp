// The scaled copy between held parts of pictures against a per-pixel
// nearest-neighbour reference, unscaled and scaled, with offsets.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dataserver/display/DisplayPixelCopy.h"

namespace {

struct Held {
  Held(int bpp, int full, int visibleWidth, int visibleHeight, int ox, int oy, unsigned seed)
      : g{nullptr, visibleWidth * bpp + 4, bpp, full, full, visibleWidth, visibleHeight, ox, oy} {
    std::mt19937 rng(seed);
    bytes.resize(static_cast<size_t>(g.stride) * visibleHeight);
    for (auto& b : bytes) b = static_cast<BYTE>(rng());
    g.bits = bytes.data();
  }
  PixelGeometry g;
  std::vector<BYTE> bytes;
};

TEST(DisplayPixelCopyTest, CopiesMatchTheNearestSourcePixelInsideBothHeldParts) {
  struct Case {
    int dbpp, sbpp;
    RECT dr, sr;
  } cases[] = {
      {4, 4, {0, 0, 20, 15}, {0, 0, 20, 15}},   // unscaled
      {4, 4, {3, 2, 23, 17}, {5, 1, 25, 16}},   // unscaled, shifted
      {3, 3, {-4, -2, 16, 13}, {0, 0, 20, 15}}, // unscaled, partly outside
      {4, 3, {0, 0, 20, 15}, {2, 2, 22, 17}},   // unscaled, other pixel size
      {4, 4, {0, 0, 40, 30}, {0, 0, 20, 15}},   // enlarged
      {3, 4, {1, 1, 11, 8}, {0, 0, 20, 15}},    // reduced
  };
  for (const Case& k : cases) {
    Held source(k.sbpp, 30, 24, 18, 2, 1, 1);
    Held target(k.dbpp, 40, 30, 20, 1, 2, 2);
    const std::vector<BYTE> before = target.bytes;
    ASSERT_EQ(CopyPixels(target.g, k.dr, source.g, k.sr), 1);
    const long long dw = k.dr.right - k.dr.left, dh = k.dr.bottom - k.dr.top;
    const long long sw = k.sr.right - k.sr.left, sh = k.sr.bottom - k.sr.top;
    for (int y = 0; y < target.g.visibleHeight; ++y)
      for (int x = 0; x < target.g.visibleWidth; ++x) {
        const int px = x + target.g.originX, py = y + target.g.originY;  // picture coordinates
        const BYTE* got = target.bytes.data() + y * target.g.stride + x * k.dbpp;
        const BYTE* old = before.data() + y * target.g.stride + x * k.dbpp;
        bool copied = px >= k.dr.left && px < k.dr.right && py >= k.dr.top && py < k.dr.bottom;
        long long sx = 0, sy = 0;
        if (copied) {
          sx = k.sr.left + (px - k.dr.left) * sw / dw - source.g.originX;
          sy = k.sr.top + (py - k.dr.top) * sh / dh - source.g.originY;
          copied = sx >= 0 && sx < source.g.visibleWidth && sy >= 0 && sy < source.g.visibleHeight;
        }
        const BYTE* from = source.bytes.data() + sy * source.g.stride + sx * k.sbpp;
        for (int b = 0; b < 3; ++b) ASSERT_EQ(got[b], copied ? from[b] : old[b]) << x << "," << y;
        if (k.dbpp == 4) ASSERT_EQ(got[3], copied ? (k.sbpp == 4 ? from[3] : 0) : old[3]);
      }
  }
}

// The block-copy origin is claimed exactly when the copy is unscaled, of one
// pixel size, and reaches every pixel of the area; and then the block copy
// from it gives every byte the copy gives. Areas swept across every edge.
TEST(DisplayPixelCopyTest, ABlockCopyOriginIsClaimedExactlyWhereTheCopyIsOne) {
  struct Case {
    int dbpp, sbpp;
    RECT dr, sr;
    int sourceWidth = 24, sourceHeight = 18;  // held
  } cases[] = {
      {4, 4, {0, 0, 20, 15}, {0, 0, 20, 15}},   // unscaled
      {4, 4, {3, 2, 23, 17}, {5, 1, 25, 16}},   // unscaled, shifted
      {3, 3, {-4, -2, 16, 13}, {0, 0, 20, 15}}, // unscaled, partly outside
      {4, 4, {0, 0, 30, 18}, {5, 3, 35, 21}},   // bounded by the source's held part
      {3, 3, {0, 0, 38, 26}, {0, 0, 38, 26}, 40, 30},  // bounded by the destination's held part
      {4, 3, {0, 0, 20, 15}, {2, 2, 22, 17}},   // other pixel size
      {4, 4, {0, 0, 40, 30}, {0, 0, 20, 15}},   // enlarged
      {4, 4, {0, 0, 21, 15}, {0, 0, 20, 15}},   // one column wider
  };
  for (const Case& k : cases) {
    Held source(k.sbpp, 40, k.sourceWidth, k.sourceHeight, 2, 1, 3);
    const long long sw = k.sr.right - k.sr.left, sh = k.sr.bottom - k.sr.top;
    const long long dw = k.dr.right - k.dr.left, dh = k.dr.bottom - k.dr.top;
    int claimed = 0;
    for (int left = -2; left < 24; left += 3)
      for (int top = -1; top < 18; top += 2)
        for (int w : {1, 4, 13, 22})
          for (int h : {1, 3, 14}) {
            Held target(k.dbpp, 40, 30, 20, 1, 2, 4);
            const RECT area{left, top, left + w, top + h};
            // Reference: every area pixel inside the rectangle and both held
            // parts, unscaled, one pixel size.
            bool whole = dw == sw && dh == sh && k.dbpp == k.sbpp;
            for (int y = area.top; y < area.bottom && whole; ++y)
              for (int x = area.left; x < area.right && whole; ++x) {
                const long long sx = k.sr.left + (x - k.dr.left) - source.g.originX;
                const long long sy = k.sr.top + (y - k.dr.top) - source.g.originY;
                whole = x >= k.dr.left && x < k.dr.right && y >= k.dr.top && y < k.dr.bottom &&
                        x >= target.g.originX && x < target.g.originX + target.g.visibleWidth &&
                        y >= target.g.originY && y < target.g.originY + target.g.visibleHeight && sx >= 0 &&
                        sx < source.g.visibleWidth && sy >= 0 && sy < source.g.visibleHeight;
              }
            POINT origin{-99, -99};
            const bool got = UnscaledCopyOrigin(target.g, k.dr, source.g, k.sr, area, &origin);
            ASSERT_EQ(got, whole) << left << "," << top << " " << w << "x" << h;
            if (!got) continue;
            ++claimed;
            ASSERT_EQ(CopyPixels(target.g, k.dr, source.g, k.sr), 1);
            const int bpp = k.dbpp;
            for (int y = area.top; y < area.bottom; ++y)
              for (int x = area.left; x < area.right; ++x) {
                const BYTE* to = target.bytes.data() + (y - target.g.originY) * target.g.stride +
                                 (x - target.g.originX) * bpp;
                const BYTE* from = source.bytes.data() + (origin.y + y - area.top) * source.g.stride +
                                   (origin.x + x - area.left) * bpp;
                for (int b = 0; b < bpp; ++b) ASSERT_EQ(to[b], from[b]) << x << "," << y << " byte " << b;
              }
          }
    const bool blockable = dw == sw && dh == sh && k.dbpp == k.sbpp;
    EXPECT_EQ(claimed > 0, blockable) << "some areas of an unscaled copy of one pixel size are whole";
  }
}

}  // namespace
