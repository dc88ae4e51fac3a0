// Input on a desktop as a user gives it (clicks and keys through the display
// server): run on a virtual display by the OnXvfb test; skipped headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ScreenShows.h"
#include "WinTestFixture.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuLoop.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/MenuKeyCases.h"
#include "platform/win/tests/OtherDisplayClient.h"
#include "platform/win/qt/GuiApplication.h"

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

// A click on a spin's arrow steps it once, however busy the program is when
// the display has its release: the release, already at hand, comes before
// the held arrow's repeat timer (as input comes before timers).
TEST_F(DesktopInput, ASpinClickedWhileTheProgramIsBusyStepsOnce) {
  HWND spin = Child(UPDOWN_CLASS, WS_VISIBLE, RECT{20, 20, 36, 56}, 500);
  SendMessageA(spin, UDM_SETRANGE32, 0, 100);
  SendMessageA(spin, UDM_SETPOS32, 0, 50);
  DrainQueue();
  yrel::testing::OtherDisplayClient other;
  ASSERT_TRUE(other.Open());
  RECT r{};
  GetWindowRect(spin, &r);
  other.MoveTo((r.left + r.right) / 2, r.bottom - 5);  // the lower arrow
  other.Button(true);
  auto position = [&] { return static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0)); };
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       position() == 50 && std::chrono::steady_clock::now() < end;) {
    yrel::platform::ProcessGuiEvents();
    DrainQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(position(), 49) << "the press stepped the spin down once";
  other.Button(false);
  // Busy past the arrow's repeat pause before it asks for messages again:
  // the release reaches the program's display connection meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  AdvanceManualClock(700);
  DrainQueue();
  AdvanceManualClock(600);
  DrainQueue();
  EXPECT_EQ(position(), 49);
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

// A window covered by another comes forward on the screen when the user
// clicks what shows of it, and again when the program brings it to the top.
TEST_F(DesktopInput, ACoveredWindowComesForwardWhenClickedOrBroughtToTheTop) {
  Child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, RECT{180, 60, 300, 160}, 400);
  HWND cover = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{200, 80, 520, 280});
  HWND label = CreateWindowExA(0, "BUTTON", "cover", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 200, 120, cover,
                               reinterpret_cast<HMENU>(401), nullptr, nullptr);
  created_.insert(created_.begin(), label);
  UpdateWindow(top);
  UpdateWindow(cover);
  DrainQueue();
  ASSERT_TRUE(ScreenShowsWithin(cover, 3000));
  EXPECT_GT(ScreenPixelsDiffering(top), 0) << "the cover hides part of the window";
  ASSERT_TRUE(DesktopClick(POINT{60, 60}));  // on what shows of the window below
  DrainQueue();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetTopWindow(nullptr), top);
  EXPECT_TRUE(ScreenShowsWithin(top, 3000)) << "the clicked window shows whole";
  EXPECT_TRUE(BringWindowToTop(cover));
  DrainQueue();
  EXPECT_EQ(GetActiveWindow(), cover);
  EXPECT_TRUE(ScreenShowsWithin(cover, 3000)) << "the window brought to the top shows whole";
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

// ---- menus worked with real keys and clicks ----

// A top-level window with the menu bar, at the front with the focus.
HWND MenuWindowWith(HMENU bar) {
  HWND window = yrel::testing::MessageRecorder::Create(nullptr, WS_POPUP, RECT{40, 60, 360, 260});
  SetMenu(window, bar);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  return window;
}

void TypeOnDesktop(HWND, const menukeys::Stroke& s) { ASSERT_TRUE(DesktopKey(s.vk, s.ctrl, false, s.alt)) << s.vk; }

// The colour of a screen pixel, as a COLORREF.
COLORREF ScreenPixel(POINT at) {
  HBITMAP grab = GrabScreen();
  DIBSECTION dib{};
  GetObjectA(grab, sizeof dib, &dib);
  const DWORD px = static_cast<const DWORD*>(dib.dsBm.bmBits)[at.y * dib.dsBm.bmWidth + at.x];
  DeleteObject(grab);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

// The bar items whose cells the screen shows highlighted.
std::vector<int> LitBarCellsOnScreen(HWND window) {
  std::vector<int> lit;
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT cell{};
  for (int i = 0; NativeMenuBarCell(window, i, &cell); ++i)
    if (ScreenPixel(POINT{client.x + cell.left + 2, client.y - kMenuHeight + 2}) == GetSysColor(COLOR_HIGHLIGHT))
      lit.push_back(i);
  return lit;
}

// The one open pop-up menu's window.
HWND OnlyMenuWindow() {
  std::vector<HWND> open = menukeys::MenuWindows();
  EXPECT_EQ(open.size(), 1u) << "pop-up menus open";
  return open.size() == 1 ? open[0] : nullptr;
}

// Every stroke of the table as a user types it: what the window hears and
// what stays open match the same strokes typed as messages.
TEST_F(DesktopInput, RealKeysWorkTheMenuBarAndItsPopups) {
  recorder().Answer(WM_MENUCHAR, [](HWND, WPARAM, LPARAM) { return MAKELRESULT(0, MNC_CLOSE); });
  menukeys::RunCases(MenuWindowWith, TypeOnDesktop);
}

// A window with a menu bar that the user clicks while another window is
// active takes the keys of its bar: F10, Alt alone and Alt with a letter.
TEST_F(DesktopInput, AfterAClickInAWindowItsMenuBarTakesTheKeys) {
  menukeys::Bar b = menukeys::MakeBar();
  HWND window = MenuWindowWith(b.bar);
  created_.push_back(window);
  HWND other = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{420, 60, 620, 260});
  HACCEL accelerators = menukeys::MakeAccelerators();
  const struct {
    const char* what;
    int vk;
    bool alt;
    bool popup;  // a pop-up opens (Alt+letter) or the bar is selected
  } cases[] = {{"F10", VK_F10, false, false}, {"Alt", VK_MENU, false, false}, {"Alt+F", 'F', true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetActiveWindow(other);
    menukeys::Pump(window, accelerators);
    ASSERT_EQ(GetActiveWindow(), other);
    POINT inside{0, 0};
    ClientToScreen(window, &inside);
    ASSERT_TRUE(DesktopClick(POINT{inside.x + 100, inside.y + 100}));
    menukeys::Pump(window, accelerators);
    EXPECT_EQ(GetActiveWindow(), window) << "the click activates the window";
    ASSERT_TRUE(DesktopKey(c.vk, false, false, c.alt));
    menukeys::Pump(window, accelerators);
    EXPECT_EQ(MenuBarHighlight(window), 0) << "File is selected";
    EXPECT_EQ(menukeys::MenuWindows().size(), c.popup ? 1u : 0u);
    for (size_t i = 0; i < (c.popup ? 2u : 1u); ++i) {
      ASSERT_TRUE(DesktopKey(VK_ESCAPE));
      menukeys::Pump(window, accelerators);
    }
    EXPECT_EQ(MenuBarHighlight(window), -1);
  }
  DestroyAcceleratorTable(accelerators);
}

// Alt+F shows File's pop-up on the screen below its bar item, its first item
// highlighted and the grey one grey; Down Down moves the highlight past the
// separator and the grey item, Enter runs that item and the pop-up is gone.
// Escape closes one level and then leaves the bar; F10 and Right select
// the second bar item, Down shows its pop-up below it.
TEST_F(DesktopInput, TheMenuBarsPopupsShowOnTheScreenWithTheHighlightTheKeysMove) {
  menukeys::Bar b = menukeys::MakeBar();
  HWND window = MenuWindowWith(b.bar);
  created_.push_back(window);
  HACCEL accelerators = menukeys::MakeAccelerators();
  const auto type = [&](const char* keys) {
    for (const auto& s : menukeys::Strokes(keys)) {
      ASSERT_TRUE(DesktopKey(s.vk, s.ctrl, false, s.alt)) << keys;
      menukeys::Pump(window, accelerators);
    }
  };
  menukeys::Pump(window, accelerators);
  recorder().Clear();
  POINT client{0, 0};
  ClientToScreen(window, &client);

  type("Alt+F");
  HWND file = OnlyMenuWindow();
  ASSERT_NE(file, nullptr);
  RECT place{};
  GetWindowRect(file, &place);
  EXPECT_EQ(place.left, client.x) << "below the first bar item";
  EXPECT_EQ(place.top, client.y) << "just below the bar";
  ExpectScreenShows(file);
  HBITMAP picture = CaptureWindow(file);
  EXPECT_EQ(menukeys::LitBand(picture), menukeys::RowBand(file, 0));
  // Each item's row has its text: black, but grey for Open and white on the highlight.
  DIBSECTION dib{};
  GetObjectA(picture, sizeof dib, &dib);
  const struct {
    int row;
    COLORREF ink;
  } rows[] = {{0, GetSysColor(COLOR_HIGHLIGHTTEXT)}, {2, GetSysColor(COLOR_GRAYTEXT)}, {3, GetSysColor(COLOR_MENUTEXT)},
              {4, GetSysColor(COLOR_MENUTEXT)}, {5, GetSysColor(COLOR_MENUTEXT)}};
  for (const auto& r : rows) {
    const auto band = menukeys::RowBand(file, r.row);
    int inked = 0, black = 0;
    for (int y = band.first; y < band.second; ++y)
      for (int x = 20; x < dib.dsBm.bmWidth - 24; ++x) {
        const DWORD px = static_cast<const DWORD*>(dib.dsBm.bmBits)[y * dib.dsBm.bmWidth + x] & 0xFFFFFF;
        inked += RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF) == r.ink;
        black += px == 0;
      }
    EXPECT_GT(inked, 20) << "row " << r.row << " shows its caption";
    if (r.row == 2) EXPECT_EQ(black, 0) << "the grey item has no black ink";
  }
  DeleteObject(picture);
  EXPECT_EQ(LitBarCellsOnScreen(window), std::vector<int>{0});

  type("Down Down");
  picture = CaptureWindow(file);
  EXPECT_EQ(menukeys::LitBand(picture), menukeys::RowBand(file, 4)) << "Save As";
  DeleteObject(picture);
  ExpectScreenShows(file);
  type("Enter");
  EXPECT_TRUE(menukeys::MenuWindows().empty());
  EXPECT_EQ(recorder().Messages(window, {WM_COMMAND}).size(), 1u);
  for (const auto& m : recorder().Log())
    if (m.hwnd == window && m.message == WM_COMMAND) EXPECT_EQ(LOWORD(m.wParam), menukeys::kSaveAs);
  ExpectScreenShows(window);  // the pop-up has left the screen
  EXPECT_TRUE(LitBarCellsOnScreen(window).empty());

  recorder().Clear();
  type("Alt+F Esc");
  EXPECT_TRUE(menukeys::MenuWindows().empty());
  EXPECT_EQ(LitBarCellsOnScreen(window), std::vector<int>{0}) << "one Escape closes the pop-up only";
  type("Esc");
  EXPECT_TRUE(LitBarCellsOnScreen(window).empty());
  EXPECT_TRUE(recorder().Messages(window, {WM_COMMAND}).empty());
  ExpectScreenShows(window);

  recorder().Clear();
  type("F10");
  EXPECT_EQ(LitBarCellsOnScreen(window), std::vector<int>{0});
  EXPECT_TRUE(menukeys::MenuWindows().empty());
  type("Right");
  EXPECT_EQ(LitBarCellsOnScreen(window), std::vector<int>{1});
  type("Down");
  HWND edit = OnlyMenuWindow();
  ASSERT_NE(edit, nullptr);
  RECT cell{};
  ASSERT_TRUE(NativeMenuBarCell(window, 1, &cell));
  GetWindowRect(edit, &place);
  EXPECT_EQ(place.left, client.x + cell.left) << "below the second bar item";
  EXPECT_EQ(place.top, client.y);
  ExpectScreenShows(edit);
  picture = CaptureWindow(edit);
  EXPECT_EQ(menukeys::LitBand(picture), menukeys::RowBand(edit, 0));
  DeleteObject(picture);
  EXPECT_EQ(recorder().Messages(window, {WM_INITMENU, WM_INITMENUPOPUP}), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
  type("Esc Esc");
  EXPECT_TRUE(recorder().Messages(window, {WM_COMMAND}).empty());
  DestroyAcceleratorTable(accelerators);
}

// A click on a bar item shows its pop-up with nothing highlighted; the mouse
// over an item highlights it and a click runs it; a second click on the bar
// item closes the pop-up.
TEST_F(DesktopInput, ClicksOpenTheBarsPopupsAndRunTheirItems) {
  menukeys::Bar b = menukeys::MakeBar();
  HWND window = MenuWindowWith(b.bar);
  created_.push_back(window);
  DrainQueue();
  recorder().Clear();
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT fileCell{};
  ASSERT_TRUE(NativeMenuBarCell(window, 0, &fileCell));
  const POINT onFile{client.x + (fileCell.left + fileCell.right) / 2, client.y - kMenuHeight / 2};
  ASSERT_TRUE(DesktopClick(onFile));
  DrainQueue();
  HWND file = OnlyMenuWindow();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(menukeys::Lit(b.file), -1);
  EXPECT_EQ(recorder().Messages(window, {WM_INITMENU, WM_INITMENUPOPUP}), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
  ASSERT_TRUE(DesktopClick(onFile));  // closes it
  DrainQueue();
  EXPECT_TRUE(menukeys::MenuWindows().empty());
  ASSERT_TRUE(DesktopClick(onFile));
  DrainQueue();
  file = OnlyMenuWindow();
  ASSERT_NE(file, nullptr);
  const RECT save = yrel::platform::win::MenuRowOnScreen(file, 3);
  const POINT onSave{(save.left + save.right) / 2, (save.top + save.bottom) / 2};
  ASSERT_TRUE(DesktopClick(POINT{onSave.x, yrel::platform::win::MenuRowOnScreen(file, 2).top + 5}));  // grey Open
  DrainQueue();
  EXPECT_TRUE(recorder().Messages(window, {WM_COMMAND}).empty()) << "a grey item does not run";
  ASSERT_TRUE(DesktopClick(onSave));
  DrainQueue();
  EXPECT_TRUE(menukeys::MenuWindows().empty());
  std::vector<WPARAM> commands;
  for (const auto& m : recorder().Log())
    if (m.hwnd == window && m.message == WM_COMMAND) commands.push_back(LOWORD(m.wParam));
  EXPECT_EQ(commands, std::vector<WPARAM>{menukeys::kSave});
  ExpectScreenShows(window);
  // The keys are the window's still: Alt+H runs Help.
  ASSERT_TRUE(DesktopKey('H', false, false, true));
  menukeys::Pump(window, nullptr);
  commands.clear();
  for (const auto& m : recorder().Log())
    if (m.hwnd == window && m.message == WM_COMMAND) commands.push_back(LOWORD(m.wParam));
  EXPECT_EQ(commands, (std::vector<WPARAM>{menukeys::kSave, menukeys::kHelp}));
}

// A context menu (TrackPopupMenu) takes the same keys while it runs: Down
// highlights its first item, Down again skips the grey item and the
// separator, Enter chooses; a letter chooses its item; Escape chooses none.
TEST_F(DesktopInput, AContextMenuIsWorkedWithTheSameKeys) {
  HWND window = MenuWindowWith(nullptr);
  created_.push_back(window);
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 401, "Cu&t");
  AppendMenuA(popup, MF_STRING | MF_GRAYED, 402, "&Copy");
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING, 403, "&Paste");
  DrainQueue();
  const struct {
    const char* keys;
    UINT chosen;
    int litAfterFirstKey;  // -2: the first key ended the menu
  } cases[] = {{"Down Down Enter", 403, 0}, {"Up Enter", 403, 3}, {"T", 401, -2}, {"Down Esc", 0, 0}, {"C Esc", 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // The keys are typed from inside the menu's run: the first, then, once
    // the menu has taken it, the rest.
    std::vector<menukeys::Stroke> strokes = menukeys::Strokes(c.keys);
    int litSeen = -2;
    bool pictured = false;
    recorder().Answer(WM_APP, [&](HWND, WPARAM, LPARAM) {
      TypeOnDesktop(window, strokes[0]);
      PostMessageA(window, WM_APP + 1, 0, 0);
      return LRESULT{0};
    });
    recorder().Answer(WM_APP + 1, [&](HWND, WPARAM, LPARAM) {
      litSeen = menukeys::Lit(popup);
      if (HWND shown = OnlyMenuWindow(); shown && litSeen >= 0) {
        HBITMAP picture = CaptureWindow(shown);
        EXPECT_EQ(menukeys::LitBand(picture), menukeys::RowBand(shown, litSeen));
        DeleteObject(picture);
        ExpectScreenShows(shown);
        pictured = true;
      }
      for (size_t i = 1; i < strokes.size(); ++i) TypeOnDesktop(window, strokes[i]);
      return LRESULT{0};
    });
    PostMessageA(window, WM_APP, 0, 0);
    POINT at{120, 150};
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, at.x, at.y, 0, window, nullptr)), c.chosen);
    EXPECT_EQ(litSeen, c.litAfterFirstKey);
    EXPECT_EQ(pictured, c.litAfterFirstKey >= 0);
    EXPECT_TRUE(menukeys::MenuWindows().empty());
    recorder().ClearAnswers();
    DrainQueue();
  }
  DestroyMenu(popup);
}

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
    if (LOWORD(w) == SB_THUMBTRACK) {
      EXPECT_EQ(static_cast<int>(HIWORD(w)), info.nTrackPos);
    }
    codes.push_back({LOWORD(w), HIWORD(w)});
    return 0;
  });
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 250, 375, 0};
    SetScrollInfo(view, bar, &info, TRUE);
  }
  DrainQueue();
  ASSERT_TRUE(ScreenShowsWithin(top, 5000)) << "the window with its bars did not reach the screen within 5 s";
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

}  // namespace

namespace {

using yrel::platform::win::PointerPicture;

// A 32 x 32 cursor with a black square at 4,4 and a white one at 16,16 (8
// pixels each), transparent elsewhere; its hot spot at 3,5.
HCURSOR TwoSquaresCursor() {
  BYTE andPlane[32 * 4], xorPlane[32 * 4];
  std::memset(andPlane, 0xFF, sizeof(andPlane));
  std::memset(xorPlane, 0, sizeof(xorPlane));
  for (int y = 0; y < 8; ++y) {
    andPlane[(4 + y) * 4] = 0xF0, andPlane[(4 + y) * 4 + 1] = 0x0F;  // x 4 to 11: ink
    andPlane[(16 + y) * 4 + 2] = 0x00, xorPlane[(16 + y) * 4 + 2] = 0xFF;  // x 16 to 23: white
  }
  return CreateCursor(nullptr, 3, 5, 32, 32, andPlane, xorPlane);
}

uint32_t TwoSquaresPixel(int x, int y) {
  if (x >= 4 && x < 12 && y >= 4 && y < 12) return 0xFF000000u;
  if (x >= 16 && x < 24 && y >= 16 && y < 24) return 0xFFFFFFFFu;
  return 0;
}

}  // namespace

// The cursor a window sets is the desktop's pointer over it: a drawn cursor
// pixel for pixel with its hot spot, a system cursor in its own shape, and
// over a control whose class names a cursor (an edit's I-beam) that one.
TEST_F(DesktopInput, TheCursorAWindowSetsIsThePointerTheDesktopShows) {
  PointerPicture probe;
  if (!DesktopPointer(&probe)) GTEST_SKIP() << "the display shows no pointer pictures";
  HCURSOR drawn = TwoSquaresCursor();
  ASSERT_TRUE(drawn);
  HWND left = Child(yrel::testing::MessageRecorder::kClassName, WS_VISIBLE, RECT{10, 10, 100, 90}, 1);
  HWND right = Child(yrel::testing::MessageRecorder::kClassName, WS_VISIBLE, RECT{110, 10, 200, 90}, 2);
  HWND plain = Child(yrel::testing::MessageRecorder::kClassName, WS_VISIBLE, RECT{210, 10, 300, 90}, 3);
  HWND edit = Child("EDIT", WS_VISIBLE | WS_BORDER, RECT{10, 110, 200, 140}, 4);
  recorder().Answer(WM_SETCURSOR, [&](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (hwnd == left) return SetCursor(drawn), TRUE;
    if (hwnd == right) return SetCursor(LoadCursorA(nullptr, IDC_CROSS)), TRUE;
    if (hwnd == plain) return SetCursor(LoadCursorA(nullptr, IDC_ARROW)), TRUE;
    return DefWindowProcA(hwnd, WM_SETCURSOR, wParam, lParam);
  });
  DrainQueue();
  auto pointerOver = [&](HWND hwnd) {
    PointerPicture picture;
    EXPECT_TRUE(DesktopPointTo(CentreOnScreen(hwnd)));
    DrainQueue();
    EXPECT_TRUE(DesktopPointer(&picture));
    return picture;
  };

  PointerPicture shown = pointerOver(left);
  ASSERT_EQ(32, shown.width);
  ASSERT_EQ(32, shown.height);
  EXPECT_EQ(3, shown.xHot);
  EXPECT_EQ(5, shown.yHot);
  int wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) wrong += shown.pixels[static_cast<size_t>(y) * 32 + x] != TwoSquaresPixel(x, y);
  EXPECT_EQ(0, wrong) << "pixels of the drawn cursor the desktop shows otherwise";

  const PointerPicture arrow = pointerOver(plain);
  const PointerPicture cross = pointerOver(right);
  EXPECT_NE(arrow.pixels, cross.pixels) << "the cross shows as the arrow";
  EXPECT_NE(shown.pixels, cross.pixels);
  // A cross points with its middle, the arrow with its tip.
  EXPECT_NEAR(cross.width / 2, cross.xHot, 2);
  EXPECT_NEAR(cross.height / 2, cross.yHot, 2);
  EXPECT_LT(arrow.xHot, arrow.width / 3);

  const PointerPicture beam = pointerOver(edit);
  EXPECT_NE(arrow.pixels, beam.pixels) << "the edit's class cursor is not shown";
  EXPECT_NE(cross.pixels, beam.pixels);
  // Back over the plain window the arrow again.
  EXPECT_EQ(arrow.pixels, pointerOver(plain).pixels);
  recorder().ClearAnswers();
  DestroyCursor(drawn);
}

namespace {
// The user of a shown print dialog: types the file and presses OK.
std::string g_printFile;
void CALLBACK WorkPrintDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Print");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  SetDlgItemTextA(dialog, 0x0484, g_printFile.c_str());
  PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}
}  // namespace

// A print set-up asked of the UI service that nobody answers for the user is
// the print dialog on the desktop, whose file answers; never a silent 0.
TEST_F(DesktopInput, APrintSetUpNobodyAnswersIsThePrintDialogShown) {
  yrel::platform::ClearUiScript();
  UseRealClock();  // the user's timer runs in the dialog's loop
  g_printFile = "/tmp/shown-print.pdf";
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, WorkPrintDialog);
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::PrintSetup;
  call.owner = top;
  call.caption = "Print";
  const yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
  KillTimer(nullptr, timer);
  EXPECT_EQ(answer.result, IDOK);
  EXPECT_EQ(answer.text, g_printFile);
  EXPECT_EQ(answer.number, 1);
}

// A tab control that asks for several rows and fixed widths wraps its tabs
// into rows of four, the chosen tab's row next to the page; a click on a tab
// of an upper row chooses it and brings its row down. One without the style
// keeps its single row that scrolls.
TEST_F(DesktopInput, AMultilineTabControlStandsInRowsAndAClickBringsTheChosenRowToThePage) {
  struct Case {
    const char* what;
    DWORD style;
    int rows;
  } cases[] = {{"several rows of fixed tabs", TCS_MULTILINE | TCS_FIXEDWIDTH, 4}, {"one scrolling row", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND tab = Child(WC_TABCONTROL, WS_VISIBLE | c.style, RECT{10, 10, 290, 190}, 600);
    for (int i = 0; i < 16; ++i) {
      std::string title = "Page " + std::to_string(i + 1);
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = title.data();
      SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    RECT client{}, first{};
    GetClientRect(tab, &client);
    ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    const int width = client.right / 4 - 2, height = first.bottom - first.top + 4;
    SendMessageA(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(width, height));
    DrainQueue();
    EXPECT_EQ(SendMessageA(tab, TCM_GETROWCOUNT, 0, 0), c.rows);
    RECT page{0, 0, client.right, client.bottom};
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    EXPECT_EQ(page.top, c.rows * height) << "the page lies below all rows";
    if (c.rows == 1) {
      RECT last{};
      EXPECT_FALSE(SendMessageA(tab, TCM_GETITEMRECT, 15, reinterpret_cast<LPARAM>(&last))) << "the row scrolls";
      continue;
    }
    // Row by row of four, the first row (with the chosen first tab) next to the page.
    for (int i = 0; i < 16; ++i) {
      RECT r{};
      ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)));
      const int row = i / 4, place = row == 0 ? 3 : row - 1;
      const RECT want{(i % 4) * width, place * height, (i % 4 + 1) * width, (place + 1) * height};
      EXPECT_TRUE(EqualRect(&r, &want)) << i << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    // The user clicks "Page 6", in the top row now.
    RECT r{};
    SendMessageA(tab, TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r));
    ASSERT_EQ(r.top, 0);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tab, &at);
    ASSERT_TRUE(DesktopClick(at));
    DrainQueue();
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 5);
    SendMessageA(tab, TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.bottom, 4 * height) << "its row has come down to the page";
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 0) << "the first row moved to the top";
    ExpectScreenShows(tab);
    DestroyWindow(tab);
    created_.erase(std::find(created_.begin(), created_.end(), tab));
  }
}
