// The window-system group as its users drive it: formats, contexts on
// window and memory DCs, SwapBuffers into the window's picture, bitmaps
// that follow glFinish, two threads on one window, pbuffers and the
// extension entries.
#include <gtest/gtest.h>

#include <thread>

#include "platform/gl/WinGl.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

#include <GL/gl.h>  // after the platform headers, whose APIENTRY it keeps

using namespace yrel::platform::gl;

namespace {

// Drives the window-system functions as an application would and checks what arrives in windows,
// bitmaps and pbuffers. A drawing test creates a window or bitmap, sets a format on its DC, makes
// a context current, draws with OpenGL and reads pixels back. The fixture's helpers record the
// windows, DCs and contexts they create, and TearDown frees them even when an ASSERT ends a test
// early. Since formats and the extension string are process-wide, TearDown also restores their
// defaults, so one test's replacements do not reach the next.
class WindowSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Goes from the dependent objects to what they depend on: the context is released from this
    // thread, then contexts, DCs and windows are freed in that order.
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC context : contexts_) wglDeleteContext(context);
    for (auto [window, dc] : dcs_) ReleaseDC(window, dc);
    for (HWND window : windows_) DestroyWindow(window);
    // This also clears the formats recorded per window and DC, so a handle value used again by a
    // later test starts without one.
    SetPixelFormatsForTest(nullptr, 0);
    SetWglExtensionsForTest(nullptr);
  }
  HWND Window(int width, int height) {
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(window);
    return window;
  }
  HDC WindowDc(HWND window) {
    HDC dc = GetDC(window);
    dcs_.push_back({window, dc});
    return dc;
  }
  // Returns the first format that has all of flags, none of without, and a depth buffer; 0 when
  // there is none. With the default list, double-buffered window gives 1, window without
  // PFD_DOUBLEBUFFER gives 2 and bitmap gives 3.
  static int FormatWith(HDC dc, DWORD flags, DWORD without = 0) {
    PIXELFORMATDESCRIPTOR d{};
    // This call is for the count; the loop then refills the descriptor for each number.
    const int count = DescribePixelFormat(dc, 1, sizeof d, &d);
    for (int i = 1; i <= count; ++i) {
      DescribePixelFormat(dc, i, sizeof d, &d);
      if ((d.dwFlags & flags) == flags && !(d.dwFlags & without) && d.cDepthBits > 0) return i;
    }
    return 0;
  }
  HGLRC Context(HDC dc) {
    HGLRC context = wglCreateContext(dc);
    // A failed creation is returned to the test but not recorded, so TearDown deletes only real
    // contexts.
    if (context) contexts_.push_back(context);
    return context;
  }
  static PIXELFORMATDESCRIPTOR Wanted(DWORD flags, BYTE colorBits, BYTE depthBits) {
    PIXELFORMATDESCRIPTOR d{};
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = flags;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = colorBits;
    d.cDepthBits = depthBits;
    return d;
  }
  template <typename F>
  static F Entry(const char* name) {
    // The cast goes through a plain void function pointer, the type compilers accept as an
    // intermediate between unlike function types. An entry that is not offered stays null.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
  }
  // Blue background; a red triangle over the left half, the apex at the top.
  static void DrawScene() {
    // With identity matrices and this viewport, x maps to (x + 1) * 32 and y to (y + 1) * 24. The
    // triangle's corners land at (0, 0), (32, 0) and (16, 48) counted from the bottom left, so
    // column 16 is inside it near the bottom and column 48 is background.
    glViewport(0, 0, 64, 48);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(-0.5f, 1);
    glEnd();
  }

  std::vector<HWND> windows_;
  std::vector<std::pair<HWND, HDC>> dcs_;
  std::vector<HGLRC> contexts_;
};

TEST_F(WindowSystemTest, EveryOfferedFormatIsGenericWithWindowAndBitmapKindsInBothBufferings) {
  HDC dc = WindowDc(Window(16, 16));
  PIXELFORMATDESCRIPTOR d{};
  const int count = DescribePixelFormat(dc, 1, sizeof d, &d);
  ASSERT_GT(count, 0);
  bool windowDouble = false, windowSingle = false, bitmap = false;
  for (int i = 1; i <= count; ++i) {
    // The return value is the count for any valid number, not the number asked for.
    ASSERT_EQ(DescribePixelFormat(dc, i, sizeof d, &d), count);
    EXPECT_EQ(d.nSize, 40);
    EXPECT_TRUE(d.dwFlags & PFD_GENERIC_FORMAT) << i;
    EXPECT_TRUE(d.dwFlags & PFD_SUPPORT_OPENGL) << i;
    EXPECT_EQ(d.iPixelType, PFD_TYPE_RGBA);
    if ((d.dwFlags & PFD_DRAW_TO_WINDOW) && (d.dwFlags & PFD_DOUBLEBUFFER)) {
      windowDouble = true;
      EXPECT_TRUE(d.dwFlags & PFD_SWAP_COPY) << "the back buffer is kept on swap";
    }
    if ((d.dwFlags & PFD_DRAW_TO_WINDOW) && !(d.dwFlags & PFD_DOUBLEBUFFER)) windowSingle = true;
    if (d.dwFlags & PFD_DRAW_TO_BITMAP) bitmap = true;
  }
  EXPECT_TRUE(windowDouble && windowSingle && bitmap);
  // In the default list number count + 1 does exist, as a pbuffer-only format, and still must not
  // be described.
  EXPECT_EQ(DescribePixelFormat(dc, count + 1, sizeof d, &d), 0);
  EXPECT_EQ(DescribePixelFormat(dc, 0, sizeof d, &d), 0);
}

TEST_F(WindowSystemTest, ChoosePixelFormatAnswersTheRequestedKind) {
  HDC dc = WindowDc(Window(16, 16));
  struct Case {
    DWORD flags;
    BYTE depth;
  } cases[] = {{PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 16},
               {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24},
               {PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, 16}};
  // With the default list the three requests select formats 4, 2 and 6.
  for (const Case& c : cases) {
    PIXELFORMATDESCRIPTOR wanted = Wanted(c.flags, 24, c.depth);
    const int format = ChoosePixelFormat(dc, &wanted);
    ASSERT_GT(format, 0) << c.flags;
    PIXELFORMATDESCRIPTOR got{};
    DescribePixelFormat(dc, format, sizeof got, &got);
    // PFD_DOUBLEBUFFER is added to the mask so that a double-buffered answer to a single-buffered
    // request fails too.
    EXPECT_EQ(got.dwFlags & (c.flags | PFD_DOUBLEBUFFER), c.flags) << c.flags;
    EXPECT_GE(got.cDepthBits, c.depth);
  }
}

TEST_F(WindowSystemTest, AWindowKeepsItsFirstPixelFormatForAllItsDcs) {
  HWND window = Window(16, 16);
  HDC first = WindowDc(window);
  const int twice = FormatWith(first, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER);
  const int once = FormatWith(first, PFD_DRAW_TO_WINDOW, PFD_DOUBLEBUFFER);
  ASSERT_TRUE(twice && once);
  EXPECT_EQ(GetPixelFormat(first), 0);
  ASSERT_TRUE(SetPixelFormat(first, twice, nullptr));
  // Taken after the format was set through the first DC, which shows that the choice belongs to
  // the window.
  HDC second = WindowDc(window);
  EXPECT_EQ(GetPixelFormat(second), twice);
  EXPECT_TRUE(SetPixelFormat(second, twice, nullptr));
  EXPECT_FALSE(SetPixelFormat(second, once, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
  const int bitmapOnly = FormatWith(first, PFD_DRAW_TO_BITMAP);
  // A fresh window is needed: the first one already has a format and would refuse any other number
  // for that reason alone.
  HDC other = WindowDc(Window(8, 8));
  EXPECT_FALSE(SetPixelFormat(other, bitmapOnly, nullptr)) << "a bitmap format does not draw to a window";
}

TEST_F(WindowSystemTest, SwapBuffersCopiesTheBackBufferIntoTheWindowAndKeepsIt) {
  HWND window = Window(64, 48);
  HDC dc = WindowDc(window);
  ASSERT_TRUE(SetPixelFormat(dc, FormatWith(dc, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER), nullptr));
  HGLRC context = Context(dc);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(wglGetCurrentContext(), context);
  EXPECT_EQ(wglGetCurrentDC(), dc);
  DrawScene();
  glFinish();
  // White is the window's own untouched picture; a double-buffered context must not change it at
  // glFinish.
  EXPECT_EQ(GetPixel(dc, 60, 24), RGB(255, 255, 255)) << "nothing reaches the window before the swap";
  ASSERT_TRUE(SwapBuffers(dc));
  // Window rows run from the top; the triangle's apex is at the top of its column.
  EXPECT_EQ(GetPixel(dc, 48, 24), RGB(0, 0, 255));
  // Row 44 from the top is row 3 from the bottom, inside the wide base of the triangle. A picture
  // copied upside down would show blue here.
  EXPECT_EQ(GetPixel(dc, 16, 44), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 255)) << "the top corner is outside the triangle";
  // The back buffer stays: a second swap shows the same picture.
  RECT all{0, 0, 64, 48};
  // Painting the window white first means the red read below can only have come from the second
  // swap.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(SwapBuffers(dc));
  EXPECT_EQ(GetPixel(dc, 16, 44), RGB(255, 0, 0));
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_FALSE(SwapBuffers(dc)) << "no context is current for the window";
}

TEST_F(WindowSystemTest, TheDrawingSurfaceFollowsTheWindowSizeAtMakeCurrent) {
  HWND window = Window(64, 48);
  HDC dc = WindowDc(window);
  ASSERT_TRUE(SetPixelFormat(dc, FormatWith(dc, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER), nullptr));
  HGLRC context = Context(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  // Released and made current again, because the surface takes the window's size at make-current
  // and not at the moment of the resize.
  wglMakeCurrent(nullptr, nullptr);
  MoveWindow(window, 0, 0, 100, 30, FALSE);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  GLint viewport[4] = {};
  // OpenGL sets the viewport from the surface only the first time a context is made current, so
  // after the resize the test has to set it.
  glViewport(0, 0, 100, 30);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(dc));
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 100);
  HDC resized = WindowDc(window);  // a DC taken after the resize sees the new client area
  // The last pixel of the 100 by 30 client area, beyond the old width of 64: it is green only if
  // the surface grew.
  EXPECT_EQ(GetPixel(resized, 99, 29), RGB(0, 255, 0));
}

TEST_F(WindowSystemTest, AMemoryDcBitmapHoldsThePictureAfterGlFinishOfTheOpenGlModule) {
  RegisterOpenGlModules();
  HMODULE module = LoadLibraryA("OPENGL32");
  ASSERT_NE(module, nullptr);
  // Looked up by name in the loaded module, since it is this module's glFinish that copies the
  // picture on into the bitmap.
  auto finish = reinterpret_cast<void (*)()>(GetProcAddress(module, "glFinish"));
  ASSERT_NE(finish, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  // The positive height makes the rows bottom-up, and 32 bits is one of the two depths
  // SetPixelFormat accepts for a bitmap.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 64, 48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Has to precede SetPixelFormat, which refuses a memory DC without a suitable bitmap.
  HGDIOBJ old = SelectObject(memory, bitmap);
  const int format = FormatWith(memory, PFD_DRAW_TO_BITMAP);
  ASSERT_TRUE(SetPixelFormat(memory, format, nullptr));
  HGLRC context = Context(memory);
  ASSERT_TRUE(wglMakeCurrent(memory, context));
  DrawScene();
  finish();
  // Bottom-up DIB: its first row is the bottom of the picture.
  const auto* pixels = static_cast<const DWORD*>(bits);
  // The mask drops the top byte, leaving 0xRRGGBB. Row 0, column 16 lies in the base of the
  // triangle.
  EXPECT_EQ(pixels[0 * 64 + 16] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixels[47 * 64 + 2] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(pixels[24 * 64 + 48] & 0xFFFFFF, 0x0000FFu);
  // GetPixel counts rows from the top, so its row 44 is row 3 of the bits.
  EXPECT_EQ(GetPixel(memory, 16, 44), RGB(255, 0, 0));
  // Comes before the bitmap is deselected and deleted, because releasing the context also writes
  // the picture into it.
  wglMakeCurrent(nullptr, nullptr);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  FreeLibrary(module);
}

TEST_F(WindowSystemTest, TwoThreadsContextsShareOneWindowDcEachCurrentOnItsOwnThread) {
  HWND window = Window(64, 48);
  HDC dc = WindowDc(window);
  ASSERT_TRUE(SetPixelFormat(dc, FormatWith(dc, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER), nullptr));
  HGLRC mine = Context(dc);
  HGLRC theirs = Context(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, mine));
  // Cleared to red but not swapped yet; the last check of the test depends on this drawing
  // surviving the other thread's work.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  bool busy = false, drew = false;
  std::thread worker([&] {
    // The last error belongs to the thread, so it has to be read on the worker itself.
    busy = !wglMakeCurrent(dc, mine) && GetLastError() == static_cast<DWORD>(ERROR_BUSY);
    if (wglMakeCurrent(dc, theirs)) {
      glClearColor(0, 1, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      drew = SwapBuffers(dc) != FALSE;
      // Leaves the context current nowhere, so TearDown can delete it from the test's thread.
      wglMakeCurrent(nullptr, nullptr);
    }
  });
  // After the join the worker's writes to busy and drew are visible here, and its swap has
  // finished.
  worker.join();
  EXPECT_TRUE(busy) << "a context current on one thread is refused to another";
  ASSERT_TRUE(drew);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 255, 0));
  // This thread's surface kept its own drawing.
  ASSERT_TRUE(SwapBuffers(dc));
  // If both contexts had drawn into one surface, the worker's green clear would have replaced the
  // red.
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
}

TEST_F(WindowSystemTest, APbufferDrawsOffScreenAtItsSize) {
  // The extension entries can be fetched only while a context is current, so a small window
  // supplies a temporary one.
  HDC probe = WindowDc(Window(8, 8));
  ASSERT_TRUE(SetPixelFormat(probe, FormatWith(probe, PFD_DRAW_TO_WINDOW), nullptr));
  HGLRC temporary = Context(probe);
  ASSERT_TRUE(wglMakeCurrent(probe, temporary));
  auto choose = Entry<decltype(&wglChoosePixelFormatARB)>("wglChoosePixelFormatARB");
  auto create = Entry<decltype(&wglCreatePbufferARB)>("wglCreatePbufferARB");
  ASSERT_TRUE(choose && create);
  // Name and value pairs ended by 0. Among the default formats only the pbuffer-only ones carry
  // full acceleration, which the window and bitmap formats lack.
  const int wanted[] = {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_SUPPORT_OPENGL_ARB, 1,
                        WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_DOUBLE_BUFFER_ARB, 0, WGL_COLOR_BITS_ARB, 32,
                        WGL_DEPTH_BITS_ARB, 16, 0};
  // Just the terminator: no float attributes are asked for.
  const FLOAT none[] = {0};
  int format = 0;
  UINT count = 0;
  ASSERT_TRUE(choose(probe, wanted, none, 1, &format, &count));
  ASSERT_EQ(count, 1u);
  wglMakeCurrent(nullptr, nullptr);
  HPBUFFERARB pbuffer = create(probe, format, 40, 30, nullptr);
  ASSERT_NE(pbuffer, nullptr);
  int width = 0;
  EXPECT_TRUE(wglQueryPbufferARB(pbuffer, WGL_PBUFFER_WIDTH_ARB, &width));
  EXPECT_EQ(width, 40);
  HDC pdc = wglGetPbufferDCARB(pbuffer);
  ASSERT_NE(pdc, nullptr);
  HGLRC context = Context(pdc);
  ASSERT_TRUE(wglMakeCurrent(pdc, context));
  glViewport(0, 0, 40, 30);
  glClearColor(0, 0.5f, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  GLubyte pixel[4] = {};
  // The far corner of the 40 by 30 surface; reading outside a surface gives undefined values, so a
  // correct colour here confirms the size.
  glReadPixels(39, 29, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  // 0.5 of 255 is 127.5, which may be stored as 127 or 128.
  EXPECT_NEAR(pixel[1], 128, 1);
  EXPECT_EQ(pixel[2], 255);
  wglMakeCurrent(nullptr, nullptr);
  // The DC goes back before the pbuffer is destroyed.
  EXPECT_EQ(wglReleasePbufferDCARB(pbuffer, pdc), 1);
  EXPECT_TRUE(wglDestroyPbufferARB(pbuffer));
  // The handle is no longer known after the first destroy, so a repeat must fail.
  EXPECT_FALSE(wglDestroyPbufferARB(pbuffer));
}

TEST_F(WindowSystemTest, ExtensionEntriesAnswerOnlyForOfferedExtensionsWhileAContextIsCurrent) {
  HDC dc = WindowDc(Window(8, 8));
  ASSERT_TRUE(SetPixelFormat(dc, FormatWith(dc, PFD_DRAW_TO_WINDOW), nullptr));
  HGLRC context = Context(dc);
  EXPECT_EQ(wglGetProcAddress("wglCreatePbufferARB"), nullptr) << "no context is current";
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_NE(wglGetProcAddress("wglCreatePbufferARB"), nullptr);
  EXPECT_NE(wglGetProcAddress("wglGetExtensionsStringEXT"), nullptr);
  EXPECT_EQ(wglGetProcAddress("wglCreatePbufferEXT"), nullptr);
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(extensions, nullptr);
  // Spaces added at both ends let a whole name match even when it is first or last in the list,
  // and keep a longer name with the same beginning from matching.
  const bool paletted = std::string(" ") .append(extensions).append(" ").find(" GL_EXT_paletted_texture ") != std::string::npos;
  // The expected answer follows the renderer's own extension list, so the test holds whether or
  // not the renderer has paletted textures.
  EXPECT_EQ(wglGetProcAddress("glColorTableEXT") != nullptr, paletted);
  // With WGL_ARB_pixel_format gone from the string, its entries must disappear while the same
  // context stays current.
  SetWglExtensionsForTest("WGL_ARB_pbuffer");
  EXPECT_EQ(wglGetProcAddress("wglChoosePixelFormatARB"), nullptr);
  EXPECT_STREQ(wglGetExtensionsStringEXT(), "WGL_ARB_pbuffer");
}

TEST_F(WindowSystemTest, AReplacedFormatListIsWhatTheDcsOffer) {
  PixelFormatEntry palette;
  palette.descriptor = Wanted(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_NEED_PALETTE, 8, 16);
  PixelFormatEntry exchange = palette;
  // The flags are replaced as a whole, which drops PFD_NEED_PALETTE; 8 colour bits and depth 16
  // are kept from the copy.
  exchange.descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE;
  const PixelFormatEntry list[] = {palette, exchange};
  SetPixelFormatsForTest(list, 2);
  HDC dc = WindowDc(Window(8, 8));
  PIXELFORMATDESCRIPTOR d{};
  ASSERT_EQ(DescribePixelFormat(dc, 2, sizeof d, &d), 2);
  EXPECT_EQ(d.dwFlags, exchange.descriptor.dwFlags);
  ASSERT_TRUE(SetPixelFormat(dc, 2, &d));
  HGLRC context = Context(dc);
  // The scripted 8-bit colour does not matter for drawing: a configuration is looked up by depth
  // and stencil only and has 8 bits per channel.
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(wglMakeCurrent(dc, context)) << "a scripted format still draws";
}

TEST_F(WindowSystemTest, FontBitmapListsDrawTheGlyphsOfTheDcsFont) {
  HWND window = Window(64, 48);
  HDC dc = WindowDc(window);
  ASSERT_TRUE(SetPixelFormat(dc, FormatWith(dc, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER), nullptr));
  HGLRC context = Context(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  HFONT font = CreateFontA(20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  // Makes lists 1000 to 1127 for characters 0 to 127. The font must be selected while they are
  // made; the lists hold the glyphs themselves, so it can be deleted straight after.
  ASSERT_TRUE(wglUseFontBitmapsA(dc, 0, 128, 1000));
  SelectObject(dc, old);
  DeleteObject(font);
  glViewport(0, 0, 64, 48);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel with the origin at the bottom left, so raster positions can be given in
  // pixels.
  glOrtho(0, 64, 0, 48, -1, 1);
  // The colour has to be set before glRasterPos, which captures the current colour for the bitmaps
  // drawn from it.
  glColor3f(0, 0, 0);
  glRasterPos2i(4, 20);
  // glCallLists adds this base to each byte: H is 72, so list 1072 is drawn twice, each call
  // moving the raster position on by the glyph's advance.
  glListBase(1000);
  glCallLists(2, GL_UNSIGNED_BYTE, "HH");
  ASSERT_TRUE(SwapBuffers(dc));
  int dark = 0, darkOutside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool isDark = GetPixel(dc, x, y) == RGB(0, 0, 0);
      dark += isDark;
      // The baseline is 20 above the bottom, row 28 from the top. Six more rows are allowed for
      // the descent, so dark pixels from row 35 down count as outside.
      if (isDark && (x < 4 || y > 48 - 20 + 6)) ++darkOutside;
    }
  EXPECT_GT(dark, 40) << "two bold glyphs leave dark pixels";
  EXPECT_EQ(darkOutside, 0) << "left of the raster position and below the descent nothing is drawn";
  glDeleteLists(1000, 128);
}

}  // namespace
