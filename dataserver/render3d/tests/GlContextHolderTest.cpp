// The OpenGL window's context holder: every try-table row with its
// swap-copy trust against scripted format lists, the vendor rule, and the
// life cycle on a real window.
#include "dataserver/render3d/GlContextHolder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/WinGl.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::platform::gl::PixelFormatEntry;

// Shorthand for the scripted lists below. An entry with neither G nor GA is a format of the
// hardware driver, and DB must be given explicitly, or the entry is single-buffered.
constexpr DWORD W = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
constexpr DWORD B = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
constexpr DWORD G = PFD_GENERIC_FORMAT, GA = PFD_GENERIC_ACCELERATED;
constexpr DWORD DB = PFD_DOUBLEBUFFER, COPY = PFD_SWAP_COPY, EXCH = PFD_SWAP_EXCHANGE;

// Makes a 32-bit RGBA format with a depth buffer, so a row differs from the others only in its
// flags. Passing a depth of 0 makes a format that must never be chosen.
PixelFormatEntry Entry(DWORD flags, int depth = 16) {
  PixelFormatEntry entry;
  entry.descriptor.nSize = sizeof entry.descriptor;
  entry.descriptor.nVersion = 1;
  entry.descriptor.dwFlags = flags;
  entry.descriptor.iPixelType = PFD_TYPE_RGBA;
  entry.descriptor.cColorBits = 32;
  entry.descriptor.cDepthBits = static_cast<BYTE>(depth);
  return entry;
}

class GlContextHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(table.Load());
    // A real window is needed for a device context that can take a pixel format; it is never
    // shown.
    window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 32, 24, nullptr, nullptr, nullptr, nullptr);
    dc = GetDC(window);
  }
  void TearDown() override {
    // The context is released and deleted while its device context and window still exist. Tests
    // that made no context skip this.
    if (holder.HasContext()) {
      holder.ReleaseCurrent(&table);
      holder.Delete(&table);
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
    // The scripted list is not part of the fixture, so it would otherwise carry over into the next
    // test.
    yrel::platform::gl::SetPixelFormatsForTest(nullptr, 0);
  }
  COpenGlLibrary table;
  CGlContextHolder holder;
  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(GlContextHolderTest, EachTryRowIsReachedInOrderWithItsTrust) {
  struct Case {
    const char* row;
    // In these rows 4 goes with double buffering, 1 with hardware and 2 with bitmaps, so 5 is 4 +
    // 1 and 6 is 4 + 2.
    LONG flags;
    std::vector<PixelFormatEntry> formats;
    // Pixel format numbers start at 1: 2 means the second entry and 0 means that none fits. Many
    // rows put a less suitable entry first, so taking the first one would fail.
    int chosen;
    bool trusted;
  } cases[] = {
      {"generic 1", 4, {Entry(W | DB), Entry(W | G | DB | COPY)}, 2, true},
      {"generic 2", 4, {Entry(W | G | DB), Entry(W | DB | COPY)}, 2, true},
      {"generic 3", 4, {Entry(W | G | DB), Entry(W | GA | DB | COPY)}, 2, true},
      {"generic 4", 4, {Entry(W | G | DB), Entry(W | DB | EXCH)}, 2, false},
      {"generic 5", 4, {Entry(W | G | DB), Entry(W | GA | DB)}, 2, false},
      {"hardware 1", 5, {Entry(W | G | DB | COPY), Entry(W | DB | COPY)}, 2, true},
      {"hardware 2", 5, {Entry(W | G | DB), Entry(W | DB | EXCH | COPY)}, 2, true},
      {"hardware 3", 5, {Entry(W | DB | EXCH), Entry(W | G | DB)}, 2, true},
      {"hardware 4", 5, {Entry(W | DB | EXCH), Entry(W | G | DB | EXCH)}, 2, false},
      {"single hardware never takes a double-buffered format", 1, {Entry(W | DB), Entry(W | G | DB)}, 0, false},
      {"single generic", 0, {Entry(W | G | DB | COPY), Entry(W | G)}, 2, true},
      {"bitmap", 2, {Entry(B), Entry(B | G)}, 2, false},
      {"bitmap and double buffer is bitmap", 6, {Entry(B | DB | G), Entry(B)}, 2, false},
      {"palette formats never fit", 4, {Entry(W | G | DB | COPY | PFD_NEED_PALETTE)}, 0, false},
      {"no depth never fits", 4, {Entry(W | G | DB | COPY, 0)}, 0, false},
  };
  // One holder goes through the rows, so each choice must set the trust anew: "hardware 3" leaves
  // it set and "hardware 4" must clear it.
  for (const Case& c : cases) {
    yrel::platform::gl::SetPixelFormatsForTest(c.formats.data(), static_cast<int>(c.formats.size()));
    EXPECT_EQ(holder.ChoosePixelFormat(&table, dc, c.flags), c.chosen) << c.row;
    EXPECT_EQ(holder.IsSwapCopyTrusted() != FALSE, c.trusted) << c.row;
  }
}

TEST_F(GlContextHolderTest, OnlyMicrosoftAndAtiDriversAreTrustedToKeepTheBackBuffer) {
  // Case does not matter, and words may follow the name. "NVIDIA Corporation" has the letters
  // "ati" inside its second word, so searching for them anywhere in the string would trust it
  // wrongly.
  struct Case {
    const char* vendor;
    bool trusted;
  } cases[] = {{"Microsoft Corporation", true}, {"MICROSOFT", true}, {"ATI Technologies Inc.", true},
               {"ati", true},                   {"Mesa/X.org", false}, {"NVIDIA Corporation", false},
               {"Microsof", false},             {"", false},          {nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CGlContextHolder::IsSwapCopyVendor(c.vendor) != FALSE, c.trusted) << (c.vendor ? c.vendor : "null");
}

TEST_F(GlContextHolderTest, OnMesaTheTrustIsClearedAndNoSwapHappens) {
  ASSERT_TRUE(holder.MakeCurrent(&table, dc, 4));
  EXPECT_TRUE(holder.HasContext());
  EXPECT_EQ(holder.Flags(), 4);
  EXPECT_GT(holder.PixelFormat(), 0);
  EXPECT_FALSE(holder.IsSwapCopyTrusted()) << reinterpret_cast<const char*>(table.glGetString(GL_VENDOR));
  table.glClearColor(1, 0, 0, 1);
  table.glClear(GL_COLOR_BUFFER_BIT);
  // TRUE with no swap: leaving out an untrusted swap counts as success, so the pixel below stays
  // white. The direct SwapBuffers then shows red, which proves that the clear had reached the back
  // buffer.
  EXPECT_TRUE(holder.SwapIfCopyTrusted(&table));
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 255, 255)) << "nothing was swapped";
  ASSERT_TRUE(table.SwapBuffers(dc));
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
  EXPECT_FALSE(holder.SwapIfCopyTrusted(nullptr));
}

TEST_F(GlContextHolderTest, NullArgumentsFailAndDeleteEmptiesTheContext) {
  EXPECT_FALSE(holder.MakeCurrent(nullptr, dc, 4));
  EXPECT_FALSE(holder.MakeCurrent(&table, nullptr, 4));
  // -1 is refused as flags because it is what Flags() reports when there is no context.
  EXPECT_FALSE(holder.MakeCurrent(&table, dc, -1));
  EXPECT_FALSE(holder.ReleaseCurrent(&table)) << "no context";
  ASSERT_TRUE(holder.MakeCurrent(&table, dc, 4));
  ASSERT_TRUE(holder.ReleaseCurrent(&table));
  EXPECT_TRUE(holder.MakeCurrent(&table, dc, 4)) << "the same flags make the stored context current again";
  // A failed Delete must keep the context, or the ReleaseCurrent after it would have nothing to
  // release.
  EXPECT_FALSE(holder.Delete(nullptr));
  EXPECT_TRUE(holder.ReleaseCurrent(&table));
  EXPECT_TRUE(holder.Delete(&table));
  EXPECT_FALSE(holder.HasContext());
  EXPECT_EQ(holder.Flags(), -1);
  // Deleting from an empty holder succeeds, so a repeated Delete does no harm.
  EXPECT_TRUE(holder.Delete(&table));
}

TEST_F(GlContextHolderTest, WithOnlyPaletteFormatsMakeCurrentFails) {
  // One double-buffered and one single-buffered format, both needing a palette, so falling back
  // from one kind to the other finds nothing either.
  const std::vector<PixelFormatEntry> formats = {Entry(W | G | DB | COPY | PFD_NEED_PALETTE),
                                                 Entry(W | G | PFD_NEED_PALETTE)};
  yrel::platform::gl::SetPixelFormatsForTest(formats.data(), 2);
  EXPECT_FALSE(holder.MakeCurrent(&table, dc, 4));
  EXPECT_FALSE(holder.HasContext());
}

}  // namespace
