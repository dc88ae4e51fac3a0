// The layer's DirectDraw 7 and Direct3D 7 as the render back-end drives
// them: loaded as "DDRAW.DLL", one display driver with three devices, a 3D
// surface with an attached depth buffer that a device draws into, 32-bit and palette
// textures, the blit onto the primary surface into the clipper's window,
// and the surfaces read back by lock and by DC.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/base/Module.h"
#include "platform/d3d/D3D7.h"
#include "platform/d3d/Direct3dModules.h"
#include "platform/d3d/DirectDraw.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace DirectDraw7LayerTests {
namespace {

// Side of the window, the back surface and the depth buffer alike. Because they match, the blit
// does not stretch, and a pixel at (2, 8) in the back surface is expected at (2, 8) in the window.
constexpr DWORD kSize = 32;

// Vertex laid out as D3DFVF_XYZ | D3DFVF_DIFFUSE reads it: three floats, then the colour, 16 bytes
// with no padding. The device steps through the array by that size, so the field order and the
// flags have to change together. No test sets a transform, so x and y run from -1 to 1 across the
// target with y upwards.
struct Coloured {
  float x, y, z;
  DWORD colour;
};
// The same for D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1: position, normal and one pair of texture
// coordinates, 32 bytes. It carries no colour, so what shows comes from the texture.
struct Textured {
  float x, y, z, nx, ny, nz, u, v;
};

// Filled by OnDevice with one entry in each vector per device, so an index means the same device
// in all three.
struct Found {
  std::vector<std::string> descriptions;
  std::vector<DWORD> caps;
  std::vector<GUID> guids;
};

// The context is the caller's Found. Text and GUID are copied, so they can be used after the
// enumeration has ended, and D3DENUMRET_OK asks for the next device.
HRESULT WINAPI OnDevice(LPSTR description, LPSTR, D3DDEVICEDESC7* d, LPVOID context) {
  auto* found = static_cast<Found*>(context);
  found->descriptions.push_back(description);
  found->caps.push_back(d->dwDevCaps);
  found->guids.push_back(d->deviceGUID);
  return D3DENUMRET_OK;
}

// The flags must equal DDPF_ZBUFFER exactly, which passes over formats that also carry stencil
// bits. The first match is copied out and ends the enumeration, so no later format overwrites it.
// With no match the caller's format stays as it was, which MakeDevice checks for.
HRESULT WINAPI OnPlainDepth(DDPIXELFORMAT* f, LPVOID context) {
  if (f->dwFlags != DDPF_ZBUFFER) return D3DENUMRET_OK;
  *static_cast<DDPIXELFORMAT*>(context) = *f;
  return D3DENUMRET_CANCEL;
}

// A null GUID marks the primary driver. The parts become one string, such as "primary " followed
// by the description, so a single comparison covers both the kind and the name.
BOOL WINAPI OnDriver(GUID* guid, LPSTR description, LPSTR, LPVOID context, HMONITOR monitor) {
  auto* seen = static_cast<std::vector<std::string>*>(context);
  seen->push_back(std::string(guid ? "secondary " : "primary ") + description + (monitor ? "" : " without monitor"));
  return TRUE;
}

class DirectDraw7LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::d3d::RegisterDirect3dModules();
    module_ = yrel::platform::LoadRegisteredLibrary("DDRAW.DLL");
    ASSERT_NE(module_, nullptr);
    // GetProcAddress returns a generic function pointer; going through void* avoids the compiler's
    // warning about casting between unlike function types.
    create_ = reinterpret_cast<LPDIRECTDRAWCREATEEX>(reinterpret_cast<void*>(GetProcAddress(module_, "DirectDrawCreateEx")));
    enumerate_ = reinterpret_cast<LPDIRECTDRAWENUMERATEEXA>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DirectDrawEnumerateExA")));
    // A failed ASSERT leaves SetUp at once and the test body is not run, but TearDown still is, so
    // it can meet members that were never filled.
    ASSERT_TRUE(create_ && enumerate_);
    ASSERT_EQ(create_(nullptr, reinterpret_cast<LPVOID*>(&dd_), IID_IDirectDraw7, nullptr), S_OK);
    ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d_)), S_OK);
    window_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr, nullptr, nullptr,
                              nullptr);
    // DirectDraw wants the cooperative level set before a surface is created, so this belongs here
    // and not in the tests. DDSCL_NORMAL is windowed use.
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL | DDSCL_FPUPRESERVE), S_OK);
  }
  void TearDown() override {
    // The device goes before the surfaces it draws into, and the two root interfaces last; d3d_
    // came from QueryInterface and holds a reference of its own. The null check serves tests that
    // never call MakeDevice. The module is freed after everything else, because the objects' code
    // lives in it.
    for (IUnknown* object : {static_cast<IUnknown*>(device_), static_cast<IUnknown*>(depth_),
                             static_cast<IUnknown*>(back_), static_cast<IUnknown*>(primary_),
                             static_cast<IUnknown*>(d3d_), static_cast<IUnknown*>(dd_)})
      if (object) object->Release();
    if (window_) DestroyWindow(window_);
    if (module_) FreeLibrary(module_);
  }
  // Only the caps, width and height are flagged as valid. A caller that fills in another field,
  // such as the pixel format, must add its DDSD_ flag as well or the field is ignored.
  DDSURFACEDESC2 Description(DWORD caps, DWORD width = kSize, DWORD height = kSize) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = width;
    d.dwHeight = height;
    d.ddsCaps.dwCaps = caps;
    return d;
  }
  // The surfaces and the device as the back-end makes them.
  void MakeDevice(unsigned device = 2) {
    // No width or height is given, since the primary surface takes its size from the display mode.
    DDSURFACEDESC2 primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    ASSERT_EQ(dd_->CreateSurface(&primary, &primary_, nullptr), S_OK);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd_->CreateClipper(0, &clipper, nullptr), S_OK);
    // The clipper follows the window, so a blit onto the primary surface reaches only the visible
    // part of that window and not the rest of the screen.
    ASSERT_EQ(clipper->SetHWnd(0, window_), S_OK);
    ASSERT_EQ(primary_->SetClipper(clipper), S_OK);
    // The primary surface holds its own reference from SetClipper on, so the clipper lives as long
    // as it is needed.
    clipper->Release();
    DDSURFACEDESC2 back = Description(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    ASSERT_EQ(dd_->CreateSurface(&back, &back_, nullptr), S_OK);
    // The device is chosen by its place in the enumeration. The default index 2 is the hardware
    // transform and lighting device, an order the first test pins down.
    Found found;
    ASSERT_EQ(d3d_->EnumDevices(OnDevice, &found), S_OK);
    DDSURFACEDESC2 depth = Description(DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY);
    depth.dwFlags |= DDSD_PIXELFORMAT;
    ASSERT_EQ(d3d_->EnumZBufferFormats(found.guids[device], OnPlainDepth, &depth.ddpfPixelFormat), S_OK);
    // The format began zeroed, so this fails if OnPlainDepth accepted nothing.
    ASSERT_EQ(depth.ddpfPixelFormat.dwFlags, DWORD(DDPF_ZBUFFER));
    ASSERT_EQ(dd_->CreateSurface(&depth, &depth_, nullptr), S_OK);
    // Attached before the device is created, because a Direct3D 7 device looks for its depth
    // buffer on the target at that moment and sets its initial depth test accordingly.
    ASSERT_EQ(back_->AddAttachedSurface(depth_), S_OK);
    ASSERT_EQ(d3d_->CreateDevice(found.guids[device], back_, &device_), S_OK);
    // Naming the current target again must succeed, while a different surface is refused in the
    // last test.
    ASSERT_EQ(device_->SetRenderTarget(back_, 0), S_OK);
    ASSERT_EQ(device_->SetRenderState(137, FALSE), S_OK);  // lighting
    ASSERT_EQ(device_->SetRenderState(22, 1), S_OK);       // no culling
  }
  // Returns the colour as 0xRRGGBB; the mask drops the top byte, whose content the tests do not
  // rely on. lPitch counts bytes, so it is divided by 4 to index DWORDs: with a pitch of 128,
  // pixel (2, 8) is element 8 * 32 + 2 = 258.
  DWORD BackPixel(DWORD x, DWORD y) {
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof locked;
    EXPECT_EQ(back_->Lock(nullptr, &locked, 0, nullptr), S_OK);
    const DWORD pixel = static_cast<const DWORD*>(locked.lpSurface)[y * locked.lPitch / 4 + x] & 0xFFFFFF;
    back_->Unlock(nullptr);
    return pixel;
  }
  void Fill(DWORD colour) {
    const Coloured quad[4] = {{-1, -1, 0.5f, colour}, {-1, 1, 0.5f, colour}, {1, -1, 0.5f, colour}, {1, 1, 0.5f, colour}};
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_DIFFUSE, const_cast<Coloured*>(quad), 4, 0),
              S_OK);
  }

  HMODULE module_ = nullptr;
  LPDIRECTDRAWCREATEEX create_ = nullptr;
  LPDIRECTDRAWENUMERATEEXA enumerate_ = nullptr;
  IDirectDraw7* dd_ = nullptr;
  IDirect3D7* d3d_ = nullptr;
  // Null until MakeDevice runs, as is device_; a test that draws has to call it first.
  IDirectDrawSurface7 *primary_ = nullptr, *back_ = nullptr, *depth_ = nullptr;
  IDirect3DDevice7* device_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(DirectDraw7LayerTest, OneDriverOffersTheSoftwareHardwareAndTransformAndLightingDevices) {
  std::vector<std::string> drivers;
  // Both flags ask for secondary displays too, so a count of one shows that none is reported.
  ASSERT_EQ(enumerate_(OnDriver, &drivers, DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES), S_OK);
  ASSERT_EQ(drivers.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the description may vary with the machine.
  EXPECT_EQ(drivers[0].rfind("primary Direct3D on Mesa ", 0), 0u) << drivers[0];
  GUID other{};
  other.Data1 = 1;
  IDirectDraw7* secondary = nullptr;
  EXPECT_EQ(create_(&other, reinterpret_cast<LPVOID*>(&secondary), IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);
  Found found;
  ASSERT_EQ(d3d_->EnumDevices(OnDevice, &found), S_OK);
  ASSERT_EQ(found.caps.size(), 3u);
  EXPECT_EQ(found.caps[0], 0u);
  EXPECT_EQ(found.caps[1], DWORD(D3DDEVCAPS_HWRASTERIZATION));
  EXPECT_EQ(found.caps[2], DWORD(D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT));
  for (const std::string& d : found.descriptions) EXPECT_NE(d.find(" on Mesa "), std::string::npos) << d;
  DDCAPS caps{}, emulation{};
  // dwSize tells the callee which version of the structure it is given, so both are set before the
  // call.
  caps.dwSize = emulation.dwSize = sizeof caps;
  ASSERT_EQ(dd_->GetCaps(&caps, &emulation), S_OK);
  EXPECT_TRUE(caps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
  DDSURFACEDESC2 mode{};
  mode.dwSize = sizeof mode;
  ASSERT_EQ(dd_->GetDisplayMode(&mode), S_OK);
  // The back surface is made without a pixel format and so takes the display's. BackPixel reads it
  // as 32-bit words and depends on this.
  EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);
}

TEST_F(DirectDraw7LayerTest, TheFirstDirectDrawObjectTellsTheMemoryTheDevicesOffer) {
  auto create = reinterpret_cast<LPDIRECTDRAWCREATE>(reinterpret_cast<void*>(GetProcAddress(module_, "DirectDrawCreate")));
  ASSERT_NE(create, nullptr);
  GUID other{};
  other.Data1 = 1;
  // Starts as a pointer that is not null, so the check after the refused call proves that the call
  // itself cleared it.
  IDirectDraw* first = reinterpret_cast<IDirectDraw*>(&other);
  EXPECT_EQ(create(&other, &first, nullptr), DDERR_INVALIDPARAMS) << "the primary driver only";
  EXPECT_EQ(first, nullptr);
  // dd_ merely serves as some outer object that is not null.
  EXPECT_EQ(create(nullptr, &first, reinterpret_cast<IUnknown*>(dd_)), DDERR_INVALIDPARAMS) << "no aggregation";
  EXPECT_EQ(create(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
  ASSERT_EQ(create(nullptr, &first, nullptr), S_OK);
  DDCAPS caps{}, seven{};
  EXPECT_EQ(first->GetCaps(nullptr, nullptr), DDERR_INVALIDPARAMS);
  ASSERT_EQ(first->GetCaps(&caps, nullptr), S_OK);
  ASSERT_EQ(dd_->GetCaps(&seven, nullptr), S_OK);
  // The older interface and the version 7 one must report the same total. The floor checked next
  // is 64 << 20 = 67108864 bytes, or 64 MB.
  EXPECT_EQ(caps.dwVidMemTotal, seven.dwVidMemTotal);
  // The memory the Direct3D 7 devices draw textures in is what the display reports.
  EXPECT_GE(caps.dwVidMemTotal, 64u << 20);
  // Zero shows that this object had a single reference and is separate from dd_, which TearDown
  // still releases.
  EXPECT_EQ(first->Release(), 0u);
}

TEST_F(DirectDraw7LayerTest, ADeviceDrawsWithDepthIntoItsSurfaceAndTheBlitShowsItInTheWindow) {
  MakeDevice();
  ASSERT_EQ(device_->BeginScene(), S_OK);
  // Depth is cleared to 1.0, the far end, so whatever is drawn first passes the depth test.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000080, 1.0f, 0), S_OK);
  // Red nearer than green, green drawn last: red stays.
  const Coloured red[3] = {{-1, -1, 0.2f, 0xFFFF0000}, {-1, 1, 0.2f, 0xFFFF0000}, {1, 1, 0.2f, 0xFFFF0000}};
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, const_cast<Coloured*>(red), 3, 0),
            S_OK);
  // Same triangle at depth 0.6 against the stored 0.2, so the depth test rejects it. No render
  // state switches that test on: it starts enabled because a depth buffer was attached when the
  // device was made.
  const Coloured green[3] = {{-1, -1, 0.6f, 0xFF00FF00}, {-1, 1, 0.6f, 0xFF00FF00}, {1, 1, 0.6f, 0xFF00FF00}};
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, const_cast<Coloured*>(green), 3, 0),
            S_OK);
  ASSERT_EQ(device_->EndScene(), S_OK);
  // The upper left half is red, the lower right the cleared blue.
  EXPECT_EQ(BackPixel(2, 8), 0xFF0000u);
  // The triangle covers the points where y is at least x. Pixel (2, 8) lies near x -0.9, y 0.5 and
  // is inside; pixel (29, 29) lies near x 0.8, y -0.8 and is outside.
  EXPECT_EQ(BackPixel(kSize - 3, kSize - 3), 0x000080u);
  RECT shown{};
  // A blit onto the primary surface takes screen coordinates. The popup window has no border, so
  // its window rectangle is also its client area.
  ASSERT_TRUE(GetWindowRect(window_, &shown));
  RECT source{0, 0, LONG(kSize), LONG(kSize)};
  ASSERT_EQ(primary_->Blt(&shown, back_, &source, DDBLT_WAIT, nullptr), S_OK);
  HDC window = GetDC(window_);
  // GetPixel returns red in the lowest byte, the reverse of the surface's 0xRRGGBB, hence the RGB
  // macro here and plain hex above.
  EXPECT_EQ(GetPixel(window, 2, 8), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(window, kSize - 3, kSize - 3), RGB(0, 0, 0x80));
  ReleaseDC(window_, window);
  // The primary surface keeps what the blit showed, where it lies on the screen.
  HDC screen = nullptr;
  ASSERT_EQ(primary_->GetDC(&screen), S_OK);
  EXPECT_EQ(GetPixel(screen, shown.left + 2, shown.top + 8), RGB(255, 0, 0));
  ASSERT_EQ(primary_->ReleaseDC(screen), S_OK);
  HDC backDc = nullptr;
  ASSERT_EQ(back_->GetDC(&backDc), S_OK);
  EXPECT_EQ(GetPixel(backDc, kSize - 3, kSize - 3), RGB(0, 0, 0x80));
  ASSERT_EQ(back_->ReleaseDC(backDc), S_OK);
}

TEST_F(DirectDraw7LayerTest, ATextureBlendsByItsAlphaOrItsPalettesAndAnOpaqueOneCoversWhatIsBehind) {
  MakeDevice();
  ASSERT_EQ(device_->SetRenderState(27, TRUE), S_OK);  // blending by the texel's alpha
  ASSERT_EQ(device_->SetRenderState(19, 5), S_OK);
  ASSERT_EQ(device_->SetRenderState(20, 6), S_OK);
  ASSERT_EQ(device_->SetTextureStageState(0, 1, 2), S_OK);
  ASSERT_EQ(device_->SetTextureStageState(0, 4, 2), S_OK);
  // A strip covering the whole target, with v growing downwards. All texels of a texture are
  // alike, so the result does not depend on the exact texel sampled at the centre.
  const Textured quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 1, 0},
                            {-1, -1, 0.5f, 0, 0, -1, 0, 1}, {1, -1, 0.5f, 0, 0, -1, 1, 1}};
  // Yellow texels of alpha 0x80 over a blue clear; the unused byte of an
  // opaque format is not alpha; a palette texture's texel is its entry
  // with peFlags as alpha, through the palette it has when drawn (a
  // palette made as the back-end makes it: 8-bit, all 256 entries).
  enum Kind { kArgb, kXrgb, kPalette, kRepaletted };
  // The expected colour of the centre pixel. Alpha 0x80 is 128 / 255, about 0.502: yellow over
  // blue gives red and green 255 * 0.502 = 128 (0x80) and blue 255 * 0.498 = 127 (0x7F), so
  // 0x80807F. An opaque texel leaves nothing of the blue.
  struct Case {
    Kind kind;
    DWORD shown;
  } cases[] = {{kArgb, 0x80807F}, {kXrgb, 0xFFFF00}, {kPalette, 0x80807F}, {kRepaletted, 0xFF0000}};
  auto makePalette = [&](PALETTEENTRY entry) {
    // Entry 7 is the index written into the texels. The others stay zero, so a lookup at a wrong
    // index would not give the expected yellow or red.
    PALETTEENTRY entries[256] = {};
    entries[7] = entry;
    IDirectDrawPalette* palette = nullptr;
    EXPECT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), S_OK);
    return palette;
  };
  auto draw = [&] {
    EXPECT_EQ(device_->BeginScene(), S_OK);
    // Clearing to blue before each draw keeps the previous result from blending into the next one.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), S_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                     const_cast<Textured*>(quad), 4, 0),
              S_OK);
    EXPECT_EQ(device_->EndScene(), S_OK);
    return BackPixel(kSize / 2, kSize / 2);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    // Relies on the enum's order, with the palette kinds last.
    const bool paletted = c.kind >= kPalette;
    DDSURFACEDESC2 d = Description(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM, 4, 4);
    d.dwFlags |= DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    d.ddpfPixelFormat = paletted ? DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_PALETTEINDEXED8 | DDPF_RGB, 0, 8, 0, 0, 0, 0}
                                 : DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DWORD(DDPF_RGB | (c.kind == kArgb ? DDPF_ALPHAPIXELS : 0)),
                                                 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                                 c.kind == kArgb ? 0xFF000000u : 0u};
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(dd_->CreateSurface(&d, &texture, nullptr), S_OK);
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof locked;
    ASSERT_EQ(texture->Lock(nullptr, &locked, 0, nullptr), S_OK);
    // Both 32-bit kinds get the same texels, 0x80FFFF00, so only the format decides whether the
    // top byte counts as alpha. Rows are found through lPitch, which may be wider than four
    // texels.
    for (DWORD y = 0; y < 4; ++y)
      for (DWORD x = 0; x < 4; ++x) {
        if (paletted)
          static_cast<BYTE*>(locked.lpSurface)[y * locked.lPitch + x] = 7;
        else
          static_cast<DWORD*>(locked.lpSurface)[y * locked.lPitch / 4 + x] = 0x80FFFF00;
      }
    ASSERT_EQ(texture->Unlock(nullptr), S_OK);
    if (paletted) {
      // The members are red, green, blue and peFlags, so this is yellow with 0x80 as its alpha.
      IDirectDrawPalette* palette = makePalette(PALETTEENTRY{0xFF, 0xFF, 0x00, 0x80});
      ASSERT_EQ(texture->SetPalette(palette), S_OK);
      palette->Release();
    }
    ASSERT_EQ(device_->SetTexture(0, texture), S_OK);
    DWORD centre = draw();
    // The texture has already been drawn in yellow and its texels are not written again. Red can
    // appear only if the second draw goes through the new palette and not through colours kept
    // from the first.
    if (c.kind == kRepaletted) {
      IDirectDrawPalette* palette = makePalette(PALETTEENTRY{0xFF, 0x00, 0x00, 0xFF});
      ASSERT_EQ(texture->SetPalette(palette), S_OK);
      palette->Release();
      centre = draw();
    }
    // Blue, green and red are compared one by one; the tolerance of 2 allows for rounding in the
    // blend.
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(int((centre >> shift) & 0xFF), int((c.shown >> shift) & 0xFF), 2) << std::hex << centre;
    // Unbound first, so the device no longer refers to the texture when it is released.
    ASSERT_EQ(device_->SetTexture(0, nullptr), S_OK);
    texture->Release();
  }
}

TEST_F(DirectDraw7LayerTest, TheScenesOfAFrameKeepTheirThreadsContextUntilItReadsTheSurface) {
  MakeDevice();
  ASSERT_EQ(device_->BeginScene(), S_OK);
  ASSERT_EQ(device_->EndScene(), S_OK);
  // Tries a scene from a second thread and returns what BeginScene said. The join comes before
  // begun is read, so the two threads never touch it at once.
  auto sceneElsewhere = [&] {
    HRESULT begun = E_FAIL;
    std::thread other([&] {
      begun = device_->BeginScene();
      // If the scene was granted, the other thread must also give the context up before it ends,
      // or this thread's own BeginScene at the end of the test would be refused.
      if (begun == S_OK) {
        EXPECT_EQ(device_->EndScene(), S_OK);
        EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), S_OK) << "frees it again";
      }
    });
    other.join();
    return begun;
  };
  EXPECT_EQ(sceneElsewhere(), DDERR_INVALIDPARAMS) << "between two scenes of this thread's frame";
  // Asking for the surface's DC counts as reading the frame. Nothing is drawn through it.
  HDC dc = nullptr;
  ASSERT_EQ(back_->GetDC(&dc), S_OK);
  ASSERT_EQ(back_->ReleaseDC(dc), S_OK);
  EXPECT_EQ(sceneElsewhere(), S_OK) << "once the frame was read";
  EXPECT_EQ(device_->BeginScene(), S_OK);
  EXPECT_EQ(device_->EndScene(), S_OK);
}

TEST_F(DirectDraw7LayerTest, WhatTheLayerDoesNotDrawIsRefused) {
  MakeDevice();
  DDSURFACEDESC2 rgb16 = Description(DDSCAPS_TEXTURE, 4, 4);
  rgb16.dwFlags |= DDSD_PIXELFORMAT;
  // Five bits of red, six of green and five of blue, with no alpha mask.
  rgb16.ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
  IDirectDrawSurface7* surface = nullptr;
  IDirect3DDevice7* other = nullptr;
  GUID unknown{};
  const Coloured line[2] = {{0, 0, 0, 0}, {1, 1, 0, 0}};
  // The calls run while the array is being initialised, from top to bottom, and the loop
  // afterwards only compares. One wrong result therefore does not keep the others from being
  // tried.
  struct Case {
    const char* what;
    HRESULT got, wanted;
  } cases[] = {
      {"a 16-bit texture", dd_->CreateSurface(&rgb16, &surface, nullptr), DDERR_UNSUPPORTED},
      {"a device of no offered kind", d3d_->CreateDevice(unknown, back_, &other), DDERR_INVALIDPARAMS},
      {"a device on the primary surface", d3d_->CreateDevice(IID_IUnknown, primary_, &other), DDERR_INVALIDPARAMS},
      {"drawing outside a scene",
       device_->DrawPrimitive(D3DPT_LINELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, const_cast<Coloured*>(line), 2, 0),
       DDERR_INVALIDPARAMS},
      {"another render target", device_->SetRenderTarget(primary_, 0), DDERR_UNSUPPORTED},
      {"a palette on a 32-bit surface", back_->SetPalette(nullptr), DDERR_UNSUPPORTED},
      {"full-screen use", dd_->SetCooperativeLevel(window_, 0x11), DDERR_UNSUPPORTED},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.wanted) << c.what;
  // The refused calls must not have handed out an object either; nothing here would release it.
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(other, nullptr);
}

}  // namespace
}  // namespace DirectDraw7LayerTests
