// The case tables against a brute-force reading of each corner code, and
// the pairing test of the ambiguous cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "dataserver/render3d/isosurface/AmbiguousCells.h"

namespace {

// Corners of cube edge e.
const int kEdgeCorners[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                 {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

std::array<double, 3> Corner(int i) { return {double(i & 1), double((i >> 1) & 1), double(i >> 2)}; }

std::array<double, 3> EdgeMiddle(int e) {
  const auto a = Corner(kEdgeCorners[e][0]), b = Corner(kEdgeCorners[e][1]);
  return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// The vector area of a loop.
std::array<double, 3> Area(const std::vector<std::array<double, 3>>& p) {
  std::array<double, 3> s{0, 0, 0};
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s[0] += a[1] * b[2] - a[2] * b[1];
    s[1] += a[2] * b[0] - a[0] * b[2];
    s[2] += a[0] * b[1] - a[1] * b[0];
  }
  return s;
}

}  // namespace

TEST(CubeCaseTable, EveryCodeListsEachCutEdgeOnceAndNoOther) {
  for (int code = 0; code < 256; ++code) {
    std::set<int> cut;
    for (int e = 0; e < 12; ++e)
      if (((code >> kEdgeCorners[e][0]) & 1) != ((code >> kEdgeCorners[e][1]) & 1)) cut.insert(e);
    const CellCase& c = CellCaseTable[code];
    std::multiset<int> listed(c.list, c.list + c.count);
    EXPECT_EQ(std::set<int>(listed.begin(), listed.end()), cut) << "code " << code;
    EXPECT_EQ(listed.size(), cut.size()) << "code " << code;
    EXPECT_EQ(c.handler == kEmitNothing, cut.empty()) << "code " << code;
    // The handler fits the loop: three to five vertices go straight to the builder.
    const int n = c.count;
    if (n >= 3 && n <= 5) {
      EXPECT_EQ(c.handler, n == 3 ? kEmitTriangle : (n == 4 ? kEmitQuad : kEmitPentagon));
    }
    if (n >= 6) {
      EXPECT_GE(c.handler, kEmitHexa0) << "code " << code;
    }
    // The complement cuts the same edges.
    const CellCase& other = CellCaseTable[255 - code];
    EXPECT_EQ(std::set<int>(other.list, other.list + other.count), cut) << "code " << code;
  }
}

TEST(CubeCaseTable, SimpleLoopsRunCounterClockwiseSeenFromOutside) {
  // The vector area of a loop without an ambiguous face points from the
  // inside corners to the outside ones.
  for (int code = 1; code < 255; ++code) {
    const CellCase& c = CellCaseTable[code];
    if (c.handler != kEmitTriangle && c.handler != kEmitQuad && c.handler != kEmitPentagon && c.handler != kEmitHexa0)
      continue;
    std::vector<std::array<double, 3>> loop;
    for (int k = 0; k < c.count; ++k) loop.push_back(EdgeMiddle(c.list[k]));
    std::array<double, 3> in{0, 0, 0}, out{0, 0, 0};
    int nIn = 0, nOut = 0;
    for (int i = 0; i < 8; ++i) {
      auto& sum = (code >> i) & 1 ? in : out;
      ((code >> i) & 1 ? nIn : nOut)++;
      for (int k = 0; k < 3; ++k) sum[k] += Corner(i)[k];
    }
    const auto area = Area(loop);
    double dot = 0;
    for (int k = 0; k < 3; ++k) dot += area[k] * (out[k] / nOut - in[k] / nIn);
    EXPECT_GT(dot, 0) << "code " << code;
  }
}

TEST(SquareCaseTable, EveryCodeListsItsInsideCornersAndCutEdgesAllRunningOneWay) {
  // Slots around the square: 0 (u, v+1), 1, 2 (u+1, v+1), 3, 4 (u+1, v), 5, 6 (u, v), 7.
  const double slot[8][2] = {{0, 1}, {0.5, 1}, {1, 1}, {1, 0.5}, {1, 0}, {0.5, 0}, {0, 0}, {0, 0.5}};
  const int cornerSlot[4] = {0, 2, 6, 4};  // code bit -> slot
  for (int code = 1; code < 16; ++code) {
    std::set<int> expected;
    for (int b = 0; b < 4; ++b)
      if ((code >> b) & 1) expected.insert(cornerSlot[b]);
    const int ring[4] = {0, 2, 4, 6};  // slot of each corner going round
    for (int i = 0; i < 4; ++i) {
      const int s = ring[i], t = ring[(i + 1) % 4];
      const int bs = std::find(cornerSlot, cornerSlot + 4, s) - cornerSlot;
      const int bt = std::find(cornerSlot, cornerSlot + 4, t) - cornerSlot;
      if (((code >> bs) & 1) != ((code >> bt) & 1)) expected.insert(s + 1);
    }
    const CellCase& c = CapCaseTable[code];
    EXPECT_EQ(std::set<int>(c.list, c.list + c.count), expected) << "code " << code;
    EXPECT_EQ(static_cast<size_t>(c.count), expected.size()) << "code " << code;
    if (c.handler == kEmitHexa1) continue;
    double area = 0;
    for (int k = 0; k < c.count; ++k) {
      const double* a = slot[c.list[k]];
      const double* b = slot[c.list[(k + 1) % c.count]];
      area += a[0] * b[1] - a[1] * b[0];
    }
    // Alike for every code: clockwise in (u, v) as the slots go round; the
    // pass maps (u, v) on each face so that this is counter-clockwise seen
    // from outside the volume.
    EXPECT_LT(area, 0) << "code " << code;
  }
  EXPECT_EQ(CapCaseTable[6].handler, kEmitHexa1);
  EXPECT_EQ(CapCaseTable[9].handler, kEmitHexa1);
}

TEST(PreferFirstPairing, IsTheSameForTheFourVerticesRotatedByTwoOrReversed) {
  CSurfaceVertex v[4];
  struct Case {
    float p[4][3];
  };
  const Case cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}},        // ab + cd shorter
      {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}},        // cb + ad shorter
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},        // a tie: the order of the records decides
      {{{0, 0.5f, 0}, {0.5f, 0, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) v[i] = {c.p[i][0], c.p[i][1], c.p[i][2], nullptr, -1, 1};
    const bool first = PreferFirstPairing(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(PreferFirstPairing(&v[2], &v[3], &v[0], &v[1]), first);
    EXPECT_EQ(PreferFirstPairing(&v[3], &v[2], &v[1], &v[0]), first);
    EXPECT_EQ(PreferFirstPairing(&v[1], &v[0], &v[3], &v[2]), first);
  }
  for (int i = 0; i < 4; ++i) v[i] = {cases[0].p[i][0], cases[0].p[i][1], 0, nullptr, -1, 1};
  EXPECT_TRUE(PreferFirstPairing(&v[0], &v[1], &v[2], &v[3]));
  EXPECT_FALSE(PreferFirstPairing(&v[1], &v[2], &v[3], &v[0]));
}

TEST(AmbiguousCells, EveryVertexOfACellEndsWithALink) {
  // Each ambiguous cube code on vertices at the edge middles, moved a little
  // so that both outcomes of each test occur over the codes.
  CPlainSurfaceMeshBuilder builder;
  for (int code = 1; code < 255; ++code) {
    const CellCase& c = CellCaseTable[code];
    if (c.handler < kEmitHexa0) continue;
    CSurfaceVertex vertices[12];
    CSurfaceVertex* row[12];
    CSurfaceVertex* const* rows[12];
    for (int e = 0; e < 12; ++e) {
      const auto m = EdgeMiddle(e);
      const float jitter = static_cast<float>(((code * 7 + e * 13) % 11) - 5) * 0.02f;
      vertices[e] = {float(m[0]) + jitter, float(m[1]) - jitter, float(m[2]), nullptr, -1, 1};
      row[e] = &vertices[e];
      rows[e] = &row[e];
    }
    CSurfaceTriangle triangles[12];
    CSurfaceTriangle* slots[12];
    for (int i = 0; i < 12; ++i) slots[i] = &triangles[i];
    CSurfaceMeshBuilder::Cursor cursor = slots;
    GetCellHandler(c.handler)(builder, 0, cursor, rows, c.list);
    EXPECT_LE(cursor - slots, 10) << "code " << code;
    for (int k = 0; k < c.count; ++k) {
      const CSurfaceTriangle* link = vertices[c.list[k]].link;
      ASSERT_NE(link, nullptr) << "code " << code;
      EXPECT_TRUE(link >= triangles && link < triangles + 12) << "code " << code;
    }
  }
}
