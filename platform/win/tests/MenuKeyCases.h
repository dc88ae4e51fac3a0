#pragma once
// The keyboard use of a window's menu bar as a table of strokes and what
// they leave, shared by the tests that type them as messages (headless) and
// as real keys on a desktop.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Accelerators.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/testing/MessageRecorder.h"

namespace menukeys {

// File: New, -, Open (grey), Save, Save As, Exit; Edit: Copy, Paste,
// Insert > (Row, Column); Help runs at once.
enum : UINT {
  kNew = 101, kOpen = 102, kSave = 103, kSaveAs = 104, kExit = 105,
  kCopy = 201, kPaste = 202, kRow = 211, kColumn = 212, kHelp = 300,
};

struct Bar {
  HMENU bar, file, edit, insert;
};

inline Bar MakeBar() {
  Bar b{CreateMenu(), CreatePopupMenu(), CreatePopupMenu(), CreatePopupMenu()};
  AppendMenuA(b.file, MF_STRING, kNew, "&New\tCtrl+N");
  AppendMenuA(b.file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(b.file, MF_STRING | MF_GRAYED, kOpen, "&Open...");
  AppendMenuA(b.file, MF_STRING, kSave, "&Save");
  AppendMenuA(b.file, MF_STRING, kSaveAs, "Save &As...");
  AppendMenuA(b.file, MF_STRING, kExit, "E&xit");
  AppendMenuA(b.insert, MF_STRING, kRow, "&Row");
  AppendMenuA(b.insert, MF_STRING, kColumn, "&Column");
  AppendMenuA(b.edit, MF_STRING, kCopy, "&Copy");
  AppendMenuA(b.edit, MF_STRING, kPaste, "&Paste");
  AppendMenuA(b.edit, MF_POPUP, reinterpret_cast<UINT_PTR>(b.insert), "&Insert");
  AppendMenuA(b.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(b.file), "&File");
  AppendMenuA(b.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(b.edit), "&Edit");
  AppendMenuA(b.bar, MF_STRING, kHelp, "&Help");
  return b;
}

// The program's accelerator: Ctrl+N is New.
inline HACCEL MakeAccelerators() {
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(kNew)}};
  return CreateAcceleratorTable(entries, 1);
}

struct Stroke {
  int vk;
  bool alt, ctrl;
};

// "Alt+F Down Enter": Alt alone, Alt or Ctrl with a key, F10, arrows,
// Enter, Esc, letters.
inline std::vector<Stroke> Strokes(const std::string& text) {
  std::vector<Stroke> out;
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    Stroke s{0, false, false};
    if (w.rfind("Alt+", 0) == 0) s.alt = true, w = w.substr(4);
    if (w.rfind("Ctrl+", 0) == 0) s.ctrl = true, w = w.substr(5);
    if (w == "Alt") s.vk = VK_MENU;
    else if (w == "F10") s.vk = VK_F10;
    else if (w == "Down") s.vk = VK_DOWN;
    else if (w == "Up") s.vk = VK_UP;
    else if (w == "Left") s.vk = VK_LEFT;
    else if (w == "Right") s.vk = VK_RIGHT;
    else if (w == "Enter") s.vk = VK_RETURN;
    else if (w == "Esc") s.vk = VK_ESCAPE;
    else s.vk = w[0];
    out.push_back(s);
  }
  return out;
}

struct Case {
  const char* keys;
  std::vector<UINT> commands;  // WM_COMMAND ids the window got, in order
  int barItem;                 // the highlighted bar item afterwards, -1: none
  int open;                    // pop-up menus open afterwards
  int lit;                     // the highlighted row of the innermost one, -1: none
  std::string menuChars;       // the letters the window was asked about (WM_MENUCHAR)
  std::string typed;           // the characters that reached the window (WM_CHAR)
};

inline const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Alt+F", {}, 0, 1, 0, "", ""},
      {"Alt+F Down Down Enter", {kSaveAs}, -1, 0, -1, "", ""},  // past the separator and the grey item
      {"Alt+F Up Enter", {kExit}, -1, 0, -1, "", ""},          // round to the last
      {"Alt+F Esc", {}, 0, 0, -1, "", ""},
      {"Alt+F Esc Esc A", {}, -1, 0, -1, "", "a"},             // the keys are the window's again
      {"Alt+F X", {kExit}, -1, 0, -1, "", ""},
      {"Alt+F Right", {}, 1, 1, 0, "", ""},
      {"Alt+F Left", {}, 2, 0, -1, "", ""},                    // round to Help, which has no pop-up
      {"F10", {}, 0, 0, -1, "", ""},
      {"F10 Right Down", {}, 1, 1, 0, "", ""},
      {"Alt", {}, 0, 0, -1, "", ""},
      {"Alt Enter", {}, 0, 1, 0, "", ""},
      {"Alt Alt", {}, -1, 0, -1, "", ""},
      {"Alt+E Down Down Right", {}, 1, 2, 0, "", ""},
      {"Alt+E Down Down Right Left", {}, 1, 1, 2, "", ""},
      {"Alt+E I C", {kColumn}, -1, 0, -1, "", ""},
      {"Alt+H", {kHelp}, -1, 0, -1, "", ""},
      {"Alt+G", {}, -1, 0, -1, "g", ""},                       // no item has it: the window's own mnemonics
      {"Ctrl+N", {kNew}, -1, 0, -1, "", ""},
  };
  return cases;
}

// The windows of the open pop-up menus.
inline std::vector<HWND> MenuWindows() {
  std::vector<HWND> out;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w)) out.push_back(w);
  return out;
}

inline int Lit(HMENU menu) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
  return -1;
}

// The program's loop, run after each stroke.
inline void Pump(HWND window, HACCEL accelerators) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!TranslateAccelerator(window, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
}

// What the strokes left: the window's messages and the menus' state.
inline Case Observe(const char* keys, HWND window, const Bar& b) {
  Case got{keys, {}, Lit(b.bar), 0, -1, "", ""};
  for (const auto& m : yrel::testing::MessageRecorder::Instance().Log()) {
    if (m.hwnd != window) continue;
    if (m.message == WM_COMMAND) got.commands.push_back(LOWORD(m.wParam));
    if (m.message == WM_MENUCHAR) got.menuChars += static_cast<char>(LOWORD(m.wParam));
    if (m.message == WM_CHAR) got.typed += static_cast<char>(m.wParam);
  }
  // The innermost open pop-up: Insert lies inside Edit.
  int depth = 0;
  for (HWND w : MenuWindows()) {
    ++got.open;
    HMENU menu = yrel::platform::win::MenuOfWindow(w);
    const int level = menu == b.insert ? 2 : 1;
    if (level > depth) depth = level, got.lit = Lit(menu);
  }
  return got;
}

// Runs every case on a new window: `type` gives one stroke to it.
inline void RunCases(const std::function<HWND(HMENU)>& makeWindow, const std::function<void(HWND, const Stroke&)>& type) {
  HACCEL accelerators = MakeAccelerators();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.keys);
    Bar b = MakeBar();
    HWND window = makeWindow(b.bar);
    ASSERT_NE(window, nullptr);
    Pump(window, accelerators);
    yrel::testing::MessageRecorder::Instance().Clear();
    for (const Stroke& s : Strokes(c.keys)) {
      type(window, s);
      Pump(window, accelerators);
    }
    const Case got = Observe(c.keys, window, b);
    EXPECT_EQ(got.commands, c.commands);
    EXPECT_EQ(got.barItem, c.barItem) << "the highlighted bar item";
    EXPECT_EQ(got.open, c.open) << "the pop-ups open";
    EXPECT_EQ(got.lit, c.lit) << "the highlighted row of the innermost pop-up";
    EXPECT_EQ(got.menuChars, c.menuChars);
    EXPECT_EQ(got.typed, c.typed);
    DestroyWindow(window);  // its menu, and the pop-ups open on it, go with it
    Pump(window, accelerators);
    EXPECT_TRUE(MenuWindows().empty());
  }
  DestroyAcceleratorTable(accelerators);
}

// The rows of a window's picture whose left edge inside its frame has the
// highlight colour: [top, bottom), or {0, 0} when none has.
inline std::pair<int, int> LitBand(HBITMAP picture) {
  DIBSECTION dib{};
  GetObjectA(picture, sizeof dib, &dib);
  const COLORREF lit = GetSysColor(COLOR_HIGHLIGHT);
  const DWORD want = (GetRValue(lit) << 16) | (GetGValue(lit) << 8) | GetBValue(lit);
  int top = -1, bottom = -1;
  for (int y = 0; y < dib.dsBm.bmHeight; ++y) {
    const DWORD px = static_cast<const DWORD*>(dib.dsBm.bmBits)[y * dib.dsBm.bmWidth + 3] & 0xFFFFFF;
    if (px != want) continue;
    if (top < 0) top = y;
    EXPECT_TRUE(bottom < 0 || bottom == y) << "one band only";
    bottom = y + 1;
  }
  return top < 0 ? std::pair<int, int>{0, 0} : std::pair<int, int>{top, bottom};
}

// A row's band in its menu window's client pixels.
inline std::pair<int, int> RowBand(HWND menuWindow, int row) {
  RECT r = yrel::platform::win::MenuRowOnScreen(menuWindow, row);
  POINT origin{0, 0};
  ClientToScreen(menuWindow, &origin);
  return {r.top - origin.y, r.bottom - origin.y};
}

}  // namespace menukeys
