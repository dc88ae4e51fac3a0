// The surface decimator: removal costs, vertex removal with its hole filled,
// fins and pinched rings on meshes built by hand in the decimator's store,
// and thinning during the extraction of recordings read through the real
// image data bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/isosurface/StripMesh.h"
#include "dataserver/render3d/isosurface/SurfaceDecimator.h"
#include "dataserver/render3d/isosurface/testing/CollectingSurfaceBuilder.h"
#include "dataserver/render3d/isosurface/tests/MeshChecks.h"
#include "dataserver/render3d/isosurface/tests/VirtualSlot.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::CheckMesh;
using yrel::testing::CollectingSurfaceBuilder;
using yrel::testing::ExtractedMesh;
using yrel::testing::PhantomChannel;
using yrel::testing::VirtualSlot;
using yrel::testing::VolumePhantom;

namespace {

using Point = std::array<float, 3>;
using Tri = std::array<int, 3>;

// A decimator whose mesh is copied out when the extraction finishes.
template <class Base>
class SnapshotDecimator : public Base {
 public:
  // The copy is taken after the base class has finished, so it shows the mesh as the decimator
  // leaves it. It is taken whatever status came back, and that status is passed on unchanged.
  HRESULT Finish(CProgressSink& sink) override {
    const HRESULT hr = Base::Finish(sink);
    mesh = CollectingSurfaceBuilder::Snapshot(this->m_mesh);
    return hr;
  }
  ExtractedMesh mesh;
};

// A mesh given by positions and triangles, built into the decimator's store
// with neighbour links from the reversed edges.
struct HandMesh {
  // Entry i belongs to input point or triangle i. The pointers lead into the decimator's store, so
  // a hand mesh must not be used after its decimator is gone.
  std::vector<CSurfaceVertex*> v;
  std::vector<CSurfaceTriangle*> t;
};

// Slot e belongs to the edge from corner e to corner (e + 1) % 3, so slot 2 is the edge p2 -> p0.
// It returns a reference so that the tests can relink triangles through it.
CSurfaceTriangle*& Slot(CSurfaceTriangle* t, int e) { return e == 0 ? t->e01 : e == 1 ? t->e12 : t->e20; }
CSurfaceVertex* At(CSurfaceTriangle* t, int c) { return c == 0 ? t->p0 : c == 1 ? t->p1 : t->p2; }

// Vertices and triangles come from the decimator's own store, so its operations can run on them
// without an extraction. The flags go to every vertex alike.
HandMesh Build(CSurfaceDecimator& d, const std::vector<Point>& p, const std::vector<Tri>& tris, DWORD flags = 1) {
  static CRenderPropertyData settings;
  EXPECT_EQ(d.Init(settings), S_OK);
  CMeshStore& store = d.GetMesh();
  HandMesh m;
  m.v.resize(p.size());
  m.t.resize(tris.size());
  EXPECT_EQ(store.AllocateVertices(m.v.data(), p.size()), S_OK);
  EXPECT_EQ(store.AllocateTriangles(m.t.data(), tris.size()), S_OK);
  // The link stays null until a triangle claims the vertex below. The index starts at -1 and is
  // overwritten once the vertex is evaluated.
  for (size_t i = 0; i < p.size(); ++i) *m.v[i] = CSurfaceVertex{p[i][0], p[i][1], p[i][2], nullptr, -1, flags, 0, 0, 0};
  std::map<std::pair<int, int>, std::pair<int, int>> edges;
  for (size_t i = 0; i < tris.size(); ++i) {
    *m.t[i] = CSurfaceTriangle{m.v[tris[i][0]], m.v[tris[i][1]], m.v[tris[i][2]], nullptr, nullptr, nullptr, 0, 0};
    // The map keeps one triangle per directed edge. If two triangles run along an edge in the same
    // direction, the later one wins and the earlier one gets no link there, so meshes with such
    // edges are relinked by hand in their tests.
    for (int e = 0; e < 3; ++e) edges[{tris[i][e], tris[i][(e + 1) % 3]}] = {static_cast<int>(i), e};
    // The last triangle listed at a vertex ends up as its link. Tests that depend on where the
    // walk round a vertex starts set the link themselves.
    for (int c = 0; c < 3; ++c) m.v[tris[i][c]]->link = m.t[i];
  }
  for (const auto& [edge, at] : edges) {
    // The neighbour across a -> b is the triangle that runs b -> a. An edge without a partner
    // keeps its null slot and forms the border of an open mesh.
    const auto reverse = edges.find({edge.second, edge.first});
    if (reverse != edges.end()) Slot(m.t[at.first], at.second) = m.t[reverse->second.first];
  }
  return m;
}

// The live triangles as vertex indices of the hand mesh, each rotated to
// start at its smallest index.
std::set<Tri> Triangles(CSurfaceDecimator& d, const HandMesh& m) {
  std::map<const CSurfaceVertex*, int> index;
  for (size_t i = 0; i < m.v.size(); ++i) index[d.GetMesh().VertexAt(d.GetMesh().VertexIndex(m.v[i]))] = static_cast<int>(i);
  std::set<Tri> out;
  for (CSurfaceTriangle* t = d.GetMesh().NextTriangle(nullptr); t; t = d.GetMesh().NextTriangle(t)) {
    // A corner that is not in the hand mesh, such as a copy made by a split, reads as -1. The
    // count comes first because operator[] would insert an unknown pointer as index 0. The
    // rotation below keeps the winding: (4, 0, 2) becomes (0, 2, 4), while (0, 4, 2) stays a
    // different triangle.
    Tri k = {index.count(t->p0) ? index[t->p0] : -1, index.count(t->p1) ? index[t->p1] : -1,
             index.count(t->p2) ? index[t->p2] : -1};
    while (k[0] != std::min({k[0], k[1], k[2]})) k = {k[1], k[2], k[0]};
    out.insert(k);
  }
  return out;
}

// Every live triangle's links name a triangle holding the reversed edge.
bool LinksConsistent(CSurfaceDecimator& d, bool closed) {
  // With closed set, an empty slot is a failure; otherwise it counts as border and is passed over.
  for (CSurfaceTriangle* t = d.GetMesh().NextTriangle(nullptr); t; t = d.GetMesh().NextTriangle(t))
    for (int e = 0; e < 3; ++e) {
      CSurfaceTriangle* n = Slot(t, e);
      if (!n) {
        if (closed) return false;
        continue;
      }
      bool found = false;
      // One slot of the neighbour must meet both conditions at once: it runs along the reversed
      // edge and it points back at t. A neighbour that has the edge but links elsewhere across it
      // does not count.
      for (int j = 0; j < 3; ++j) found |= At(n, j) == At(t, (e + 1) % 3) && At(n, (j + 1) % 3) == At(t, e) && Slot(n, j) == t;
      if (!found) return false;
    }
  return true;
}

// The octahedron of radius 1, faces counter-clockwise from outside.
void Octahedron(std::vector<Point>& p, std::vector<Tri>& t) {
  // Opposite points are paired as 0/1, 2/3 and 4/5, so taking one from each pair gives the eight
  // faces. The positions replace what p held, but the faces are appended, so t must come in empty.
  p = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int sx : {0, 1})
    for (int sy : {2, 3})
      for (int sz : {4, 5}) {
        Tri f = {sx, sy, sz};
        const Point& a = p[sx];
        const Point& b = p[sy];
        const Point& c = p[sz];
        // Cross product of two face edges. Its dot product with the corner sum, which points
        // outwards from the origin, tells the winding. Face (0, 2, 4) has normal (1, 1, 1) and
        // gives 3, so it stays; (0, 2, 5) has normal (-1, -1, 1) and gives -3, so it becomes (0,
        // 5, 2).
        const float n[3] = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                            (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                            (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
        if (n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]) < 0) std::swap(f[1], f[2]);
        t.push_back(f);
      }
}

// Brings expected triangles into the same form as Triangles(), smallest index first with the
// winding kept, so the two sets can be compared directly.
std::set<Tri> Rotated(const std::vector<Tri>& tris) {
  std::set<Tri> out;
  for (Tri k : tris) {
    while (k[0] != std::min({k[0], k[1], k[2]})) k = {k[1], k[2], k[0]};
    out.insert(k);
  }
  return out;
}

// A fan of n triangles round vertex 0 on a shallow cone; ring vertices 1..n.
void Fan(int n, std::vector<Point>& p, std::vector<Tri>& t, float height = 0.1f) {
  // The centre is written over whatever p held, while the triangles below are appended, so t must
  // be empty on entry.
  p = {{0, 0, height}};
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n;
    p.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0});
  }
  // The modulo closes the fan: with n = 6 the last triangle is (0, 6, 1). The outer edges have no
  // partner, so the centre has a closed ring and the ring vertices have open ones.
  for (int i = 0; i < n; ++i) t.push_back({0, 1 + i, 1 + (i + 1) % n});
}

// All callers share one object, so the returned reference shows the latest call's values and an
// extraction must be done with it before the next call.
CRenderPropertyData& Settings(double threshold, LONG target) {
  static CRenderPropertyData settings;
  // Without the reset, other values set by an earlier call would carry over into this one.
  settings.Reset();
  settings.SetLowerThreshold(0, threshold);
  settings.SetSurfaceDetailLimit(target);
  return settings;
}

}  // namespace

// The octahedron is the known answer: one face is split at an extra point, and removing that point
// must give back exactly the original eight faces.
TEST(SurfaceDecimator, ADegreeThreeVertexCostsItsThreeTetrahedraAndBecomesOneTriangle) {
  std::vector<Point> p;
  std::vector<Tri> t;
  Octahedron(p, t);
  const std::vector<Tri> octahedron = t;
  // Face (0, 2, 4) split at a point above its centre.
  const auto face = std::find(t.begin(), t.end(), Tri{0, 2, 4});
  ASSERT_NE(face, t.end());
  t.erase(face);
  // The face lies in the plane x + y + z = 1 and this point has the sum 1.5, so it stands outside
  // and its removal has a cost above zero.
  p.push_back({0.5f, 0.5f, 0.5f});
  t.insert(t.end(), {{0, 2, 6}, {2, 4, 6}, {4, 0, 6}});
  CSurfaceDecimatorBasic d;
  HandMesh m = Build(d, p, t);
  float cost = -1;
  ASSERT_EQ(d.InteriorCost(&cost, m.v[6]), 0);
  // A ring of three has three runs of consecutive vertices, and each spans the same tetrahedron
  // with the removed vertex, hence the factor 3.
  EXPECT_FLOAT_EQ(cost, 3 * CSurfaceDecimator::TetrahedronVolume6(m.v[6], m.v[0], m.v[2], m.v[4]));
  ASSERT_EQ(d.EvaluateVertex(m.v[6]), S_OK);
  // No other vertex has been evaluated, so the removal that follows can only take vertex 6.
  ASSERT_EQ(d.GetInteriorQueue().GetCount(), 1);
  ASSERT_EQ(d.RemoveInteriorVertex(), S_OK);
  EXPECT_EQ(Triangles(d, m), Rotated(octahedron));
  EXPECT_TRUE(LinksConsistent(d, true));
  EXPECT_EQ(d.GetMesh().GetVertexCount(), 6u);
}

TEST(SurfaceDecimator, ADegreeTwoVertexCostsNothingAndItsOuterNeighboursAreJoined) {
  std::vector<Point> p;
  std::vector<Tri> t;
  Octahedron(p, t);
  const std::vector<Tri> octahedron = t;
  CSurfaceDecimatorBasic d;
  p.push_back({0.5f, 0.5f, 0.0f});  // 6: a pillow in the edge 0 -> 2
  // Both triangles have the corners 6, 0 and 2 but opposite windings. They also repeat the
  // directed edges 0 -> 2 and 2 -> 0 of two octahedron faces, so Build links them to each other
  // there and leaves the faces unlinked.
  t.push_back({6, 0, 2});
  t.push_back({6, 2, 0});
  HandMesh m = Build(d, p, t);
  // The pillow sits between the two faces of the edge.
  CSurfaceTriangle* x = m.t[8];
  CSurfaceTriangle* y = m.t[9];
  CSurfaceTriangle* t1 = nullptr;  // holds 0 -> 2
  CSurfaceTriangle* t2 = nullptr;  // holds 2 -> 0
  int e1 = -1, e2 = -1;
  // The search stops before triangles 8 and 9, because the pillow's own halves hold the same two
  // directed edges.
  for (int i = 0; i < 8; ++i)
    for (int e = 0; e < 3; ++e) {
      if (At(m.t[i], e) == m.v[0] && At(m.t[i], (e + 1) % 3) == m.v[2]) t1 = m.t[i], e1 = e;
      if (At(m.t[i], e) == m.v[2] && At(m.t[i], (e + 1) % 3) == m.v[0]) t2 = m.t[i], e2 = e;
    }
  ASSERT_TRUE(t1 && t2);
  // t1 runs 0 -> 2, so its partner must run 2 -> 0, which is edge e12 of y. In the same way t2
  // pairs with edge e12 of x.
  Slot(t1, e1) = y, y->e12 = t1;
  Slot(t2, e2) = x, x->e12 = t2;
  x->e01 = y, y->e20 = x;  // 6 -> 0 and 0 -> 6
  x->e20 = y, y->e01 = x;  // 2 -> 6 and 6 -> 2
  m.v[6]->link = x;
  float cost = -1;
  ASSERT_EQ(d.InteriorCost(&cost, m.v[6]), 0);
  // Exact comparison: a ring of two leaves no hole to fill, so no volume is added up.
  EXPECT_EQ(cost, 0.0f);
  ASSERT_EQ(d.EvaluateVertex(m.v[6]), S_OK);
  ASSERT_EQ(d.RemoveInteriorVertex(), S_OK);
  EXPECT_EQ(Triangles(d, m), Rotated(octahedron));
  EXPECT_TRUE(LinksConsistent(d, true));
  // The slot that led to the pillow must now lead straight to the face on the other side.
  EXPECT_EQ(Slot(t1, e1), t2);
}

TEST(SurfaceDecimator, EqualEarMeasuresAreTakenInRingOrderFromWhereTheLastEarEnded) {
  std::vector<Point> p;
  std::vector<Tri> t;
  // With height 0 the centre lies in the plane of its ring. No ear is better than another, so the
  // result shows the order of the search alone.
  Fan(6, p, t, 0.0f);  // flat: every ear measures 0
  CSurfaceDecimatorBasic d;
  HandMesh m = Build(d, p, t);
  // Build leaves the link at the last triangle. Starting at triangle 0 makes the ring begin at
  // vertex 1, which the expected triangles rely on.
  m.v[0]->link = m.t[0];
  ASSERT_EQ(d.EvaluateVertex(m.v[0]), S_OK);
  ASSERT_EQ(d.RemoveInteriorVertex(), S_OK);
  // Ring 1..6: ear (1 2 3), then from 4: (4 5 6), then from 1: (1 3 4), then (6 1 4).
  EXPECT_EQ(Triangles(d, m), Rotated({{1, 2, 3}, {4, 5, 6}, {1, 3, 4}, {6, 1, 4}}));
  // The fan's outer edges have no neighbours, so empty slots are allowed here.
  EXPECT_TRUE(LinksConsistent(d, false));
}

// Removing vertex 4 must also take away triangle (0, 2, 6), which would otherwise lie back to back
// with the new filling.
TEST(SurfaceDecimator, AFinIsTakenFirstAndItsTipLeavesTheMesh) {
  std::vector<Point> p;
  std::vector<Tri> t;
  Octahedron(p, t);
  // Split face (0, 2, 4) at a point on it: vertex 4 (the top) then has the
  // point in its ring with a third triangle lying across two ring edges.
  const auto face = std::find(t.begin(), t.end(), Tri{0, 2, 4});
  ASSERT_NE(face, t.end());
  t.erase(face);
  // The coordinates add up to 1, so the point lies in the plane of the face and the fin is flat
  // against it.
  p.push_back({0.4f, 0.4f, 0.2f});
  t.insert(t.end(), {{0, 2, 6}, {2, 4, 6}, {4, 0, 6}});
  CSurfaceDecimatorBasic d;
  HandMesh m = Build(d, p, t);
  // The ring of vertex 4 is now 0, 6, 2, 1, 3, and triangle (0, 2, 6) covers its edges 0 - 6 and 6
  // - 2.
  ASSERT_EQ(d.EvaluateVertex(m.v[4]), S_OK);
  ASSERT_EQ(d.GetInteriorQueue().GetCount(), 1);
  ASSERT_EQ(d.RemoveInteriorVertex(), S_OK);
  const std::set<Tri> left = Triangles(d, m);
  // Of ten triangles, the five round vertex 4 and the fin go, which leaves the four lower faces.
  // The remaining ring 0, 2, 1, 3 is filled with two, making six.
  EXPECT_EQ(left.size(), 6u);
  for (const Tri& k : left)
    for (int c : k) EXPECT_TRUE(c != 4 && c != 6) << "top and fin tip are gone";
  // A vertex dropped along with a fin has its link cleared, though nobody asked for its removal.
  EXPECT_EQ(m.v[6]->link, nullptr);
  EXPECT_TRUE(LinksConsistent(d, true));
  EXPECT_EQ(d.GetMesh().GetTriangleCount(), 6u);
}

TEST(SurfaceDecimator, RingsLongerThanTheVariantAllowsOrOpenAreNeverQueued) {
  struct Case {
    bool p6;
    int ring;
    bool open;
    int status;
  };
  // The basic variant takes rings up to 19 and the other up to 20. One vertex more gives -2, and
  // so does an open ring, however short.
  for (const Case& c : {Case{false, 19, false, 0}, Case{false, 20, false, -2}, Case{true, 20, false, 0},
                        Case{true, 21, false, -2}, Case{false, 8, true, -2}, Case{true, 8, true, -2}}) {
    std::vector<Point> p;
    std::vector<Tri> t;
    Fan(c.ring, p, t);
    CSurfaceDecimatorP6 p6;
    CSurfaceDecimatorBasic basic;
    CSurfaceDecimator& d = c.p6 ? static_cast<CSurfaceDecimator&>(p6) : basic;
    HandMesh m = Build(d, p, t);
    // Triangles 3 and 4 share the edge from the centre to ring vertex 5. Both sides are cut, so a
    // walk round the centre meets an empty slot in either direction.
    if (c.open) m.t[3]->e20 = nullptr, m.t[4]->e01 = nullptr;
    m.v[0]->link = m.t[0];
    float cost = 0;
    EXPECT_EQ(d.InteriorCost(&cost, m.v[0]), c.status) << "ring " << c.ring << " p6 " << c.p6 << " open " << c.open;
    // A vertex that cannot be removed is no error: the call succeeds and just leaves it out of the
    // queue.
    ASSERT_EQ(d.EvaluateVertex(m.v[0]), S_OK);
    EXPECT_EQ(d.GetInteriorQueue().GetCount(), c.status == 0 ? 1 : 0);
    // The index has two uses: the place in the queue for a queued vertex, here 0 as the sole
    // entry, and the negative status for a refused one.
    EXPECT_EQ(m.v[0]->index, c.status == 0 ? 0 : c.status);
  }
}

TEST(SurfaceDecimator, AFaceVertexWhoseRingIsNotConvexInItsPlaneIsRemovedLast) {
  // A hexagon fan on the face z = 0, clockwise seen from +z (its outside).
  struct Case {
    float inward;  // how far ring vertex 1 is pulled towards the centre
    bool convex;
  };
  for (const Case& c : {Case{1.0f, true}, Case{0.2f, false}}) {
    std::vector<Point> p = {{0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
      const double a = -2 * 3.14159265358979 * i / 6;
      // The neighbours of the pulled vertex are 120 degrees apart, so the line between them passes
      // 0.5 from the centre. At radius 0.2 the vertex lies inside that line and makes the ring
      // concave; at 1.0 the hexagon is regular.
      const float r = i == 1 ? c.inward : 1.0f;
      p.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0});
    }
    std::vector<Tri> t;
    for (int i = 0; i < 6; ++i) t.push_back({0, 1 + i, 1 + (i + 1) % 6});
    CSurfaceDecimatorBasic d;
    HandMesh m = Build(d, p, t, 0x100 | 2);
    m.v[0]->link = m.t[0];
    float cost = 0;
    ASSERT_EQ(d.BoundaryCost(&cost, m.v[0]), 0);
    // The regular hexagon consists of six equilateral triangles of side 1, each of area 0.433, so
    // the cost is about 5.196.
    if (c.convex)
      EXPECT_NEAR(cost, 2 * 6 * (std::sqrt(3.0) / 4), 1e-4) << "twice the fan's area in the face";
    else
      EXPECT_EQ(cost, FLT_MAX);
    ASSERT_EQ(d.EvaluateVertex(m.v[0]), S_OK);
    // The concave case is queued as well. Its FLT_MAX cost puts it behind the others instead of
    // refusing it.
    EXPECT_EQ(d.GetBoundaryQueue().GetCount(), 1);
  }
}

TEST(SurfaceDecimator, APinchedRingIsSplitIntoTwoVerticesAndEvaluatedAgain) {
  // v (0) meets w (1) twice: ring w a b w c d.
  const std::vector<Point> p = {{0, 0, 0.2f}, {1, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}, {-0.5f, -1, 0}, {0.5f, -1, 0}};
  const std::vector<Tri> t = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {0, 1, 4}, {0, 4, 5}, {0, 5, 1}};
  CSurfaceDecimatorBasic d;
  // The directed edges 0 -> 1 and 1 -> 0 each occur twice here, so Build can only pair triangles 3
  // and 5 across them. The links set below join 2 with 3 and 5 with 0 instead, which makes one
  // walk through all six triangles that passes w twice.
  HandMesh m = Build(d, p, t);
  // The fan closes through the two edges 0 - 1.
  m.t[2]->e20 = m.t[3], m.t[3]->e01 = m.t[2];
  m.t[5]->e20 = m.t[0], m.t[0]->e01 = m.t[5];
  m.v[0]->link = m.t[0];
  m.v[1]->index = -2;  // w was evaluated before (an open fan)
  float cost = 0;
  // The status -3 reports a vertex that occurs twice in the ring, as opposed to -2 for a ring that
  // is open or too long.
  ASSERT_EQ(d.InteriorCost(&cost, m.v[0]), -3);
  const size_t before = d.GetMesh().GetVertexCount();
  ASSERT_EQ(d.EvaluateVertex(m.v[0]), S_OK);
  EXPECT_EQ(d.GetMesh().GetVertexCount(), before + 2) << "copies of v and w";
  // v and its copy each have a ring of three and are queued.
  EXPECT_EQ(d.GetInteriorQueue().GetCount(), 2);
  for (int i = 0; i < d.GetInteriorQueue().GetCount(); ++i) {
    auto* q = static_cast<CSurfaceVertex*>(d.GetInteriorQueue().GetItems()[i].record);
    float c = 0;
    EXPECT_EQ(d.InteriorCost(&c, q), 0);
    // The copy stands at the same place as v. Since w has x = 1, this also shows that neither w
    // nor its copy was queued.
    EXPECT_EQ(q->x, 0.0f);
  }
  // Collected from the live triangles and not from the store's count, so a copy that no triangle
  // uses would not be counted.
  std::set<const CSurfaceVertex*> corners;
  for (CSurfaceTriangle* tri = d.GetMesh().NextTriangle(nullptr); tri; tri = d.GetMesh().NextTriangle(tri))
    corners.insert({tri->p0, tri->p1, tri->p2});
  EXPECT_EQ(corners.size(), 8u) << "both halves have their own v and w";
}

TEST(SurfaceDecimator, TheTargetDecidesHowFarABallIsThinnedWhileItStaysClosedOnItsSurface) {
  VolumePhantom phantom;
  PhantomChannel ball;
  // The ball reaches 14.4 voxels from its centre at 23.5, so it spans about 9.1 to 37.9 and stays
  // clear of the box faces. That matters for the exact count below, as vertices on a face are
  // removed whatever the target.
  ball.radius = 0.3, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(48, 48, 48, {ball}, 1, 1, 1));
  CollectingSurfaceBuilder plain;
  ASSERT_EQ(plain.Run(phantom.Image(), nullptr, 0, Settings(0.5, 10000)), S_OK);
  const size_t full = plain.mesh.triangles.size();
  // The 2000 case says something about thinning only if the full surface is well above that count.
  ASSERT_GT(full, 4000u);
  struct Case {
    LONG target;
    size_t atMost, atLeast;
  };
  std::map<LONG, size_t> counts;
  // A target above the full count must change nothing, so both bounds are equal. At 2000 the
  // result may fall short by 100 at most, which catches thinning that runs too far. For 0 and
  // below, at least nine tenths must go.
  for (const Case& c : {Case{1000000, full, full}, Case{2000, 2000, 1900}, Case{0, full / 10, 0}, Case{-5, full / 10, 0}}) {
    SnapshotDecimator<CSurfaceDecimatorBasic> d;
    CStripMesh strips;
    ASSERT_EQ(d.BuildChannel(&strips, phantom.Image(), nullptr, 0, Settings(0.5, c.target)), S_OK) << c.target;
    const auto report = CheckMesh(d.mesh);
    EXPECT_TRUE(report.closed && report.oriented && report.manifold) << c.target << ": " << report.Describe();
    EXPECT_EQ(report.wrongLinks, 0);
    EXPECT_LE(d.mesh.triangles.size(), c.atMost) << c.target;
    EXPECT_GE(d.mesh.triangles.size(), c.atLeast) << c.target;
    // The strips are made from the thinned mesh and must neither lose nor repeat a triangle.
    EXPECT_EQ(static_cast<size_t>(strips.GetTriangleTotal()), d.mesh.triangles.size());
    // Thinning runs during the extraction, so the store must never hold more triangles than the
    // unthinned surface has.
    EXPECT_LE(d.GetPeakTriangles(), full);
    counts[c.target] = d.mesh.triangles.size();
    // Removal never moves a vertex: all stay within half a voxel of the surface.
    const double centre = 0.5 * 47, radius = 0.3 * 48;
    for (const auto& q : d.mesh.positions)
      EXPECT_NEAR(std::sqrt((q[0] - centre) * (q[0] - centre) + (q[1] - centre) * (q[1] - centre) +
                            (q[2] - centre) * (q[2] - centre)),
                  radius, 0.5);
  }
  EXPECT_EQ(counts[0], counts[-5]) << "a negative target counts as 0";
}

TEST(SurfaceDecimator, ABallCutByTheBoxIsThinnedOnItsCapsInTheirPlanes) {
  VolumePhantom phantom;
  PhantomChannel ball;
  // The centre lies on the face x = 0, so the box cuts the ball in half and closes it there with a
  // flat cap.
  ball.cx = 0.0, ball.radius = 0.35, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(40, 36, 32, {ball}, 1, 1, 1));
  CollectingSurfaceBuilder plain;
  ASSERT_EQ(plain.Run(phantom.Image(), nullptr, 0, Settings(0.5, 100000)), S_OK);
  size_t capVertices = 0;
  // The low four bits of the flags hold the value 2 for vertices on a box face, which is how cap
  // vertices are told from the rest.
  for (DWORD f : plain.mesh.flags) capVertices += (f & 0xF) == 2;
  ASSERT_GT(capVertices, 50u);
  SnapshotDecimator<CSurfaceDecimatorBasic> d;
  CStripMesh strips;
  ASSERT_EQ(d.BuildChannel(&strips, phantom.Image(), nullptr, 0, Settings(0.5, 100000)), S_OK);
  const auto report = CheckMesh(d.mesh);
  EXPECT_TRUE(report.closed && report.oriented && report.manifold) << report.Describe();
  EXPECT_LT(d.mesh.triangles.size(), plain.mesh.triangles.size()) << "face vertices are removed whatever the target";
  size_t left = 0;
  for (size_t i = 0; i < d.mesh.flags.size(); ++i)
    if ((d.mesh.flags[i] & 0xF) == 2) {
      ++left;
      // Exact comparison is possible because removal leaves the remaining vertices where they
      // were.
      EXPECT_EQ(d.mesh.positions[i][0], 0.0f) << "cap vertices stay on their face";
    }
  EXPECT_LT(left, capVertices / 4);
  // Thinning may change the enclosed volume by 2 percent at most.
  EXPECT_NEAR(report.volume, CheckMesh(plain.mesh).volume, 0.02 * CheckMesh(plain.mesh).volume);
}

TEST(SurfaceDecimator, BothVariantsThinOneVolumeAlikeAndTheProcessorPicksThem) {
  VolumePhantom phantom;
  PhantomChannel blob;
  blob.shape = PhantomChannel::NoisySphere, blob.radius = 0.35, blob.soft = 3.0;
  ASSERT_TRUE(phantom.Build(40, 40, 40, {blob}, 1, 1, 1));
  struct Case {
    ForcedProcessor processor;
    int p6;
  };
  std::vector<ExtractedMesh> meshes;
  // The expected variant does not follow from MMX alone: the processor without it gets the same
  // one as families 6 and 15, and family 5 gets the other.
  for (const Case& c : {Case{ForcedProcessor::MmxFamily6, 1}, Case{ForcedProcessor::MmxFamily15, 1},
                        Case{ForcedProcessor::MmxFamily5, 0}, Case{ForcedProcessor::NoMmx, 1}}) {
    ForceProcessorFeatures(c.processor);
    std::unique_ptr<CSurfaceDecimator> made(CreateSurfaceDecimator());
    // Detection is restored before the first check, since a failing ASSERT leaves the test at once
    // and would keep the forced processor for later tests. The variant is fixed at creation, so
    // UsesP6 can still be asked afterwards.
    ForceProcessorFeatures(ForcedProcessor::Detected);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->UsesP6(), c.p6);
  }
  SnapshotDecimator<CSurfaceDecimatorP6> p6;
  SnapshotDecimator<CSurfaceDecimatorBasic> basic;
  CStripMesh a, b;
  ASSERT_EQ(p6.BuildChannel(&a, phantom.Image(), nullptr, 0, Settings(0.5, 1500)), S_OK);
  ASSERT_EQ(basic.BuildChannel(&b, phantom.Image(), nullptr, 0, Settings(0.5, 1500)), S_OK);
  // Positions and triangles are compared in order and bit for bit, so both variants must remove
  // the same vertices in the same sequence.
  EXPECT_EQ(p6.mesh.positions, basic.mesh.positions);
  EXPECT_EQ(p6.mesh.triangles, basic.mesh.triangles);
  EXPECT_TRUE(CheckMesh(p6.mesh).closed);
}

namespace {

// Counts the vertices handled (evaluated from a row or removed) and asks for
// an abort after a given number.
class CountingDecimator : public CSurfaceDecimatorBasic {
 public:
  HRESULT EvaluateVertex(CSurfaceVertex* v) override {
    // Evaluations made inside a removal or inside another evaluation belong to that step, so only
    // the outermost call is counted.
    if (depth == 0) Note();
    ++depth;
    const HRESULT hr = CSurfaceDecimatorBasic::EvaluateVertex(v);
    --depth;
    return hr;
  }
  HRESULT RemoveInteriorVertex() override {
    // A removal counts as one handled vertex. The raised depth keeps the evaluations of its
    // neighbours out of the count.
    Note();
    ++depth;
    const HRESULT hr = CSurfaceDecimatorBasic::RemoveInteriorVertex();
    --depth;
    return hr;
  }
  void Note() {
    // The comparison is for equality, so the abort is requested once, at the given vertex. A
    // trigger of 0 never fires, because the count is raised before it is compared.
    if (++handled == trigger) progress->abortAfter = 0;
  }
  // Borrowed from the test, which must set it before a run whose count reaches the trigger.
  yrel::testing::CRecordingProgress* progress = nullptr;
  int depth = 0, handled = 0, trigger = 0;
};

}  // namespace

TEST(SurfaceDecimator, AnAbortIsNoticedWithin256HandledVertices) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.35, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(48, 48, 48, {ball}, 1, 1, 1));
  // The triggers cover the very first vertex and two later points that are not multiples of 256.
  for (int trigger : {1, 700, 3001}) {
    auto* progress = yrel::testing::MakeRecordingProgress();
    ASSERT_NE(progress, nullptr);
    CountingDecimator d;
    d.progress = progress, d.trigger = trigger;
    CStripMesh strips;
    ClearRecordedError();
    // Target 0 keeps the removal going as long as it can, so there are enough handled vertices to
    // reach the largest trigger.
    EXPECT_EQ(d.BuildChannel(&strips, phantom.Image(), progress, 0, Settings(0.5, 0)), E_ABORT) << trigger;
    // Shows that the run really got as far as the trigger and did not stop earlier for another
    // reason.
    EXPECT_GE(d.handled, trigger);
    EXPECT_LE(d.handled - trigger, 256) << trigger;
    EXPECT_EQ(strips.GetTriangleTotal(), 0);
    ClearRecordedError();
    progress->Release();
  }
}

// Run is called directly, without the strip mesh that BuildChannel takes, so there is nowhere to
// put the result.
TEST(SurfaceDecimator, FinishWithoutAResultSlotFailsAfterDecimating) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ASSERT_TRUE(phantom.Build(24, 24, 24, {ball}, 1, 1, 1));
  CSurfaceDecimatorBasic d;
  ClearRecordedError();
  EXPECT_EQ(d.Run(phantom.Image(), nullptr, 0, Settings(0.5, 100)), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  // The store must be empty after the failure too, not just after a successful run.
  EXPECT_EQ(d.GetMesh().GetTriangleCount(), 0u) << "Run resets";
  ClearRecordedError();
}

// A removal entry's back slot: the outer triangle's slot across the fan
// triangle's reversed edge, cleared; a scratch slot without an outer one.
TEST(SurfaceDecimator, DetachNeighbourSlotClearsTheOuterSlotThatPointsBack) {
  CSurfaceVertex a{}, b{}, c{};
  // Only the addresses of these two count: fan is the triangle to be detached, and other stands
  // for an unrelated neighbour.
  CSurfaceTriangle fan{}, other{};
  const CSurfaceVertex* none = nullptr;
  // The outer triangle lists its three corners and then its slots e01, e12 and e20. In the first
  // case fan sits in e20, the edge c -> a, so slot 2 is expected.
  struct Case {
    const char* what;
    CSurfaceTriangle outer;
    const CSurfaceVertex *from, *to;
    int slot;  // 0 e01, 1 e12, 2 e20, -1 the scratch slot
  } cases[] = {
      {"the edge b -> a holds the fan triangle", {&a, &b, &c, &other, &other, &fan, 0, 0}, &c, &a, 2},
      {"the edge matches but points elsewhere: the slot that points back", {&a, &b, &c, &other, &fan, &other, 0, 0},
       &c, &a, 1},
      {"no slot points back", {&a, &b, &c, &other, &other, &other, 0, 0}, &a, &b, -1},
      {"the first edge", {&a, &b, &c, &fan, &other, &other, 0, 0}, &a, &b, 0},
  };
  for (Case& k : cases) {
    // The scratch slot starts out filled, so finding it null later shows that the call cleared it.
    CSurfaceTriangle* scratch = &other;
    CSurfaceTriangle** got = CSurfaceDecimator::DetachNeighbourSlot(&k.outer, k.from, k.to, &fan, &scratch);
    CSurfaceTriangle** slots[3] = {&k.outer.e01, &k.outer.e12, &k.outer.e20};
    EXPECT_EQ(got, k.slot < 0 ? &scratch : slots[k.slot]) << k.what;
    EXPECT_EQ(*got, nullptr) << k.what;
    for (int e = 0; e < 3; ++e) {
      // Slots other than the returned one must keep their neighbour; when the scratch slot is
      // returned, that goes for all three.
      if (e != k.slot) {
        EXPECT_EQ(*slots[e], &other) << k.what << ", slot " << e << " untouched";
      }
    }
  }
  CSurfaceTriangle* scratch = &other;
  // Without an outer triangle the edge does not matter, and the caller still gets a cleared slot
  // to write to.
  EXPECT_EQ(CSurfaceDecimator::DetachNeighbourSlot(nullptr, none, none, &fan, &scratch), &scratch);
  EXPECT_EQ(scratch, nullptr);
}

// The six row operations come first, then the destructor (two slots in this
// ABI), then the decimator's six in their order.
TEST(SurfaceDecimator, TheOperationsKeepTheirSlotOrder) {
  // The place in the array is the expected slot, from 0 for Init to 13 for BoundaryCost. The two
  // -1 entries hold the places of the destructor, whose address cannot be taken, and are skipped
  // below.
  const ptrdiff_t slots[] = {VirtualSlot(&CSurfaceBuilder::Init),
                             VirtualSlot(&CSurfaceBuilder::ReduceRow),
                             VirtualSlot(&CSurfaceBuilder::Finish),
                             VirtualSlot(&CSurfaceBuilder::AddCellRow12),
                             VirtualSlot(&CSurfaceBuilder::AddCellRow6),
                             VirtualSlot(&CSurfaceBuilder::Reset),
                             -1,
                             -1,
                             VirtualSlot(&CSurfaceDecimator::RemoveInteriorVertex),
                             VirtualSlot(&CSurfaceDecimator::RemoveBoundaryVertex),
                             VirtualSlot(&CSurfaceDecimator::EvaluateVertex),
                             VirtualSlot(&CSurfaceDecimator::UnqueueVertex),
                             VirtualSlot(&CSurfaceDecimator::InteriorCost),
                             VirtualSlot(&CSurfaceDecimator::BoundaryCost)};
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(std::size(slots)); ++i) {
    if (slots[i] >= 0) {
      EXPECT_EQ(slots[i], i) << "slot " << i;
    }
  }
}
