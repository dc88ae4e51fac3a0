/*
 * Runs COpenGlLibrary through loading, lookup, extension queries and unloading against the
 * platform's real module loader. Load takes a pair of modules, an OpenGL one and a GLU one, by
 * registered name and fills a table of entry points, which Entry reads by slot or by name. The
 * registered names are state of the whole process, so the tests that redirect a name hold a
 * NamesRestored object, which puts the saved paths back at the end. Extension entries come last in
 * the order of calls: a pixel format, a context and a current context have to precede
 * LoadExtensions.
 */
#include "dataserver/foundation/OpenGlLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/KeptLibraries.h"
#include "platform/gl/WinGl.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Walks the whole table by slot, so a pointer left behind in any group of entries shows up, not
// just one in the OpenGL commands.
bool AllEntriesNull(const COpenGlLibrary& library) {
  for (std::size_t slot = 0; slot < COpenGlLibrary::kEntryCount; ++slot)
    if (library.Entry(slot)) return false;
  return true;
}

// GetModuleHandleA takes no reference, so asking the question does not itself keep GLU loaded and
// spoil the unload checks.
bool GluInProcess() { return GetModuleHandleA("libGLU.so.1") != nullptr; }
// Once released, GLU leaves the process unless the build keeps libraries mapped.
constexpr bool kGluStaysMapped = yrel::platform::kLibrariesStayMapped;

using ErrorString = const unsigned char* (*)(unsigned);

}  // namespace

TEST(OpenGlLibrary, NewObjectHoldsNothingAndUnloadsTwiceHarmlessly) {
  COpenGlLibrary library;
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_TRUE(AllEntriesNull(library));
  library.Unload();
  library.Unload();
  EXPECT_EQ(library.GlModule(), nullptr);
  EXPECT_EQ(library.GluModule(), nullptr);
  EXPECT_EQ(library.GdiModule(), nullptr);
  EXPECT_FALSE(library.PresentFrame());
}

TEST(OpenGlLibrary, LoadsMesaAndCallsThroughItsTable) {
  // The later check that GLU is in the process proves something about Load just when GLU was
  // absent before it.
  ASSERT_FALSE(GluInProcess());
  COpenGlLibrary library;
  ASSERT_TRUE(library.Load());
  EXPECT_FALSE(library.IsOpenGlGlu()) << "the first pair, \"OPENGL32\" and \"GLU32\"";
  EXPECT_FALSE(library.IsMesa());
  EXPECT_NE(library.GdiModule(), nullptr);
  EXPECT_TRUE(GluInProcess());
  for (std::size_t i = 0; i < kOpenGlCoreCount; ++i) EXPECT_NE(library.Entry(i), nullptr) << kOpenGlCoreNames[i];
  EXPECT_NE(library.Entry(COpenGlLibrary::kProcAddressSlot), nullptr);
  // GLU answers without a rendering context: the table reaches the real function.
  auto errorString = reinterpret_cast<ErrorString>(reinterpret_cast<void*>(library.Entry("gluErrorString")));
  ASSERT_NE(errorString, nullptr);
  const unsigned char* text = errorString(0x0500);  // invalid enumerant
  ASSERT_NE(text, nullptr);
  EXPECT_GT(std::strlen(reinterpret_cast<const char*>(text)), 0u);
  // The first and the last OpenGL command looked up by name must give the same pointers as their
  // slots, which pins both ends of the name search.
  EXPECT_EQ(library.Entry("glAccum"), library.Entry(COpenGlLibrary::kCoreFirst));
  EXPECT_EQ(library.Entry("glViewport"), library.Entry(kOpenGlCoreCount - 1));
}

TEST(OpenGlLibrary, UnloadReleasesTheModulesButNotTheGdiModule) {
  {
    COpenGlLibrary library;
    ASSERT_TRUE(library.Load());
    ASSERT_TRUE(library.Load());  // a reload releases the first pair
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(AllEntriesNull(library));
    EXPECT_EQ(library.GdiModule(), nullptr);
    EXPECT_EQ(GluInProcess(), kGluStaysMapped);
    EXPECT_NE(GetModuleHandleA("gdi32.dll"), nullptr);
  }
  {
    // Here no Unload is called: the destructor alone has to release the modules.
    COpenGlLibrary library;
    ASSERT_TRUE(library.Load());
  }
  EXPECT_EQ(GluInProcess(), kGluStaysMapped);
}

TEST(OpenGlLibrary, NameGroupsAreSortedByCharacterCodes) {
  auto less = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
  // is_sorted accepts equal neighbours, so the adjacent_find below is needed to rule out a name
  // listed twice. Both compare with strcmp, since comparing the pointers would order addresses
  // instead of texts.
  EXPECT_TRUE(std::is_sorted(std::begin(kOpenGlCoreNames), std::end(kOpenGlCoreNames), less));
  EXPECT_TRUE(std::is_sorted(std::begin(kGluNames), std::end(kGluNames), less));
  EXPECT_EQ(std::adjacent_find(std::begin(kOpenGlCoreNames), std::end(kOpenGlCoreNames),
                               [](const char* a, const char* b) { return std::strcmp(a, b) == 0; }),
            std::end(kOpenGlCoreNames));
}

namespace {

void Name(const char* name, const char* module) { yrel::platform::RegisterLibraryAlias(name, module); }

// Puts the OpenGL and GLU names back as registered, so later tests of the
// binary load the real modules again.
class NamesRestored {
 public:
  // Registers the defaults, then loads each name once to learn which file it leads to. A name that
  // yields no module is not saved, so the destructor leaves it alone.
  NamesRestored() {
    yrel::platform::gl::RegisterOpenGlModules();
    for (const char* name : {"OPENGL32", "OPENGL", "MESAGL", "GLU32", "GLU", "MESAGLU"}) {
      HMODULE module = yrel::platform::LoadRegisteredLibrary(name);
      if (!module) continue;
      // The path has to be read while the module is held; after FreeLibrary the handle may no
      // longer be valid.
      saved_.emplace_back(name, yrel::platform::ModuleFilePath(module));
      FreeLibrary(module);
    }
  }
  ~NamesRestored() {
    for (const auto& [name, path] : saved_) Name(name.c_str(), path.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace

TEST(OpenGlLibrary, ThePairsAreTriedInOrderThroughTheirRegisteredNamesOnly) {
  // Declared before the libraries, so it is destroyed after them, and also when an ASSERT leaves
  // the test early.
  NamesRestored restored;
  // The redirections add up through the test: in the second block two names lead nowhere, in the
  // third all three OpenGL names do.
  Name("OPENGL32", "/nonexistent/opengl32.so");
  {
    COpenGlLibrary library;
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.IsOpenGlGlu()) << "\"OPENGL\" and \"GLU\"";
    EXPECT_FALSE(library.IsMesa());
  }
  Name("OPENGL", "/nonexistent/opengl.so");
  {
    COpenGlLibrary library;
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.IsMesa());
    // The pixel-format entries come from the module's wgl names.
    EXPECT_EQ(library.Entry("SwapBuffers"), GetProcAddress(library.GlModule(), "wglSwapBuffers"));
    EXPECT_EQ(library.Entry("SetPixelFormat"), GetProcAddress(library.GlModule(), "wglSetPixelFormat"));
  }
  Name("MESAGL", "/nonexistent/mesagl.so");
  {
    COpenGlLibrary library;
    EXPECT_FALSE(library.Load()) << "no name leads to a module, and no search path is asked";
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(AllEntriesNull(library));
  }
}

TEST(OpenGlLibrary, AModuleLackingAnOpenGlCommandLoadsNothing) {
  NamesRestored restored;
  // The pair "OPENGL" and "GLU" is still registered, yet Load fails: a module that is found but
  // lacks a command ends the attempt, unlike a name without a module, which passes on to the next
  // pair.
  Name("OPENGL32", RENDER3D_GL_WITHOUT_VIEWPORT);
  COpenGlLibrary library;
  EXPECT_FALSE(library.Load());
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.GluModule(), nullptr);
  EXPECT_TRUE(AllEntriesNull(library));
}

TEST(OpenGlLibrary, GuardedCallsOfAnUnloadedTableDoNothing) {
  COpenGlLibrary library;
  // With an empty table a guarded call returns null or FALSE, and the void ones simply return
  // instead of jumping through a null pointer.
  EXPECT_EQ(library.glGetString(GL_VENDOR), nullptr);
  EXPECT_EQ(library.SwapBuffers(nullptr), FALSE);
  EXPECT_EQ(library.wglCreateContext(nullptr), nullptr);
  library.glBegin(GL_LINES);
  library.glEnd();
  library.gluPerspective(30, 1, 1, 10);
}

TEST(OpenGlLibrary, ExtensionsAreAskedForUnderACurrentContextWithTheSgiNameFirst) {
  COpenGlLibrary library;
  ASSERT_TRUE(library.Load());
  HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  wanted.cColorBits = 24;
  wanted.cDepthBits = 16;
  const int format = library.ChoosePixelFormat(dc, &wanted);
  ASSERT_GT(format, 0);
  // A device context needs its pixel format before wglCreateContext can make a context for it.
  ASSERT_TRUE(library.SetPixelFormat(dc, format, &wanted));
  HGLRC context = library.wglCreateContext(dc);
  ASSERT_TRUE(library.wglMakeCurrent(dc, context));
  // wglGetProcAddress answers for the current context, so this call has to follow wglMakeCurrent.
  library.LoadExtensions();
  EXPECT_NE(library.Entry(COpenGlLibrary::kExtensionFirst + 29), nullptr) << "wglGetExtensionsStringEXT";
  EXPECT_EQ(library.Entry(COpenGlLibrary::kExtensionFirst + 28), nullptr)
      << "wglChoosePixelFormatEXT: the table asks for no ARB name";
  library.glClearColor(0, 1, 0, 1);
  library.glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(library.SwapBuffers(dc));
  // Reads the green back through GDI, in the middle of the 16 by 16 window: this shows that
  // clearing and swapping reached the window, not merely that the calls returned.
  EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0, 255, 0));
  library.wglMakeCurrent(nullptr, nullptr);
  library.wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST(OpenGlLibrary, AGluModuleWithoutTheTessellationEntriesStillLoads) {
  NamesRestored restored;
  Name("GLU32", RENDER3D_GLU_WITHOUT_TESSELLATION);
  COpenGlLibrary library;
  ASSERT_TRUE(library.Load());
  EXPECT_FALSE(library.IsOpenGlGlu());
  // These entries may be absent and stay null; the GLU entries checked below must still be filled.
  for (const char* optional : kGluOptionalNames) EXPECT_EQ(library.Entry(optional), nullptr) << optional;
  EXPECT_NE(library.Entry("gluBeginCurve"), nullptr);
  EXPECT_NE(library.Entry("gluPerspective"), nullptr);
}
