// Strip meshes: strips, fans and triangles that cover the decimated surface
// exactly once, flat face geometry with its axis normal, the parts filled
// and read back, and drawing through a recording device directly or in
// display-list batches of at most 65536 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/StripMesh.h"
#include "dataserver/render3d/isosurface/SurfaceDecimator.h"
#include "dataserver/render3d/isosurface/testing/CollectingSurfaceBuilder.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::CollectingSurfaceBuilder;
using yrel::testing::ExtractedMesh;
using yrel::testing::FakeRenderDevice;
using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

namespace {

using P = std::array<float, 3>;
using Face = std::array<P, 3>;

// The smallest of the three rotations (two corners may share a position).
Face Normalised(Face f) {
  // Rotation keeps the winding, so {B, C, A} becomes {A, B, C} while the flipped {A, C, B} stays
  // different. Whole triples are compared, which gives one answer even for {A, A, B}, where two
  // rotations begin with the same corner.
  Face best = f;
  for (int i = 0; i < 2; ++i) {
    f = {f[1], f[2], f[0]};
    if (f < best) best = f;
  }
  return best;
}

// This reads a whole part in one call, sized from the part's own counts. An empty part is not read
// at all, since data() of an empty vector may be null.
std::vector<StripVertex> PartVertices(const CStripMesh& mesh, int part) {
  LONG primitives = 0, count = 0;
  EXPECT_EQ(mesh.GetPartInfo(part, &primitives, &count), S_OK);
  std::vector<StripVertex> v(static_cast<size_t>(count));
  if (count) EXPECT_EQ(mesh.GetVertices(v.data(), part, 0, count), S_OK);
  return v;
}

// For strips and fans this gives one length per primitive, counted in vertices. Their sum is what
// lets Decode cut the vertex array into primitives.
std::vector<LONG> PartLengths(const CStripMesh& mesh, int part) {
  LONG primitives = 0, count = 0;
  EXPECT_EQ(mesh.GetPartInfo(part, &primitives, &count), S_OK);
  std::vector<LONG> l(static_cast<size_t>(primitives));
  if (primitives) EXPECT_EQ(mesh.GetPrimitiveLengths(l.data(), part, 0, primitives), S_OK);
  return l;
}

// The triangles the six parts draw, as oriented position triples.
std::multiset<Face> Decode(const CStripMesh& mesh) {
  // Parts 0 and 1 hold strips, 2 and 3 fans, 4 and 5 separate triangles. A multiset keeps
  // duplicates, so a triangle drawn twice does not compare equal to one drawn once.
  std::multiset<Face> out;
  auto p = [](const StripVertex& v) { return P{v.x, v.y, v.z}; };
  for (int part = 0; part < 4; ++part) {
    const auto v = PartVertices(mesh, part);
    size_t at = 0;
    for (LONG length : PartLengths(mesh, part)) {
      for (LONG i = 0; i + 2 < length; ++i) {
        const StripVertex* s = &v[at];
        // In a fan each triangle joins the first vertex to the next two. In a strip the winding
        // alternates, so odd triangles have their first two corners swapped: vertices 0 1 2 3 give
        // (0, 1, 2) and (2, 1, 3).
        if (part >= 2)
          out.insert(Normalised({p(s[0]), p(s[i + 1]), p(s[i + 2])}));
        else if (i % 2 == 0)
          out.insert(Normalised({p(s[i]), p(s[i + 1]), p(s[i + 2])}));
        else
          out.insert(Normalised({p(s[i + 1]), p(s[i]), p(s[i + 2])}));
      }
      // The next primitive starts right after this one. A length of n gives n - 2 triangles, and a
      // length below 3 gives none but still moves the start.
      at += static_cast<size_t>(length);
    }
  }
  for (int part : {4, 5}) {
    const auto v = PartVertices(mesh, part);
    for (size_t i = 0; i + 2 < v.size(); i += 3) out.insert(Normalised({p(v[i]), p(v[i + 1]), p(v[i + 2])}));
  }
  return out;
}

// A decimator that keeps a copy of the mesh it hands over.
class KeepingDecimator : public CSurfaceDecimatorBasic {
 public:
  // The copy is taken right after the base class has finished the mesh, while BuildChannel is
  // still running, so the test can compare the strips with exactly the surface they were built
  // from.
  HRESULT Finish(CProgressSink& sink) override {
    const HRESULT hr = CSurfaceDecimatorBasic::Finish(sink);
    mesh = CollectingSurfaceBuilder::Snapshot(m_mesh);
    return hr;
  }
  ExtractedMesh mesh;
};

// One object is reset and returned by each call, so a reference kept from an earlier call shows
// the newest target.
CRenderPropertyData& Settings(LONG target) {
  static CRenderPropertyData settings;
  settings.Reset();
  settings.SetLowerThreshold(0, 0.5);
  settings.SetSurfaceDetailLimit(target);
  return settings;
}

// A hand-made mesh in a store: positions, triangles, flags, links.
struct StoreMesh {
  // The store owns the records, and v and t point into it in the order of the given arrays, so
  // index i of an argument is v[i] or t[i] here.
  CMeshStore store;
  std::vector<CSurfaceVertex*> v;
  std::vector<CSurfaceTriangle*> t;
  StoreMesh(const std::vector<P>& p, const std::vector<std::array<int, 3>>& tris, DWORD flags) {
    v.resize(p.size()), t.resize(tris.size());
    EXPECT_EQ(store.AllocateVertices(v.data(), p.size()), S_OK);
    EXPECT_EQ(store.AllocateTriangles(t.data(), tris.size()), S_OK);
    for (size_t i = 0; i < p.size(); ++i) *v[i] = CSurfaceVertex{p[i][0], p[i][1], p[i][2], nullptr, -1, flags, 0, 0, 0};
    for (size_t i = 0; i < tris.size(); ++i) {
      *t[i] = CSurfaceTriangle{v[tris[i][0]], v[tris[i][1]], v[tris[i][2]], nullptr, nullptr, nullptr, 0, 0};
      // A corner shared by several triangles ends up linked to the last of them. One link per
      // vertex is enough, as the others are reached through the neighbours.
      for (int c : tris[i]) v[c]->link = t[i];
    }
    // Two triangles are neighbours where an edge of one is the reverse of an edge of the other.
    // For {0, 1, 2} and {2, 1, 3} the edge 1-2 of the first meets 2-1 of the second, which sets
    // e12 of the first and e01 of the second. Border edges keep null.
    for (size_t i = 0; i < tris.size(); ++i)
      for (size_t j = 0; j < tris.size(); ++j)
        for (int e = 0; e < 3; ++e)
          for (int f = 0; f < 3; ++f)
            if (i != j && tris[i][e] == tris[j][(f + 1) % 3] && tris[i][(e + 1) % 3] == tris[j][f])
              (e == 0 ? t[i]->e01 : e == 1 ? t[i]->e12 : t[i]->e20) = t[j];
  }
};

}  // namespace

TEST(StripMesh, TheStripsFansAndTrianglesCoverTheDecimatedSurfaceOnce) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.shape = PhantomChannel::NoisySphere, ball.radius = 0.35, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(40, 40, 40, {ball}, 1, 1, 1));
  for (LONG target : {800, 100000}) {
    KeepingDecimator d;
    CStripMesh strips;
    ASSERT_EQ(d.BuildChannel(&strips, phantom.Image(), nullptr, 0, Settings(target)), S_OK);
    std::multiset<Face> expected;
    // Corners are compared by position and not by index, because the strip mesh gives back
    // coordinates alone.
    for (const auto& tri : d.mesh.triangles)
      expected.insert(Normalised({d.mesh.positions[tri[0]], d.mesh.positions[tri[1]], d.mesh.positions[tri[2]]}));
    EXPECT_EQ(Decode(strips), expected) << target;
    EXPECT_EQ(static_cast<size_t>(strips.GetTriangleTotal()), expected.size());
    LONG sent = 0;
    for (int part = 0; part < 6; ++part) sent += static_cast<LONG>(PartVertices(strips, part).size());
    EXPECT_EQ(strips.GetVertexTotal(), sent);
    // Separate triangles cost three vertices each and a strip of n triangles costs n + 2. Two
    // triangles in a strip take 4 vertices, exactly 2 each, so a ratio below 2 needs longer
    // primitives on average.
    EXPECT_LT(static_cast<double>(sent) / strips.GetTriangleTotal(), 2.0) << "strips share vertices";
    // A strip vertex is six floats, position and normal, which makes 24 bytes.
    EXPECT_EQ(strips.GetVertexBytes(), static_cast<size_t>(sent) * 24);
    // The blob lies inside the volume: smooth normals point outwards (a
    // vertex whose triangles all have no area keeps a zero normal).
    for (int part : {0, 2, 4})
      for (const StripVertex& v : PartVertices(strips, part))
        if (v.nx != 0 || v.ny != 0 || v.nz != 0)
          EXPECT_GT(v.nx * (v.x - 19.5f) + v.ny * (v.y - 19.5f) + v.nz * (v.z - 19.5f), 0.0f);
  }
}

TEST(StripMesh, TrianglesOnOneFaceOfTheBoxAreFlatWithTheFacesExactNormal) {
  // A 4 x 4 grid on the face z = 0, clockwise seen from +z (outward -z).
  std::vector<P> p;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p.push_back({float(x), float(y), 0});
  std::vector<std::array<int, 3>> tris;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const int a = y * 4 + x;
      // For a = 0 the corners are (0, 0), (0, 1) and (1, 0), whose cross product points to -z. The
      // second triangle of the cell has the same winding, and 3 x 3 cells give 18 triangles.
      tris.push_back({a, a + 4, a + 1});
      tris.push_back({a + 1, a + 4, a + 5});
    }
  // All vertices carry the same single face bit, so every triangle counts as flat and the smooth
  // parts 0, 2 and 4 must stay empty.
  StoreMesh m(p, tris, 0x100 | 2);
  CStripMesh strips;
  ASSERT_EQ(strips.BuildFromTriangles(&m.store), S_OK);
  EXPECT_EQ(strips.GetTriangleTotal(), 18);
  for (int part : {0, 2, 4}) EXPECT_TRUE(PartVertices(strips, part).empty()) << part;
  size_t flat = 0;
  for (int part : {1, 3, 5})
    for (const StripVertex& v : PartVertices(strips, part)) {
      EXPECT_EQ(v.nx, 0.0f);
      EXPECT_EQ(v.ny, 0.0f);
      EXPECT_EQ(v.nz, -1.0f);
      ++flat;
    }
  // This makes sure that the normals in the loop above were really compared and the flat parts
  // were not empty.
  EXPECT_GT(flat, 0u);
  EXPECT_EQ(Decode(strips).size(), 18u);
}

TEST(StripMesh, TwoAdjacentTrianglesBecomeOneStripOfFourVertices) {
  // The shared edge runs 1-2 in the first triangle and 2-1 in the second, so the strip 0 1 2 3
  // draws both with their winding kept. The flag value has no face bit, which puts them in the
  // smooth part 0.
  StoreMesh m({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}}, {{0, 1, 2}, {2, 1, 3}}, 1);
  CStripMesh strips;
  ASSERT_EQ(strips.BuildFromTriangles(&m.store), S_OK);
  EXPECT_EQ(PartLengths(strips, 0), std::vector<LONG>{4});
  EXPECT_TRUE(PartVertices(strips, 4).empty());
  EXPECT_EQ(strips.GetTriangleTotal(), 2);
  EXPECT_EQ(strips.GetVertexTotal(), 4);
  EXPECT_EQ(Decode(strips).size(), 2u);
}

namespace {

// A ribbon of `count` triangles along x between y = 0 and y = 1, stored
// beginning with triangle `first` and then in order.
StoreMesh* Ribbon(int count, int first) {
  std::vector<P> p;
  // Column i puts its bottom point at index 2i and its top point at 2i + 1, which the triangles
  // below rely on.
  for (int i = 0; i <= count / 2 + 1; ++i) p.push_back({float(i), 0, 0}), p.push_back({float(i), 1, 0});
  std::vector<std::array<int, 3>> tris;
  for (int i = 0; i < count; ++i) {
    const int b = 2 * (i / 2), t = b + 1;
    // Each cell is split from bottom right to top left. Cell 0 gives {0, 2, 1} and {1, 2, 3},
    // which share the edge between 1 and 2 in opposite directions.
    tris.push_back(i % 2 == 0 ? std::array<int, 3>{b, b + 2, t} : std::array<int, 3>{t, b + 2, t + 2});
  }
  // This moves one triangle to the front and shifts those before it back by one: with first = 4
  // the order becomes 4, 0, 1, 2, 3, 5 and so on.
  std::rotate(tris.begin(), tris.begin() + first, tris.begin() + first + 1);
  return new StoreMesh(p, tris, 1);
}

// Six triangles around the origin.
StoreMesh* Hexagon() {
  std::vector<P> p{{0, 0, 0}};
  // The rim points are a sixth of a turn apart, 1.0471976 being pi / 3 in radians.
  for (int k = 0; k < 6; ++k) p.push_back({std::cos(k * 1.0471976f), std::sin(k * 1.0471976f), 0});
  std::vector<std::array<int, 3>> tris;
  // The modulus closes the ring: for k = 5 the triangle is {0, 6, 1}.
  for (int k = 0; k < 6; ++k) tris.push_back({0, 1 + k, 1 + (k + 1) % 6});
  return new StoreMesh(p, tris, 1);
}

}  // namespace

// A strip keeps its first triangle's cyclic order, so on the ribbon only
// the triangles (top, bottom, top) start one forward, the others only
// backward: a walk from any other start turns off the ribbon after two.
TEST(StripMesh, StripsAreWalkedLongestFirstCappedAtAHundredThenFansThenTheRest) {
  const struct {
    // strips and fans are the lengths expected in parts 0 and 2, in vertices and in order, and
    // singles counts the triangles left for part 4.
    const char* name;
    StoreMesh* mesh;
    std::vector<LONG> strips, fans;
    size_t singles;
  } cases[] = {
      // 0 cannot start: 1 to 100, 101 to 200, 201 to 249, then 0 alone.
      {"ribbon of 250", Ribbon(250, 0), {102, 102, 51}, {}, 1},
      // From 4 the five back to 0 beat the two ahead; then 5 to 9.
      {"ribbon of 10 from its fifth", Ribbon(10, 4), {7, 7}, {}, 0},
      // No strip of four winds round one vertex: one fan of all six.
      {"hexagon", Hexagon(), {}, {8}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table holds plain pointers from new; each mesh is taken over here and freed at the end
    // of its turn.
    std::unique_ptr<StoreMesh> mesh(c.mesh);
    CStripMesh strips;
    ASSERT_EQ(strips.BuildFromTriangles(&mesh->store), S_OK);
    // A length is two more than its triangles. For the long ribbon 100 + 100 + 49 and one single
    // make 250, and the closed fan of 8 is the centre, six rim points and the first rim point
    // again.
    EXPECT_EQ(PartLengths(strips, 0), c.strips);
    EXPECT_EQ(PartLengths(strips, 2), c.fans);
    EXPECT_EQ(PartVertices(strips, 4).size(), 3 * c.singles);
    EXPECT_EQ(static_cast<size_t>(strips.GetTriangleTotal()), mesh->t.size());
    std::multiset<Face> expected;
    for (const CSurfaceTriangle* t : mesh->t)
      expected.insert(Normalised({P{t->p0->x, t->p0->y, t->p0->z}, P{t->p1->x, t->p1->y, t->p1->z},
                                  P{t->p2->x, t->p2->y, t->p2->z}}));
    EXPECT_EQ(Decode(strips), expected);
  }
}

TEST(StripMesh, PartsAreFilledAndReadWithTheirTotalsAndBadArgumentsAreRefused) {
  CStripMesh mesh;
  std::vector<StripVertex> v(10);
  for (int i = 0; i < 10; ++i) v[i] = StripVertex{float(i), 0, 0, 0, 0, 1};
  // Strips of 4 and 6 vertices use up the 10 vertices of part 0 and draw 2 + 4 = 6 triangles. The
  // 9 vertices of part 5 add 3 more.
  const LONG lengths[2] = {4, 6};
  ASSERT_EQ(mesh.SetVertices(v.data(), 0, 0, 10), S_OK);
  ASSERT_EQ(mesh.SetPrimitiveLengths(lengths, 0, 0, 2), S_OK);
  ASSERT_EQ(mesh.SetVertices(v.data(), 5, 0, 9), S_OK);
  ASSERT_EQ(mesh.SetPrimitiveLengths(lengths, 5, 0, 1), S_OK) << "triangle parts take one length and keep none";
  EXPECT_EQ(mesh.GetTriangleTotal(), 6 + 3);
  EXPECT_EQ(mesh.GetVertexTotal(), 19);
  LONG out[2] = {0, 0};
  EXPECT_EQ(mesh.GetPrimitiveLengths(out, 5, 0, 1), S_OK);
  EXPECT_EQ(out[0], 9) << "the triangle part's one length is its vertex count";
  EXPECT_EQ(mesh.GetPrimitiveLengths(out, 0, 1, 1), S_OK);
  EXPECT_EQ(out[0], 6);
  StripVertex back[3];
  // Reading three from index 7 ends exactly at the last of the ten vertices. The refused read from
  // index 8 below would need an eleventh.
  EXPECT_EQ(mesh.GetVertices(back, 0, 7, 3), S_OK);
  EXPECT_EQ(back[2].x, 9.0f);
  LONG count = 0;
  EXPECT_EQ(mesh.GetPartCount(&count), S_OK);
  EXPECT_EQ(count, 6);
  // The calls run while the table is being built and their results are stored, so by the time the
  // loop compares them all the refused calls have been made.
  struct Bad {
    const char* what;
    HRESULT hr;
  };
  const Bad bad[] = {
      {"lengths of a triangle part beyond one", mesh.SetPrimitiveLengths(lengths, 4, 0, 2)},
      {"a part beyond five", mesh.SetVertices(v.data(), 6, 0, 1)},
      {"a negative first", mesh.SetVertices(v.data(), 0, -1, 1)},
      {"a null source", mesh.SetPrimitiveLengths(nullptr, 1, 0, 1)},
      {"vertices beyond the part", mesh.GetVertices(back, 0, 8, 3)},
      {"a negative count", mesh.GetVertices(back, 0, 0, -1)},
      {"a null destination", mesh.GetPrimitiveLengths(nullptr, 0, 0, 1)},
      {"a null vertex count", mesh.GetPartInfo(0, &count, nullptr)},
      {"a part below 0", mesh.GetPartInfo(-1, &count, &count)},
  };
  for (const Bad& b : bad) EXPECT_EQ(b.hr, E_INVALIDARG) << b.what;
  EXPECT_EQ(mesh.GetTriangleTotal(), 9) << "refused calls change nothing";
  ClearRecordedError();

  CStripMesh copy, moved;
  // CopyFrom reports success as 1 and not as an HRESULT, so it must not be tested against S_OK.
  ASSERT_EQ(copy.CopyFrom(&mesh), 1);
  EXPECT_EQ(copy.GetTriangleTotal(), 9);
  EXPECT_EQ(copy.GetVertexTotal(), 19);
  EXPECT_EQ(Decode(copy), Decode(mesh));
  moved.MoveFrom(&copy);
  EXPECT_EQ(moved.GetTriangleTotal(), 9);
  // A move hands over the contents and leaves the source empty, with no triangles and no bytes,
  // where the copy before it left its source as it was.
  EXPECT_EQ(copy.GetTriangleTotal(), 0);
  EXPECT_EQ(copy.GetVertexBytes(), 0u);
  EXPECT_EQ(moved.GetVertexBytes(), 19u * 24);
  moved.Clear();
  EXPECT_EQ(moved.GetVertexBytes(), 0u);
  EXPECT_EQ(moved.GetTriangleTotal(), 0);
}

namespace {

// Strips of `length` vertices in part 0, `count` of them.
void FillStrips(CStripMesh& mesh, int count, LONG length) {
  // The positions are all equal because the drawing tests look at counts and calls, not at the
  // geometry.
  std::vector<StripVertex> v(static_cast<size_t>(count) * length, StripVertex{0, 0, 0, 0, 0, 1});
  std::vector<LONG> l(static_cast<size_t>(count), length);
  ASSERT_EQ(mesh.SetVertices(v.data(), 0, 0, static_cast<LONG>(v.size())), S_OK);
  ASSERT_EQ(mesh.SetPrimitiveLengths(l.data(), 0, 0, count), S_OK);
}

int Count(const FakeRenderDevice& d, const char* name) {
  int n = 0;
  for (const auto& c : d.calls) n += c.name == name;
  return n;
}

}  // namespace

TEST(StripMesh, DisplayListsHoldWholePrimitivesOfAtMost65536BytesAndAreCalledAfterwards) {
  CStripMesh mesh;
  FillStrips(mesh, 60, 100);  // 27 strips fit 2730 vertices
  auto* device = new FakeRenderDevice;
  CDynArray<ULONG> lists;
  ASSERT_EQ(mesh.Upload(device, &lists), S_OK);
  EXPECT_EQ(lists.GetSize(), 3);
  std::vector<double> batches;
  for (const auto& c : device->calls)
    if (c.name == "DrawTriangleStrips") batches.push_back(c.numbers[1]);
  // A batch holds 65536 / 24 = 2730 vertices. 27 strips of 100 make 2700 and a 28th would go over,
  // so 60 strips are split into 27, 27 and 6, one list each.
  EXPECT_EQ(batches, (std::vector<double>{27, 27, 6}));
  EXPECT_EQ(Count(*device, "CallDisplayList"), 3);
  device->calls.clear();
  // The array filled by the first upload serves as a cache: passing it again draws through the
  // existing lists without recording anything.
  ASSERT_EQ(mesh.Upload(device, &lists), S_OK);
  EXPECT_EQ(Count(*device, "BeginDisplayList"), 0) << "a filled array is only called";
  EXPECT_EQ(Count(*device, "CallDisplayList"), 3);
  EXPECT_EQ(Count(*device, "DrawTriangleStrips"), 0);
  device->Release();
}

TEST(StripMesh, APrimitiveLargerThanOneBatchDrawsDirectlyAndLeavesNoLists) {
  CStripMesh mesh;
  FillStrips(mesh, 30, 100);
  // 3000 vertices take 72000 bytes, more than one batch may hold, and a fan is not split. The
  // strips in part 0 come first, so lists already exist when the fan is reached.
  std::vector<StripVertex> fan(3000, StripVertex{0, 0, 0, 0, 0, 1});
  const LONG length = 3000;
  ASSERT_EQ(mesh.SetVertices(fan.data(), 2, 0, 3000), S_OK);
  ASSERT_EQ(mesh.SetPrimitiveLengths(&length, 2, 0, 1), S_OK);
  auto* device = new FakeRenderDevice;
  CDynArray<ULONG> lists;
  ASSERT_EQ(mesh.Upload(device, &lists), S_OK);
  EXPECT_EQ(lists.GetSize(), 0);
  EXPECT_EQ(Count(*device, "DeleteDisplayList"), Count(*device, "EndDisplayList")) << "lists made so far are deleted";
  // The fan goes out once and directly. The empty array tells the caller that there is nothing to
  // call or delete later.
  EXPECT_EQ(Count(*device, "DrawTriangleFans"), 1);
  EXPECT_EQ(device->calls.back().name, "EndScene");
  device->Release();
}

TEST(StripMesh, WithoutListSupportOrListsEveryPartIsDrawnInOneScene) {
  CStripMesh mesh;
  FillStrips(mesh, 3, 10);
  std::vector<StripVertex> tris(6, StripVertex{0, 0, 0, 0, 0, 1});
  ASSERT_EQ(mesh.SetVertices(tris.data(), 5, 0, 6), S_OK);
  for (bool supported : {false, true}) {
    auto* device = new FakeRenderDevice;
    device->caps.displayLists = supported;
    CDynArray<ULONG> lists;
    // The two rounds cover both ways to end up without lists: a device that does not support them
    // although an array is given, and a device that does although no array is given.
    ASSERT_EQ(mesh.Upload(device, supported ? nullptr : &lists), S_OK);
    EXPECT_EQ(device->Names(), (std::vector<std::string>{"SupportsDisplayLists", "BeginScene", "DrawTriangleStrips",
                                                         "DrawTriangles", "EndScene"}));
    device->Release();
  }
}

TEST(StripMesh, ADeviceFailureIsReturnedAndTheListsAreDropped) {
  CStripMesh mesh;
  // 40 strips need two batches, 27 and 13, so there is more than one list to make and drop.
  FillStrips(mesh, 40, 100);
  // The three names fail at different stages: while a list is being filled, when it is closed, and
  // when finished lists are called. The outcome for the caller must be the same in each.
  for (const char* failing : {"DrawTriangleStrips", "EndDisplayList", "CallDisplayList"}) {
    auto* device = new FakeRenderDevice;
    device->failing = failing;
    CDynArray<ULONG> lists;
    ClearRecordedError();
    EXPECT_EQ(mesh.Upload(device, &lists), E_FAIL) << failing;
    EXPECT_EQ(lists.GetSize(), 0) << failing;
    EXPECT_TRUE(device->lists.empty()) << failing << ": every list made was deleted";
    device->Release();
  }
  ClearRecordedError();
  EXPECT_EQ(mesh.Upload(nullptr, nullptr), E_INVALIDARG);
  ClearRecordedError();
}
