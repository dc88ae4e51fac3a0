// The surface set: one thinned mesh per channel of a recording read through
// the real image data bridge, surfaces loaded in chunks from an outside
// object, copies, the queries of a render window's mesh interface, and
// drawing through a recording device with display lists on their thread.
#include <gtest/gtest.h>

#include <thread>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "dataserver/render3d/testing/FakeMemoryStatus.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/FakeSurfaceSource.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::FakeRenderDevice;
using yrel::testing::g_fakePhysicalMemory;
using yrel::testing::ReportFakePhysicalMemory;
using yrel::testing::FakeSurfaceSource;
using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

namespace {

// Every call resets and returns the same static object, so two results are one object and a later
// call wipes what was set through an earlier reference. A test that changes more settings must do
// so after its last call here and hand on that reference.
CRenderPropertyData& Settings(LONG target) {
  static CRenderPropertyData settings;
  settings.Reset();
  for (int c = 0; c < 2; ++c) settings.SetLowerThreshold(c, 0.5);
  settings.SetSurfaceDetailLimit(target);
  return settings;
}

int Count(const FakeRenderDevice& d, const char* name) {
  int n = 0;
  for (const auto& c : d.calls) n += c.name == name;
  return n;
}

// The caller owns the one reference it gets and gives it back with Release. Record i of kind 0
// holds the value i, so component k of vertex v reads 6 * v + k and a test can tell from a value
// which vertex it came from.
FakeSurfaceSource* Source(int objects, LONG vertices, LONG lengths) {
  auto* source = new FakeSurfaceSource;
  source->surfaces.resize(static_cast<size_t>(objects));
  for (auto& s : source->surfaces) {
    for (LONG i = 0; i < vertices * 6; ++i) s.kinds[0].records.push_back(static_cast<FLOAT>(i));
    // Whole-number division: the strips cover all vertices only when lengths divides vertices, as
    // 2500 / 1250 = 2 or 30 / 10 = 3, and lengths must not be 0.
    s.kinds[0].values.assign(static_cast<size_t>(lengths), vertices / lengths);
    // Kind 5 gets 36 floats, which is six vertices of six floats, and no lengths.
    for (int i = 0; i < 6 * 6; ++i) s.kinds[5].records.push_back(1.0f);
  }
  return source;
}

}  // namespace

// Two balls of different radius, one per channel.
class SurfaceSetTest : public ::testing::Test {
 protected:
  // googletest makes a new fixture for each test, so no test sees another's phantom; a failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    PhantomChannel big, small;
    big.radius = 0.35, big.soft = 3.0;
    small.radius = 0.2, small.soft = 3.0;
    ASSERT_TRUE(phantom.Build(32, 30, 28, {big, small}, 2e-7, 2e-7, 5e-7));
  }
  IUnknown* Image() const { return phantom.Image(); }
  VolumePhantom phantom;
};

TEST_F(SurfaceSetTest, EveryChannelBecomesAThinnedMeshWithThePhysicalExtents) {
  // Declared before the set that is given its address, so it is destroyed after the set.
  CSharedLock lock;
  CSurfaceSet set;
  set.SetLock(&lock);
  ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(600)), S_OK);
  LONG meshes = 0, parts = 0;
  ASSERT_EQ(set.GetMeshCount(&meshes), S_OK);
  EXPECT_EQ(meshes, 2);
  EXPECT_EQ(set.GetPartCount(1, &parts), S_OK);
  EXPECT_EQ(parts, 6);
  // An extent runs from the first sample to the last, one spacing fewer than there are samples: 32
  // samples at 2e-7 give 31 * 2e-7 = 6.2e-6.
  EXPECT_NEAR(set.GetExtents()[0], 31 * 2e-7, 1e-15);
  EXPECT_NEAR(set.GetExtents()[2], 27 * 5e-7, 1e-15);
  EXPECT_EQ(set.IsUncalibrated(), 0);
  auto* device = new FakeRenderDevice;
  ASSERT_EQ(set.Draw(device, Settings(600)), S_OK);
  const LONG triangles = set.GetDrawCount(CSurfaceSet::kTrianglesDrawn);
  EXPECT_GT(triangles, 400);
  // The detail limit holds for each mesh by itself, so two channels at 600 may draw up to 1200
  // triangles together.
  EXPECT_LE(triangles, 2 * 600);
  EXPECT_EQ(lock.GetShareCount(), 0);
  device->Release();
}

TEST_F(SurfaceSetTest, TheQueriesAnswerForEachMeshAndRefuseIndicesOutsideTheSet) {
  CSurfaceSet set;
  LONG count = -1, primitives = 0, vertices = 0;
  EXPECT_EQ(set.GetMeshCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // An empty set answers a part count for mesh 0 with S_OK and zero, while the part details of the
  // same mesh are refused.
  EXPECT_EQ(set.GetPartCount(0, &count), S_OK);
  EXPECT_EQ(count, 0) << "no meshes: no parts";
  EXPECT_EQ(set.GetPartInfo(0, 0, &primitives, &vertices), E_INVALIDARG);
  ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(300)), S_OK);
  ASSERT_EQ(set.GetPartInfo(0, 0, &primitives, &vertices), S_OK);
  std::vector<StripVertex> v(static_cast<size_t>(vertices));
  std::vector<LONG> l(static_cast<size_t>(primitives));
  // A part may hold no vertices or no primitives; the reads are then left out, since an empty
  // vector need not have a buffer to pass.
  if (vertices) EXPECT_EQ(set.GetVertices(v.data(), 0, 0, 0, vertices), S_OK);
  if (primitives) EXPECT_EQ(set.GetPrimitiveLengths(l.data(), 0, 0, 0, primitives), S_OK);
  StripVertex one;
  struct Bad {
    const char* what;
    HRESULT hr;
  };
  // The calls run while the array is filled, so the results are all in before the loop compares
  // them. Two channels make two meshes, hence index 2 is the first one outside.
  const Bad bad[] = {
      {"mesh index at the count", set.GetPartInfo(2, 0, &primitives, &vertices)},
      {"mesh index beyond", set.GetVertices(&one, 7, 0, 0, 1)},
      {"negative mesh", set.GetPartCount(-1, &count)},
      {"null count", set.GetMeshCount(nullptr)},
      {"negative first", set.GetPrimitiveLengths(l.data(), 0, 0, -1, 1)},
      {"part beyond five", set.GetPartInfo(0, 6, &primitives, &vertices)},
  };
  for (const Bad& b : bad) EXPECT_EQ(b.hr, E_INVALIDARG) << b.what;
  ClearRecordedError();
}

TEST_F(SurfaceSetTest, SurfacesAreLoadedInChunksOfAThousandUnderTheSourcesSharedHold) {
  FakeSurfaceSource* source = Source(2, 2500, 1250);  // strips of two vertices
  source->offersLock = true;
  CSurfaceSet set;
  ASSERT_EQ(set.LoadFromSource(static_cast<ISurfaceMeshData*>(source), Image()), S_OK);
  // One hold spans the whole load, over both objects and all their chunks.
  EXPECT_EQ(source->sharedTaken, 1);
  EXPECT_EQ(source->sharedHolds, 0) << "the hold is given back";
  std::vector<LONG> chunks;
  for (const auto& c : source->copies)
    if (c.member == "CopyRecords" && c.kind == 0) chunks.push_back(c.count);
  // Chunking starts afresh for each object: 2500 vertices go as 1000, 1000 and 500, and the
  // remainder is not filled up from the next object.
  EXPECT_EQ(chunks, (std::vector<LONG>{1000, 1000, 500, 1000, 1000, 500}));
  // Each read names the bytes of its own chunk: 24 a vertex, 4 a length.
  std::vector<LONG> recordBytes, lengthBytes;
  // Kind 5 is left out here. Any copy of kind 0 that is not of records lands in the length list,
  // so the exact comparison below also rules out other reads.
  for (const auto& c : source->copies)
    if (c.kind == 0) (c.member == "CopyRecords" ? recordBytes : lengthBytes).push_back(c.bytes);
  EXPECT_EQ(recordBytes, (std::vector<LONG>{24000, 24000, 12000, 24000, 24000, 12000}));
  // The 1250 lengths take two chunks, 1000 and 250, thus 4000 and 1000 bytes for each object.
  EXPECT_EQ(lengthBytes, (std::vector<LONG>{4000, 1000, 4000, 1000}));
  LONG meshes = 0, primitives = 0, vertices = 0;
  ASSERT_EQ(set.GetMeshCount(&meshes), S_OK);
  EXPECT_EQ(meshes, 2);
  ASSERT_EQ(set.GetPartInfo(1, 0, &primitives, &vertices), S_OK);
  EXPECT_EQ(primitives, 1250);
  EXPECT_EQ(vertices, 2500);
  StripVertex last;
  ASSERT_EQ(set.GetVertices(&last, 1, 0, 2499, 1), S_OK);
  // The last component of the last vertex is 2499 * 6 + 5 = 14999, which a float holds exactly. It
  // arrives in the third chunk, so a chunk written at a wrong offset would show here.
  EXPECT_EQ(last.nz, 2499.0f * 6 + 5);
  ASSERT_EQ(set.GetPartInfo(1, 5, &primitives, &vertices), S_OK);
  EXPECT_EQ(vertices, 6);
  // Parts 0 to 3 count their vertices less two per primitive; part 5 a third.
  auto* device = new FakeRenderDevice;
  ASSERT_EQ(set.Draw(device, Settings(0)), S_OK);
  // For each object, strips of two vertices give 2500 - 2 * 1250 = 0 triangles and the six loose
  // vertices give 6 / 3 = 2, so the total is 4.
  EXPECT_EQ(set.GetDrawCount(CSurfaceSet::kTrianglesDrawn), 2 * (2500 - 2 * 1250 + 2));
  EXPECT_EQ(set.GetDrawCount(CSurfaceSet::kVerticesDrawn), 2 * (2500 + 6));
  EXPECT_EQ(set.GetDrawCount(7), 0);
  device->Release();
  source->Release();
}

TEST_F(SurfaceSetTest, AFailingSourceOrOneWithoutSurfacesLeavesNoMeshes) {
  struct Case {
    const char* failing;
    int objects;
    HRESULT expected;
  };
  for (const Case& c : {Case{"CopyRecords", 1, E_FAIL}, Case{"CopyValues", 1, E_FAIL}, Case{"GetArrayInfo", 1, E_FAIL},
                        Case{"", 0, S_OK}}) {
    FakeSurfaceSource* source = Source(c.objects, 30, 10);
    source->failing = c.failing;
    CSurfaceSet set;
    // The set starts with two meshes, so the zero found below shows that a load which has begun to
    // read drops the old ones, even when it then fails.
    ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(200)), S_OK);
    ClearRecordedError();
    EXPECT_EQ(set.LoadFromSource(static_cast<ISurfaceMeshData*>(source), Image()), c.expected) << c.failing;
    LONG meshes = -1;
    ASSERT_EQ(set.GetMeshCount(&meshes), S_OK);
    EXPECT_EQ(meshes, 0) << c.failing;
    // Without meshes a drawing shows only the frame.
    CRenderPropertyData& settings = Settings(0);
    // Set after the Settings call, which would reset it, and passed to Draw through the same
    // reference.
    settings.SetDrawFrame(1);
    auto* device = new FakeRenderDevice;
    EXPECT_EQ(set.Draw(device, settings), S_OK);
    EXPECT_EQ(Count(*device, "DrawTriangleStrips") + Count(*device, "DrawTriangles"), 0);
    EXPECT_GT(Count(*device, "DrawLine"), 0);
    device->Release();
    source->Release();
  }
  CSurfaceSet set;
  ClearRecordedError();
  EXPECT_EQ(set.LoadFromSource(nullptr, Image()), E_INVALIDARG);
  auto* device = new FakeRenderDevice;
  // A live object of the wrong kind is refused with the same code as a null pointer.
  EXPECT_EQ(set.LoadFromSource(static_cast<IRenderDevice*>(device), Image()), E_INVALIDARG)
      << "no surface interface";
  device->Release();
  ClearRecordedError();
}

// A load refused for its arguments changes nothing, unlike one that fails while reading, which
// leaves the set empty.
TEST_F(SurfaceSetTest, ARefusedLoadKeepsTheMeshesItFound) {
  FakeSurfaceSource* source = Source(1, 30, 10);
  auto* device = new FakeRenderDevice;  // offers no surfaces
  struct Case {
    const char* what;
    IUnknown* source;
    IUnknown* image;
  };
  // The last case pairs a good source with a null image. As the source logs no copies, the image
  // must be checked before any surface is read.
  const Case cases[] = {{"no source", nullptr, Image()},
                        {"no surface interface", static_cast<IRenderDevice*>(device), Image()},
                        {"an image that cannot be read", static_cast<ISurfaceMeshData*>(source), nullptr}};
  for (const Case& c : cases) {
    CSurfaceSet set;
    ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(200)), S_OK);
    const double width = set.GetExtents()[0];
    ClearRecordedError();
    EXPECT_EQ(set.LoadFromSource(c.source, c.image), E_INVALIDARG) << c.what;
    LONG meshes = -1;
    ASSERT_EQ(set.GetMeshCount(&meshes), S_OK);
    EXPECT_EQ(meshes, 2) << c.what;
    // Compared exactly, because a refused load must not even recompute the extents.
    EXPECT_EQ(set.GetExtents()[0], width) << c.what;
  }
  EXPECT_TRUE(source->copies.empty()) << "nothing is read from a refused source";
  ClearRecordedError();
  device->Release();
  source->Release();
}

TEST_F(SurfaceSetTest, AnAssignedCopyCarriesTheMeshesTheirTotalsAndTheExtents) {
  CSurfaceSet original;
  ASSERT_EQ(original.BuildFromImage(Image(), nullptr, Settings(300)), S_OK);
  CSharedLock lock;
  CSurfaceSet copy;
  copy.SetLock(&lock);
  ASSERT_EQ(copy.Assign(&original), S_OK);
  auto* a = new FakeRenderDevice;
  auto* b = new FakeRenderDevice;
  // The original is drawn after it was copied, which also shows that Assign leaves its meshes in
  // place. Each set has its own device so that the triangle sums stay apart.
  ASSERT_EQ(original.Draw(a, Settings(300)), S_OK);
  ASSERT_EQ(copy.Draw(b, Settings(300)), S_OK);
  EXPECT_EQ(copy.GetDrawCount(CSurfaceSet::kTrianglesDrawn), original.GetDrawCount(CSurfaceSet::kTrianglesDrawn));
  EXPECT_EQ(copy.GetDrawCount(CSurfaceSet::kVerticesDrawn), original.GetDrawCount(CSurfaceSet::kVerticesDrawn));
  EXPECT_EQ(copy.GetExtents()[1], original.GetExtents()[1]);
  EXPECT_EQ(a->triangles, b->triangles);
  // Assigning null is a valid way to empty a set, not an error.
  ASSERT_EQ(copy.Assign(nullptr), S_OK);
  LONG meshes = -1;
  copy.GetMeshCount(&meshes);
  EXPECT_EQ(meshes, 0);
  a->Release();
  b->Release();
}

TEST_F(SurfaceSetTest, DisabledChannelsAreCountedButNotDrawn) {
  CSurfaceSet set;
  ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(300)), S_OK);
  auto* all = new FakeRenderDevice;
  ASSERT_EQ(set.Draw(all, Settings(300)), S_OK);
  const LONG total = set.GetDrawCount(CSurfaceSet::kTrianglesDrawn);
  // Fetched only after the first drawing; another Settings call before the second one would enable
  // the channel again.
  CRenderPropertyData& settings = Settings(300);
  settings.SetChannelEnabled(1, 0);
  auto* one = new FakeRenderDevice;
  ASSERT_EQ(set.Draw(one, settings), S_OK);
  // The set's own total covers disabled channels too; what was really drawn shows only in the
  // device's count.
  EXPECT_EQ(set.GetDrawCount(CSurfaceSet::kTrianglesDrawn), total);
  EXPECT_LT(one->triangles, all->triangles);
  EXPECT_EQ(Count(*one, "SetMaterial"), Count(*all, "SetMaterial") - 1);
  all->Release();
  one->Release();
}

TEST_F(SurfaceSetTest, DisplayListsAreDeletedOnlyOnTheirThreadAndRebuiltWhenDisabled) {
  CSurfaceSet set;
  ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(300)), S_OK);
  set.SetListsEnabled(1);
  auto* device = new FakeRenderDevice;
  ASSERT_EQ(set.Draw(device, Settings(300)), S_OK);
  ASSERT_GT(set.GetListCount(0), 0);
  const size_t made = device->lists.size();
  ASSERT_GT(made, 0u);
  EXPECT_EQ(set.GetListThread(), GetCurrentThreadId());
  HRESULT other = E_FAIL;
  // The call from the other thread reports success yet deletes nothing. Joining before the result
  // is read makes the write to it visible here.
  std::thread([&] { other = set.DeleteDisplayLists(device); }).join();
  EXPECT_EQ(other, S_OK);
  EXPECT_EQ(device->lists.size(), made) << "another thread leaves the lists";
  device->calls.clear();
  ASSERT_EQ(set.Draw(device, Settings(300)), S_OK);
  EXPECT_EQ(Count(*device, "BeginDisplayList"), 0) << "valid lists are called again";
  // Switching lists off does not delete them at once: the log is cleared after this call, so the
  // deletions counted below come from the next Draw, which has the device and runs on the lists'
  // thread.
  set.SetListsEnabled(0);
  device->calls.clear();
  ASSERT_EQ(set.Draw(device, Settings(300)), S_OK);
  EXPECT_EQ(Count(*device, "DeleteDisplayList"), static_cast<int>(made));
  EXPECT_TRUE(device->lists.empty());
  EXPECT_GT(Count(*device, "DrawTriangleStrips"), 0);
  EXPECT_EQ(Count(*device, "CallDisplayList"), 0);
  EXPECT_EQ(set.DeleteDisplayLists(nullptr), E_INVALIDARG);
  ClearRecordedError();
  device->Release();
}

namespace {

// The vertex bytes of all the set's meshes, from its queries.
SIZE_T VertexBytes(const CSurfaceSet& set) {
  LONG meshes = 0;
  set.GetMeshCount(&meshes);
  SIZE_T bytes = 0;
  for (LONG m = 0; m < meshes; ++m)
    for (LONG part = 0; part < 6; ++part) {
      LONG primitives = 0, vertices = 0;
      set.GetPartInfo(m, part, &primitives, &vertices);
      // Widened before the product so that it is worked out in SIZE_T. Strip lengths are not part
      // of the sum.
      bytes += static_cast<SIZE_T>(vertices) * sizeof(StripVertex);
    }
  return bytes;
}

}  // namespace

// The limit is inclusive: exactly four times the vertex bytes still compiles lists, one byte less
// draws directly.
TEST_F(SurfaceSetTest, DisplayListsAreCompiledOnlyWhenPhysicalMemoryHoldsFourTimesTheMeshes) {
  CSurfaceSet set;
  ASSERT_EQ(set.BuildFromImage(Image(), nullptr, Settings(300)), S_OK);
  set.SetListsEnabled(1);
  // Makes the set take its memory figure from the fake, which each case fills in before it draws.
  set.SetMemoryStatusReader(&ReportFakePhysicalMemory);
  const SIZE_T bytes = VertexBytes(set);
  ASSERT_GT(bytes, 0u);
  LONG meshes = 0;
  ASSERT_EQ(set.GetMeshCount(&meshes), S_OK);
  const struct {
    SIZE_T memory;
    bool lists;
  } cases[] = {{4 * bytes, true}, {4 * bytes - 1, false}, {bytes, false}, {0, false}, {SIZE_T{1} << 40, true}};
  // Negative until a first case has drawn, so that case has nothing to be compared with.
  LONG drawn = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memory);
    g_fakePhysicalMemory = c.memory;
    set.SetListsEnabled(0);  // the next draw starts without lists
    set.SetListsEnabled(1);
    auto* device = new FakeRenderDevice;
    ASSERT_EQ(set.Draw(device, Settings(300)), S_OK);
    const int direct = Count(*device, "DrawTriangleStrips") + Count(*device, "DrawTriangleFans") +
                       Count(*device, "DrawTriangles");
    if (c.lists) {
      EXPECT_GT(Count(*device, "BeginDisplayList"), 0);
      // Each list made is called in the same drawing that compiles it, not only from the next one
      // on.
      EXPECT_EQ(Count(*device, "CallDisplayList"), static_cast<int>(device->lists.size()));
      for (LONG m = 0; m < meshes; ++m) EXPECT_GT(set.GetListCount(m), 0) << "mesh " << m;
    } else {
      EXPECT_EQ(Count(*device, "BeginDisplayList"), 0);
      EXPECT_EQ(Count(*device, "CallDisplayList"), 0);
      EXPECT_TRUE(device->lists.empty());
      EXPECT_GT(direct, 0);
      for (LONG m = 0; m < meshes; ++m) EXPECT_EQ(set.GetListCount(m), 0) << "mesh " << m;
    }
    // Either way every triangle of every mesh reaches the device once.
    EXPECT_EQ(device->triangles, set.GetDrawCount(CSurfaceSet::kTrianglesDrawn));
    // The number of triangles must not depend on the route, by lists or directly.
    if (drawn >= 0) EXPECT_EQ(device->triangles, drawn);
    drawn = device->triangles;
    // Deleted while their device still exists, since the next case draws the same set on a new
    // one.
    EXPECT_EQ(set.DeleteDisplayLists(device), S_OK);
    EXPECT_TRUE(device->lists.empty());
    device->Release();
  }
  // Without this the comparisons above would also hold if nothing had been drawn.
  EXPECT_GT(drawn, 0);
}
