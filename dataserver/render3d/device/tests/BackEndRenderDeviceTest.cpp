// The render device of the Direct3D kinds against the recording back-end:
// the size-range rule, the capability answers, shade modes, the depth
// switch with only the low 16 bits counting, each drawing operation's
// back-end calls, matrices, wide lines, textured quads, texture handles,
// render memory and text.
#include "dataserver/render3d/device/BackEndRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/win/gdi/WinGdi.h"

#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/testing/RecordingRenderBackEnd.h"

namespace yrel::testing {
namespace {

// Binds a fresh device to a test window and a recording back-end. Both are members, so they
// outlive the device, which TearDown releases before they are destroyed. The manager is declared
// ahead of the window because the window is constructed with it.
class BackEndRenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderLibraryMessages();
    // The error record lives outside the fixture, so it is cleared on both sides of a test to keep
    // one test's failure out of the next.
    ClearRecordedError();
    device = new CBackEndRenderDevice;
    // This is the test's own reference; TearDown gives it back.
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
  // The last row is worth following: the minimum is 64 and the maximum 32, so the range is
  // refused, yet both figures are still handed out.
  for (const Case& c : cases) {
    backEnd.caps.minWidth = c.minW, backEnd.caps.minHeight = c.minH;
    backEnd.caps.maxWidth = c.maxW, backEnd.caps.maxHeight = c.maxH;
    // Starting at -1, a value none of the rows expects, shows that the outputs are written in the
    // refused rows too.
    LONG minimum = -1, maximum = -1;
    ClearRecordedError();
    EXPECT_EQ(device->GetTextureSizeRange(&minimum, &maximum), c.result) << c.maxW;
    EXPECT_EQ(GetRecordedError(), FAILED(c.result) ? c.result : 0);
    EXPECT_EQ(minimum, c.minimum);
    EXPECT_EQ(maximum, c.maximum);
  }
  // The record still holds the last row's failure, because the clearing happens at the start of a
  // round.
  EXPECT_NE(RecordedText().find("Insufficient texture capabilities"), std::string::npos);
  // The recording back-end fails the call named in failing with the code in failure. This code
  // differs from the one of the range rule, so the device must pass it on rather than replace it.
  backEnd.failing = "GetTextureSizeRange";
  backEnd.failure = kErrDirect3d;
  LONG minimum = 0, maximum = 0;
  EXPECT_EQ(device->GetTextureSizeRange(&minimum, &maximum), kErrDirect3d) << "the back-end's own error";
}

TEST_F(BackEndRenderDeviceTest, CapabilityAnswersFollowTheBackEndWhereItHasASay) {
  struct Case {
    bool square, paletted;
  } cases[] = {{false, false}, {true, true}, {true, false}, {false, true}};
  // All four combinations are run, so an answer that followed the wrong capability, or both at
  // once, would show.
  for (const Case& c : cases) {
    backEnd.caps.square = c.square;
    backEnd.caps.paletted = c.paletted;
    // VARIANT_TRUE is -1, so a starting 1 is neither of the two valid answers and an output left
    // unwritten fails its check. bgra starts at 0 because it is expected to become true.
    VARIANT_BOOL nonSquare = 1, palette = 1, ia = 1, bgra = 0, rgba = 1, textures3d = 1, lists = 1;
    ASSERT_EQ(device->SupportsNonSquareTextures(&nonSquare), S_OK);
    ASSERT_EQ(device->SupportsPaletteTextures(&palette), S_OK);
    ASSERT_EQ(device->SupportsIntensityAlphaTextures(&ia), S_OK);
    ASSERT_EQ(device->SupportsBgraTextures(&bgra), S_OK);
    ASSERT_EQ(device->SupportsRgbaTextures(&rgba), S_OK);
    ASSERT_EQ(device->SupportsTextures3D(&textures3d), S_OK);
    ASSERT_EQ(device->SupportsDisplayLists(&lists), S_OK);
    // The back-end reports a restriction (square only) while the device reports an ability, hence
    // the inversion.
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
  // The capability changes without another Initialize, so the device has to ask for it at the time
  // of the call and cannot keep an earlier answer.
  backEnd.caps.hardware = true;
  EXPECT_EQ(device->GetVideoMemoryBudget(&bytes), S_OK);
  EXPECT_EQ(bytes, manager.GetBudget());
  // A null output is E_UNEXPECTED here, whereas SupportsBgraTextures and GetTrimRequest answer
  // E_INVALIDARG.
  EXPECT_EQ(device->GetVideoMemoryBudget(nullptr), E_UNEXPECTED);
}

TEST_F(BackEndRenderDeviceTest, ViewportShadeModesAndTheDepthSwitchGoThroughTheBackEnd) {
  backEnd.fixedClient = RECT{0, 0, 320, 200};
  LONG width = 0, height = 0;
  EXPECT_EQ(device->GetViewportWidth(&width), S_OK);
  EXPECT_EQ(device->GetViewportHeight(&height), S_OK);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  // Drops whatever the viewport queries logged, so that the four records counted below belong to
  // the four switches.
  backEnd.ClearLog();
  EXPECT_EQ(device->SetFlatShading(), S_OK);
  EXPECT_EQ(device->SetSmoothShading(), S_OK);
  EXPECT_EQ(device->EnableDepthTest(1), S_OK);
  EXPECT_TRUE(device->IsDepthTest());
  // The one set bit lies above the low word, so the value reads as 0 and the fourth record must
  // switch the depth test off.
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

TEST_F(BackEndRenderDeviceTest, UnboundEveryOperationIsUnexpected) {
  // This device is never attached, so it has neither a window nor a back-end.
  auto* unbound = new CBackEndRenderDevice;
  unbound->AddRef();
  LONG value = 0;
  VARIANT_BOOL flag = 0;
  ULONG handle = 7;
  // 36 floats are enough for the largest reader among these calls, a quad of four vertices with
  // nine floats each; the matrix calls read the first 16.
  const FLOAT vertices[36] = {};
  const ULONG palette[256] = {};
  const BYTE texels[16] = {};
  BSTR text = SysAllocString(u"x");
  // The missing binding outranks other answers: CreateTextureRgba and the display list calls
  // return E_NOTIMPL on a bound device but must return E_UNEXPECTED here. A braced list is
  // evaluated from left to right, so the index in a failure message counts the operations in the
  // order written, and the calls are over before the text and the device are released.
  const HRESULT results[] = {
      unbound->GetViewportWidth(&value), unbound->SupportsBgraTextures(&flag), unbound->SetFlatShading(),
      unbound->EnableNormalize(1), unbound->EnableLighting(1), unbound->EnableCulling(1), unbound->EnableBlending(1),
      unbound->SetModelViewMatrix(vertices), unbound->SetProjectionMatrix(vertices), unbound->SetLight(0, 0, 0, 0, 0),
      unbound->SetMaterial(0, 0, 1), unbound->Clear(0), unbound->BeginScene(), unbound->EndScene(), unbound->Present(),
      unbound->DrawLine(vertices, 1, 0, 0), unbound->DrawTriangleStrips(nullptr, 0, nullptr, 0),
      unbound->DrawTriangleFans(nullptr, 0, nullptr, 0), unbound->DrawTriangles(nullptr, 0),
      unbound->DrawTexturedQuad(1, vertices, 2, 0), unbound->Finish(), unbound->SetPalette(palette),
      unbound->CreateTextureBgra(texels, 4, 2, 2, 1, &handle), unbound->CreateTextureRgba(texels, 4, 2, 2, 1, &handle),
      unbound->CreateTextureIntensityAlpha(texels, 4, 2, 2, 1, &handle),
      unbound->CreateTexturePalette(texels, 4, 2, 2, 1, &handle), unbound->DeleteTexture(1),
      unbound->DrawText(text, 0, 0, 0, nullptr, 12, 0, 0), unbound->BeginDisplayList(),
      unbound->EndDisplayList(&handle), unbound->CallDisplayList(1), unbound->DeleteDisplayList(1),
      unbound->GetVideoMemoryInUse(&value), unbound->BookVideoMemory(1, &flag), unbound->ReturnVideoMemory(1),
      unbound->GetTrimRequest(&value)};
  SysFreeString(text);
  unbound->Release();
  for (size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], E_UNEXPECTED) << "operation " << i;
  EXPECT_EQ(handle, 0u) << "the display list's end clears its out value first";
}

// One row per operation: the back-end calls it makes, in order.
TEST_F(BackEndRenderDeviceTest, EachOperationMakesTheBackEndCallsOfItsRow) {
  using Calls = std::vector<RecordingRenderBackEnd::Call>;
  // Six floats make a vertex, and the first three are its position: the expected DrawLine records
  // carry 1 to 6 and then the colour, leaving out the 0, 0, 1 of each end.
  const FLOAT line[12] = {1, 2, 3, 0, 0, 1, 4, 5, 6, 0, 0, 1};
  FLOAT lit[7 * 6] = {};
  // The lengths add up to 7, exactly the vertices available in lit, so the strips and fans are
  // accepted.
  const LONG lengths[2] = {3, 4};
  ULONG palette[256] = {};
  // Entry 1 is the only one that is not zero and its four bytes differ, so the expected record
  // 0x10, 0x20, 0x30, 0x80 also fixes the order, lowest byte first.
  palette[1] = 0x80302010;
  // The number lists show how arguments are converted. A colour becomes four components from 0 to
  // 1, so RGB(255, 0, 0) is 1, 0, 0, 1. In the light row the index and position come first, then
  // black, red and blue. In the material row the first colour lands in the second group of four,
  // the second colour in the third, and 20 closes the list. Seven vertices divided by three give
  // two triangles, and the seventh vertex is ignored.
  struct Row {
    const char* what;
    std::function<HRESULT()> call;
    Calls calls;
  } rows[] = {
      {"normalize on", [&] { return device->EnableNormalize(1); }, {{"SetRenderState", {143, 1}}}},
      {"normalize, high bits only", [&] { return device->EnableNormalize(0x10000); }, {{"SetRenderState", {143, 0}}}},
      {"lighting on",
       [&] { return device->EnableLighting(1); },
       {{"SetRenderState", {137, 1}},
        {"SetRenderState", {29, 1}},
        {"SetRenderState", {147, 0}},
        {"LightEnable", {0, 1}}}},
      {"lighting off",
       [&] { return device->EnableLighting(0); },
       {{"SetRenderState", {137, 0}},
        {"SetRenderState", {29, 0}},
        {"SetRenderState", {147, 1}},
        {"LightEnable", {0, 0}}}},
      {"culling on", [&] { return device->EnableCulling(1); }, {{"SetRenderState", {22, 2}}}},
      {"culling off", [&] { return device->EnableCulling(0); }, {{"SetRenderState", {22, 1}}}},
      {"blending on",
       [&] { return device->EnableBlending(1); },
       {{"SetRenderState", {27, 1}}, {"SetRenderState", {15, 1}}, {"SetRenderState", {19, 5}},
        {"SetRenderState", {20, 6}}}},
      {"blending off",
       [&] { return device->EnableBlending(0); },
       {{"SetRenderState", {27, 0}}, {"SetRenderState", {15, 0}}}},
      {"light: black diffuse, then the two colours",
       [&] { return device->SetLight(1, 2, 3, RGB(255, 0, 0), RGB(0, 0, 255)); },
       {{"SetPointLight", {0, 1, 2, 3, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1}}}},
      {"material",
       [&] { return device->SetMaterial(RGB(0, 255, 0), RGB(255, 255, 255), 20); },
       {{"SetRenderState", {142, 1}},
        {"SetRenderState", {146, 0}},
        {"SetRenderState", {145, 0}},
        {"SetMaterial", {0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 20}}}},
      {"clear", [&] { return device->Clear(0x123456); }, {{"Clear", {0x123456}}}},
      {"begin", [&] { return device->BeginScene(); }, {{"BeginScene", {}}}},
      {"end", [&] { return device->EndScene(); }, {{"EndScene", {}}}},
      {"finish", [&] { return device->Finish(); }, {{"Flush", {}}}},
      {"thin smooth line",
       [&] { return device->DrawLine(line, 1, 1, RGB(255, 0, 0)); },
       {{"SetRenderState", {40, 1}}, {"DrawLine", {1, 2, 3, 4, 5, 6, 1, 0, 0}}, {"SetRenderState", {40, 0}}}},
      {"thin line",
       [&] { return device->DrawLine(line, 0, 0, RGB(0, 0, 255)); },
       {{"DrawLine", {1, 2, 3, 4, 5, 6, 0, 0, 1}}}},
      {"7 vertices are 2 triangles", [&] { return device->DrawTriangles(lit, 7); }, {{"DrawTriangles", {2}}}},
      {"no vertices, nothing drawn", [&] { return device->DrawTriangles(nullptr, 0); }, {}},
      {"strips", [&] { return device->DrawTriangleStrips(lit, 7, lengths, 2); }, {{"DrawTriangleStrips", {2}}}},
      {"fans", [&] { return device->DrawTriangleFans(lit, 7, lengths, 2); }, {{"DrawTriangleFans", {2}}}},
      {"palette", [&] { return device->SetPalette(palette); }, {{"SetTexturePalette", {0x10, 0x20, 0x30, 0x80}}}},
      {"delete handle 3 is id 2", [&] { return device->DeleteTexture(3); }, {{"DeleteTexture", {2}}}},
      {"delete handle 0 is no id", [&] { return device->DeleteTexture(0); }, {{"DeleteTexture", {-1}}}},
  };
  for (Row& row : rows) {
    // Clearing here makes each row independent of the calls the rows before it made.
    backEnd.ClearLog();
    EXPECT_EQ(row.call(), S_OK) << row.what;
    const Calls log = backEnd.Log();
    // The sizes must match before the loop, which indexes both lists; a mere EXPECT would let it
    // run past the shorter one.
    ASSERT_EQ(log.size(), row.calls.size()) << row.what;
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].name, row.calls[i].name) << row.what;
      EXPECT_EQ(log[i].numbers, row.calls[i].numbers) << row.what << ", call " << i;
    }
  }
}

TEST_F(BackEndRenderDeviceTest, TheSwitchesAreRememberedOnlyWhenTheBackEndTakesThem) {
  EXPECT_EQ(device->EnableBlending(1), S_OK);
  EXPECT_EQ(device->EnableCulling(1), S_OK);
  EXPECT_TRUE(device->IsBlending());
  EXPECT_TRUE(device->IsCulling());
  // Both switches are on at this point, so a refused attempt to turn them off must leave them
  // reading true.
  backEnd.failing = "SetRenderState";
  backEnd.failure = kErrDirect3d;
  EXPECT_EQ(device->EnableBlending(0), kErrDirect3d);
  EXPECT_EQ(device->EnableCulling(0), kErrDirect3d);
  EXPECT_TRUE(device->IsBlending());
  EXPECT_TRUE(device->IsCulling());
  backEnd.ClearLog();
  EXPECT_EQ(device->EnableLighting(1), kErrDirect3d);
  // Lighting takes four back-end calls when all goes well. The single record is the refused one,
  // which the recording back-end logs too.
  EXPECT_EQ(backEnd.Log().size(), 1u) << "the first failing state ends the operation";
}

TEST_F(BackEndRenderDeviceTest, MatricesArriveColumnMajorAndTheProjectionMapsDepthToZeroOne) {
  FLOAT m[16];
  // Sixteen different values make a swapped or misplaced element visible.
  for (int i = 0; i < 16; ++i) m[i] = FLOAT(i + 1);
  ASSERT_EQ(device->SetModelViewMatrix(m), S_OK);
  ASSERT_EQ(device->SetProjectionMatrix(m), S_OK);
  const auto log = backEnd.Log();
  ASSERT_EQ(log.size(), 2u);
  std::vector<double> rows(16);
  // The caller stores column after column and the back-end receives row after row: rows[1] is
  // m[4], so the log begins 1, 5, 9, 13.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m[c * 4 + r];
  EXPECT_EQ(log[0].name, "SetModelTransform");
  EXPECT_EQ(log[0].numbers, rows);
  // Row 2 becomes half of rows 2 and 3; the others stay.
  std::vector<double> projection = rows;
  // Depth runs from -1 to 1 for the caller and from 0 to 1 for the back-end, so z becomes half of
  // z plus half of w. Here row 2 is 3, 7, 11, 15 and row 3 is 4, 8, 12, 16, giving 3.5, 7.5, 11.5,
  // 15.5. Halves are exact in binary, so comparing with equality works.
  for (int c = 0; c < 4; ++c) projection[8 + c] = 0.5 * rows[8 + c] + 0.5 * rows[12 + c];
  EXPECT_EQ(log[1].name, "SetProjection");
  EXPECT_EQ(log[1].numbers, projection);
  // A point at depth -1 and 1 under the identity lands at 0 and 1.
  const FLOAT identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  backEnd.ClearLog();
  ASSERT_EQ(device->SetProjectionMatrix(identity), S_OK);
  const auto p = backEnd.Log().at(0).numbers;
  // p[10] and p[11] are both 0.5 under the identity, so depth -1 gives 0 and depth 1 gives 1. The
  // last row leaves w at 1, so no division is needed.
  EXPECT_DOUBLE_EQ(p[10] * -1 + p[11], 0);
  EXPECT_DOUBLE_EQ(p[10] * 1 + p[11], 1);
  EXPECT_EQ(device->SetModelViewMatrix(nullptr), E_INVALIDARG);
}

TEST_F(BackEndRenderDeviceTest, PresentOnlyWithABackBuffer) {
  // The third argument decides whether there is a back buffer. Without one Present succeeds and
  // makes no back-end call.
  backEnd.Initialize(FALSE, FALSE, FALSE, TRUE, nullptr);
  EXPECT_EQ(device->Present(), S_OK);
  EXPECT_EQ(backEnd.Count("Present"), 0);
  backEnd.Initialize(FALSE, FALSE, TRUE, TRUE, nullptr);
  EXPECT_EQ(device->Present(), S_OK);
  EXPECT_EQ(backEnd.Count("Present"), 1);
  backEnd.failing = "Present";
  backEnd.failure = kErrDirect3d;
  EXPECT_EQ(device->Present(), kErrDirect3d);
  // Naming another call replaces the earlier failure, and Finish reports this one because it works
  // through Flush.
  backEnd.failing = "Flush";
  EXPECT_EQ(device->Finish(), kErrDirect3d);
}

TEST_F(BackEndRenderDeviceTest, WideLinesAreOneDeviceLinePerOffsetInsideTheDisc) {
  backEnd.fixedClient = RECT{0, 0, 64, 32};
  // The ends start at (0, 0) and (0.5, 0.5), so the coordinates of a shifted first end are the
  // shift itself.
  const FLOAT line[12] = {0, 0, 0.5f, 0, 0, 1, 0.5f, 0.5f, 0.5f, 0, 0, 1};
  struct Case {
    FLOAT width;
    int lines;
  } cases[] = {{1, 1}, {1.5f, 5}, {2, 9}, {3, 9}, {4, 21}};
  // The counts are numbers of whole-pixel offsets: 5 is the centre with its four direct
  // neighbours, 9 adds the diagonal ones, and 21 is a block of 5 by 5 without its corners. Widths
  // 2 and 3 cover the same offsets.
  for (const Case& c : cases) {
    backEnd.ClearLog();
    EXPECT_EQ(device->DrawLine(line, c.width, 0, RGB(0, 255, 0)), S_OK);
    EXPECT_EQ(backEnd.Count("DrawLine"), c.lines) << c.width;
  }
  // Each end is moved by whole pixels in normalized units (2 / 64, 2 / 32).
  double smallestX = 1, largestY = -1;
  // The log was cleared at the start of each round, so it holds just the 21 lines of width 4,
  // whose offsets reach two pixels to each side. In this 64 by 32 viewport that is 0.0625 in x and
  // 0.125 in y.
  for (const auto& call : backEnd.Log())
    if (call.name == "DrawLine") {
      smallestX = std::min(smallestX, call.numbers[0]);
      largestY = std::max(largestY, call.numbers[1]);
      EXPECT_DOUBLE_EQ(call.numbers[3] - call.numbers[0], 0.5) << "both ends move together";
    }
  EXPECT_NEAR(smallestX, -2 * 2.0 / 64, 1e-6);
  EXPECT_NEAR(largestY, 2 * 2.0 / 32, 1e-6);
  backEnd.failing = "Project";
  backEnd.failure = kErrDirect3d;
  // A wide line projects its ends first, so this failure comes after antialiasing was switched on.
  // The closing record shows it is switched off again on the error path, which keeps it from
  // leaking into later drawing.
  EXPECT_EQ(device->DrawLine(line, 3, 1, 0), kErrDirect3d);
  EXPECT_EQ(backEnd.Log().back().numbers, (std::vector<double>{40, 0})) << "antialiasing off after a failure";
}

TEST_F(BackEndRenderDeviceTest, BadPrimitiveCountsAreRefusedBeforeTheBackEnd) {
  FLOAT lit[6 * 6] = {};
  // Together these need 7 vertices, one more than lit holds; the first length alone fits.
  const LONG lengths[2] = {3, 4};
  const LONG negative[1] = {-1};
  struct Case {
    const char* what;
    const FLOAT* vertices;
    LONG vertexCount;
    const LONG* lengths;
    LONG stripCount;
  } cases[] = {
      {"vertices missing but counted", nullptr, 3, lengths, 1},
      {"lengths missing but counted", lit, 6, nullptr, 1},
      {"the strips need more vertices than given", lit, 6, lengths, 2},
      {"a negative length", lit, 6, negative, 1},
      {"a negative count", lit, -1, lengths, 0},
  };
  // Strips and fans share the argument rules, so each row is put to both. The row with a negative
  // vertex count passes no strips, which leaves the count as the thing to refuse.
  for (const Case& c : cases) {
    EXPECT_EQ(device->DrawTriangleStrips(c.vertices, c.vertexCount, c.lengths, c.stripCount), E_INVALIDARG) << c.what;
    EXPECT_EQ(device->DrawTriangleFans(c.vertices, c.vertexCount, c.lengths, c.stripCount), E_INVALIDARG) << c.what;
  }
  EXPECT_EQ(device->DrawTriangles(nullptr, 3), E_INVALIDARG);
  // An empty strip call is valid and still reaches the back-end, unlike DrawTriangles, which makes
  // no back-end call when there are no vertices.
  EXPECT_EQ(device->DrawTriangleStrips(nullptr, 0, nullptr, 0), S_OK);
  EXPECT_EQ(backEnd.Count("DrawTriangleStrips"), 1) << "only the empty call";
  EXPECT_EQ(backEnd.Count("DrawTriangleFans") + backEnd.Count("DrawTriangles"), 0);
}

TEST_F(BackEndRenderDeviceTest, TheTexturedQuadSetsStageZeroBindsTheIdAndDrawsSecondFirstThirdFourth) {
  FLOAT quad[4 * 9];
  // Each float equals its own index, so the drawn list shows which vertex and which component
  // every number came from.
  for (int i = 0; i < 4 * 9; ++i) quad[i] = FLOAT(i);
  ASSERT_EQ(device->DrawTexturedQuad(5, quad, 2, RGB(1, 2, 3)), S_OK);
  const auto log = backEnd.Log();
  // Eleven records: eight stage states, the binding, the draw and the unbinding.
  ASSERT_EQ(log.size(), 11u);
  const double stages[8][3] = {{0, 1, 2}, {0, 4, 2}, {0, 2, 2}, {0, 5, 2},
                               {0, 13, 3}, {0, 14, 3}, {0, 16, 2}, {0, 17, 2}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(log[i].name, "SetTextureStageState");
    EXPECT_EQ(log[i].numbers, (std::vector<double>(stages[i], stages[i] + 3))) << i;
  }
  EXPECT_EQ(log[8].name, "BindTexture");
  // Handle 5 is the back-end's id 4, bound to stage 0; the -1 in the closing record unbinds the
  // stage.
  EXPECT_EQ(log[8].numbers, (std::vector<double>{0, 4}));
  std::vector<double> drawn;
  // Nine floats are stored per vertex but eight are passed on, so the ninth is skipped. The drawn
  // list therefore reads 9 to 16, 0 to 7, 18 to 25 and 27 to 34.
  for (int vertex : {1, 0, 2, 3}) drawn.insert(drawn.end(), quad + vertex * 9, quad + vertex * 9 + 8);
  EXPECT_EQ(log[9].name, "DrawTexturedQuad");
  EXPECT_EQ(log[9].numbers, drawn);
  EXPECT_EQ(log[10].name, "BindTexture");
  EXPECT_EQ(log[10].numbers, (std::vector<double>{0, -1}));
  backEnd.ClearLog();
  // The two refusals come before any state is set, which the empty log confirms.
  EXPECT_EQ(device->DrawTexturedQuad(5, quad, 3, 0), E_NOTIMPL);
  EXPECT_EQ(device->DrawTexturedQuad(5, nullptr, 2, 0), E_INVALIDARG);
  EXPECT_TRUE(backEnd.Log().empty());
  backEnd.failing = "DrawTexturedQuad";
  backEnd.failure = kErrDirect3d;
  // The failure strikes while the texture is bound, and a binding left behind would affect
  // whatever is drawn next.
  EXPECT_EQ(device->DrawTexturedQuad(5, quad, 2, 0), kErrDirect3d);
  EXPECT_EQ(backEnd.Log().back().numbers, (std::vector<double>{0, -1})) << "unbound after a failed draw";
}

TEST_F(BackEndRenderDeviceTest, TextureHandlesAreTheBackEndsIdsPlusOne) {
  const DWORD argb[4] = {0xFF0000FF, 0x8000FF00, 0, 0xFFFFFFFF};
  const BYTE indices[6] = {0, 1, 2, 3, 4, 5};
  ULONG first = 0, second = 0, paletted = 0;
  ASSERT_EQ(device->CreateTextureBgra(reinterpret_cast<const BYTE*>(argb), 4, 2, 2, 1, &first), S_OK);
  // A last argument of 0 is accepted just like 1; the refused cases further down use 2 and 4.
  ASSERT_EQ(device->CreateTextureBgra(reinterpret_cast<const BYTE*>(argb), 4, 4, 1, 0, &second), S_OK);
  ASSERT_EQ(device->CreateTexturePalette(indices, 6, 3, 2, 1, &paletted), S_OK);
  // Ids count from 0 and handles from 1, which leaves 0 free as a handle that names no texture.
  // Both kinds of texture draw from the same sequence, so the paletted one gets id 2 and handle 3.
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(paletted, 3u);
  EXPECT_EQ(backEnd.lastArgb, (std::vector<DWORD>(argb, argb + 4)));
  const auto log = backEnd.Log();
  // Three creations leave six records, and the creating call is the second of its pair, hence the
  // indices 1 and 5. Its numbers are the id, the width and the height.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[1].name, "CreateTextureArgb");
  EXPECT_EQ(log[1].numbers, (std::vector<double>{0, 2, 2}));
  EXPECT_EQ(log[5].name, "CreateTexturePaletted");
  EXPECT_EQ(log[5].numbers, (std::vector<double>{2, 3, 2}));
  // Texels off a 4-byte boundary arrive intact.
  BYTE shifted[17] = {};
  std::memcpy(shifted + 1, argb, 16);
  ULONG third = 0;
  ASSERT_EQ(device->CreateTextureBgra(shifted + 1, 4, 2, 2, 1, &third), S_OK);
  EXPECT_EQ(backEnd.lastArgb, (std::vector<DWORD>(argb, argb + 4)));
  struct Case {
    const char* what;
    std::function<HRESULT(ULONG*)> call;
    HRESULT result;
  } cases[] = {
      {"no out handle", [&](ULONG*) { return device->CreateTextureBgra(indices, 1, 1, 1, 1, nullptr); }, E_INVALIDARG},
      {"3D", [&](ULONG* h) { return device->CreateTextureBgra(indices, 1, 1, 1, 2, h); }, E_NOTIMPL},
      {"paletted 3D", [&](ULONG* h) { return device->CreateTexturePalette(indices, 1, 1, 1, 4, h); }, E_NOTIMPL},
      {"no texels", [&](ULONG* h) { return device->CreateTextureBgra(nullptr, 1, 1, 1, 1, h); }, E_INVALIDARG},
      {"no width", [&](ULONG* h) { return device->CreateTexturePalette(indices, 1, 0, 1, 1, h); }, E_INVALIDARG},
      {"RGBA", [&](ULONG* h) { return device->CreateTextureRgba(indices, 1, 1, 1, 1, h); }, E_NOTIMPL},
      {"intensity-alpha", [&](ULONG* h) { return device->CreateTextureIntensityAlpha(indices, 1, 1, 1, 1, h); },
       E_NOTIMPL},
  };
  for (const Case& c : cases) {
    // The 99 must survive: a refused creation leaves the caller's handle alone, and so does a
    // back-end failure, as the end of the test shows.
    ULONG handle = 99;
    EXPECT_EQ(c.call(&handle), c.result) << c.what;
    EXPECT_EQ(handle, 99u) << c.what;
  }
  backEnd.failing = "CreateTextureArgb";
  backEnd.failure = kErrDirect3d;
  ULONG handle = 99;
  EXPECT_EQ(device->CreateTextureBgra(reinterpret_cast<const BYTE*>(argb), 4, 2, 2, 1, &handle), kErrDirect3d);
  EXPECT_EQ(handle, 99u);
}

TEST_F(BackEndRenderDeviceTest, DisplayListsAreNotThere) {
  ULONG list = 5;
  EXPECT_EQ(device->BeginDisplayList(), E_NOTIMPL);
  EXPECT_EQ(device->EndDisplayList(&list), E_NOTIMPL);
  // Unlike a refused texture creation, the refused EndDisplayList does write its output, setting
  // it to 0.
  EXPECT_EQ(list, 0u);
  // The null check comes before the answer that lists are not supported.
  EXPECT_EQ(device->EndDisplayList(nullptr), E_INVALIDARG);
  EXPECT_EQ(device->CallDisplayList(1), E_NOTIMPL);
  EXPECT_EQ(device->DeleteDisplayList(1), E_NOTIMPL);
}

TEST_F(BackEndRenderDeviceTest, RenderMemoryIsBookedThroughTheWindowOnlyForAHardwareBackEnd) {
  manager.SetUsageRatio(0.5);
  backEnd.Initialize(TRUE, TRUE, TRUE, TRUE, nullptr);
  // The software round comes first: booking and returning succeed without touching the manager.
  // The hardware round then has to move the manager's total by exactly 1000 and back.
  for (bool hardware : {false, true}) {
    backEnd.caps.hardware = hardware;
    // The flag starts true so that the expected false must have been written.
    VARIANT_BOOL over = VARIANT_TRUE;
    LONG inUse = -1;
    EXPECT_EQ(device->BookVideoMemory(1000, &over), S_OK);
    EXPECT_EQ(over, VARIANT_FALSE);
    EXPECT_EQ(device->GetVideoMemoryInUse(&inUse), S_OK);
    EXPECT_EQ(inUse, hardware ? 1000 : 0) << hardware;
    EXPECT_EQ(manager.GetInUse(), hardware ? 1000 : 0) << hardware;
    EXPECT_EQ(device->ReturnVideoMemory(1000), S_OK);
    EXPECT_EQ(manager.GetInUse(), 0);
    // The window refuses negative amounts, but a software back-end never gets that far, so the
    // same call succeeds there.
    EXPECT_EQ(device->ReturnVideoMemory(-1), hardware ? E_INVALIDARG : S_OK);
  }
  LONG trim = -1;
  EXPECT_EQ(device->GetTrimRequest(&trim), S_OK);
  // The hardware flag is still set from the last round. The one small booking was accepted and
  // returned, so no trim is being asked for.
  EXPECT_EQ(trim, 0);
  EXPECT_EQ(device->GetTrimRequest(nullptr), E_INVALIDARG);
  EXPECT_EQ(device->GetVideoMemoryInUse(nullptr), E_UNEXPECTED);
  EXPECT_EQ(device->BookVideoMemory(1, nullptr), E_UNEXPECTED);
}

class BackEndTextTest : public BackEndRenderDeviceTest {
 protected:
  // Draws with a fixed font, height and anchor, so a test varies the words, the centring and the
  // colour. The string is freed after the call whatever the result, and the caller judges the
  // HRESULT.
  HRESULT Draw(const char16_t* words, LONG centred = 0, COLORREF color = RGB(255, 0, 0)) {
    BSTR text = SysAllocString(words);
    const HRESULT hr = device->DrawText(text, 0, 0, 0.25f, u"Liberation Sans", 16, color, centred);
    SysFreeString(text);
    return hr;
  }
};

TEST_F(BackEndTextTest, TextBecomesAnOpaqueTextureOfItsColourOnTransparentWhite) {
  // The odd sizes make the scale round, since the quad is measured against 200 and 100 pixel
  // steps: a side of 64 would span 0.64 across and 1.28 down.
  backEnd.fixedClient = RECT{0, 0, 201, 101};
  ASSERT_EQ(device->EnableDepthTest(1), S_OK);
  // Removes the record of the depth switch just set, so that the log covers the text drawing
  // alone.
  backEnd.ClearLog();
  ASSERT_EQ(Draw(u"Hello\nWorld"), S_OK) << RecordedText();
  ASSERT_EQ(backEnd.Count("CreateTextureArgb"), 1);
  ASSERT_EQ(backEnd.Count("DrawTexturedQuad"), 1);
  ASSERT_EQ(backEnd.Count("DeleteTexture"), 1);
  const auto log = backEnd.Log();
  const auto created =
      std::find_if(log.begin(), log.end(), [](const auto& c) { return c.name == "CreateTextureArgb"; });
  const int side = int(created->numbers[1]);
  EXPECT_EQ(created->numbers[2], side) << "square";
  EXPECT_GE(side, 32);
  // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32.
  EXPECT_EQ(side & (side - 1), 0) << "a power of two";
  int ink = 0, inkRowsMax = 0;
  for (int row = 0; row < side; ++row)
    for (int column = 0; column < side; ++column) {
      const DWORD p = backEnd.lastArgb[size_t(row) * side + column];
      // Just two texel values are allowed, opaque red and transparent white, so glyph edges
      // smoothed into in-between shades would fail.
      ASSERT_TRUE(p == 0xFFFF0000u || p == 0x00FFFFFFu) << std::hex << p;
      if (p == 0xFFFF0000u) ++ink, inkRowsMax = std::max(inkRowsMax, row);
    }
  // The exact count depends on the font's shapes; the low bound merely proves that words were
  // drawn.
  EXPECT_GT(ink, 20);
  EXPECT_LT(inkRowsMax, side - 1) << "the last row is background";
  // The quad: the square's side in pixels, its top-left at the anchor.
  const auto quad = std::find_if(log.begin(), log.end(), [](const auto& c) { return c.name == "DrawTexturedQuad"; });
  const std::vector<double>& v = quad->numbers;  // drawn as second, first, third, fourth
  // Each vertex takes eight numbers, so v[0] and v[8] are the x of the second and the first
  // vertex, and v[9] and v[17] the y of the first and the third. The first vertex is thus the top
  // left corner.
  EXPECT_NEAR(v[0] - v[8], side * 2.0 / 200, 1e-5) << "width";
  EXPECT_NEAR(v[9] - v[17], side * 2.0 / 100, 1e-5) << "height";
  EXPECT_NEAR(v[8], 0, 2.0 / 201 + 1e-6) << "left edge at the anchor, snapped to a pixel";
  EXPECT_NEAR(v[9], 0, 2.0 / 101 + 1e-6) << "top edge at the anchor";
  EXPECT_EQ(v[2], 0.25) << "the anchor's depth";
  // The last two numbers of each vertex are its texture coordinates. The top left corner gets 0,
  // 0, so the texture's first row is shown at the top.
  EXPECT_EQ((std::vector<double>{v[6], v[7], v[14], v[15], v[22], v[23], v[30], v[31]}),
            (std::vector<double>{1, 0, 0, 0, 1, 1, 0, 1}));
  // Blending on, culling and depth off for the quad, then restored.
  EXPECT_TRUE(device->IsDepthTest());
  EXPECT_FALSE(device->IsBlending());
  EXPECT_FALSE(device->IsCulling());
  EXPECT_EQ(log.back().name, "SetRenderState");
  // The depth test was on before the draw, and switching it back on is the last thing the draw
  // does.
  EXPECT_EQ(log.back().numbers, (std::vector<double>{7, 1}));
}

// The text colour is an OLE colour: a system colour is that colour, a value
// that does not translate goes on as it is (and, with its top byte, stands
// for the desktop colour).
TEST_F(BackEndTextTest, TheTextColourIsTranslatedAsAnOleColour) {
  backEnd.fixedClient = RECT{0, 0, 201, 101};
  // A COLORREF keeps red in its low byte and a texel keeps blue there, so RGB(1, 2, 3), which is
  // 0x030201, turns into 0xFF010203.
  const struct {
    COLORREF color;
    DWORD ink;  // the texel, alpha 255 and blue in the low byte
  } cases[] = {
      {0x80000008u, 0xFF000000u},  // COLOR_WINDOWTEXT, black
      {0x80000005u, 0xFFFFFFFFu},  // COLOR_WINDOW, white
      {0x80000002u, 0xFF0A246Au},  // COLOR_ACTIVECAPTION, RGB(10, 36, 106)
      {0x800000FFu, 0xFF3A6EA5u},  // no such index: the desktop, RGB(58, 110, 165)
      {RGB(1, 2, 3), 0xFF010203u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.color);
    backEnd.ClearLog();
    ASSERT_EQ(Draw(u"Ink", 0, c.color), S_OK) << RecordedText();
    ASSERT_EQ(backEnd.Count("CreateTextureArgb"), 1);
    int ink = 0;
    for (DWORD p : backEnd.lastArgb) {
      // Background and white ink differ in alpha alone, 0x00FFFFFF against 0xFFFFFFFF, so the full
      // value is compared and the COLOR_WINDOW row can still count its ink.
      if (p == 0x00FFFFFFu) continue;
      ASSERT_EQ(p, c.ink);
      ++ink;
    }
    EXPECT_GT(ink, 20) << "the word is drawn";
  }
}

TEST_F(BackEndTextTest, CentredTextHasItsCentreAtTheAnchor) {
  backEnd.fixedClient = RECT{0, 0, 201, 201};
  ASSERT_EQ(Draw(u"Centre", 1), S_OK);
  const auto log = backEnd.Log();
  const auto quad = std::find_if(log.begin(), log.end(), [](const auto& c) { return c.name == "DrawTexturedQuad"; });
  ASSERT_NE(quad, log.end());
  // Number 8 is the x and number 9 the y of the top left corner. The limits are loose, about five
  // and two pixels in this viewport, because the real extent depends on the font.
  EXPECT_LT(quad->numbers[8], -0.05) << "the left edge lies left of the anchor";
  EXPECT_GT(quad->numbers[9], 0.02) << "the top edge lies above it";
}

TEST_F(BackEndTextTest, TinyViewportsDrawNothingAndTooLongTextsFailWithStatesKept) {
  // A viewport one pixel high counts as success with nothing to draw, and neither a texture nor a
  // state is touched.
  backEnd.fixedClient = RECT{0, 0, 200, 1};
  backEnd.ClearLog();
  EXPECT_EQ(Draw(u"nothing"), S_OK);
  EXPECT_EQ(backEnd.Count("CreateTextureArgb") + backEnd.Count("SetRenderState"), 0);
  backEnd.fixedClient = RECT{0, 0, 200, 200};
  // With textures limited to 16 texels a side the text cannot fit, and it must be refused before
  // the first state change.
  backEnd.caps.maxWidth = backEnd.caps.maxHeight = 16;
  // Blending is turned on so that the later check can tell a kept switch from one that was reset
  // to off.
  ASSERT_EQ(device->EnableBlending(1), S_OK);
  backEnd.ClearLog();
  ClearRecordedError();
  EXPECT_EQ(Draw(u"A text far wider than sixteen pixels"), kErrDirect3dTextures);
  EXPECT_NE(RecordedText().find("Insufficient texture capabilities"), std::string::npos);
  EXPECT_EQ(backEnd.Count("CreateTextureArgb") + backEnd.Count("SetRenderState"), 0);
  EXPECT_TRUE(device->IsBlending());
  // A failing draw still deletes the texture and restores the switches.
  backEnd.caps.maxWidth = backEnd.caps.maxHeight = 2048;
  backEnd.failing = "DrawTexturedQuad";
  backEnd.failure = kErrDirect3d;
  // Now blending starts off. The quad is drawn with it on, so a failed draw that skipped the
  // restoring would leave it reading true.
  ASSERT_EQ(device->EnableBlending(0), S_OK);
  backEnd.ClearLog();
  EXPECT_EQ(Draw(u"fails"), kErrDirect3d);
  // The texture exists by the time the draw fails, so it has to be deleted on the error path as
  // well.
  EXPECT_EQ(backEnd.Count("DeleteTexture"), 1);
  EXPECT_FALSE(device->IsBlending());
}

}  // namespace
}  // namespace yrel::testing
