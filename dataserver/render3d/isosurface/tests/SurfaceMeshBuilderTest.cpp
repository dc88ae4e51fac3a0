// The mesh builder: neighbour links found by fan walks, quad splits and the
// pentagon fan.
#include <gtest/gtest.h>

#include "dataserver/render3d/isosurface/SurfaceMeshBuilder.h"

class MeshBuilder : public ::testing::Test {
 protected:
  CSurfaceVertex* V(float x, float y, float z) {
    CSurfaceVertex& v = vertices[used++];
    v = {x, y, z, nullptr, -1, 1};
    return &v;
  }
  CSurfaceMeshBuilder::Cursor Cursor() {
    for (auto& t : triangles) t = {};
    for (int i = 0; i < 16; ++i) slots[i] = &triangles[i];
    return slots;
  }
  CSurfaceVertex vertices[16];
  int used = 0;
  CSurfaceTriangle triangles[16];
  CSurfaceTriangle* slots[16];
  CPlainSurfaceMeshBuilder builder;
};


TEST_F(MeshBuilder, TrianglesSharingAnEdgeInOppositeDirectionsBecomeNeighbours) {
  CSurfaceVertex *a = V(0, 0, 0), *b = V(1, 0, 0), *c = V(0, 1, 0), *d = V(1, -1, 0);
  auto cursor = Cursor();
  builder.AddTriangle(cursor, a, b, c);
  builder.AddTriangle(cursor, b, a, d);
  EXPECT_EQ(cursor, slots + 2);
  EXPECT_EQ(triangles[0].e01, &triangles[1]);
  EXPECT_EQ(triangles[1].e01, &triangles[0]);
  EXPECT_EQ(a->link, &triangles[1]);
  // The same direction twice: no neighbour there.
  builder.AddTriangle(cursor, a, b, d);
  EXPECT_EQ(triangles[2].e01, nullptr);
}

TEST_F(MeshBuilder, QuadsSplitOnTheShorterDiagonalTiesOnBD) {
  auto cursor = Cursor();
  // A square: equal diagonals, split on b-d.
  CSurfaceVertex *a = V(0, 0, 0), *b = V(1, 0, 0), *c = V(1, 1, 0), *d = V(0, 1, 0);
  builder.AddQuad(cursor, a, b, c, d);
  EXPECT_EQ(triangles[0].p0, a);
  EXPECT_EQ(triangles[0].p1, b);
  EXPECT_EQ(triangles[0].p2, d);
  EXPECT_EQ(triangles[1].p0, b);
  EXPECT_EQ(triangles[0].e12, &triangles[1]);
  EXPECT_EQ(triangles[1].e20, &triangles[0]);
  EXPECT_EQ(a->link, &triangles[0]);
  EXPECT_EQ(c->link, &triangles[1]);
  // a-c shorter: split on a-c, and c links to the second triangle.
  CSurfaceVertex *e = V(0, 0, 1), *f = V(2, -1, 1), *g = V(1, 0, 1), *h = V(2, 1, 1);
  builder.AddQuad(cursor, e, f, g, h);
  EXPECT_EQ(triangles[2].p2, g);
  EXPECT_EQ(triangles[3].p0, e);
  EXPECT_EQ(triangles[3].p1, g);
  EXPECT_EQ(triangles[3].p2, h);
  EXPECT_EQ(triangles[2].e20, &triangles[3]);
  EXPECT_EQ(triangles[3].e01, &triangles[2]);
  EXPECT_EQ(g->link, &triangles[3]);
  EXPECT_EQ(f->link, &triangles[2]);
}

// The diagonals are compared through the shared vertex distances, in
// extended precision: b-d longer than a-c by 2^-26 of its square, which a
// float square would round away, still splits the quad on a-c.
TEST_F(MeshBuilder, QuadDiagonalsAreComparedBeyondFloatPrecision) {
  auto cursor = Cursor();
  const float tiny = 1.0f / 8192;  // |d - b|^2 = 1 + 2^-26, |c - a|^2 = 1
  CSurfaceVertex *a = V(0, 0, 0), *b = V(0, 0, 1), *c = V(1, 0, 0), *d = V(1, tiny, 1);
  builder.AddQuad(cursor, a, b, c, d);
  ASSERT_EQ(cursor, slots + 2);
  const CSurfaceVertex* expected[2][3] = {{a, b, c}, {a, c, d}};
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(triangles[t].p0, expected[t][0]) << t;
    EXPECT_EQ(triangles[t].p1, expected[t][1]) << t;
    EXPECT_EQ(triangles[t].p2, expected[t][2]) << t;
  }
}

TEST_F(MeshBuilder, APentagonIsAlwaysTheSameFan) {
  auto cursor = Cursor();
  CSurfaceVertex *a = V(0, 0, 0), *b = V(5, 0, 0), *c = V(5, 1, 0), *d = V(1, 1, 0), *e = V(0, 9, 0);
  builder.AddPentagon(cursor, a, b, c, d, e);
  const CSurfaceVertex* expected[3][3] = {{a, b, c}, {c, d, a}, {d, e, a}};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(triangles[t].p0, expected[t][0]);
    EXPECT_EQ(triangles[t].p1, expected[t][1]);
    EXPECT_EQ(triangles[t].p2, expected[t][2]);
  }
  EXPECT_EQ(triangles[0].e20, &triangles[1]);
  EXPECT_EQ(triangles[1].e12, &triangles[2]);
  EXPECT_EQ(b->link, &triangles[0]);
  EXPECT_EQ(a->link, &triangles[1]);
  EXPECT_EQ(e->link, &triangles[2]);
}

TEST_F(MeshBuilder, AFanWalkStopsAtAnEmptySlot) {
  // t0 holds a -> c; then t1 around c, unconnected, takes c's link. A
  // triangle needing the neighbour of c -> a walks from t1, meets its open
  // side and finds nothing, though t0 has the edge.
  auto cursor = Cursor();
  CSurfaceVertex *a = V(0, 0, 0), *b = V(1, 0, 0), *c = V(0, 1, 0);
  builder.AddTriangle(cursor, a, c, b);
  builder.AddTriangle(cursor, c, V(-1, 2, 0), V(-1, 1, 0));
  builder.AddTriangle(cursor, c, a, V(-1, 0, 0));
  EXPECT_EQ(triangles[2].e01, nullptr);
  EXPECT_EQ(triangles[0].e01, nullptr);
  // From t0 itself the same walk finds it.
  CSurfaceTriangle probe{};
  EXPECT_EQ(CPlainSurfaceMeshBuilder::WalkFan(&triangles[0], c, a, &probe), &triangles[0]);
  EXPECT_EQ(triangles[0].e01, &probe);
}

TEST_F(MeshBuilder, ListedTrianglesCollectInTheVertexListsAndCloseOnTheFirst) {
  auto cursor = Cursor();
  CSurfaceVertex *a = V(0, 0, 0), *b = V(1, 0, 0), *c = V(0, 1, 0), *d = V(1, 1, 0);
  builder.AddTriangle(cursor, a, b, c);  // a's link before the cell
  CSurfaceVertex* row[4] = {a, b, c, d};
  CSurfaceVertex* const* rows[4] = {row, row + 1, row + 2, row + 3};
  for (int k = 0; k < 4; ++k) builder.OpenVertexList(rows, 0, k, k);
  EXPECT_EQ(builder.GetList(0).count, 1);
  builder.AddTriangleListed(cursor, c, b, d);
  EXPECT_EQ(triangles[1].e01, &triangles[0]) << "c -> b meets b -> c of the first triangle";
  EXPECT_EQ(builder.GetList(3).count, 1);
  EXPECT_EQ(builder.GetList(1).count, 2);
  for (int k = 0; k < 4; ++k) builder.CloseVertexList(row[k], k);
  EXPECT_EQ(a->link, &triangles[0]);
  EXPECT_EQ(d->link, &triangles[1]);
  EXPECT_EQ(b->link, &triangles[0]);
}

TEST_F(MeshBuilder, AWalkAroundAClosedFanWithoutTheEdgeEnds) {
  // Three triangles close the fan around a; an edge to a vertex outside it
  // is looked for once around and not found.
  auto cursor = Cursor();
  CSurfaceVertex *a = V(0, 0, 0), *b = V(1, 0, 0), *c = V(0, 1, 0), *d = V(-1, -1, 0);
  builder.AddTriangle(cursor, a, b, c);
  builder.AddTriangle(cursor, a, c, d);
  builder.AddTriangle(cursor, a, d, b);
  for (int t = 0; t < 3; ++t) {
    EXPECT_NE(triangles[t].e01, nullptr) << t;
    EXPECT_NE(triangles[t].e20, nullptr) << t;
  }
  CSurfaceTriangle probe{};
  EXPECT_EQ(CPlainSurfaceMeshBuilder::WalkFan(&triangles[0], a, V(5, 5, 5), &probe), nullptr);
}
