/*
 * Paints a small bitmap into a real window and reads single pixels back to see where picture and
 * background end up. The fixture makes the window and its device context for each test, and Fill
 * gives the bitmap a bottom row in a colour of its own, so that a picture drawn upside down or one
 * row off shows. The other tests follow the surface through resizing, emptying and the errors it
 * records.
 */
#include "dataserver/render3d/core/DibSurface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr COLORREF kBackground = RGB(200, 10, 20);
constexpr DWORD kPictureDib = 0x00112233;     // red 0x11, green 0x22, blue 0x33 in DIB order
constexpr DWORD kBottomRowDib = 0x00445566;   // the first row in memory
// The same two colours as a COLORREF, the form GetPixel returns, with red in the lowest byte
// instead of blue.
constexpr COLORREF kPicture = RGB(0x11, 0x22, 0x33);
constexpr COLORREF kBottomRow = RGB(0x44, 0x55, 0x66);

// A 200 x 100 window whose client area the surface paints into.
class DibSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "DibSurfaceTestWindow";
    // The result is not checked: the class stays registered after the first test, so a later call
    // in the same process fails, and the window can still be created.
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "DibSurfaceTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, hence the null checks. The device
    // context goes back while its window still exists.
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
    ClearRecordedError();
  }
  // A surface of the size, its bottom row in the second colour.
  void Fill(CDibSurface& surface, int width, int height) {
    ASSERT_EQ(surface.Resize(width, height), S_OK);
    auto* pixels = static_cast<DWORD*>(surface.GetBits());
    // Rows are stored bottom-up, so the first width pixels in memory are the lowest row on screen.
    for (int i = 0; i < width * height; ++i) pixels[i] = i < width ? kBottomRowDib : kPictureDib;
    GdiFlush();
  }
  // The mask turns the error value of GetPixel into 0xFFFFFF, a colour that none of the tests
  // expects.
  COLORREF At(int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }

  HWND window = nullptr;
  HDC dc = nullptr;
  const RECT area{0, 0, 200, 100};
};

TEST_F(DibSurfaceTest, APictureIsCentredAndTheFourBandsAroundItTakeTheBackground) {
  CDibSurface surface;
  Fill(surface, 100, 50);
  // Centred means (200 - 100) / 2 = 50 from the left and (100 - 50) / 2 = 25 from the top.
  ASSERT_EQ(surface.Paint(dc, area, 0, 0, kBackground), S_OK);
  // The picture covers (50, 25) to (150, 75), its bottom row at y = 74.
  struct Probe {
    int x, y;
    COLORREF color;
  } probes[] = {{50, 25, kPicture},     {149, 73, kPicture},     {100, 74, kBottomRow}, {149, 74, kBottomRow},
                {49, 50, kBackground},  {150, 50, kBackground},  {100, 24, kBackground}, {100, 75, kBackground},
                {0, 0, kBackground},    {199, 99, kBackground}};
  for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(DibSurfaceTest, AShiftedPictureIsCutAtTheAreaAndOneOutsideLeavesOnlyBackground) {
  CDibSurface surface;
  Fill(surface, 100, 50);
  ASSERT_EQ(surface.Paint(dc, area, 120, -40, kBackground), S_OK);
  // Moved to (170, -15) .. (270, 35): its top 15 rows and right 70 columns fall outside.
  EXPECT_EQ(At(169, 10), kBackground);
  // The top row of the picture is cut off, so y = 0 shows its row 15; the bottom row lands at -15
  // + 49 = 34.
  EXPECT_EQ(At(170, 0), kPicture);
  EXPECT_EQ(At(199, 33), kPicture);
  EXPECT_EQ(At(199, 34), kBottomRow);
  EXPECT_EQ(At(185, 35), kBackground);
  // 50 + 400 = 450 lies beyond the 200 pixels of the area, so no part of the picture is left.
  ASSERT_EQ(surface.Paint(dc, area, 400, 0, RGB(1, 2, 3)), S_OK);
  for (int x : {0, 100, 199}) EXPECT_EQ(At(x, 50), RGB(1, 2, 3)) << x;
}

TEST_F(DibSurfaceTest, AnEmptySurfaceFillsTheWholeArea) {
  CDibSurface surface;
  ASSERT_EQ(surface.Paint(dc, area, 0, 0, RGB(9, 8, 7)), S_OK);
  for (int x : {0, 100, 199}) EXPECT_EQ(At(x, 50), RGB(9, 8, 7));
  EXPECT_EQ(surface.Paint(nullptr, area, 0, 0, 0), E_INVALIDARG);
}

TEST_F(DibSurfaceTest, ResizeKeepsTheSameSizeRefusesNegativeOnesAndEmptiesOnZero) {
  CDibSurface surface;
  Fill(surface, 8, 4);
  void* bits = surface.GetBits();
  HDC memory = surface.GetDC();
  ASSERT_NE(memory, nullptr);
  // The same size must keep the bitmap, so that pointers and device contexts handed out before
  // stay usable.
  EXPECT_EQ(surface.Resize(8, 4), S_OK);
  EXPECT_EQ(surface.GetBits(), bits);
  EXPECT_EQ(surface.GetDC(), memory);
  // Row 3 is the lowest of the four and the first in memory.
  EXPECT_EQ(GetPixel(memory, 0, 3), kBottomRow) << "the memory DC sees the bottom-up rows";

  EXPECT_EQ(surface.Resize(-1, 5), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  EXPECT_EQ(surface.GetBits(), bits) << "the old bitmap stays";
  EXPECT_EQ(surface.GetWidth(), 8);

  ASSERT_EQ(surface.Resize(16, 2), S_OK);
  EXPECT_EQ(surface.GetWidth(), 16);
  EXPECT_EQ(surface.GetHeight(), 2);
  EXPECT_NE(surface.GetBits(), nullptr);

  ASSERT_EQ(surface.Resize(0, 0), S_OK);
  EXPECT_EQ(surface.GetBits(), nullptr);
  EXPECT_EQ(surface.GetBitmap(), nullptr);
  EXPECT_EQ(surface.GetWidth(), 0);
}

TEST_F(DibSurfaceTest, AnEmptySurfaceHasNoDeviceContext) {
  CDibSurface surface;
  // Cleared so that the code and text read below can only come from GetDC.
  ClearRecordedError();
  EXPECT_EQ(surface.GetDC(), nullptr);
  HRESULT code = 0;
  CSafeString text;
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &text));
  EXPECT_EQ(code, kErrBitmapEmpty);
  EXPECT_STREQ(text, "The bitmap object is empty");
  ASSERT_EQ(surface.Resize(5, 0), S_OK);
  EXPECT_EQ(surface.GetDC(), nullptr) << "a zero height is empty too";
}

}  // namespace
