// The render device of the Direct3D kinds against the recording back-end:
// the size-range rule, the capability answers, shade modes, the depth
// switch with only the low 16 bits counting, and the operations that wait
// for the back-ends' drawing side.
#include "dataserver/render3d/device/BackEndRenderDevice.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/testing/RecordingRenderBackEnd.h"

namespace yrel::testing {
namespace {

class BackEndRenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    device = new CBackEndRenderDevice;
    device->AddRef();
    device->Attach(&window, &backEnd);
  }
  void TearDown() override {
    device->Release();
    ClearRecordedError();
  }
  CRenderMemoryManager manager;
  TestRenderWindow window{64, 48, manager};
  RecordingRenderBackEnd backEnd;
  CBackEndRenderDevice* device = nullptr;
};

TEST_F(BackEndRenderDeviceTest, TheSizeRangeIsTheLargerMinimumAndMaximumAndMustReachTwo) {
  struct Case {
    int minW, minH, maxW, maxH;
    HRESULT result;
    LONG minimum, maximum;
  } cases[] = {
      {1, 1, 1024, 2048, S_OK, 1, 2048},            // a Direct3D 7 device's answer
      {8, 16, 256, 128, S_OK, 16, 256},             // each the larger of the two
      {1, 1, 1, 1, kErrDirect3dTextures, 1, 1},     // a maximum of 1
      {64, 64, 32, 32, kErrDirect3dTextures, 64, 32},  // an empty range
  };
  for (const Case& c : cases) {
    backEnd.caps.minWidth = c.minW, backEnd.caps.minHeight = c.minH;
    backEnd.caps.maxWidth = c.maxW, backEnd.caps.maxHeight = c.maxH;
    LONG minimum = -1, maximum = -1;
    ClearRecordedError();
    EXPECT_EQ(device->GetTextureSizeRange(&minimum, &maximum), c.result) << c.maxW;
    EXPECT_EQ(GetRecordedError(), FAILED(c.result) ? c.result : 0);
    EXPECT_EQ(minimum, c.minimum);
    EXPECT_EQ(maximum, c.maximum);
  }
  EXPECT_NE(RecordedText().find("Insufficient texture capabilities"), std::string::npos);
  backEnd.failing = "GetTextureSizeRange";
  backEnd.failure = kErrDirect3d;
  LONG minimum = 0, maximum = 0;
  EXPECT_EQ(device->GetTextureSizeRange(&minimum, &maximum), kErrDirect3d) << "the back-end's own error";
}

TEST_F(BackEndRenderDeviceTest, CapabilityAnswersFollowTheBackEndWhereItHasASay) {
  struct Case {
    bool square, paletted;
  } cases[] = {{false, false}, {true, true}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    backEnd.caps.square = c.square;
    backEnd.caps.paletted = c.paletted;
    VARIANT_BOOL nonSquare = 1, palette = 1, ia = 1, bgra = 0, rgba = 1, textures3d = 1, lists = 1;
    ASSERT_EQ(device->SupportsNonSquareTextures(&nonSquare), S_OK);
    ASSERT_EQ(device->SupportsPaletteTextures(&palette), S_OK);
    ASSERT_EQ(device->SupportsIntensityAlphaTextures(&ia), S_OK);
    ASSERT_EQ(device->SupportsBgraTextures(&bgra), S_OK);
    ASSERT_EQ(device->SupportsRgbaTextures(&rgba), S_OK);
    ASSERT_EQ(device->SupportsTextures3D(&textures3d), S_OK);
    ASSERT_EQ(device->SupportsDisplayLists(&lists), S_OK);
    EXPECT_EQ(nonSquare, c.square ? VARIANT_FALSE : VARIANT_TRUE);
    EXPECT_EQ(palette, c.paletted ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(ia, VARIANT_FALSE);
    EXPECT_EQ(bgra, VARIANT_TRUE);
    EXPECT_EQ(rgba, VARIANT_FALSE);
    EXPECT_EQ(textures3d, VARIANT_FALSE);
    EXPECT_EQ(lists, VARIANT_FALSE);
  }
  LONG minimum = 5, maximum = 5;
  EXPECT_EQ(device->GetTexture3DSizeRange(&minimum, &maximum), S_OK);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  EXPECT_EQ(device->SupportsBgraTextures(nullptr), E_INVALIDARG);
}

TEST_F(BackEndRenderDeviceTest, TheBudgetIsTheWindowsOnlyForAHardwareBackEnd) {
  manager.SetUsageRatio(0.5);
  LONG bytes = -1;
  backEnd.caps.hardware = false;
  backEnd.Initialize(FALSE, FALSE, TRUE, TRUE, nullptr);
  EXPECT_EQ(device->GetVideoMemoryBudget(&bytes), S_OK);
  EXPECT_EQ(bytes, 0) << "a software back-end: nothing to share";
  backEnd.caps.hardware = true;
  EXPECT_EQ(device->GetVideoMemoryBudget(&bytes), S_OK);
  EXPECT_EQ(bytes, manager.GetBudget());
  EXPECT_EQ(device->GetVideoMemoryBudget(nullptr), E_UNEXPECTED);
}

TEST_F(BackEndRenderDeviceTest, ViewportShadeModesAndTheDepthSwitchGoThroughTheBackEnd) {
  backEnd.fixedClient = RECT{0, 0, 320, 200};
  LONG width = 0, height = 0;
  EXPECT_EQ(device->GetViewportWidth(&width), S_OK);
  EXPECT_EQ(device->GetViewportHeight(&height), S_OK);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  backEnd.ClearLog();
  EXPECT_EQ(device->SetFlatShading(), S_OK);
  EXPECT_EQ(device->SetSmoothShading(), S_OK);
  EXPECT_EQ(device->EnableDepthTest(1), S_OK);
  EXPECT_TRUE(device->IsDepthTest());
  EXPECT_EQ(device->EnableDepthTest(0x00010000), S_OK);
  EXPECT_FALSE(device->IsDepthTest()) << "only the low 16 bits count";
  const auto log = backEnd.Log();
  ASSERT_EQ(log.size(), 4u);
  const double expected[4][2] = {{kD3dRenderStateShadeMode, kD3dShadeFlat},
                                 {kD3dRenderStateShadeMode, kD3dShadeGouraud},
                                 {kD3dRenderStateZEnable, 1},
                                 {kD3dRenderStateZEnable, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(log[i].name, "SetRenderState");
    EXPECT_EQ(log[i].numbers, (std::vector<double>{expected[i][0], expected[i][1]}));
  }
  // A failing back-end call leaves the switch as it was.
  EXPECT_EQ(device->EnableDepthTest(1), S_OK);
  backEnd.failing = "SetRenderState";
  backEnd.failure = kErrDirect3d;
  EXPECT_EQ(device->EnableDepthTest(0), kErrDirect3d);
  EXPECT_TRUE(device->IsDepthTest());
}

TEST_F(BackEndRenderDeviceTest, UnboundEveryOperationIsUnexpectedAndTheDrawingSideIsNotThereYet) {
  auto* unbound = new CBackEndRenderDevice;
  unbound->AddRef();
  LONG value = 0;
  VARIANT_BOOL flag = 0;
  EXPECT_EQ(unbound->GetViewportWidth(&value), E_UNEXPECTED);
  EXPECT_EQ(unbound->SupportsBgraTextures(&flag), E_UNEXPECTED);
  EXPECT_EQ(unbound->SetFlatShading(), E_UNEXPECTED);
  EXPECT_EQ(unbound->Present(), E_UNEXPECTED);
  unbound->Release();
  ClearRecordedError();
  EXPECT_EQ(device->Present(), E_NOTIMPL);
  EXPECT_EQ(GetRecordedError(), E_NOTIMPL);
  EXPECT_EQ(device->EnableLighting(1), E_NOTIMPL);
  EXPECT_EQ(backEnd.Count("SetRenderState"), 0);
}

}  // namespace
}  // namespace yrel::testing
