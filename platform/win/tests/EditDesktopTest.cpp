// Edit fields on a desktop, clicked, dragged and typed into through the
// display server as a user does, and their caret and selection on the screen:
// run on a virtual display by the OnXvfb test; skipped headless.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/qt/GuiApplication.h"
#include "platform/win/tests/EditProbe.h"
#include "platform/win/tests/OtherDisplayClient.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using namespace edit_probe;
using namespace yrel::platform::win;

class DesktopInputEdits : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    if (!DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
    top_ = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{40, 40, 360, 240});
    SetForegroundWindow(top_);
    Loop();
  }

  HWND Field(const char* text, RECT r, UINT_PTR id) {
    HWND edit = CreateWindowExA(0, WC_EDIT, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, top_, reinterpret_cast<HMENU>(id), nullptr, nullptr);
    created_.insert(created_.begin(), edit);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FieldFont()), TRUE);
    Loop();
    return edit;
  }

  // The program's message loop.
  static void Loop() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  static POINT At(HWND edit, const std::string& text, size_t pos, int nudge = 1) {
    RECT client;
    GetClientRect(edit, &client);
    return ScreenPoint(edit, BoundaryX(edit, text, pos) + nudge, client.bottom / 2);
  }

  // What the screen shows of a field's line.
  static Seen OnScreen(HWND edit) {
    Loop();
    HBITMAP screen = GrabScreen();
    EXPECT_TRUE(screen);
    RECT client;
    GetClientRect(edit, &client);
    Seen seen = Read(screen, ScreenPoint(edit, 0, 0), SIZE{client.right, client.bottom}, LineTop(edit, 0),
                     Measure(edit).Height());
    DeleteObject(screen);
    return seen;
  }

  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD a = 0, b = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }

  HWND top_ = nullptr;
};

// A click between "0." and "5" puts the caret there (the screen shows it at
// the boundary's measured x); typing "7" gives "0.75".
TEST_F(DesktopInputEdits, AClickBetweenTwoCharactersThenTypingInsertsThere) {
  const std::string text = "0.5";
  HWND edit = Field(text.c_str(), RECT{20, 20, 220, 50}, 10);
  ASSERT_TRUE(DesktopClick(At(edit, text, 2)));
  Loop();
  EXPECT_EQ(GetFocus(), edit);
  const Seen seen = OnScreen(edit);
  EXPECT_EQ(seen.caretColumns, std::vector<int>{BoundaryX(edit, text, 2)});
  EXPECT_EQ(seen.highlightFrom, -1);
  ASSERT_TRUE(DesktopType("7"));
  Loop();
  EXPECT_EQ(TextOf(edit), "0.75");
}

// A drag selects the characters it passes over, the screen highlights
// exactly their measured extent, and typing replaces them.
TEST_F(DesktopInputEdits, ADragSelectsAndTypingReplacesTheSelection) {
  const std::string text = "0.5 mm";
  // Away from the other tests' clicks, so that the press makes no double click with one.
  HWND edit = Field(text.c_str(), RECT{20, 120, 220, 150}, 10);
  ASSERT_TRUE(DesktopDrag(At(edit, text, 1), At(edit, text, 3)));
  Loop();
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(1), DWORD(3)));
  const Seen seen = OnScreen(edit);
  EXPECT_EQ(seen.highlightFrom, BoundaryX(edit, text, 1));
  EXPECT_EQ(seen.highlightTo, BoundaryX(edit, text, 3));
  EXPECT_TRUE(seen.highlightSolid);
  EXPECT_GT(seen.highlightTextPixels, 4);
  EXPECT_EQ(seen.caretColumns, std::vector<int>{BoundaryX(edit, text, 3)});
  ASSERT_TRUE(DesktopType("x"));
  Loop();
  EXPECT_EQ(TextOf(edit), "0x mm");
}

// Ctrl+A Ctrl+C in one field, a click at the end of another and Ctrl+V
// copies the text; Ctrl+Z takes the paste back.
TEST_F(DesktopInputEdits, CopyInOneFieldPasteInAnotherAndUndo) {
  const std::string first = "0.25", second = "x";
  HWND from = Field(first.c_str(), RECT{20, 20, 220, 50}, 10);
  HWND to = Field(second.c_str(), RECT{20, 70, 220, 100}, 11);
  ASSERT_TRUE(DesktopClick(At(from, first, 1)));
  Loop();
  ASSERT_TRUE(DesktopKey('A', true));
  Loop();
  EXPECT_EQ(Selection(from), std::make_pair(DWORD(0), DWORD(4)));
  ASSERT_TRUE(DesktopKey('C', true));
  Loop();
  EXPECT_EQ(ClipboardText(), first);
  ASSERT_TRUE(DesktopClick(At(to, second, 1, 20)));
  Loop();
  ASSERT_TRUE(DesktopKey('V', true));
  Loop();
  EXPECT_EQ(TextOf(to), "x0.25");
  EXPECT_EQ(TextOf(from), first);
  ASSERT_TRUE(DesktopKey('Z', true));
  Loop();
  EXPECT_EQ(TextOf(to), "x");
}

// A key the display takes the release of only after its repeat delay (a
// busy display, held up between the two) types its character once on the
// display the synthetic input drives: typed text is what the script typed.
TEST_F(DesktopInputEdits, AKeyReleasedLateByTheDisplayTypesOnce) {
  HWND edit = Field("", RECT{20, 20, 220, 50}, 10);
  ASSERT_TRUE(DesktopClick(At(edit, "", 0)));
  Loop();
  ASSERT_TRUE(DesktopType("a"));
  Loop();
  ASSERT_EQ(TextOf(edit), "a");
  // The stroke from another client of the display, its release held back
  // well past the usual 660 ms delay.
  yrel::testing::OtherDisplayClient other;
  ASSERT_TRUE(other.Open());
  auto serve = [](int ms) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
         std::chrono::steady_clock::now() < end;) {
      yrel::platform::ProcessGuiEvents();
      Loop();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  other.Key('b', true);
  serve(1500);
  other.Key('b', false);
  serve(300);
  EXPECT_EQ(TextOf(edit), "ab");
}

// The Delete key takes the character after the caret, then the selection,
// and types nothing itself.
TEST_F(DesktopInputEdits, DeleteRemovesTheCharacterAfterTheCaretThenTheSelection) {
  const std::string text = "0.75";
  HWND edit = Field(text.c_str(), RECT{20, 20, 220, 50}, 10);
  ASSERT_TRUE(DesktopClick(At(edit, text, 1)));
  Loop();
  ASSERT_TRUE(DesktopKey(VK_DELETE));
  Loop();
  EXPECT_EQ(TextOf(edit), "075");
  ASSERT_TRUE(DesktopKey(VK_END, false, true));
  Loop();
  ASSERT_TRUE(DesktopKey(VK_DELETE));
  Loop();
  EXPECT_EQ(TextOf(edit), "0");
}

// A text of 40 lines in a field that shows fewer: the wheel, the bar's
// lower arrow and Page Down bring later lines into view.
TEST_F(DesktopInputEdits, ALongTextScrollsByTheWheelTheBarAndPageDown) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + (i < 40 ? "\r\n" : "");
  HWND edit = CreateWindowExA(0, WC_EDIT, text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 20, 20, 220,
                              160, top_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(12)), nullptr, nullptr);
  created_.insert(created_.begin(), edit);
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FieldFont()), TRUE);
  Loop();
  RECT client;
  GetClientRect(edit, &client);
  const int page = client.bottom / Measure(edit).Height();
  ASSERT_GT(page, 2);
  ASSERT_LT(page, 30);
  auto top = [&] { return static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  EXPECT_EQ(top(), 0);
  // Two notches towards the user: three lines each.
  ASSERT_TRUE(DesktopWheel(ScreenPoint(edit, client.right / 2, client.bottom / 2), -2));
  Loop();
  EXPECT_EQ(top(), 6);
  // The bar's lower arrow, at the bottom of the strip right of the client area.
  RECT frame;
  GetWindowRect(edit, &frame);
  ASSERT_TRUE(DesktopClick(POINT{frame.right - 3 - GetSystemMetrics(SM_CXVSCROLL) / 2, frame.bottom - 5}));
  Loop();
  EXPECT_EQ(top(), 7);
  // Page Down from the caret at the start moves the view a page.
  ASSERT_TRUE(DesktopClick(ScreenPoint(edit, 4, 2)));
  Loop();
  const int clicked = top();
  ASSERT_TRUE(DesktopKey(VK_NEXT));
  Loop();
  EXPECT_EQ(top(), clicked + page);
  DWORD caret = 0;
  SendMessageA(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  EXPECT_GE(static_cast<int>(caret), static_cast<int>(text.find("line " + std::to_string(clicked + page + 1))));
}

}  // namespace
