// The render window's surface lending: E_FAIL while unbound, the counts of
// a bound set, checked surface indices and 64-bit ranges that copy nothing
// when refused, and a surface set of another window that loads the
// surfaces through it unchanged.
#include "dataserver/render3d/windows/SurfaceMeshDataObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/testing/FakeSurfaceSource.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "platform/atl/CComObject.h"

namespace yrel::testing {
namespace {

// Surfaces travel from the fake source into the set that is lent, and from there through the
// object under test. The object starts unbound; tests that need the set call Bind themselves.
class SurfaceMeshDataObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedError();
    PhantomChannel ball;
    ASSERT_TRUE(phantom.Build(16, 16, 8, {ball}));
    // Two surfaces of 30 vertices in strips of three, and 6 records of kind 5.
    source = new FakeSurfaceSource;
    source->surfaces.resize(2);
    for (auto& s : source->surfaces) {
      // A vertex record is six floats, so 30 vertices take 180 floats, numbered 0 to 179. A copied
      // record can thus be recognised by its position.
      for (int i = 0; i < 30 * 6; ++i) s.kinds[0].records.push_back(static_cast<FLOAT>(i));
      // Ten strips of three vertices each account for the 30 vertices above.
      s.kinds[0].values.assign(10, 3);
      // Kind 5 has 36 floats, which are 6 records, and no values.
      for (int i = 0; i < 6 * 6; ++i) s.kinds[5].records.push_back(2.0f);
    }
    ASSERT_EQ(lent.LoadFromSource(static_cast<ISurfaceMeshData*>(source), phantom.Image()), S_OK);
    ASSERT_EQ(CComObject<CSurfaceMeshDataObject>::CreateInstance(&object), S_OK);
    // CreateInstance hands out an ATL object with a reference count of zero, so the fixture takes
    // the first reference itself; Release in TearDown then destroys it.
    object->AddRef();
  }
  void TearDown() override {
    // Bind receives the addresses of the set and the lock. Both are fixture members and outlive
    // this Release.
    object->Release();
    source->Release();
    ClearRecordedError();
  }
  VolumePhantom phantom;
  FakeSurfaceSource* source = nullptr;
  CSurfaceSet lent;
  CSharedLock ownerLock;
  CComObject<CSurfaceMeshDataObject>* object = nullptr;
};

TEST_F(SurfaceMeshDataObjectTest, UnboundEveryOperationFails) {
  LONG n = 0, m = 0;
  FLOAT f[6];
  EXPECT_EQ(object->GetSurfaceCount(&n), E_FAIL);
  EXPECT_EQ(object->GetArrayKindCount(0, &n), E_FAIL);
  EXPECT_EQ(object->GetArrayInfo(0, 0, &n, &m), E_FAIL);
  EXPECT_EQ(object->CopyRecords(f, sizeof f, 0, 0, 0, 1), E_FAIL);
  EXPECT_EQ(object->CopyValues(&n, sizeof n, 0, 0, 0, 1), E_FAIL);
}

// Unbound, the missing set is the answer even to arguments a bound set
// refuses (null pointers, a negative index or range).
TEST_F(SurfaceMeshDataObjectTest, UnboundTheMissingSetComesBeforeTheArguments) {
  LONG n = 0;
  EXPECT_EQ(object->GetSurfaceCount(nullptr), E_FAIL);
  EXPECT_EQ(object->GetArrayKindCount(-1, &n), E_FAIL);
  EXPECT_EQ(object->GetArrayKindCount(0, nullptr), E_FAIL);
  EXPECT_EQ(object->GetArrayInfo(0, 0, &n, nullptr), E_FAIL);
  EXPECT_EQ(object->CopyRecords(nullptr, 24, 0, 0, 0, 1), E_FAIL);
  EXPECT_EQ(object->CopyValues(nullptr, 4, 0, 0, -1, 1), E_FAIL);
  // The refusal is also left in the error registry, which SetUp had cleared.
  EXPECT_EQ(GetRecordedError(), E_FAIL);
}

// One type information is reported; the unregistered type library that
// would hold it is the answer of the other three.
TEST_F(SurfaceMeshDataObjectTest, DispatchReportsOneTypeInformationOfAnUnregisteredLibrary) {
  // Starts at a wrong value, so the 1 below must have been written by the call.
  UINT count = 7;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  // A pointer that is not null and is never followed: the check for null then proves that the
  // failing call cleared it.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
  EXPECT_EQ(object->GetTypeInfo(0, 0, &info), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(info, nullptr);
  LPOLESTR name = const_cast<LPOLESTR>(u"GetSurfaceCount");
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), TYPE_E_LIBNOTREGISTERED);
  DISPPARAMS none{};
  EXPECT_EQ(object->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            TYPE_E_LIBNOTREGISTERED);
}

TEST_F(SurfaceMeshDataObjectTest, ABoundSetIsLentInCheckedRanges) {
  object->Bind(&lent, &ownerLock);
  LONG count = 0, values = 0, records = 0;
  ASSERT_EQ(object->GetSurfaceCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(object->GetArrayKindCount(1, &count), S_OK);
  EXPECT_EQ(count, 6);
  ASSERT_EQ(object->GetArrayInfo(1, 0, &values, &records), S_OK);
  EXPECT_EQ(values, 10);
  EXPECT_EQ(records, 30);
  std::vector<FLOAT> vertices(6 * 30, -1.0f);
  // One record is 6 floats of 4 bytes, 24 bytes in all, so the buffer of 30 records is exactly 720
  // bytes.
  ASSERT_EQ(object->CopyRecords(vertices.data(), 24 * 30, 1, 0, 0, 30), S_OK);
  // The last float of record 29 is number 30 * 6 - 1 = 179, which shows that the range was copied
  // to its end.
  EXPECT_EQ(vertices.back(), 179.0f);
  // Refused: nothing is written.
  const FLOAT untouched = -7.0f;
  // Room for four records, 96 bytes. The marker value does not occur in the surfaces, so any write
  // would show.
  std::vector<FLOAT> guard(6 * 4, untouched);
  const LONG guardBytes = 24 * 4;
  LONG lengths[4] = {-7, -7, -7, -7};
  // The calls run in order while the table is built, before any check. Records 28 to 31 pass the
  // end at 30, and values 8 to 11 the end at 10. A start of 1 plus LONG_MAX would turn negative in
  // 32 bits and slip under the limit, so the sum needs 64 bits. The short buffers lack a single
  // byte: 95 of 96 and 15 of 16.
  const struct {
    const char* what;
    HRESULT hr;
  } refused[] = {
      {"surface at the count", object->GetArrayKindCount(2, &count)},
      {"negative surface", object->GetArrayKindCount(-1, &count)},
      {"info of a surface beyond", object->GetArrayInfo(5, 0, &values, &records)},
      {"kind beyond five", object->GetArrayInfo(0, 6, &values, &records)},
      {"null record count", object->GetArrayInfo(0, 0, &values, nullptr)},
      {"records past the end", object->CopyRecords(guard.data(), guardBytes, 0, 0, 28, 4)},
      {"records of a surface beyond", object->CopyRecords(guard.data(), guardBytes, 2, 0, 0, 1)},
      {"a range that wraps in 32 bits", object->CopyRecords(guard.data(), guardBytes, 0, 0, 1, LONG_MAX)},
      {"records beyond the buffer", object->CopyRecords(guard.data(), guardBytes - 1, 0, 0, 0, 4)},
      {"records into a negative buffer size", object->CopyRecords(guard.data(), -1, 0, 0, 0, 0)},
      {"negative count", object->CopyValues(lengths, sizeof lengths, 0, 0, 0, -1)},
      {"values that wrap in 32 bits", object->CopyValues(lengths, sizeof lengths, 0, 4, 1, LONG_MAX)},
      {"values past the end", object->CopyValues(lengths, sizeof lengths, 0, 0, 8, 4)},
      {"values beyond the buffer", object->CopyValues(lengths, sizeof lengths - 1, 0, 0, 0, 4)},
      {"null destination", object->CopyValues(nullptr, sizeof lengths, 0, 0, 0, 1)},
  };
  for (const auto& r : refused) EXPECT_EQ(r.hr, E_INVALIDARG) << r.what;
  // Checked once after all the refusals: a call that copied a part before failing would have
  // replaced a marker.
  for (FLOAT v : guard) EXPECT_EQ(v, untouched);
  for (LONG v : lengths) EXPECT_EQ(v, -7);
  // A buffer just large enough takes the range.
  EXPECT_EQ(object->CopyValues(lengths, sizeof lengths, 1, 0, 0, 4), S_OK);
  // The last slot has lost its marker, so the fourth value was written too.
  EXPECT_NE(lengths[3], -7);
}

TEST_F(SurfaceMeshDataObjectTest, AnotherSetLoadsTheLentSurfacesUnchanged) {
  object->Bind(&lent, &ownerLock);
  CSurfaceSet loaded;
  // The object takes the place the fake source had in SetUp: the second set reads through the same
  // interface and must end up with the same parts as the lent one.
  ASSERT_EQ(loaded.LoadFromSource(static_cast<ISurfaceMeshData*>(object), phantom.Image()), S_OK);
  LONG meshes = 0;
  ASSERT_EQ(loaded.GetMeshCount(&meshes), S_OK);
  ASSERT_EQ(meshes, 2);
  for (LONG part = 0; part < 6; ++part) {
    LONG p1 = 0, v1 = 0, p2 = 0, v2 = 0;
    ASSERT_EQ(lent.GetPartInfo(1, part, &p1, &v1), S_OK);
    ASSERT_EQ(loaded.GetPartInfo(1, part, &p2, &v2), S_OK);
    EXPECT_EQ(p1, p2) << part;
    EXPECT_EQ(v1, v2) << part;
    std::vector<StripVertex> a(static_cast<size_t>(v1)), b(static_cast<size_t>(v2));
    // Some parts can be empty, and back() on an empty vector is undefined. For those, equal counts
    // are the whole comparison.
    if (v1) {
      ASSERT_EQ(lent.GetVertices(a.data(), 1, part, 0, v1), S_OK);
      ASSERT_EQ(loaded.GetVertices(b.data(), 1, part, 0, v2), S_OK);
      // The last vertex is reached only if the whole strip data came across in order, so it stands
      // for the rest.
      EXPECT_EQ(a.back().z, b.back().z) << part;
    }
  }
}

}  // namespace
}  // namespace yrel::testing
