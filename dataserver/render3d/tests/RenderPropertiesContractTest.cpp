// What the render dialogs and the 3D view rely on of a render properties
// object: values within their ranges come back as given, scalar and per
// channel; unset channels read the same value as one another and the channel
// count follows the highest channel set; bad arguments fail; the turn's
// angles come back; CopyFrom copies another object of its kind; IDispatch
// reaches the members by name. Runs against the library's class made by
// class id through the render module and against the tests' stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataserver/render3d/RenderModule.h"
#include "dataserver/render3d/testing/FakeRenderProperties.h"
#include "interfaces/render3d/RenderLibraryIds.h"
#include "interfaces/render3d/RenderProperties.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"

namespace {

// Selects the implementation under test. Each TEST_P below runs once per value, so an expectation
// added there has to hold for both kinds.
enum class Kind { Library, StandIn };

// Holds two separate objects of the same kind: first is the one examined, second serves as the
// source for CopyFrom.
class RenderPropertiesContract : public ::testing::TestWithParam<Kind> {
 protected:
  // The order matters: COM must be up before the module starts, and the module before Make asks
  // for the class by id. Demanding S_OK also catches an apartment left open by an earlier test,
  // since CoInitialize then answers S_FALSE.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    if (GetParam() == Kind::Library) ASSERT_TRUE(SUCCEEDED(InitializeRenderModule(nullptr)));
    first = Make();
    second = Make();
    ASSERT_TRUE(first && second);
  }
  // Both objects go before the module and COM are shut down. Left to the CComPtr destructors, they
  // would be released only when the fixture is destroyed, after CoUninitialize.
  void TearDown() override {
    first.Release();
    second.Release();
    if (GetParam() == Kind::Library) TerminateRenderModule();
    CoUninitialize();
  }
  CComPtr<IRenderProperties> Make() {
    CComPtr<IRenderProperties> made;
    if (GetParam() == Kind::Library) {
      // ASSERT macros return void and cannot be used in a function with a result, so a failed
      // creation is noted here and the null pointer is caught by the assertion in SetUp.
      EXPECT_EQ(CoCreateInstance(CLSID_RenderProperties, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made)), S_OK);
    } else {
      auto* fake = new yrel::testing::FakeRenderProperties;
      made = fake;
      // The new object starts with one reference and the assignment to made adds another. Dropping
      // the first leaves made as the sole owner.
      fake->Release();
    }
    return made;
  }
  CComPtr<IRenderProperties> first, second;
};

TEST_P(RenderPropertiesContract, ValuesWithinTheirRangesComeBackAsGiven) {
  IRenderProperties* p = first;
  // Pairs a setter with its getter as member pointers, so that one loop can serve many properties.
  // The calling convention is part of the pointer type and must match the interface.
  struct Long {
    HRESULT (STDMETHODCALLTYPE IRenderProperties::*put)(LONG);
    HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(LONG*);
    LONG value;
  };
  using I = IRenderProperties;
  const Long longs[] = {{&I::put_RenderMode, &I::get_RenderMode, 7},   {&I::put_TimeIndex, &I::get_TimeIndex, 3},
                        {&I::put_StepX, &I::get_StepX, 2},             {&I::put_StepY, &I::get_StepY, 3},
                        {&I::put_StepZ, &I::get_StepZ, 4},             {&I::put_RendererType, &I::get_RendererType, 1},
                        {&I::put_SurfaceDetailLimit, &I::get_SurfaceDetailLimit, 5000},
                        {&I::put_SubsampleBySkipping, &I::get_SubsampleBySkipping, 1}};
  for (const Long& c : longs) {
    ASSERT_EQ((p->*c.put)(c.value), S_OK);
    // No table entry is -1, so a getter that returns S_OK without writing its result is noticed.
    LONG back = -1;
    ASSERT_EQ((p->*c.get)(&back), S_OK);
    EXPECT_EQ(back, c.value);
  }
  struct Double {
    HRESULT (STDMETHODCALLTYPE IRenderProperties::*put)(double);
    HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(double*);
    double value;
  };
  const Double doubles[] = {{&I::put_BackgroundDistance, &I::get_BackgroundDistance, 2.5},
                            {&I::put_LightAzimut, &I::get_LightAzimut, 30},
                            {&I::put_LightElongation, &I::get_LightElongation, -15},
                            {&I::put_LightDistance, &I::get_LightDistance, 1.75},
                            {&I::put_Brightness, &I::get_Brightness, 0.8},
                            {&I::put_Roughness, &I::get_Roughness, 0.1},
                            {&I::put_ViewAngle, &I::get_ViewAngle, 30},
                            {&I::put_ProjectionDistance, &I::get_ProjectionDistance, 2},
                            {&I::put_ProjectionZoom, &I::get_ProjectionZoom, 1.5}};
  for (const Double& c : doubles) {
    ASSERT_EQ((p->*c.put)(c.value), S_OK);
    double back = -1;
    ASSERT_EQ((p->*c.get)(&back), S_OK);
    // The comparison is exact, so the value must be kept as a double: 0.8 passed through a float
    // would come back as about 0.80000001 and fail.
    EXPECT_EQ(back, c.value);
  }
  struct Flag {
    HRESULT (STDMETHODCALLTYPE IRenderProperties::*put)(VARIANT_BOOL);
    HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(VARIANT_BOOL*);
  };
  const Flag flags[] = {{&I::put_DrawFrame, &I::get_DrawFrame},
                        {&I::put_DrawScale, &I::get_DrawScale},
                        {&I::put_DrawAxes, &I::get_DrawAxes},
                        {&I::put_DrawBackground, &I::get_DrawBackground},
                        {&I::put_AutoRotate, &I::get_AutoRotate}};
  for (const Flag& c : flags) {
    for (VARIANT_BOOL value : {VARIANT_TRUE, VARIANT_FALSE}) {
      ASSERT_EQ((p->*c.put)(value), S_OK);
      // VARIANT_TRUE is -1 and VARIANT_FALSE is 0, so the starting value 1 matches neither and an
      // unwritten result fails in both rounds.
      VARIANT_BOOL back = 1;
      ASSERT_EQ((p->*c.get)(&back), S_OK);
      EXPECT_EQ(back, value);
    }
  }
  // The three colour bytes differ, so a mix-up of red and blue would show.
  ASSERT_EQ(p->put_BackgroundColor(0x405060), S_OK);
  COLORREF colour = 0;
  ASSERT_EQ(p->get_BackgroundColor(&colour), S_OK);
  EXPECT_EQ(colour, 0x405060u);
}

// Only channel 1 is ever set. Channel 0 lies below it and channel 9 above it, which covers both
// ways in which a channel can be unset.
TEST_P(RenderPropertiesContract, ChannelsKeepTheirOwnValuesAndUnsetOnesReadAlike) {
  IRenderProperties* p = first;
  ASSERT_EQ(p->put_ChannelColor(1, 0x010203), S_OK);
  ASSERT_EQ(p->put_AmbientLightColor(1, 0x040506), S_OK);
  ASSERT_EQ(p->put_DirectionalLightColor(1, 0x070809), S_OK);
  ASSERT_EQ(p->put_TransparencyAscent(1, 1.5), S_OK);
  ASSERT_EQ(p->put_LowerThreshold(1, 0.3), S_OK);
  ASSERT_EQ(p->put_ChannelEnabled(1, VARIANT_FALSE), S_OK);
  COLORREF colours[3] = {};
  p->get_ChannelColor(1, &colours[0]);
  p->get_AmbientLightColor(1, &colours[1]);
  p->get_DirectionalLightColor(1, &colours[2]);
  EXPECT_EQ(colours[0], 0x010203u);
  EXPECT_EQ(colours[1], 0x040506u);
  EXPECT_EQ(colours[2], 0x070809u);
  double value = 0;
  p->get_TransparencyAscent(1, &value);
  EXPECT_EQ(value, 1.5);
  VARIANT_BOOL enabled = VARIANT_TRUE;
  p->get_ChannelEnabled(1, &enabled);
  EXPECT_EQ(enabled, VARIANT_FALSE);
  // The two start values differ, so getters that write nothing cannot pass the equality check
  // below.
  double unset0 = -1, unset9 = -2;
  p->get_LowerThreshold(0, &unset0);
  p->get_LowerThreshold(9, &unset9);
  EXPECT_EQ(unset0, unset9) << "unset channels read one default";
  LONG count = 0;
  ASSERT_EQ(p->get_ChannelCount(&count), S_OK);
  // The count is the highest channel set plus one, here 1 + 1 = 2. Reading channel 9 just before
  // must not have raised it.
  EXPECT_EQ(count, 2);
}

// Any failure code will do, so the two kinds need not agree on one. The null checks use an
// otherwise valid call, such as channel 0 for the shininess, so that the pointer alone is at
// fault.
TEST_P(RenderPropertiesContract, BadArgumentsFail) {
  IRenderProperties* p = first;
  COLORREF colour = 0;
  EXPECT_TRUE(FAILED(p->get_ChannelColor(-1, &colour)));
  EXPECT_TRUE(FAILED(p->put_ChannelColor(-1, 0)));
  EXPECT_TRUE(FAILED(p->get_StepX(nullptr)));
  EXPECT_TRUE(FAILED(p->get_Shininess(0, nullptr)));
  EXPECT_TRUE(FAILED(p->CopyFrom(nullptr)));
}

TEST_P(RenderPropertiesContract, TheTurnsAnglesComeBack) {
  IRenderProperties* p = first;
  ASSERT_EQ(p->SetRotationAngles(15, -25, 35), S_OK);
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(p->GetRotationAngles(&x, &y, &z), S_OK);
  // The tolerance leaves an implementation free to hold the turn in another form and work the
  // angles out again on reading.
  EXPECT_NEAR(x, 15, 1e-9);
  EXPECT_NEAR(y, -25, 1e-9);
  EXPECT_NEAR(z, 35, 1e-9);
  ASSERT_EQ(p->ResetTransformation(), S_OK);
  ASSERT_EQ(p->GetRotationAngles(&x, &y, &z), S_OK);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EXPECT_NEAR(z, 0, 1e-12);
  // The reset before this matters: from the untouched position, 40 degrees about the axis (0, 0,
  // 1) must read as a plain z angle of 40, with no earlier turn mixed in.
  ASSERT_EQ(p->Rotate(40, 0, 0, 1), S_OK);
  ASSERT_EQ(p->GetRotationAngles(&x, &y, &z), S_OK);
  EXPECT_NEAR(z, 40, 1e-9);
}

TEST_P(RenderPropertiesContract, CopyFromTakesTheOthersSettings) {
  second->put_RenderMode(4);
  second->put_Brightness(0.5);
  second->put_ChannelColor(2, 0x00FF00);
  second->put_ViewAngle(60);
  // With y at 90 degrees the x and z angles can be ambiguous, so only y is compared below.
  second->SetRotationAngles(0, 90, 0);
  ASSERT_EQ(first->CopyFrom(second), S_OK);
  LONG mode = 0;
  double brightness = 0, angle = 0, x, y, z;
  COLORREF colour = 0;
  first->get_RenderMode(&mode);
  first->get_Brightness(&brightness);
  first->get_ChannelColor(2, &colour);
  first->get_ViewAngle(&angle);
  first->GetRotationAngles(&x, &y, &z);
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(brightness, 0.5);
  EXPECT_EQ(colour, 0x00FF00u);
  EXPECT_EQ(angle, 60);
  EXPECT_NEAR(y, 90, 1e-9);
  // The source is changed after the copy. If first shared its state with second, the mode would
  // now read 1 instead of 4.
  second->put_RenderMode(1);
  first->get_RenderMode(&mode);
  EXPECT_EQ(mode, 4) << "a copy, not a view";
}

TEST_P(RenderPropertiesContract, IDispatchReachesTheMembersByName) {
  // The driver is local to the test, so its reference to the object is gone before TearDown ends
  // the module and COM.
  CComDispatchDriver driver(static_cast<IDispatch*>(first.p));
  CComVariant six(LONG(6));
  ASSERT_EQ(driver.PutPropertyByName(u"RenderMode", &six), S_OK);
  LONG mode = 0;
  first->get_RenderMode(&mode);
  EXPECT_EQ(mode, 6);
  CComVariant angle;
  ASSERT_EQ(driver.GetPropertyByName(u"ViewAngle", &angle), S_OK);
  double direct = 0;
  first->get_ViewAngle(&direct);
  // Reading dblVal is meaningful only if the property arrives as a double variant. Comparing it
  // with the direct getter keeps the test independent of the default view angle.
  EXPECT_EQ(angle.dblVal, direct);
}

// The generator turns each kind into a test name suffix, which gtest requires to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(BothKinds, RenderPropertiesContract, ::testing::Values(Kind::Library, Kind::StandIn),
                         [](const auto& info) { return std::string(info.param == Kind::Library ? "Library" : "StandIn"); });

}  // namespace
