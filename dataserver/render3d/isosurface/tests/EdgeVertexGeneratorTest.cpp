// The edge vertex generator: classification, crossings on each axis, cap
// vertices with their face flags, and cube and square codes.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/EdgeVertexGenerator.h"
#include "dataserver/render3d/isosurface/tests/VirtualSlot.h"

// Checks how rows of samples turn into vertices and cell codes, comparing positions, flags and
// codes with values worked out by hand. A generator gets its steps, threshold and store from Init;
// row calls then put vertex pointers into a caller's slot array, where null means no vertex. The
// crossing calls along x also write the inside classes, which the y and z calls and the code
// builders take as input. The fixture prepares a store and a plain generator afresh for each of
// its tests, while the other tests build their own, some without a store to reach the failure
// paths.
class EdgeVertexRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(store.SetVertexRing(1), S_OK);
    // The steps 2, 3 and 4 differ per axis, so a position built with the wrong axis step gives a
    // wrong number. The threshold is 0.2 * 255.
    ASSERT_EQ(gen.Init(2.0f, 3.0f, 4.0f, 0.2, 1, &store), S_OK);  // threshold 51
  }
  // Declared before the generator that holds its address, so it is destroyed after it.
  CMeshStore store;
  CEdgeVertexGeneratorPlain gen;
  CSurfaceVertex* slots[8] = {};
  BYTE classes[8] = {};
};


// One byte per sample gives 0.2 * 255 = 51, two bytes give 0.2 * 4095 = 819, since 16-bit samples
// count as 12-bit ones.
TEST(EdgeVertexGeneratorInit, TheThresholdIsTheFractionOfTheSampleRangeTruncated) {
  CEdgeVertexGeneratorPlain gen;
  CMeshStore store;
  ASSERT_EQ(gen.Init(1, 1, 1, 0.2, 1, &store), S_OK);
  EXPECT_EQ(gen.GetThreshold(), 51.0);
  ASSERT_EQ(gen.Init(1, 1, 1, 0.2, 2, &store), S_OK);
  EXPECT_EQ(gen.GetThreshold(), 819.0);
  // The pointer takes negative indexes as well, which covers every signed difference of two 12-bit
  // samples, -4095 to 4095. Entry 0 holds 0 instead of an infinite reciprocal.
  const float* r = gen.GetReciprocals();
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[4095], 1.0f / 4095);
  EXPECT_EQ(r[-4096], -1.0f / 4096);
  EXPECT_EQ(r[-3], -1.0f / 3);
}

// A crossing on edge k lies at x0 + step * (k + t), with t = (51 - a) / (b - a) for its samples a
// and b. For 102 falling to 0 on edge 1, t = -51 / -102 = 0.5, so x = 10 + 2 * 1.5 = 13.
TEST_F(EdgeVertexRows, CrossingsAlongXSitWhereTheLineMeetsTheThreshold) {
  struct Case {
    std::vector<BYTE> samples;
    std::vector<int> edges;        // edges with a crossing
    std::vector<float> positions;  // their x
  };
  const Case cases[] = {
      {{51, 51, 51, 51}, {}, {}},                         // all at the threshold: outside
      {{51, 71, 71}, {0}, {10.0f}},                       // at sample 0 exactly
      {{91, 11, 0}, {0}, {10.0f + 2.0f * 0.5f}},          // falling: (51 - 91) / (11 - 91)
      {{0, 102, 0, 0}, {0, 1}, {10.0f + 1.0f, 10.0f + 2.0f * 1.5f}},
  };
  for (const Case& c : cases) {
    // A vertex left from the previous case would otherwise be counted as a crossing of this one.
    for (auto& s : slots) s = nullptr;
    const int n = static_cast<int>(c.samples.size());
    ASSERT_EQ(gen.CrossingsAlongX(slots, classes, c.samples.data(), n, 0x141, 10.0f, 5.0f, 6.0f), S_OK);
    // The comparison is strict, so a sample equal to the threshold is outside. That is why 51
    // followed by 71 has a crossing, with t = 0.
    for (int k = 0; k < n; ++k) EXPECT_EQ(classes[k], c.samples[k] > 51 ? 1 : 0);
    size_t found = 0;
    for (int k = 0; k + 1 < n; ++k) {
      if (!slots[k]) continue;
      // Stops before the expected lists are indexed past their end when there are too many
      // crossings; the count after the loop finds missing ones.
      ASSERT_LT(found, c.edges.size());
      EXPECT_EQ(k, c.edges[found]);
      EXPECT_FLOAT_EQ(slots[k]->x, c.positions[found]);
      EXPECT_EQ(slots[k]->y, 5.0f);
      EXPECT_EQ(slots[k]->z, 6.0f);
      EXPECT_EQ(slots[k]->flags, 0x141u);
      EXPECT_EQ(slots[k]->index, -1);
      EXPECT_EQ(slots[k]->link, nullptr);
      ++found;
    }
    EXPECT_EQ(found, c.edges.size());
  }
  ClearRecordedError();
  // A line of one sample has no edge along x, and the plain form refuses it even though a store is
  // set.
  EXPECT_EQ(gen.CrossingsAlongX(slots, classes, cases[0].samples.data(), 1, 0, 0, 0, 0), E_UNEXPECTED);
  ClearRecordedError();
}

// The first column adds 0x10 to the flags passed in and the last adds 0x20, so 0x01 becomes 0x11
// and 0x21. Column 2 lies at x = 1 + 2 * 2 = 5.
TEST_F(EdgeVertexRows, CrossingsAcrossLinesAndSlicesCarryTheXEndFlags) {
  const BYTE lower[3] = {0, 0, 0}, upper[3] = {102, 0, 102};
  const BYTE c0[3] = {0, 0, 0}, c1[3] = {1, 0, 1};
  ASSERT_EQ(gen.CrossingsAlongY(slots, lower, upper, c0, c1, 3, 0x01, 1.0f, 6.0f, 7.0f), S_OK);
  ASSERT_NE(slots[0], nullptr);
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_FLOAT_EQ(slots[0]->y, 6.0f + 3.0f * 0.5f);
  EXPECT_EQ(slots[0]->x, 1.0f);
  EXPECT_EQ(slots[2]->x, 1.0f + 4.0f);
  EXPECT_EQ(slots[0]->flags, 0x11u);
  EXPECT_EQ(slots[2]->flags, 0x21u);
  // The rows are swapped here, so the samples fall from 102 to 0; t is still 0.5 and z = 8 + 4 *
  // 0.5 = 10.
  ASSERT_EQ(gen.CrossingsAlongZ(slots, upper, lower, c1, c0, 3, 0x81, 0.0f, 6.0f, 8.0f), S_OK);
  EXPECT_FLOAT_EQ(slots[2]->z, 8.0f + 4.0f * 0.5f);
  EXPECT_EQ(slots[2]->y, 6.0f);
  // A line one sample wide: the vertex is at both ends; the last end wins.
  CSurfaceVertex* one[1] = {};
  ASSERT_EQ(gen.CrossingsAlongY(one, lower, upper, c0, c1, 1, 0x01, 0, 0, 0), S_OK);
  // The end bits replace each other and do not add up: both together would give 0x31.
  EXPECT_EQ(one[0]->flags, 0x21u);
}

// The low four bits hold the kind. At an x end it drops by one and the end bit is added: 0x102
// becomes 0x111 at the first sample and 0x121 at the last. A sample of class 0 gets no vertex.
TEST_F(EdgeVertexRows, SampleVerticesLowerTheKindAtTheXEnds) {
  const BYTE inside[4] = {1, 1, 0, 1};
  ASSERT_EQ(gen.SampleVertices(slots, inside, 4, 0x102, 0.0f, 3.0f, 0.0f), S_OK);
  EXPECT_EQ(slots[0]->flags, 0x111u);
  EXPECT_EQ(slots[1]->flags, 0x102u);
  EXPECT_EQ(slots[2], nullptr);
  EXPECT_EQ(slots[3]->flags, 0x121u);
  EXPECT_EQ(slots[3]->x, 6.0f);
  CSurfaceVertex* corner[2] = {};
  const BYTE both[2] = {1, 1};
  ASSERT_EQ(gen.SampleVertices(corner, both, 2, 0x141, 0, 0, 0), S_OK);
  EXPECT_EQ(corner[0]->flags, 0x150u) << "an edge of the volume becomes a corner";
  EXPECT_EQ(corner[1]->flags, 0x160u);
  // A single added vertex keeps its flags as given, with no x-end adjustment.
  CSurfaceVertex* added = gen.AddVertex(1, 2, 3, 0x12);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->flags, 0x12u);
  EXPECT_EQ(added->z, 3.0f);
}

// The threshold is 0.5 * 4095 = 2047.5, truncated to 2047. With 65535 read as 4095, t is 2047 /
// 4095, about 0.5; unclamped it would be about 0.03.
TEST_F(EdgeVertexRows, SixteenBitSamplesAboveTwelveBitsReadAsFullScale) {
  ASSERT_EQ(gen.Init(1, 1, 1, 0.5, 2, &store), S_OK);  // threshold 2047
  const WORD samples[3] = {0, 65535, 4095};
  ASSERT_EQ(gen.CrossingsAlongX(slots, classes, samples, 3, 1, 0, 0, 0), S_OK);
  EXPECT_FLOAT_EQ(slots[0]->x, 2047.0f / 4095.0f);
  EXPECT_EQ(classes[1], 1);
  EXPECT_EQ(classes[2], 1);
}

// No Init is needed, as the codes depend on the class rows alone. Three columns make two cube
// codes but three square codes, because a cube also reads column k + 1 of its four rows.
TEST(EdgeVertexGeneratorCodes, CornerBitsFollowTheCubeAndSquareLayout) {
  CEdgeVertexGeneratorPlain gen;
  BYTE codes[3] = {};
  const BYTE a[3] = {1, 0, 1}, b[3] = {0, 1, 0}, c[3] = {0, 0, 1}, d[3] = {1, 1, 0};
  EXPECT_EQ(gen.CubeCodes(codes, a, b, c, d, 3), S_OK);
  EXPECT_EQ(codes[0], 0x01 | 0x08 | 0x40 | 0x80);
  EXPECT_EQ(codes[1], 0x02 | 0x04 | 0x20 | 0x40);
  EXPECT_EQ(gen.SquareCodes(codes, a, b, c, d, 3), S_OK);
  EXPECT_EQ(codes[0], 0x1 | 0x8);
  EXPECT_EQ(codes[2], 0x1 | 0x4);
}

// AddVertex returns a pointer and so reports the failure as null. SampleVertices fails although
// both classes are 0 and no vertex would be made.
TEST(EdgeVertexGeneratorCodes, WithoutStoreEveryRowOperationIsUnexpected) {
  CEdgeVertexGeneratorPlain gen;
  CSurfaceVertex* slots[2] = {};
  BYTE classes[2] = {};
  const BYTE samples[2] = {0, 255};
  ClearRecordedError();
  EXPECT_EQ(gen.CrossingsAlongX(slots, classes, samples, 2, 0, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(gen.SampleVertices(slots, classes, 2, 0, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(gen.AddVertex(0, 0, 0, 0), nullptr);
  ClearRecordedError();
}

// The six row operations (16-bit before 8-bit on each axis), the destructor
// (two slots in this ABI), then the vertex and code operations.
TEST(EdgeVertexGeneratorCodes, TheOperationsKeepTheirSlotOrder) {
  using G = CEdgeVertexGenerator;
  using yrel::testing::VirtualSlot;
  // The index in this array is the expected slot. C++ gives no member pointer to a destructor, so
  // its two places hold -1 to keep the later entries aligned, and the loop skips them.
  const ptrdiff_t slots[] = {VirtualSlot(&G::CrossingsAlongX16),
                             VirtualSlot(&G::CrossingsAlongX8),
                             VirtualSlot(&G::CrossingsAlongY16),
                             VirtualSlot(&G::CrossingsAlongY8),
                             VirtualSlot(&G::CrossingsAlongZ16),
                             VirtualSlot(&G::CrossingsAlongZ8),
                             -1,
                             -1,
                             VirtualSlot(&G::SampleVertices),
                             VirtualSlot(&G::AddVertex),
                             VirtualSlot(&G::CubeCodes),
                             VirtualSlot(&G::SquareCodes)};
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(std::size(slots)); ++i) {
    if (slots[i] >= 0) {
      EXPECT_EQ(slots[i], i) << "slot " << i;
    }
  }
}

// The fast form builds the x of column k by adding the x step once per
// column, also across the long runs it skips; the plain form multiplies.
TEST(EdgeVertexGeneratorFast, AccumulatesTheXStepOncePerColumnAcrossLongRuns) {
  constexpr int kCount = 20, kCrossing = 17;  // samples 0..16 outside, 17.. inside
  const float step = 0.1f, x0 = 0.3f;
  BYTE samples[kCount], outside[kCount] = {};
  for (int k = 0; k < kCount; ++k) samples[k] = k < kCrossing ? 0 : 102;
  // The threshold 51 lies halfway from 0 to 102: t = 0.5 on every edge.
  float accumulated = x0;
  // Sixteen additions reach column 16, where the crossing edge starts. 0.1f is not exact in
  // binary, so repeated addition and one multiplication can round differently; the exact
  // comparisons below depend on following each form's own arithmetic.
  for (int k = 0; k < kCrossing - 1; ++k) accumulated += step;
  float column16 = x0;
  for (int k = 0; k < 16; ++k) column16 += step;
  struct Case {
    bool fast;
    float xEdge, yEdgeColumn16;
  };
  const Case cases[] = {
      {true, accumulated + 0.5f * step, column16},
      {false, x0 + step * (static_cast<float>(kCrossing - 1) + 0.5f), x0 + 16 * step},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fast ? "fast" : "plain");
    CMeshStore store;
    ASSERT_EQ(store.SetVertexRing(1), S_OK);
    CEdgeVertexGeneratorFast fast;
    CEdgeVertexGeneratorPlain plain;
    // The cast gives both branches a common base type; the two generator classes alone would not
    // combine in a conditional expression.
    CEdgeVertexGenerator& gen = c.fast ? static_cast<CEdgeVertexGenerator&>(fast) : plain;
    ASSERT_EQ(gen.Init(step, 2.0f, 4.0f, 0.2, 1, &store), S_OK);
    CSurfaceVertex* slots[kCount] = {};
    BYTE classes[kCount] = {};
    ASSERT_EQ(gen.CrossingsAlongX(slots, classes, samples, kCount, 1, x0, 0, 0), S_OK);
    // Exactly edge 16 may have a vertex, which also makes the dereference after the loop valid.
    for (int k = 0; k + 1 < kCount; ++k) ASSERT_EQ(slots[k] != nullptr, k == kCrossing - 1) << k;
    EXPECT_EQ(slots[kCrossing - 1]->x, c.xEdge);
    // Across lines and slices: a zero row against a row inside at column 16
    // only, which lies past two skipped groups of eight columns.
    BYTE zero[kCount] = {};
    BYTE rowClasses[kCount];
    // Classes and samples are separate inputs and must agree: column 16 holds 102, above the
    // threshold of 51, and class 1.
    for (int k = 0; k < kCount; ++k) rowClasses[k] = k == 16 ? 1 : 0;
    BYTE rowSamples[kCount];
    for (int k = 0; k < kCount; ++k) rowSamples[k] = k == 16 ? 102 : 0;
    // The x run has just filled slot 16; without the reset, that old vertex would satisfy the null
    // check below.
    for (CSurfaceVertex*& s : slots) s = nullptr;
    ASSERT_EQ(gen.CrossingsAlongY(slots, zero, rowSamples, outside, rowClasses, kCount, 1, x0, 1.0f, 3.0f), S_OK);
    ASSERT_NE(slots[16], nullptr);
    EXPECT_EQ(slots[16]->x, c.yEdgeColumn16);
    EXPECT_EQ(slots[16]->y, 1.0f + 2.0f * 0.5f);
    for (CSurfaceVertex*& s : slots) s = nullptr;
    ASSERT_EQ(gen.CrossingsAlongZ(slots, zero, rowSamples, outside, rowClasses, kCount, 1, x0, 1.0f, 3.0f), S_OK);
    ASSERT_NE(slots[16], nullptr);
    EXPECT_EQ(slots[16]->x, c.yEdgeColumn16);
    EXPECT_EQ(slots[16]->z, 3.0f + 4.0f * 0.5f);
  }
}

// An empty line: the plain forms still ask for their store first, the fast
// forms return at once.
TEST(EdgeVertexGeneratorCodes, AnEmptyLineWithoutStoreIsUnexpectedOnlyForThePlainForms) {
  // Neither generator is initialised, so neither has a store.
  CEdgeVertexGeneratorPlain plain;
  CEdgeVertexGeneratorFast fast;
  CSurfaceVertex* slots[1] = {};
  const BYTE samples[1] = {0}, classes[1] = {0};
  struct Case {
    CEdgeVertexGenerator* gen;
    HRESULT expected;
  };
  const Case cases[] = {{&plain, E_UNEXPECTED}, {&fast, S_OK}};
  for (const Case& c : cases) {
    // A negative count is treated like an empty line.
    for (int count : {0, -1}) {
      // Cleared for each count, so the recorded error checked below comes from these three calls;
      // for the fast form it must stay S_OK.
      ClearRecordedError();
      EXPECT_EQ(c.gen->CrossingsAlongY(slots, samples, samples, classes, classes, count, 0, 0, 0, 0), c.expected);
      EXPECT_EQ(c.gen->CrossingsAlongZ(slots, samples, samples, classes, classes, count, 0, 0, 0, 0), c.expected);
      EXPECT_EQ(c.gen->SampleVertices(slots, classes, count, 0, 0, 0, 0), c.expected);
      EXPECT_EQ(GetRecordedError(), c.expected);
    }
  }
  ClearRecordedError();
}

// The cube code builders of both forms and the word-parallel one give code
// k = A[k] | A[k+1] 2 | B[k] 4 | B[k+1] 8 | C[k] 16 | C[k+1] 32 | D[k] 64 |
// D[k+1] 128 for the first n - 1 cells and write nothing else; the square
// builder gives a + 2b + 4c + 8d for n squares.
TEST(EdgeVertexGeneratorCodes, EveryCubeCodeBuilderGivesTheCornerBitsOfEachCellAndNoMore) {
  constexpr int kLongest = 14;
  BYTE rows[4][kLongest];
  // The fixed seed gives the same rows on every run, and unsigned overflow wraps by definition.
  // Bit 16 is used because the low bits of such a generator repeat after short periods.
  unsigned seed = 12345;
  for (auto& row : rows)
    for (BYTE& f : row) seed = seed * 1103515245u + 12345u, f = static_cast<BYTE>((seed >> 16) & 1);
  CEdgeVertexGeneratorPlain plain;
  CEdgeVertexGeneratorFast fast;
  struct Case {
    const char* name;
    CEdgeVertexGenerator* gen;  // null: the word-parallel builder itself
  };
  const Case cases[] = {{"plain", &plain}, {"fast", &fast}, {"packed", nullptr}};
  for (const Case& c : cases) {
    // These lengths give 0, 0, 1, 4, 5, 8, 12 and 13 cells: none, whole groups of four, and one
    // cell past a group.
    for (int n : {0, 1, 2, 5, 6, 9, 13, kLongest}) {
      SCOPED_TRACE(std::string(c.name) + " n " + std::to_string(n));
      BYTE codes[kLongest + 1];
      // The fill byte shows writes beyond the last cell; the array has one element more than the
      // longest row so that such a write can be seen at n = 14 too.
      std::memset(codes, 0xA5, sizeof codes);
      const HRESULT hr = c.gen ? c.gen->CubeCodes(codes, rows[0], rows[1], rows[2], rows[3], n)
                               : BuildCubeCodesPacked(codes, rows[0], rows[1], rows[2], rows[3], n);
      EXPECT_EQ(hr, S_OK);
      for (int k = 0; k <= kLongest; ++k) {
        if (k + 1 < n) {
          const int expected = rows[0][k] | rows[0][k + 1] << 1 | rows[1][k] << 2 | rows[1][k + 1] << 3 |
                               rows[2][k] << 4 | rows[2][k + 1] << 5 | rows[3][k] << 6 | rows[3][k + 1] << 7;
          EXPECT_EQ(codes[k], expected) << k;
        } else {
          EXPECT_EQ(codes[k], 0xA5) << k;
        }
      }
    }
  }
  BYTE squares[kLongest + 1];
  std::memset(squares, 0xA5, sizeof squares);
  EXPECT_EQ(BuildSquareCodes(squares, rows[0], rows[1], rows[2], rows[3], 6), S_OK);
  // Six squares give six codes, not five, as a square takes all its corners from column k. The
  // classes are 0 or 1, so adding the weighted bits equals combining them with or.
  for (int k = 0; k <= kLongest; ++k)
    EXPECT_EQ(squares[k], k < 6 ? rows[0][k] + 2 * rows[1][k] + 4 * rows[2][k] + 8 * rows[3][k] : 0xA5) << k;
}
