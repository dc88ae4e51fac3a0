/*
 * Runs a device through a fixture that holds one bound device for the length of a test and calls
 * the bound maker once for it. The tests watch two channels: the HRESULT a call returns and the
 * error it leaves in the registry, which is cleared wherever an older failure could pass for a new
 * one. Capability answers and the memory budget decide which branch a texture, display list or
 * memory test takes, so devices with different abilities can pass the same tests. Only the first
 * test uses the unbound maker, for a second device that it releases itself.
 */
#pragma once
// The conformance suite every IRenderDevice passes: the interface's argument
// checks, capability answers, texture, display list and memory rules and the
// calling order of a frame. A test program includes this header once and
// instantiates the suite with its devices:
//
//   INSTANTIATE_TEST_SUITE_P(Fake, RenderDeviceConformance,
//                            ::testing::Values(RenderDeviceMaker{"Fake", makeBound, makeUnbound}));
//
// The makers return a device with one reference; the bound one can draw on
// the calling thread.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "interfaces/render3d/RenderDevice.h"
#include "platform/com/Variant.h"

namespace yrel::testing {

// name must not be null, because a std::string is built from it below. Each maker call hands over
// a reference that the caller has to release.
struct RenderDeviceMaker {
  const char* name;
  std::function<IRenderDevice*()> bound;
  std::function<IRenderDevice*()> unbound;
};

inline std::string PrintToString(const RenderDeviceMaker& maker) { return maker.name; }

class RenderDeviceConformance : public ::testing::TestWithParam<RenderDeviceMaker> {
 protected:
  void SetUp() override {
    // Cleared before the device is made, so a recorded error seen in a test comes from this device
    // or this test.
    ClearRecordedError();
    device = GetParam().bound();
    // A fatal failure here skips the test body, so the tests use device without checking it.
    // TearDown still runs, which is why it does check.
    ASSERT_NE(device, nullptr);
  }
  void TearDown() override {
    if (device) device->Release();
    ClearRecordedError();
  }
  // Asks one capability question through a member pointer. The answer starts as 7, which is
  // neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a device that returns S_OK without writing
  // it fails here, as does one that answers 1. The checks don't end the test; a bad answer simply
  // counts as no.
  bool Supports(HRESULT (IRenderDevice::*question)(VARIANT_BOOL*)) {
    VARIANT_BOOL answer = 7;
    EXPECT_EQ((device->*question)(&answer), S_OK);
    EXPECT_TRUE(answer == VARIANT_TRUE || answer == VARIANT_FALSE) << answer;
    return answer == VARIANT_TRUE;
  }
  bool Accelerated() {
    LONG budget = -1;
    EXPECT_EQ(device->GetVideoMemoryBudget(&budget), S_OK);
    return budget > 0;
  }
  static constexpr FLOAT kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Three vertices of six floats: the corners (0,0,0), (1,0,0) and (0,1,0), each followed by
  // (0,0,1), the unit normal of that triangle. Calls with this array therefore pass a vertex count
  // of 3, not 18.
  static constexpr FLOAT kTriangle[18] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
  // Four vertices of nine floats: a corner of the unit square, the normal (0,0,1), then three
  // texture coordinates equal to the corner. Having three coordinates lets the same array serve
  // two- and three-dimensional textures.
  static constexpr FLOAT kQuad[36] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0,
                                      1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0};
  // The fixture's one reference; null until SetUp has run.
  IRenderDevice* device = nullptr;
};

TEST_P(RenderDeviceConformance, AnUnboundDeviceAnswersEveryMemberButItsErrorSourceWithUnexpected) {
  IRenderDevice* unbound = GetParam().unbound();
  ASSERT_NE(unbound, nullptr);
  LONG a = 0, b = 0;
  ULONG id = 0;
  VARIANT_BOOL flag = 0;
  // Pointers passed in the table below are non-null, so a refusal there cannot be blamed on a
  // missing argument.
  const BYTE texels[64] = {};
  const ULONG palette[256] = {};
  const LONG lengths[1] = {3};
  BSTR text = yrel::com::BstrFromUtf8("x");
  // The lambdas capture the locals by reference, so they must run before text is freed and unbound
  // is released. The name beside each one labels its failures.
  std::vector<std::pair<const char*, std::function<HRESULT()>>> members = {
      {"GetVideoMemoryBudget", [&] { return unbound->GetVideoMemoryBudget(&a); }},
      {"GetTextureSizeRange", [&] { return unbound->GetTextureSizeRange(&a, &b); }},
      {"GetTexture3DSizeRange", [&] { return unbound->GetTexture3DSizeRange(&a, &b); }},
      {"SupportsNonSquareTextures", [&] { return unbound->SupportsNonSquareTextures(&flag); }},
      {"SupportsPaletteTextures", [&] { return unbound->SupportsPaletteTextures(&flag); }},
      {"SupportsIntensityAlphaTextures", [&] { return unbound->SupportsIntensityAlphaTextures(&flag); }},
      {"SupportsBgraTextures", [&] { return unbound->SupportsBgraTextures(&flag); }},
      {"SupportsRgbaTextures", [&] { return unbound->SupportsRgbaTextures(&flag); }},
      {"SupportsTextures3D", [&] { return unbound->SupportsTextures3D(&flag); }},
      {"SupportsDisplayLists", [&] { return unbound->SupportsDisplayLists(&flag); }},
      {"GetViewportWidth", [&] { return unbound->GetViewportWidth(&a); }},
      {"GetViewportHeight", [&] { return unbound->GetViewportHeight(&a); }},
      {"SetFlatShading", [&] { return unbound->SetFlatShading(); }},
      {"SetSmoothShading", [&] { return unbound->SetSmoothShading(); }},
      {"EnableDepthTest", [&] { return unbound->EnableDepthTest(1); }},
      {"EnableNormalize", [&] { return unbound->EnableNormalize(1); }},
      {"EnableLighting", [&] { return unbound->EnableLighting(1); }},
      {"EnableCulling", [&] { return unbound->EnableCulling(1); }},
      {"EnableBlending", [&] { return unbound->EnableBlending(1); }},
      {"SetModelViewMatrix", [&] { return unbound->SetModelViewMatrix(kIdentity); }},
      {"SetProjectionMatrix", [&] { return unbound->SetProjectionMatrix(kIdentity); }},
      {"SetLight", [&] { return unbound->SetLight(0, 0, 1, 0xFFFFFF, 0x202020); }},
      {"SetMaterial", [&] { return unbound->SetMaterial(0xFFFFFF, 0x202020, 10); }},
      {"Clear", [&] { return unbound->Clear(0); }},
      {"BeginScene", [&] { return unbound->BeginScene(); }},
      {"EndScene", [&] { return unbound->EndScene(); }},
      {"Present", [&] { return unbound->Present(); }},
      {"DrawLine", [&] { return unbound->DrawLine(kQuad, 1, 0, 0xFF); }},
      {"DrawTriangleStrips", [&] { return unbound->DrawTriangleStrips(kTriangle, 3, lengths, 1); }},
      {"DrawTriangleFans", [&] { return unbound->DrawTriangleFans(kTriangle, 3, lengths, 1); }},
      {"DrawTriangles", [&] { return unbound->DrawTriangles(kTriangle, 3); }},
      {"DrawTexturedQuad", [&] { return unbound->DrawTexturedQuad(1, kQuad, 2, 0xFFFFFF); }},
      {"Finish", [&] { return unbound->Finish(); }},
      {"SetPalette", [&] { return unbound->SetPalette(palette); }},
      {"CreateTextureBgra", [&] { return unbound->CreateTextureBgra(texels, 4, 2, 2, 1, &id); }},
      {"CreateTextureRgba", [&] { return unbound->CreateTextureRgba(texels, 4, 2, 2, 1, &id); }},
      {"CreateTextureIntensityAlpha", [&] { return unbound->CreateTextureIntensityAlpha(texels, 4, 2, 2, 1, &id); }},
      {"CreateTexturePalette", [&] { return unbound->CreateTexturePalette(texels, 4, 2, 2, 1, &id); }},
      {"DeleteTexture", [&] { return unbound->DeleteTexture(1); }},
      {"DrawText", [&] { return unbound->DrawText(text, 0, 0, 0, u"Arial", 12, 0, 0); }},
      {"BeginDisplayList", [&] { return unbound->BeginDisplayList(); }},
      {"EndDisplayList", [&] { return unbound->EndDisplayList(&id); }},
      {"CallDisplayList", [&] { return unbound->CallDisplayList(1); }},
      {"DeleteDisplayList", [&] { return unbound->DeleteDisplayList(1); }},
      {"GetVideoMemoryInUse", [&] { return unbound->GetVideoMemoryInUse(&a); }},
      {"BookVideoMemory", [&] { return unbound->BookVideoMemory(16, &flag); }},
      {"ReturnVideoMemory", [&] { return unbound->ReturnVideoMemory(16); }},
      {"GetTrimRequest", [&] { return unbound->GetTrimRequest(&a); }},
  };
  // Keeps the table in step with the interface: a new member needs a row here and a higher count.
  ASSERT_EQ(members.size(), 48u) << "every member of the interface";
  for (auto& [name, call] : members) {
    // Each row fails with the same code, so without this a member that records nothing would pass
    // on the error left by the row before it.
    ClearRecordedError();
    EXPECT_EQ(call(), E_UNEXPECTED) << name;
    EXPECT_EQ(GetRecordedError(), E_UNEXPECTED) << name << " records its failure";
  }
  // This pointer is treated as borrowed and not released, whereas the one from QueryInterface
  // below carries a reference and is. Both must be the same pointer.
  ILastErrorSource* source = unbound->GetErrorSource();
  ASSERT_NE(source, nullptr);
  ILastErrorSource* asked = nullptr;
  ASSERT_EQ(unbound->QueryInterface(IID_ILastErrorSource, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked, source);
  asked->Release();
  // The last row of the table failed with E_UNEXPECTED, and no call since then is expected to
  // fail, so that is the error the device should still report.
  EXPECT_EQ(RecordErrorFromObject(unbound), E_UNEXPECTED) << "a caller takes the failure over";
  SysFreeString(text);
  unbound->Release();
}

TEST_P(RenderDeviceConformance, MissingOutPointersAreRefused) {
  LONG value = 0;
  // Each range query is given one missing pointer, the first in one row and the second in the
  // other. EndDisplayList is called with nothing being recorded, so the pointer has to be checked
  // before the recording state, which would give E_FAIL.
  const std::vector<std::pair<const char*, std::function<HRESULT()>>> cases = {
      {"GetTextureSizeRange", [&] { return device->GetTextureSizeRange(nullptr, &value); }},
      {"GetTexture3DSizeRange", [&] { return device->GetTexture3DSizeRange(&value, nullptr); }},
      {"SupportsNonSquareTextures", [&] { return device->SupportsNonSquareTextures(nullptr); }},
      {"SupportsPaletteTextures", [&] { return device->SupportsPaletteTextures(nullptr); }},
      {"SupportsIntensityAlphaTextures", [&] { return device->SupportsIntensityAlphaTextures(nullptr); }},
      {"SupportsBgraTextures", [&] { return device->SupportsBgraTextures(nullptr); }},
      {"SupportsRgbaTextures", [&] { return device->SupportsRgbaTextures(nullptr); }},
      {"SupportsTextures3D", [&] { return device->SupportsTextures3D(nullptr); }},
      {"SupportsDisplayLists", [&] { return device->SupportsDisplayLists(nullptr); }},
      {"GetViewportWidth", [&] { return device->GetViewportWidth(nullptr); }},
      {"GetViewportHeight", [&] { return device->GetViewportHeight(nullptr); }},
      {"EndDisplayList", [&] { return device->EndDisplayList(nullptr); }},
      {"BookVideoMemory", [&] { return device->BookVideoMemory(1, nullptr); }},
      {"GetTrimRequest", [&] { return device->GetTrimRequest(nullptr); }},
  };
  for (const auto& [name, call] : cases) {
    ClearRecordedError();
    EXPECT_EQ(call(), E_INVALIDARG) << name;
    EXPECT_EQ(GetRecordedError(), E_INVALIDARG) << name;
  }
  // These two answer a null pointer with E_UNEXPECTED even on a bound device, so they stay out of
  // the table. Only their return value is checked.
  EXPECT_EQ(device->GetVideoMemoryBudget(nullptr), E_UNEXPECTED);
  EXPECT_EQ(device->GetVideoMemoryInUse(nullptr), E_UNEXPECTED);
}

TEST_P(RenderDeviceConformance, CapabilitiesAreHonestFlagsAndRanges) {
  LONG minimum = -1, maximum = -1;
  ASSERT_EQ(device->GetTextureSizeRange(&minimum, &maximum), S_OK);
  EXPECT_GE(minimum, 1);
  EXPECT_GE(maximum, minimum);
  // The variables still hold the texture range, whose minimum is at least 1, so a device without
  // 3D textures must really write the zeros expected below.
  ASSERT_EQ(device->GetTexture3DSizeRange(&minimum, &maximum), S_OK);
  if (Supports(&IRenderDevice::SupportsTextures3D)) {
    EXPECT_GE(maximum, minimum);
    EXPECT_GE(minimum, 1);
  } else {
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
  }
  // The answers are dropped on purpose; the calls are made for the checks inside Supports.
  Supports(&IRenderDevice::SupportsNonSquareTextures);
  Supports(&IRenderDevice::SupportsDisplayLists);
  // Evaluation stops at the first format offered, so the later questions are asked only when the
  // earlier answers are no.
  EXPECT_TRUE(Supports(&IRenderDevice::SupportsPaletteTextures) || Supports(&IRenderDevice::SupportsIntensityAlphaTextures) ||
              Supports(&IRenderDevice::SupportsBgraTextures) || Supports(&IRenderDevice::SupportsRgbaTextures))
      << "some texture format";
  LONG width = 0, height = 0;
  ASSERT_EQ(device->GetViewportWidth(&width), S_OK);
  ASSERT_EQ(device->GetViewportHeight(&height), S_OK);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
}

TEST_P(RenderDeviceConformance, AFrameInTheCallingOrderSucceeds) {
  VARIANT_BOOL rgba = 0;
  device->SupportsRgbaTextures(&rgba);
  // Clear comes before BeginScene, state and drawing calls lie between BeginScene and EndScene,
  // and Finish comes before Present. The ASSERTs stop at the first failing step, since the later
  // ones build on it.
  ASSERT_EQ(device->Clear(0x00102030), S_OK);
  ASSERT_EQ(device->BeginScene(), S_OK);
  ASSERT_EQ(device->SetSmoothShading(), S_OK);
  ASSERT_EQ(device->EnableDepthTest(1), S_OK);
  ASSERT_EQ(device->EnableNormalize(1), S_OK);
  ASSERT_EQ(device->EnableLighting(1), S_OK);
  ASSERT_EQ(device->EnableCulling(0), S_OK);
  ASSERT_EQ(device->SetProjectionMatrix(kIdentity), S_OK);
  ASSERT_EQ(device->SetModelViewMatrix(kIdentity), S_OK);
  ASSERT_EQ(device->SetLight(0, 0, 5, 0xFFFFFF, 0x303030), S_OK);
  ASSERT_EQ(device->SetMaterial(0xFFFFFF, 0x303030, 20), S_OK);
  ASSERT_EQ(device->DrawTriangles(kTriangle, 3), S_OK);
  const LONG lengths[1] = {3};
  ASSERT_EQ(device->DrawTriangleStrips(kTriangle, 3, lengths, 1), S_OK);
  ASSERT_EQ(device->DrawTriangleFans(kTriangle, 3, lengths, 1), S_OK);
  ASSERT_EQ(device->EnableLighting(0), S_OK);
  ASSERT_EQ(device->DrawLine(kQuad, 2, 1, 0x0000FF), S_OK);
  // In a system colour the top byte is 0x80 and the low byte is an index, here 5, so the value
  // must not be refused as an out-of-range RGB colour.
  ASSERT_EQ(device->DrawLine(kQuad, -3, 0, 0x80000005), S_OK) << "a negative width and a system colour";
  // The line break makes the device take text of more than one line.
  BSTR text = yrel::com::BstrFromUtf8("X\nY");
  ASSERT_EQ(device->DrawText(text, 0.5f, 0.5f, 0, u"Arial", 12, 0xFFFFFF, 1), S_OK);
  SysFreeString(text);
  ASSERT_EQ(device->EnableBlending(1), S_OK);
  ASSERT_EQ(device->EnableDepthTest(0), S_OK);
  ASSERT_EQ(device->EndScene(), S_OK);
  ASSERT_EQ(device->Finish(), S_OK);
  ASSERT_EQ(device->Present(), S_OK);
}

TEST_P(RenderDeviceConformance, DrawingChecksItsCountsAndDimensions) {
  // A count of zero succeeds even with null arrays, so a device must not refuse the pointers
  // before it has looked at the counts.
  EXPECT_EQ(device->DrawTriangleStrips(nullptr, 0, nullptr, 0), S_OK) << "nothing to draw";
  EXPECT_EQ(device->DrawTriangleFans(nullptr, 0, nullptr, 0), S_OK);
  EXPECT_EQ(device->DrawTriangles(nullptr, 0), S_OK);
  // With a strip count of 1 only the first length counts, and 3 fits the 3 vertices. With a count
  // of 2 the lengths add up to 6, more than the 3 vertices given, and the call is refused.
  const LONG lengths[2] = {3, 3};
  EXPECT_EQ(device->DrawTriangleStrips(nullptr, 3, lengths, 1), E_INVALIDARG);
  EXPECT_EQ(device->DrawTriangleStrips(kTriangle, 3, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(device->DrawTriangleFans(kTriangle, 3, lengths, 2), E_INVALIDARG) << "strips longer than the vertices";
  EXPECT_EQ(device->DrawTriangles(nullptr, 3), E_INVALIDARG);
  // A negative count is an error and not another way to say there is nothing to draw.
  EXPECT_EQ(device->DrawTriangles(kTriangle, -3), E_INVALIDARG);
  EXPECT_EQ(device->DrawLine(nullptr, 1, 0, 0), E_INVALIDARG);
  EXPECT_EQ(device->SetModelViewMatrix(nullptr), E_INVALIDARG);
  EXPECT_EQ(device->SetProjectionMatrix(nullptr), E_INVALIDARG);
  EXPECT_EQ(device->SetPalette(nullptr), E_INVALIDARG);
  // Only 2 and 3 are texture dimensions that this suite expects to be drawn. No texture has been
  // made in this test, yet the answer must be about the dimension and not about the unknown id 1.
  for (LONG dimension : {0, 1, 4}) {
    ClearRecordedError();
    EXPECT_EQ(device->DrawTexturedQuad(1, kQuad, dimension, 0xFFFFFF), E_NOTIMPL) << dimension;
    EXPECT_EQ(GetRecordedError(), E_NOTIMPL);
  }
  ClearRecordedError();
  EXPECT_EQ(device->DrawTriangles(kTriangle, 3), S_OK) << "a failed call leaves the device usable";
}

TEST_P(RenderDeviceConformance, TexturesOfEveryOfferedFormatAreMadeDrawnAndDeleted) {
  // Pairs a format's capability question with its create member, so that one loop can cover
  // formats offered and not offered.
  struct Format {
    HRESULT (IRenderDevice::*supports)(VARIANT_BOOL*);
    HRESULT (IRenderDevice::*create)(const BYTE*, LONG, LONG, LONG, LONG, ULONG*);
  } formats[] = {
      {&IRenderDevice::SupportsPaletteTextures, &IRenderDevice::CreateTexturePalette},
      {&IRenderDevice::SupportsIntensityAlphaTextures, &IRenderDevice::CreateTextureIntensityAlpha},
      {&IRenderDevice::SupportsRgbaTextures, &IRenderDevice::CreateTextureRgba},
      {&IRenderDevice::SupportsBgraTextures, &IRenderDevice::CreateTextureBgra},
  };
  // Room for the largest case, 4 x 4 x 4 texels of four bytes, which is 256 bytes. The number
  // passed after the texels is the texel count: 16 for 4 x 4 x 1 and 64 for 4 x 4 x 4.
  std::vector<BYTE> texels(4 * 4 * 4 * 4, 0x80);
  ULONG palette[256];
  // A grey ramp with 0xFF in the top byte. The texel byte 0x80 is index 128 and picks 0xFF808080.
  // The palette is set before the loop, so it is in place when a palette texture is made.
  for (ULONG i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i * 0x010101u;
  ASSERT_EQ(device->SetPalette(palette), S_OK);
  std::set<ULONG> ids;
  const bool textures3d = Supports(&IRenderDevice::SupportsTextures3D);
  for (const Format& format : formats) {
    ULONG id = 0;
    // The arguments are the same valid ones as for an offered format, so E_NOTIMPL can only speak
    // of the format.
    if (!Supports(format.supports)) {
      EXPECT_EQ((device->*format.create)(texels.data(), 16, 4, 4, 1, &id), E_NOTIMPL);
      continue;
    }
    ASSERT_EQ((device->*format.create)(texels.data(), 16, 4, 4, 1, &id), S_OK);
    EXPECT_NE(id, 0u);
    // These textures stay alive until the loop is over, so a repeated id would mean that two live
    // textures share it.
    EXPECT_TRUE(ids.insert(id).second) << "a new id";
    EXPECT_EQ(device->DrawTexturedQuad(id, kQuad, 2, 0xFFFFFF), S_OK);
    ULONG none = 0;
    EXPECT_EQ((device->*format.create)(texels.data(), 16, 4, 4, 1, nullptr), E_INVALIDARG);
    EXPECT_EQ((device->*format.create)(nullptr, 16, 4, 4, 1, &none), E_INVALIDARG);
    // The volume is drawn with dimension 3 and deleted at once, while the flat texture of the same
    // format lives on.
    if (textures3d) {
      ULONG volume = 0;
      ASSERT_EQ((device->*format.create)(texels.data(), 64, 4, 4, 4, &volume), S_OK);
      EXPECT_EQ(device->DrawTexturedQuad(volume, kQuad, 3, 0xFFFFFF), S_OK);
      EXPECT_EQ(device->DeleteTexture(volume), S_OK);
    }
  }
  for (ULONG id : ids) EXPECT_EQ(device->DeleteTexture(id), S_OK);
}

TEST_P(RenderDeviceConformance, DisplayListsRecordBetweenBeginAndEnd) {
  ULONG list = 0;
  // Asked before the capability check, so a device without display lists has to answer E_FAIL as
  // well.
  EXPECT_EQ(device->EndDisplayList(&list), E_FAIL) << "nothing is being recorded";
  EXPECT_EQ(GetRecordedError(), E_FAIL);
  if (!Supports(&IRenderDevice::SupportsDisplayLists)) return;
  ASSERT_EQ(device->BeginDisplayList(), S_OK);
  ASSERT_EQ(device->DrawTriangles(kTriangle, 3), S_OK);
  // Recording does not nest: the second Begin starts over, and a single End finishes it. That is
  // why the second End below has to fail.
  ASSERT_EQ(device->BeginDisplayList(), S_OK) << "a list being recorded is dropped";
  ASSERT_EQ(device->DrawTriangles(kTriangle, 3), S_OK);
  ASSERT_EQ(device->EndDisplayList(&list), S_OK);
  EXPECT_NE(list, 0u);
  // The same variable is passed again and used in the next two calls, so they count on the failed
  // call leaving the id alone.
  EXPECT_EQ(device->EndDisplayList(&list), E_FAIL) << "ended once";
  EXPECT_EQ(device->CallDisplayList(list), S_OK);
  EXPECT_EQ(device->DeleteDisplayList(list), S_OK);
}

TEST_P(RenderDeviceConformance, MemoryIsBookedWithinTheBudgetAndGivenBack) {
  LONG budget = 0, used = -1, trim = -1;
  ASSERT_EQ(device->GetVideoMemoryBudget(&budget), S_OK);
  ASSERT_EQ(device->GetVideoMemoryInUse(&used), S_OK);
  ASSERT_EQ(device->GetTrimRequest(&trim), S_OK);
  EXPECT_GE(trim, 0);
  VARIANT_BOOL over = 7;
  // Without a budget, booking succeeds and is never over, but nothing is counted. Even returning
  // -1 is accepted, which a device with a budget refuses.
  if (budget <= 0) {
    EXPECT_EQ(used, 0);
    ASSERT_EQ(device->BookVideoMemory(1024, &over), S_OK);
    EXPECT_EQ(over, VARIANT_FALSE);
    EXPECT_EQ(device->ReturnVideoMemory(-1), S_OK) << "nothing is booked without acceleration";
    return;
  }
  EXPECT_EQ(device->ReturnVideoMemory(-1), E_INVALIDARG);
  // Needs a device with at least 1024 of its budget free. The later checks compare with used and
  // not with zero, so memory already in use does not upset them.
  ASSERT_EQ(device->BookVideoMemory(1024, &over), S_OK);
  EXPECT_EQ(over, VARIANT_FALSE);
  LONG after = 0;
  ASSERT_EQ(device->GetVideoMemoryInUse(&after), S_OK);
  EXPECT_EQ(after, used + 1024);
  // Going over the budget is told by the flag, while the call itself returns S_OK. With a budget
  // of 4096 and nothing used before, 1024 + 4096 = 5120 exceeds it, so the usage must stay at
  // 1024.
  ASSERT_EQ(device->BookVideoMemory(budget, &over), S_OK);
  EXPECT_EQ(over, VARIANT_TRUE) << "beyond the budget";
  ASSERT_EQ(device->GetVideoMemoryInUse(&after), S_OK);
  EXPECT_EQ(after, used + 1024) << "and not booked";
  // The amount given back must match the amount booked; the refused booking has nothing to return.
  ASSERT_EQ(device->ReturnVideoMemory(1024), S_OK);
  ASSERT_EQ(device->GetVideoMemoryInUse(&after), S_OK);
  EXPECT_EQ(after, used);
}

TEST_P(RenderDeviceConformance, ItsDispatchAnswersFromTheDeclaration) {
  UINT count = 0;
  ASSERT_EQ(device->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  LPOLESTR name = const_cast<LPOLESTR>(u"SetFlatShading");
  DISPID dispid = 0;
  ASSERT_EQ(device->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
  // SetFlatShading is also the thirteenth row of the table in the first test. By the same count 15
  // is EnableDepthTest, the member invoked below with one argument.
  EXPECT_EQ(dispid, 13);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(device->Invoke(13, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  // A VT_I4 variant owns no memory, so it needs no VariantClear.
  VARIANT on;
  VariantInit(&on);
  on.vt = VT_I4;
  on.lVal = 1;
  DISPPARAMS one{&on, nullptr, 1, 0};
  EXPECT_EQ(device->Invoke(15, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr), S_OK);
}

}  // namespace yrel::testing
