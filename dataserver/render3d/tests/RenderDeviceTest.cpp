// The render device conformance suite on the test device, and what the test
// device itself promises its users: a record of the calls and scripted
// answers and failures.
#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/RenderDeviceConformance.h"

namespace yrel::testing {
namespace {

// Gives the conformance suite a device that offers a palette instead of RGBA and neither 3D
// textures nor display lists. The raw pointer carries the reference from new, so whoever receives
// it must call Release.
FakeRenderDevice* Unaccelerated() {
  auto* device = new FakeRenderDevice;
  device->caps.accelerated = false;
  device->caps.textures3d = false;
  device->caps.displayLists = false;
  device->caps.palette = true;
  device->caps.rgba = false;
  return device;
}

// Each maker carries a name and two factories. Unaccelerated() uses the default constructor, so
// its second factory clears bound afterwards. The names become test name suffixes, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fake, RenderDeviceConformance,
    ::testing::Values(RenderDeviceMaker{"Accelerated", [] { return new FakeRenderDevice; },
                                        [] { return new FakeRenderDevice(false); }},
                      RenderDeviceMaker{"Unaccelerated", [] { return Unaccelerated(); },
                                        [] {
                                          FakeRenderDevice* device = Unaccelerated();
                                          device->bound = false;
                                          return device;
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

class FakeRenderDeviceTest : public ::testing::Test {
 protected:
  // The recorded error outlives the device, so it is cleared here; otherwise a scripted failure
  // could show up in the next test.
  void TearDown() override {
    device->Release();
    ClearRecordedError();
  }
  FakeRenderDevice* device = new FakeRenderDevice;
};

TEST_F(FakeRenderDeviceTest, ItRecordsEachCallWithItsNumbers) {
  const FLOAT matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  device->Clear(0x00112233);
  device->EnableDepthTest(0x10000);  // only the low 16 bits count
  device->EnableLighting(0x00001);
  device->SetModelViewMatrix(matrix);
  const FLOAT line[12] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
  // Records 15 numbers: the 12 vertex floats plus one for each of the three arguments after them.
  // The width -2 is stored as 0 and the flag 3 as 1.
  device->DrawLine(line, -2, 3, 0xFF);
  BSTR text = yrel::com::BstrFromUtf8("12 \xC2\xB5m");
  device->DrawText(text, 1, 2, 3, u"Arial", 14, 0x00FFFFFF, 0x20000);
  // The string is freed before the checks, so the device must have kept a text of its own,
  // converted back to UTF-8.
  SysFreeString(text);
  EXPECT_EQ(device->Names(), (std::vector<std::string>{"Clear", "EnableDepthTest", "EnableLighting",
                                                       "SetModelViewMatrix", "DrawLine", "DrawText"}));
  EXPECT_FALSE(device->depthTest);
  EXPECT_TRUE(device->lighting);
  EXPECT_EQ(device->calls[0].numbers, std::vector<double>{double(0x00112233)});
  // Elements 12 to 14 hold the translation 1, 2, 3, so a transposed copy would read 0 here.
  EXPECT_EQ(device->modelView[12], 1.0f);
  EXPECT_EQ(device->calls[4].numbers[0], 0.0) << "a negative width is 0";
  EXPECT_EQ(device->calls[4].numbers[1], 1.0) << "smooth";
  EXPECT_EQ(device->calls[4].numbers.size(), 15u) << "and both vertices";
  EXPECT_EQ(device->calls[5].text, "12 \xC2\xB5m|Arial");
  EXPECT_EQ(device->calls[5].numbers.back(), 0.0) << "0x20000 is not centred";
}

TEST_F(FakeRenderDeviceTest, ItKeepsItsTexturesListsPaletteAndBookings) {
  const BYTE texels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ULONG id = 0;
  ASSERT_EQ(device->CreateTextureRgba(texels, 4, 2, 2, 1, &id), S_OK);
  ASSERT_EQ(device->textures.count(id), 1u);
  EXPECT_EQ(device->textures[id].texels, std::vector<BYTE>(texels, texels + 16));
  EXPECT_EQ(device->textures[id].format, kTextureRgba);
  EXPECT_EQ(device->CreateTextureBgra(texels, 4, 2, 2, 1, &id), E_NOTIMPL) << "not offered by default";
  device->caps.textures3d = false;
  EXPECT_EQ(device->CreateTextureRgba(texels, 4, 1, 1, 4, &id), E_NOTIMPL) << "3D textures switched off";
  // The literal 1 relies on the first texture getting id 1. The empty map afterwards also shows
  // that the two refused creations stored nothing.
  device->DeleteTexture(1);
  EXPECT_TRUE(device->textures.empty());
  device->BeginDisplayList();
  ULONG list = 0;
  device->EndDisplayList(&list);
  EXPECT_EQ(device->lists, std::vector<ULONG>{list});
  device->DeleteDisplayList(list);
  EXPECT_TRUE(device->lists.empty());
  VARIANT_BOOL over = 0;
  // The first 600 fits the budget of 1000. The second would make 1200, so it reports over and is
  // not added, and booked stays 600.
  device->caps.budget = 1000;
  device->BookVideoMemory(600, &over);
  device->BookVideoMemory(600, &over);
  EXPECT_EQ(over, VARIANT_TRUE);
  EXPECT_EQ(device->booked, 600);
}

TEST_F(FakeRenderDeviceTest, AScriptedFailureIsRecordedForTheCallerToTakeOver) {
  device->failing = "SetMaterial";
  // The cast is needed because the value does not fit a positive 32-bit HRESULT; its top bit marks
  // a failure.
  device->failure = static_cast<HRESULT>(0x80150008);
  EXPECT_EQ(device->SetMaterial(0, 0, 1), static_cast<HRESULT>(0x80150008));
  EXPECT_EQ(RecordErrorFromObject(static_cast<IRenderDevice*>(device)), static_cast<HRESULT>(0x80150008));
  EXPECT_EQ(device->SetLight(0, 0, 0, 0, 0), S_OK) << "only the named member fails";
  device->viewportWidth = 33;
  LONG width = 0;
  device->GetViewportWidth(&width);
  EXPECT_EQ(width, 33);
}

}  // namespace
}  // namespace yrel::testing
