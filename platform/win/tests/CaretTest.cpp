// The caret as state (owner, place, size, hide count) and ScrollDC moving
// a window's pixels and naming what it uncovered.
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using CaretTest = WinTest;

// Both out pointers are optional. Callers that pass them learn the caret's owner and whether it is
// showing from the same query that gives its rectangle.
RECT CaretRect(HWND* owner = nullptr, bool* shown = nullptr) {
  GUITHREADINFO info{};
  // The structure's size has to be set before the call, which fails otherwise.
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetGUIThreadInfo(0, &info));
  if (owner) *owner = info.hwndCaret;
  if (shown) *shown = (info.flags & GUI_CARETBLINKING) != 0;
  return info.rcCaret;
}

TEST_F(CaretTest, TheCaretIsMadeHiddenMovedShownHiddenAndDestroyed) {
  HWND window = Make(nullptr, WS_POPUP | WS_VISIBLE);
  HWND other = Make(nullptr, WS_POPUP | WS_VISIBLE);
  POINT at{};
  EXPECT_FALSE(GetCaretPos(&at)) << "no caret yet";
  EXPECT_FALSE(SetCaretPos(1, 1));
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 16));
  HWND owner = nullptr;
  // Starts as true so that the check for a hidden caret can pass only if the query really wrote
  // the flag.
  bool shown = true;
  RECT r = CaretRect(&owner, &shown);
  EXPECT_EQ(owner, window);
  EXPECT_FALSE(shown) << "hidden until shown";
  EXPECT_EQ(r.right - r.left, 2);
  EXPECT_EQ(r.bottom - r.top, 16);
  ASSERT_TRUE(SetCaretPos(24, 32));
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 24);
  EXPECT_EQ(at.y, 32);
  EXPECT_FALSE(ShowCaret(other)) << "only its owner shows it";
  ASSERT_TRUE(ShowCaret(window));
  CaretRect(nullptr, &shown);
  EXPECT_TRUE(shown);
  // Hiding counts: two hides need two shows.
  ASSERT_TRUE(HideCaret(window));
  // A null window means whichever window owns the caret, so this raises the hide count to 2. The
  // next show brings it to 1, still hidden, and the one after that to 0.
  ASSERT_TRUE(HideCaret(nullptr));
  ASSERT_TRUE(ShowCaret(window));
  CaretRect(nullptr, &shown);
  EXPECT_FALSE(shown);
  ASSERT_TRUE(ShowCaret(window));
  CaretRect(nullptr, &shown);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(ShowCaret(window)) << "already shown";
  // A new caret replaces the old one, hidden again.
  ASSERT_TRUE(CreateCaret(other, nullptr, 5, 40));
  // The previous caret was showing, so this also proves that its hide count is not inherited.
  r = CaretRect(&owner, &shown);
  EXPECT_EQ(owner, other);
  EXPECT_FALSE(shown);
  EXPECT_EQ(r.right - r.left, 5);
  ASSERT_TRUE(DestroyCaret());
  EXPECT_FALSE(DestroyCaret());
  CaretRect(&owner);
  EXPECT_EQ(owner, nullptr);
  EXPECT_FALSE(CreateCaret(nullptr, nullptr, 2, 2)) << "a caret needs a window";
}

// Takes a new picture of the window on each call, so it sees the current pixels, and returns the
// colour's low 24 bits.
DWORD Pixel(HWND window, int x, int y) {
  HBITMAP picture = yrel::platform::win::CaptureWindow(window);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const DWORD colour = GetPixel(dc, x, y) & 0xFFFFFF;
  // The picture must be selected out of the device context before it is deleted, as GDI does not
  // delete a bitmap that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  return colour;
}

TEST_F(CaretTest, ScrollDcMovesThePixelsAndNamesTheUncoveredStrip) {
  HWND window = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80});
  HDC dc = GetDC(window);
  const RECT all{0, 0, 100, 80}, mark{10, 40, 20, 50};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  struct Case {
    const char* name;
    int dx, dy;
    POINT black;
    RECT uncovered;
  };
  // The mark is not redrawn between cases, so each starts where the last one ended: (15, 45) goes
  // up to (15, 29), left to (7, 29) and down to (7, 45). Scrolling up by 16 uncovers rows 64 to
  // 80.
  const Case cases[] = {{"up by 16", 0, -16, {15, 29}, {0, 64, 100, 80}},
                        {"left by 8", -8, 0, {7, 29}, {92, 0, 100, 80}},
                        {"down by 16", 0, 16, {7, 45}, {0, 0, 100, 16}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT uncovered{};
    // ScrollDC fills in a region that already exists, so an empty one is made first and deleted at
    // the end of the case.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_TRUE(ScrollDC(dc, c.dx, c.dy, &all, &all, region, &uncovered));
    EXPECT_EQ(Pixel(window, c.black.x, c.black.y), 0u) << "the mark moved";
    EXPECT_TRUE(EqualRect(&uncovered, &c.uncovered))
        << uncovered.left << "," << uncovered.top << "," << uncovered.right << "," << uncovered.bottom;
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_TRUE(EqualRect(&box, &c.uncovered));
    DeleteObject(region);
  }
  ReleaseDC(window, dc);
}

}  // namespace
