// The oblique cut against a double-precision reference on a small stack.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/engine/ObliqueCutRenderer.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

// The parameter is the storage mode. It also decides which kind of colour table a Cut hands to the
// renderer, so the two must be chosen together.
class ObliqueCutTest : public ::testing::TestWithParam<int> {
 protected:
  SilentImageMessages messages_;
};

// One 8-bit channel through a grey word table: each pixel shows its sample.
struct Cut {
  // Four words per sample value, of which the first three hold the grey and the fourth stays 0.
  std::vector<WORD> table;
  // One packed DWORD per sample value with the same grey in its three low bytes.
  std::vector<DWORD> bytes;
  GuardedTarget target{24, 20, 4};
  // Holds pointers to this struct's own members and into the store, so a Cut must not be copied or
  // moved and must not outlive its TestStore.
  ObliqueCutArgs args;
  const void* tables[1];
  int channel = 0, type = kImageType8Bit;
  Cut(const TestStore& s, bool swapped) {
    table.resize(256 * 4);
    bytes.resize(256);
    for (int i = 0; i < 256; ++i) {
      // Word entries carry the grey times 16, and the cut shows them divided by 16 again: sample
      // 255 is stored as 4080 and drawn as 255.
      table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<WORD>(i << 4);
      bytes[i] = static_cast<DWORD>(i) * 0x010101u;
    }
    // Swapped stores are drawn through packed DWORDs, stores in memory through words. The pointer
    // is untyped, so the compiler does not catch a table of the wrong kind.
    tables[0] = swapped ? static_cast<const void*>(bytes.data()) : table.data();
    args.bits = target.Bits();
    args.width = target.width, args.height = target.height, args.stride = target.stride, args.bytesPerPixel = 4;
    args.geometry = &s.geometry();
    args.root = s.root();
    args.tables = tables;
    args.types = &type, args.channels = &channel, args.count = 1;
  }
};

// The cut through voxel (7, 6, 3) turned by the angles, and its mapping.
int RenderTurnedCut(Cut& cut, double angleX, double angleZ, int trilinear, ObliqueCutMapping* map) {
  cut.args.centerX = 7, cut.args.centerY = 6, cut.args.centerZ = 3;
  cut.args.angleX = angleX, cut.args.angleZ = angleZ;
  cut.args.interpolate = trilinear;
  const int result = RenderObliqueCut(cut.args);
  // Computed from the very arguments that were just rendered, so the reference in the tests
  // describes the same cut as the pixels.
  ComputeObliqueCutMapping(map, cut.args);
  return result;
}

TEST_P(ObliqueCutTest, UnturnedCutIsTheCentrePlaneCentredOnTheCentreVoxel) {
  TestStore s(1, 1, 4, 10, 12, kImageType8Bit, GetParam(), 81);
  Cut cut(s, GetParam() == kStorageSwap);
  cut.args.centerX = 5, cut.args.centerY = 4, cut.args.centerZ = 2;
  // The angles are not set here: the test relies on a fresh ObliqueCutArgs meaning no turn.
  ASSERT_EQ(RenderObliqueCut(cut.args), 1);
  for (int row = 0; row < 20; ++row)
    for (int u = 0; u < 24; ++u) {
      // Bitmap row H-1-r shows r; with ReverseY set y = r - H/2 + centre... Y runs downward on screen.
      const int r = 19 - row;
      // Column 12 and r = 10, the middle of the 24 by 20 bitmap, give the centre voxel (5, 4). One
      // bitmap row further down, r is 9 and y is 5.
      const int x = u - 12 + 5, y = -(r - 10) + 4;
      const bool inside = x >= 0 && x < 12 && y >= 0 && y < 10;
      EXPECT_EQ(cut.target.Pixel(row, u)[0], inside ? s.Sample(0, x, y, 2, 0) : 0) << row << "," << u;
    }
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

TEST_P(ObliqueCutTest, TurnedCutsFollowTheDoublePrecisionMapping) {
  TestStore s(1, 1, 6, 12, 14, kImageType8Bit, GetParam(), 82);
  for (int trilinear = 0; trilinear < 2; ++trilinear)
    for (double ax : {0.0, 30.0, 75.0})
      for (double az : {0.0, 20.0, 135.0}) {
        Cut cut(s, GetParam() == kStorageSwap);
        ObliqueCutMapping map;
        ASSERT_EQ(RenderTurnedCut(cut, ax, az, trilinear, &map), 1);
        int equal = 0, total = 0;
        for (int r = 0; r < 20; ++r)
          for (int u = 0; u < 24; ++u) {
            double p[3];
            // Each stack coordinate is linear in the column u and in r, which counts rows from the
            // bottom; the pixel is therefore read from bitmap row 19 - r below.
            for (int i = 0; i < 3; ++i) p[i] = map.m[i][0] * u + map.m[i][1] * r + map.inverseOffset[i];
            // Trilinear blending also reads the voxels at x + 1 and y + 1, so its valid range ends
            // one voxel earlier in X and Y. Both modes read plane z + 1, hence the fixed limit of
            // 5 for six planes.
            const int k = trilinear;
            int expected = 0;
            if (p[0] >= 0 && p[0] < 14 - k && p[1] >= 0 && p[1] < 12 - k && p[2] >= 0 && p[2] < 5) {
              const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]), z = static_cast<int>(p[2]);
              if (!trilinear) {
                // Without trilinear blending only the two planes are mixed, with a fraction in
                // 256ths: samples 100 and 200 at f = 128 give 100 + (12800 >> 8) = 150.
                const int f = static_cast<int>((p[2] - z) * 256);
                const int s0 = s.Sample(0, x, y, z, 0), s1 = s.Sample(0, x, y, z + 1, 0);
                expected = (s0 + (((s1 - s0) * f) >> 8)) & 0xFF;
              } else {
                const double fu = p[0] - x, fv = p[1] - y, fw = p[2] - z;
                // Blends the four neighbours within one plane; the two planes are then blended by
                // fw and the result is rounded, not truncated.
                auto plane = [&](int pz) {
                  const double a = s.Sample(0, x, y, pz, 0) * (1 - fu) + s.Sample(0, x + 1, y, pz, 0) * fu;
                  const double b = s.Sample(0, x, y + 1, pz, 0) * (1 - fu) + s.Sample(0, x + 1, y + 1, pz, 0) * fu;
                  return a * (1 - fv) + b * fv;
                };
                expected = static_cast<int>(std::lround(plane(z) * (1 - fw) + plane(z + 1) * fw)) & 0xFF;
              }
            }
            ++total;
            // The three colour bytes are equal for a grey table, so comparing one of them is
            // enough.
            equal += cut.target.Pixel(19 - r, u)[1] == expected;
          }
        // Fixed-point positions differ from the doubles only where a position sits on a voxel edge.
        EXPECT_GE(equal, total * 95 / 100) << "angles " << ax << " " << az << " trilinear " << trilinear;
      }
}

TEST_P(ObliqueCutTest, ACentreFarOutsideTheStackLeavesTheBitmapBlack) {
  TestStore s(1, 1, 3, 6, 6, kImageType8Bit, GetParam(), 83);
  Cut cut(s, GetParam() == kStorageSwap);
  // The bitmap reaches only about 12 voxels to either side of its centre, so around X = 500 it
  // stays far from the 6 samples of the stack.
  cut.args.centerX = 500;
  cut.args.angleX = 10;
  ASSERT_EQ(RenderObliqueCut(cut.args), 1);
  for (int r = 0; r < 20; ++r)
    for (int u = 0; u < 24; ++u) ASSERT_EQ(cut.target.Pixel(r, u)[0], 0);
  // Row 20 is the first one behind the bitmap; it must still hold the guard value, even though the
  // cut cleared everything before it.
  EXPECT_EQ(cut.target.Pixel(20, 0)[0], GuardedTarget::kGuard) << "nothing past the bitmap";
}

TEST_P(ObliqueCutTest, BrightChannelsSaturateInsteadOfWrapping) {
  TestStore s(2, 1, 2, 6, 6, kImageType8Bit, GetParam(), 84);
  Cut cut(s, GetParam() == kStorageSwap);
  // Two word entries of 33000 sum to 66000: a wrapped sum would show 29.
  std::vector<WORD> bright(256 * 4, 33000);
  // In the packed tables each colour byte is 240, so two channels sum to 480; a byte that wrapped
  // would show 224 instead of 255.
  std::vector<DWORD> brightBytes(256, 0x00F0F0F0);
  const void* tables[2] = {GetParam() == kStorageSwap ? static_cast<const void*>(brightBytes.data()) : bright.data(),
                           GetParam() == kStorageSwap ? static_cast<const void*>(brightBytes.data()) : bright.data()};
  const int channels[2] = {0, 1}, types[2] = {kImageType8Bit, kImageType8Bit};
  // Replaces the single-channel pointers that Cut set up. The local arrays only need to live until
  // the render call below has returned.
  cut.args.tables = tables;
  cut.args.channels = channels, cut.args.types = types, cut.args.count = 2;
  cut.args.centerX = 3, cut.args.centerY = 3;
  ASSERT_EQ(RenderObliqueCut(cut.args), 1);
  // Row 9, column 12 shows the centre voxel, so both channels are certain to contribute there.
  const BYTE* centre = cut.target.Pixel(9, 12);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[2], 255);
}

TEST_P(ObliqueCutTest, CutPointsMapToTheVoxelsTheCutShows) {
  TestStore s(1, 1, 4, 10, 12, kImageType8Bit, GetParam(), 85);
  Cut cut(s, GetParam() == kStorageSwap);
  cut.args.centerX = 5, cut.args.centerY = 4, cut.args.centerZ = 2;
  int x = -1, y = -1, z = -1;
  // Cut points count upward from the bottom, like r in the tests above: (12, 10) is half the width
  // and half the height.
  EXPECT_EQ(CutPointToImage(&x, &y, &z, 12, 10, cut.args), 1) << "the centre point";
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{5, 4, 2}));
  // Two columns right of the centre gives x = 5 + 2, and one less in the upward count gives y = 4
  // + 1.
  EXPECT_EQ(CutPointToImage(&x, &y, &z, 14, 9, cut.args), 1);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{7, 5})) << "X to the right, Y downward";
  cut.args.centerZ = 3;  // the last plane is answered as planes - 2
  // Plane 3 has no plane after it to blend with, so the point counts as outside and 0 is returned,
  // yet the nearest usable voxel is still written.
  EXPECT_EQ(CutPointToImage(&x, &y, &z, 12, 10, cut.args), 0);
  EXPECT_EQ(z, 2);
  // Column -100 lies at x = -107, which is limited to 0 while the return value reports the miss.
  EXPECT_EQ(CutPointToImage(&x, &y, &z, -100, 10, cut.args), 0);
  EXPECT_EQ(x, 0);
}

// A row of the cut draws the pixels of its span, from the left edge of the
// bitmap clipped to the stack box + 0.5 to its right edge - 0.5, truncated:
// a pixel whose voxel lies inside the box but whose centre lies past the
// right edge stays black. The edges are found here by walking the row finely.
TEST_P(ObliqueCutTest, RowsDrawTheSpanOfTheCutPolygon) {
  TestStore s(1, 1, 6, 12, 14, kImageType8Bit, GetParam(), 86);
  // Counts pixels inside the box but past the span. If there were none, the test would pass
  // without touching the rule it is about.
  int beyondTheSpanInsideTheBox = 0;
  for (int trilinear = 0; trilinear < 2; ++trilinear)
    for (double ax : {30.0, 75.0})
      for (double az : {20.0, 135.0, 200.0}) {
        Cut cut(s, GetParam() == kStorageSwap);
        // Every drawn pixel is grey 1 or more: black means not drawn.
        for (int i = 0; i < 256; ++i) {
          const int grey = std::max(i, 1);
          cut.table[4 * i] = cut.table[4 * i + 1] = cut.table[4 * i + 2] = static_cast<WORD>(grey << 4);
          cut.bytes[i] = static_cast<DWORD>(grey) * 0x010101u;
        }
        ObliqueCutMapping map;
        ASSERT_EQ(RenderTurnedCut(cut, ax, az, trilinear, &map), 1);
        // The far faces of the stack for this mode, with the same limits as in the mapping test:
        // one voxel less in X and Y for trilinear, and 5 in Z.
        const double box[3] = {14.0 - trilinear, 12.0 - trilinear, 5.0};
        // Distance of a point inside the box from its nearest face (negative outside).
        auto margin = [&](double u, int r) {
          double least = 1e9;
          for (int i = 0; i < 3; ++i) {
            const double p = map.m[i][0] * u + map.m[i][1] * r + map.inverseOffset[i];
            least = std::min({least, p, box[i] - p});
          }
          return least;
        };
        for (int r = 0; r < 20; ++r) {
          double left = 1e9, right = -1e9;
          // Steps of 1/4096 pixel find the edges to about 0.00025, well within the tolerance of
          // 0.001 used below.
          for (int k = 0; k <= 24 * 4096; ++k) {
            const double u = k / 4096.0;
            // If the row misses the box, left stays at 1e9 and right at -1e9, and left <= right is
            // then false.
            if (margin(u, r) >= 0) left = std::min(left, u), right = std::max(right, u);
          }
          for (int u = 0; u < 24; ++u) {
            const bool drawn = cut.target.Pixel(19 - r, u)[1] != 0;
            const double m = margin(u, r);
            // When an edge plus or minus 0.5 falls almost on a whole number, truncation could go
            // either way, so such rows are skipped, as are rows that miss the box.
            const bool spanKnown = left <= right && std::fabs(right - 0.5 - std::round(right - 0.5)) > 1e-3 &&
                                   std::fabs(left + 0.5 - std::round(left + 0.5)) > 1e-3;
            if (!spanKnown || std::fabs(m) < 1e-3) continue;
            // With edges at 3.2 and 10.4 the span runs from pixel 3 to pixel 9. Pixel 10 is inside
            // the box but past the span; pixel 3 is in the span but outside the box, and m > 0
            // keeps it black.
            const bool inSpan = u >= static_cast<int>(left + 0.5) && u <= static_cast<int>(right - 0.5);
            EXPECT_EQ(drawn, inSpan && m > 0)
                << "row " << r << " pixel " << u << " angles " << ax << " " << az << " trilinear " << trilinear;
            beyondTheSpanInsideTheBox += !inSpan && m > 0;
          }
        }
      }
  EXPECT_GT(beyondTheSpanInsideTheBox, 0) << "the cases reach pixels past the span's right edge";
}

INSTANTIATE_TEST_SUITE_P(Stores, ObliqueCutTest, ::testing::Values(kStorageMemory, kStorageSwap),
                         [](const auto& info) { return info.param == kStorageSwap ? "Swapped" : "InMemory"; });

}  // namespace
