/*
 * Checks which cursor handles a set hands out, how long they live and what they show on screen.
 * The CursorSetTest cases ask one set for cursors by type number and follow its use and image
 * counts through get and release, while the CursorImageTest cases make a cursor straight from a
 * picture in memory. Where pixels matter, DrawnCursor paints the handle onto a memory bitmap and
 * the test reads colours relative to the hot spot, so the handle has to be alive at that moment.
 * IsCursor tells a live handle from a destroyed one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/CursorSet.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/com/HResult.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Differs from black and white, so a pixel that still has this colour after drawing is one the
// cursor left transparent.
constexpr COLORREF kGrey = RGB(0x40, 0x80, 0xC0);

// A cursor drawn at (0, 0) over a 32 x 32 grey picture.
class DrawnCursor {
 public:
  explicit DrawnCursor(HCURSOR cursor) {
    m_dc = CreateCompatibleDC(nullptr);
    // The bitmap starts with undefined contents, hence the fill before anything is drawn.
    m_bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
    HBRUSH brush = CreateSolidBrush(kGrey);
    RECT all{0, 0, 32, 32};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
    // Zero width and height without DI_DEFAULTSIZE draw the cursor at its own size, so bitmap
    // pixels and hot spot coordinates match one to one.
    EXPECT_TRUE(DrawIconEx(m_dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL));
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(cursor, &info));
    hotX = static_cast<int>(info.xHotspot);
    hotY = static_cast<int>(info.yHotspot);
    // GetIconInfo creates both bitmaps for the caller, who has to delete them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
  }
  ~DrawnCursor() {
    // The old bitmap goes back first, because a bitmap should not be deleted while it is selected
    // into a device context.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  // Coordinates run from 0 to 31; outside the bitmap GetPixel answers CLR_INVALID.
  COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }
  int hotX = -1, hotY = -1;

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// Relies on GetIconInfo failing for a handle that has been destroyed.
bool IsCursor(HCURSOR cursor) {
  ICONINFO info{};
  if (!GetIconInfo(cursor, &info)) return false;
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  return true;
}

class CursorSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
  CCursorSet set;
};

TEST_F(CursorSetTest, TypesOutsideTheSetAreRefusedAndMinusOneIsNoCursor) {
  // A non-null start value, so that the null seen after type -1 must have been written by the
  // call.
  HCURSOR cursor = reinterpret_cast<HCURSOR>(1);
  EXPECT_EQ(set.GetCursor(14, &cursor), E_INVALIDARG);
  EXPECT_EQ(set.GetCursor(-2, &cursor), E_INVALIDARG);
  EXPECT_EQ(set.ImageCount(), 0);
  EXPECT_EQ(set.GetCursor(-1, &cursor), S_OK);
  EXPECT_EQ(cursor, nullptr);
  set.ReleaseCursor(3);  // not held: nothing happens
  set.ReleaseCursor(-1);
  EXPECT_EQ(set.ImageCount(), 0);
}

TEST_F(CursorSetTest, UsersShareOneCursorPerTypeUntilTheLastReleasesIt) {
  HCURSOR first = nullptr, second = nullptr, arrow = nullptr;
  ASSERT_EQ(set.GetCursor(6, &first), S_OK);
  ASSERT_EQ(set.GetCursor(6, &second), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(set.UseCount(6), 2);
  EXPECT_EQ(set.ImageCount(), 7);  // made up to the type asked for
  ASSERT_EQ(set.GetCursor(0, &arrow), S_OK);

  set.ReleaseCursor(6);
  EXPECT_TRUE(IsCursor(second));
  // The second release matches the second get: the use count goes 2, 1, 0 and only then is the
  // cursor destroyed.
  set.ReleaseCursor(6);
  EXPECT_FALSE(IsCursor(second));
  EXPECT_EQ(set.ImageCount(), 7);  // the arrow is still held
  set.ReleaseCursor(6);            // no longer held: nothing changes
  EXPECT_EQ(set.UseCount(0), 1);

  SetCursor(arrow);
  set.ReleaseCursor(0);
  EXPECT_FALSE(IsCursor(arrow));
  // This is the Win32 GetCursor, not the method of the set.
  EXPECT_EQ(GetCursor(), nullptr);  // a destroyed cursor is not left current
  EXPECT_EQ(set.ImageCount(), 0);
  // Asked again, the type is made afresh.
  ASSERT_EQ(set.GetCursor(6, &first), S_OK);
  EXPECT_TRUE(IsCursor(first));
  set.ReleaseCursor(6);
}

TEST_F(CursorSetTest, EveryPicturesCentreLandsOnTheHotSpot) {
  for (int type = 0; type < kCursorTypes; ++type) {
    HCURSOR cursor = nullptr;
    ASSERT_EQ(set.GetCursor(type, &cursor), S_OK) << type;
    // Drawn before the release below, which destroys the cursor as its only user lets go.
    DrawnCursor drawn(cursor);
    const CursorPicture& picture = kCursorPictures[type];
    char centre = picture.rows[picture.height / 2][picture.width / 2];
    // In the picture rows '#' stands for black and 'o' for white; other characters let the
    // background through.
    COLORREF expected = centre == '#' ? RGB(0, 0, 0) : centre == 'o' ? RGB(255, 255, 255) : kGrey;
    EXPECT_EQ(drawn.Pixel(drawn.hotX, drawn.hotY), expected) << type;
    set.ReleaseCursor(type);
  }
  EXPECT_EQ(set.ImageCount(), 0);
}

TEST_F(CursorSetTest, TheArrowsHotSpotIsItsTip) {
  HCURSOR cursor = nullptr;
  ASSERT_EQ(set.GetCursor(0, &cursor), S_OK);
  DrawnCursor drawn(cursor);
  EXPECT_EQ(drawn.Pixel(drawn.hotX, drawn.hotY), RGB(0, 0, 0));
  EXPECT_EQ(drawn.Pixel(drawn.hotX, drawn.hotY + 5), RGB(0, 0, 0));  // the shaft
  // Up and to the left of the tip, and straight above it, nothing black may appear.
  EXPECT_NE(drawn.Pixel(drawn.hotX - 2, drawn.hotY - 2), RGB(0, 0, 0));
  EXPECT_NE(drawn.Pixel(drawn.hotX, drawn.hotY - 2), RGB(0, 0, 0));
  set.ReleaseCursor(0);
}

TEST(CursorImageTest, AFullPictureLargerThanTheCursorGivesItsMiddle) {
  CCursorImage image;
  ASSERT_EQ(image.Create(40, 40, 4), S_OK);
  // Red everywhere (shown white); black at (2, 2), (4, 5) and the centre
  // (20, 20), y counted from the top; rows are stored bottom first. The
  // cursor shows the middle 32 x 32 from (4, 4) on.
  auto set = [&](int x, int y, uint32_t colour) {
    // Row y from the top is stored at row 39 - y, with four bytes per pixel.
    std::memcpy(image.GetPixels() + static_cast<size_t>(39 - y) * image.GetStride() + 4 * x, &colour, 4);
  };
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) set(x, y, 0xFF0000);
  set(2, 2, 0);
  set(4, 5, 0);
  set(20, 20, 0);
  HCURSOR cursor = nullptr;
  ASSERT_EQ(image.MakeCursor(&cursor), S_OK);
  HCURSOR again = nullptr;
  EXPECT_EQ(image.MakeCursor(&again), S_OK);
  EXPECT_EQ(again, cursor);
  DrawnCursor drawn(cursor);
  EXPECT_EQ(drawn.hotX, 16);
  EXPECT_EQ(drawn.hotY, 16);
  EXPECT_EQ(drawn.Pixel(16, 16), RGB(0, 0, 0));
  EXPECT_EQ(drawn.Pixel(0, 0), RGB(255, 255, 255));
  // The margin is (40 - 32) / 2 = 4, so (4, 5) shows at (0, 1) and (20, 20) at (16, 16), while (2,
  // 2) is cut off.
  EXPECT_EQ(drawn.Pixel(0, 1), RGB(0, 0, 0));
  EXPECT_EQ(drawn.Pixel(31, 31), RGB(255, 255, 255));
}

TEST(CursorImageTest, APictureWithoutPixelsIsRefused) {
  CCursorImage image;
  HCURSOR cursor = reinterpret_cast<HCURSOR>(1);
  EXPECT_EQ(image.MakeCursor(&cursor), E_UNEXPECTED);
  EXPECT_EQ(cursor, nullptr);
}

}  // namespace
