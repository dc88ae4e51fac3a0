// Input on a desktop as a user gives it (clicks and keys through the display
// server): run on a virtual display by the OnXvfb test; skipped headless.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "WinTestFixture.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace yrel::platform::win;

class DesktopInput : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    if (!DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
    top = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{40, 40, 360, 240});
    DrainQueue();
  }

  HWND Child(const char* cls, DWORD style, RECT r, UINT_PTR id, HWND parent = nullptr) {
    HWND hwnd = CreateWindowExA(0, cls, "x", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                parent ? parent : top, reinterpret_cast<HMENU>(id), nullptr, nullptr);
    created_.insert(created_.begin(), hwnd);
    return hwnd;
  }

  static POINT CentreOnScreen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // The clicks the button reported to its parent.
  size_t ClicksOf(UINT_PTR id) {
    size_t n = 0;
    for (auto& m : recorder().Log())
      if (m.hwnd == top && m.message == WM_COMMAND && LOWORD(m.wParam) == id && HIWORD(m.wParam) == BN_CLICKED) ++n;
    return n;
  }

  HWND top = nullptr;
};

// The screen under a window's client area equals the window's own picture.
void ExpectScreenShows(HWND hwnd) {
  HBITMAP screen = GrabScreen(), picture = CaptureWindow(hwnd);
  ASSERT_TRUE(screen && picture);
  DIBSECTION s{}, p{};
  GetObjectA(screen, sizeof s, &s);
  GetObjectA(picture, sizeof p, &p);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int differing = 0;
  for (int y = 0; y < p.dsBm.bmHeight; ++y)
    for (int x = 0; x < p.dsBm.bmWidth; ++x) {
      DWORD want = static_cast<const DWORD*>(p.dsBm.bmBits)[y * p.dsBm.bmWidth + x] & 0xFFFFFF;
      DWORD got = static_cast<const DWORD*>(s.dsBm.bmBits)[(origin.y + y) * s.dsBm.bmWidth + origin.x + x] & 0xFFFFFF;
      differing += want != got;
    }
  EXPECT_EQ(0, differing) << "pixels of the screen that differ from the window's picture";
  DeleteObject(screen);
  DeleteObject(picture);
}

// A hidden window takes no input: the click goes on to the visible control
// that shares its place, however the hidden one got there.
TEST_F(DesktopInput, AClickGoesThroughAHiddenWindowToTheVisibleControlBeneath) {
  struct Case {
    const char* what;
    bool viaPage;      // the hidden window is a page holding a control there
    bool hiddenLater;  // shown first, then hidden
  } cases[] = {{"hidden sibling", false, false}, {"sibling hidden after it was shown", false, true},
               {"hidden page with a control there", true, false}};
  UINT_PTR id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(top, GW_CHILD)) DestroyWindow(child);
    recorder().Clear();
    // The hidden window comes first, so it lies above the button.
    RECT slot{20, 20, 140, 50};
    HWND hidden;
    if (c.viaPage) {
      hidden = Child(yrel::testing::MessageRecorder::kClassName, 0, RECT{0, 0, 300, 180}, 1);
      Child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, slot, id + 1, hidden);
    } else {
      hidden = Child("BUTTON", c.hiddenLater ? WS_VISIBLE : 0, slot, id + 1);
    }
    HWND button = Child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, slot, id);
    if (c.hiddenLater) ShowWindow(hidden, SW_HIDE);
    UpdateWindow(top);
    DrainQueue();
    ASSERT_TRUE(DesktopClick(CentreOnScreen(button)));
    DrainQueue();
    EXPECT_EQ(1u, ClicksOf(id));
    EXPECT_EQ(0u, ClicksOf(id + 1));
    ExpectScreenShows(top);
  }
}

// A visible window above another still takes the click, and the one below
// hears nothing.
TEST_F(DesktopInput, AVisibleWindowAboveAControlTakesTheClick) {
  RECT slot{20, 20, 140, 50};
  HWND above = Child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, slot, 201);
  Child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, slot, 200);
  DrainQueue();
  ASSERT_TRUE(DesktopClick(CentreOnScreen(above)));
  DrainQueue();
  EXPECT_EQ(1u, ClicksOf(201));
  EXPECT_EQ(0u, ClicksOf(200));
}

// A window the user moved on the desktop is where the program finds it, and
// its controls take clicks at their new place.
TEST_F(DesktopInput, AWindowMovedOnTheDesktopIsFollowedAndItsControlsTakeClicksThere) {
  HWND button = Child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, RECT{20, 20, 140, 50}, 300);
  DrainQueue();
  ASSERT_TRUE(DesktopMoveWindow(top, POINT{400, 300}));
  DrainQueue();
  RECT r{};
  GetWindowRect(top, &r);
  EXPECT_EQ(400, r.left);  // a pop-up without a frame: the window is its client area
  EXPECT_EQ(300, r.top);
  const POINT centre = CentreOnScreen(button);
  EXPECT_EQ(400 + 80, centre.x);
  ASSERT_TRUE(DesktopClick(centre));
  DrainQueue();
  EXPECT_EQ(1u, ClicksOf(300));
  // The program moves it on from there: the peer follows again.
  MoveWindow(top, 420, 310, 320, 200, TRUE);
  DrainQueue();
  ASSERT_TRUE(DesktopClick(CentreOnScreen(button)));
  DrainQueue();
  EXPECT_EQ(2u, ClicksOf(300));
  ExpectScreenShows(top);
}

// Ctrl with a digit reaches the accelerators of the message loop as the
// virtual key with Ctrl held, and types no character; plain strokes type
// their characters once.
TEST_F(DesktopInput, CtrlWithADigitRunsItsAccelerator) {
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, '1', 501}, {FVIRTKEY | FCONTROL, '2', 502}};
  HACCEL table = CreateAcceleratorTable(entries, 2);
  SetForegroundWindow(top);
  SetFocus(top);
  DrainQueue();
  recorder().Clear();
  // The program's loop, run after each stroke.
  const auto loop = [&] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!TranslateAccelerator(top, table, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
  };
  ASSERT_TRUE(DesktopKey('2', true));
  loop();
  ASSERT_TRUE(DesktopKey('1', true));
  loop();
  ASSERT_TRUE(DesktopKey('1'));
  loop();
  ASSERT_TRUE(DesktopType("a.B-"));  // each character once, as the layout types it
  loop();
  std::vector<WPARAM> commands, chars;
  for (auto& m : recorder().Log()) {
    if (m.hwnd == top && m.message == WM_COMMAND) commands.push_back(LOWORD(m.wParam));
    if (m.hwnd == top && m.message == WM_CHAR) chars.push_back(m.wParam);
  }
  EXPECT_EQ((std::vector<WPARAM>{502, 501}), commands);
  EXPECT_EQ((std::vector<WPARAM>{'1', 'a', '.', 'B', '-'}), chars);  // the Ctrl strokes type nothing
  DestroyAcceleratorTable(table);
}

}  // namespace

namespace {

// The run of pixels along a screen column that differ from the colour at
// its first pixel (the track's, just below the arrow).
struct ColumnRun {
  int start = -1, length = 0;
};
ColumnRun OffTrack(HBITMAP screen, int x, int top, int length) {
  DIBSECTION s{};
  GetObjectA(screen, sizeof s, &s);
  auto at = [&](int y) { return static_cast<const DWORD*>(s.dsBm.bmBits)[y * s.dsBm.bmWidth + x] & 0xFFFFFF; };
  ColumnRun run;
  for (int i = 1; i < length; ++i) {
    if (at(top + i) == at(top)) continue;
    if (run.start < 0) run.start = i;
    run.length = i - run.start + 1;
  }
  return run;
}

}  // namespace

// A window's own scroll bar on the desktop: the screen shows its thumb
// where position and page put it, and real clicks and a drag on it reach
// the window as its scroll codes. A client area of 200 x 160: the vertical
// bar's arrows are 16 high, its track 128; a page of 250 of 1000 makes the
// thumb 32 long, at 375 it starts 16 + 96 * 375 / 750 = 64 down.
TEST_F(DesktopInput, AWindowsScrollBarShowsItsThumbAndTakesClicksAndADrag) {
  HWND view = Child(yrel::testing::MessageRecorder::kClassName, WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                    RECT{10, 10, 226, 186}, 7);
  struct Code {
    UINT code, position;
    bool operator==(const Code&) const = default;
  };
  std::vector<Code> codes;
  recorder().Answer(WM_VSCROLL, [&](HWND hwnd, WPARAM w, LPARAM) -> LRESULT {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_VERT, &info);
    if (LOWORD(w) == SB_THUMBTRACK) EXPECT_EQ(static_cast<int>(HIWORD(w)), info.nTrackPos);
    codes.push_back({LOWORD(w), HIWORD(w)});
    return 0;
  });
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 250, 375, 0};
    SetScrollInfo(view, bar, &info, TRUE);
  }
  DrainQueue();
  POINT origin{0, 0};
  ClientToScreen(view, &origin);
  const int x = origin.x + 208;  // the vertical bar's middle
  {
    HBITMAP screen = GrabScreen();
    ASSERT_TRUE(screen);
    const ColumnRun thumb = OffTrack(screen, x, origin.y + 16, 128);
    EXPECT_EQ(64 - 16, thumb.start) << "the thumb's top below the up arrow";
    EXPECT_EQ(32, thumb.length) << "the thumb's length";
    DeleteObject(screen);
  }
  ExpectScreenShows(top);

  struct Case {
    const char* what;
    int y;
    UINT code;
  } cases[] = {{"the down arrow", 152, SB_LINEDOWN},
               {"the track below the thumb", 120, SB_PAGEDOWN},
               {"the up arrow", 4, SB_LINEUP},
               {"the track above the thumb", 30, SB_PAGEUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    codes.clear();
    ASSERT_TRUE(DesktopClick(POINT{x, origin.y + c.y}));
    DrainQueue();
    EXPECT_EQ(codes, (std::vector<Code>{{c.code, 0}, {SB_ENDSCROLL, 0}}));
  }

  // Dragged 48 pixels down the thumb reaches the end of its travel (96).
  codes.clear();
  ASSERT_TRUE(DesktopDrag(POINT{x, origin.y + 80}, POINT{x, origin.y + 80 + 48}));
  DrainQueue();
  ASSERT_GE(codes.size(), 3u);
  for (size_t i = 0; i + 2 < codes.size(); ++i) {
    EXPECT_EQ(static_cast<UINT>(SB_THUMBTRACK), codes[i].code);
    EXPECT_GT(codes[i].position, i ? codes[i - 1].position : 375u) << "each tracked position further down";
  }
  EXPECT_EQ((Code{SB_THUMBTRACK, 750}), codes[codes.size() - 3]);
  EXPECT_EQ((Code{SB_THUMBPOSITION, 750}), codes[codes.size() - 2]);
  EXPECT_EQ((Code{SB_ENDSCROLL, 0}), codes.back());

  // Hidden, the bar is not drawn: its strip shows the client area instead.
  ShowScrollBar(view, SB_VERT, FALSE);
  UpdateWindow(top);
  DrainQueue();
  {
    HBITMAP screen = GrabScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(-1, OffTrack(screen, x, origin.y + 16, 128).start) << "no thumb, no edge in the old strip";
    DIBSECTION s{};
    GetObjectA(screen, sizeof s, &s);
    int dark = 0;  // the arrows' black glyphs
    for (int y = origin.y; y < origin.y + 160; ++y)
      dark += (static_cast<const DWORD*>(s.dsBm.bmBits)[y * s.dsBm.bmWidth + x] & 0xFFFFFF) == 0;
    EXPECT_EQ(0, dark);
    DeleteObject(screen);
  }
  ExpectScreenShows(top);
}
