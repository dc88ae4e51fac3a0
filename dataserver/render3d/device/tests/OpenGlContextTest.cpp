// The context holder's pixel-format choice against scripted format lists,
// row by row of its try tables, and its life cycle on real DCs.
#include "dataserver/render3d/device/OpenGlContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/render3d/device/tests/DeviceTestSupport.h"

namespace yrel::testing {
namespace {

using yrel::platform::gl::PixelFormatEntry;

// Checks which pixel format the context holder picks and how it makes, releases and deletes a
// context. The choice tests give the platform a made-up format list and compare the 1-based index
// that comes back, while the life cycle tests use the formats the platform really has. The fixture
// shares one loaded binding, one holder and one window DC with its tests. A made-up list holds for
// the whole process until TearDown clears it. A context is made current, released and then
// deleted, in that order.
constexpr DWORD W = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
constexpr DWORD B = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
// In the table below a driver format carries neither flag, a generic one carries G, and a generic
// accelerated one carries GA without G.
constexpr DWORD G = PFD_GENERIC_FORMAT, GA = PFD_GENERIC_ACCELERATED;
constexpr DWORD DB = PFD_DOUBLEBUFFER, COPY = PFD_SWAP_COPY, EXCH = PFD_SWAP_EXCHANGE;

// Builds a format that differs from its neighbours just in flags and depth, so a case turns on
// those two. A depth of 0 makes an entry that the holder must refuse.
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

class OpenGlContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    ASSERT_EQ(binding.Load(), S_OK);
    window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr);
    dc = GetDC(window);
  }
  void TearDown() override {
    // Tests that never made a context, or deleted it themselves, skip this. The context goes
    // first, while the DC it was made on still exists.
    if (holder.HasContext()) {
      holder.ReleaseCurrent(&binding);
      holder.Delete(&binding);
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
    yrel::platform::gl::SetPixelFormatsForTest(nullptr, 0);
    ClearRecordedError();
  }
  COpenGlBinding binding;
  COpenGlContext holder;
  HWND window = nullptr;
  HDC dc = nullptr;
};

struct ChoiceCase {
  const char* row;
  LONG options;
  std::vector<PixelFormatEntry> formats;
  int chosen;  // 1-based; 0: none fits
};

TEST_F(OpenGlContextTest, EachTryTableRowIsReachedInItsOrder) {
  // As the rows use them, option 1 asks for acceleration, 2 for a bitmap and 4 for a double
  // buffer, so 5 is accelerated with a double buffer. Where a format fits it stands second, so
  // simply taking the first entry fails the case. In "generic 1" the driver format in front lacks
  // both G and COPY, and index 2 is expected.
  const ChoiceCase cases[] = {
      {"generic 1: generic with a copied back buffer", 4, {Entry(W | DB), Entry(W | G | DB | COPY)}, 2},
      {"generic 2: a driver format with a copied back buffer", 4, {Entry(W | G | DB), Entry(W | DB | COPY)}, 2},
      {"generic 3: generic accelerated with a copied back buffer", 4, {Entry(W | G | DB), Entry(W | GA | DB | COPY)}, 2},
      {"generic 4: a driver format of unreported swap", 4, {Entry(W | G | DB), Entry(W | DB | EXCH)}, 2},
      {"generic 5: generic accelerated of unreported swap", 4, {Entry(W | G | DB), Entry(W | GA | DB)}, 2},
      {"generic single buffer", 0, {Entry(W | DB), Entry(W | G)}, 2},
      {"accelerated 1: a driver format without swap-exchange", 5, {Entry(W | G | DB | COPY), Entry(W | DB | COPY)}, 2},
      {"accelerated 2: a driver format reporting both swaps", 5, {Entry(W | G | DB), Entry(W | DB | EXCH | COPY)}, 2},
      {"accelerated 2 misses an exchange-only driver format", 5, {Entry(W | DB | EXCH), Entry(W | G | DB)}, 2},
      {"accelerated 4: generic that exchanges", 5, {Entry(W | DB | EXCH), Entry(W | G | DB | EXCH)}, 2},
      {"bitmap 1: generic", 2, {Entry(B), Entry(B | G)}, 2},
      {"bitmap 2: any bitmap format", 2, {Entry(W | G), Entry(B)}, 2},
      {"bitmap and double buffer is bitmap", 6, {Entry(B | DB | G), Entry(B)}, 2},
      {"palette formats never fit", 4, {Entry(W | G | DB | COPY | PFD_NEED_PALETTE)}, 0},
      {"formats without depth never fit", 4, {Entry(W | G | DB | COPY, 0), Entry(W | G | DB | COPY, 0)}, 0},
      {"stereo is never chosen", 0, {Entry(W | G | PFD_STEREO), Entry(W | G)}, 2},
  };
  for (const ChoiceCase& c : cases) {
    yrel::platform::gl::SetPixelFormatsForTest(c.formats.data(), static_cast<int>(c.formats.size()));
    // Asks just for the index and makes no context, so one DC serves the whole table.
    EXPECT_EQ(holder.ChoosePixelFormat(&binding, dc, c.options), c.chosen) << c.row;
  }
}

TEST_F(OpenGlContextTest, FindPixelFormatGivesUpAtOnceWhenTheSuggestionCannotBeDescribed) {
  const std::vector<PixelFormatEntry> formats = {Entry(W | G)};
  yrel::platform::gl::SetPixelFormatsForTest(formats.data(), 1);
  // The list has one format, so a suggestion of 7 cannot be described and the fitting format 1 is
  // not tried. With 0 as the suggestion the next call does find it.
  EXPECT_EQ(holder.FindPixelFormat(&binding, dc, 7, W, 0), 0);
  EXPECT_EQ(holder.FindPixelFormat(&binding, dc, 0, W, 0), 1);
  // The last argument holds flags a format must not have. The only entry carries
  // PFD_GENERIC_FORMAT, so nothing is left.
  EXPECT_EQ(holder.FindPixelFormat(&binding, dc, 1, W | G, PFD_GENERIC_FORMAT), 0);
}

TEST_F(OpenGlContextTest, WhenOnlyPaletteFormatsExistMakeCurrentReportsNoPixelFormat) {
  const std::vector<PixelFormatEntry> formats = {Entry(W | G | DB | COPY | PFD_NEED_PALETTE),
                                                 Entry(W | G | PFD_NEED_PALETTE)};
  yrel::platform::gl::SetPixelFormatsForTest(formats.data(), 2);
  EXPECT_EQ(holder.MakeCurrent(&binding, dc, 4), kErrNoPixelFormat);
  EXPECT_EQ(RecordedText(), "Unable to determine pixel format for OpenGL\nWrong display resolution?");
  // A failed choice leaves the holder empty, so TearDown has no context to release.
  EXPECT_FALSE(holder.HasContext());
}

TEST_F(OpenGlContextTest, AGenericDoubleBufferedContextIsMadeCurrentAndNotAccelerated) {
  ASSERT_EQ(holder.MakeCurrent(&binding, dc, 4), S_OK);
  EXPECT_TRUE(holder.HasContext());
  EXPECT_EQ(binding.wglGetCurrentContext(), holder.Context());
  EXPECT_EQ(holder.Options(), 4);
  PIXELFORMATDESCRIPTOR d{};
  ASSERT_GT(binding.DescribePixelFormat(dc, holder.PixelFormat(), sizeof d, &d), 0);
  // The mask drops the other flags, but the three named here must all be set.
  EXPECT_EQ(d.dwFlags & (DB | COPY | G), DB | COPY | G);
  EXPECT_FALSE(binding.IsAccelerated()) << "Mesa's software formats are generic";
  EXPECT_NE(binding.glGetString(GL_VERSION), nullptr);
  // With a context the options are ignored and the context is made current again.
  ASSERT_EQ(holder.ReleaseCurrent(&binding), S_OK);
  EXPECT_EQ(binding.wglGetCurrentContext(), nullptr);
  EXPECT_EQ(holder.MakeCurrent(&binding, dc, 2), S_OK);
  EXPECT_EQ(holder.Options(), 4);
}

TEST_F(OpenGlContextTest, NullArgumentsAndMissingStatesAreRefused) {
  EXPECT_EQ(holder.MakeCurrent(nullptr, dc, 4), E_INVALIDARG);
  EXPECT_EQ(holder.MakeCurrent(&binding, nullptr, 4), E_INVALIDARG);
  // A negative value is no valid option set; -1 is also what Options gives once the context is
  // deleted.
  EXPECT_EQ(holder.MakeCurrent(&binding, dc, -1), E_INVALIDARG);
  EXPECT_EQ(holder.ReleaseCurrent(&binding), E_UNEXPECTED);
  EXPECT_EQ(holder.Delete(nullptr), E_INVALIDARG);
  ASSERT_EQ(holder.MakeCurrent(&binding, dc, 4), S_OK);
  // Read while the context exists, to compare with the value after Delete.
  const int format = holder.PixelFormat();
  ASSERT_EQ(holder.ReleaseCurrent(&binding), S_OK);
  EXPECT_EQ(holder.Delete(&binding), S_OK);
  EXPECT_EQ(holder.Options(), -1);
  EXPECT_EQ(holder.PixelFormat(), format) << "the index keeps its value";
  // The first Delete emptied the holder, so a second one is refused as a wrong state, not as a bad
  // argument.
  EXPECT_EQ(holder.Delete(&binding), E_UNEXPECTED);
}

TEST_F(OpenGlContextTest, ABitmapContextDrawsIntoTheDib) {
  // The target brings its own binding and context, so the fixture's holder stays empty in this
  // test.
  GlBitmapTarget target(16, 16);
  ASSERT_EQ(target.Start(), S_OK);
  target.binding.glClearColor(1, 0.5f, 0, 1);
  target.binding.glClear(GL_COLOR_BUFFER_BIT);
  // Red 1 gives FF, green 0.5 * 255 = 127.5 is stored as 128 or 80 in hex, and blue is 00. Pixel
  // masks off the top byte, so the alpha does not matter.
  EXPECT_EQ(target.Pixel(3, 3), 0xFF8000u);
}

}  // namespace
}  // namespace yrel::testing
