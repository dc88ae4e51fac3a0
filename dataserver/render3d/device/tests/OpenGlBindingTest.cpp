// The binding as the renderers load it: one module per process, only the
// platform's modules behind the OpenGL names, the entries in order, and the
// extension and error answers.
#include "dataserver/render3d/device/OpenGlBinding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "dataserver/render3d/device/tests/DeviceTestSupport.h"

namespace yrel::testing {
namespace {

// Checks how a binding finds the OpenGL module, fills its entries and answers extension and error
// queries. A test points the names OPENGL32 and OPENGL at the real modules, at missing files or at
// scripted modules, and then calls Load. The loaded module is remembered for the whole process, so
// it has to be forgotten before a test; otherwise Load would take the earlier module and ignore
// the new names. The names member puts the real paths back after TearDown. Scripted tests also
// call setters exported by the same module, to choose what its OpenGL functions report.
class OpenGlBindingTest : public ::testing::Test {
 protected:
  OpenGlModuleNames names;  // first made, last gone
  void SetUp() override {
    StartRenderLibraryMessages();
    yrel::platform::gl::RegisterOpenGlModules();
    COpenGlBinding::ForgetModuleForTest();
    ClearRecordedError();
  }
  void TearDown() override {
    COpenGlBinding::ForgetModuleForTest();
    ClearRecordedError();
  }
  static void Name(const char* name, const char* module) { yrel::platform::RegisterLibraryAlias(name, module); }
  template <typename F>
  static F Scripted(const char* name) {
    // Loading a path that is already loaded gives the same module, so the setter found here
    // changes the state the binding sees. The cast goes through a plain function pointer type to
    // reach the wanted signature.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryA(RENDER3D_SCRIPTED_GL), name)));
  }
};

TEST_F(OpenGlBindingTest, TheModuleIsLoadedOncePerProcessAndSharedByLaterBindings) {
  COpenGlBinding first;
  ASSERT_EQ(first.Load(), S_OK);
  EXPECT_FALSE(first.IsAlternateLibrary());
  EXPECT_NE(first.CoreEntry("glAccum"), nullptr);
  EXPECT_NE(first.CoreEntry("glViewport"), nullptr);
  // The names now lead nowhere; a later binding takes the loaded module.
  Name("OPENGL32", "/nonexistent/opengl32.so");
  Name("OPENGL", "/nonexistent/opengl.so");
  COpenGlBinding second;
  EXPECT_EQ(second.Load(), S_OK);
  EXPECT_EQ(second.CoreEntry("glBegin"), first.CoreEntry("glBegin"));
  first.Unload();
  EXPECT_EQ(first.CoreEntry("glBegin"), nullptr);
  // Both names still lead nowhere, so this Load can succeed only with the module kept from the
  // first one.
  EXPECT_EQ(first.Load(), S_OK) << "unloading a binding keeps the module";
}

TEST_F(OpenGlBindingTest, WithOnlyTheAlternateModuleThePixelFormatEntriesComeFromIt) {
  // OPENGL still leads to the real module, so Load gets past the missing first name and marks the
  // library as the alternate one.
  Name("OPENGL32", "/nonexistent/opengl32.so");
  COpenGlBinding binding;
  ASSERT_EQ(binding.Load(), S_OK);
  EXPECT_TRUE(binding.IsAlternateLibrary());
  COpenGlBinding later;
  ASSERT_EQ(later.Load(), S_OK);
  EXPECT_TRUE(later.IsAlternateLibrary()) << "the process-wide flag is copied by every binding";
  HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR d{};
  // The entry is called through the later binding, which shows that a binding taking over the
  // loaded module also gets its pixel format functions.
  EXPECT_GT(later.DescribePixelFormat(dc, 1, sizeof d, &d), 0);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(OpenGlBindingTest, WithoutEitherModuleLoadFailsAndTheBindingIsEmpty) {
  Name("OPENGL32", "/nonexistent/opengl32.so");
  Name("OPENGL", "/nonexistent/opengl.so");
  COpenGlBinding binding;
  EXPECT_EQ(binding.Load(), kErrNoOpenGlLibrary);
  EXPECT_EQ(GetRecordedError(), kErrNoOpenGlLibrary);
  EXPECT_EQ(binding.CoreEntry("glBegin"), nullptr);
  // Every wrapper of an empty binding is a no-op returning 0.
  EXPECT_EQ(binding.glGetError(), 0u);
  EXPECT_EQ(binding.glGenLists(1), 0u);
  EXPECT_EQ(binding.glGetString(GL_VENDOR), nullptr);
  EXPECT_EQ(binding.wglCreateContext(nullptr), nullptr);
  EXPECT_EQ(binding.SwapBuffers(nullptr), FALSE);
  binding.glBegin(GL_TRIANGLES);
  binding.glEnd();
  EXPECT_EQ(binding.CreatePbuffer(nullptr, 1, 8, 8, nullptr), nullptr);
}

TEST_F(OpenGlBindingTest, AFilePlantedBesideTheProgramUnderTheOpenGlNameIsNeverLoaded) {
  char path[4096] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  // Keeps the closing slash. If the path had no slash, npos + 1 wraps to 0 and the folder is
  // empty, which means the working directory.
  folder = folder.substr(0, folder.find_last_of('/') + 1);
  const std::string planted = folder + "OPENGL32.DLL";
  {
    // The copy is a loadable module, so a failing Load below is down to the lookup and not to a
    // broken file. The inner scope closes both streams, so the file is complete on disk before
    // Load runs.
    std::ifstream from(RENDER3D_SCRIPTED_GL, std::ios::binary);
    std::ofstream to(planted, std::ios::binary);
    to << from.rdbuf();
  }
  Name("OPENGL32", "/nonexistent/opengl32.so");
  Name("OPENGL", "/nonexistent/opengl.so");
  COpenGlBinding binding;
  // An EXPECT and not an ASSERT, so that the copied file is removed even when this check fails.
  EXPECT_EQ(binding.Load(), kErrNoOpenGlLibrary);
  std::remove(planted.c_str());
}

TEST_F(OpenGlBindingTest, AModuleLackingTheLastCoreEntryFailsNamingItAndLeavesTheBindingEmpty) {
  Name("OPENGL32", RENDER3D_GL_WITHOUT_VIEWPORT);
  COpenGlBinding binding;
  EXPECT_EQ(binding.Load(), kErrOpenGlEntryMissing);
  const std::string text = RecordedText();
  EXPECT_NE(text.find("Entry point glViewport could not be found in OpenGl library "), std::string::npos) << text;
  EXPECT_NE(text.find("render3d_gl_without_viewport"), std::string::npos) << text;
  // These entries exist in the module, so their being null shows that a failed Load leaves no
  // half-filled table behind.
  EXPECT_EQ(binding.CoreEntry("glAccum"), nullptr);
  EXPECT_EQ(binding.CoreEntry("glVertexPointer"), nullptr);
  // Loaded by an earlier binding, the module's path is not named again.
  COpenGlBinding again;
  EXPECT_EQ(again.Load(), kErrOpenGlEntryMissing);
  // The path is empty here, so the closing period follows straight after the blank of "library ".
  EXPECT_NE(RecordedText().find("OpenGl library .\n"), std::string::npos) << RecordedText();
}

TEST_F(OpenGlBindingTest, AnExtensionIsFoundOnlyWhereItsNameEndsAtABlankOrTheEnd) {
  Name("OPENGL32", RENDER3D_SCRIPTED_GL);
  COpenGlBinding binding;
  ASSERT_EQ(binding.Load(), S_OK);
  // Fetched after Load, from the module that OPENGL32 now names, so the binding's next extension
  // query sees the scripted list.
  auto script = Scripted<void (*)(const char*)>("SetScriptedExtensions");
  struct Case {
    const char* extensions;
    bool found;
  } cases[] = {
      {"GL_EXT_texture3D", true},
      {"GL_EXT_texture3Dfoo", false},
      {"GL_EXT_texture3Dfoo GL_EXT_texture3D", true},
      {"GL_EXT_texture3Dfoo GL_ARB_multitexture", false},
      {"GL_ARB_multitexture GL_EXT_texture3D GL_EXT_bgra", true},
      {"xGL_EXT_texture3D", true},  // only the character after a match counts
      {"", false},
  };
  // In the third case the first match is followed by 'f' and is passed over, and the search goes
  // on to the second, which ends the string. Stopping at the first match would wrongly report the
  // extension as absent.
  for (const Case& c : cases) {
    script(c.extensions);
    // The expected value is spelled as TRUE or FALSE, so another nonzero answer would fail the
    // test.
    EXPECT_EQ(binding.IsExtensionSupported("GL_EXT_texture3D"), c.found ? TRUE : FALSE) << c.extensions;
  }
}

TEST_F(OpenGlBindingTest, CheckGlErrorRecordsTheCodeOfThePendingError) {
  Name("OPENGL32", RENDER3D_SCRIPTED_GL);
  COpenGlBinding binding;
  ASSERT_EQ(binding.Load(), S_OK);
  auto script = Scripted<void (*)(unsigned)>("SetScriptedError");
  struct Case {
    unsigned error;
    HRESULT code;
  } cases[] = {{GL_NO_ERROR, S_OK},
               {GL_INVALID_ENUM, kErrOpenGlInvalidValue},
               {GL_INVALID_VALUE, kErrOpenGlInvalidValue},
               {GL_INVALID_OPERATION, kErrOpenGlInvalidOperation},
               {GL_OUT_OF_MEMORY, kErrOpenGlOutOfMemory},
               {GL_STACK_UNDERFLOW, kErrOpenGlUnknown}};
  for (const Case& c : cases) {
    // GL_INVALID_ENUM and GL_INVALID_VALUE share one code, so without this the second could pass
    // on what the first had recorded. It also lets the GL_NO_ERROR case show that nothing is
    // recorded.
    ClearRecordedError();
    script(c.error);
    EXPECT_EQ(COpenGlBinding::CheckGlError(&binding), c.code) << c.error;
    EXPECT_EQ(GetRecordedError(), c.code) << c.error;
  }
  script(GL_STACK_OVERFLOW);
  EXPECT_EQ(COpenGlBinding::CheckGlError(&binding), kErrOpenGlUnknown);
  // The text gives the OpenGL error in decimal: GL_STACK_OVERFLOW is 0x0503, which is 1283.
  EXPECT_EQ(RecordedText(), "Unknown error 1283 in OpenGL library");
}

TEST_F(OpenGlBindingTest, WglExtensionsAreFoundWithoutACurrentContext) {
  GlBitmapTarget target(8, 8);
  ASSERT_EQ(target.Start(), S_OK);
  EXPECT_NE(target.binding.ExtensionEntry(35), nullptr) << "wglCreatePbufferARB, asked for after the EXT name";
  EXPECT_NE(target.binding.ExtensionEntry(40), nullptr);
  // Compares presence with presence, so the check holds whether or not the installed OpenGL offers
  // paletted textures.
  EXPECT_EQ(target.binding.ExtensionEntry(10) != nullptr,
            target.binding.IsExtensionSupported("GL_EXT_paletted_texture") != FALSE);
  ASSERT_EQ(target.context.ReleaseCurrent(&target.binding), S_OK);
  // With no context current the GL extension string is null, so the WGL name below has to be found
  // in another list.
  EXPECT_EQ(target.binding.glGetString(GL_EXTENSIONS), nullptr);
  EXPECT_TRUE(target.binding.IsExtensionSupported("WGL_ARB_pbuffer"));
  // The name does occur inside WGL_ARB_pbuffer, but an 'f' follows it, so the same end-of-name
  // rule refuses it.
  EXPECT_FALSE(target.binding.IsExtensionSupported("WGL_ARB_pbuf"));
}

}  // namespace
}  // namespace yrel::testing
