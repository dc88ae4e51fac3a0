// Both back-ends on the platform's Direct3D modules, as a render window
// drives them: a frame cleared and drawn, presented, and copied into a DIB
// from the back buffer and from what the screen shows, pixel by pixel the
// same frame; the adapter's name and version.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/direct3d/Direct3D7BackEnd.h"
#include "dataserver/render3d/direct3d/Direct3D8BackEnd.h"
#include "dataserver/render3d/direct3d/tests/Direct3dTestSupport.h"
#include "platform/d3d/Direct3dModules.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace LayerBackEndsTests {
namespace {

// The window is created at this size and the copied pixels are indexed by it, so the window, the
// DIB and the sample points below all have to keep using the same two constants.
constexpr int kWidth = 40, kHeight = 30;

struct Case {
  const char* what;
  // Each call makes a new back-end that the caller owns.
  IRenderBackEnd* (*make)();
  const char* version;
};

// The casts give every lambda the exact return type of `make`. A lambda returning the derived
// pointer would not convert to that function pointer type.
const Case kCases[] = {
    {"Direct3D 8", [] { return static_cast<IRenderBackEnd*>(new CDirect3D8BackEnd); }, "8"},
    {"Direct3D 7", [] { return static_cast<IRenderBackEnd*>(new CDirect3D7BackEnd); }, "7"},
};

class LayerBackEndsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::d3d::RegisterDirect3dModules();
    // A popup style without border or caption makes the client area exactly kWidth by kHeight. It
    // is visible because the test also copies what the screen shows.
    window = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 10, 10, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { DestroyWindow(window); }
  // The DIB's pixels, rows bottom-up.
  static std::vector<DWORD> Copy(IRenderBackEnd& backEnd, BOOL fromBackBuffer) {
    // A fresh DIB for each copy keeps pixels of an earlier copy from passing as the result of this
    // one.
    CDibSurface dib;
    EXPECT_EQ(dib.Resize(kWidth, kHeight), S_OK);
    EXPECT_EQ(backEnd.CopyToDC(dib.GetDC(), fromBackBuffer), S_OK);
    // GDI may batch its drawing, so it is flushed before the bits are read directly. Otherwise the
    // copy could still be pending.
    GdiFlush();
    const auto* bits = static_cast<const DWORD*>(dib.GetBits());
    // The pixels are copied out because the DIB goes away on return. At 32 bits a pixel the rows
    // have no padding, so kWidth * kHeight values cover them all.
    std::vector<DWORD> pixels(bits, bits + kWidth * kHeight);
    // The top byte carries no colour and is masked off, so comparisons see only red, green and
    // blue.
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
  HWND window = nullptr;
};

TEST_F(LayerBackEndsTest, AFrameCopiedFromTheBackBufferAndFromTheScreenIsTheFramePixelByPixel) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A failed ASSERT leaves the whole test, not just this case; the pointer then still deletes
    // the back-end.
    std::unique_ptr<IRenderBackEnd> backEnd(c.make());
    ASSERT_EQ(backEnd->Initialize(TRUE, TRUE, TRUE, TRUE, window), S_OK) << yrel::testing::RecordedD3dText();
    CSafeString version, name;
    ASSERT_EQ(backEnd->GetVersionText(&version), S_OK);
    EXPECT_EQ(std::string(version), c.version);
    ASSERT_EQ(backEnd->GetDeviceName(&name, 0), S_OK);
    EXPECT_NE(std::string(name).find(" on Mesa "), std::string::npos) << std::string(name);
    EXPECT_EQ(backEnd->GetAdapterCount(), 1);
    ASSERT_EQ(backEnd->SetProjection(CMatrix4()), S_OK);
    ASSERT_EQ(backEnd->SetModelTransform(CMatrix4()), S_OK);
    ASSERT_EQ(backEnd->SetRenderState(kD3dRenderStateLighting, FALSE), S_OK);
    // With culling off, the triangle is drawn whichever way it winds.
    ASSERT_EQ(backEnd->SetRenderState(kD3dRenderStateCullMode, kD3dCullNone), S_OK);
    ASSERT_EQ(backEnd->BeginScene(), S_OK);
    ASSERT_EQ(backEnd->Clear(RGB(0, 0, 200)), S_OK);
    // The upper left half of the view, white (unlit, no vertex colour).
    const float triangle[18] = {-1, -1, 0.5f, 0, 0, 1, -1, 1, 0.5f, 0, 0, 1, 1, 1, 0.5f, 0, 0, 1};
    // The 18 floats are three vertices of six, position then normal, and the 1 counts triangles,
    // not vertices.
    ASSERT_EQ(backEnd->DrawTriangles(triangle, 1), S_OK);
    ASSERT_EQ(backEnd->EndScene(), S_OK);
    ASSERT_EQ(backEnd->Present(), S_OK);
    const std::vector<DWORD> back = Copy(*backEnd, TRUE), front = Copy(*backEnd, FALSE);
    // Turns a top-down y into the DIB's bottom-up row: (2, 8) is row 30 - 1 - 8 = 21, so index 21
    // * 40 + 2 = 842.
    auto at = [](const std::vector<DWORD>& p, int x, int y) { return p[(kHeight - 1 - y) * kWidth + x]; };
    EXPECT_EQ(at(back, 2, 8), 0xFFFFFFu) << "white, upper left";
    // Blue sits in the low byte of a DIB pixel, so RGB(0, 0, 200) reads back as 0x0000C8.
    EXPECT_EQ(at(back, kWidth - 3, kHeight - 3), 0x0000C8u) << "the clear colour, lower right";
    int differing = 0;
    for (size_t i = 0; i < back.size(); ++i) differing += back[i] != front[i];
    EXPECT_EQ(differing, 0) << "the screen shows the presented frame";
    // Shut down here because the next case starts its own back-end on the same window.
    backEnd->Shutdown();
  }
}

}  // namespace
}  // namespace LayerBackEndsTests
