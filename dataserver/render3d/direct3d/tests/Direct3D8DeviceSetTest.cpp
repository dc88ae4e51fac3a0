// The Direct3D 8 device set against a stand-in "D3D8.DLL" with scripted
// adapters: the missing library, no usable adapter, the device chosen for
// each renderer kind, the present parameters, a failing creation, resizing
// and presenting, texture ids and memory, and the read-back per format.
#include "dataserver/render3d/direct3d/Direct3D8DeviceSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/Direct3D8BackEnd.h"
#include "dataserver/render3d/direct3d/tests/Direct3dTestSupport.h"
#include "dataserver/render3d/direct3d/tests/ScriptedDirect3D8Test.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The device-set members, reached through the complete back-end.
using Direct3D8DeviceSetTest = yrel::testing::ScriptedDirect3D8Test<CDirect3D8BackEnd>;

// Three stages of failure give the same error: the library cannot be loaded, it loads but lacks
// the entry point, or the entry point returns no object.
TEST_F(Direct3D8DeviceSetTest, WithoutTheLibraryOrItsObjectTheSetUpFails) {
  yrel::platform::RegisterLibraryAlias("D3D8.DLL", "/nonexistent/d3d8.so");
  EXPECT_EQ(Start(TRUE, TRUE), kErrNoDirect3dDevice);
  yrel::platform::RegisterLibraryAlias("D3D8.DLL", STUB_DDRAW_NONE);
  EXPECT_EQ(Start(TRUE, TRUE), kErrNoDirect3dDevice) << "no entry point";
  // The alias set last stays in force, so the scripted library must be named again before its own
  // failure can be tested.
  yrel::platform::RegisterLibraryAlias("D3D8.DLL", SCRIPTED_D3D8);
  script.createNothing = true;
  ClearRecordedError();
  EXPECT_EQ(Start(TRUE, TRUE), kErrNoDirect3dDevice) << "no object";
  EXPECT_EQ(GetRecordedError(), kErrNoDirect3dDevice);
  EXPECT_EQ(set.GetAdapterCount(), 0);
}

TEST_F(Direct3D8DeviceSetTest, AnAdapterWithoutAWindowedDeviceOrDepthFormatIsDropped) {
  struct Case {
    const char* what;
    bool windowed;
    D3DFORMAT depth;
    bool hal, reference;
  } cases[] = {
      {"the desktop format refused", false, D3DFMT_D24S8, true, true},
      {"no depth format", true, 0, true, true},
      {"no capabilities", true, D3DFMT_D24S8, false, false},
  };
  // Each pass writes all four settings, so nothing of one case carries over into the next.
  for (const Case& c : cases) {
    script.adapters[0].windowedHal = c.windowed;
    script.adapters[0].depthFormats[0] = c.depth;
    script.adapters[0].halCaps = c.hal;
    script.adapters[0].referenceCaps = c.reference;
    // The library and its object are there but no adapter is left, which gives a different error
    // from the missing library's.
    EXPECT_EQ(Start(TRUE, TRUE), kErrDirect3dResolution) << c.what;
    EXPECT_EQ(set.GetAdapterCount(), 0) << c.what;
  }
}

TEST_F(Direct3D8DeviceSetTest, EachKindCreatesThePreferredDevice) {
  const std::string software = "\nSoftware Vertex Processing", hardware = "\nHardware Vertex Processing";
  const std::string reference = "Microsoft\xC2\xAE Reference Rasterizer";
  struct Case {
    const char* what;
    bool tnl, pure, hal, ref;
    // The two flags given to Start select the kind: neither gives kind 2, the rasterizer alone
    // kind 3, both together kind 4.
    BOOL hardwareRasterizer, vertices;
    D3DDEVTYPE type;
    // The creation flags: 0x22 is software vertex processing (0x20) and 0x52 is hardware
    // processing (0x40) on a pure device (0x10), both with the flag that preserves the FPU state
    // (0x02).
    DWORD behaviour;
    std::string name;
    BOOL accelerated;
  } cases[] = {
      {"kind 2: the reference rasterizer", true, false, true, true, FALSE, FALSE, D3DDEVTYPE_REF, 0x22,
       reference + software, FALSE},
      {"kind 3: HAL, software vertices", true, false, true, true, TRUE, FALSE, D3DDEVTYPE_HAL, 0x22,
       "Scripted adapter" + software, TRUE},
      {"kind 4: HAL, hardware vertices, pure", true, true, true, true, TRUE, TRUE, D3DDEVTYPE_HAL, 0x52,
       "Scripted adapter" + hardware, TRUE},
      {"kind 4 without transform and lighting", false, false, true, true, TRUE, TRUE, D3DDEVTYPE_HAL, 0x22,
       "Scripted adapter" + software, TRUE},
      {"kind 2 without a reference rasterizer", true, false, true, false, FALSE, FALSE, D3DDEVTYPE_HAL, 0x22,
       "Scripted adapter" + software, TRUE},
      {"kind 4 on the reference only", true, false, false, true, TRUE, TRUE, D3DDEVTYPE_REF, 0x22,
       reference + software, FALSE},
  };
  for (const Case& c : cases) {
    ScriptedD3D8Adapter& a = script.adapters[0];
    a.transformAndLight = c.tnl, a.pure = c.pure, a.halCaps = c.hal, a.referenceCaps = c.ref;
    ASSERT_EQ(Start(c.hardwareRasterizer, c.vertices), S_OK) << c.what << " " << yrel::testing::RecordedD3dText();
    ASSERT_TRUE(device(0)->created) << c.what;
    EXPECT_EQ(device(0)->type, c.type) << c.what;
    EXPECT_EQ(device(0)->behaviour, c.behaviour) << c.what;
    EXPECT_EQ(Name(), c.name) << c.what;
    // Acceleration follows the device type, not the vertex processing: a HAL device with software
    // vertices counts as accelerated, the reference rasterizer does not.
    EXPECT_EQ(set.IsHardwareAccelerated(), c.accelerated) << c.what;
  }
  // One adapter is scripted, so index 1 lies past the end and has no device name.
  EXPECT_EQ(Name(1), "(none)");
}

TEST_F(Direct3D8DeviceSetTest, ThePresentParametersFollowTheWindowAndFlags) {
  script.adapters[0].depthFormats[0] = D3DFMT_D16;
  script.adapters[0].depthFormats[1] = D3DFMT_D24X8;
  // No back buffer but a depth buffer: HasBackBuffer and HasZBuffer below must repeat these two
  // arguments.
  ASSERT_EQ(Start(TRUE, TRUE, FALSE, TRUE), S_OK);
  const D3DPRESENT_PARAMETERS& p = device(0)->parameters;
  EXPECT_EQ(p.BackBufferWidth, 40u);
  EXPECT_EQ(p.BackBufferHeight, 30u);
  EXPECT_EQ(p.BackBufferFormat, DWORD(D3DFMT_X8R8G8B8));
  EXPECT_EQ(p.BackBufferCount, 0u);
  EXPECT_EQ(p.SwapEffect, DWORD(D3DSWAPEFFECT_COPY));
  EXPECT_EQ(p.hDeviceWindow, window);
  EXPECT_TRUE(p.Windowed);
  EXPECT_TRUE(p.EnableAutoDepthStencil);
  EXPECT_EQ(p.AutoDepthStencilFormat, DWORD(D3DFMT_D16)) << "D16 is tried before D24X8";
  EXPECT_FALSE(set.HasBackBuffer());
  EXPECT_TRUE(set.HasZBuffer());
  // Resizing resets the device; non-positive sizes do nothing.
  EXPECT_EQ(set.Resize(0, 10), S_OK);
  EXPECT_EQ(device(0)->resets, 0);
  EXPECT_EQ(set.Resize(64, 48), S_OK);
  EXPECT_EQ(device(0)->resets, 1);
  EXPECT_EQ(device(0)->parameters.BackBufferWidth, 64u);
  EXPECT_EQ(set.Present(), S_OK);
  EXPECT_EQ(device(0)->presents, 1);
}

TEST_F(Direct3D8DeviceSetTest, AFailedCreationLeavesNoDevice) {
  script.adapterCount = 2;
  // The first adapter's device is created before the second one fails, so there is something to
  // take back: the set keeps either all its devices or none.
  script.adapters[1].createFails = true;
  EXPECT_EQ(Start(TRUE, TRUE), kErrDirect3d);
  EXPECT_FALSE(device(0)->created) << "the first adapter's device went too";
  EXPECT_EQ(set.GetAdapterCount(), 0);
}

TEST_F(Direct3D8DeviceSetTest, TextureIdsAndTheMemoryTheyBook) {
  script.adapterCount = 2;
  script.adapters[1].availableTextureMemory = 1000000;
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  ASSERT_EQ(set.GetAdapterCount(), 2);
  const DWORD pixels[6] = {1, 2, 3, 4, 5, 6};
  int id = -1;
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 0);
  ASSERT_EQ(set.CreateTextureArgb(id, 3, 2, pixels), S_OK);
  // The lowest id without a texture is offered: 1 while 0 is in use, and 0 again once its texture
  // is deleted.
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 1);
  const BYTE indices[4] = {0, 1, 2, 3};
  ASSERT_EQ(set.CreateTexturePaletted(id, 2, 2, indices), S_OK);
  EXPECT_EQ(device(0)->textures, 2);
  EXPECT_EQ(device(1)->textures, 2) << "every adapter gets each texture";
  // The second device reports the least memory, 1000000. The colour texture books 3 * 2 * 4 = 24
  // bytes and the paletted one 2 * 2 * 1 = 4. They are added once, although both adapters hold the
  // textures.
  EXPECT_EQ(set.GetTextureMemory(), 1000000u + 24 + 4) << "the smallest device plus the last adapter's bookings";
  set.DeleteTexture(0);
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 0);
  // Deleting texture 0 takes off its 24 bytes and leaves the paletted texture's 4.
  EXPECT_EQ(set.GetTextureMemory(), 1000000u + 4);
  EXPECT_EQ(set.BindTexture(0, 1), S_OK);
  set.ReleaseAllTextures();
  EXPECT_EQ(set.GetTextureMemory(), 1000000u);
  EXPECT_EQ(set.CreateTextureArgb(0, 0, 2, pixels), E_INVALIDARG);
  unsigned limit = 0;
  EXPECT_EQ(set.GetMaxPrimitiveCount(&limit), S_OK);
  // The same cap of 32768 that cuts long triangle lists into batches of 10922.
  EXPECT_EQ(limit, 32768u);
  EXPECT_TRUE(set.SupportsPalettedTextures());
  // Software vertex processing manages no texture memory.
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  EXPECT_EQ(set.GetTextureMemory(), 0u);
}

// A 40 x 30 picture of 32 bits a pixel on a memory DC, the size of the
// test window, that a copy is made into.
class WindowCopy {
 public:
  WindowCopy() : screen_(GetDC(nullptr)), memory_(CreateCompatibleDC(screen_)) {
    BITMAPINFO info{};
    // The positive height makes this a bottom-up picture. The tests fill it with one colour, so
    // the order of the rows does not matter.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, 30, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dib_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    // SelectObject hands back the bitmap the DC held before, which the destructor needs.
    old_ = SelectObject(memory_, dib_);
  }
  ~WindowCopy() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC. The memory DC goes after that.
    SelectObject(memory_, old_);
    DeleteObject(dib_);
    DeleteDC(memory_);
    ReleaseDC(nullptr, screen_);
  }
  HDC DC() const { return memory_; }
  const DWORD* Pixels() const {
    // GDI may hold back drawing calls in a batch, so it must be flushed before the bits are read
    // directly, or the picture could lack the last copy.
    GdiFlush();
    return static_cast<const DWORD*>(bits_);
  }
  // The pixels of that colour (the byte above the colour not counted).
  int Count(DWORD colour) const {
    int n = 0;
    for (int i = 0; i < 40 * 30; ++i) n += (Pixels()[i] & 0xFFFFFF) == colour;
    return n;
  }

 private:
  // Must stay declared before memory_: members are initialized in this order, and memory_ is
  // created from screen_.
  HDC screen_;
  HDC memory_;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_ = nullptr;
  // Points into the memory of dib_, so it is valid until that bitmap is deleted and must not be
  // freed itself.
  void* bits_ = nullptr;
};

TEST_F(Direct3D8DeviceSetTest, TheBackBufferIsCopiedPixelByPixelPerFormat) {
  struct Case {
    const char* what;
    D3DFORMAT format;
    // The bytes of one pixel, lowest first. In R5G6B5, 1F F8 is 0xF81F: red 31, green 0, blue 31.
    // Five bits widen by a shift of 3, so 31 becomes 0xF8 and the result is 0x00F800F8. In
    // X1R5G5B5, E0 03 is 0x03E0, green 31 alone, which gives 0x0000F800.
    std::vector<unsigned char> pixel;
    HRESULT result;
    DWORD dib;
  } cases[] = {
      {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, S_OK, 0x00102030},
      {"R5G6B5", D3DFMT_R5G6B5, {0x1F, 0xF8}, S_OK, 0x00F800F8},
      {"X1R5G5B5", D3DFMT_X1R5G5B5, {0xE0, 0x03}, S_OK, 0x0000F800},
      {"unknown", D3DFORMAT(50), {0, 0, 0, 0}, kErrBackBufferFormat, 0},
  };
  for (const Case& c : cases) {
    script.adapters[0].displayFormat = c.format;
    ASSERT_EQ(Start(TRUE, TRUE), S_OK) << c.what;
    std::vector<unsigned char> row;
    // One row of 40 pixels, 80 or 160 bytes long depending on the format.
    for (int x = 0; x < 40; ++x) row.insert(row.end(), c.pixel.begin(), c.pixel.end());
    fill(0, row.data(), static_cast<int>(row.size()));
    // A new picture for each case, so a copy that wrote nothing could not pass on the pixels of
    // the case before.
    WindowCopy copy;
    ClearRecordedError();
    EXPECT_EQ(set.CopyToDC(copy.DC(), TRUE), c.result) << c.what;
    // The refused format is expected to yield no picture, so its pixels are not looked at.
    if (c.result == S_OK) EXPECT_EQ(copy.Count(c.dib), 40 * 30) << c.what << std::hex << " first " << copy.Pixels()[0];
  }
}

// Moved off every adapter's monitor, the window shows nothing: its copy is
// blank, not the picture an adapter still holds.
TEST_F(Direct3D8DeviceSetTest, AWindowOnNoAdaptersMonitorCopiesBlank) {
  const std::vector<yrel::platform::MonitorRect> saved = yrel::platform::DisplayMonitors();
  yrel::platform::SetDisplayMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 740}}});
  script.adapters[0].monitor = reinterpret_cast<HMONITOR>(1);
  script.adapters[0].displayFormat = D3DFMT_X8R8G8B8;
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  std::vector<unsigned char> row;
  for (int x = 0; x < 40; ++x) row.insert(row.end(), {0x30, 0x20, 0x10, 0x00});
  fill(0, row.data(), static_cast<int>(row.size()));
  WindowCopy copy;
  ASSERT_EQ(set.CopyToDC(copy.DC(), TRUE), S_OK);
  EXPECT_EQ(copy.Count(0x00102030), 40 * 30) << "on the monitor: the adapter's picture";
  // x = 2000 lies beyond the only monitor, which ends at 1024.
  MoveWindow(window, 2000, 10, 40, 30, FALSE);
  ASSERT_EQ(set.Resize(40, 30), S_OK);
  ASSERT_FALSE(set.IsAdapterVisible(0));
  ClearRecordedError();
  // The DC still holds the picture of the first copy. Finding all 1200 pixels at 0 afterwards
  // shows that this call wrote the blank itself and did not merely return early.
  EXPECT_EQ(set.CopyToDC(copy.DC(), TRUE), S_OK);
  // Showing on no monitor is an ordinary state: the copy succeeds and records no error.
  EXPECT_EQ(GetRecordedError(), S_OK);
  EXPECT_EQ(copy.Count(0), 40 * 30) << "off it: blank";
  yrel::platform::SetDisplayMonitors(saved);
}

}  // namespace
