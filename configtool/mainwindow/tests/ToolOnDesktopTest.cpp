// The configuration tool's window on a desktop, driven by a user's clicks
// through the display server: run on a virtual display by the OnXvfb test;
// skipped headless.
#include <gtest/gtest.h>

#include <string>

#include "configtool/forms/FormWindow.h"
#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/tests/ScreenShows.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace yrel::setarn;
using yrel::platform::win::DesktopClick;

class ToolOnDesktop : public yrel::setarn::testing::LaserPageFixture {
 protected:
  void SetUp() override {
    if (!yrel::platform::win::DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The tool's window shown on the desktop at the size its user gives it.
  // Clicks go to it only once the display shows it (later on a loaded machine).
  static void ShowOnDesktop(forms::FormWindow& window) {
    ShowWindow(window.Window(), SW_SHOW);
    MoveWindow(window.Window(), 0, 0, 1020, 760, TRUE);
    window.Refresh();
    Pump();
    ASSERT_TRUE(ScreenShowsWithin(window.Window(), 10000)) << "the tool's window did not reach the screen in 10 s";
  }
  static POINT Centre(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Clicks the page's tab as the user does.
  static void ClickTab(forms::FormWindow& window, int page) {
    HWND tabs = window.ControlWindow("SSTab1");
    RECT item{};
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, page, reinterpret_cast<LPARAM>(&item)));
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(tabs, &at);
    ASSERT_TRUE(DesktopClick(at));
    Pump();
  }
  static bool quit;
};
bool ToolOnDesktop::quit = false;


// A box of another page sits where a hidden control of the Configuration
// page has its place: the click reaches the box all the same.
TEST_F(ToolOnDesktop, BoxesOfEveryPageTakeClicksWhereHiddenControlsOfTheFirstPageLie) {
  Start();
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  const struct {
    int page;
    const char* box;
  } cases[] = {{2, "CheckLine458"}, {3, "CheckFiberOut"}, {3, "CheckPmt1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    ClickTab(window, c.page);
    ASSERT_EQ(c.page, f().Get<forms::TabControl>("SSTab1").Tab());
    HWND box = window.ControlWindow(c.box);
    ASSERT_TRUE(IsWindowVisible(box));
    if (!IsWindowEnabled(box)) {
      f().Check(c.box).SetEnabled(true);
      window.Refresh();
    }
    // The case is the one in question: a hidden window of the first page lies there.
    POINT centre = Centre(box);
    bool hiddenBelow = false;
    for (const std::string& name : f().Order()) {
      HWND other = window.ControlWindow(name);
      RECT r;
      if (other && other != box && !IsWindowVisible(other) && f().Get<forms::Control>(name).Page() == 0 &&
          GetWindowRect(other, &r) && PtInRect(&r, centre))
        hiddenBelow = true;
    }
    EXPECT_TRUE(hiddenBelow);
    const bool before = f().Check(c.box).Checked();
    ASSERT_TRUE(DesktopClick(centre));
    Pump();
    EXPECT_NE(before, f().Check(c.box).Checked());
    EXPECT_EQ(f().Check(c.box).Checked() ? BST_CHECKED : BST_UNCHECKED, SendMessageA(box, BM_GETCHECK, 0, 0));
    UpdateWindow(window.Window());
    EXPECT_EQ(0, ScreenPixelsDiffering(window.Window()));
  }
}

// On every page the user opens, no control shows the program's internal
// name as its text; the boxes the stand's page names carry their captions.
TEST_F(ToolOnDesktop, NoControlShowsItsInternalName) {
  Start();
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  const int pages = static_cast<int>(SendMessageA(window.ControlWindow("SSTab1"), TCM_GETITEMCOUNT, 0, 0));
  ASSERT_GT(pages, 5);
  for (int page = pages - 1; page >= 0; --page) {
    ClickTab(window, page);
    for (const std::string& name : f().Order()) {
      HWND control = window.ControlWindow(name);
      if (!control || !IsWindowVisible(control)) continue;
      char text[256] = {};
      GetWindowTextA(control, text, sizeof text);
      EXPECT_NE(name, text) << "page " << page;
    }
  }
  char caption[64] = {};
  GetWindowTextA(window.ControlWindow("CheckImageFlip"), caption, sizeof caption);
  EXPECT_STREQ("Image Flip (only for rel > 3.0)", caption);
}

// Exit (the button, and File's entry) ends the tool: the window goes and its
// loop ends, the databases closed.
TEST_F(ToolOnDesktop, ExitEndsTheTool) {
  for (const char* exit : {"CmdCancel", "mnuExit"}) {
    SCOPED_TRACE(exit);
    Start();
    quit = false;
    {
      forms::FormWindow window(f(), [this] { return f().QueryClose(); });
      ShowOnDesktop(window);
      if (std::string(exit) == "mnuExit") {
        // The menu's entry: File opened with its key, then Exit clicked.
        ASSERT_EQ(nullptr, window.ControlWindow(exit));
        ASSERT_TRUE(yrel::platform::win::DesktopKey('F', false, false, true));
        Pump();
        HWND popup = nullptr;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !popup; w = GetWindow(w, GW_HWNDNEXT)) {
          char name[16] = {};
          GetClassNameA(w, name, sizeof name);
          if (IsWindowVisible(w) && std::string(name) == "#32768") popup = w;
        }
        ASSERT_NE(nullptr, popup) << "File opens its menu";
        HMENU menu = yrel::platform::win::MenuOfWindow(popup);
        int row = -1;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
          char text[64] = {};
          GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
          if (std::string(text) == "Exit") row = i;
        }
        ASSERT_GE(row, 0);
        const RECT entry = yrel::platform::win::MenuRowOnScreen(popup, row);
        ASSERT_TRUE(DesktopClick(POINT{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2}));
      } else {
        ASSERT_TRUE(IsWindowVisible(window.ControlWindow(exit)));
        ASSERT_TRUE(DesktopClick(Centre(window.ControlWindow(exit))));
      }
      Pump();
      EXPECT_TRUE(quit);
      EXPECT_TRUE(f().Unloaded());
      EXPECT_FALSE(IsWindowVisible(window.Window()));
      EXPECT_EQ(nullptr, SystemDatabase());
    }
    form_.reset();
  }
}

}  // namespace
