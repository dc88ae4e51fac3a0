// The image cache and the pbuffer by pixels: a frame stored and drawn back,
// a pbuffer drawn into and read, and the pbuffer's refusals.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/render3d/device/ImageCache.h"
#include "dataserver/render3d/device/OpenGlPbuffer.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"

namespace yrel::testing {
namespace {

using yrel::platform::gl::PixelFormatEntry;

// Checks that a frame survives a trip through the image cache, and that a pbuffer can be created,
// drawn into and read back or is refused with the right error. The cache tests draw into a memory
// bitmap, store the frame, wipe it, restore it and compare the bitmap's pixels. The pbuffer test
// that reads pixels passes the pbuffer to the cache as its binding. The format and WGL extension
// lists set through the platform hooks are process-wide, so the pbuffer fixture clears them before
// and after a test. A context must be current before anything is drawn, stored or restored.
class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    // A fatal failure here keeps the test body from running, so the tests can draw without
    // checking for a context.
    ASSERT_EQ(target.Start(), S_OK);
  }
  // Four quadrants of distinct colours.
  void DrawQuadrants() {
    COpenGlBinding& gl = target.binding;
    gl.glViewport(0, 0, target.Width(), target.Height());
    // With identity matrices the vertices are already in the -1 to 1 range of the view, so the
    // four quads meet in the middle whatever the target's size.
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int q = 0; q < 4; ++q) {
      // The index picks the lower left corner: q = 1 gives (0, -1), the lower right quarter in
      // green, and q = 2 gives (-1, 0), the upper left in blue.
      const float x = (q % 2) - 1.0f, y = (q / 2) - 1.0f;
      gl.glColor3f(colours[q][0], colours[q][1], colours[q][2]);
      gl.glBegin(GL_QUADS);
      gl.glVertex3f(x, y, 0);
      gl.glVertex3f(x + 1, y, 0);
      gl.glVertex3f(x + 1, y + 1, 0);
      gl.glVertex3f(x, y + 1, 0);
      gl.glEnd();
    }
  }
  GlBitmapTarget target{40, 30};
  CImageCache cache;
};

TEST_F(ImageCacheTest, AStoredFrameIsDrawnBackPixelForPixel) {
  DrawQuadrants();
  ASSERT_EQ(cache.Store(&target.binding, 40, 30, FALSE), S_OK);
  EXPECT_TRUE(cache.IsValid());
  EXPECT_EQ(cache.Rows(), 30);
  EXPECT_EQ(cache.RowBytes(), 120);
  const BYTE* rows = static_cast<const BYTE*>(cache.GetData());
  // Row 0 is the bottom: its left half red.
  EXPECT_EQ(rows[0], 255);
  EXPECT_EQ(rows[1], 0);
  // Byte 29 * 120 + 39 * 3 + 1 = 3598 is the green of the last pixel: 255 in yellow, but 0 had the
  // blue quarter been stored there.
  EXPECT_EQ(rows[29 * 120 + 39 * 3 + 1], 255) << "top right yellow";
  EXPECT_GT(cache.GetTransferRate(), 0);
  const void* storage = cache.GetData();
  ASSERT_EQ(cache.Store(&target.binding, 40, 30, FALSE), S_OK);
  EXPECT_EQ(cache.GetData(), storage) << "the same size reuses the rows";
  std::vector<DWORD> before;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) before.push_back(target.Pixel(x, y));
  target.binding.glClearColor(0, 0, 0, 1);
  target.binding.glClear(GL_COLOR_BUFFER_BIT);
  // Enabled on purpose: a fresh context has the depth test off, so without this the check below
  // could not tell that Restore turns it off.
  target.binding.glEnable(GL_DEPTH_TEST);
  ASSERT_EQ(cache.Restore(&target.binding, FALSE), S_OK);
  std::vector<DWORD> after;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) after.push_back(target.Pixel(x, y));
  EXPECT_EQ(after, before);
  EXPECT_FALSE(target.binding.glIsEnabled(GL_DEPTH_TEST));
  cache.Invalidate();
  EXPECT_FALSE(cache.IsValid());
}

TEST(ImageCachePacking, EveryPixelCountPacksBlueGreenRedAlphaIntoRedGreenBlue) {
  for (size_t pixels = 0; pixels <= 9; ++pixels) {
    // The extra byte is a guard. Its 0xEE matches none of the source values, and with pixels = 0
    // it is the whole output.
    std::vector<BYTE> bgra(pixels * 4), rgb(pixels * 3 + 1, 0xEE);
    // The source bytes all differ, as the largest, 35 * 7 + 1 = 246, still fits a BYTE, so a
    // swapped channel shows. The first pixel 1, 8, 15, 22 must pack to 15, 8, 1.
    for (size_t i = 0; i < bgra.size(); ++i) bgra[i] = static_cast<BYTE>(i * 7 + 1);
    PackBgraToRgb(bgra.data(), rgb.data(), pixels);
    for (size_t p = 0; p < pixels; ++p) {
      EXPECT_EQ(rgb[p * 3], bgra[p * 4 + 2]) << pixels << " " << p;
      EXPECT_EQ(rgb[p * 3 + 1], bgra[p * 4 + 1]) << pixels << " " << p;
      EXPECT_EQ(rgb[p * 3 + 2], bgra[p * 4]) << pixels << " " << p;
    }
    EXPECT_EQ(rgb[pixels * 3], 0xEE) << "nothing written past the end";
  }
}

TEST_F(ImageCacheTest, EmptySizesAndMissingBindingsAreHandled) {
  EXPECT_EQ(cache.Restore(&target.binding, FALSE), S_OK) << "never stored: nothing drawn";
  EXPECT_EQ(cache.Store(&target.binding, 0, 30, FALSE), S_OK);
  EXPECT_FALSE(cache.IsValid());
  EXPECT_EQ(cache.Store(nullptr, 4, 4, FALSE), E_INVALIDARG);
  EXPECT_EQ(cache.Restore(nullptr, FALSE), E_INVALIDARG);
  ASSERT_EQ(cache.Store(&target.binding, 8, 8, FALSE), S_OK);
  // Both frames take 192 bytes (8 * 3 * 8 and 16 * 3 * 4), so a cache that compared just the total
  // would keep the old row count and row length.
  ASSERT_EQ(cache.Store(&target.binding, 16, 4, FALSE), S_OK);
  EXPECT_EQ(cache.Rows(), 4) << "a new size makes new rows";
  EXPECT_EQ(cache.RowBytes(), 48);
}

class PbufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    // Bound devices of other tests keep their own formats set for the process.
    yrel::platform::gl::SetPixelFormatsForTest(nullptr, 0);
    yrel::platform::gl::SetWglExtensionsForTest(nullptr);
    // The baseline is taken before the test makes a pbuffer. Pbuffers local to the test body are
    // gone by TearDown, so a window that Create left behind shows as a higher count.
    windows = yrel::platform::LiveWindowCount();
  }
  void TearDown() override {
    EXPECT_EQ(yrel::platform::LiveWindowCount(), windows) << "the probe window is gone";
    yrel::platform::gl::SetPixelFormatsForTest(nullptr, 0);
    yrel::platform::gl::SetWglExtensionsForTest(nullptr);
    ClearRecordedError();
  }
  size_t windows = 0;
};

TEST_F(PbufferTest, APbufferIsDrawnIntoAtItsSizeAndCountsAsAccelerated) {
  COpenGlPbuffer pbuffer;
  ASSERT_EQ(pbuffer.Create(50, 20), S_OK) << RecordedText();
  EXPECT_TRUE(pbuffer.IsAccelerated());
  EXPECT_EQ(pbuffer.wglGetCurrentContext(), nullptr) << "nothing is current after Create";
  ASSERT_NE(pbuffer.GetDC(), nullptr);
  ASSERT_EQ(pbuffer.MakeCurrent(), S_OK);
  pbuffer.glViewport(0, 0, 50, 20);
  pbuffer.glClearColor(0, 0, 1, 1);
  pbuffer.glClear(GL_COLOR_BUFFER_BIT);
  CImageCache cache;
  ASSERT_EQ(cache.Store(&pbuffer, 50, 20, TRUE), S_OK);
  const BYTE* rows = static_cast<const BYTE*>(cache.GetData());
  // A row is 50 * 3 = 150 bytes with no padding. This is byte 2999, the last blue; with rows
  // padded to 152 bytes it would fall on a red byte and read 0.
  EXPECT_EQ(rows[19 * 150 + 49 * 3 + 2], 255);
  EXPECT_EQ(rows[19 * 150 + 49 * 3], 0);
  ASSERT_EQ(pbuffer.ReleaseCurrent(), S_OK);
  // A second Create releases the first pbuffer and reloads the binding.
  ASSERT_EQ(pbuffer.Create(8, 8), S_OK);
  EXPECT_EQ(pbuffer.Width(), 8);
  pbuffer.Release();
  EXPECT_EQ(pbuffer.GetDC(), nullptr);
  EXPECT_EQ(pbuffer.MakeCurrent(), E_UNEXPECTED);
  EXPECT_EQ(pbuffer.ReleaseCurrent(), E_UNEXPECTED);
}

TEST_F(PbufferTest, WithoutAPixelFormatExtensionNoPbufferIsMade) {
  // The pbuffer extension stays in the list, so the refusal can come only from the absent pixel
  // format extension.
  yrel::platform::gl::SetWglExtensionsForTest("WGL_EXT_extensions_string WGL_ARB_pbuffer");
  COpenGlPbuffer pbuffer;
  EXPECT_EQ(pbuffer.Create(16, 16), kErrExtensionMissing);
  EXPECT_EQ(RecordedText(), "The requested OpenGL extension is not available");
  EXPECT_EQ(pbuffer.GetDC(), nullptr);
  EXPECT_EQ(pbuffer.MakeCurrent(), E_UNEXPECTED) << "after a failed Create";
}

TEST_F(PbufferTest, OnlySixteenBitColourPbufferFormatsAreFoundByTheSecondList) {
  PixelFormatEntry window;
  window.descriptor = PIXELFORMATDESCRIPTOR{};
  window.descriptor.nSize = 40;
  window.descriptor.nVersion = 1;
  window.descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
  window.descriptor.cColorBits = 32;
  window.descriptor.cDepthBits = 24;
  PixelFormatEntry sixteen;
  sixteen.descriptor = window.descriptor;
  // Without PFD_DRAW_TO_WINDOW this entry cannot serve a window, which is why the list also holds
  // a plain window format.
  sixteen.descriptor.dwFlags = PFD_SUPPORT_OPENGL;
  sixteen.descriptor.cColorBits = 16;
  sixteen.descriptor.cDepthBits = 16;
  sixteen.pbuffer = true;
  sixteen.acceleration = WGL_FULL_ACCELERATION_ARB;
  const PixelFormatEntry formats[] = {window, sixteen};
  yrel::platform::gl::SetPixelFormatsForTest(formats, 2);
  COpenGlPbuffer pbuffer;
  ASSERT_EQ(pbuffer.Create(16, 16), S_OK);
  ASSERT_EQ(pbuffer.MakeCurrent(), S_OK);
  // Format indexes count from 1, so 2 is the 16-bit entry.
  EXPECT_EQ(GetPixelFormat(pbuffer.GetDC()), 2);
  pbuffer.ReleaseCurrent();
}

TEST_F(PbufferTest, WithoutAFullyAcceleratedPbufferFormatCreateReportsTheMissingExtension) {
  PixelFormatEntry window;
  window.descriptor.nSize = 40;
  window.descriptor.nVersion = 1;
  window.descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
  window.descriptor.cColorBits = 32;
  window.descriptor.cDepthBits = 24;
  // The copy keeps the window flags and colour depth and its acceleration is left unset, unlike
  // the full acceleration in the test above.
  PixelFormatEntry generic = window;
  generic.pbuffer = true;  // generic: no acceleration
  const PixelFormatEntry formats[] = {window, generic};
  yrel::platform::gl::SetPixelFormatsForTest(formats, 2);
  COpenGlPbuffer pbuffer;
  EXPECT_EQ(pbuffer.Create(16, 16), kErrExtensionMissing);
  EXPECT_EQ(pbuffer.GetDC(), nullptr);
}

}  // namespace
}  // namespace yrel::testing
