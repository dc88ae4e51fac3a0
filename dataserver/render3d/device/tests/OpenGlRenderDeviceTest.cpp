// The OpenGL render device through Mesa: the conformance suite on a
// generic bitmap context and on a driver-format window context, and
// pictures drawn off-screen whose pixels are compared with what the data
// should give.
#include "dataserver/render3d/device/OpenGlRenderDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "dataserver/foundation/RegistryPath.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "platform/testing/FailingAllocation.h"
#include "dataserver/render3d/testing/RenderDeviceConformance.h"
#include "platform/com/Utf16.h"

namespace yrel::testing {
namespace {

using yrel::platform::gl::PixelFormatEntry;

// Builds an entry for the format list that BoundDevice registers. All entries share 32 colour, 24
// depth and 8 stencil bits and differ in their flags alone, so a choice between two of them rests
// on the flags.
PixelFormatEntry Format(DWORD flags) {
  PixelFormatEntry entry;
  PIXELFORMATDESCRIPTOR& d = entry.descriptor;
  d.nSize = sizeof d;
  d.nVersion = 1;
  d.dwFlags = flags;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = 32;
  d.cDepthBits = 24;
  d.cStencilBits = 8;
  return entry;
}

// What a bound device of the conformance suite draws on; kept for the
// rest of the process (a device is released before the next is made).
struct Bench {
  // Declared first because neighbour and host are built on a reference to it; members go in
  // reverse order, so the windows are gone before the manager.
  std::unique_ptr<CRenderMemoryManager> manager;
  // One of bitmap and window is filled, chosen by the accelerated flag, and the other stays null.
  // The binding handed to the device lives inside the filled one, so the bench has to outlive the
  // device.
  std::unique_ptr<GlBitmapTarget> bitmap;
  std::unique_ptr<GlWindowTarget> window;
  std::unique_ptr<TestRenderWindow> host;
  // Another window holding memory, so a booking beyond the budget has
  // somebody to ask for it back.
  std::unique_ptr<TestRenderWindow> neighbour;
};

void SeedVideoMemory(int64_t bytes) {
  CRegistryPath map;
  map.SetBasePath("Machine\\HARDWARE\\DEVICEMAP\\VIDEO");
  map.WriteString(nullptr, "\\Device\\Video0", "\\Registry\\Machine\\System\\Video\\{bench}\\0000");
  CRegistryPath display;
  display.SetBasePath("Machine\\System\\Video\\{bench}\\0000");
  display.WriteLong(nullptr, "HardwareInformation.MemorySize", static_cast<long>(bytes));
}

// Returns a device with a window, a context and a memory book behind it, or null when the context
// cannot be started. The caller gets a bare pointer and releases the device, while the bench it
// draws on stays in the vector.
IRenderDevice* BoundDevice(bool accelerated) {
  // Never destroyed: the renderer is gone by the time exit handlers would run.
  static auto& benches = *new std::vector<std::unique_ptr<Bench>>;
  StartRenderLibraryMessages();
  // A driver's double-buffered window format beside the generic bitmap one.
  const PixelFormatEntry formats[] = {Format(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY),
                                      Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT)};
  // Registered before either target starts, so that the context finds these two formats when it
  // looks for one matching its flags.
  yrel::platform::gl::SetPixelFormatsForTest(formats, 2);
  // 64 << 20 is 67108864 bytes, or 64 MiB. It is in the registry before the manager is made, so a
  // probe by the manager finds this size.
  SeedVideoMemory(64 << 20);
  auto bench = std::make_unique<Bench>();
  bench->manager = std::make_unique<CRenderMemoryManager>();
  COpenGlBinding* binding = nullptr;
  if (accelerated) {
    bench->window = std::make_unique<GlWindowTarget>(48, 32);
    // Leaving here destroys the bench with its half-started window, since it joins the vector only
    // after everything has succeeded.
    if (FAILED(bench->window->Start(COpenGlContext::kAccelerated | COpenGlContext::kDoubleBuffer))) return nullptr;
    binding = &bench->window->binding;
  } else {
    bench->bitmap = std::make_unique<GlBitmapTarget>(48, 32);
    if (FAILED(bench->bitmap->Start())) return nullptr;
    binding = &bench->bitmap->binding;
  }
  bench->neighbour = std::make_unique<TestRenderWindow>(8, 8, *bench->manager);
  BOOL pending = FALSE;
  // The neighbour books before the host window exists, which makes it the less recent booker, and
  // trimming begins with the least recent. Without a booking it would have nothing to give and
  // would not be asked.
  bench->manager->Book(bench->neighbour.get(), 4096, &pending);
  bench->host = std::make_unique<TestRenderWindow>(48, 32, *bench->manager);
  IRenderDevice* device = MakeDevice(bench->host.get(), binding);
  // Moving the unique_ptr leaves the Bench itself where it is, so the host and binding addresses
  // the device was given stay valid.
  benches.push_back(std::move(bench));
  return device;
}

// Gives a device to which neither window nor binding was attached. The explicit AddRef is the
// caller's reference, to be given back with Release.
IRenderDevice* UnboundDevice() {
  auto* device = new COpenGlRenderDevice;
  device->AddRef();
  return device;
}

// Runs the whole conformance suite twice, once for each maker. A maker carries a function for a
// bound device and one for an unbound device; the lambdas fix the flag because the suite calls
// them without arguments. The last lambda makes the maker's name the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(
    OpenGl, RenderDeviceConformance,
    ::testing::Values(RenderDeviceMaker{"GenericBitmap", [] { return BoundDevice(false); }, UnboundDevice},
                      RenderDeviceMaker{"DriverWindow", [] { return BoundDevice(true); }, UnboundDevice}),
    [](const auto& info) { return std::string(info.param.name); });

// With both matrices at identity, x from -1 to 1 covers the 64 columns and y from -1 to 1 the 48
// rows, upwards. A point lands at column (x + 1) * 32 and row (1 - y) * 24: (-0.5, -0.5) becomes
// (16, 36), a spot many tests sample.
constexpr int kWidth = 64, kHeight = 48;

// A device drawing into a 64 x 48 generic bitmap with Mesa's own formats.
class OpenGlRenderDeviceTest : public ::testing::Test {
 protected:
  // The order matters: the target is started first because the device needs a working binding,
  // then the matrices are set, then the picture is cleared to the black that Covered takes for
  // empty.
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    ASSERT_EQ(target.Start(), S_OK);
    device = MakeDevice(&host, &target.binding);
    ASSERT_EQ(device->SetProjectionMatrix(kIdentity), S_OK);
    ASSERT_EQ(device->SetModelViewMatrix(kIdentity), S_OK);
    ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  }
  void TearDown() override {
    // Null when SetUp stopped before making the device, or when a test released it itself and
    // cleared the pointer. The release comes while host and target still exist, as they are
    // members destroyed after TearDown.
    if (device) device->Release();
    ClearRecordedError();
  }
  // The pixel at window coordinates (x right, y down) as COLORREF.
  COLORREF At(int x, int y) {
    // The bitmap keeps red in bits 16 to 23, while COLORREF keeps it in the lowest byte. A pixel
    // of 0x00FF0000 therefore comes back as RGB(255, 0, 0), which is 0x000000FF.
    const DWORD value = target.Pixel(x, y);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  // The rows and columns that hold any pixel other than black.
  RECT Covered() {
    // The box starts inside out, so the first coloured pixel sets all four edges. A black picture
    // leaves right and bottom at -1, which tests read as nothing drawn. The edges are inclusive: a
    // width is right - left + 1.
    RECT box{kWidth, kHeight, -1, -1};
    target.Finish();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (target.Pixel(x, y) != 0) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x);
          box.bottom = std::max<LONG>(box.bottom, y);
        }
    return box;
  }
  // At the window's centre, or (top) near its top-left corner.
  HRESULT Text(const char* text, LONG centred, bool top = false) {
    // The string belongs to this helper, which keeps the result aside and frees the string whether
    // or not the drawing succeeded.
    BSTR b = yrel::com::BstrFromUtf8(text);
    const FLOAT x = top ? -0.75f : 0, y = top ? 0.75f : 0;  // (8, 6) or (32, 24)
    const HRESULT hr = device->DrawText(b, x, y, 0, u"Arial", 12, RGB(255, 255, 255), centred);
    SysFreeString(b);
    return hr;
  }
  static constexpr FLOAT kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Stands before host, which holds a reference to it and must be destroyed first.
  CRenderMemoryManager manager;
  GlBitmapTarget target{kWidth, kHeight};
  TestRenderWindow host{kWidth, kHeight, manager};
  COpenGlRenderDevice* device = nullptr;
};

TEST_F(OpenGlRenderDeviceTest, ALitTriangleShowsAmbientPlusSpecularOnlyOnItsLitSide) {
  ASSERT_EQ(device->EnableLighting(1), S_OK);
  // The light stands on the +z side, with a green specular and a grey ambient colour. On the lit
  // side red gets the ambient 64 alone, while green gets 64 + 255 and is clamped to 255; on the
  // far side both stay at 64.
  ASSERT_EQ(device->SetLight(0, 0, 5, RGB(0, 255, 0), RGB(64, 64, 64)), S_OK);
  ASSERT_EQ(device->SetMaterial(RGB(255, 255, 255), RGB(255, 255, 255), 0), S_OK);
  // Left: facing the light; right: facing away (normals -z), both counter-clockwise.
  const FLOAT triangles[36] = {-0.9f, -0.9f, 0, 0, 0, 1, -0.1f, -0.9f, 0, 0, 0, 1, -0.5f, 0.9f, 0, 0, 0, 1,
                               0.1f,  -0.9f, 0, 0, 0, -1, 0.9f, -0.9f, 0, 0, 0, -1, 0.5f, 0.9f, 0, 0, 0, -1};
  // A vertex is six floats, position then normal, and the count is in vertices: 36 floats are 6
  // vertices, or two triangles.
  ASSERT_EQ(device->DrawTriangles(triangles, 6), S_OK);
  ASSERT_EQ(device->Finish(), S_OK);
  // These pixels lie at about (-0.5, -0.5) and (0.5, -0.5), well inside the left and the right
  // triangle, so no edge rounding reaches them.
  const COLORREF lit = At(16, 36), unlit = At(48, 36);
  EXPECT_NEAR(GetRValue(lit), 64, 2);
  EXPECT_EQ(GetGValue(lit), 255);
  EXPECT_NEAR(GetRValue(unlit), 64, 2);
  EXPECT_NEAR(GetGValue(unlit), 64, 2) << "no specular light on the far side";
  EXPECT_EQ(At(2, 2), RGB(0, 0, 0)) << "outside the triangles the clear colour stays";
}

TEST_F(OpenGlRenderDeviceTest, SetLightLeavesTheModelViewMatrixAsItWas) {
  // Column by column: scales of 2 and 3 on the diagonal and a shift of (0.25, -0.5) in elements 12
  // and 13. It differs from identity in both places, so a SetLight that left identity loaded would
  // be noticed.
  const FLOAT shifted[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.25f, -0.5f, 0, 1};
  ASSERT_EQ(device->SetModelViewMatrix(shifted), S_OK);
  ASSERT_EQ(device->SetLight(1, 2, 3, RGB(255, 255, 255), RGB(10, 10, 10)), S_OK);
  GLdouble now[16] = {};
  // Read from the context and not from the device, so a copy the device might keep cannot hide a
  // changed matrix. The values are exact in float and double alike, which allows the strict
  // comparison.
  target.binding.glGetDoublev(GL_MODELVIEW_MATRIX, now);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(now[i], shifted[i]) << i;
}

// Within a few levels per channel: a pixel centre lies just beside its texel's centre.
::testing::AssertionResult Near(COLORREF got, COLORREF wanted) {
  // Pixel 16 has its centre at 16.5 / 64 = 0.258 of the width and the texel has its centre at
  // 0.25. Linear blending then mixes in about 1.6% of the neighbour, some 4 levels of 255, and the
  // rows add a little more.
  const int tolerance = 12;
  // The channels are bytes that widen to int before the subtraction, so 0 - 5 is -5 and not a
  // large unsigned number.
  if (std::abs(GetRValue(got) - GetRValue(wanted)) <= tolerance &&
      std::abs(GetGValue(got) - GetGValue(wanted)) <= tolerance &&
      std::abs(GetBValue(got) - GetBValue(wanted)) <= tolerance)
    return ::testing::AssertionSuccess();
  // The hexadecimal value shows blue first and red last, as COLORREF stores them: pure red prints
  // as ff.
  return ::testing::AssertionFailure() << std::hex << got << " is not near " << wanted;
}

TEST_F(OpenGlRenderDeviceTest, TexturedQuadsShowTheirTexelsInEachOfferedFormat) {
  // 2 x 2 texels; quadrant centres sample one texel each.
  const BYTE rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Two bytes per texel, intensity then alpha: 40 and 120 form the bottom row, 200 and 255 the top
  // row, all opaque.
  const BYTE intensityAlpha[8] = {40, 255, 120, 255, 200, 255, 255, 255};
  // Nine floats per vertex: position, normal and three texture coordinates. The quad fills the
  // window, so each texel covers a quarter of 32 x 24 pixels.
  const FLOAT quad[36] = {-1, -1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0, 0, 1, 1, 0, 0,
                          1,  1,  0, 0, 0, 1, 1, 1, 0, -1, 1, 0, 0, 0, 1, 0, 1, 0};
  ULONG id = 0;
  // The 4 is the number of texels, 2 * 2 * 1, not of bytes; the volume below passes 8 for 2 * 2 *
  // 2.
  ASSERT_EQ(device->CreateTextureRgba(rgba, 4, 2, 2, 1, &id), S_OK);
  // The 2 is the number of texture dimensions, 3 for the volume slice below. White as the colour
  // leaves the texels unchanged.
  ASSERT_EQ(device->DrawTexturedQuad(id, quad, 2, RGB(255, 255, 255)), S_OK);
  // Texel row 0 is the bottom of the picture.
  EXPECT_TRUE(Near(At(16, 36), RGB(255, 0, 0)));
  EXPECT_TRUE(Near(At(48, 36), RGB(0, 255, 0)));
  EXPECT_TRUE(Near(At(16, 12), RGB(0, 0, 255)));
  EXPECT_TRUE(Near(At(48, 12), RGB(255, 255, 255)));
  EXPECT_EQ(device->DeleteTexture(id), S_OK);
  ASSERT_EQ(device->CreateTextureIntensityAlpha(intensityAlpha, 4, 2, 2, 1, &id), S_OK);
  ASSERT_EQ(device->DrawTexturedQuad(id, quad, 2, RGB(255, 0, 255)), S_OK) << "texels times the colour";
  // Intensity 40 goes into all three channels and is multiplied by (255, 0, 255), which leaves
  // (40, 0, 40).
  EXPECT_TRUE(Near(At(16, 36), RGB(40, 0, 40)));
  EXPECT_TRUE(Near(At(48, 12), RGB(255, 0, 255)));
  EXPECT_EQ(device->DeleteTexture(id), S_OK);
  VARIANT_BOOL textures3d = 0;
  ASSERT_EQ(device->SupportsTextures3D(&textures3d), S_OK);
  if (textures3d) {
    // A 2 x 2 x 2 volume; the slice at r = 0.75 is its upper layer.
    BYTE volume[32] = {};
    // A layer is 2 * 2 texels of 4 bytes, so bytes 16 to 31 are the upper layer and the lower one
    // stays black. The centre of the upper layer is at 1.5 / 2 = 0.75, where no black is blended
    // in.
    for (int i = 16; i < 32; i += 4) volume[i] = volume[i + 1] = volume[i + 2] = volume[i + 3] = 200;
    const FLOAT slice[36] = {-1, -1, 0, 0, 0, 1, 0, 0, 0.75f, 1, -1, 0, 0, 0, 1, 1, 0, 0.75f,
                             1,  1,  0, 0, 0, 1, 1, 1, 0.75f, -1, 1, 0, 0, 0, 1, 0, 1, 0.75f};
    ASSERT_EQ(device->CreateTextureRgba(volume, 8, 2, 2, 2, &id), S_OK);
    ASSERT_EQ(device->DrawTexturedQuad(id, slice, 3, RGB(255, 255, 255)), S_OK);
    EXPECT_TRUE(Near(At(16, 36), RGB(200, 200, 200)));
    EXPECT_EQ(device->DeleteTexture(id), S_OK);
  }
}

TEST_F(OpenGlRenderDeviceTest, PaletteRequestsWithoutThePaletteExtensionsStoreThePaletteAndMakeNoTexture) {
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so an answer that was not written cannot
  // pass for a real one.
  VARIANT_BOOL palette = 7;
  ASSERT_EQ(device->SupportsPaletteTextures(&palette), S_OK);
  if (target.binding.IsExtensionSupported("EXT_shared_texture_palette") ||
      target.binding.IsExtensionSupported("GL_SGI_texture_color_table"))
    GTEST_SKIP() << "the renderer offers palette textures";
  EXPECT_EQ(palette, VARIANT_FALSE);
  ULONG entries[256];
  for (ULONG i = 0; i < 256; ++i) entries[i] = 0xFF0000FFu;
  // Setting a palette succeeds on its own; the refusal comes with the texture that would need it,
  // and is both returned and recorded.
  EXPECT_EQ(device->SetPalette(entries), S_OK);
  const BYTE texels[4] = {1, 2, 3, 4};
  ULONG id = 0;
  EXPECT_EQ(device->CreateTexturePalette(texels, 4, 2, 2, 1, &id), E_NOTIMPL);
  EXPECT_EQ(GetRecordedError(), E_NOTIMPL);
}

TEST_F(OpenGlRenderDeviceTest, LinesOfWidthOneAndThreeCoverThatManyRows) {
  for (FLOAT width : {1.0f, 3.0f}) {
    ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
    // A height of 0.01 puts the line at 0.99 * 24 = 23.76, inside row 23. At exactly 0 it would
    // run on the border between rows 23 and 24, and rounding would decide which rows are covered.
    const FLOAT line[12] = {-0.8f, 0.01f, 0, 0, 0, 1, 0.8f, 0.01f, 0, 0, 0, 1};
    ASSERT_EQ(device->DrawLine(line, width, 0, RGB(255, 255, 0)), S_OK);
    const RECT box = Covered();
    EXPECT_EQ(box.bottom - box.top + 1, static_cast<LONG>(width)) << width;
    EXPECT_EQ(At(32, box.top), RGB(255, 255, 0));
    // From -0.8 to 0.8 is 1.6 of the 2 units across, or 51.2 of 64 pixels; the 2 allows for
    // rounding at both ends.
    EXPECT_NEAR(box.right - box.left + 1, 0.8 * kWidth, 2);
  }
  // A width of 0 draws with the width in force and succeeds.
  ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  const FLOAT line[12] = {-0.8f, 0.01f, 0, 0, 0, 1, 0.8f, 0.01f, 0, 0, 0, 1};
  EXPECT_EQ(device->DrawLine(line, 0, 0, RGB(255, 255, 0)), S_OK);
  const RECT box = Covered();
  // The last turn of the loop left a width of 3 in force, hence three rows here.
  EXPECT_EQ(box.bottom - box.top + 1, 3);
}

TEST_F(OpenGlRenderDeviceTest, TextIsSplitIntoLinesAndPlacedByItsTopLeftCornerOrItsCentre) {
  ASSERT_EQ(Text("", 0), S_OK);
  EXPECT_EQ(Covered().right, -1) << "an empty text draws nothing";
  // No clearing is needed before this text, as the empty one left the picture black. Later texts
  // clear first, because Covered measures everything in the picture.
  ASSERT_EQ(Text("H", 0, true), S_OK);
  const RECT one = Covered();
  ASSERT_GE(one.right, 0);
  // The block's top-left corner is at the raster position (8, 6).
  EXPECT_GE(one.left, 8);
  EXPECT_LE(one.left, 10);
  EXPECT_GE(one.top, 6);
  EXPECT_LE(one.right - one.left, 12);
  ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  ASSERT_EQ(Text("H\n", 0, true), S_OK);
  EXPECT_EQ(Covered().bottom, one.bottom) << "a character and a line break are one line";
  ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  ASSERT_EQ(Text("H\n\nH", 0, true), S_OK);
  const RECT three = Covered();
  EXPECT_EQ(three.top, one.top);
  // The last H stands two lines below the first, so the bottoms differ by two line heights.
  // Bottoms of 14 and 44, for example, would give 15. Were the empty line dropped, the result
  // would be about half as large.
  const LONG lineHeight = (three.bottom - one.bottom) / 2;
  EXPECT_GT(lineHeight, 8) << "the middle line is empty and still takes its height";
  ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  ASSERT_EQ(Text("H\n\nH", 1), S_OK);
  const RECT centred = Covered();
  // Covered measures the inked pixels, not the cells the characters occupy, so the middle may be
  // off by a little.
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 32, 2.5);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 24, 2.5);
}

TEST_F(OpenGlRenderDeviceTest, TextTakesItsColourAsAnOleColour) {
  const struct {
    // What the caller passes, beside the plain RGB expected on the picture. The top byte chooses
    // the meaning: 0x00 is plain RGB, 0x80 a system colour index and 0x02 RGB relative to the
    // palette.
    COLORREF color;
    COLORREF drawn;
  } cases[] = {
      {RGB(0, 200, 100), RGB(0, 200, 100)},
      {0x80000000 | COLOR_INFOBK, RGB(255, 255, 225)},   // any system colour by its index
      {0x80000000 | COLOR_BACKGROUND, RGB(58, 110, 165)},
      {0x02336699, RGB(0x99, 0x66, 0x33)},                 // palette-relative: its RGB
      {0x12345678, RGB(58, 110, 165)},                     // refused: as the other members draw it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
    BSTR text = yrel::com::BstrFromUtf8("H");
    ASSERT_EQ(device->DrawText(text, 0, 0, 0, u"Arial", 12, c.color, 1), S_OK);
    SysFreeString(text);
    target.Finish();
    // Collects each colour other than black. The set must hold exactly the expected one: smoothed
    // glyph edges would add shades, and a text that was not drawn would leave it empty.
    std::set<COLORREF> colours;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) != RGB(0, 0, 0)) colours.insert(At(x, y));
    EXPECT_EQ(colours, std::set<COLORREF>{c.drawn});
  }
}

TEST_F(OpenGlRenderDeviceTest, TextThatRunsOutOfMemoryIsRecordedAsSuchAndLeavesTheDeviceDrawing) {
  BSTR text = yrel::com::BstrFromUtf8("Channel 1: 488 nm\nChannel 2: 543 nm");
  // Every attempt draws this same two-line text, so the box measured first can serve as the
  // reference for the last.
  auto draw = [&] { return device->DrawText(text, -0.75f, 0.75f, 0, u"Arial", 12, RGB(255, 255, 255), 0); };
  ASSERT_EQ(draw(), S_OK);
  const RECT drawn = Covered();
  ASSERT_GE(drawn.right, 0);
  // The first allocation is the line split's: nothing is drawn.
  ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  ClearRecordedError();
  HRESULT hr = S_OK;
  {
    // Lets no allocation pass and refuses one. The guard lives in a block of its own so that the
    // checks after it can allocate again.
    FailingAllocation failing(0, 1);
    EXPECT_NO_THROW(hr = draw());
  }
  EXPECT_EQ(hr, E_OUTOFMEMORY);
  EXPECT_EQ(GetRecordedError(), E_OUTOFMEMORY);
  EXPECT_EQ(Covered().right, -1);
  // A failure at any later allocation is recorded and returned too, and
  // leaves the device drawing the same text afterwards.
  int failures = 0;
  // Moves the refusal one allocation further each turn, until a draw ends before reaching it. From
  // then on every allocation of the draw has had its turn; 400 merely bounds the loop.
  for (int skip = 1; skip < 400; ++skip) {
    SCOPED_TRACE(skip);
    ClearRecordedError();
    int refused = 0;
    {
      FailingAllocation failing(skip, 1);
      EXPECT_NO_THROW(hr = draw());
      // Read while the guard is alive. Zero means the draw needed no more than skip allocations
      // and ran undisturbed, so it must succeed.
      refused = failing.Refused();
    }
    if (refused == 0) {
      EXPECT_EQ(hr, S_OK);
      break;
    }
    // A refused allocation need not make the draw fail. When it does, the returned code must be
    // the recorded one, which was cleared at the start of the turn.
    if (FAILED(hr)) {
      ++failures;
      EXPECT_EQ(GetRecordedError(), hr);
    }
  }
  EXPECT_GT(failures, 0);
  // The attempts drew over one another, so the picture is cleared before the text is measured
  // again.
  ASSERT_EQ(device->Clear(RGB(0, 0, 0)), S_OK);
  ASSERT_EQ(draw(), S_OK);
  SysFreeString(text);
  const RECT again = Covered();
  EXPECT_EQ(again.left, drawn.left);
  EXPECT_EQ(again.top, drawn.top);
  EXPECT_EQ(again.right, drawn.right);
  EXPECT_EQ(again.bottom, drawn.bottom);
}

TEST_F(OpenGlRenderDeviceTest, ATextureWhoseImageIsRefusedIsNotLeftBound) {
  GLint largest = 0;
  target.binding.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // One row of twice the largest width, four bytes a texel: a limit of 16384 gives 32768 texels
  // and 131072 bytes. Widening to size_t comes before the multiplication, so the product cannot
  // overflow an int.
  std::vector<BYTE> texels(static_cast<size_t>(largest) * 2 * 4);
  ULONG id = 0;
  // Twice the largest edge: the driver refuses the image with GL_INVALID_VALUE.
  EXPECT_EQ(device->CreateTextureRgba(texels.data(), largest * 2, largest * 2, 1, 1, &id), kErrOpenGlInvalidValue);
  EXPECT_NE(id, 0u) << "the id is handed out before the image";
  GLint bound = -1;
  target.binding.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // 0 is the default texture. If the refused one were still bound, later texture calls would act
  // on it. The id itself remains the caller's to delete.
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(device->DeleteTexture(id), S_OK);
}

TEST_F(OpenGlRenderDeviceTest, WithoutABindingTheViewportIsUnexpected) {
  COpenGlRenderDevice* windowOnly = new COpenGlRenderDevice;
  windowOnly->AddRef();
  windowOnly->Attach(&host, nullptr);
  // A failing query must leave the caller's variable alone, so -1 has to survive both viewport
  // calls.
  LONG size = -1;
  ClearRecordedError();
  EXPECT_EQ(windowOnly->GetViewportWidth(&size), E_UNEXPECTED);
  EXPECT_EQ(windowOnly->GetViewportHeight(&size), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_EQ(size, -1);
  // The trim request needs the window alone.
  EXPECT_EQ(windowOnly->GetTrimRequest(&size), S_OK);
  EXPECT_EQ(size, 0);
  windowOnly->Release();
  ASSERT_EQ(device->GetViewportWidth(&size), S_OK);
  EXPECT_EQ(size, kWidth);
  ASSERT_EQ(device->GetViewportHeight(&size), S_OK);
  EXPECT_EQ(size, kHeight);
}

TEST_F(OpenGlRenderDeviceTest, ADisplayListDrawsOnlyWhenCalled) {
  const FLOAT triangle[18] = {-1, -1, 0, 0, 0, 1, 1, -1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
  // Everything between Begin and End goes into the list and not into the picture. The id comes
  // from EndDisplayList, so there is nothing to call or delete before that.
  ASSERT_EQ(device->BeginDisplayList(), S_OK);
  ASSERT_EQ(device->DrawTriangles(triangle, 3), S_OK);
  ULONG list = 0;
  ASSERT_EQ(device->EndDisplayList(&list), S_OK);
  EXPECT_EQ(At(32, 30), RGB(0, 0, 0)) << "recording draws nothing";
  ASSERT_EQ(device->CallDisplayList(list), S_OK);
  EXPECT_NE(At(32, 30), RGB(0, 0, 0));
  EXPECT_EQ(device->DeleteDisplayList(list), S_OK);
  // The entry point is fetched by name and cast to its signature. It shows that the driver itself
  // has forgotten the list, beyond the device's own report of success.
  auto isList = reinterpret_cast<GLboolean (*)(GLuint)>(
      reinterpret_cast<void (*)()>(target.binding.CoreEntry("glIsList")));
  EXPECT_FALSE(isList(list));
}

TEST_F(OpenGlRenderDeviceTest, ADeviceReleasedWithAnOpenListEndsIt) {
  ASSERT_EQ(device->BeginDisplayList(), S_OK);
  GLint compiling = 0;
  // GL_LIST_INDEX is the list being compiled, or 0 when none is open.
  target.binding.glGetIntegerv(GL_LIST_INDEX, &compiling);
  EXPECT_NE(compiling, 0);
  device->Release();
  // Keeps TearDown from releasing the device a second time.
  device = nullptr;
  target.binding.glGetIntegerv(GL_LIST_INDEX, &compiling);
  EXPECT_EQ(compiling, 0);
  // Ending the list during the release must not leave an error pending in the context, which the
  // next check would report as its own.
  EXPECT_EQ(COpenGlBinding::CheckGlError(&target.binding), S_OK);
}

TEST_F(OpenGlRenderDeviceTest, CapabilitiesFollowTheRenderer) {
  GLint reported = 0;
  target.binding.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
  LONG minimum = 0, maximum = 0;
  ASSERT_EQ(device->GetTextureSizeRange(&minimum, &maximum), S_OK);
  EXPECT_EQ(minimum, 1);
  // Together the three checks allow one value. For a reported 16384 it is 8192: 16384 is not below
  // the limit, 4096 doubled falls short of it, and 8192 & 8191 is 0.
  EXPECT_LT(maximum, reported) << "strictly below what the renderer reports";
  EXPECT_GE(maximum * 2, reported);
  EXPECT_EQ(maximum & (maximum - 1), 0) << "a power of two";
  VARIANT_BOOL flag = 7;
  ASSERT_EQ(device->SupportsTextures3D(&flag), S_OK);
  const bool textures3d = target.binding.IsExtensionSupported("GL_EXT_texture3D");
  EXPECT_EQ(flag, textures3d ? VARIANT_TRUE : VARIANT_FALSE);
  ASSERT_EQ(device->GetTexture3DSizeRange(&minimum, &maximum), S_OK);
  EXPECT_EQ(maximum > 0, textures3d);
  ASSERT_EQ(device->SupportsBgraTextures(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ULONG id = 0;
  const BYTE texels[16] = {};
  EXPECT_EQ(device->CreateTextureBgra(texels, 4, 2, 2, 1, &id), E_NOTIMPL);
  LONG budget = -1;
  ASSERT_EQ(device->GetVideoMemoryBudget(&budget), S_OK);
  EXPECT_EQ(budget, 0) << "the generic renderer books nothing";
  VARIANT_BOOL over = 7;
  // A booking of 1 MiB succeeds without being entered anywhere, so the manager's total stays at 0
  // and nobody is asked to trim.
  ASSERT_EQ(device->BookVideoMemory(1 << 20, &over), S_OK);
  EXPECT_EQ(over, VARIANT_FALSE);
  EXPECT_EQ(manager.GetInUse(), 0);
}

}  // namespace
}  // namespace yrel::testing
