// The streamed surface's polygonisation: emitters, case kinds and their tie
// rules, cap codes and the two normal collectors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dataserver/render3d/isosurface/TriangleCollector.h"

namespace {

// Records the triangles it is handed, vertex pointers in order.
class Recorder : public CTriangleCollector {
 public:
  void OnTriangle(CSurfaceTriangle* t) override { seen.push_back({t->p0, t->p1, t->p2}); }
  std::vector<std::array<CSurfaceVertex*, 3>> seen;
};

// One cell: a vertex on each of the 12 edges, at fraction f of the edge.
struct Cell {
  CSurfaceVertex v[12] = {};
  CSurfaceVertex* rows[12][1];
  CSurfaceVertex* const* rowPointers[12];
  CSurfaceTriangle records[16] = {};
  CSurfaceTriangle* free[16];
  explicit Cell(const float* f = nullptr) {
    static const int kEdgeCorners[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                            {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < 12; ++e) {
      const int a = kEdgeCorners[e][0], b = kEdgeCorners[e][1];
      const float t = f ? f[e] : 0.5f;
      v[e].x = (a & 1) + t * ((b & 1) - (a & 1));
      v[e].y = ((a >> 1) & 1) + t * (((b >> 1) & 1) - ((a >> 1) & 1));
      v[e].z = ((a >> 2) & 1) + t * (((b >> 2) & 1) - ((a >> 2) & 1));
      rows[e][0] = &v[e];
      rowPointers[e] = rows[e];
    }
    for (int i = 0; i < 16; ++i) free[i] = &records[i];
  }
  int Edge(const CSurfaceVertex* p) const { return static_cast<int>(p - v); }
};

std::array<double, 3> AreaVector(const std::vector<std::array<CSurfaceVertex*, 3>>& triangles) {
  std::array<double, 3> s{0, 0, 0};
  for (const auto& t : triangles) {
    const double ux = t[1]->x - t[0]->x, uy = t[1]->y - t[0]->y, uz = t[1]->z - t[0]->z;
    const double vx = t[2]->x - t[0]->x, vy = t[2]->y - t[0]->y, vz = t[2]->z - t[0]->z;
    s[0] += uy * vz - uz * vy, s[1] += uz * vx - ux * vz, s[2] += ux * vy - uy * vx;
  }
  return s;
}

std::vector<std::array<CSurfaceVertex*, 3>> Polygonize(Cell& cell, BYTE code) {
  Recorder r;
  CTriangleCollector::Cursor cursor = cell.free;
  r.PolygonizeCellRow(cursor, cell.rowPointers, &code, 1);
  EXPECT_EQ(cursor - cell.free, static_cast<ptrdiff_t>(r.seen.size())) << int(code);
  return r.seen;
}

}  // namespace

TEST(TriangleCollector, CodeOneIsOneTriangleFacingOutAndItsComplementTheSameReversed) {
  Cell cell;
  auto one = Polygonize(cell, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(cell.Edge(one[0][0]), 0);
  EXPECT_EQ(cell.Edge(one[0][1]), 4);
  EXPECT_EQ(cell.Edge(one[0][2]), 8);
  const auto n = AreaVector(one);
  EXPECT_GT(n[0], 0);
  EXPECT_GT(n[1], 0);
  EXPECT_GT(n[2], 0);
  auto other = Polygonize(cell, 254);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(cell.Edge(other[0][0]), 4);
  EXPECT_EQ(cell.Edge(other[0][1]), 0);
  EXPECT_EQ(cell.Edge(other[0][2]), 8);
}

// Every code and its complement cut the same edges with surfaces of opposite
// orientation (away from ties, which fall by kind: a code and its
// complement may then join different corners); the crossed edges are
// exactly the ones used; no code takes more than the ten records reserved.
TEST(TriangleCollector, EveryCodeAndItsComplementBoundOppositeSurfacesOnTheCrossedEdges) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> fraction(0.05f, 0.95f);
  static const int kEdgeCorners[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int round = 0; round < 3; ++round) {
    float f[12];
    for (float& x : f) x = round == 0 ? 0.5f : fraction(random);
    for (int code = 1; code < 255; ++code) {
      Cell cell(f);
      const auto a = Polygonize(cell, static_cast<BYTE>(code));
      const auto b = Polygonize(cell, static_cast<BYTE>(255 - code));
      ASSERT_LE(a.size(), 10u) << code;
      std::array<bool, 12> used{};
      for (const auto& t : a)
        for (CSurfaceVertex* p : t) used[cell.Edge(p)] = true;
      for (int e = 0; e < 12; ++e) {
        const bool crossed = ((code >> kEdgeCorners[e][0]) & 1) != ((code >> kEdgeCorners[e][1]) & 1);
        EXPECT_EQ(used[e], crossed) << "code " << code << " edge " << e;
      }
      const auto na = AreaVector(a), nb = AreaVector(b);
      if (round > 0)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(na[k], -nb[k], 1e-5) << "code " << code << " round " << round;
    }
  }
}

TEST(TriangleCollector, AQuadSplitsAlongItsShorterDiagonalAndOnEqualityAlongTheSecond) {
  CSurfaceVertex p[4] = {};
  const float square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) p[k].x = square[k][0], p[k].y = square[k][1];
  CSurfaceTriangle records[2] = {};
  CSurfaceTriangle* free[2] = {&records[0], &records[1]};
  struct Case {
    float p2x;  // moves corner 2: a longer p0-p2 diagonal
    std::array<int, 6> expected;
  };
  const Case cases[] = {
      {1.0f, {0, 1, 3, 1, 2, 3}},  // equal diagonals: along p1-p3
      {2.0f, {0, 1, 3, 1, 2, 3}},  // p0-p2 longer: along p1-p3
      {0.6f, {0, 1, 2, 0, 2, 3}},  // p1-p3 longer: along p0-p2
  };
  for (const Case& c : cases) {
    p[2].x = c.p2x, p[2].y = c.p2x;
    Recorder r;
    CTriangleCollector::Cursor cursor = free;
    r.EmitQuad(cursor, &p[0], &p[1], &p[2], &p[3]);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(cursor, free + 2);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(r.seen[k / 3][k % 3] - p, c.expected[k]) << c.p2x;
  }
}

TEST(TriangleCollector, APentagonIsThreeTrianglesHandedOnAfterAllAreWritten) {
  CSurfaceVertex p[5] = {};
  CSurfaceTriangle records[3] = {};
  CSurfaceTriangle* free[3] = {&records[0], &records[1], &records[2]};
  struct Checking : CTriangleCollector {
    CSurfaceTriangle* last = nullptr;
    int complete = 0;
    void OnTriangle(CSurfaceTriangle*) override { complete += last->p0 != nullptr; }
  } c;
  c.last = &records[2];
  CTriangleCollector::Cursor cursor = free;
  c.EmitPentagon(cursor, &p[0], &p[1], &p[2], &p[3], &p[4]);
  EXPECT_EQ(c.complete, 3);
  const int expected[3][3] = {{0, 1, 2}, {2, 3, 0}, {3, 4, 0}};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(records[t].p0 - p, expected[t][0]);
    EXPECT_EQ(records[t].p1 - p, expected[t][1]);
    EXPECT_EQ(records[t].p2 - p, expected[t][2]);
  }
}

// Code 6 (two diagonal corners of the bottom face inside) with equal joint
// sums cuts the corners off; its complement 249 joins them on equality.
TEST(TriangleCollector, TiesOfTheFaceRuleFallAsEachKindStates) {
  Cell cell;  // midpoints: every pairing ties
  EXPECT_EQ(Polygonize(cell, 6).size(), 2u) << "two corner triangles";
  EXPECT_EQ(Polygonize(cell, 249).size(), 4u) << "two quads";
  // Far from the inside corners: the inside joint is shorter, one band.
  const float near1[12] = {0.9f, 0.1f, 0.5f, 0.5f, 0.1f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  Cell apart(near1);
  EXPECT_EQ(Polygonize(apart, 6).size(), 4u);
  // Checkerboards: all tests passing emits four triangles, all failing
  // four others; several outcomes reach the ten reserved.
  for (BYTE code : {BYTE(105), BYTE(150)}) {
    Cell mid;
    const auto t = Polygonize(mid, code);
    EXPECT_EQ(t.size(), 4u) << int(code);
  }
  size_t most = 0;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> fraction(0.02f, 0.98f);
  for (int i = 0; i < 2000; ++i) {
    float f[12];
    for (float& x : f) x = fraction(random);
    Cell c(f);
    for (BYTE code : {BYTE(105), BYTE(150)}) most = std::max(most, Polygonize(c, code).size());
  }
  EXPECT_EQ(most, 10u);
}

TEST(TriangleCollector, CapRowsSkipEmptyAndFullSquaresAndCodeFifteenIsTheWholeSquare) {
  CSurfaceVertex ring[8] = {};
  const float at[8][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
  CSurfaceVertex* rows[8][3];
  CSurfaceVertex* const* pointers[8];
  for (int k = 0; k < 8; ++k) {
    ring[k].x = at[k][0], ring[k].y = at[k][1];
    for (auto& r : rows[k]) r = &ring[k];
    pointers[k] = rows[k];
  }
  CSurfaceTriangle records[18] = {};
  CSurfaceTriangle* free[18];
  for (int i = 0; i < 18; ++i) free[i] = &records[i];
  const BYTE codes[3] = {0, 15, 255};
  Recorder r;
  CTriangleCollector::Cursor cursor = free;
  r.PolygonizeCapRow(cursor, pointers, codes, 3);
  ASSERT_EQ(r.seen.size(), 2u);
  for (const auto& t : r.seen)
    for (CSurfaceVertex* p : t) EXPECT_EQ((p - ring) % 2, 0) << "corner vertices only";
  const BYTE none[4] = {0, 255, 0, 255};
  cursor = free;
  r.PolygonizeCellRow(cursor, pointers, none, 4);
  EXPECT_EQ(cursor, free);
}

TEST(NormalCollectors, BothAddTheUnitFaceNormalAndSkipDegenerateTriangles) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-3, 3);
  for (int i = 0; i < 500; ++i) {
    CSurfaceVertex exact[3] = {}, fast[3] = {};
    for (int k = 0; k < 3; ++k) {
      exact[k].x = fast[k].x = coordinate(random);
      exact[k].y = fast[k].y = coordinate(random);
      exact[k].z = fast[k].z = coordinate(random);
    }
    CSurfaceTriangle te{&exact[0], &exact[1], &exact[2]}, tf{&fast[0], &fast[1], &fast[2]};
    CNormalAccumulator a;
    CNormalAccumulatorFast b;
    a.OnTriangle(&te);
    a.OnTriangle(&te);
    b.OnTriangle(&tf);
    b.OnTriangle(&tf);
    const double length = std::sqrt(exact[0].nx * exact[0].nx + exact[0].ny * exact[0].ny + exact[0].nz * exact[0].nz);
    EXPECT_NEAR(length, 2.0, 1e-5);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(fast[k].nx, exact[k].nx, 2e-5);
      EXPECT_NEAR(fast[k].ny, exact[k].ny, 2e-5);
      EXPECT_NEAR(fast[k].nz, exact[k].nz, 2e-5);
    }
    // (p0 - p1) x (p0 - p2) = (p1 - p0) x (p2 - p0).
    const double ux = exact[1].x - exact[0].x, uy = exact[1].y - exact[0].y, uz = exact[1].z - exact[0].z;
    const double vx = exact[2].x - exact[0].x, vy = exact[2].y - exact[0].y, vz = exact[2].z - exact[0].z;
    EXPECT_GT((uy * vz - uz * vy) * exact[0].nx + (uz * vx - ux * vz) * exact[0].ny + (ux * vy - uy * vx) * exact[0].nz,
              0);
  }
  CSurfaceVertex same[3] = {};
  same[0].x = same[1].x = 1, same[2].x = 2;
  CSurfaceTriangle t{&same[0], &same[1], &same[2]};
  CNormalAccumulator a;
  CNormalAccumulatorFast b;
  a.OnTriangle(&t);
  b.OnTriangle(&t);
  for (const CSurfaceVertex& v : same) EXPECT_TRUE(v.nx == 0 && v.ny == 0 && v.nz == 0);
}

// The fast collector's arithmetic step by step: the sum of squares of the
// face normal rounded once to a float, the estimate from its bit pattern,
// then y0 (3 - T) (12 - T (3 - T)^2) / 16 with T = S y0^2. For these
// triangles a float sum of the squares would round differently.
TEST(NormalCollectors, TheFastOneRoundsTheSumOfSquaresOnceAndRefinesItsEstimate) {
  const float triangles[][2][3] = {
      {{2.3f, 1.8f, 0.7f}, {2.9f, 2.6f, 0.7f}},
      {{2.8f, 2.9f, 0.4f}, {1.3f, 1.6f, 1.1f}},
      {{0.7f, 0.1f, 1.1f}, {2.7f, 1.1f, 0.8f}},
  };
  for (const auto& p : triangles) {
    CSurfaceVertex v[3] = {};
    v[1].x = p[0][0], v[1].y = p[0][1], v[1].z = p[0][2];
    v[2].x = p[1][0], v[2].y = p[1][1], v[2].z = p[1][2];
    CSurfaceTriangle t{&v[0], &v[1], &v[2]};
    CNormalAccumulatorFast fast;
    fast.OnTriangle(&t);
    // e1 = p0 - p1, e2 = p0 - p2 with p0 at the origin.
    const float ax = -p[0][0], ay = -p[0][1], az = -p[0][2], bx = -p[1][0], by = -p[1][1], bz = -p[1][2];
    const float n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    const double exact = double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2];
    const float s = static_cast<float>(exact);
    ASSERT_NE(s, n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) << "a float sum would give the same S";
    uint32_t bits;
    std::memcpy(&bits, &s, 4);
    const uint32_t estimate = 0x5F375A00u - (bits >> 1);
    float y0;
    std::memcpy(&y0, &estimate, 4);
    const float T = s * y0 * y0;
    const float r = y0 * (3.0f - T) * (12.0f - T * (3.0f - T) * (3.0f - T)) * 0.0625f;
    for (const CSurfaceVertex& each : v) {
      EXPECT_EQ(each.nx, n[0] * r);
      EXPECT_EQ(each.ny, n[1] * r);
      EXPECT_EQ(each.nz, n[2] * r);
    }
  }
}

TEST(VertexDistances, AreTheEuclideanLengthAndItsSquare) {
  CSurfaceVertex a{}, b{};
  a.x = 1, a.y = 2, a.z = 3;
  b.x = 4, b.y = 6, b.z = 15;
  EXPECT_DOUBLE_EQ(VertexDistanceSquared(&a, &b), 9 + 16 + 144);
  EXPECT_DOUBLE_EQ(VertexDistance(&a, &b), 13);
}
