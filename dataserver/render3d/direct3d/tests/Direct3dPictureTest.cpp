// Renderer kinds 2 to 4 through the platform's Direct3D on Mesa, as the
// render window draws them: mode 4 of a bright cube gives kind 0's picture
// within one pixel at the cube's edges, the window names the layer's
// adapter, and the copy of a frame into a bitmap holds its pixels. In every
// kind the window's Rendering property falls back to FALSE after a frame of
// each mode, and a new image in mode 4 is drawn, not the old one's textures.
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
#include "interfaces/render3d/RenderProperties.h"
#include "platform/atl/CComPtr.h"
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

// A client asks Rendering after Update until it turns FALSE: after a frame
// it does in every kind and mode, also where the render thread presents the
// frame itself (modes 4 and 8) and no repaint follows.
TEST_F(Direct3dPictureTest, RenderingTurnsFalseAfterAFrameOfEveryModeInEveryKind) {
  for (LONG kind : {0L, 1L, 2L, 3L, 4L})
    for (LONG mode : {3L, 4L, 7L, 8L}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + ", mode " + std::to_string(mode));
      CComObject<CRenderWindow>* window = Make(kind);
      ASSERT_NE(window, nullptr);
      CComPtr<IDispatch> dispatch;
      ASSERT_EQ(window->get_Properties(&dispatch), S_OK);
      CComPtr<IRenderProperties> properties;
      ASSERT_EQ(dispatch->QueryInterface(IID_IRenderProperties, reinterpret_cast<void**>(&properties)), S_OK);
      ASSERT_EQ(properties->put_RenderMode(mode), S_OK);
      ASSERT_EQ(properties->put_RendererType(kind), S_OK);
      ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
      VARIANT_BOOL rendering = VARIANT_FALSE;
      ASSERT_EQ(window->get_Rendering(&rendering), S_OK);
      EXPECT_EQ(rendering, VARIANT_TRUE) << "a frame was asked for";
      CRenderWindowFrame* frame = window->GetFrame();
      EXPECT_TRUE(PumpUntil([frame] {
        return !frame->GetHardwareDisplay()->IsBusy() && !frame->GetSoftwareDisplay()->IsBusy();
      }));
      EXPECT_TRUE(PumpUntil([&] { return window->get_Rendering(&rendering) == S_OK && rendering == VARIANT_FALSE; },
                            std::chrono::seconds(10)))
          << "still rendering after the frame";
      window->GetUnknown()->Release();
    }
}

// Mode 4 keeps its textures between frames only for the same image: after
// another image and an Update that forces nothing, the window shows the new
// image (a cube towards a corner), not the old one (a cube in the middle).
TEST_F(Direct3dPictureTest, ANewImageInModeFourIsDrawnAndNotTheOldImagesPicture) {
  VolumePhantom other;
  PhantomChannel corner;
  corner.shape = PhantomChannel::Box;
  corner.cx = 0.25, corner.cy = 0.25, corner.radius = 0.15;
  ASSERT_TRUE(other.Build(32, 32, 32, {corner}));
  // The display's own picture, as the window shows it once the frame and
  // whatever it queued (a resize clears the picture and renders again) are
  // over: Rendering FALSE twice, with the queued messages handled between.
  int width = 0;
  auto shown = [&width](CComObject<CRenderWindow>* window) {
    CRenderWindowFrame* frame = window->GetFrame();
    VARIANT_BOOL rendering = VARIANT_TRUE;
    auto settled = [&] { return window->get_Rendering(&rendering) == S_OK && rendering == VARIANT_FALSE; };
    EXPECT_TRUE(PumpUntil(settled));
    PumpUntil([] { return true; });
    EXPECT_TRUE(PumpUntil(settled));
    CDibSurface surface;
    EXPECT_EQ(frame->GetHardwareDisplay()->CopyToBitmap(&surface, FALSE), S_OK);  // the picture shown
    width = surface.GetWidth();
    const auto* bits = static_cast<const DWORD*>(surface.GetBits());
    std::vector<DWORD> pixels;
    if (bits)
      for (int i = 0; i < surface.GetWidth() * surface.GetHeight(); ++i) pixels.push_back(bits[i] & 0xFFFFFF);
    return pixels;
  };
  for (LONG kind : {0L, 2L, 4L}) {
    SCOPED_TRACE(kind);
    CComObject<CRenderWindow>* window = Make(kind);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
    const std::vector<DWORD> first = shown(window);
    ASSERT_EQ(window->SetImage(other.Image()), S_OK);
    ASSERT_EQ(window->Update(VARIANT_FALSE), S_OK);
    const std::vector<DWORD> after = shown(window);
    window->GetUnknown()->Release();
    ASSERT_FALSE(after.empty());
    ASSERT_EQ(first.size(), after.size());
    // The old cube fills the middle of the view; the new one lies towards a
    // corner and leaves the middle to the background.
    const size_t middle = after.size() / 2 + static_cast<size_t>(width) / 2;
    EXPECT_GT(Brightness(first[middle]), 400) << "the old cube in the middle";
    EXPECT_LT(Brightness(after[middle]), 60) << "the new image's picture, not the old one's";
    int lit = 0, changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      lit += Brightness(after[i]) > 60;
      changed += std::abs(Brightness(after[i]) - Brightness(first[i])) > 30;
    }
    EXPECT_GT(lit, 100) << "the corner cube shows";
    EXPECT_GT(changed, 1000) << "the picture changed with the image";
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
