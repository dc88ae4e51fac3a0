// The mode 6 stages on small hand-made rows and images, plain and SIMD:
// row resampling and first hits, block merging, sub-slice depth, edge flags,
// the depth warp, shading and the shade table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/VoxelSurfaceRenderer.h"
#include "dataserver/render3d/software/VoxelSurfaceRendererMmx.h"

namespace {
namespace voxel_surface_stages {

constexpr float kNone = CVoxelSurfaceRendererBase::kNoSurface;

// A projection with x one column per sample, y one row per row, depth -z.
CMatrix4 Straight(double shiftX = 0, double shiftY = 0) {
  CMatrix4 m;
  m.SetElement(2, 2, -1);
  m.AddTranslation(shiftX, shiftY, 0);
  return m;
}

template <class T>
T* At(CMultiDimArray& a) {
  return static_cast<T*>(a.GetData());
}

struct RowImages {
  CTypedArray8 hits, above, below;
  CTypedArray16 hits16, above16, below16;
  RowImages(int rows, int columns) {
    hits.m_doFill = above.m_doFill = below.m_doFill = 1;
    hits16.m_doFill = above16.m_doFill = below16.m_doFill = 1;
    hits.Create(1, 2, rows, columns), above.Create(1, 2, rows, columns), below.Create(1, 2, rows, columns);
    hits16.Create(2, 2, rows, columns), above16.Create(2, 2, rows, columns), below16.Create(2, 2, rows, columns);
  }
};

TEST(VoxelSurfaceStages, ARowPairMarksOnlyUnhitPixelsAboveTheThresholdAndKeepsTheLastValueBelowIt) {
  for (int simd = 0; simd < 2; ++simd) {
    SCOPED_TRACE(simd ? "simd" : "plain");
    CVoxelSurfaceRendererMmx mmx;
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererBase& r = simd ? static_cast<CVoxelSurfaceRendererBase&>(mmx) : plain;
    r.SetProjection(Straight(0, 0));
    RowImages im(4, 12);
    // Rows at y = 1 and y = 2 of one slice: the pixel row between is row 1
    // (ceil of 1), at full weight on the first row.
    const BYTE first[11] = {10, 10, 200, 200, 10, 10, 200, 200, 10, 10, 10};
    const BYTE second[11] = {0};
    const double a[3] = {0, 1, 0}, b[3] = {0, 2, 0};
    At<BYTE>(im.hits)[12 + 6] = 9;  // already hit in an earlier slice
    ASSERT_EQ(r.ProjectRow8(&im.hits, &im.above, &im.below, a, b, first, second, 3, 100, 11), S_OK);
    const BYTE* h = At<BYTE>(im.hits) + 12;
    const BYTE* up = At<BYTE>(im.above) + 12;
    const BYTE* low = At<BYTE>(im.below) + 12;
    for (int k = 0; k < 10; ++k) {
      SCOPED_TRACE(k);
      if (k == 6) {
        EXPECT_EQ(h[k], 9);
        EXPECT_EQ(up[k], 0);
        continue;
      }
      const bool over = first[k] > 100;
      EXPECT_EQ(h[k], over ? 3 : 0);
      EXPECT_NEAR(over ? up[k] : low[k], first[k], 1);
    }
    EXPECT_EQ(h[10], 0);  // a pair of 11 samples covers 10 pixels
    for (int k = 0; k < 12; ++k) EXPECT_EQ(At<BYTE>(im.hits)[k], 0);  // other rows untouched
  }
}

TEST(VoxelSurfaceStages, ARowPairReachingPastTheImageTouchesOnlyPixelsInsideIt) {
  for (int simd = 0; simd < 2; ++simd) {
    CVoxelSurfaceRendererMmx mmx;
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererBase& r = simd ? static_cast<CVoxelSurfaceRendererBase&>(mmx) : plain;
    for (double shift : {-5.0, 7.0}) {
      SCOPED_TRACE(shift);
      r.SetProjection(Straight(shift, 0));
      // Guard columns around the image: an image of 10 columns in a row of 14.
      CTypedArray8 wide, above, below;
      wide.m_doFill = above.m_doFill = below.m_doFill = 1;
      wide.Create(1, 2, 3, 10), above.Create(1, 2, 3, 10), below.Create(1, 2, 3, 10);
      std::vector<BYTE> first(12, 255), second(12, 255);
      const double a[3] = {0, 1, 0}, b[3] = {0, 2, 0};
      ASSERT_EQ(r.ProjectRow8(&wide, &above, &below, a, b, first.data(), second.data(), 1, 10, 12), S_OK);
      const BYTE* h = At<BYTE>(wide);
      for (int x = 0; x < 10; ++x) {
        const int k = x - static_cast<int>(shift);
        EXPECT_EQ(h[10 + x], k >= 0 && k < 11 ? 1 : 0) << x;
        EXPECT_EQ(h[x], 0);
        EXPECT_EQ(h[20 + x], 0);
      }
      // A pair whose projections have no row between them: the plain stage
      // refuses it, the SIMD stage makes no such test and writes only the
      // one row it lands on.
      CMatrix4 flat;
      flat.SetElement(1, 1, 0.1);
      r.SetProjection(flat);
      std::memset(wide.GetData(), 0, wide.GetElementCount());
      const double c[3] = {0, 2, 0}, d[3] = {0, 3, 0};
      EXPECT_EQ(r.ProjectRow8(&wide, &above, &below, c, d, first.data(), second.data(), 1, 10, 12),
                simd ? S_OK : E_UNEXPECTED);
      ClearRecordedError();
      for (int x = 0; x < 10; ++x) EXPECT_EQ(h[x] | h[20 + x], 0) << x;
    }
  }
}

// Rows one unit apart whose projections rounding puts a hair off the whole
// rows: the first end just above row 3, the second just below row 4. Row 4
// then lies at the second end, so the SIMD stages composite the second row
// there with all the weight; nothing is refused.
TEST(VoxelSurfaceStages, TheSimdStagesTakeARowPairThatRoundingPutsJustPastTheirRow) {
  CVoxelSurfaceRendererMmx r;
  CMatrix4 m;
  m.SetElement(2, 2, -1);
  m.SetElement(1, 1, 1 - std::ldexp(1.0, -50));
  m.SetElement(1, 3, std::nextafter(3.0, 4.0));
  r.SetProjection(m);
  const double a[3] = {0, 0, 0}, b[3] = {0, 1, 0};
  ASSERT_GT(m.TransformY(a[0], a[1], a[2]), 3.0);
  ASSERT_LT(m.TransformY(b[0], b[1], b[2]), 4.0);
  RowImages im(6, 12);
  BYTE first[13], second[13];
  WORD first16[13], second16[13];
  for (int k = 0; k < 13; ++k) {
    first[k] = 10, second[k] = static_cast<BYTE>(k % 3 ? 30 : 220);
    first16[k] = 40, second16[k] = static_cast<WORD>(k % 3 ? 120 : 3900);
  }
  ASSERT_EQ(r.ProjectRow8(&im.hits, &im.above, &im.below, a, b, first, second, 7, 100, 13), S_OK);
  ASSERT_EQ(r.ProjectRow16(&im.hits16, &im.above16, &im.below16, a, b, first16, second16, 7, 1000, 13), S_OK);
  for (int row = 0; row < 6; ++row)
    for (int k = 0; k < 12; ++k) {
      SCOPED_TRACE(testing::Message() << row << " " << k);
      const size_t i = static_cast<size_t>(row) * 12 + k;
      const bool over = k % 3 == 0;
      if (row != 4) {
        EXPECT_EQ(At<BYTE>(im.hits)[i] | At<BYTE>(im.below)[i], 0);
        EXPECT_EQ(At<WORD>(im.hits16)[i] | At<WORD>(im.below16)[i], 0);
        continue;
      }
      EXPECT_EQ(At<BYTE>(im.hits)[i], over ? 7 : 0);
      EXPECT_EQ(over ? At<BYTE>(im.above)[i] : At<BYTE>(im.below)[i], second[k]);
      EXPECT_EQ(At<WORD>(im.hits16)[i], over ? 7 : 0);
      EXPECT_EQ(over ? At<WORD>(im.above16)[i] : At<WORD>(im.below16)[i], second16[k]);
    }
}

TEST(VoxelSurfaceStages, TheSimdByteLanesStayWithinOneOfThePlainInterpolationAndCountTheThresholdAsAHit) {
  uint32_t state = 7;
  auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 24; };
  for (int trial = 0; trial < 2000; ++trial) {
    const double a[3] = {0, 1, 0}, b[3] = {0, 2, 0};
    CMatrix4 m = Straight((next() % 100) / 100.0, -(next() % 100) / 100.0);
    int row, column;
    uint16_t w[4];
    ASSERT_EQ(CVoxelSurfaceRendererMmx::ComputeRowWeights(m, a, b, &row, &column, w), S_OK);
    CVoxelSurfaceRenderer::RowPlacement p;
    ASSERT_EQ(CVoxelSurfaceRenderer::PlaceRow(m, a, b, &p), S_OK);
    EXPECT_EQ(row, p.row);
    EXPECT_EQ(column, p.column);
    const BYTE s[4] = {static_cast<BYTE>(next()), static_cast<BYTE>(next()), static_cast<BYTE>(next()),
                       static_cast<BYTE>(next())};
    const int plainValue = (p.w11 * s[0] + p.w01 * s[1] + p.w10 * s[2] + p.w00 * s[3]) >> 14;
    EXPECT_NEAR(CVoxelSurfaceRendererMmx::InterpolateLane(s[0], s[1], s[2], s[3], w), plainValue, 1);
  }
  // Threshold 0 and samples of 0: a hit for the byte lanes, none for the plain stage.
  for (int simd = 0; simd < 2; ++simd) {
    CVoxelSurfaceRendererMmx mmx;
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererBase& r = simd ? static_cast<CVoxelSurfaceRendererBase&>(mmx) : plain;
    r.SetProjection(Straight());
    RowImages im(3, 12);
    const BYTE zeros[13] = {0};
    const double a[3] = {0, 1, 0}, b[3] = {0, 2, 0};
    ASSERT_EQ(r.ProjectRow8(&im.hits, &im.above, &im.below, a, b, zeros, zeros, 5, 0, 13), S_OK);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(At<BYTE>(im.hits)[12 + k], simd ? 5 : 0);
    // The sixteen-bit stage needs the threshold exceeded in both.
    ASSERT_EQ(r.ProjectRow16(&im.hits16, &im.above16, &im.below16, a, b, reinterpret_cast<const WORD*>(zeros),
                             reinterpret_cast<const WORD*>(zeros), 5, 0, 6),
              S_OK);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(At<WORD>(im.hits16)[12 + k], 0);
  }
}

TEST(VoxelSurfaceStages, MergingABlockFillsOnlyPixelsWithoutAHitAtTheBlockBase) {
  CVoxelSurfaceRenderer r;
  CTypedArray16 hits;
  CTypedArray8 block;
  hits.m_doFill = block.m_doFill = 1;
  hits.Create(2, 2, 1, 4), block.Create(1, 2, 1, 4);
  At<WORD>(hits)[0] = 5, At<BYTE>(block)[0] = 1;   // hit earlier: kept
  At<BYTE>(block)[1] = 1;                          // first slice of block 1
  At<BYTE>(block)[2] = 126;                        // last slice of block 1
  ASSERT_EQ(r.MergeHits(&hits, block, 126), S_OK);
  EXPECT_EQ(At<WORD>(hits)[0], 5);
  EXPECT_EQ(At<WORD>(hits)[1], 127);
  EXPECT_EQ(At<WORD>(hits)[2], 252);
  EXPECT_EQ(At<WORD>(hits)[3], 0);
}

// A geometry for an identity view of a volume of the given size.
CViewGeometry Front(int sx, int sy, int sz) {
  CMatrix4 view;
  view.ScaleRows(1, -1, -1);
  CViewGeometry g;
  EXPECT_EQ(g.Setup(view, sx, sy, sz, 1, 1, 0, 0, 0), S_OK);
  return g;
}

TEST(VoxelSurfaceStages, DepthFollowsTheHitSliceAndTheCrossingBetweenTheTwoSamples) {
  const CViewGeometry g = Front(8, 8, 8);
  double sx, sy, sz;
  ASSERT_EQ(CVoxelSurfaceRendererBase::ComputeDepthGradient(&sx, &sy, &sz, g), S_OK);
  EXPECT_NEAR(sx, 0, 1e-12);
  EXPECT_NEAR(sy, 0, 1e-12);
  EXPECT_NEAR(sz, -1, 1e-12);  // one slice further from the viewer per step
  for (int simd = 0; simd < 2; ++simd) {
    CVoxelSurfaceRendererMmx mmx;
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererBase& r = simd ? static_cast<CVoxelSurfaceRendererBase&>(mmx) : plain;
    for (int bits : {8, 16}) {
      SCOPED_TRACE(bits);
      CTypedArray16 hits;
      CTypedArray8 a8, b8;
      CTypedArray16 a16, b16;
      hits.Create(2, 2, 1, 5), a8.Create(1, 2, 1, 5), b8.Create(1, 2, 1, 5), a16.Create(2, 2, 1, 5),
          b16.Create(2, 2, 1, 5);
      const WORD hit[5] = {4, 6, 4, 4, 0};
      // Threshold 0.4 of full scale: 102 of 255, 1638 of 4095.
      const int full = bits == 8 ? 255 : 4095, c = static_cast<int>(0.4 * full);
      const int above[5] = {c + 100, c + 100, c + 300, c + 10, 0};
      const int below[5] = {c - 100, c - 100, c - 100, c - 30, 0};
      for (int i = 0; i < 5; ++i) {
        At<WORD>(hits)[i] = hit[i];
        const int ab = bits == 8 ? (above[i] > 255 ? 255 : above[i]) : above[i];
        At<BYTE>(a8)[i] = static_cast<BYTE>(ab), At<BYTE>(b8)[i] = static_cast<BYTE>(below[i]);
        At<WORD>(a16)[i] = static_cast<WORD>(above[i]), At<WORD>(b16)[i] = static_cast<WORD>(below[i]);
      }
      float depth[5];
      const HRESULT hr = bits == 8 ? r.ComputeDepth8(depth, hits, a8, b8, 5, 1, 8, 0.4, g)
                                   : r.ComputeDepth16(depth, hits, a16, b16, 5, 1, 8, 0.4, g);
      ASSERT_EQ(hr, S_OK);
      EXPECT_EQ(depth[4], kNone);
      // Two slices later is two further away; a crossing nearer the later sample is further too.
      EXPECT_NEAR(depth[0] - depth[1], 2.0, 1e-5);
      const double f0 = (c - below[0]) / static_cast<double>(above[0] - below[0]);
      double f2 = (c - below[2]) / static_cast<double>(above[2] - below[2]);
      if (bits == 8) f2 = (c - below[2]) / static_cast<double>(255 - below[2]);
      EXPECT_NEAR(depth[0] - depth[2], f2 - f0, 1e-5);
      EXPECT_NEAR(depth[3] - depth[0], f0 - 30.0 / 40.0, 1e-5);
    }
  }
}

// The SIMD depth: single-precision tables R[k] = 1/k and T[i] = c - i, the
// row's start o = d0 + row sy carried along by sx per column, each depth
// (T[u] R[a - u] + hit) sz + o; every pair a > u of a byte channel and a
// spread of two-byte pairs, viewed from the front and turned.
TEST(VoxelSurfaceStages, TheSimdDepthReadsSinglePrecisionTablesAndCarriesTheRowAlong) {
  CMatrix4 turned;
  turned.RotateDegrees(25, 0, 1, 0);
  turned.RotateDegrees(10, 1, 0, 0);
  turned.ScaleRows(1, -1, -1);
  CViewGeometry views[2] = {Front(8, 8, 8), CViewGeometry{}};
  ASSERT_EQ(views[1].Setup(turned, 8, 8, 8, 1, 1, 0, 0, 0), S_OK);
  const double threshold = 0.3;
  for (const CViewGeometry& g : views) {
    double sx, sy, sz;
    ASSERT_EQ(CVoxelSurfaceRendererBase::ComputeDepthGradient(&sx, &sy, &sz, g), S_OK);
    for (int bits : {8, 16}) {
      SCOPED_TRACE(bits);
      const int n = bits == 8 ? 256 : 4096, step = bits == 8 ? 1 : 37;
      std::vector<std::pair<int, int>> pairs;
      for (int u = 0; u < n; u += step)
        for (int a = u + 1; a < n; a += step) pairs.push_back({a, u});
      const int columns = 512, rows = static_cast<int>((pairs.size() + columns - 1) / columns);
      CTypedArray16 hits, a16, b16;
      CTypedArray8 a8, b8;
      hits.m_doFill = a16.m_doFill = b16.m_doFill = a8.m_doFill = b8.m_doFill = 1;
      hits.Create(2, 2, rows, columns), a16.Create(2, 2, rows, columns), b16.Create(2, 2, rows, columns);
      a8.Create(1, 2, rows, columns), b8.Create(1, 2, rows, columns);
      for (size_t i = 0; i < pairs.size(); ++i) {
        At<WORD>(hits)[i] = static_cast<WORD>(1 + i % 7);
        At<WORD>(a16)[i] = static_cast<WORD>(pairs[i].first), At<WORD>(b16)[i] = static_cast<WORD>(pairs[i].second);
        At<BYTE>(a8)[i] = static_cast<BYTE>(pairs[i].first), At<BYTE>(b8)[i] = static_cast<BYTE>(pairs[i].second);
      }
      std::vector<float> depth(static_cast<size_t>(rows) * columns);
      CVoxelSurfaceRendererMmx simd;
      const HRESULT hr = bits == 8 ? simd.ComputeDepth8(depth.data(), hits, a8, b8, columns, rows, 8, threshold, g)
                                   : simd.ComputeDepth16(depth.data(), hits, a16, b16, columns, rows, 8, threshold, g);
      ASSERT_EQ(hr, S_OK);
      const double d0 = -0.5 * (7 * sz + columns * sx + rows * sy);
      int wrong = 0;
      for (int row = 0; row < rows; ++row) {
        double o = d0 + row * sy;
        for (int col = 0; col < columns; ++col, o += sx) {
          const size_t i = static_cast<size_t>(row) * columns + col;
          if (i >= pairs.size()) {
            EXPECT_EQ(depth[i], kNone);
            continue;
          }
          const int a = pairs[i].first, u = pairs[i].second;
          const float r = static_cast<float>(1.0 / (a - u)), t = static_cast<float>(threshold * (n - 1) - u);
          const float expected = static_cast<float>((static_cast<double>(t) * r + (1 + i % 7)) * sz + o);
          if (depth[i] != expected && ++wrong <= 3) ADD_FAILURE() << a << " over " << u << ": " << depth[i];
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(VoxelSurfaceStages, TwoByteValuesAboveTwelveBitsReachNoTableBeyondItsEnd) {
  const CViewGeometry g = Front(8, 8, 8);
  CVoxelSurfaceRenderer r;
  CTypedArray16 hits, above, below;
  hits.Create(2, 2, 1, 2), above.Create(2, 2, 1, 2), below.Create(2, 2, 1, 2);
  At<WORD>(hits)[0] = At<WORD>(hits)[1] = 3;
  At<WORD>(above)[0] = 65535, At<WORD>(below)[0] = 65535;
  At<WORD>(above)[1] = 4095, At<WORD>(below)[1] = 4095;
  float depth[2];
  ASSERT_EQ(r.ComputeDepth16(depth, hits, above, below, 2, 1, 8, 0.5, g), S_OK);
  EXPECT_EQ(depth[0], depth[1]);
  EXPECT_TRUE(std::isfinite(depth[0]));
}

TEST(VoxelSurfaceStages, EdgeFlagsMarkTheBorderEmptyPixelsAndDepthSteps) {
  for (int simd = 0; simd < 2; ++simd) {
    SCOPED_TRACE(simd ? "simd" : "plain");
    CVoxelSurfaceRendererMmx mmx;
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererBase& r = simd ? static_cast<CVoxelSurfaceRendererBase&>(mmx) : plain;
    // Small images: all flags.
    for (int n : {1, 3}) {
      std::vector<float> z(static_cast<size_t>(n) * 8, 1.0f);
      std::vector<BYTE> f(z.size(), 0);
      ASSERT_EQ(r.ClassifyEdges(f.data(), z.data(), n, 8), S_OK);
      for (BYTE b : f) EXPECT_EQ(b, 0x1F);
    }
    // 10 x 8: flat at 0 with a step of 20 between columns 4 and 5 and one
    // empty pixel at (row 4, column 7).
    const int n = 10, m = 8;
    std::vector<float> z(static_cast<size_t>(n) * m, 0.0f);
    for (int row = 0; row < m; ++row)
      for (int c = 5; c < n; ++c) z[static_cast<size_t>(row) * n + c] = 20;
    z[4 * n + 7] = kNone;
    std::vector<BYTE> f(z.size(), 0);
    ASSERT_EQ(r.ClassifyEdges(f.data(), z.data(), n, m), S_OK);
    auto F = [&](int row, int c) { return f[static_cast<size_t>(row) * n + c]; };
    for (int c = 0; c < n; ++c) {
      EXPECT_EQ(F(0, c), 0x1F);
      EXPECT_EQ(F(m - 1, c), 0x1F);
    }
    for (int row = 1; row < m - 1; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(F(row, 0), 0x1F);
      EXPECT_EQ(F(row, n - 1), 0x1F);
      EXPECT_TRUE(F(row, 1) & 0x04);
      EXPECT_TRUE(F(row, 4) & 0x08);  // the step: a break on both sides
      EXPECT_TRUE(F(row, 5) & 0x04);
      EXPECT_FALSE(F(row, 3) & 0x0C);
    }
    EXPECT_EQ(F(4, 7), 0x1F);
    EXPECT_TRUE(F(4, 6) & 0x08);
    EXPECT_TRUE(F(4, 8) & 0x04);
    EXPECT_TRUE(F(3, 7) & 0x02);  // the rows beside the empty pixel break towards it
    EXPECT_TRUE(F(5, 7) & 0x01);
    for (int c = 1; c < n - 1; ++c) {
      EXPECT_TRUE(F(1, c) & 0x01);
      EXPECT_TRUE(F(m - 2, c) & 0x02);
    }
    EXPECT_FALSE(F(3, 3) & 0x03);
    // The SIMD rule also empties the border depths.
    EXPECT_EQ(z[0] == kNone, simd == 1);
    EXPECT_EQ(z[static_cast<size_t>(3) * n + n - 1] == kNone, simd == 1);
  }
}

TEST(VoxelSurfaceStages, TheShadeIndexIsTheCosineOfTheTiltAndTheBordersTakeTheBackground) {
  for (int simd = 0; simd < 2; ++simd) {
    SCOPED_TRACE(simd ? "simd" : "plain");
    CVoxelSurfaceRendererMmx mmx;
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererBase& r = simd ? static_cast<CVoxelSurfaceRendererBase&>(mmx) : plain;
    CDynArray<DWORD> table;
    ASSERT_TRUE(table.SetSize(2049));
    for (int i = 0; i < 2049; ++i) *table.ElementAt(i) = static_cast<DWORD>(i);
    for (double slope : {0.0, 1.0, 3.0}) {
      SCOPED_TRACE(slope);
      const int w = 8, h = 6;
      CDibSurface surface;
      ASSERT_EQ(surface.Resize(w, h), S_OK);
      CTypedArray<float> zb, depth;
      CTypedArray8 flags;
      flags.m_doFill = 1;
      zb.Create(4, 2, h, w), depth.Create(4, 2, h, w), flags.Create(1, 2, h, w);
      for (int i = 0; i < w * h; ++i) {
        At<float>(zb)[i] = kNone;
        At<float>(depth)[i] = static_cast<float>(slope * (i % w) * 0.5);  // depth per pixel: slope x 0.5
      }
      CMatrix4 m;
      m.SetElement(2, 2, 0.5);  // 0.5 depth units per window pixel
      ASSERT_EQ(r.ShadeSurface(&surface, &zb, depth, flags, 0xABCDEF, table, m), S_OK);
      const DWORD* bits = static_cast<const DWORD*>(surface.GetBits());
      const int expected = static_cast<int>(2048 / std::sqrt(slope * slope + 1));
      for (int row = 0; row < h; ++row)
        for (int c = 0; c < w; ++c) {
          const DWORD p = bits[row * w + c];
          if (row == 0 || row == h - 1 || c == 0 || c == w - 1) EXPECT_EQ(p, 0xABCDEFu);
          else EXPECT_NEAR(static_cast<int>(p), expected, simd ? expected / 64 + 1 : 0);
        }
      // Nearer depths win the z-buffer; farther ones keep the pixel.
      for (int i = 0; i < w * h; ++i) At<float>(depth)[i] -= 100;
      *table.ElementAt(2048) = 77;
      ASSERT_EQ(r.ShadeSurface(&surface, &zb, depth, flags, 0, table, m), S_OK);
      EXPECT_NEAR(static_cast<int>(bits[2 * w + 3]), expected, simd ? expected / 64 + 1 : 0);
      *table.ElementAt(2048) = 2048;
    }
    // Bad arguments.
    CDibSurface surface;
    ASSERT_EQ(surface.Resize(4, 4), S_OK);
    CTypedArray<float> small;
    CTypedArray8 flags;
    small.Create(4, 2, 3, 4), flags.Create(1, 2, 4, 4);
    CMatrix4 m;
    EXPECT_EQ(r.ShadeSurface(&surface, &small, small, flags, 0, table, m), E_INVALIDARG);
    CTypedArray<float> fits;
    fits.Create(4, 2, 4, 4);
    m.SetElement(2, 2, 0);
    EXPECT_EQ(r.ShadeSurface(&surface, &fits, fits, flags, 0, table, m), E_INVALIDARG);
    ClearRecordedError();
  }
}

TEST(VoxelSurfaceStages, TheMantissaIndexCutsTheArgumentToSevenBits) {
  // Reached through ShadeSurface: gx = gy = 0.65 (both breaks) gives 1508.
  CVoxelSurfaceRendererMmx r;
  CDynArray<DWORD> table;
  ASSERT_TRUE(table.SetSize(2049));
  for (int i = 0; i < 2049; ++i) *table.ElementAt(i) = static_cast<DWORD>(i);
  CDibSurface surface;
  ASSERT_EQ(surface.Resize(3, 3), S_OK);
  CTypedArray<float> zb, depth;
  CTypedArray8 flags;
  zb.m_doFill = depth.m_doFill = flags.m_doFill = 1;
  zb.Create(4, 2, 3, 3), depth.Create(4, 2, 3, 3), flags.Create(1, 2, 3, 3);
  At<BYTE>(flags)[4] = 0x0F;
  CMatrix4 m;
  ASSERT_EQ(r.ShadeSurface(&surface, &zb, depth, flags, 0, table, m), S_OK);
  EXPECT_EQ(static_cast<const DWORD*>(surface.GetBits())[4], 1508u);
  CVoxelSurfaceRenderer plain;
  ASSERT_EQ(plain.ShadeSurface(&surface, &zb, depth, flags, 0, table, m), S_OK);
  EXPECT_EQ(static_cast<const DWORD*>(surface.GetBits())[4], static_cast<DWORD>(2048 / std::sqrt(1 + 2 * 0.65 * 0.65)));
}

// The SIMD shading works out s = gx^2 + gy^2 + 1 in extended precision with
// a single-precision 0.65 and rounds it to single precision before the
// mantissa lookup: depth steps that put s just across a seven-bit boundary
// show the difference from double arithmetic with a double 0.65.
TEST(VoxelSurfaceStages, TheSimdShadeIndexFollowsTheKernelsPrecision) {
  struct Case {
    const char* what;
    BYTE flags;
    float right, up;  // depth of the next column and of the row above; the rest 0
    DWORD index;
  };
  const Case cases[] = {
      // gx = 0.65f, gy = up / 2: s = 1.4296874 (bin 54), not 1.4296875 (bin 55, 1712).
      {"single-precision 0.65 across both column breaks", 0x0C, 0, 0x1.5b412cp-3f, 1717},
      // gx, gy central: s lies a hair below the single-precision midpoint
      // under 1 + 6 / 128, which double arithmetic rounds onto (bin 6, 2001).
      {"extended precision", 0x00, 0x1.bb5ba6p-2f, 0x1.9bf47p-8f, 2009},
      {"both breaks on both axes", 0x0F, 0, 0, 1508},
      {"one-sided step of 1: s = 2", 0x04, 1, 0, 1448},
  };
  CDynArray<DWORD> table;
  ASSERT_TRUE(table.SetSize(2049));
  for (int i = 0; i < 2049; ++i) *table.ElementAt(i) = static_cast<DWORD>(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVoxelSurfaceRendererMmx r;
    CDibSurface surface;
    ASSERT_EQ(surface.Resize(3, 3), S_OK);
    CTypedArray<float> zb, depth;
    CTypedArray8 flags;
    zb.m_doFill = depth.m_doFill = flags.m_doFill = 1;
    zb.Create(4, 2, 3, 3), depth.Create(4, 2, 3, 3), flags.Create(1, 2, 3, 3);
    At<BYTE>(flags)[4] = c.flags;
    At<float>(depth)[5] = c.right;
    At<float>(depth)[1] = c.up;
    CMatrix4 m;  // element (2, 2) = 1: m' = 0.5
    ASSERT_EQ(r.ShadeSurface(&surface, &zb, depth, flags, 0, table, m), S_OK);
    EXPECT_EQ(static_cast<const DWORD*>(surface.GetBits())[4], c.index);
  }
}

TEST(VoxelSurfaceStages, TheShadeTableRunsFromTheBaseColourToBaseAndHighlight) {
  CRenderPropertyData s;
  s.SetAmbientLightColor(0, RGB(255, 0, 0));
  s.SetAmbientLightIntensity(0, 0.5);
  s.SetDirectionalLightColor(0, RGB(0, 0, 255));
  s.SetDirectionalLightIntensity(0, 1.0);
  s.SetShininess(0, 2.0);
  CDynArray<DWORD> table;
  ASSERT_EQ(CVoxelSurfaceRendererBase::BuildShadeTable(table, &s, 0), S_OK);
  ASSERT_EQ(table.GetSize(), 2049);
  EXPECT_EQ(table.GetAt(0), 0x7F0000u);      // base only, red in the high byte
  EXPECT_EQ(table.GetAt(2048), 0x7F00FFu);   // plus the full highlight in blue
  EXPECT_EQ(table.GetAt(1024) & 0xFF, static_cast<DWORD>(0.25 * 255));  // cosine^2 at one half
}

TEST(VoxelSurfaceStages, TheDepthWarpInterpolatesInsideACellAndKeepsASampleAcrossABreak) {
  CVoxelSurfaceRenderer r;
  CTypedArray<float> depths, target;
  CTypedArray8 flags;
  flags.m_doFill = 1;
  depths.Create(4, 3, 1, 4, 4), flags.Create(1, 3, 1, 4, 4), target.Create(4, 2, 1, 2);
  for (int i = 0; i < 16; ++i) At<float>(depths)[i] = static_cast<float>(i % 4) * 10;
  CMatrix4 m;
  m.AddTranslation(1.25, 1.5, 0);  // target (0, 0) -> source (1.25, 1.5)
  ASSERT_EQ(r.WarpDepth(&target, depths, flags, 0, m), S_OK);
  EXPECT_NEAR(At<float>(target)[0], 12.5, 1e-4);
  // A break between columns 1 and 2: the left quadrant extrapolates from column 0.
  for (int row = 0; row < 4; ++row) At<BYTE>(flags)[row * 4 + 1] |= 0x08, At<BYTE>(flags)[row * 4 + 2] |= 0x04;
  ASSERT_EQ(r.WarpDepth(&target, depths, flags, 0, m), S_OK);
  EXPECT_NEAR(At<float>(target)[0], 12.5, 1e-4);  // the same plane, extrapolated
  for (int i = 0; i < 16; ++i)
    if (i % 4 >= 2) At<float>(depths)[i] += 50;  // a real step across the break
  ASSERT_EQ(r.WarpDepth(&target, depths, flags, 0, m), S_OK);
  EXPECT_NEAR(At<float>(target)[0], 12.5, 1e-4);  // not dragged towards the far side
  EXPECT_EQ(r.WarpDepth(&target, depths, flags, 1, m), E_INVALIDARG);
  ClearRecordedError();
}

TEST(VoxelSurfaceStages, TheSimdChannelClearEmptiesTheHitAboveAndBelowImages) {
  CVoxelSurfaceRendererMmx simd;
  RowImages images(3, 5);
  for (CMultiDimArray* a : {static_cast<CMultiDimArray*>(&images.hits16), static_cast<CMultiDimArray*>(&images.above16),
                            static_cast<CMultiDimArray*>(&images.below16)})
    std::memset(a->GetData(), 0x07, a->GetElementCount() * a->GetElementSize());
  ASSERT_EQ(simd.ClearImages(&images.hits16, &images.above16, &images.below16), S_OK);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(At<WORD>(images.hits16)[i], 0) << i;
    EXPECT_EQ(At<WORD>(images.above16)[i], 0) << i;
    EXPECT_EQ(At<WORD>(images.below16)[i], 0) << i;
  }
}

// A cell at source (1.25, 1.5): its upper-left sample (1, 1) is the
// quadrant's, depth 10; the samples carry the flags given.
TEST(VoxelSurfaceStages, TheSimdDepthWarpGivesNoSurfaceWhereAllFourSamplesOfACellAreEmpty) {
  struct Case {
    const char* name;
    BYTE flag;  // of every sample but the cell's lower right one
    BYTE lowerRight;
    float plain, simd;
  };
  const Case cases[] = {
      {"all four empty", 0x1F, 0x1F, 10.0f, kNone},
      {"three empty, the quadrant's among them", 0x1F, 0x00, 10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTypedArray<float> depths, target;
    CTypedArray8 flags;
    flags.m_doFill = 1;
    depths.Create(4, 3, 1, 4, 4), flags.Create(1, 3, 1, 4, 4), target.Create(4, 2, 1, 1);
    for (int i = 0; i < 16; ++i) At<float>(depths)[i] = static_cast<float>(i % 4) * 10;
    for (int i = 0; i < 16; ++i) At<BYTE>(flags)[i] = c.flag;
    At<BYTE>(flags)[2 * 4 + 2] = c.lowerRight;
    CMatrix4 m;
    m.AddTranslation(1.25, 1.5, 0);
    CVoxelSurfaceRenderer plain;
    CVoxelSurfaceRendererMmx simd;
    ASSERT_EQ(plain.WarpDepth(&target, depths, flags, 0, m), S_OK);
    EXPECT_EQ(At<float>(target)[0], c.plain);
    ASSERT_EQ(simd.WarpDepth(&target, depths, flags, 0, m), S_OK);
    EXPECT_EQ(At<float>(target)[0], c.simd);
  }
}

}  // namespace voxel_surface_stages
}  // namespace
