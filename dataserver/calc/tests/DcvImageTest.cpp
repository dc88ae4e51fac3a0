/*
 * Drives CDcvImage, the COM-style view of one channel and time point of a CImageDataStore,
 * together with the header, voxel-size and plane-access objects it hands out. Typically a small
 * store is filled with computed samples, an image is bound to it, and the interfaces' answers are
 * compared with the store or with worked-out constants. Plane access works on copies: changed
 * lines reach the store when another plane is asked for, on Unbind or on the last Release. The
 * objects are reference counted, so pointers from the getters go into a Ref or are released by
 * hand.
 */
#include "dataserver/calc/DcvImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "dataserver/calc/DcvImageHeader.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

namespace {

// A store of one channel whose sample (x, y, plane, time) is 10 plane + y + 100 time + x.
CImageDataStore* MakeStore(int type, int samples, int lines, int planes, int timePoints = 1) {
  // A new store already has one use; it passes to the caller, who puts it in a Ref or calls
  // Release.
  auto* store = new CImageDataStore;
  const int types[] = {type};
  EXPECT_EQ(store->Allocate(1, timePoints, planes, lines, samples, types, 0, nullptr), 1);
  store->SetVoxelSize(0.1e-6, 0.2e-6, 0.5e-6);
  for (int t = 0; t < timePoints; ++t)
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < lines; ++y) {
        std::vector<WORD> line(samples);
        for (int x = 0; x < samples; ++x) line[x] = static_cast<WORD>(10 * z + y + 100 * t + x);
        EXPECT_TRUE(store->WriteLine(0, t, z, y, samples, kImageType12Bit, line.data()));
      }
  return store;
}

int Sample(CImageDataStore* store, int x, int y, int z, int t = 0) {
  // Samples written here are not negative, so a read that leaves v alone shows up as -1 in the
  // comparison.
  int v = -1;
  store->GetPixelValue(v, 0, t, z, y, x);
  return v;
}

// An image object bound to all planes of the store's time point.
CDcvImage* Bound(CImageDataStore* store, int time = 0, int plane = -1) {
  auto* image = new CDcvImage;
  // A new CDcvImage starts without a use, unlike the store. This AddRef gives the caller the one
  // that Ref later releases; the last test relies on the count being exactly 1 here.
  image->AddRef();
  // Attach takes the plane before the time, the reverse of this helper's parameters. A null store
  // is accepted and gives an unbound object.
  image->Attach(store, plane, time, 0);
  return image;
}

// Deleter for reference-counted objects: a use must be given back through Release, as other
// holders may still need the object and delete would take it from them.
struct Released {
  template <class T>
  void operator()(T* object) const {
    object->Release();
  }
};
// Takes over a use the pointer already carries and adds none, so it must not wrap a pointer whose
// use someone else will release.
template <class T>
using Ref = std::unique_ptr<T, Released>;

}  // namespace

// In the x-z case the store has one line per plane, and its planes become the rows of a single
// image: 7 samples, 1 line and 6 planes answer width 7, height 6, depth 1. The dimension code is
// 84 as for the stack, but the plane count is 1.
TEST(DcvImage, FrameStacksAndXzScansShowTheirShapeAndHeaderRecord) {
  struct Case {
    const char* name;
    int type, samples, lines, planes;
    LONG width, height, depth, sampleType, bits, bytes, dimensionCode, planeCount;
    double record200;  // Y, or Z for an x-z scan, times 100
  } cases[] = {
      {"12-bit stack", kImageType12Bit, 5, 3, 4, 5, 3, 4, 4, 12, 2, 84, 4, 0.2e-6 * 100},
      {"8-bit single plane", kImageType8Bit, 6, 2, 1, 6, 2, 1, 3, 8, 1, 1, 1, 0.2e-6 * 100},
      {"12-bit x-z scan", kImageType12Bit, 7, 1, 6, 7, 6, 1, 4, 12, 2, 84, 1, 0.5e-6 * 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<CImageDataStore> store(MakeStore(c.type, c.samples, c.lines, c.planes));
    Ref<CDcvImage> image(Bound(store.get()));
    LONG v = 0;
    ASSERT_EQ(image->GetWidth(&v), S_OK);
    EXPECT_EQ(v, c.width);
    ASSERT_EQ(image->GetHeight(&v), S_OK);
    EXPECT_EQ(v, c.height);
    ASSERT_EQ(image->GetDepth(&v), S_OK);
    EXPECT_EQ(v, c.depth);
    ASSERT_EQ(image->GetSampleType(&v), S_OK);
    EXPECT_EQ(v, c.sampleType);
    ASSERT_EQ(image->GetDimensionCode(&v), S_OK);
    EXPECT_EQ(v, c.dimensionCode);
    ASSERT_EQ(image->GetPlaneCount(&v), S_OK);
    EXPECT_EQ(v, c.planeCount);

    IDcvImageHeader* rawHeader = nullptr;
    ASSERT_EQ(image->GetHeader(&rawHeader), S_OK);
    Ref<IDcvImageHeader> header(rawHeader);
    ASSERT_EQ(header->GetSignificantBits(&v), S_OK);
    EXPECT_EQ(v, c.bits);
    void* raw = nullptr;
    ASSERT_EQ(header->GetHeaderRecord(&raw), S_OK);
    // The record is read in place and not freed here; the header Ref stays in scope for as long as
    // it is used.
    const auto& record = *static_cast<const DcvImageHeaderRecord*>(raw);
    const LONG lineBytes = c.bytes * c.width;
    // Offset 32 holds the store's line count, not the image height: for the x-z scan it is 1 while
    // offset 4 is 6, and the sizes at 36 and 44 are then 14 * 1 = 14 bytes. For the 12-bit stack
    // they are 10 * 3 = 30.
    const std::pair<int, LONG> ints[] = {{0, c.width},  {4, c.height},          {8, c.depth},        {12, c.bytes},
                                         {16, c.sampleType}, {20, c.bits},     {24, lineBytes},     {28, lineBytes},
                                         {32, c.lines}, {36, lineBytes * c.lines}, {40, c.width},
                                         {44, lineBytes * c.lines}, {184, 1}, {48, 0}, {1300, 0}};
    for (auto [offset, value] : ints) EXPECT_EQ(record.IntAt(offset), value) << "offset " << offset;
    // The record holds the store's lengths times 100: 0.1e-6 becomes 1e-5.
    EXPECT_DOUBLE_EQ(record.DoubleAt(192), 0.1e-6 * 100);
    EXPECT_DOUBLE_EQ(record.DoubleAt(200), c.record200);
    EXPECT_DOUBLE_EQ(record.DoubleAt(1304), 1.0);

    // The plane lines: an x-z scan's table has one entry per plane, its only line.
    IDcvPlaneAccess* rawAccess = nullptr;
    ASSERT_EQ(image->GetPlaneAccess(2, &rawAccess), S_OK);
    Ref<IDcvPlaneAccess> access(rawAccess);
    void** lines = nullptr;
    LONG layout[7] = {};
    // Asks for the last valid plane; the x-z scan has depth 1, so there it is plane 0.
    ASSERT_EQ(access->GetPlaneLines(c.depth - 1, &lines, layout), S_OK);
    const LONG expectedLayout[7] = {c.width, c.height, c.depth, c.bytes, c.sampleType, c.bits, lineBytes};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(layout[i], expectedLayout[i]) << "layout " << i;
    for (int y = 0; y < c.height; ++y) {
      const int z = c.lines == 1 ? y : c.depth - 1, line = c.lines == 1 ? 0 : y;
      // Reading sample 1 instead of 0 also checks the element size, since its address depends on
      // whether a sample takes one byte or two.
      const int first = c.bytes == 1 ? static_cast<BYTE*>(lines[y])[1] : static_cast<WORD*>(lines[y])[1];
      EXPECT_EQ(first, Sample(store.get(), 1, line, z)) << "table entry " << y;
    }
  }
}

// Both sample type getters fail for a float channel, yet GetHeader works and the record still
// carries a type code, 6, next to 4 bytes a sample. A failing getter therefore does not mean that
// there is no header.
TEST(DcvImage, FloatChannelsHaveTheirHeaderButNoImageSampleType) {
  Ref<CImageDataStore> store(new CImageDataStore);
  const int types[] = {kImageTypeFloat};
  ASSERT_EQ(store->Allocate(1, 1, 2, 2, 3, types, 0, nullptr), 1);
  Ref<CDcvImage> image(Bound(store.get()));
  LONG v = 0;
  EXPECT_EQ(image->GetSampleType(&v), E_FAIL);
  IDcvImageHeader* rawHeader = nullptr;
  ASSERT_EQ(image->GetHeader(&rawHeader), S_OK);
  Ref<IDcvImageHeader> header(rawHeader);
  EXPECT_EQ(header->GetSampleType(&v), E_FAIL);
  ASSERT_EQ(header->GetSignificantBits(&v), S_OK);
  EXPECT_EQ(v, 32);
  void* raw = nullptr;
  ASSERT_EQ(header->GetHeaderRecord(&raw), S_OK);
  const auto& record = *static_cast<const DcvImageHeaderRecord*>(raw);
  EXPECT_EQ(record.IntAt(12), 4);
  EXPECT_EQ(record.IntAt(16), 6);
}

// Numbers 2819, 2820 and 2821 answer where the object is bound: plane, channel and time. An object
// over the whole stack answers plane -1, the one made for plane 3 answers 3. Number 259 depends on
// the sample type: 0.0625, which is 256 / 4096, for 12 bits and 1.0 for 8.
TEST(DcvImage, PropertiesAnswerTheValuesTheServerExpects) {
  Ref<CImageDataStore> store(MakeStore(kImageType12Bit, 4, 3, 5, 3));
  Ref<CDcvImage> image(Bound(store.get(), 2));
  IDcvImage* rawPlane = nullptr;
  ASSERT_EQ(image->GetPlaneObject(3, &rawPlane), S_OK);
  Ref<IDcvImage> planeImage(rawPlane);
  struct Case {
    LONG number;
    VARTYPE vt;
    double value;
  } cases[] = {{258, VT_R8, 0.0},   {259, VT_R8, 0.0625}, {262, VT_R8, 1.0}, {2817, VT_I4, 0},
               {2818, VT_I4, 0},    {2827, VT_I4, 0},     {2819, VT_I4, -1}, {2820, VT_I4, 0},
               {2821, VT_I4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    VARIANT v{};
    ASSERT_EQ(image->GetProperty(c.number, &v), S_OK);
    // The type is asserted before the value is read, because vt says which union member is valid.
    // Numbers own no memory, so no VariantClear is needed.
    ASSERT_EQ(v.vt, c.vt);
    EXPECT_EQ(c.vt == VT_R8 ? v.dblVal : v.lVal, c.value);
  }
  VARIANT v{};
  EXPECT_EQ(image->GetProperty(260, &v), E_NOTIMPL);
  EXPECT_EQ(image->GetProperty(258, nullptr), E_INVALIDARG);
  ASSERT_EQ(planeImage->GetProperty(2819, &v), S_OK);
  EXPECT_EQ(v.lVal, 3) << "the plane object's plane";

  auto real = [](double d) {
    VARIANT v{};
    v.vt = VT_R8, v.dblVal = d;
    return v;
  };
  auto integer = [](LONG i) {
    VARIANT v{};
    v.vt = VT_I4, v.lVal = i;
    return v;
  };
  // CheckProperty compares the type as well as the value: integer 0 is refused for number 258
  // although 0.0 is its value. A double may be slightly off, here by 5e-11. Number 2819 can be
  // read with GetProperty but not checked.
  struct Check {
    const char* name;
    LONG number;
    VARIANT value;
    HRESULT expected;
  } checks[] = {
      {"the 12-bit scale", 259, real(0.0625), S_OK},
      {"another scale", 259, real(1.0), E_INVALIDARG},
      {"within 1e-10", 262, real(1.0 + 5e-11), S_OK},
      {"an int for a double", 258, integer(0), E_INVALIDARG},
      {"the time index", 2821, integer(2), S_OK},
      {"another time index", 2821, integer(1), E_INVALIDARG},
      {"the channel index", 2820, integer(0), S_OK},
      {"an unknown number", 2819, integer(-1), E_NOTIMPL},
  };
  for (const Check& c : checks) EXPECT_EQ(image->CheckProperty(c.number, c.value), c.expected) << c.name;
  Ref<CImageDataStore> eight(MakeStore(kImageType8Bit, 2, 2, 1));
  Ref<CDcvImage> eightImage(Bound(eight.get()));
  ASSERT_EQ(eightImage->GetProperty(259, &v), S_OK);
  EXPECT_EQ(v.dblVal, 1.0);
}

TEST(DcvImage, PlaneObjectsVoxelSizesAndNamesFollowTheStore) {
  Ref<CImageDataStore> store(MakeStore(kImageType12Bit, 4, 3, 5));
  Ref<CDcvImage> image(Bound(store.get()));
  IDcvImage* plane = nullptr;
  // Valid planes run from 0 to 4 here. A plane object answers a plane count of 0, which tells it
  // from an image over the stack.
  EXPECT_EQ(image->GetPlaneObject(5, &plane), E_INVALIDARG) << "the plane count is beyond the planes";
  EXPECT_EQ(image->GetPlaneObject(-1, &plane), E_INVALIDARG);
  ASSERT_EQ(image->GetPlaneObject(4, &plane), S_OK);
  LONG count = -1;
  plane->GetPlaneCount(&count);
  EXPECT_EQ(count, 0);
  plane->Release();

  IDcvVoxelSize* rawSizes = nullptr;
  ASSERT_EQ(image->GetVoxelSizes(&rawSizes), S_OK);
  Ref<IDcvVoxelSize> sizes(rawSizes);
  // Kept as products of the store's sizes rather than 0.1, 0.2 and 0.5, because the comparison
  // below is exact and a rounded product need not equal the literal.
  const double expected[3] = {0.1e-6 * 1e6, 0.2e-6 * 1e6, 0.5e-6 * 1e6};
  for (LONG axis = 0; axis < 3; ++axis) {
    DOUBLE um = 0;
    ASSERT_EQ(sizes->GetVoxelSize(axis, &um), S_OK);
    EXPECT_EQ(um, expected[axis]);
    EXPECT_EQ(sizes->CheckVoxelSize(axis, expected[axis]), S_OK);
    // A deviation of 0.1 percent, such as 0.5005 for 0.5, is already refused.
    EXPECT_EQ(sizes->CheckVoxelSize(axis, expected[axis] * 1.001), E_FAIL);
  }
  DOUBLE um = 0;
  EXPECT_EQ(sizes->GetVoxelSize(3, &um), E_FAIL);
  LONG constant = 0;
  ASSERT_EQ(sizes->GetConstant50(&constant), S_OK);
  EXPECT_EQ(constant, 76);

  BSTR name = nullptr;
  ASSERT_EQ(image->GetName(&name), S_OK);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the default name open.
  EXPECT_EQ(yrel::com::BstrToUtf8(name).rfind("KQV", 0), 0u);
  SysFreeString(name);
  BSTR given = yrel::com::BstrFromUtf8("Zelle µ");
  ASSERT_EQ(image->PutName(given), S_OK);
  // Freed before the name is read back, so the object must have kept a copy of its own.
  SysFreeString(given);
  ASSERT_EQ(image->GetName(&name), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "Zelle µ");
  SysFreeString(name);
  EXPECT_EQ(image->CheckFormat(3, 0, 84, 0), S_OK);
  EXPECT_EQ(image->CheckFormat(3, 0, 83, 0), E_FAIL);
  // The slot fails but still clears its output: constant was 76 before the call.
  EXPECT_EQ(image->GetReserved112(&constant), E_NOTIMPL);
  EXPECT_EQ(constant, 0);
  // Mode 1 is itself refused, so E_POINTER shows that the null output is looked at first.
  EXPECT_EQ(image->GetPlaneAccess(1, nullptr), E_POINTER);
  IDcvPlaneAccess* access = nullptr;
  EXPECT_EQ(image->GetPlaneAccess(1, &access), E_FAIL) << "mode 2 only";
}

// Without a store the getters that need one answer E_FAIL, but the plane count succeeds with 0.
// Success there does not show that the object is bound.
TEST(DcvImage, UnboundObjectsAndUnlistedSlotsFail) {
  Ref<CDcvImage> image(Bound(nullptr));
  LONG v = 0;
  VARIANT var{};
  EXPECT_EQ(image->GetWidth(&v), E_FAIL);
  EXPECT_EQ(image->GetSampleType(&v), E_FAIL);
  EXPECT_EQ(image->GetProperty(258, &var), E_FAIL);
  EXPECT_EQ(image->CopyFrom(image.get()), E_FAIL);
  // A null source answers E_POINTER even on an unbound target, so it is checked before the
  // binding.
  EXPECT_EQ(image->CopyFrom(nullptr), E_POINTER);
  EXPECT_EQ(image->GetPlaneCount(&v), S_OK);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(image->Unused7(), E_NOTIMPL);
  EXPECT_EQ(image->Unused120(), E_NOTIMPL);
  UINT count = 1;
  EXPECT_EQ(image->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(image->Invoke(1, IID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(image->QueryInterface(IID_IDcvImageHeader, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
  ASSERT_EQ(image->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&unknown)), S_OK);
  // The cast goes through IDcvImage to name the base whose IUnknown is meant; the dispatch pointer
  // must be that same address.
  EXPECT_EQ(unknown, static_cast<IUnknown*>(static_cast<IDcvImage*>(image.get())));
  unknown->Release();
}

// The sizes agree, so the sample type alone causes the refusal.
TEST(DcvImage, CopyFromRefusesASourceOfAnotherSampleTypeAndLeavesTheStore) {
  Ref<CImageDataStore> target(MakeStore(kImageType12Bit, 4, 3, 2));
  Ref<CImageDataStore> eight(MakeStore(kImageType8Bit, 4, 3, 2));
  Ref<CDcvImage> image(Bound(target.get())), source(Bound(eight.get()));
  const int before = Sample(target.get(), 2, 1, 1);
  EXPECT_EQ(image->CopyFrom(source.get()), E_FAIL);
  EXPECT_EQ(Sample(target.get(), 2, 1, 1), before);
}

TEST(DcvImage, CopyFromTakesTheSourceVolumeIntoThisObjectsTimePoint) {
  Ref<CImageDataStore> target(MakeStore(kImageType12Bit, 4, 3, 2, 2));
  Ref<CImageDataStore> source(MakeStore(kImageType12Bit, 6, 3, 2));  // wider: limited to the target
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 3; ++y) {
      // The target's highest sample is 100 + 10 + 2 + 3 = 115, so values from 4000 up can be
      // recognised as copied.
      const WORD line[6] = {4000, 4001, 4002, 4003, 4004, 4005};
      source->WriteLine(0, 0, z, y, 6, kImageType12Bit, line);
    }
  Ref<CDcvImage> image(Bound(target.get(), 1)), from(Bound(source.get()));
  ASSERT_EQ(image->CopyFrom(from.get()), S_OK);
  // x 3 is the target's last sample; 4004 and 4005 have no place in its four-sample lines.
  EXPECT_EQ(Sample(target.get(), 3, 2, 1, 1), 4003);
  EXPECT_EQ(Sample(target.get(), 3, 2, 1, 0), 10 + 2 + 3) << "time point 0 is not written";
}

// The server works on private copies without holding the store's lock, so a painter is not kept
// waiting. In return its changes show in the store only later; the test goes through the moments
// of writing back in turn.
TEST(DcvImage, PlaneLinesAreCopiesWrittenBackWhenTheServerMovesOnAndTheStoreStaysFree) {
  Ref<CImageDataStore> store(MakeStore(kImageType12Bit, 4, 3, 2));
  Ref<CDcvImage> image(Bound(store.get()));
  IDcvPlaneAccess* raw = nullptr;
  ASSERT_EQ(image->GetPlaneAccess(2, &raw), S_OK);
  Ref<IDcvPlaneAccess> access(raw);
  void** lines = nullptr;
  ASSERT_EQ(access->GetPlaneLines(1, &lines, nullptr), S_OK);
  static_cast<WORD*>(lines[2])[0] = 777;

  bool lockedElsewhere = false;
  // The lock is tried from another thread, because a recursive lock would let this thread in even
  // while it held it.
  std::thread painter([&] {
    lockedElsewhere = store->TryLock();
    if (lockedElsewhere) store->UnlockData();
  });
  painter.join();
  EXPECT_TRUE(lockedElsewhere) << "the store is not locked while the server holds lines";
  EXPECT_EQ(Sample(store.get(), 0, 2, 1), 10 + 2) << "not yet written back";
  // A paint into a line the server did not change is kept.
  const WORD painted[4] = {900, 901, 902, 903};
  store->WriteLine(0, 0, 1, 0, 4, kImageType12Bit, painted);

  // Moving to plane 0 writes plane 1 back. From here on, edits made through lines belong to plane
  // 0.
  ASSERT_EQ(access->GetPlaneLines(0, &lines, nullptr), S_OK);
  EXPECT_EQ(Sample(store.get(), 0, 2, 1), 777);
  EXPECT_EQ(Sample(store.get(), 1, 0, 1), 901);
  static_cast<WORD*>(lines[0])[3] = 555;
  EXPECT_EQ(access->GetPlaneLines(2, &lines, nullptr), E_FAIL) << "a plane beyond the stack has no lines";
  ASSERT_EQ(access->Unbind(), S_OK);
  EXPECT_EQ(Sample(store.get(), 3, 0, 0), 555) << "unbinding writes back";
  EXPECT_EQ(access->GetPlaneLines(0, &lines, nullptr), E_FAIL) << "unbound";
  EXPECT_EQ(access->Rebind(nullptr), E_FAIL);
  // An unbound access object is not spent: binding it to an image again makes lines available.
  ASSERT_EQ(access->Rebind(image.get()), S_OK);
  ASSERT_EQ(access->GetPlaneLines(0, &lines, nullptr), S_OK);
  static_cast<WORD*>(lines[1])[1] = 444;
  access.reset();  // the final release writes back
  EXPECT_EQ(Sample(store.get(), 1, 1, 0), 444);
}

TEST(DcvImage, ObjectsHoldAUseOfTheirStoreAndALockOfTheModuleWhileTheyLive) {
  CImageDataStore* store = MakeStore(kImageType8Bit, 2, 2, 2);
  // Taken after the store is made, so the two further locks are those of the image and the header.
  const long locks = AfxOleGetLockCount();
  CDcvImage* image = Bound(store);
  IDcvImageHeader* header = nullptr;
  image->GetHeader(&header);
  EXPECT_EQ(AfxOleGetLockCount(), locks + 2);
  // AddRef answers the new count. The Release that follows takes this probe back, so later counts
  // are not shifted.
  EXPECT_EQ(store->AddRef(), 4) << "the store's own use, the image's, the header's, this one";
  store->Release();
  // References from several threads at once are counted exactly.
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      // The test keeps its own use throughout, so the count does not fall to 0 and the object
      // survives the loop.
      for (int n = 0; n < 10000; ++n) image->AddRef(), image->Release();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(image->AddRef(), 2u);
  image->Release();
  header->Release();
  image->Release();
  EXPECT_EQ(AfxOleGetLockCount(), locks);
  EXPECT_EQ(store->AddRef(), 2) << "the objects gave their uses back";
  // Two releases: the probe's, then the use that came from MakeStore.
  store->Release();
  store->Release();
}
