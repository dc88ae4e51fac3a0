/*
 * Drives CDisplayBitmap through preparing, reusing, presenting and compositing its memory DIB,
 * using real GDI calls and no window. A test first calls Prepare or PrepareExact, which returns 1
 * on success and 0 on refusal and tells through an optional out parameter whether the DIB was made
 * anew. The pixel helpers and the drawing calls come after that, because they work on the bits it
 * sets up. Reuse depends on what earlier calls left behind, so the step tables run in order on one
 * bitmap.
 */
#include "dataserver/display/DisplayBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

// Writes blue, green, red, the byte order of a DIB, and steps by the bitmap's own pixel size, so
// it serves 24 and 32 bits alike; a fourth byte is left as it was. Coordinates are not
// range-checked.
void SetPixel32(CDisplayBitmap& bitmap, int x, int y, BYTE b, BYTE g, BYTE r) {
  BYTE* p = bitmap.GetBits() + y * bitmap.GetStride() + x * bitmap.GetBytesPerPixel();
  p[0] = b, p[1] = g, p[2] = r;
}

// Reads the bytes back in reverse, since RGB takes red first.
COLORREF PixelOf(const CDisplayBitmap& bitmap, int x, int y) {
  const BYTE* p = bitmap.GetBits() + y * bitmap.GetStride() + x * bitmap.GetBytesPerPixel();
  return RGB(p[2], p[1], p[0]);
}

}  // namespace

TEST(DisplayBitmap, FollowsTheScreenDepthAndRoundsTheStride) {
  CDisplayBitmap bitmap;
  BOOL recreated = FALSE;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 5, 3, 5, 3, &recreated), 1);
  EXPECT_TRUE(recreated);
  HDC screen = GetDC(nullptr);
  int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  // A screen of any depth other than 32 is expected to get a 3-byte DIB.
  const int bytes = bits == 32 ? 4 : 3;
  EXPECT_EQ(bitmap.GetBytesPerPixel(), bytes);
  // DIB rows end on a 4-byte boundary: five 3-byte pixels take 15 bytes, and (15 + 3) / 4 * 4
  // gives 16; five 4-byte pixels stay at 20.
  EXPECT_EQ(bitmap.GetStride(), (bytes * 5 + 3) / 4 * 4);
  EXPECT_NE(bitmap.GetBits(), nullptr);
  EXPECT_NE(bitmap.GetMemoryDC(), nullptr);
}

TEST(DisplayBitmap, ExactModeFitsAndGrowingModeNeverShrinks) {
  // Growing mode takes the larger value per dimension: 60x80 after 100x50 gives 100x80, and 40x20
  // then fits without a new DIB. Only the exact request brings it down to 40x20.
  struct Step {
    int width, height;
    BOOL exact;
    UINT dibWidth, dibHeight;
    BOOL recreated;
  } steps[] = {
      {100, 50, TRUE, 100, 50, TRUE},  {100, 50, TRUE, 100, 50, FALSE}, {60, 80, FALSE, 100, 80, TRUE},
      {40, 20, FALSE, 100, 80, FALSE}, {40, 20, TRUE, 40, 20, TRUE},
  };
  CDisplayBitmap bitmap;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << (s.exact ? " exact" : " growing"));
    BOOL recreated = FALSE;
    ASSERT_EQ(bitmap.Prepare(nullptr, 0, 0, s.width, s.height, s.width, s.height, TRUE, s.exact, &recreated), 1);
    EXPECT_EQ(bitmap.GetDibWidth(), s.dibWidth);
    EXPECT_EQ(bitmap.GetDibHeight(), s.dibHeight);
    EXPECT_EQ(recreated, s.recreated);
  }
}

TEST(DisplayBitmap, MovingTheVisibleOriginInvalidatesTheContent) {
  CDisplayBitmap bitmap;
  BOOL recreated = FALSE;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 10, 10, 40, 40, &recreated), 1);
  // The caller marks the content valid after rendering; an identical request must keep both the
  // DIB and that mark.
  bitmap.ValidateContent();
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 10, 10, 40, 40, &recreated), 1);
  EXPECT_FALSE(recreated);
  EXPECT_TRUE(bitmap.IsContentValid());
  // Only the x origin moves, from 0 to 10. The size is unchanged, yet the old pixels show another
  // part of the picture, so the call reports TRUE and drops the mark.
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 10, 0, 10, 10, 40, 40, &recreated), 1);
  EXPECT_TRUE(recreated);
  EXPECT_FALSE(bitmap.IsContentValid());
}

using DisplayBitmapReporting = ReportingTest;

TEST_F(DisplayBitmapReporting, OversizedRequestsAreRefusedAndReported) {
  CDisplayBitmap bitmap;
  // Both requests lie just above 2^26 = 67108864 pixels: 8193 * 8193 is 67125249, and 0x4000 *
  // 0x1001 is 67125248.
  EXPECT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8193, 8193, 8193, 8193, nullptr), 0);
  EXPECT_EQ(bitmap.GetBits(), nullptr);
  // Empties the record of UI calls, so that the single call counted below belongs to the second
  // request.
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(bitmap.Prepare(nullptr, 0, 0, 0x4000, 0x1001, 0x4000, 0x1001, FALSE, TRUE, nullptr), 0);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Invalid parameter for preparing image output."), std::string::npos);
}

TEST(DisplayBitmap, PresentCopiesTheRenderedPictureToTheTarget) {
  CDisplayBitmap bitmap;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  EXPECT_EQ(bitmap.BeginDirectFrame(nullptr, nullptr), 0);
  SetPixel32(bitmap, 2, 3, 0x30, 0x20, 0x10);
  CDisplayBitmap target;
  ASSERT_EQ(target.PrepareExact(nullptr, 0, 0, 20, 20, 20, 20, nullptr), 1);
  // The source origin (0, 0) lands on (10, 10), so the pixel written at (2, 3) is expected at (12,
  // 13).
  ASSERT_TRUE(bitmap.Present(target.GetMemoryDC(), nullptr, RECT{10, 10, 18, 18}, POINT{0, 0}));
  EXPECT_EQ(PixelOf(target, 12, 13), RGB(0x10, 0x20, 0x30));
  // A window with nothing to show succeeds without drawing.
  EXPECT_TRUE(bitmap.Present(target.GetMemoryDC(), reinterpret_cast<HWND>(1), RECT{0, 0, 0, 5}, POINT{0, 0}));
}

TEST(DisplayBitmap, CompositeScalesAnotherBitmapsVisiblePart) {
  CDisplayBitmap source, composite;
  ASSERT_EQ(source.PrepareExact(nullptr, 0, 0, 2, 2, 2, 2, nullptr), 1);
  SetPixel32(source, 0, 0, 0, 0, 255);
  SetPixel32(source, 1, 0, 0, 255, 0);
  SetPixel32(source, 0, 1, 255, 0, 0);
  SetPixel32(source, 1, 1, 255, 255, 255);
  ASSERT_EQ(composite.PrepareExact(nullptr, 0, 0, 4, 4, 4, 4, nullptr), 1);
  // The destination rectangle comes first. Doubling 2x2 to 4x4 turns each source pixel into a 2x2
  // block: column 3 reads source column 3 * 2 / 4 = 1.
  ASSERT_EQ(composite.CompositeFrom(RECT{0, 0, 4, 4}, RECT{0, 0, 2, 2}, source, TRUE), 1);
  const COLORREF expected[4][4] = {
      {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 255, 0)},
      {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 255, 0)},
      {RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
      {RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(composite, x, y), expected[y][x]) << x << "," << y;
}

TEST(DisplayBitmap, ADeviceOfAnotherDepthRecreatesTheDibAtTheNextPrepare) {
  // The DIB follows the depth of the device passed in, so a new one is due only where deviceBits
  // differs from the step before.
  struct Step {
    int deviceBits, bytes;
    BOOL recreated;
  } steps[] = {{32, 4, TRUE}, {32, 4, FALSE}, {24, 3, TRUE}, {24, 3, FALSE}, {32, 4, TRUE}};
  CDisplayBitmap bitmap;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.deviceBits);
    BITMAPINFO info{};
    // The negative height makes the surface top-down. Its 4x4 size is smaller than the 6x5
    // request, as only its depth matters here.
    info.bmiHeader = BITMAPINFOHEADER{40, 4, -4, 1, static_cast<WORD>(s.deviceBits), BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC device = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds a monochrome bitmap; it reports the wanted depth only once the
    // surface is selected.
    HGDIOBJ old = SelectObject(device, surface);
    ASSERT_EQ(GetDeviceCaps(device, BITSPIXEL), s.deviceBits);
    BOOL recreated = FALSE;
    ASSERT_EQ(bitmap.PrepareExact(device, 0, 0, 6, 5, 6, 5, &recreated), 1);
    EXPECT_EQ(recreated, s.recreated);
    EXPECT_EQ(bitmap.GetBytesPerPixel(), s.bytes);
    EXPECT_EQ(bitmap.GetStride(), (6 * s.bytes + 3) / 4 * 4);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(device, old);
    DeleteDC(device);
    DeleteObject(surface);
  }
}
