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

}  // namespace
