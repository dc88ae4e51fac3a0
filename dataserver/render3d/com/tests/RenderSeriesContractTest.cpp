// What the render dialogs and the render-series job rely on of a render
// series, against the stand-in and the library's own class alike: the key
// frame count, key-frame objects that keep what they are given, the frame
// of a key position, copies between series, refusals, and a render that
// writes every output slice.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/FakeRenderSeries.h"
#include "dataserver/render3d/testing/TestImage.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "interfaces/render3d/RenderProperties.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"

namespace {

using yrel::testing::TestImage;

// Names one implementation and makes it. The pointer from make carries a reference that the caller
// has to release.
struct Maker {
  const char* name;
  std::function<IRenderSeries*()> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const Maker& maker, std::ostream* out) { *out << maker.name; }

IRenderSeries* MakeFake() { return new yrel::testing::FakeRenderSeries; }

// The result of the creation is not checked here: on failure series stays null, and the fixture's
// SetUp stops the test.
IRenderSeries* MakeReal() {
  IRenderSeries* series = nullptr;
  CreateLibraryObject(CLSID_RenderSeries, IID_IRenderSeries, reinterpret_cast<void**>(&series));
  return series;
}

// Runs every contract test against a series made by the current parameter. Tests use only the
// interface, so they cannot depend on which implementation they got.
class RenderSeriesContract : public ::testing::TestWithParam<Maker> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // A function-local static, so the library module is started once per process. The outcome is
    // kept, and after a failed start every later test fails here too.
    static const bool started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
    ASSERT_TRUE(started);
    series = GetParam().make();
    ASSERT_NE(series, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when there may be no series yet.
    if (series) series->Release();
    CoUninitialize();
  }
  // Fetches a key frame as render properties; the returned pointer holds its own reference. If the
  // frame is refused or lacks the interface, the result is null, so callers pass an index below
  // the count or test the pointer.
  CComPtr<IRenderProperties> Frame(IRenderSeries* s, LONG index) {
    CComPtr<IDispatch> frame;
    EXPECT_EQ(s->get_Frame(index, &frame), S_OK);
    CComPtr<IRenderProperties> properties;
    if (frame) frame->QueryInterface(IID_PPV_ARGS(&properties));
    return properties;
  }
  IRenderSeries* series = nullptr;
};

TEST_P(RenderSeriesContract, ANewSeriesHasNoKeyFramesAndANegativeCountIsNone) {
  LONG count = -1;
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  CComPtr<IDispatch> frame;
  EXPECT_EQ(series->get_Frame(0, &frame), E_INVALIDARG);
  EXPECT_FALSE(frame);
  EXPECT_EQ(series->get_Count(nullptr), E_INVALIDARG);
  // A negative count is accepted and taken as 0, where a negative index is refused.
  ASSERT_EQ(series->put_Count(-5), S_OK);
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_P(RenderSeriesContract, KeyFramesAreKeptObjectsThatKeepTheirSettings) {
  ASSERT_EQ(series->put_Count(3), S_OK);
  CComPtr<IDispatch> first, second;
  ASSERT_EQ(series->get_Frame(1, &first), S_OK);
  ASSERT_EQ(series->get_Frame(1, &second), S_OK);
  // Identity matters, because a caller changes a key frame by writing to the object it was given.
  // A fresh copy per call would lose those changes.
  EXPECT_EQ(first.p, second.p) << "one object per key frame";
  for (LONG bad : {-1L, 3L}) {
    CComPtr<IDispatch> none;
    EXPECT_EQ(series->get_Frame(bad, &none), E_INVALIDARG) << bad;
  }
  CComPtr<IRenderProperties> key1 = Frame(series, 1);
  ASSERT_TRUE(key1);
  ASSERT_EQ(key1->put_RenderMode(5), S_OK);
  ASSERT_EQ(key1->put_ViewAngle(33.0), S_OK);
  // put_Frame copies every setting of another key.
  ASSERT_EQ(series->put_Frame(2, key1), S_OK);
  LONG mode = 0;
  double angle = 0;
  CComPtr<IRenderProperties> key2 = Frame(series, 2);
  ASSERT_EQ(key2->get_RenderMode(&mode), S_OK);
  ASSERT_EQ(key2->get_ViewAngle(&angle), S_OK);
  EXPECT_EQ(mode, 5);
  EXPECT_DOUBLE_EQ(angle, 33.0);
  // With three keys, 3 is the first index past the end; put_Frame does not grow the series.
  EXPECT_EQ(series->put_Frame(3, key1), E_INVALIDARG);
  // The base properties keep what they are given too.
  CComPtr<IDispatch> base;
  ASSERT_EQ(series->get_Properties(&base), S_OK);
  CComPtr<IRenderProperties> baseProperties;
  ASSERT_EQ(base->QueryInterface(IID_PPV_ARGS(&baseProperties)), S_OK);
  // baseProperties was fetched before this put and must show the new mode afterwards, so the put
  // copies into the existing object and does not replace it.
  ASSERT_EQ(series->put_Properties(key1), S_OK);
  ASSERT_EQ(baseProperties->get_RenderMode(&mode), S_OK);
  EXPECT_EQ(mode, 5);
}

TEST_P(RenderSeriesContract, TheFrameOfAKeyPositionIsThatKeysTurnAndAngle) {
  ASSERT_EQ(series->put_Count(3), S_OK);
  for (LONG k = 0; k < 3; ++k) {
    CComPtr<IRenderProperties> key = Frame(series, k);
    // Key k turns 30k degrees about z and has a view angle of 20 + 10k, so key 1 stands at 30 and
    // 30, and no two keys agree.
    ASSERT_EQ(key->SetRotationAngles(0, 0, 30.0 * k), S_OK);
    ASSERT_EQ(key->put_ViewAngle(20.0 + 10 * k), S_OK);
  }
  CComPtr<IDispatch> base;
  ASSERT_EQ(series->get_Properties(&base), S_OK);
  CComPtr<IRenderProperties> target;
  ASSERT_EQ(base->QueryInterface(IID_PPV_ARGS(&target)), S_OK);
  CComPtr<IRenderProperties> key0 = Frame(series, 0);
  // The result overwrites key 0, which is itself one of the keys read. Its own values were 0 and
  // 20, so the 30 and 30 found below must have come from key 1.
  ASSERT_EQ(series->GetInterpolatedFrame(key0, 1, 0x9000), S_OK);  // into key 0's object
  double x = 0, y = 0, z = 0, angle = 0;
  ASSERT_EQ(key0->GetRotationAngles(&x, &y, &z), S_OK);
  ASSERT_EQ(key0->get_ViewAngle(&angle), S_OK);
  EXPECT_NEAR(z, 30.0, 1e-6);
  EXPECT_NEAR(angle, 30.0, 1e-9);
  for (LONG bad : {-1L, 3L}) EXPECT_EQ(series->GetInterpolatedFrame(target, bad, 0x9000), E_INVALIDARG) << bad;
  EXPECT_EQ(series->GetInterpolatedFrame(nullptr, 0, 0x9000), E_INVALIDARG);
  // A valid COM object, but one without the properties interface, is refused just like null.
  EXPECT_EQ(series->GetInterpolatedFrame(series, 0, 0x9000), E_INVALIDARG) << "no render properties";
}

TEST_P(RenderSeriesContract, AssignCopiesTheKeyFramesOfAnotherSeries) {
  IRenderSeries* other = GetParam().make();
  ASSERT_EQ(other->put_Count(4), S_OK);
  for (LONG k = 0; k < 4; ++k) ASSERT_EQ(Frame(other, k)->put_ViewAngle(10.0 + k), S_OK);
  // The target starts with more keys than the source, so Assign has to shrink it from 7 to 4 and
  // not merely overwrite the first four.
  ASSERT_EQ(series->put_Count(7), S_OK);
  ASSERT_EQ(series->Assign(other), S_OK);
  LONG count = 0;
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 4);
  for (LONG k = 0; k < 4; ++k) {
    double angle = 0;
    // The angles 10 to 13 differ per key, which shows a copy in the wrong order as well as a
    // missing one.
    ASSERT_EQ(Frame(series, k)->get_ViewAngle(&angle), S_OK);
    EXPECT_DOUBLE_EQ(angle, 10.0 + k) << k;
  }
  EXPECT_EQ(series->Assign(nullptr), E_INVALIDARG);
  // An empty source copies too.
  IRenderSeries* empty = GetParam().make();
  // An empty source is valid and leaves the target empty, unlike the null source refused above.
  EXPECT_EQ(series->Assign(empty), S_OK);
  ASSERT_EQ(series->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  empty->Release();
  other->Release();
}

TEST_P(RenderSeriesContract, RenderNeedsBothImagesAndWritesEverySlice) {
  TestImage output;
  ASSERT_TRUE(output.Build(12, 10, 3, 1, 3, kImageType8Bit));
  yrel::testing::VolumePhantom input;
  yrel::testing::PhantomChannel cube;
  cube.shape = yrel::testing::PhantomChannel::Box;
  ASSERT_TRUE(input.Build(16, 16, 16, {cube}));
  ASSERT_EQ(series->put_Count(3), S_OK);
  CComPtr<IDispatch> base;
  ASSERT_EQ(series->get_Properties(&base), S_OK);
  CComPtr<IRenderProperties> properties;
  ASSERT_EQ(base->QueryInterface(IID_PPV_ARGS(&properties)), S_OK);
  ASSERT_EQ(properties->put_RenderMode(5), S_OK);
  EXPECT_EQ(series->Render(output.Image(), nullptr, nullptr, 0x8000), E_INVALIDARG);
  EXPECT_EQ(series->Render(nullptr, input.Image(), nullptr, 0x8000), E_INVALIDARG);
  for (int z = 0; z < 3; ++z) {
    const auto plane = output.Plane(0, z);
    // Every pixel is still 0, so the refused renders wrote nothing. It also gives the later check
    // its meaning: a nonzero pixel can come only from the accepted render.
    EXPECT_EQ(std::count(plane.begin(), plane.end(), 0), static_cast<long>(plane.size())) << "untouched " << z;
  }
  // The third argument may be null, while either image being null is refused.
  ASSERT_EQ(series->Render(output.Image(), input.Image(), nullptr, 0x8000), S_OK);
  for (int z = 0; z < 3; ++z) {
    const auto plane = output.Plane(0, z);
    EXPECT_LT(std::count(plane.begin(), plane.end(), 0), static_cast<long>(plane.size())) << "slice " << z;
  }
}

// Runs each test once per maker. The last argument turns the maker's name into the test's suffix,
// so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Series, RenderSeriesContract,
                         ::testing::Values(Maker{"StandIn", MakeFake}, Maker{"Library", MakeReal}),
                         [](const ::testing::TestParamInfo<Maker>& info) { return std::string(info.param.name); });

}  // namespace
