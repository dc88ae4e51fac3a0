// Renderer kinds 2 to 4 through the platform's Direct3D on Mesa, as the
// render window draws them: mode 4 of a bright cube gives kind 0's picture
// within one pixel at the cube's edges, the window names the layer's
// adapter, and the copy of a frame into a bitmap holds its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/render3d/com/RenderWindow.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/Direct3dBackEnds.h"
#include "dataserver/render3d/windows/tests/RenderFrameTestSupport.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"
#include "dataserver/render3d/windows/tests/TargetBitmap.h"
#include "platform/d3d/Direct3dModules.h"

namespace Direct3dPictureTests {
namespace {

using namespace yrel::testing;

constexpr int kWidth = 160, kHeight = 120;

class Direct3dPictureTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    StartRenderWindows();
    yrel::platform::d3d::RegisterDirect3dModules();
    RegisterDirect3dBackEnds();
    ClearRecordedError();
    parent = CreateWindowExA(0, "Static", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500, 460,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    PhantomChannel cube;
    cube.shape = PhantomChannel::Box;
    cube.radius = 0.3;
    ASSERT_TRUE(phantom->Build(32, 32, 32, {cube}));
  }
  void TearDown() override {
    DestroyWindow(parent);
    phantom.reset();
    SetRenderBackEndMaker(0, nullptr);
    SetRenderBackEndMaker(1, nullptr);
    ClearRecordedError();
    StoreTest::TearDown();
  }
  // The window of the kind made in the parent; null when it failed.
  CComObject<CRenderWindow>* Make(LONG kind) {
    CComObject<CRenderWindow>* window = nullptr;
    if (FAILED(CComObject<CRenderWindow>::CreateInstance(&window))) return nullptr;
    window->AddRef();
    EXPECT_EQ(window->SetImage(phantom->Image()), S_OK);
    EXPECT_EQ(window->Create(parent), S_OK) << "kind " << kind;
    CRenderPropertyData& s = *window->GetFrame()->GetPropertyData();
    PhantomSettings(s, 4, 1);
    s.SetRendererType(kind);
    EXPECT_EQ(window->Move(0, 0, 464, 436, VARIANT_TRUE), S_OK);
    return window;
  }
  // Mode 4 of the cube in the kind, copied into a bitmap.
  std::vector<DWORD> Picture(LONG kind) {
    std::vector<DWORD> pixels;
    CComObject<CRenderWindow>* window = Make(kind);
    if (!window) return pixels;
    EXPECT_EQ(window->Update(VARIANT_TRUE), S_OK);
    CRenderWindowFrame* frame = window->GetFrame();
    EXPECT_TRUE(PumpUntil([frame] {
      return !frame->GetHardwareDisplay()->IsBusy() && !frame->GetSoftwareDisplay()->IsBusy();
    }));
    TargetBitmap bitmap(kWidth, kHeight);
    EXPECT_EQ(window->RenderToBitmap(bitmap.Handle()), S_OK) << "kind " << kind;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(bitmap.At(x, y));
    window->GetUnknown()->Release();
    return pixels;
  }

  HWND parent = nullptr;
  std::unique_ptr<VolumePhantom> phantom = std::make_unique<VolumePhantom>();
};

int Brightness(DWORD c) { return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF); }

// The pixels where the cube shows (anything brighter than the background).
std::vector<bool> Covered(const std::vector<DWORD>& picture) {
  std::vector<bool> covered;
  for (DWORD c : picture) covered.push_back(Brightness(c) > 60);
  return covered;
}

// Whether a pixel of one picture has the other's coverage within a pixel.
bool NearbyAlike(const std::vector<bool>& a, const std::vector<bool>& b, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && b[ny * kWidth + nx] == a[y * kWidth + x]) return true;
    }
  return false;
}

// The picture against kind 0's: the cube's coverage the same within a pixel
// of its edges, the brightness close everywhere.
void ExpectKindZerosPicture(const std::vector<DWORD>& reference, const std::vector<DWORD>& picture) {
  ASSERT_EQ(picture.size(), reference.size());
  const std::vector<bool> referenceCover = Covered(reference), cover = Covered(picture);
  int covered = 0;
  for (bool c : referenceCover) covered += c;
  int apart = 0, far = 0;
  long brightnessDifference = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int i = y * kWidth + x;
      if (cover[i] != referenceCover[i]) {
        ++apart;
        if (!NearbyAlike(cover, referenceCover, x, y)) ++far;
      }
      brightnessDifference += std::abs(Brightness(picture[i]) - Brightness(reference[i]));
    }
  EXPECT_EQ(far, 0) << apart << " pixels differ at the edges";
  EXPECT_LT(apart, covered / 10);
  EXPECT_LT(double(brightnessDifference) / (kWidth * kHeight), 6.0) << "mean brightness difference (of 765)";
}

TEST_F(Direct3dPictureTest, ModeFourOfACubeInEachDirect3dKindIsKindZerosPictureWithinAPixel) {
  const std::vector<DWORD> reference = Picture(0);
  ASSERT_EQ(reference.size(), size_t(kWidth * kHeight));
  int covered = 0;
  for (bool c : Covered(reference)) covered += c;
  ASSERT_GT(covered, kWidth * kHeight / 20) << "the cube shows in kind 0";
  ASSERT_LT(covered, kWidth * kHeight / 2);
  for (LONG kind : {2L, 3L, 4L}) {
    SCOPED_TRACE(kind);
    ExpectKindZerosPicture(reference, Picture(kind));
  }
}

// Direct3D 7 takes over when Direct3D 8 cannot be loaded; its copy of the
// back buffer into the bitmap is the frame.
TEST_F(Direct3dPictureTest, WithoutDirect3d8TheKindsDrawThroughDirect3d7WithKindZerosPicture) {
  const std::vector<DWORD> reference = Picture(0);
  yrel::platform::RegisterLibraryAlias("D3D8.DLL", "/nonexistent/d3d8.so");
  for (LONG kind : {2L, 4L}) {
    SCOPED_TRACE(kind);
    CComObject<CRenderWindow>* window = nullptr;
    ASSERT_EQ(CComObject<CRenderWindow>::CreateInstance(&window), S_OK);
    window->AddRef();
    BSTR version = nullptr;
    ASSERT_EQ(window->GetRendererVersion(kind, &version), S_OK);
    EXPECT_EQ(yrel::com::BstrToUtf8(version), "7");
    SysFreeString(version);
    window->GetUnknown()->Release();
    ExpectKindZerosPicture(reference, Picture(kind));
  }
  yrel::platform::d3d::RegisterDirect3dModules();
}

TEST_F(Direct3dPictureTest, TheWindowNamesTheLayersAdapterForEachDirect3dKind) {
  CComObject<CRenderWindow>* window = nullptr;
  ASSERT_EQ(CComObject<CRenderWindow>::CreateInstance(&window), S_OK);
  window->AddRef();
  // Kind 2 takes the reference device, 3 and 4 the adapter's own.
  CSafeString reference;
  ASSERT_TRUE(reference.LoadTableString(kTextReferenceRasterizer));
  for (LONG kind : {2L, 3L, 4L}) {
    BSTR name = nullptr;
    ASSERT_EQ(window->GetRendererName(kind, &name), S_OK);
    const std::string text = yrel::com::BstrToUtf8(name);
    SysFreeString(name);
    EXPECT_EQ(text.rfind(kind == 2 ? static_cast<const char*>(reference) : "Direct3D on Mesa ", 0), 0u)
        << kind << ": " << text;
  }
  window->GetUnknown()->Release();
}

TEST_F(Direct3dPictureTest, WithoutTheLayersModulesTheKindsSayNoDirect3dLibraryIsAvailable) {
  yrel::platform::RegisterLibraryAlias("D3D8.DLL", "/nonexistent/d3d8.so");
  yrel::platform::RegisterLibraryAlias("DDRAW.DLL", "/nonexistent/ddraw.so");
  CComObject<CRenderWindow>* window = nullptr;
  ASSERT_EQ(CComObject<CRenderWindow>::CreateInstance(&window), S_OK);
  window->AddRef();
  BSTR name = nullptr;
  ASSERT_EQ(window->GetRendererName(4, &name), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "Not supported");
  SysFreeString(name);
  window->GetUnknown()->Release();
  auto* hardware = new CHardwareRenderWindow;
  ASSERT_EQ(hardware->SetRendererKind(4), S_OK);
  EXPECT_EQ(hardware->Create(parent, 12), kErrNoDirect3dDevice);
  EXPECT_EQ(GetRecordedError(), kErrNoDirect3dDevice);
  hardware->Destroy();
  hardware->Release();
  yrel::platform::d3d::RegisterDirect3dModules();
}

}  // namespace
}  // namespace Direct3dPictureTests
