// The layer's Direct3D 8 as the render back-ends drive it: loaded as
// "D3D8.DLL", its adapter and formats, devices that clear, draw with depth,
// light and palette textures through Mesa, read back through surfaces,
// present into a window, and refuse what they do not draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Module.h"
#include "platform/d3d/D3D8.h"
#include "platform/d3d/Direct3dModules.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace Direct3D8LayerTests {
namespace {

// Side, in pixels, of the square targets and windows these tests make. The tests sample fixed
// points of it: with 32, the centre is (16, 16), and kSize - 3 is 29, three pixels from the far
// edge and so clear of borders and of the diagonal.
constexpr UINT kSize = 32;

// A vertex for D3DFVF_XYZ | D3DFVF_NORMAL. The format code fixes the order, position before
// normal, and sizeof is passed as the stride, so a field added or moved here would make the layer
// read the wrong floats.
struct Lit {
  float x, y, z, nx, ny, nz;
};
// A vertex for D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats, then the colour as 0xAARRGGBB, 16 bytes
// in all.
struct Coloured {
  float x, y, z;
  DWORD colour;
};
// A vertex for D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1; the one pair of texture coordinates has
// to come last.
struct Textured {
  float x, y, z, nx, ny, nz, u, v;
};

// SetUp leaves a loaded module and a Direct3D object, but no device: each test makes its own,
// since the depth format differs and a window, where there is one, has to exist first. Every
// handle starts null, so TearDown, which gtest also runs after a fatal failure in SetUp, releases
// just what was made.
class Direct3D8LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::d3d::RegisterDirect3dModules();
    module_ = yrel::platform::LoadRegisteredLibrary("D3D8.DLL");
    ASSERT_NE(module_, nullptr);
    // GetProcAddress gives a generic function pointer; it has to be cast to the creation
    // function's own type before it can be called with the version.
    auto create = reinterpret_cast<LPDIRECT3DCREATE8>(reinterpret_cast<void*>(GetProcAddress(module_, "Direct3DCreate8")));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(D3D_SDK_VERSION + 1), nullptr) << "another version is refused";
    d3d_ = create(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
  }
  // The device goes before the window it presents into, and the module goes last, after the
  // objects that its exported function gave out.
  void TearDown() override {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) DestroyWindow(window_);
    if (module_) FreeLibrary(module_);
  }
  // Reads window_ when called, so a test that presents has to create its window before it makes
  // the device. A depth of 0 turns the automatic depth buffer off; another value is passed on as
  // its format.
  D3DPRESENT_PARAMETERS Parameters(D3DFORMAT depth = D3DFMT_D24S8) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = p.BackBufferHeight = kSize;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.hDeviceWindow = window_;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = depth != 0;
    p.AutoDepthStencilFormat = depth;
    return p;
  }
  // Fills device_, which TearDown releases. Call it once in a test, because a second call would
  // overwrite the pointer without releasing the first device.
  void MakeDevice(D3DFORMAT depth = D3DFMT_D24S8) {
    D3DPRESENT_PARAMETERS p = Parameters(depth);
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_), S_OK);
  }
  // The back buffer as the back-ends read it: copied into an image, locked.
  std::vector<DWORD> Picture() {
    std::vector<DWORD> pixels;
    IDirect3DSurface8 *back = nullptr, *image = nullptr;
    D3DSURFACE_DESC d{};
    // EXPECT is used here because gtest's ASSERT macros return without a value and so fit only
    // functions that return void.
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), S_OK);
    EXPECT_EQ(back->GetDesc(&d), S_OK);
    EXPECT_EQ(device_->CreateImageSurface(d.Width, d.Height, d.Format, &image), S_OK);
    // The right and bottom edges of a RECT are exclusive, so the width and height themselves cover
    // the last column and row.
    const RECT all{0, 0, LONG(d.Width), LONG(d.Height)};
    const POINT origin{0, 0};
    EXPECT_EQ(device_->CopyRects(back, &all, 1, image, &origin), S_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(image->LockRect(&locked, &all, 0), S_OK);
    // Pitch counts bytes, hence the division by 4 to index DWORDs: with a pitch of 128, pixel (3,
    // 2) is element 2 * 128 / 4 + 3 = 67. The mask drops the top byte, which holds no colour in an
    // X8R8G8B8 surface, so tests compare plain 0xRRGGBB values.
    for (UINT y = 0; y < d.Height; ++y)
      for (UINT x = 0; x < d.Width; ++x)
        pixels.push_back(static_cast<const DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x] & 0xFFFFFF);
    image->UnlockRect();
    image->Release();
    back->Release();
    // At needs this row length to find a pixel in the packed vector, which has no padding between
    // rows.
    width_ = d.Width;
    return pixels;
  }
  // Works only on a picture from the latest Picture call, whose width it uses; nothing checks the
  // bounds. In At(Picture(), x, y) the argument is evaluated first, so the width is already up to
  // date. On a 32-pixel row, (16, 2) is element 80.
  DWORD At(const std::vector<DWORD>& picture, UINT x, UINT y) { return picture[y * width_ + x]; }
  // Covers one half of the viewport, cut along the diagonal from top left to bottom right: upper
  // gives the top right half, otherwise the bottom left. One call of each fills the viewport. The
  // two halves wind in opposite directions, so with culling on one of them would vanish. Needs an
  // open scene.
  void Triangle(float z, DWORD colour, bool upper) {
    // Clip-space coordinates: the transforms are identity.
    const float y0 = upper ? 1.0f : -1.0f;
    const Coloured t[3] = {{-1, y0, z, colour}, {1, y0, z, colour}, {upper ? 1.0f : -1.0f, -y0, z, colour}};
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE), S_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, t, sizeof(Coloured)), S_OK);
  }
  // Sets up what Triangle relies on: without lighting the vertex colour reaches the pixel as
  // given, and without culling both windings are drawn. The states stay with the device, so one
  // call after MakeDevice serves the whole test.
  void Unlit() {
    ASSERT_EQ(device_->SetRenderState(137, FALSE), S_OK);  // lighting
    ASSERT_EQ(device_->SetRenderState(22, 1), S_OK);       // no culling
  }

  HMODULE module_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  HWND window_ = nullptr;
  UINT width_ = 0;
};

TEST_F(Direct3D8LayerTest, TheAdapterIsNamedAfterMesaAndOffersWhatMesaDraws) {
  ASSERT_EQ(d3d_->GetAdapterCount(), 1u);
  D3DADAPTER_IDENTIFIER8 id{};
  ASSERT_EQ(d3d_->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), S_OK);
  // rfind with position 0 can match only at the very start, which makes this a test for a prefix;
  // the renderer's name after it may vary.
  EXPECT_EQ(std::string(id.Description).rfind("Direct3D on Mesa ", 0), 0u) << id.Description;
  EXPECT_EQ(d3d_->GetAdapterIdentifier(1, 0, &id), D3DERR_INVALIDCALL);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), S_OK);
  EXPECT_EQ(mode.Format, DWORD(D3DFMT_X8R8G8B8));
  EXPECT_GT(mode.Width, 0u);
  EXPECT_NE(d3d_->GetAdapterMonitor(0), nullptr);
  D3DCAPS8 hal{}, reference{};
  ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &hal), S_OK);
  ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_REF, &reference), S_OK);
  // Comparing the masked value with both flags demands both; a plain truth test would pass with
  // either one alone.
  EXPECT_EQ(hal.DevCaps & (D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE),
            DWORD(D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE));
  EXPECT_EQ(reference.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  EXPECT_TRUE(hal.TextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);
  EXPECT_FALSE(hal.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
  EXPECT_GE(hal.MaxPrimitiveCount, 3u);

  // Each row is one question to CheckDeviceFormat: first the depth formats, then the texture
  // formats, with accepted telling whether the call should succeed.
  struct Case {
    DWORD usage, resource;
    D3DFORMAT format;
    bool accepted;
  } cases[] = {
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, false},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X4S4, false},
      {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, true},
      {0, D3DRTYPE_TEXTURE, D3DFMT_P8, true},
      {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, false},
  };
  // SUCCEEDED reduces the result to yes or no, so a refusal may carry any failure code here.
  for (const Case& c : cases)
    EXPECT_EQ(SUCCEEDED(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.resource, c.format)),
              c.accepted)
        << c.format;
  EXPECT_EQ(d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE), S_OK);
  EXPECT_EQ(d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE), D3DERR_NOTAVAILABLE);
}

// The rows show the rule: one vertex-processing flag has to be given, the reference type does not
// take hardware processing, a pure device needs hardware processing, and a depth format the layer
// lacks fails the whole creation.
TEST_F(Direct3D8LayerTest, DevicesAreMadeOnlyForAWayOfProcessingVerticesTheTypeHas) {
  struct Case {
    D3DDEVTYPE type;
    DWORD behaviour;
    D3DFORMAT depth;
    bool made;
  } cases[] = {
      {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, D3DFMT_D24S8, true},
      {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DFMT_D16, true},
      {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING, D3DFMT_D32, true},
      {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DFMT_D24X8, true},
      {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DFMT_D24S8, false},
      {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, D3DFMT_D24S8, false},
      {D3DDEVTYPE_HAL, 0, D3DFMT_D24S8, false},
      {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DFMT_D15S1, false},
  };
  for (const Case& c : cases) {
    D3DPRESENT_PARAMETERS p = Parameters(c.depth);
    IDirect3DDevice8* device = nullptr;
    EXPECT_EQ(SUCCEEDED(d3d_->CreateDevice(0, c.type, nullptr, c.behaviour, &p, &device)), c.made)
        << c.type << " " << c.behaviour;
    // The out pointer has to agree with the result: set on success, still null on refusal. The
    // device stays in a local and is released in each round, so device_ is not involved.
    EXPECT_EQ(device != nullptr, c.made);
    if (device) device->Release();
  }
}

TEST_F(Direct3D8LayerTest, TheNearerOfTwoTrianglesCoversTheFartherInEitherOrder) {
  MakeDevice();
  Unlit();
  // Both orders are needed: with the near triangles last, plain overpainting would also give red;
  // with them first, only a working depth test keeps the green from covering them.
  for (bool nearFirst : {false, true}) {
    ASSERT_EQ(device_->BeginScene(), S_OK);
    // Depth starts at 1.0, the farthest value, so both 0.2 and 0.6 pass against the cleared
    // buffer. The blue clear colour would show where neither triangle was drawn.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), S_OK);
    // Both cover the whole target; red at depth 0.2, green at 0.6.
    for (int i = 0; i < 2; ++i) {
      // Equality of two booleans picks the order: if nearFirst is true, i = 0 is near and i = 1
      // far; if it is false, i = 0 gives true == false, so far comes first and near second.
      const bool nearOne = (i == 0) == nearFirst;
      Triangle(nearOne ? 0.2f : 0.6f, nearOne ? 0xFFFF0000 : 0xFF00FF00, true);
      Triangle(nearOne ? 0.2f : 0.6f, nearOne ? 0xFFFF0000 : 0xFF00FF00, false);
    }
    ASSERT_EQ(device_->EndScene(), S_OK);
    const std::vector<DWORD> picture = Picture();
    EXPECT_EQ(At(picture, kSize / 2, kSize / 2), 0xFF0000u) << "near first: " << nearFirst;
    // Pixel (3, 29) lies well inside the bottom left half, so the second call of each pair is
    // checked too, away from the shared diagonal.
    EXPECT_EQ(At(picture, 3, kSize - 3), 0xFF0000u);
  }
}

TEST_F(Direct3D8LayerTest, TheViewportAndRowsAreTopDownAsTheBackEndsReadThem) {
  MakeDevice();
  Unlit();
  ASSERT_EQ(device_->BeginScene(), S_OK);
  // The clear comes before the viewport is narrowed, so the lower half is black however a clear
  // treats the viewport.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), S_OK);
  // The top half of the target only, filled white.
  const D3DVIEWPORT8 top{0, 0, kSize, kSize / 2, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&top), S_OK);
  Triangle(0.5f, 0xFFFFFFFF, true);
  Triangle(0.5f, 0xFFFFFFFF, false);
  ASSERT_EQ(device_->EndScene(), S_OK);
  const std::vector<DWORD> picture = Picture();
  // The viewport spans rows 0 to 15, so row 2 is white and row 29 keeps the clear colour. If the
  // viewport alone or the read-back alone were upside down, the two would change places.
  EXPECT_EQ(At(picture, kSize / 2, 2), 0xFFFFFFu);
  EXPECT_EQ(At(picture, kSize / 2, kSize - 3), 0u);
  // One column wider than the target: a viewport that reaches past the edge is refused, not
  // clipped.
  const D3DVIEWPORT8 outside{0, 0, kSize + 1, kSize, 0.0f, 1.0f};
  EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
}

TEST_F(Direct3D8LayerTest, CullingNamesTheWindingAsItLooksOnTheScreen) {
  MakeDevice();
  ASSERT_EQ(device_->SetRenderState(137, FALSE), S_OK);
  // Clip y runs up the screen: (-1,-1), (1,-1), (0,1) is counter-clockwise.
  const Coloured counter[3] = {{-1, -1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFFFFFFFF}, {0, 1, 0.5f, 0xFFFFFFFF}};
  // Swapping the last two vertices reverses the winding but keeps the same area, so the centre
  // pixel differs only through culling.
  const Coloured clockwise[3] = {counter[0], counter[2], counter[1]};
  // The table pins down the state's values: 1 draws both windings, 2 hides the clockwise triangle
  // and 3 hides the counter-clockwise one.
  struct Case {
    DWORD cull;
    const Coloured* triangle;
    bool drawn;
  } cases[] = {{1, counter, true}, {1, clockwise, true}, {2, counter, true},
               {2, clockwise, false}, {3, counter, false}, {3, clockwise, true}};
  for (const Case& c : cases) {
    ASSERT_EQ(device_->SetRenderState(22, c.cull), S_OK);
    ASSERT_EQ(device_->BeginScene(), S_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), S_OK);
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE), S_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.triangle, sizeof(Coloured)), S_OK);
    ASSERT_EQ(device_->EndScene(), S_OK);
    EXPECT_EQ(At(Picture(), kSize / 2, kSize / 2), c.drawn ? 0xFFFFFFu : 0u)
        << "cull mode " << c.cull << (c.triangle == counter ? ", counter-clockwise" : ", clockwise");
  }
}

TEST_F(Direct3D8LayerTest, APointLightLightsAFaceTowardsItInItsColourAndAnUnlitFaceIsBlack) {
  MakeDevice();
  // Only culling is switched off. Lighting is left at Direct3D's default, which is on, as this
  // test depends on it.
  ASSERT_EQ(device_->SetRenderState(22, 1), S_OK);
  // The material starts zeroed and only its diffuse colour is set, so ambient and emissive add
  // nothing and a face without a light comes out black.
  D3DMATERIAL8 material{};
  material.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
  ASSERT_EQ(device_->SetMaterial(&material), S_OK);
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_POINT;
  light.Diffuse = D3DCOLORVALUE{1, 0.5f, 0, 1};
  light.Position = D3DVECTOR{0, 0, -10};
  light.Range = 1000;
  // With only the constant term set, attenuation is 1 at every distance, and the range of 1000
  // easily takes in a face about 10.5 away. Brightness then depends on the angle alone.
  light.Attenuation0 = 1;
  ASSERT_EQ(device_->SetLight(0, &light), S_OK);
  for (bool on : {true, false}) {
    ASSERT_EQ(device_->LightEnable(0, on), S_OK);
    ASSERT_EQ(device_->BeginScene(), S_OK);
    // Blue is absent from the light and is not the unlit result either, so a face that was not
    // drawn shows up in both rounds.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), S_OK);
    // A quad facing the light (normal towards -z).
    const Lit quad[4] = {{-1, -1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}};
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL), S_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Lit)), S_OK);
    ASSERT_EQ(device_->EndScene(), S_OK);
    const DWORD centre = At(Picture(), kSize / 2, kSize / 2);
    // At each corner the light falls slightly aslant: the cosine is 10.5 / sqrt(10.5² + 1 + 1),
    // about 0.99. Red is thus near 253, above 0xF0 (240), and green near 126, within 3 of 0x80
    // (128).
    if (on) {
      EXPECT_GE(centre >> 16, 0xF0u) << std::hex << centre;
      EXPECT_NEAR(int((centre >> 8) & 0xFF), 0x80, 3) << std::hex << centre;
      EXPECT_EQ(centre & 0xFF, 0u) << std::hex << centre;
    } else {
      EXPECT_EQ(centre, 0u) << std::hex << centre;
    }
  }
  // A copy of the light accepted above, with only the type changed, so the refusal cannot come
  // from its other fields.
  D3DLIGHT8 spot = light;
  spot.Type = 2;
  EXPECT_EQ(device_->SetLight(1, &spot), D3DERR_INVALIDCALL) << "spot lights are not drawn";
}

TEST_F(Direct3D8LayerTest, APaletteTextureShowsThePaletteCurrentWhenItIsDrawn) {
  MakeDevice();
  Unlit();
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &texture), S_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  // The top two rows index 1, the bottom two index 2.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) static_cast<BYTE*>(locked.pBits)[y * locked.Pitch + x] = y < 2 ? 1 : 2;
  ASSERT_EQ(texture->UnlockRect(0), S_OK);
  PALETTEENTRY palette[256] = {};
  // The entry lists red, green and blue in that order, while the picture holds 0xRRGGBB: index 1
  // is expected as 0xFF0000 and index 2 as 0x0000FF.
  palette[1] = PALETTEENTRY{255, 0, 0, 255};
  palette[2] = PALETTEENTRY{0, 0, 255, 255};
  ASSERT_EQ(device_->SetPaletteEntries(0, palette), S_OK);
  ASSERT_EQ(device_->SetCurrentTexturePalette(0), S_OK);
  ASSERT_EQ(device_->SetTexture(0, texture), S_OK);
  ASSERT_EQ(device_->SetTextureStageState(0, 1, 2), S_OK);  // colour: the texture
  // v is 0 at the top of the screen, so the texture's first row is shown uppermost. Screen row 2
  // falls in texel row 0 (index 1), and row 29, at 29.5 / 32 * 4 = 3.7, in texel row 3 (index 2).
  const Textured quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 1, 0},
                            {-1, -1, 0.5f, 0, 0, -1, 0, 1}, {1, -1, 0.5f, 0, 0, -1, 1, 1}};
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      // Only the palette changes between the rounds; the texture is neither locked nor set again.
      // Green in round 1 therefore shows that the indices are resolved with the palette in force
      // at the draw, not with the one from the first upload.
      palette[1] = PALETTEENTRY{0, 255, 0, 255};
      ASSERT_EQ(device_->SetPaletteEntries(0, palette), S_OK);
    }
    ASSERT_EQ(device_->BeginScene(), S_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), S_OK);
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), S_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Textured)), S_OK);
    ASSERT_EQ(device_->EndScene(), S_OK);
    const std::vector<DWORD> picture = Picture();
    EXPECT_EQ(At(picture, kSize / 2, 2), round == 0 ? 0xFF0000u : 0x00FF00u) << "round " << round;
    EXPECT_EQ(At(picture, kSize / 2, kSize - 3), 0x0000FFu) << "round " << round;
  }
  // The stage lets go of the texture before the test gives up its own reference.
  ASSERT_EQ(device_->SetTexture(0, nullptr), S_OK);
  texture->Release();
}

TEST_F(Direct3D8LayerTest, PresentCopiesTheFrameIntoTheWindowAndKeepsItAsTheFrontBuffer) {
  // Made before MakeDevice, which takes window_ into the parameters. A popup style without a
  // border makes the client area the full 32 x 32, so window pixels match target pixels one to
  // one.
  window_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr, nullptr, nullptr,
                            nullptr);
  ASSERT_NE(window_, nullptr);
  MakeDevice();
  Unlit();
  ASSERT_EQ(device_->BeginScene(), S_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), S_OK);
  // Only the top right half is drawn, so a single frame gives two things to find in the window:
  // the triangle at (29, 2) and the clear colour at (2, 29).
  Triangle(0.5f, 0xFFFFFF00, true);
  ASSERT_EQ(device_->EndScene(), S_OK);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  HDC dc = GetDC(window_);
  EXPECT_EQ(GetPixel(dc, kSize - 3, 2), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(dc, 2, kSize - 3), RGB(0x10, 0x20, 0x30));
  ReleaseDC(window_, dc);
  // The next frame is drawn but not presented: the front buffer keeps the first.
  ASSERT_EQ(device_->BeginScene(), S_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), S_OK);
  ASSERT_EQ(device_->EndScene(), S_OK);
  IDirect3DSurface8* front = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(kSize, kSize, D3DFMT_A8R8G8B8, &front), S_OK);
  ASSERT_EQ(device_->GetFrontBuffer(front), S_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(front->LockRect(&locked, nullptr, 0), S_OK);
  // Pixel (2, 29) was cleared to black in the second frame. Finding 0x102030 shows that the front
  // buffer is a kept copy of the presented frame and not a view of the target.
  EXPECT_EQ(static_cast<const DWORD*>(locked.pBits)[(kSize - 3) * locked.Pitch / 4 + 2] & 0xFFFFFF, 0x102030u);
  front->UnlockRect();
  front->Release();
}

TEST_F(Direct3D8LayerTest, AWindowRepaintingDuringAFrameOnAnotherThreadShowsTheLastPresentedFrame) {
  window_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr, nullptr, nullptr,
                            nullptr);
  MakeDevice();
  Unlit();
  // Where the drawing thread stands when the window thread repaints: inside
  // a scene, or between two scenes of one frame (its context kept).
  for (const bool betweenScenes : {false, true}) {
    SCOPED_TRACE(betweenScenes ? "between scenes" : "inside a scene");
    ASSERT_EQ(device_->BeginScene(), S_OK) << "the context is free again after the last frame's present";
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0), S_OK);
    ASSERT_EQ(device_->EndScene(), S_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    // The next frame is open on a drawing thread, half drawn, while the
    // window thread repaints.
    std::promise<void> halfDrawn, repainted;
    // The two promises make the threads take turns: this one stops half way until the window
    // thread has repainted. Its checks are EXPECTs because a fatal one would leave the lambda
    // before set_value and the other thread would wait forever. Promises work once, so each round
    // has its own pair.
    std::thread drawing([&] {
      EXPECT_EQ(device_->BeginScene(), S_OK);
      EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), S_OK);
      EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL) << "inside its own scene";
      if (betweenScenes) EXPECT_EQ(device_->EndScene(), S_OK);
      halfDrawn.set_value();
      repainted.get_future().wait();
      // Reopens the scene that was closed before the pause, so that the EndScene below has a scene
      // to end in both rounds.
      if (betweenScenes) EXPECT_EQ(device_->BeginScene(), S_OK);
      EXPECT_EQ(device_->EndScene(), S_OK);
      EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    });
    halfDrawn.get_future().wait();
    HDC dc = GetDC(window_);
    // Spoils one pixel with blue, so the green found afterwards must have been painted by the
    // Present that follows, not left over from the earlier one.
    SetPixel(dc, 4, 4, RGB(0, 0, 255));
    // The same call is refused on the drawing thread inside its scene but succeeds here, where it
    // shows the last finished frame again and nothing of the half-drawn red one. From here to the
    // join the checks are EXPECTs too: returning early would destroy a running std::thread, which
    // ends the process.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0)) << "the frame presented before";
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL) << "the frame's context is the drawing thread's";
    repainted.set_value();
    drawing.join();
    // Read after the join, when the drawing thread has presented its red frame over the same
    // pixel.
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
    ReleaseDC(window_, dc);
  }
}

// The window thread repaints without pause while frames are drawn and
// presented on another: every frame's scene still begins (a repaint reading
// the target back holds the context only until the scene may take it), and
// every frame shows its own clear, also where the back-end clears before it
// begins the scene (a clear must not be lost to a repaint's read-back).
TEST_F(Direct3D8LayerTest, FramesBeginAndClearWhileTheWindowThreadRepaintsWithoutPause) {
  window_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr, nullptr, nullptr,
                            nullptr);
  MakeDevice();
  Unlit();
  IDirect3DSurface8* front = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(kSize, kSize, D3DFMT_A8R8G8B8, &front), S_OK);
  constexpr int kFrames = 1000;
  for (const bool clearFirst : {false, true}) {
    SCOPED_TRACE(clearFirst ? "cleared before the scene" : "cleared in the scene");
    std::atomic<bool> drawing{true};
    // refused counts scenes that did not begin, unclear counts failed clears, frames counts
    // successful presents, and wrong counts presented frames that could not be read back or show
    // another colour.
    std::atomic<int> refused{0}, frames{0}, unclear{0}, wrong{0};
    std::thread render([&] {
      for (int i = 0; i < kFrames; ++i) {
        // Each frame gets a colour of its own, from 0x000001 to 0x0003E8 (1000), and never black,
        // so an older frame or an empty target cannot pass for the current one.
        const DWORD colour = 0x00FFFFFFu & DWORD(i + 1);
        if (clearFirst && device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | colour, 1.0f, 0) != S_OK) ++unclear;
        if (device_->BeginScene() != S_OK) {
          ++refused;
          // No scene was opened, so there is none to end or present; the frame is then missing
          // from frames as well.
          continue;
        }
        if (!clearFirst && device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | colour, 1.0f, 0) != S_OK) ++unclear;
        device_->EndScene();
        // A failed present has no counter of its own; it shows as frames falling short of kFrames.
        if (device_->Present(nullptr, nullptr, nullptr, nullptr) != S_OK) continue;
        ++frames;
        D3DLOCKED_RECT locked{};
        if (device_->GetFrontBuffer(front) != S_OK || front->LockRect(&locked, nullptr, 0) != S_OK) {
          ++wrong;
          continue;
        }
        // Looks at the third pixel of the first row. The clear fills the whole target and nothing
        // is drawn over it, so any pixel would do.
        if ((static_cast<const DWORD*>(locked.pBits)[2] & 0xFFFFFF) != colour) ++wrong;
        front->UnlockRect();
      }
      // Ends the repaint loop below. The lambda has no early return, only continues, so this line
      // is reached whatever fails.
      drawing = false;
    });
    int repaints = 0;
    while (drawing) {
      // The result is not counted here: the test judges the drawing thread's calls, and this loop
      // only supplies the competing repaints.
      device_->Present(nullptr, nullptr, nullptr, nullptr);
      ++repaints;
    }
    // The join comes before the counters are read and before they go out of scope, since the
    // thread refers to them.
    render.join();
    EXPECT_EQ(refused.load(), 0) << "scenes refused while the window thread repainted " << repaints << " times";
    EXPECT_EQ(unclear.load(), 0) << "clears refused";
    EXPECT_EQ(frames.load(), kFrames);
    EXPECT_EQ(wrong.load(), 0) << "frames presented without their own clear";
  }
  front->Release();
}

TEST_F(Direct3D8LayerTest, ResetResizesTheTargetAndKeepsTheTextures) {
  MakeDevice();
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
  D3DPRESENT_PARAMETERS p = Parameters();
  // Neither square nor the old size, so a swapped width and height or a target left as it was
  // would both be noticed.
  p.BackBufferWidth = 48;
  p.BackBufferHeight = 20;
  ASSERT_EQ(device_->Reset(&p), S_OK);
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), S_OK);
  D3DSURFACE_DESC d{};
  back->GetDesc(&d);
  EXPECT_EQ(d.Width, 48u);
  EXPECT_EQ(d.Height, 20u);
  back->Release();
  // The texture was made before the reset; that it can still be bound shows it belongs to the
  // device and not to the replaced target.
  EXPECT_EQ(device_->SetTexture(0, texture), S_OK);
  EXPECT_EQ(device_->SetTexture(0, nullptr), S_OK);
  texture->Release();
}

TEST_F(Direct3D8LayerTest, CallsTheLayerDoesNotDrawAreRefused) {
  // A depth of 0 gives a device without a depth buffer, which the depth clear in the table needs
  // in order to be refused.
  MakeDevice(0);
  const Coloured line[2] = {{0, 0, 0, 0}, {1, 1, 0, 0}};
  IDirect3DTexture8* texture = nullptr;
  IDirect3DSurface8* surface = nullptr;
  // The calls run while the array is being initialised, in the order of the rows and before any
  // scene is begun. A row that changed the device's state would affect the rows after it.
  struct Case {
    const char* what;
    HRESULT got;
  } cases[] = {
      {"drawing outside a scene", device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Coloured))},
      {"a pre-transformed vertex", device_->SetVertexShader(0x004 | D3DFVF_DIFFUSE)},
      {"a 16-bit texture", device_->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture)},
      {"mipmap levels", device_->CreateTexture(4, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)},
      {"a 16-bit image", device_->CreateImageSurface(4, 4, D3DFMT_R5G6B5, &surface)},
      {"a second texture stage", device_->SetTexture(1, reinterpret_cast<IDirect3DBaseTexture8*>(device_))},
      {"clearing a depth buffer there is not", device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0)},
      {"ending a scene not begun", device_->EndScene()},
      {"an unknown palette", device_->SetCurrentTexturePalette(7)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, D3DERR_INVALIDCALL) << c.what;
  // A refused creation must leave the out pointer alone; both were null before the table ran.
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(surface, nullptr);
  ASSERT_EQ(device_->BeginScene(), S_OK);
  // The refused inner call leaves the outer scene open: the line drawn below succeeds and a single
  // EndScene closes it.
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL) << "a scene inside a scene";
  ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE), S_OK);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Coloured)), S_OK);
  // The same line with a count of 0 is an error, not a draw that does nothing.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 0, line, sizeof(Coloured)), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->EndScene(), S_OK);
}

}  // namespace
}  // namespace Direct3D8LayerTests
