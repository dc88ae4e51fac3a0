// The streamed surface renderer on the recording device: the surface it
// draws is closed and encloses the right volume, batches, the one-slab
// delay, flat normals on the box, aborts, failures and the context; and
// the fast edge vertex generator against the plain one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/StreamedSurfaceRenderer.h"
#include "dataserver/render3d/isosurface/tests/SampleVolume.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/RecordingProgress.h"

using yrel::testing::FakeRenderDevice;
using yrel::testing::SampleVolume;
using yrel::testing::ThresholdSettings;

namespace {

constexpr double kSpherePi = 3.14159265358979323846;


// Random samples that never equal the threshold 127 (fraction 0.5).
std::vector<int> RandomVolume(int nx, int ny, int nz, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(0, 254);
  std::vector<int> v(static_cast<size_t>(nx) * ny * nz);
  // Draws run from 0 to 254 and those from 127 up are shifted by one: 126 stays 126, 127 becomes
  // 128, 254 becomes 255. That leaves 127 out and keeps the other values equally likely.
  for (int& s : v) {
    s = value(random);
    if (s >= 127) ++s;
  }
  return v;
}

using Point = std::tuple<float, float, float>;

// The two vectors run in parallel, one entry per triangle; the nine floats are the normals of its
// three corners in order. Points are compared exactly, so a shared vertex matches just when it was
// sent with equal coordinates each time.
struct Drawn {
  std::vector<std::array<Point, 3>> triangles;
  std::vector<std::array<float, 9>> normals;
};

Drawn Triangles(const FakeRenderDevice& device) {
  Drawn d;
  const std::vector<FLOAT>& f = device.triangleVertices;
  // A triangle takes 18 floats, three vertices of position and normal with six each. With 36
  // floats t takes the values 0 and 18; an incomplete tail would be left out.
  for (size_t t = 0; t + 18 <= f.size(); t += 18) {
    std::array<Point, 3> tri;
    std::array<float, 9> n;
    for (int k = 0; k < 3; ++k) {
      const FLOAT* v = &f[t + 6 * k];
      tri[k] = Point{v[0], v[1], v[2]};
      n[3 * k] = v[3], n[3 * k + 1] = v[4], n[3 * k + 2] = v[5];
    }
    d.triangles.push_back(tri);
    d.normals.push_back(n);
  }
  return d;
}

// Every directed edge once and its reverse once; the enclosed volume.
bool Closed(const Drawn& d, double* volume) {
  std::map<std::pair<Point, Point>, int> edges;
  double v = 0;
  for (const auto& t : d.triangles) {
    // Direction matters here: two neighbours with consistent winding run through their common edge
    // in opposite directions and so fill two different keys. A count of 2 means a doubled triangle
    // or a flipped neighbour.
    for (int e = 0; e < 3; ++e) ++edges[{t[e], t[(e + 1) % 3]}];
    const auto [ax, ay, az] = t[0];
    const auto [bx, by, bz] = t[1];
    const auto [cx, cy, cz] = t[2];
    // This is a sixth of a . (b x c), the signed volume of the tetrahedron from the origin to the
    // triangle. The sum is the enclosed volume when the surface is closed, and it is positive when
    // the winding faces outwards.
    v += (double(ax) * (double(by) * cz - double(bz) * cy) + double(ay) * (double(bz) * cx - double(bx) * cz) +
          double(az) * (double(bx) * cy - double(by) * cx)) /
         6.0;
  }
  // The volume is stored before the edges are judged, so the caller gets it even when the result
  // is false. A drawing without triangles has no edges and returns true with volume 0.
  if (volume) *volume = v;
  for (const auto& [edge, count] : edges) {
    if (count != 1) return false;
    const auto reverse = edges.find({edge.second, edge.first});
    if (reverse == edges.end() || reverse->second != 1) return false;
  }
  return true;
}

int Calls(const FakeRenderDevice& device, const char* name) {
  int n = 0;
  for (const auto& c : device.calls) n += c.name == name;
  return n;
}

// gtest builds a new fixture for each test, so every test starts with an empty recording and a
// renderer that has drawn nothing.
class StreamedSurface : public ::testing::Test {
 protected:
  void SetUp() override { ClearRecordedError(); }
  void TearDown() override {
    // This gives up the reference from new. The renderer is destroyed after TearDown and may still
    // hold the device, so the device can outlive this call.
    device->Release();
    ClearRecordedError();
  }
  // The threshold is a fraction of the sample range, and 0.5 means 127 for bytes. Recordings add
  // up over several calls on the same device.
  HRESULT Render(IUnknown* image, double threshold, IUnknown* progress = nullptr) {
    return renderer.RenderChannel(device, image, progress, 0, ThresholdSettings(threshold));
  }
  FakeRenderDevice* device = new FakeRenderDevice;
  CStreamedSurfaceRenderer renderer;
};

}  // namespace

TEST_F(StreamedSurface, RandomVolumesGiveClosedSurfacesInBothByteSizes) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    for (int bits : {8, 16}) {
      SampleVolume volume;
      std::vector<int> samples = RandomVolume(7, 6, 5, seed);
      // Scaling by 16 keeps each sample on its side of the threshold: 126 becomes 2016, below
      // 2047, and 128 becomes 2048, above it. The largest, 255, becomes 4080 and still fits twelve
      // bits.
      if (bits == 16)
        for (int& s : samples) s *= 16;  // threshold 0.5 x 4095 = 2047: never met
      ASSERT_TRUE(volume.Build(7, 6, 5, bits, samples));
      // Without this the device would still hold the previous round's triangles, and edges of two
      // surfaces would be counted together.
      device->triangleVertices.clear();
      ASSERT_EQ(Render(volume.Image(), 0.5), S_OK);
      const Drawn d = Triangles(*device);
      double enclosed = 0;
      EXPECT_GT(d.triangles.size(), 20u);
      EXPECT_TRUE(Closed(d, &enclosed)) << "seed " << seed << " bits " << bits;
      EXPECT_GT(enclosed, 0.0) << "triangles face outwards";
      // The working objects last for one channel: once the call has returned, the mesh is empty
      // and the generator and collector are gone.
      EXPECT_EQ(renderer.GetMesh().GetVertexCount(), 0u) << "reset frees every record";
      EXPECT_EQ(renderer.GetGenerator(), nullptr);
      EXPECT_EQ(renderer.GetCollector(), nullptr);
    }
  }
}

TEST_F(StreamedSurface, ASpheresEnclosedVolumeApproachesTheTrueOne) {
  const int n = 32;
  // The centre 15.5 is the middle of the sample positions 0 to 31, which leaves room around the
  // radius of 10.
  const double r = 10, c = 15.5;
  std::vector<int> samples(n * n * n);
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
        // The samples fall by 40 per voxel across the surface: 9 voxels from the centre gives
        // 167.5, rounded to 168, and 11 gives 88. The value at the radius is 127.5, so the level
        // 127 lies about 0.0125 voxel further out, far inside the 2 % allowed.
        samples[(z * n + y) * n + x] = static_cast<int>(std::lround(std::clamp(127.5 + 40 * (r - d), 0.0, 255.0)));
      }
  SampleVolume volume;
  ASSERT_TRUE(volume.Build(n, n, n, 8, samples));
  ASSERT_EQ(Render(volume.Image(), 0.5), S_OK);
  const Drawn d = Triangles(*device);
  double enclosed = 0;
  EXPECT_TRUE(Closed(d, &enclosed));
  const double truth = 4.0 / 3.0 * kSpherePi * std::pow(r, 3);
  EXPECT_NEAR(enclosed / truth, 1.0, 0.02);
  // Smooth normals point outwards from the centre.
  int outward = 0;
  // The voxels have size 1, so positions and sample indices share one scale and c is the centre
  // for both. The first corner of each triangle is tested, and the comparison adds 1 when its
  // normal points away from the centre.
  for (size_t t = 0; t < d.triangles.size(); ++t) {
    const auto [x, y, z] = d.triangles[t][0];
    const float* nn = d.normals[t].data();
    outward += (x - c) * nn[0] + (y - c) * nn[1] + (z - c) * nn[2] > 0;
  }
  EXPECT_EQ(outward, static_cast<int>(d.triangles.size()));
}

// A slab's triangles go out after the next slab, in batches of 900
// vertices: every batch but a slab's last is full.
TEST_F(StreamedSurface, SlabsAreDrawnOneLateInFullBatchesAndPresentedOncePerSlab) {
  SampleVolume volume;
  const int nx = 40, ny = 40, nz = 5;
  ASSERT_TRUE(volume.Build(nx, ny, nz, 8, RandomVolume(nx, ny, nz, 9)));
  ASSERT_EQ(Render(volume.Image(), 0.5), S_OK);
  EXPECT_EQ(Calls(*device, "Present"), nz) << "the first slice's cap and every slab";
  ASSERT_EQ(device->calls.front().name, "Present") << "nothing is drawn before the next slab";
  // The draws are grouped by the Present calls between them. The list starts with one empty group
  // for draws before the first Present, and each Present opens a new group.
  std::vector<std::vector<double>> slabs(1);
  for (const auto& call : device->calls) {
    if (call.name == "Present") slabs.emplace_back();
    if (call.name == "DrawTriangles") slabs.back().push_back(call.numbers.at(0));
  }
  EXPECT_FALSE(slabs.back().empty()) << "the last slab is drawn after the last present";
  int full = 0;
  for (const auto& batches : slabs)
    for (size_t i = 0; i < batches.size(); ++i) {
      EXPECT_LE(batches[i], 900);
      EXPECT_EQ(static_cast<int>(batches[i]) % 3, 0);
      if (i + 1 < batches.size()) {
        EXPECT_EQ(batches[i], 900);
      }
      full += batches[i] == 900;
    }
  // Without this the checks above would also pass if no slab ever filled a batch.
  EXPECT_GT(full, 3);
  EXPECT_TRUE(Closed(Triangles(*device), nullptr));
}

TEST_F(StreamedSurface, AChannelWithoutCrossingsDrawsNothingButPresentsEverySlab) {
  SampleVolume volume;
  // All 6 x 5 x 4 = 120 samples lie below the threshold, so not even the faces of the volume give
  // triangles. Progress on the screen does not depend on there being something to draw.
  ASSERT_TRUE(volume.Build(6, 5, 4, 8, std::vector<int>(120, 20)));
  ASSERT_EQ(Render(volume.Image(), 0.5), S_OK);
  EXPECT_EQ(Calls(*device, "DrawTriangles"), 0);
  EXPECT_EQ(Calls(*device, "Present"), 4);
}

TEST_F(StreamedSurface, TheBoxOfAFullVolumeGetsFlatOutwardAxisNormals) {
  SampleVolume volume;
  ASSERT_TRUE(volume.Build(3, 3, 3, 8, std::vector<int>(27, 200)));
  ASSERT_EQ(Render(volume.Image(), 0.5), S_OK);
  const Drawn d = Triangles(*device);
  // With every sample above the threshold the surface is the box itself. A face of 3 x 3 samples
  // has 2 x 2 cells of two triangles, so six faces give 6 x 8 = 48.
  ASSERT_EQ(d.triangles.size(), 6u * 8u);
  for (size_t t = 0; t < d.triangles.size(); ++t) {
    const float* n = d.normals[t].data();
    for (int k = 1; k < 3; ++k)
      for (int i = 0; i < 3; ++i) EXPECT_EQ(n[3 * k + i], n[i]);
    EXPECT_EQ(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0f);
    float centre[3] = {0, 0, 0};
    for (const auto& p : d.triangles[t]) centre[0] += std::get<0>(p), centre[1] += std::get<1>(p), centre[2] += std::get<2>(p);
    // The box is centred on (1, 1, 1). A triangle in the plane x = 2 with normal (1, 0, 0) gives
    // (2 - 1) x 1 = 1, and the opposite normal would give -1.
    EXPECT_GT((centre[0] / 3 - 1) * n[0] + (centre[1] / 3 - 1) * n[1] + (centre[2] / 3 - 1) * n[2], 0.5f);
  }
}

TEST(StreamedSurfaceTriangles, FaceBitsChooseTheNormalAndEdgesOfTheBoxTheLargestAxis) {
  CSurfaceVertex v[3] = {};
  CSurfaceTriangle t{&v[0], &v[1], &v[2]};
  CStreamedSurfaceRenderer::OutputTriangle out;
  // In the plane x = 5, facing -x by its winding, sums pointing elsewhere.
  v[0].x = v[1].x = v[2].x = 5;
  v[1].y = 1, v[2].z = 1;
  for (CSurfaceVertex& p : v) p.nx = 0.3f, p.ny = 0.7f, p.nz = -2;
  // first holds the face bits of v[0], others those of v[1] and v[2], and n is the normal expected
  // at all three corners.
  struct Case {
    DWORD first, others;
    float n[3];
  };
  const Case cases[] = {
      {0x20, 0x20, {1, 0, 0}},        // x-maximum face whatever the sums
      {0x10, 0x10, {-1, 0, 0}},       // x-minimum
      {0x200, 0x20, {0, 0, 1}},       // the first vertex's face counts
      {0x50, 0x10, {1, 0, 0}},        // an edge of the box: the face normal's axis
      {0x50, 0x0, {0.3f, 0.7f, -2}},  // not all on faces: the sums
  };
  for (const Case& c : cases) {
    // The low bit is set as well, so the choice of normal has to look at the face bits and not at
    // the whole value.
    v[0].flags = c.first | 1;
    v[1].flags = v[2].flags = c.others | 1;
    CStreamedSurfaceRenderer::ConvertTriangle(out, t);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(out.v[k][0], v[k].x);
      EXPECT_EQ(out.v[k][1], v[k].y);
      // An output vertex holds its position in floats 0 to 2 and its normal in floats 3 to 5.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(out.v[k][3 + i], c.n[i]) << std::hex << c.first << " " << k << " " << i;
    }
  }
  // |nx| = |ny| > |nz| on an edge of the box: no normal.
  v[0] = CSurfaceVertex{}, v[1] = CSurfaceVertex{}, v[2] = CSurfaceVertex{};
  // The corners (0, 0, 0), (1, -1, 0) and (0, 0, 1) give the cross product (-1, -1, 0). x and y
  // tie, so no axis is the largest and the normal stays zero.
  v[1].x = 1, v[1].y = -1, v[2].z = 1;
  for (CSurfaceVertex& p : v) p.flags = 0x50;
  CStreamedSurfaceRenderer::ConvertTriangle(out, t);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out.v[0][3 + i], 0.0f);
}

TEST_F(StreamedSurface, AnAbortWhileASlabIsSentStopsAfterTheBatch) {
  SampleVolume volume;
  const int nx = 40, ny = 40, nz = 5;
  ASSERT_TRUE(volume.Build(nx, ny, nz, 8, RandomVolume(nx, ny, nz, 5)));
  auto* progress = yrel::testing::MakeRecordingProgress();
  // Forty rows of samples have 39 lines of cells between them, so two slabs make 78 reports.
  progress->abortAfter = 2 * (ny - 1);  // reached by the last line of the second slab
  EXPECT_EQ(Render(volume.Image(), 0.5, progress->GetUnknown()), E_ABORT);
  progress->Release();
  std::vector<double> afterPresent;
  for (const auto& call : device->calls) {
    // Clearing at each Present leaves just the draws that follow the last one, which is where the
    // abort takes effect.
    if (call.name == "Present") afterPresent.clear();
    if (call.name == "DrawTriangles") afterPresent.push_back(call.numbers.at(0));
  }
  EXPECT_EQ(Calls(*device, "Present"), 2);
  EXPECT_EQ(afterPresent, std::vector<double>{900}) << "one batch of the first slab, then the abort";
  EXPECT_EQ(renderer.GetMesh().GetVertexCount(), 0u);
  EXPECT_EQ(renderer.GetMesh().GetTriangleCount(), 0u);
}

TEST_F(StreamedSurface, AFailedDrawEndsTheChannelWithItsErrorAndFreesEverything) {
  SampleVolume volume;
  ASSERT_TRUE(volume.Build(8, 8, 6, 8, RandomVolume(8, 8, 6, 2)));
  device->failing = "DrawTriangles";
  device->failure = E_OUTOFMEMORY;
  EXPECT_EQ(Render(volume.Image(), 0.5), E_OUTOFMEMORY);
  // The failed draw is itself recorded, so a count of 1 means that no batch was tried after it.
  EXPECT_EQ(Calls(*device, "DrawTriangles"), 1);
  EXPECT_EQ(renderer.GetMesh().GetVertexCount(), 0u);
  EXPECT_EQ(renderer.GetMesh().GetTriangleCount(), 0u);
  EXPECT_EQ(renderer.GetCollector(), nullptr);
  // The next channel draws again.
  device->failing.clear();
  ClearRecordedError();
  EXPECT_EQ(Render(volume.Image(), 0.5), S_OK);
  EXPECT_TRUE(Closed(Triangles(*device), nullptr));
}

TEST_F(StreamedSurface, TheNextChannelReleasesTheContextHeldBefore) {
  SampleVolume volume;
  ASSERT_TRUE(volume.Build(4, 4, 4, 8, RandomVolume(4, 4, 4, 3)));
  // Release returns the count that remains, so a matched AddRef and Release reads the number of
  // references without changing it.
  auto references = [](IRenderDevice* o) {
    o->AddRef();
    return o->Release();
  };
  const ULONG alone = references(device);
  ASSERT_EQ(Render(volume.Image(), 0.5), S_OK);
  EXPECT_EQ(references(device), alone + 1) << "held while the renderer lives";
  auto* second = new FakeRenderDevice;
  ASSERT_EQ(renderer.RenderChannel(second, volume.Image(), nullptr, 0, ThresholdSettings(0.5)), S_OK);
  EXPECT_EQ(references(device), alone);
  // The second device has its creator's reference and the renderer's, while the first is back to
  // its creator's alone.
  EXPECT_EQ(references(second), references(device) + 1);
  EXPECT_GT(Calls(*second, "DrawTriangles"), 0);
  second->Release();
}

TEST(EdgeVertexGeneratorFast, AgreesWithThePlainOneWithinRoundingOnRandomRows) {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> value(0, 4095);
  for (int bits : {8, 16}) {
    CMeshStore plainStore, fastStore;
    ASSERT_EQ(plainStore.SetVertexRing(1), S_OK);
    ASSERT_EQ(fastStore.SetVertexRing(1), S_OK);
    CEdgeVertexGeneratorPlain plain;
    CEdgeVertexGeneratorFast fast;
    // The first three arguments differ, so mixing up two axes would shift the positions by more
    // than the tolerances.
    ASSERT_EQ(plain.Init(0.7f, 1.3f, 2.1f, 0.37, bits == 8 ? 1 : 2, &plainStore), S_OK);
    ASSERT_EQ(fast.Init(0.7f, 1.3f, 2.1f, 0.37, bits == 8 ? 1 : 2, &fastStore), S_OK);
    // 97 is 6 x 16 + 1, so a row handled in blocks of 2, 4, 8 or 16 leaves a remainder that must
    // also come out right.
    const int n = 97;
    std::vector<BYTE> b0(n), b1(n);
    std::vector<WORD> w0(n), w1(n);
    for (int i = 0; i < n; ++i) {
      w0[i] = static_cast<WORD>(value(random)), w1[i] = static_cast<WORD>(value(random));
      // The shift maps twelve bits to eight, 4095 to 255. The byte rows are filled before w0[3] is
      // overwritten below, so that large value concerns the word rows alone.
      b0[i] = static_cast<BYTE>(w0[i] >> 4), b1[i] = static_cast<BYTE>(w1[i] >> 4);
    }
    w0[3] = 65535;  // above twelve bits: counted as 4095
    const void* s0 = bits == 8 ? static_cast<const void*>(b0.data()) : w0.data();
    const void* s1 = bits == 8 ? static_cast<const void*>(b1.data()) : w1.data();
    std::vector<CSurfaceVertex*> ps(n, nullptr), fs(n, nullptr);
    std::vector<BYTE> pc0(n), pc1(n), fc0(n), fc1(n);
    ASSERT_EQ(plain.CrossingsAlongX(ps.data(), pc0.data(), s0, n, 1, 3.0f, 4.0f, 5.0f), S_OK);
    ASSERT_EQ(fast.CrossingsAlongX(fs.data(), fc0.data(), s0, n, 1, 3.0f, 4.0f, 5.0f), S_OK);
    // The class bytes must match exactly, unlike the positions. They are also inputs to the Y and
    // Z calls further down, so the X pass over both rows has to come first.
    ASSERT_EQ(pc0, fc0);
    plain.CrossingsAlongX(ps.data(), pc1.data(), s1, n, 1, 3.0f, 4.0f, 5.0f);
    // A null slot is how the test reads that a place has no crossing. Pointers left from the row
    // before would pass for new vertices.
    std::fill(ps.begin(), ps.end(), nullptr);
    std::fill(fs.begin(), fs.end(), nullptr);
    ASSERT_EQ(fast.CrossingsAlongX(fs.data(), fc1.data(), s1, n, 1, 3.0f, 4.0f, 5.0f), S_OK);
    ASSERT_EQ(plain.CrossingsAlongX(ps.data(), pc1.data(), s1, n, 1, 3.0f, 4.0f, 5.0f), S_OK);
    int made = 0;
    for (int i = 0; i < n; ++i) {
      // Both generators must find crossings at the same places; rounding is tolerated in the
      // position of a vertex but not in whether it exists.
      ASSERT_EQ(ps[i] == nullptr, fs[i] == nullptr) << i;
      if (!ps[i]) continue;
      ++made;
      EXPECT_NEAR(fs[i]->x, ps[i]->x, 1e-4) << bits << " " << i;
      EXPECT_EQ(fs[i]->flags, 1u);
      EXPECT_TRUE(fs[i]->nx == 0 && fs[i]->ny == 0 && fs[i]->nz == 0);
    }
    EXPECT_GT(made, 10);
    for (int axis = 1; axis <= 2; ++axis) {
      std::fill(ps.begin(), ps.end(), nullptr);
      std::fill(fs.begin(), fs.end(), nullptr);
      if (axis == 1) {
        ASSERT_EQ(plain.CrossingsAlongY(ps.data(), s0, s1, pc0.data(), pc1.data(), n, 1, 3.0f, 4.0f, 5.0f), S_OK);
        ASSERT_EQ(fast.CrossingsAlongY(fs.data(), s0, s1, fc0.data(), fc1.data(), n, 1, 3.0f, 4.0f, 5.0f), S_OK);
      } else {
        ASSERT_EQ(plain.CrossingsAlongZ(ps.data(), s0, s1, pc0.data(), pc1.data(), n, 1, 3.0f, 4.0f, 5.0f), S_OK);
        ASSERT_EQ(fast.CrossingsAlongZ(fs.data(), s0, s1, fc0.data(), fc1.data(), n, 1, 3.0f, 4.0f, 5.0f), S_OK);
      }
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(ps[i] == nullptr, fs[i] == nullptr) << i;
        if (!ps[i]) continue;
        // x runs along the whole row and grows far larger than y and z, which stay within one cell
        // of the row. Floats are coarser there, so its tolerance is wider.
        EXPECT_NEAR(fs[i]->x, ps[i]->x, 1e-4);
        EXPECT_NEAR(fs[i]->y, ps[i]->y, 1e-5);
        EXPECT_NEAR(fs[i]->z, ps[i]->z, 1e-5);
        EXPECT_EQ(fs[i]->flags, ps[i]->flags) << "face bits at the ends";
      }
    }
  }
}

TEST(EdgeVertexGeneratorFast, EmptyRowsReturnAtOnceAndShortOrUnconfiguredOnesAreRefused) {
  CEdgeVertexGeneratorFast fast;
  CSurfaceVertex* slots[2] = {};
  BYTE classes[2] = {};
  const BYTE samples[2] = {0, 200};
  // No store has been set yet, and still an empty row succeeds: the count is looked at before the
  // configuration.
  EXPECT_EQ(fast.CrossingsAlongY(slots, samples, samples, classes, classes, 0, 1, 0, 0, 0), S_OK);
  EXPECT_EQ(fast.CrossingsAlongX(slots, classes, samples, 2, 1, 0, 0, 0), E_UNEXPECTED) << "no store";
  CMeshStore store;
  ASSERT_EQ(store.SetVertexRing(1), S_OK);
  ASSERT_EQ(fast.Init(1, 1, 1, 0.5, 1, &store), S_OK);
  // A crossing along x lies between two neighbouring samples, so a row of one cannot be processed.
  EXPECT_EQ(fast.CrossingsAlongX(slots, classes, samples, 1, 1, 0, 0, 0), E_UNEXPECTED);
  CEdgeVertexGeneratorPlain plain;
  for (int type : {1, 2}) {
    ASSERT_EQ(plain.Init(1, 1, 1, 0.5, type, &store), S_OK);
    ASSERT_EQ(fast.Init(1, 1, 1, 0.5, type, &store), S_OK);
    // The generators agree on a short row of bytes but not of words, where the plain one answers
    // E_INVALIDARG and the fast one E_UNEXPECTED.
    EXPECT_EQ(plain.CrossingsAlongX(slots, classes, samples, 1, 1, 0, 0, 0), type == 1 ? E_UNEXPECTED : E_INVALIDARG);
    EXPECT_EQ(fast.CrossingsAlongX(slots, classes, samples, 1, 1, 0, 0, 0), E_UNEXPECTED);
  }
  // The loop left the generator set up for words, so it is configured for bytes again before the
  // byte row is read.
  ASSERT_EQ(fast.Init(1, 1, 1, 0.5, 1, &store), S_OK);
  ClearRecordedError();
  ASSERT_EQ(fast.CrossingsAlongX(slots, classes, samples, 2, 1, 0, 0, 0), S_OK);
  ASSERT_NE(slots[0], nullptr);
  // Between the samples 0 and 200 the level 127 is reached at 127 / 200 = 0.635 of the step, here
  // of length 1 from origin 0.
  EXPECT_FLOAT_EQ(slots[0]->x, 127.0f / 200.0f);
}
