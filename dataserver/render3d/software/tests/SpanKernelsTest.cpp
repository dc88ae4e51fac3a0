// The span kernels against a model of their lane arithmetic written from the
// formulas, on random spans of every length, and the z- and y-axis routines
// against the same model with their row and column rounding cases.
#include "dataserver/render3d/software/SpanKernels.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <random>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/software/ShadowRendererMmx.h"
#include "dataserver/render3d/stages/VirtualBlock.h"

namespace {
namespace span_kernels {

using U = unsigned;
WORD hi(WORD a, WORD b) { return static_cast<WORD>((static_cast<short>(a) * static_cast<short>(b)) >> 16); }
WORD x4(WORD v) { return static_cast<WORD>(v << 2); }
WORD one(WORD v) { return v > 0x4000 ? 0 : static_cast<WORD>(0x4000 - v); }

// Output sample i of one span, the formulas of the kernels one by one.
struct LaneModel {
  SpanKernelKind kind;
  // source lines p, q (components 0, 3, 4, 5, 6 as five arrays of n + 1)
  std::vector<WORD> p[5], q[5];
  void Apply(WORD* image[4], int n, int A, int B) const {
    const WORD w00 = x4(hi(A, B)), w01 = x4(hi(one(A), B)), w10 = x4(hi(A, one(B))), w11 = x4(hi(one(A), one(B)));
    const bool colour = kind == kSpanColorBackToFront || kind == kSpanColorFrontToBack;
    const bool b2f = kind == kSpanGrayBackToFront || kind == kSpanColorBackToFront;
    for (int i = 0; i < n; ++i) {
      auto I = [&](int c) {
        return x4(static_cast<WORD>(hi(p[c][i], w00) + hi(p[c][i + 1], w01) + hi(q[c][i], w10) + hi(q[c][i + 1], w11)));
      };
      const WORD a = I(0), v = I(1), nn = one(a), T = image[0][i];
      if (!colour) {
        WORD& V = image[1][i];
        V = b2f ? static_cast<WORD>(x4(hi(V, nn)) + x4(hi(a, v))) : static_cast<WORD>(V + x4(hi(x4(hi(a, v)), T)));
      } else {
        const WORD w = x4(hi(a, v)), w2 = x4(hi(w, T));
        for (int k = 1; k <= 3; ++k) {
          WORD& D = image[k][i];
          D = b2f ? x4(static_cast<WORD>(hi(D, nn) + hi(I(1 + k), w))) : static_cast<WORD>(D + x4(hi(I(1 + k), w2)));
        }
      }
      image[0][i] = x4(hi(T, nn));
    }
  }
};

TEST(SpanKernels, EveryKernelFollowsItsLaneArithmeticOnRandomSpansOfEveryLength) {
  std::mt19937 random(7);
  for (SpanKernelKind kind : {kSpanGrayBackToFront, kSpanGrayFrontToBack, kSpanColorBackToFront, kSpanColorFrontToBack})
    for (int n : {24, 4, 8, 1, 3, 5, 23, 0, -4}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " count " << n);
      const int m = n > 0 ? n : 1;
      // Brick line layout: 7 components of (m + 2), two lines; image 4 x (m + 8) with guards.
      const int stride = m + 2;
      std::vector<WORD> brick(2 * 7 * stride);
      for (WORD& w : brick) w = static_cast<WORD>(random() % 0x4001);
      const int width = m + 8;
      std::vector<WORD> image(4 * width), expected;
      for (WORD& w : image) w = static_cast<WORD>(random() % 0x4001 & ~3u);
      expected = image;
      const int A = random() % 2 ? static_cast<int>(random() % 16385) : (random() % 2 ? 0x4000 : 0);
      const int B = random() % 2 ? static_cast<int>(random() % 16385) : (random() % 2 ? 0x4000 : 0);
      LaneModel model{kind, {}, {}};
      const int comps[5] = {0, 3, 4, 5, 6};
      for (int c = 0; c < 5; ++c)
        for (int i = 0; i <= m; ++i) {
          model.p[c].push_back(brick[comps[c] * stride + 1 + i]);
          model.q[c].push_back(brick[7 * stride + comps[c] * stride + 1 + i]);
        }
      WORD* rows[4];
      for (int k = 0; k < 4; ++k) rows[k] = expected.data() + k * width + 2;
      if (n > 0) model.Apply(rows, n, A, B);
      const ptrdiff_t w2 = 2;
      const SpanKernelOperands op{3 * stride * w2, 4 * stride * w2, 5 * stride * w2, 6 * stride * w2, 7 * stride * w2,
                                  width * w2, 2 * width * w2, 3 * width * w2};
      RunSpanKernel(kind, op, SpanKernelArgs{brick.data() + 1, image.data() + 2, n, A, B});
      EXPECT_EQ(image, expected);
    }
}

TEST(SpanKernels, TheWeightCornersPickOneSampleWithItsLowBitsCleared) {
  // A = B = 1.0: the sample itself; A = B = 0: the next sample of the next line.
  std::vector<WORD> brick(2 * 4 * 6, 0);
  for (int i = 0; i < 6; ++i) brick[i] = 0x4000, brick[3 * 6 + i] = static_cast<WORD>(1001 + i), brick[4 * 6 + 3 * 6 + i] = static_cast<WORD>(2001 + i);
  for (int i = 0; i < 6; ++i) brick[4 * 6 + i] = 0x4000;
  const SpanKernelOperands op{3 * 12, 0, 0, 0, 4 * 12, 2 * 8, 0, 0};
  for (int corner = 0; corner < 2; ++corner) {
    std::vector<WORD> image(2 * 8, 0);
    for (int i = 0; i < 8; ++i) image[i] = 0x4000;
    const int w = corner == 0 ? 0x4000 : 0;
    RunSpanKernel(kSpanGrayBackToFront, op, SpanKernelArgs{brick.data() + 1, image.data(), 4, w, w});
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(image[i], 0);  // fully opaque
      const int v = corner == 0 ? 1001 + 1 + i : 2001 + 2 + i;
      EXPECT_EQ(image[8 + i], v & ~3) << i;
    }
    for (int i = 4; i < 8; ++i) EXPECT_EQ(image[i], 0x4000) << "past the span";
  }
}

// The routines of one axis against the model: a brick of nz x ny x n with
// random values, a span matrix that keeps one voxel along x one column and
// one voxel along the line axis one row.
struct RoutineCase {
  const char* name;
  bool alongZ;
  double m[2][4];  // rows 0 and 1 of the span matrix
  int ascending;
};

TEST(SpanRoutines, TheZAndYRoutinesCompositeEveryLineWithItsRowAndColumnWeights) {
  const RoutineCase cases[] = {
      {"z, rows grow, integral crossings", true, {{1, 0.25, 0.5, 3}, {0, 1, 0.3, 4}}, 1},
      {"z, rows fall, steep column step", true, {{1, -1.75, 0.2, 9.3}, {0, -1, 0.25, 12.6}}, 0},
      {"z, equal rows take the falling branch", true, {{1, 0.5, 0.1, 2.2}, {0, 0, 1, 3}}, 1},
      {"y, rows grow", false, {{1, 0.4, 0.5, 2.5}, {0, 0.7, 1, 1.0}}, 1},
      {"y, rows fall, column step above one", false, {{1, 0.2, -1.5, 12.25}, {0, 0.1, -1, 9.5}}, 0},
  };
  std::mt19937 random(11);
  for (const RoutineCase& c : cases) {
    CShadowRendererMmx object;  // one object for both layouts
    for (int colour = 0; colour < 2; ++colour) {
      SCOPED_TRACE(std::string(c.name) + (colour ? " colour" : " grey"));
      const int nx = 8, ny = 3, nz = 3, comps = colour ? 7 : 4, k = colour ? 4 : 2;
      CTypedArray16 brick, layer, expected;
      ASSERT_TRUE(brick.Create(2, 4, nz + 2, ny + 2, comps, nx + 2));
      ASSERT_TRUE(layer.Create(2, 3, 24, k, 32) && expected.Create(2, 3, 24, k, 32));
      WORD* b = static_cast<WORD*>(brick.GetData());
      for (size_t i = 0; i < brick.GetElementCount(); ++i) b[i] = static_cast<WORD>(random() % 0x2001);
      WORD* l = static_cast<WORD*>(layer.GetData());
      for (size_t i = 0; i < layer.GetElementCount(); ++i) l[i] = static_cast<WORD>(random() % 0x4001 & ~3u);
      expected.CopyFrom(&layer);
      CMatrix4 m;
      for (int r = 0; r < 2; ++r)
        for (int q = 0; q < 4; ++q) m.SetElement(r, q, c.m[r][q]);
      object.SetSpanMatrix(m);
      object.SetSliceAscending(c.ascending);
      const BrickView view(brick);
      auto at = [&](int x, int y, int z, int comp) { return view.At(x, y, z, comp); };
      // The model: per slice the rounding of the routines' steps.
      const int slices = c.alongZ ? nz : ny, lines = c.alongZ ? ny : nz;
      WORD* e = static_cast<WORD*>(expected.GetData());
      for (int i = 0; i < slices; ++i) {
        const int s = c.ascending ? i : slices - 1 - i;
        double p0[3] = {0, 0, 0}, p1[3];
        (c.alongZ ? p0[2] : p0[1]) = s;
        for (int a = 0; a < 3; ++a) p1[a] = p0[a];
        (c.alongZ ? p1[1] : p1[2]) += 1;
        const double yA = m.TransformY(p0[0], p0[1], p0[2]), yB = m.TransformY(p1[0], p1[1], p1[2]);
        const double xA = m.TransformX(p0[0], p0[1], p0[2]), xB = m.TransformX(p1[0], p1[1], p1[2]);
        const bool grow = yA < yB;
        const double G = grow ? std::ceil(yA - 1e-10) : std::ceil(yB - 1e-10);
        const double X = grow ? xA + (xB - xA) * (G - yA) - 1e-10 : xB + (xA - xB) * (G - yB) - 1e-10;
        const int B = static_cast<int>((grow ? yB - G : G - yB) * 16384);
        int col = static_cast<int>(std::ceil(X));
        double J = X - col + 1;
        const double dX = m.GetElement(0, c.alongZ ? 1 : 2);
        for (int j = 0; j < lines; ++j, J += dX) {
          while (J < 0) J += 1, --col;
          while (J > 1) J -= 1, ++col;
          const int A = static_cast<int>(J * 16384);
          const int row = static_cast<int>(G) + (grow ? j : -j);
          LaneModel model{colour ? (c.ascending ? kSpanColorBackToFront : kSpanColorFrontToBack)
                                 : (c.ascending ? kSpanGrayBackToFront : kSpanGrayFrontToBack),
                          {}, {}};
          const int cc[5] = {0, 3, 4, 5, 6};
          for (int q = 0; q < (colour ? 5 : 2); ++q)
            for (int x = 1; x <= nx + 1; ++x) {
              model.p[q].push_back(c.alongZ ? at(x, j + 1, s + 1, cc[q]) : at(x, s + 1, j + 1, cc[q]));
              model.q[q].push_back(c.alongZ ? at(x, j + 2, s + 1, cc[q]) : at(x, s + 1, j + 2, cc[q]));
            }
          ASSERT_GE(row, 0);
          ASSERT_GE(col, 0);
          ASSERT_LE(col + nx, 32);
          WORD* rows[4];
          for (int q = 0; q < k; ++q) rows[q] = e + (static_cast<size_t>(row) * k + q) * 32 + col;
          model.Apply(rows, nx, A, B);
        }
      }
      using Routine = HRESULT (CShadowRendererMmx::*)(CMultiDimArray*, CMultiDimArray*, int, int, int);
      const Routine routines[2][2][2] = {
          {{&CShadowRendererMmx::CompositeBrickYGrayFrontToBack, &CShadowRendererMmx::CompositeBrickYGrayBackToFront},
           {&CShadowRendererMmx::CompositeBrickYColorFrontToBack, &CShadowRendererMmx::CompositeBrickYColorBackToFront}},
          {{&CShadowRendererMmx::CompositeBrickZGrayFrontToBack, &CShadowRendererMmx::CompositeBrickZGrayBackToFront},
           {&CShadowRendererMmx::CompositeBrickZColorFrontToBack, &CShadowRendererMmx::CompositeBrickZColorBackToFront}}};
      ASSERT_EQ((object.*routines[c.alongZ][colour][c.ascending])(&brick, &layer, 0, 0, 0), S_OK);
      const WORD* got = static_cast<const WORD*>(layer.GetData());
      for (size_t i = 0; i < layer.GetElementCount(); ++i) ASSERT_EQ(got[i], e[i]) << "element " << i;
      if (!colour) continue;
      // The grey routine, used above on a brick of four components, on this
      // brick of seven: its distances are patched again, and it composites
      // what it composites from a four-component copy.
      CTypedArray16 four, grey, greyFromFour;
      ASSERT_TRUE(four.Create(2, 4, nz + 2, ny + 2, 4, nx + 2));
      const BrickView fourView(four);
      for (int z = 0; z < nz + 2; ++z)
        for (int y = 0; y < ny + 2; ++y)
          for (int q = 0; q < 4; ++q)
            for (int x = 0; x < nx + 2; ++x) fourView.At(x, y, z, q) = at(x, y, z, q);
      ASSERT_TRUE(grey.Create(2, 3, 24, 2, 32) && greyFromFour.Create(2, 3, 24, 2, 32));
      for (CTypedArray16* g : {&grey, &greyFromFour}) {
        WORD* w = static_cast<WORD*>(g->GetData());
        for (size_t i = 0; i < g->GetElementCount(); ++i) w[i] = (i / 32) % 2 ? 0 : 0x4000;
      }
      const Routine grayRoutine = routines[c.alongZ][0][c.ascending];
      ASSERT_EQ((object.*grayRoutine)(&brick, &grey, 0, 0, 0), S_OK);
      CShadowRendererMmx other;
      other.SetSpanMatrix(m);
      other.SetSliceAscending(c.ascending);
      ASSERT_EQ((other.*grayRoutine)(&four, &greyFromFour, 0, 0, 0), S_OK);
      const WORD* g1 = static_cast<const WORD*>(grey.GetData());
      const WORD* g2 = static_cast<const WORD*>(greyFromFour.GetData());
      for (size_t i = 0; i < grey.GetElementCount(); ++i) ASSERT_EQ(g1[i], g2[i]) << "element " << i;
      // A colour routine refuses an image of two components.
      EXPECT_EQ((object.*routines[c.alongZ][1][c.ascending])(&brick, &grey, 0, 0, 0), E_UNEXPECTED);
    }
  }
}

TEST(SpanRoutines, TheColumnWeightOfTheFirstLineIsTheStartLessItsColumnPlusOne) {
  // One line of four samples at the origin of a y-axis brick; the span
  // matrix puts it on row 0 (row weight 16384) and its start at m03 - 1e-10.
  // Sample 0 is opaque with full light, sample 1 dark, so the first output
  // column takes alpha = light = the column weight with its two low bits
  // cleared.
  struct Case {
    const char* what;
    double m03;
    int column;   // where the line lands
    WORD T, V;    // first output column after compositing
  } cases[] = {
      // S = 3000/16384 - 2^-55: S - 1 rounds to a multiple of 2^-53, and
      // S - 1 + 1 is exactly 3000/16384 (weight 3000); summed as
      // (1 - 1) + S it stays below (weight 2999).
      {"a start just below a multiple of 1/16384", 0x1.770000036f9bfp-3, 1, 13384, 548},
      // An integral start: S lies 1e-10 below 3, the column is 3 and the
      // weight 16383 (16380 once its low bits are cleared).
      {"an integral start", 3.0, 3, 4, 16376},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTypedArray16 brick, layer;
    ASSERT_TRUE(brick.Create(2, 4, 3, 3, 4, 6));
    ASSERT_TRUE(layer.Create(2, 3, 1, 2, 8));
    WORD* b = static_cast<WORD*>(brick.GetData());
    for (size_t i = 0; i < brick.GetElementCount(); ++i) b[i] = 0;
    const BrickView view(brick);
    view.At(1, 1, 1, 0) = 0x4000;
    view.At(1, 1, 1, 3) = 0x4000;
    WORD* l = static_cast<WORD*>(layer.GetData());
    for (int x = 0; x < 8; ++x) l[x] = 0x4000, l[8 + x] = 0;
    CMatrix4 m;
    m.SetElement(0, 0, 1), m.SetElement(0, 1, 0), m.SetElement(0, 2, 0), m.SetElement(0, 3, c.m03);
    m.SetElement(1, 0, 0), m.SetElement(1, 1, 0), m.SetElement(1, 2, 1), m.SetElement(1, 3, 0);
    CShadowRendererMmx object;
    object.SetSpanMatrix(m);
    object.SetSliceAscending(1);
    ASSERT_EQ(object.CompositeBrickYGrayBackToFront(&brick, &layer, 0, 0, 0), S_OK);
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(l[x], x == c.column ? c.T : 0x4000) << "transmittance, column " << x;
      EXPECT_EQ(l[8 + x], x == c.column ? c.V : 0) << "grey, column " << x;
    }
  }
}

TEST(SpanRoutines, WritesStayInsideTheLayerImageAndAMissingBlockIsReported) {
  CTypedArray16 brick, layer;
  ASSERT_TRUE(brick.Create(2, 4, 4, 4, 4, 10));
  WORD* b = static_cast<WORD*>(brick.GetData());
  for (size_t i = 0; i < brick.GetElementCount(); ++i) b[i] = 0x2000;
  // The image is smaller than the brick's projection on every side.
  ASSERT_TRUE(layer.Create(2, 3, 3, 2, 4));
  WORD* l = static_cast<WORD*>(layer.GetData());
  for (size_t i = 0; i < layer.GetElementCount(); ++i) l[i] = 0x4000;
  CShadowRendererMmx object;
  CMatrix4 m;
  m.SetElement(0, 3, -3), m.SetElement(1, 3, -1);
  object.SetSpanMatrix(m);
  object.SetSliceAscending(1);
  EXPECT_EQ(object.CompositeBrickZGrayBackToFront(&brick, &layer, 0, 0, 0), S_OK);
  int changed = 0;
  for (size_t i = 0; i < layer.GetElementCount(); ++i) changed += l[i] != 0x4000;
  EXPECT_GT(changed, 0);
  // A brick without slices or without lines writes nothing, but the copy is
  // made first.
  CTypedArray16 noSlices, noLines;
  ASSERT_TRUE(noSlices.Create(2, 4, 2, 4, 4, 10) && noLines.Create(2, 4, 4, 2, 4, 10));
  for (size_t i = 0; i < layer.GetElementCount(); ++i) l[i] = 0x4000;
  CShadowRendererMmx empty;
  empty.SetSpanMatrix(m);
  EXPECT_EQ(empty.CompositeBrickZGrayFrontToBack(&noSlices, &layer, 0, 0, 0), S_OK);
  EXPECT_NE(empty.GetHolder(3).GetBlock(), nullptr);
  EXPECT_EQ(empty.CompositeBrickZGrayFrontToBack(&noLines, &layer, 0, 0, 0), S_OK);
  EXPECT_EQ(empty.CompositeBrickYGrayFrontToBack(&noLines, &layer, 0, 0, 0), S_OK) << "slices along y: none";
  for (size_t i = 0; i < layer.GetElementCount(); ++i) ASSERT_EQ(l[i], 0x4000);
  CVirtualBlock::RefuseNextCopies(1);
  CShadowRendererMmx fresh;
  EXPECT_EQ(fresh.CompositeBrickYGrayBackToFront(&brick, &layer, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_EQ(fresh.GetHolder(6).GetBlock(), nullptr);
  EXPECT_EQ(fresh.CompositeBrickYGrayBackToFront(&brick, &layer, 0, 0, 0), S_OK);
  EXPECT_NE(fresh.GetHolder(6).GetBlock(), nullptr);
}

}  // namespace span_kernels
}  // namespace
