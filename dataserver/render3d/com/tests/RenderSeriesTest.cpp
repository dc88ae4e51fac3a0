// The library's render series beyond the shared contract: its identity and
// inner progress record, calls by DISPID, key-frame objects across count
// changes, copies that fail whole, and renders checked by pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/SoftwareRendererSet.h"
#include "dataserver/render3d/stages/RenderSeriesData.h"
#include "dataserver/render3d/testing/FakeRenderSeries.h"
#include "dataserver/render3d/testing/TestImage.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "interfaces/dataserver/LastErrorSource.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/SharedLock.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"
#include "platform/com/Variant.h"
#include "platform/com/testing/AggregatingOuter.h"

namespace {

using yrel::testing::PhantomChannel;
using yrel::testing::TestImage;
using yrel::testing::VolumePhantom;

// Each test gets a fresh series in a COM apartment of its own. The series hands out its parts as
// IDispatch, so Frame and Base ask those for IRenderProperties, which the tests use to write and
// read settings.
class RenderSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The static runs the module start once per process, in the first test's SetUp; later tests
    // only check the stored result. It has to come before the first CreateLibraryObject.
    static const bool started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
    ASSERT_TRUE(started);
    ASSERT_EQ(CreateLibraryObject(CLSID_RenderSeries, IID_IRenderSeries, reinterpret_cast<void**>(&series)), S_OK);
  }
  void TearDown() override {
    // Released by hand because the member's destructor would run only after CoUninitialize. The
    // recorded error is cleared so that one test's failure code is not there for the next.
    series.Release();
    ClearRecordedError();
    CoUninitialize();
  }
  // A failed get_Frame is reported here and gives a null pointer back, so callers that go straight
  // on with -> need an index below the count.
  CComPtr<IRenderProperties> Frame(LONG index) {
    CComPtr<IDispatch> frame;
    EXPECT_EQ(series->get_Frame(index, &frame), S_OK);
    CComPtr<IRenderProperties> properties;
    if (frame) frame->QueryInterface(IID_PPV_ARGS(&properties));
    return properties;
  }
  CComPtr<IRenderProperties> Base() {
    CComPtr<IDispatch> base;
    EXPECT_EQ(series->get_Properties(&base), S_OK);
    CComPtr<IRenderProperties> properties;
    if (base) base->QueryInterface(IID_PPV_ARGS(&properties));
    return properties;
  }
  // Release returns the count left after it, which is the count before the AddRef. With two
  // holders, AddRef makes 3 and Release returns 2. The number means something only while no other
  // thread holds or drops references.
  static ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
  }
  CComPtr<IRenderSeries> series;
};

// COM compares objects by the pointer they answer for IID_IUnknown, so that pointer has to be the
// same whichever interface the question goes through.
TEST_F(RenderSeriesTest, OneIdentityAnswersTheSeriesItsLockErrorsAndProgress) {
  CComPtr<IUnknown> identity, viaProgress;
  ASSERT_EQ(series->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  CComPtr<IRenderProgress> progress;
  ASSERT_EQ(series->QueryInterface(IID_PPV_ARGS(&progress)), S_OK);
  ASSERT_EQ(progress->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaProgress)), S_OK);
  EXPECT_EQ(identity.p, viaProgress.p) << "the progress record is part of the series";
  CComPtr<ISharedLock> lock;
  ASSERT_EQ(series->QueryInterface(IID_PPV_ARGS(&lock)), S_OK);
  ASSERT_EQ(lock->LockExclusive(), S_OK);
  ASSERT_EQ(lock->UnlockExclusive(), S_OK);
  CComPtr<ILastErrorSource> errors;
  ASSERT_EQ(series->QueryInterface(IID_PPV_ARGS(&errors)), S_OK);
  // The code must come back twice: as the return value, and through ILastErrorSource on the same
  // object. It is read directly after the failing call, before another call could record something
  // else.
  EXPECT_EQ(series->get_Frame(9, nullptr), E_INVALIDARG);
  EXPECT_EQ(errors->GetLastErrorCode(), E_INVALIDARG) << "failures are recorded";

  // get_Progress gives the record's own IDispatch: its DISPIDs, not the series'.
  CComPtr<IDispatch> dispatch;
  ASSERT_EQ(series->get_Progress(&dispatch), S_OK);
  // The 17 goes in through the IRenderProgress pointer and is read through the one from
  // get_Progress, so equal values show that both reach one record.
  ASSERT_EQ(progress->put_Counter2(17), S_OK);
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(9, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 17);
  EXPECT_EQ(series->get_Progress(nullptr), E_INVALIDARG);
}

// Inside an outer object, the series and its own inner progress record
// count and answer for the outer object.
TEST_F(RenderSeriesTest, AnAggregatedSeriesHandsItsProgressRecordToItsOuterObject) {
  IClassFactory* factory = GetLibraryClassFactory(CLSID_RenderSeries);
  ASSERT_NE(factory, nullptr);
  yrel::com::testing::AggregatingOuter outer;
  // An aggregated object may only be created by asking for IID_IUnknown. The pointer that comes
  // back is the inner object's own IUnknown, which the outer object keeps for passing on queries.
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  IRenderProgress* progress = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_IRenderProgress, reinterpret_cast<void**>(&progress)), S_OK);
  // One reference is the outer object's own, the other is held through the progress pointer. A
  // record counting on the series instead would leave this at 1.
  EXPECT_EQ(outer.refs, 2u);
  IUnknown* identity = nullptr;
  ASSERT_EQ(progress->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  identity->Release();
  IRenderSeries* inner = nullptr;
  // The query leaves the progress record, goes to the outer object and from there to the inner
  // series. The put_Count that follows shows that the pointer works as a series and is not merely
  // non-null.
  ASSERT_EQ(progress->QueryInterface(IID_IRenderSeries, reinterpret_cast<void**>(&inner)), S_OK);
  ASSERT_EQ(inner->put_Count(2), S_OK);
  inner->Release();
  progress->Release();
  // The pointers in this test are raw and released one by one, so a count other than 1 means that
  // a query and its Release went to different counters.
  EXPECT_EQ(outer.refs, 1u);
}

TEST_F(RenderSeriesTest, IDispatchCallsTheMembersByDispid) {
  DISPID id = 0;
  OLECHAR name[] = u"Count";
  LPOLESTR names[] = {name};
  ASSERT_EQ(series->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 2);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 4;
  // A property put must pass its value as an argument named DISPID_PROPERTYPUT, hence one argument
  // and one named argument below. The read further down has an index but no named argument.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{&value, &named, 1, 1};
  ASSERT_EQ(series->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  LONG count = 0;
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 4);
  // Frame(2) by DISPID 3 is the object get_Frame hands out.
  VARIANT index, result;
  VariantInit(&index);
  VariantInit(&result);
  index.vt = VT_I4;
  index.lVal = 2;
  DISPPARAMS get{&index, nullptr, 1, 0};
  // Index 2 is valid because the count was just set to 4, which allows 0 to 3.
  ASSERT_EQ(series->Invoke(3, IID_NULL, 0, DISPATCH_PROPERTYGET, &get, &result, nullptr, nullptr), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  CComPtr<IDispatch> frame;
  ASSERT_EQ(series->get_Frame(2, &frame), S_OK);
  EXPECT_EQ(result.pdispVal, frame.p);
  // The variant owns the reference that Invoke put into it; clearing it gives that back. The frame
  // pointer holds a second one of its own.
  VariantClear(&result);
  UINT infos = 0;
  ASSERT_EQ(series->GetTypeInfoCount(&infos), S_OK);
  EXPECT_EQ(infos, 1u);
}

// A key object can outlive its key. Shrinking must drop the series' reference without destroying
// an object the caller still holds, and growing must not cut the remaining objects off from their
// keys.
TEST_F(RenderSeriesTest, CountChangesReleaseObjectsBeyondAndKeepTheOthersOnTheirKeys) {
  ASSERT_EQ(series->put_Count(3), S_OK);
  CComPtr<IRenderProperties> key0 = Frame(0), key1 = Frame(1);
  EXPECT_EQ(References(key1), 2u) << "the series' slot and ours";
  ASSERT_EQ(series->put_Count(1), S_OK);
  EXPECT_EQ(References(key1), 1u) << "released by the series";
  // Growing moves the key list: the kept object still writes its key.
  ASSERT_EQ(series->put_Count(200), S_OK);
  // Written through the pointer taken before both count changes. If the object still pointed to
  // the old place of its key, the 77.0 would not reach the series.
  ASSERT_EQ(key0->put_ViewAngle(77.0), S_OK);
  CComPtr<IRenderProperties> target = Base();
  // Position 0 falls on key 0, so the angle arrives unblended. The target is the series' own base
  // object, so this call also writes into the series it reads from.
  ASSERT_EQ(series->GetInterpolatedFrame(target, 0, 0x1000), S_OK);
  double angle = 0;
  ASSERT_EQ(target->get_ViewAngle(&angle), S_OK);
  EXPECT_DOUBLE_EQ(angle, 77.0);
  EXPECT_EQ(Frame(0).p, key0.p);
}

// The target gets a count of 2, an angle of 12.0 on key 1 and mode 3 on its base. The source
// differs in count and mode, so a copy that took over one part before failing would show.
TEST_F(RenderSeriesTest, AFailingCopyLeavesTheSeriesAsItWas) {
  ASSERT_EQ(series->put_Count(2), S_OK);
  ASSERT_EQ(Frame(1)->put_ViewAngle(12.0), S_OK);
  ASSERT_EQ(Base()->put_RenderMode(3), S_OK);
  auto* source = new yrel::testing::FakeRenderSeries(5);
  {
    CComPtr<IDispatch> base;
    ASSERT_EQ(source->get_Properties(&base), S_OK);
    CComPtr<IRenderProperties> properties;
    ASSERT_EQ(base->QueryInterface(IID_PPV_ARGS(&properties)), S_OK);
    ASSERT_EQ(properties->put_RenderMode(6), S_OK);
  }
  source->failCount = true;
  // Failure codes are negative HRESULTs, so this accepts whichever one the copy reports.
  EXPECT_LT(series->Assign(static_cast<IRenderSeries*>(source)), 0);
  LONG count = 0, mode = 0;
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(Base()->get_RenderMode(&mode), S_OK);
  EXPECT_EQ(mode, 3) << "the base was not taken either";
  double angle = 0;
  ASSERT_EQ(Frame(1)->get_ViewAngle(&angle), S_OK);
  EXPECT_DOUBLE_EQ(angle, 12.0);
  // From the stand-in when it answers: its five keys and its base.
  source->failCount = false;
  ASSERT_EQ(series->Assign(static_cast<IRenderSeries*>(source)), S_OK);
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 5);
  ASSERT_EQ(Base()->get_RenderMode(&mode), S_OK);
  EXPECT_EQ(mode, 6);
  // Source and target are one object here, so the copy must neither wait for a lock it already
  // holds nor empty the keys it is about to read.
  EXPECT_EQ(series->Assign(series), S_OK) << "itself";
  source->Release();
}

// A preview lets go of the last render's output (its frame count is the key
// count again) and keeps the flags it was given.
TEST_F(RenderSeriesTest, APreviewAfterARenderCountsTheKeysAndTakesItsFlags) {
  VolumePhantom input;
  ASSERT_TRUE(input.Build(8, 8, 8, {PhantomChannel{}}));
  // The base has 5.0 and the keys 10, 20, 30 and 40, so the angle of a preview tells where it was
  // taken from.
  ASSERT_EQ(Base()->put_RenderMode(5), S_OK);
  ASSERT_EQ(Base()->put_ViewAngle(5.0), S_OK);
  ASSERT_EQ(series->put_Count(4), S_OK);
  for (LONG k = 0; k < 4; ++k) ASSERT_EQ(Frame(k)->put_ViewAngle(10.0 * (k + 1)), S_OK);
  TestImage output;
  ASSERT_TRUE(output.Build(8, 8, 7, 1, 3, kImageType8Bit));
  // This gives the series an output of 7 slices. If 7 positions span 4 keys end to end, key 1 lies
  // at position 2, so a preview still counting slices would not get 20.0 at position 1.
  ASSERT_EQ(series->Render(output.Image(), input.Image(), nullptr, 0x1000), S_OK);
  CComPtr<IRenderProperties> target;
  ASSERT_EQ(CreateLibraryObject(CLSID_RenderProperties, IID_IRenderProperties, reinterpret_cast<void**>(&target)), S_OK);
  // The expected angles show the flag's effect: 0x1000 gives the key's angle, 0 the base's. The
  // first case comes again at the end to show that the 0 in between does not stick.
  struct Case {
    LONG flags;
    double angle;
  } cases[] = {{0x1000, 20.0}, {0, 5.0}, {0x1000, 20.0}};
  for (const Case& c : cases) {
    // One target serves the three cases. Neighbouring cases expect different angles, so a call
    // that wrote nothing would leave the previous value and fail the check.
    ASSERT_EQ(series->GetInterpolatedFrame(target, 1, c.flags), S_OK);
    double angle = 0;
    ASSERT_EQ(target->get_ViewAngle(&angle), S_OK);
    EXPECT_NEAR(angle, c.angle, 1e-9) << "flags " << c.flags << ": key 1 of 4, not position 1 of 7";
  }
}

// The threads copy in opposite directions, so each object is source and target at once. Copies
// that held one object's lock while waiting for the other's could block each other for good, and
// the joins would never return.
TEST_F(RenderSeriesTest, TwoSeriesCopiedIntoEachOtherOnTwoThreadsBothFinishWhole) {
  CComPtr<IRenderSeries> other;
  ASSERT_EQ(CreateLibraryObject(CLSID_RenderSeries, IID_IRenderSeries, reinterpret_cast<void**>(&other)), S_OK);
  ASSERT_EQ(series->put_Count(3), S_OK);
  ASSERT_EQ(other->put_Count(5), S_OK);
  // The threads borrow these pointers without references of their own. The smart pointers keep
  // both objects alive past the joins.
  IRenderSeries* a = series;
  IRenderSeries* b = other;
  // A source that shrinks while it is read fails the copy (a key gone is
  // E_INVALIDARG), which leaves the target whole; nothing else may fail.
  std::atomic<int> failures{0};
  auto copy = [&failures](IRenderSeries* into, IRenderSeries* from) {
    // COM is initialised per thread, so each one needs its own pair of calls; 0 is
    // COINIT_MULTITHREADED.
    CoInitializeEx(nullptr, 0);
    for (int i = 0; i < 200; ++i) {
      const HRESULT hr = into->Assign(from);
      // An example of the tolerated case: the copy reads a count of 5, the source shrinks to 3,
      // and the request for key 3 is refused.
      if (FAILED(hr) && hr != E_INVALIDARG) ++failures;
    }
    CoUninitialize();
  };
  std::thread one(copy, a, b), two(copy, b, a);
  one.join();
  two.join();
  EXPECT_EQ(failures, 0);
  LONG countA = 0, countB = 0;
  ASSERT_EQ(series->get_Count(&countA), S_OK);
  ASSERT_EQ(other->get_Count(&countB), S_OK);
  // A copy takes over a whole list or nothing, so just the two starting counts are possible. A 4
  // would be a list taken over in part.
  EXPECT_TRUE((countA == 3 || countA == 5) && (countB == 3 || countB == 5));
  for (IRenderSeries* each : {a, b}) {
    // The count must also match what is there: each index below it has to give a frame.
    LONG count = 0;
    ASSERT_EQ(each->get_Count(&count), S_OK);
    for (LONG k = 0; k < count; ++k) {
      CComPtr<IDispatch> frame;
      EXPECT_EQ(each->get_Frame(k, &frame), S_OK) << k;
    }
  }
}

// Output images the renderer refuses before it renders anything.
TEST_F(RenderSeriesTest, OutputsThatAreNoEightBitColourImageAreRefused) {
  // Input, keys and mode are of the kind other tests render with, so the refusal is down to the
  // output's channels.
  VolumePhantom input;
  ASSERT_TRUE(input.Build(8, 8, 8, {PhantomChannel{}}));
  ASSERT_EQ(series->put_Count(2), S_OK);
  ASSERT_EQ(Base()->put_RenderMode(5), S_OK);
  struct Case {
    const char* name;
    std::vector<int> types;
  } cases[] = {
      {"four channels", {kImageType8Bit, kImageType8Bit, kImageType8Bit, kImageType8Bit}},
      {"a 16-bit channel", {kImageType8Bit, kImageType16Bit, kImageType8Bit}},
      {"two channels", {kImageType8Bit, kImageType8Bit}},
  };
  for (const Case& c : cases) {
    TestImage output;
    ASSERT_TRUE(output.Build(6, 6, 2, 1, c.types));
    EXPECT_EQ(series->Render(output.Image(), input.Image(), nullptr, 0), E_INVALIDARG) << c.name;
    // The image starts out zeroed, so a plane of zeros shows that nothing was drawn before the
    // refusal. Only the first channel of the first slice is looked at.
    const auto plane = output.Plane(0, 0);
    EXPECT_EQ(std::count(plane.begin(), plane.end(), 0), static_cast<long>(plane.size())) << c.name;
  }
}

// A turn of a bright cube: each slice is the frame of its position rendered
// alone, and the slices differ as the cube turns.
TEST_F(RenderSeriesTest, ARotationSeriesOfACubeWritesEachFrameIntoItsSlice) {
  VolumePhantom input;
  PhantomChannel cube;
  cube.shape = PhantomChannel::Box;
  cube.radius = 0.25;
  ASSERT_TRUE(input.Build(24, 24, 24, {cube}));
  CComPtr<IRenderProperties> base = Base();
  ASSERT_EQ(base->put_RenderMode(5), S_OK);
  ASSERT_EQ(base->put_BackgroundColor(0x000000), S_OK);
  // The lowest byte is red, the next green, the third blue, so 0x00FFFF has red and green full and
  // blue at 0.
  ASSERT_EQ(base->put_ChannelColor(0, 0x00FFFF), S_OK);  // yellow: red and green, no blue
  const LONG keys = 4;
  ASSERT_EQ(series->put_Count(keys), S_OK);
  for (LONG k = 0; k < keys; ++k) {
    CComPtr<IRenderProperties> key = Frame(k);
    ASSERT_EQ(key->put_RenderMode(5), S_OK);
    // The keys stand at 0, 15, 30 and 45 degrees, a quarter of which a cube does not look the same
    // again.
    ASSERT_EQ(key->SetRotationAngles(0, 15.0 * k, 0), S_OK);
  }
  // Seven is 2 * (4 - 1) + 1, room for the four keys and one frame between each two neighbours.
  // Width and height differ so that swapped axes would show in the comparison.
  const int width = 40, height = 32, frames = 7;
  TestImage output;
  ASSERT_TRUE(output.Build(width, height, frames, 1, 3, kImageType8Bit));
  // The render is complete when the call returns, so progress and pixels are read below without
  // waiting.
  ASSERT_EQ(series->Render(output.Image(), input.Image(), nullptr, 0x8000), S_OK);

  CComPtr<IRenderProgress> progress;
  ASSERT_EQ(series->QueryInterface(IID_PPV_ARGS(&progress)), S_OK);
  VARIANT_BOOL finished = 0;
  double fraction = 0;
  ASSERT_EQ(progress->get_Finished(&finished), S_OK);
  ASSERT_EQ(progress->get_Fraction(&fraction), S_OK);
  EXPECT_EQ(finished, VARIANT_TRUE);
  EXPECT_NEAR(fraction, 1.0, 1e-9);

  // The reference: the same series' frame of each position, rendered alone.
  CRenderSeriesData same;
  // The reference repeats the settings made above through the COM interfaces, here directly on the
  // data class. A setting changed in one place must be changed in the other too.
  same.Base().SetRenderMode(5);
  same.Base().SetBackgroundColor(0x000000);
  same.Base().SetChannelColor(0, 0x00FFFF);
  ASSERT_EQ(same.SetKeyCount(keys), S_OK);
  for (LONG k = 0; k < keys; ++k) {
    same.GetKey(k)->SetRenderMode(5);
    same.GetKey(k)->SetRotationAngles(0, 15.0 * k, 0);
  }
  same.SetFlags(0x8000);
  // With an output attached the series counts its slices, 7, and not its 4 keys, so z means the
  // same position here as in the render above.
  same.SetOutputImage(output.Image());
  std::vector<std::vector<uint8_t>> slices;
  for (int z = 0; z < frames; ++z) {
    slices.push_back(output.Plane(0, z));
    CRenderPropertyData settings;
    // Settings, renderers and bitmap are new for each slice, so nothing can carry over from the
    // slice before.
    ASSERT_EQ(same.InterpolateFrame(settings, z, 0), 0);
    CSoftwareRendererSet renderers;
    ASSERT_EQ(renderers.Render(input.Image(), nullptr, nullptr, &settings), S_OK);
    CDibSurface bitmap;
    ASSERT_EQ(bitmap.Resize(width, height), S_OK);
    ASSERT_EQ(renderers.RenderToBitmap(&bitmap, &settings), S_OK);
    const auto* bits = static_cast<const BYTE*>(bitmap.GetBits());
    const std::vector<uint8_t>& slice = slices.back();
    int lit = 0, blue = 0;
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
          // The bitmap is stored bottom row first, four bytes a pixel in the order blue, green,
          // red; the slice is top row first with one plane per channel. For red at the top left,
          // row 0, the bitmap byte is (31 * 40 + 0) * 4 + 2 = 4962 and the slice byte 0. For blue
          // at row 31, column 5, they are 20 and (2 * 32 + 31) * 40 + 5 = 3805.
          const BYTE expected = bits[(static_cast<size_t>(height - 1 - row) * width + col) * 4 + (2 - c)];
          const BYTE actual = slice[(static_cast<size_t>(c) * height + row) * width + col];
          ASSERT_EQ(actual, expected) << "slice " << z << " channel " << c << " at " << col << "," << row;
          if (c == 0 && actual > 128) ++lit;
          if (c == 2 && actual) ++blue;
        }
    // Two black pictures would also match byte for byte, so the comparison counts only if
    // something bright was drawn.
    EXPECT_GT(lit, 20) << "the cube is bright, slice " << z;
    EXPECT_EQ(blue, 0) << "yellow has no blue, slice " << z;
  }
  same.SetOutputImage(nullptr);
  // Slices 0 and 6 are the first and last positions, the ends of the turn.
  EXPECT_NE(slices[0], slices[6]) << "the cube turned";
  EXPECT_NE(slices[0], slices[1]) << "frames between keys turn too";
}

// Previews and changes on another thread while a render runs: the render
// keeps its output and its copy of the keys, and writes every slice.
TEST_F(RenderSeriesTest, PreviewsAndChangesDuringARenderLeaveItsOutputAndKeys) {
  VolumePhantom input;
  PhantomChannel cube;
  cube.shape = PhantomChannel::Box;
  ASSERT_TRUE(input.Build(32, 32, 32, {cube}));
  ASSERT_EQ(Base()->put_RenderMode(2), S_OK);
  ASSERT_EQ(Base()->put_BackgroundColor(0), S_OK);
  ASSERT_EQ(series->put_Count(3), S_OK);
  // Many slices of a larger volume keep the render busy long enough for previews and count changes
  // to fall into it.
  const int frames = 24;
  TestImage output;
  ASSERT_TRUE(output.Build(48, 48, frames, 1, 3, kImageType8Bit));
  IRenderSeries* raw = series;
  std::atomic<bool> done{false};
  // Not atomic, as it is written by the render thread alone and read here only after the join.
  HRESULT rendered = E_FAIL;
  std::thread render([&] {
    CoInitializeEx(nullptr, 0);
    rendered = raw->Render(output.Image(), input.Image(), nullptr, 0x8000);
    CoUninitialize();
    // Set last, so the loop below goes on making changes until the render has returned.
    done = true;
  });
  CComPtr<IRenderProperties> target;
  ASSERT_EQ(CreateLibraryObject(CLSID_RenderProperties, IID_IRenderProperties, reinterpret_cast<void**>(&target)), S_OK);
  int previews = 0;
  while (!done) {
    // The position runs 0, 1, 2 and so stays valid whether the series has 3 or 6 keys at that
    // moment. The flags 0x9000 join the 0x8000 of the render with the 0x1000 of the previews.
    EXPECT_EQ(series->GetInterpolatedFrame(target, previews % 3, 0x9000), S_OK);
    // The first pass sets 6, the next 3, and so on, so the key list is grown and cut in turn while
    // the render should be working from its own copy.
    EXPECT_EQ(series->put_Count(previews % 2 ? 3 : 6), S_OK);
    ++previews;
  }
  render.join();
  EXPECT_EQ(rendered, S_OK) << "after " << previews << " previews";
  for (int z = 0; z < frames; ++z) {
    const auto plane = output.Plane(0, z);
    // The background is 0, so bytes above 0 come from the cube. A slice the render had skipped
    // would have none.
    EXPECT_GT(std::count_if(plane.begin(), plane.end(), [](uint8_t v) { return v > 0; }), 20) << "slice " << z;
  }
}

}  // namespace
