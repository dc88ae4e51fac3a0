// The OpenGL render device over a driver with scripted answers: the texture
// size ranges derived from the sizes a driver reports, the capability
// answers of its extension string, and a pending driver error reported by
// the next check.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "dataserver/render3d/device/tests/DeviceTestSupport.h"

namespace yrel::testing {
namespace {

// Runs the device against a library that answers OpenGL calls from values a test sets through its
// exports. No window is attached, so the tests keep to members that need the binding alone.
class ScriptedDriverDeviceTest : public ::testing::Test {
 protected:
  OpenGlModuleNames names;  // first made, last gone
  void SetUp() override {
    StartRenderLibraryMessages();
    yrel::platform::gl::RegisterOpenGlModules();
    // Drops the module an earlier test may have loaded; the alias must be in place before Load,
    // which would otherwise reach another library.
    COpenGlBinding::ForgetModuleForTest();
    yrel::platform::RegisterLibraryAlias("OPENGL32", RENDER3D_SCRIPTED_GL);
    ASSERT_EQ(binding.Load(), S_OK);
    // The scripted answers live in the library and not in the fixture, so the extension string is
    // emptied for each test.
    Script<void (*)(const char*)>("SetScriptedExtensions")("");
    device = new COpenGlRenderDevice;
    device->AddRef();
    device->Attach(nullptr, &binding);
  }
  void TearDown() override {
    // The device goes first because it still holds the address of the binding. Forgetting the
    // module afterwards lets later tests load their own.
    device->Release();
    binding.Unload();
    COpenGlBinding::ForgetModuleForTest();
    ClearRecordedError();
  }
  template <typename F>
  static F Script(const char* name) {
    // Loading a library that is already loaded yields the same module, so a setting reaches the
    // very driver the binding calls. Nothing checks the cast: F must match the exported function's
    // signature exactly.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryA(RENDER3D_SCRIPTED_GL), name)));
  }
  static void Report(GLenum name, int value) { Script<void (*)(unsigned, int)>("SetScriptedInteger")(name, value); }

  COpenGlBinding binding;
  COpenGlRenderDevice* device = nullptr;
};

TEST_F(ScriptedDriverDeviceTest, TheTextureSizeRangeEndsAtTheLargestPowerOfTwoBelowTheReportedSize) {
  // The maximum lies strictly below the reported size, so 1024 gives 512 while 3 gives 2. Nothing
  // lies below 1 that a texture could use, so reports of 1 and 0 still give 1.
  const struct {
    int reported;
    LONG minimum, maximum;
  } cases[] = {{1024, 1, 512}, {2048, 1, 1024}, {2, 1, 1}, {3, 1, 2}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& c : cases) {
    Report(GL_MAX_TEXTURE_SIZE, c.reported);
    LONG minimum = -1, maximum = -1;
    ASSERT_EQ(device->GetTextureSizeRange(&minimum, &maximum), S_OK) << c.reported;
    EXPECT_EQ(minimum, c.minimum) << c.reported;
    EXPECT_EQ(maximum, c.maximum) << c.reported;
  }
  EXPECT_EQ(device->GetTextureSizeRange(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(ScriptedDriverDeviceTest, WithoutTheTextureThreeDExtensionItsRangeIsEmptyAndWithItDerivedAlike) {
  // The driver names a size although it does not list the extension. The range must come out as 0
  // to 0 all the same, so the extension decides and not the number.
  Report(GL_MAX_3D_TEXTURE_SIZE_EXT, 256);
  LONG minimum = -1, maximum = -1;
  VARIANT_BOOL supported = 7;
  ASSERT_EQ(device->GetTexture3DSizeRange(&minimum, &maximum), S_OK);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  ASSERT_EQ(device->SupportsTextures3D(&supported), S_OK);
  EXPECT_EQ(supported, VARIANT_FALSE);

  // Only a longer name beginning with it is not the extension.
  Script<void (*)(const char*)>("SetScriptedExtensions")("GL_EXT_texture3Dx GL_ARB_multitexture");
  ASSERT_EQ(device->SupportsTextures3D(&supported), S_OK);
  EXPECT_EQ(supported, VARIANT_FALSE);

  // A volume texture is refused rather than left unmade behind a success.
  const BYTE texels[2 * 2 * 2 * 4] = {};
  ULONG id = 99;
  EXPECT_EQ(device->CreateTextureRgba(texels, 8, 2, 2, 2, &id), E_NOTIMPL);
  EXPECT_EQ(GetRecordedError(), E_NOTIMPL);

  // Now the exact name is present, at the end of the string and after another one, so the search
  // must go past the first name. The maximum for a reported 256 is then 128.
  Script<void (*)(const char*)>("SetScriptedExtensions")("GL_ARB_multitexture GL_EXT_texture3D");
  ASSERT_EQ(device->SupportsTextures3D(&supported), S_OK);
  EXPECT_EQ(supported, VARIANT_TRUE);
  ASSERT_EQ(device->GetTexture3DSizeRange(&minimum, &maximum), S_OK);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 128);
}

TEST_F(ScriptedDriverDeviceTest, PaletteTexturesAreOfferedWithEitherPaletteExtension) {
  // The paletted texture extension alone is not enough; either of the last two is.
  const struct {
    const char* extensions;
    VARIANT_BOOL palette;
  } cases[] = {{"", VARIANT_FALSE},
               {"GL_EXT_paletted_texture", VARIANT_FALSE},
               {"GL_EXT_shared_texture_palette", VARIANT_TRUE},
               {"GL_SGI_texture_color_table", VARIANT_TRUE}};
  for (const auto& c : cases) {
    // The device was made while the string was empty, so a changed answer shows that it asks the
    // driver on each call and keeps no earlier result.
    Script<void (*)(const char*)>("SetScriptedExtensions")(c.extensions);
    VARIANT_BOOL palette = 7;
    ASSERT_EQ(device->SupportsPaletteTextures(&palette), S_OK) << c.extensions;
    EXPECT_EQ(palette, c.palette) << c.extensions;
  }
  // The fixed answers.
  VARIANT_BOOL flag = 7;
  for (auto member : {&IRenderDevice::SupportsNonSquareTextures, &IRenderDevice::SupportsIntensityAlphaTextures,
                      &IRenderDevice::SupportsRgbaTextures, &IRenderDevice::SupportsDisplayLists}) {
    ASSERT_EQ((device->*member)(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
  }
  ASSERT_EQ(device->SupportsBgraTextures(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
}

TEST_F(ScriptedDriverDeviceTest, APendingDriverErrorIsReportedByTheNextCheckWithItsCode) {
  // Two driver errors share one code, and the stack overflow, which has no code of its own, falls
  // to the unknown one.
  const struct {
    GLenum error;
    HRESULT code;
  } cases[] = {{GL_INVALID_ENUM, kErrOpenGlInvalidValue},
               {GL_INVALID_VALUE, kErrOpenGlInvalidValue},
               {GL_INVALID_OPERATION, kErrOpenGlInvalidOperation},
               {GL_OUT_OF_MEMORY, kErrOpenGlOutOfMemory},
               {GL_STACK_OVERFLOW, kErrOpenGlUnknown}};
  for (const auto& c : cases) {
    Script<void (*)(unsigned)>("SetScriptedError")(c.error);
    // The call itself does no wrong; it merely ends with the error check that finds the scripted
    // error. Reading an error also clears it, hence the success the second time.
    EXPECT_EQ(device->SetFlatShading(), c.code) << c.error;
    EXPECT_EQ(GetRecordedError(), c.code);
    EXPECT_EQ(device->SetFlatShading(), S_OK) << "the error was taken";
  }
  // Drawing calls with nothing to draw check all the same.
  const std::pair<const char*, std::function<HRESULT()>> empty[] = {
      {"DrawTriangles", [&] { return device->DrawTriangles(nullptr, 0); }},
      {"DrawTriangles of two vertices", [&] {
         // Two vertices of six floats make no whole triangle, so this counts as nothing to draw,
         // just like a count of 0.
         const FLOAT two[12] = {};
         return device->DrawTriangles(two, 2);
       }},
      {"DrawTriangleStrips", [&] { return device->DrawTriangleStrips(nullptr, 0, nullptr, 0); }},
      {"DrawTriangleFans", [&] { return device->DrawTriangleFans(nullptr, 0, nullptr, 0); }},
  };
  for (const auto& [name, call] : empty) {
    // If a member returned early on empty input without checking, the error would stay pending and
    // be blamed on whichever call came next.
    Script<void (*)(unsigned)>("SetScriptedError")(GL_INVALID_OPERATION);
    EXPECT_EQ(call(), kErrOpenGlInvalidOperation) << name;
    EXPECT_EQ(call(), S_OK) << name;
  }
  Script<void (*)(unsigned)>("SetScriptedError")(GL_STACK_OVERFLOW);
  LONG minimum = 0, maximum = 0;
  EXPECT_EQ(device->GetTextureSizeRange(&minimum, &maximum), kErrOpenGlUnknown);
  // 1283 is GL_STACK_OVERFLOW (0x0503) in decimal. The unknown code covers many errors, so the
  // recorded text has to carry the driver's own number.
  EXPECT_NE(RecordedText().find("1283"), std::string::npos) << RecordedText();
}

}  // namespace
}  // namespace yrel::testing
