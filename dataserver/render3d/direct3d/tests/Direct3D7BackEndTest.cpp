// The Direct3D 7 back-end on a scripted "DDRAW.DLL": drivers kept or
// skipped, the device chosen per mode, the surfaces and their order,
// presentation, texture ids, placement and formats, palettes, the texture
// capability queries, and the drawing calls with their batches.
#include "dataserver/render3d/direct3d/Direct3D7BackEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/tests/probe/ScriptedDirectDraw.h"
#include "platform/base/Module.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

// Registers the scripted library under the name the back-end asks for and also loads it directly,
// so the back-end takes its normal load path while the test reaches the control functions. A test
// changes `script`, hands it over with Start, acts on `set` and then reads each driver's log
// through Calls, as call names with their numbers. Google Test builds a new fixture for each test,
// so script, window and back-end do not carry over.
class Direct3D7BackEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
  }
  template <typename F>
  F Entry(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(probe, name)));
  }
  void SetUp() override {
    yrel::platform::RegisterLibraryAlias("DDRAW.DLL", SCRIPTED_DDRAW);
    // The test's own reference keeps the control functions below callable after the back-end has
    // unloaded its library.
    probe = LoadLibraryA(SCRIPTED_DDRAW);
    ASSERT_NE(probe, nullptr);
    setScript = Entry<SetScriptedDDrawFn>("SetScriptedDDraw");
    calls = Entry<GetScriptedDDrawCallsFn>("GetScriptedDDrawCalls");
    fail = Entry<FailScriptedDDrawCallFn>("FailScriptedDDrawCall");
    live = Entry<ScriptedDDrawLiveFn>("ScriptedDDrawLive");
    ASSERT_TRUE(setScript && calls && fail && live);
    fail("");
    // A popup without a border, so the window rectangle and the client area are both 40 x 30, the
    // size the surface and blit checks expect.
    window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ClearRecordedError();
  }
  void TearDown() override {
    // Shutdown comes before the count, which would otherwise include what the back-end still
    // holds, and the count comes before the library that answers it is freed.
    set.Shutdown();
    EXPECT_EQ(live(), 0) << "every interface released";
    DestroyWindow(window);
    FreeLibrary(probe);
    ClearRecordedError();
  }
  // Shuts down before the script is handed over, so the devices of an earlier start are released
  // before the new settings arrive.
  HRESULT Start(BOOL hardware, BOOL vertices, BOOL backBuffer = TRUE, BOOL zBuffer = TRUE) {
    set.Shutdown();
    setScript(&script);
    return set.Initialize(hardware, vertices, backBuffer, zBuffer, window);
  }
  // Copies one driver's log in its order, whole or only the calls of one name, so at(0) is the
  // earliest such call and back() the latest.
  std::vector<ScriptedCall> Calls(int driver = 0, const char* name = nullptr) {
    int count = 0;
    const ScriptedCall* all = calls(driver, &count);
    std::vector<ScriptedCall> out;
    for (int i = 0; i < count; ++i)
      if (!name || std::string(all[i].name) == name) out.push_back(all[i]);
    return out;
  }
  size_t Count(int driver, const char* name) { return Calls(driver, name).size(); }
  // A failed query turns into a fixed text, so an unknown adapter can be compared like a name.
  std::string Name(int adapter = 0) {
    CSafeString text;
    return SUCCEEDED(set.GetDeviceName(&text, adapter)) ? std::string(text) : std::string("(none)");
  }
  // Takes just the `count` numbers in use, so comparing the vectors also checks how many the call
  // logged.
  static std::vector<double> Numbers(const ScriptedCall& c) { return {c.numbers, c.numbers + c.count}; }

  HMODULE probe = nullptr;
  SetScriptedDDrawFn setScript = nullptr;
  GetScriptedDDrawCallsFn calls = nullptr;
  FailScriptedDDrawCallFn fail = nullptr;
  ScriptedDDrawLiveFn live = nullptr;
  HWND window = nullptr;
  ScriptedDDraw script;
  // Declared after the script and so destroyed before it.
  CDirect3D7BackEnd set;
};

// Each case spoils one condition of driver 0 and must end in the no-device code with no adapter
// kept. The second half shows that a refused driver does not spoil the start when another one
// works.
TEST_F(Direct3D7BackEndTest, DriversThatCannotRenderIntoAWindowLeaveNoAdapter) {
  struct Case {
    const char* what;
    DWORD bits;
    bool windowed, createFails;
  } cases[] = {
      {"an 8-bit display", 8, true, false},
      {"no windowed rendering", 32, false, false},
      {"DirectDraw refuses the driver", 32, true, true},
  };
  for (const Case& c : cases) {
    // All three fields are set every time, so nothing is left over from the case before.
    script.drivers[0].displayBits = c.bits;
    script.drivers[0].canRenderWindowed = c.windowed;
    script.drivers[0].createFails = c.createFails;
    EXPECT_EQ(Start(TRUE, TRUE), kErrNoDirect3dDevice) << c.what;
    EXPECT_EQ(set.GetAdapterCount(), 0) << c.what;
  }
  // A path that cannot be loaded takes the place of the library; the alias is put back at once
  // because the starts below need the scripted one.
  yrel::platform::RegisterLibraryAlias("DDRAW.DLL", "/nonexistent/ddraw.so");
  EXPECT_EQ(Start(TRUE, TRUE), kErrNoDirect3dDevice) << "no library";
  yrel::platform::RegisterLibraryAlias("DDRAW.DLL", SCRIPTED_DDRAW);
  // A refused driver is skipped without a recorded error.
  script = ScriptedDDraw{};
  // Driver 0 is refused and driver 1 remains, which makes the adapter count 1.
  script.driverCount = 2;
  script.drivers[0].createFails = true;
  // Drops the code recorded by the failed starts above, which the S_OK check below would otherwise
  // find.
  ClearRecordedError();
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  EXPECT_EQ(set.GetAdapterCount(), 1);
  EXPECT_EQ(GetRecordedError(), S_OK);
  EXPECT_TRUE(set.IsHardwareAccelerated());
}

// The hardware and vertex flags pick the device: neither gives device 0, the rasterizer alone
// device 1, both device 2. The depth buffer follows the device into system or video memory.
TEST_F(Direct3D7BackEndTest, EachModeTakesItsDeviceAndBuildsTheSurfacesInOrder) {
  struct Case {
    BOOL hardware, vertices;
    const char* name;
    double device;
    DWORD depthMemory;
    BOOL accelerated;
  } cases[] = {
      {FALSE, FALSE, "Software", 0, DDSCAPS_SYSTEMMEMORY, FALSE},
      {TRUE, FALSE, "Rasterizer", 1, DDSCAPS_VIDEOMEMORY, TRUE},
      {TRUE, TRUE, "T&L", 2, DDSCAPS_VIDEOMEMORY, TRUE},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Start(c.hardware, c.vertices), S_OK) << c.name;
    EXPECT_EQ(Name(), c.name);
    EXPECT_EQ(set.IsHardwareAccelerated(), c.accelerated) << c.name;
    EXPECT_EQ(Numbers(Calls(0, "SetCooperativeLevel").at(0)),
              (std::vector<double>{DDSCL_NORMAL | DDSCL_FPUPRESERVE}));
    // Primary surface, back buffer and depth buffer, in that order. The numbers of a surface are
    // its caps, second caps, width and height, and the last two surfaces have the client size.
    const std::vector<ScriptedCall> surfaces = Calls(0, "CreateSurface");
    ASSERT_EQ(surfaces.size(), 3u) << c.name;
    EXPECT_EQ(surfaces[0].numbers[0], DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE);
    EXPECT_EQ(Numbers(surfaces[1]), (std::vector<double>{DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, 0, 40, 30}));
    // The cast is needed because a braced list refuses a narrowing conversion of a value that is
    // not a constant.
    EXPECT_EQ(Numbers(surfaces[2]), (std::vector<double>{double(DDSCAPS_ZBUFFER | c.depthMemory), 0, 40, 30}));
    EXPECT_EQ(Count(0, "AddAttachedSurface"), 1u);
    EXPECT_EQ(Numbers(Calls(0, "CreateDevice").at(0)), (std::vector<double>{c.device}));
    EXPECT_EQ(Count(0, "SetRenderTarget"), 1u);
    EXPECT_EQ(Count(0, "SetClipper"), 1u);
  }
  EXPECT_EQ(Name(1), "(none)");
  // Without a depth format the surfaces cannot be made.
  script.drivers[0].depthFormat = false;
  // The code differs from the one for refused drivers, which tells a failure in building the
  // surfaces from having no usable driver.
  EXPECT_EQ(Start(TRUE, TRUE), E_UNEXPECTED);
}

// Follows one hardware set-up through a resize to nothing and back, a present and a flush, then
// compares the reported memory of a hardware and a software device.
TEST_F(Direct3D7BackEndTest, ResizePresentFlushAndTheTextureMemory) {
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  ASSERT_EQ(set.Resize(0, 0), S_OK);
  const std::vector<ScriptedCall> surfaces = Calls(0, "CreateSurface");
  EXPECT_EQ(surfaces.back().numbers[2], 1) << "a 1 x 1 depth buffer";
  EXPECT_EQ(Count(0, "DeleteAttachedSurface"), 1u) << "the old depth buffer was detached";
  // Back to the client size, so the blit below has a 40 x 30 source.
  ASSERT_EQ(set.Resize(40, 30), S_OK);
  ASSERT_EQ(set.Present(), S_OK);
  RECT window{};
  GetWindowRect(this->window, &window);
  // The numbers are the target's left, top, right and bottom on the screen, the source's width and
  // height, and the flags.
  EXPECT_EQ(Numbers(Calls(0, "Blt").at(0)),
            (std::vector<double>{double(window.left), double(window.top), double(window.right),
                                 double(window.bottom), 40, 30, DDBLT_WAIT}));
  ASSERT_EQ(set.Flush(), S_OK);
  // Flush reaches the driver as a single Lock.
  EXPECT_EQ(Count(0, "Lock"), 1u);
  // Taken from the current screen, so the check holds at any resolution: 1280 x 1024 would need
  // 9175040 bytes, more than the driver's total, and the expected answer is then 0.
  const double screen = 7.0 * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(double(set.GetTextureMemory()), screen < 8388608 ? 8388608 - screen : 0);
  ASSERT_EQ(Start(FALSE, FALSE), S_OK);
  EXPECT_EQ(set.GetTextureMemory(), 0u) << "a software device";
  CSafeString version;
  ASSERT_EQ(set.GetVersionText(&version), S_OK);
  EXPECT_EQ(std::string(version), "7");
}

// The free id is the lowest unused one: textures 0 to 4 make it 5, and deleting 2 makes it 2.
// Where a texture is placed is read from the caps of the latest CreateSurface, with a new start
// for each change of driver or mode.
TEST_F(Direct3D7BackEndTest, TextureIdsPlacementAndFormats) {
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  const DWORD argb[4] = {1, 2, 3, 4};
  int id = -1;
  // Asking does not reserve the id; 0 is still free for the loop below to use.
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 0);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(set.CreateTextureArgb(i, 2, 2, argb), S_OK);
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 5);
  set.DeleteTexture(2);
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 2);
  const std::vector<ScriptedCall> created = Calls(0, "CreateSurface");
  // A hardware device asks for local video memory, which the managed fallback below does without.
  EXPECT_EQ(created.back().numbers[0], DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM);
  // Video memory full: a managed texture instead.
  script.drivers[0].videoMemoryFull = true;
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  ASSERT_EQ(set.CreateTextureArgb(0, 2, 2, argb), S_OK);
  const ScriptedCall managed = Calls(0, "CreateSurface").back();
  EXPECT_EQ(managed.numbers[0], DDSCAPS_TEXTURE);
  EXPECT_EQ(managed.numbers[1], DDSCAPS2_TEXTUREMANAGE);
  // Software devices take system memory.
  ASSERT_EQ(Start(FALSE, FALSE), S_OK);
  ASSERT_EQ(set.CreateTextureArgb(0, 2, 2, argb), S_OK);
  EXPECT_EQ(Calls(0, "CreateSurface").back().numbers[0], DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY);
  // No A8R8G8B8 format: refused, the id stays free.
  script.drivers[0].argbFormat = false;
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  EXPECT_EQ(set.CreateTextureArgb(0, 2, 2, argb), kErrDirect3dTextures);
  ASSERT_EQ(set.GetFreeTextureId(&id), S_OK);
  EXPECT_EQ(id, 0);
  // This driver still lacks the 32-bit format, so getting E_INVALIDARG instead of the texture code
  // shows that the size is checked first.
  EXPECT_EQ(set.CreateTextureArgb(0, 0, 2, argb), E_INVALIDARG);
}

// A palette set while there are no textures is kept and attached when a paletted one is created; a
// later palette goes to the textures that already exist. The rest covers binding and the
// capability answers, first with the script's defaults and then with a more limited driver.
TEST_F(Direct3D7BackEndTest, PalettesBindingAndCapabilities) {
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  PALETTEENTRY entries[256] = {};
  const BYTE indices[4] = {0, 1, 2, 3};
  ASSERT_EQ(set.SetTexturePalette(entries), S_OK);
  EXPECT_EQ(Numbers(Calls(0, "CreatePalette").at(0)), (std::vector<double>{DDPCAPS_8BIT | DDPCAPS_ALLOW256}));
  ASSERT_EQ(set.CreateTexturePaletted(0, 2, 2, indices), S_OK);
  EXPECT_EQ(Count(0, "SetPalette"), 1u) << "the current palette attached";
  ASSERT_EQ(set.SetTexturePalette(entries), S_OK);
  EXPECT_EQ(Count(0, "SetPalette"), 2u) << "a new palette goes to every texture";
  const DWORD argb[4] = {};
  ASSERT_EQ(set.CreateTextureArgb(1, 2, 2, argb), S_OK);
  // One refusing texture fails the whole call, although texture 0 could take the palette.
  EXPECT_EQ(set.SetTexturePalette(entries), kErrDirect3d) << "a 32-bit texture refuses the palette";
  ASSERT_EQ(set.BindTexture(0, 0), S_OK);
  ASSERT_EQ(set.BindTexture(1, 7), S_OK);
  ASSERT_EQ(set.BindTexture(0, -1), S_OK);
  // A bind is logged as the stage and then 1 for a texture or 0 for none. Id 7 was never created,
  // yet binding it succeeds and clears the stage just as -1 does.
  const std::vector<ScriptedCall> binds = Calls(0, "SetTexture");
  ASSERT_EQ(binds.size(), 3u);
  EXPECT_EQ(Numbers(binds[0]), (std::vector<double>{0, 1}));
  EXPECT_EQ(Numbers(binds[1]), (std::vector<double>{1, 0})) << "beyond the table: none";
  EXPECT_EQ(Numbers(binds[2]), (std::vector<double>{0, 0}));
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  ASSERT_EQ(set.GetTextureSizeRange(&minW, &minH, &maxW, &maxH), S_OK);
  EXPECT_EQ((std::vector<int>{minW, minH, maxW, maxH}), (std::vector<int>{1, 1, 1024, 1024}));
  EXPECT_TRUE(set.SupportsPalettedTextures());
  EXPECT_FALSE(set.RequiresSquareTextures());
  // Three properties change together and are checked one by one after the restart.
  script.drivers[0].maxTexture = 4096;
  script.drivers[0].paletteFormat = false;
  script.drivers[0].squareOnly = true;
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  ASSERT_EQ(set.GetTextureSizeRange(&minW, &minH, &maxW, &maxH), S_OK);
  // The driver offers 4096, but the back-end reports no more than 2048.
  EXPECT_EQ(maxW, 2048);
  EXPECT_FALSE(set.SupportsPalettedTextures());
  EXPECT_TRUE(set.RequiresSquareTextures());
  // Without adapters nothing rules palettes out, so that answer is TRUE, while acceleration needs
  // a device and is FALSE.
  set.Shutdown();
  EXPECT_TRUE(set.SupportsPalettedTextures()) << "no adapters";
  EXPECT_FALSE(set.IsHardwareAccelerated());
}

// Runs two drivers without a depth buffer and checks that both receive the same draw calls. Later
// steps use the log of either driver, as the operations repeat on each visible adapter.
TEST_F(Direct3D7BackEndTest, DrawingGoesOutInTheDevicesTerms) {
  script.driverCount = 2;
  ASSERT_EQ(Start(TRUE, FALSE, TRUE, FALSE), S_OK);
  ASSERT_EQ(set.GetAdapterCount(), 2);
  std::vector<float> vertices;
  // All six floats of a vertex hold its index, so a logged coordinate tells which vertex was sent.
  for (int i = 0; i < 3 * 30000; ++i) vertices.insert(vertices.end(), 6, float(i));
  ASSERT_EQ(set.DrawTriangles(vertices.data(), 30000), S_OK);
  // Strips of three vertices give one triangle each, 400 in all, which is more than two full
  // batches.
  const std::vector<int> strips(400, 3);
  ASSERT_EQ(set.DrawTriangleStrips(vertices.data(), strips.data(), 400), S_OK);
  const int fan[1] = {5};
  ASSERT_EQ(set.DrawTriangleFans(vertices.data(), fan, 1), S_OK);
  for (int driver = 0; driver < 2; ++driver) {
    std::vector<double> counts;
    for (const ScriptedCall& c : Calls(driver, "DrawPrimitive")) counts.push_back(c.numbers[2]);
    // The list goes out as 21845 + 8155 = 30000 triangles, the strips as 195 + 195 + 10 = 400, and
    // the fan of five vertices as 5 - 2 = 3. The logged numbers are vertices, hence the factor 3.
    EXPECT_EQ(counts, (std::vector<double>{3 * 21845, 3 * 8155, 3 * 195, 3 * 195, 3 * 10, 3 * 3})) << driver;
  }
  // The fan's last triangle is (0, 3, 4).
  EXPECT_EQ(Calls(0, "DrawPrimitive").back().numbers[4], 4);
  ASSERT_EQ(set.Clear(RGB(1, 2, 3)), S_OK);
  // RGB(1, 2, 3) is 0x030201 as a COLORREF; the device wants red in the high byte, so 0x010203
  // proves the swap.
  EXPECT_EQ(Numbers(Calls(1, "Clear").at(0)), (std::vector<double>{D3DCLEAR_TARGET, 0x010203, 1}))
      << "one call without a depth buffer";
  const float colour[4] = {1, 1, 1, 1};
  const size_t before = Calls(0).size();
  EXPECT_EQ(set.SetPointLight(-1, 0, 0, 0, colour, colour, colour), E_INVALIDARG);
  EXPECT_EQ(Calls(0).size(), before) << "no device touched";
  ASSERT_EQ(set.SetPointLight(0, 1, 2, 3, colour, colour, colour), S_OK);
  // The value has been through a float, whose neighbours at this size lie about 1e12 apart, hence
  // the wide tolerance.
  EXPECT_NEAR(Calls(0, "SetLight").at(0).numbers[8], 1.8446743e19, 1e13);
  CMatrix4 flat;
  // A y scale of 0 makes the matrix singular: it can be set as the projection, but the inverse
  // that Project needs here does not exist.
  flat.SetScaling(1, 0, 1);
  ASSERT_EQ(set.SetProjection(flat), S_OK);
  float x, y, z;
  EXPECT_EQ(set.Project(&x, &y, &z, 1, 1, 1, TRUE), E_UNEXPECTED);
  // Left, top, width and height of the client area, then the depth range.
  EXPECT_EQ(Numbers(Calls(0, "SetViewport").at(0)), (std::vector<double>{0, 0, 40, 30, 0, 1}));
  float quad[32] = {};
  ASSERT_EQ(set.DrawTexturedQuad(quad), S_OK);
  ASSERT_EQ(set.DrawLine(1, 2, 3, 4, 5, 6, 0, 1, 0), S_OK);
  const std::vector<ScriptedCall> draws = Calls(1, "DrawPrimitive");
  // The quad is the last call but one, since the line was drawn after it. The numbers are
  // primitive type, vertex format, vertex count and the x of the first and last vertex; for the
  // line these are 1 and 4.
  EXPECT_EQ(Numbers(draws[draws.size() - 2]),
            (std::vector<double>{D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 4, 0, 0}));
  EXPECT_EQ(Numbers(draws.back()), (std::vector<double>{D3DPT_LINELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, 2, 1, 4}));
  fail("BeginScene");
  EXPECT_EQ(set.BeginScene(), kErrDirect3d);
  EXPECT_EQ(Count(1, "BeginScene"), 0u) << "the loop ends at the first failure";
}

// Two monitors side by side, one driver each: the second adapter neither
// presents nor draws what lies on the first monitor; its blit is relative to
// its own monitor once the window moves there.
TEST_F(Direct3D7BackEndTest, AdaptersWhoseMonitorMissesTheWindowAreSkipped) {
  // The monitor layout belongs to the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const std::vector<yrel::platform::MonitorRect> saved = yrel::platform::DisplayMonitors();
  yrel::platform::SetDisplayMonitors(
      {{{0, 0, 1024, 768}, {0, 0, 1024, 740}}, {{1024, 0, 2048, 768}, {1024, 0, 2048, 740}}});
  script.driverCount = 2;
  // The handles tie driver 0 to the first monitor of the list and driver 1 to the second.
  script.drivers[0].monitor = reinterpret_cast<HMONITOR>(1);
  script.drivers[1].monitor = reinterpret_cast<HMONITOR>(2);
  ASSERT_EQ(Start(TRUE, FALSE), S_OK);
  // The window still lies at the origin, 40 x 30, wholly on the first monitor.
  EXPECT_TRUE(set.IsVisible(0));
  EXPECT_FALSE(set.IsVisible(1));
  float quad[32] = {};
  ASSERT_EQ(set.DrawTexturedQuad(quad), S_OK);
  ASSERT_EQ(set.Present(), S_OK);
  EXPECT_EQ(Count(0, "DrawPrimitive"), 1u);
  EXPECT_EQ(Count(1, "DrawPrimitive"), 0u);
  EXPECT_EQ(Count(1, "Blt"), 0u);
  // The window now spans x 1100 to 1140, wholly beyond the border at 1024.
  MoveWindow(window, 1100, 10, 40, 30, FALSE);
  // The size is unchanged; the call stands between the move and the checks because visibility is
  // expected to have followed the window after it.
  ASSERT_EQ(set.Resize(40, 30), S_OK);
  EXPECT_FALSE(set.IsVisible(0));
  ASSERT_EQ(set.Present(), S_OK);
  EXPECT_EQ(Count(0, "Blt"), 1u) << "only the first present";
  // 1100 - 1024 = 76 and 1140 - 1024 = 116; top and bottom stay 10 and 40 because the second
  // monitor also starts at y 0.
  EXPECT_EQ(Numbers(Calls(1, "Blt").at(0)), (std::vector<double>{76, 10, 116, 40, 40, 30, DDBLT_WAIT}))
      << "the window rectangle less the monitor's corner";
  yrel::platform::SetDisplayMonitors(saved);
}

}  // namespace
