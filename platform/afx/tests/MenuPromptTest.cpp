// A frame's menu worked with the mouse on a desktop: the item under the
// mouse shows its prompt in the status bar, and the idle text comes back
// when the menu closes. Run on a virtual display by the OnXvfb test.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/afx/Afx.h"
#include "platform/afx/StatusBar.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/tests/ScreenShows.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Builds a frame with a one-pane status bar and a File menu, moves and clicks the desktop pointer
// over it, and reads the pane's text and pixels after each step. The command ids tie menu items to
// string resources, from which the prompts come. Input takes effect only once messages are
// dispatched, so Drain has to run between an input and the check of its result.
constexpr UINT kSave = 0x6101, kPrint = 0x6102, kClose = 0x6103;

// Desktop input arrives with a delay, so one empty queue does not mean that all is done: 20 rounds
// with 5 ms pauses wait at least 100 ms. WM_QUIT is dropped, so it neither ends the loop nor gets
// dispatched.
void Drain() {
  MSG msg;
  for (int round = 0; round < 20; ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

POINT RowCentre(HWND menuWindow, int row) {
  const RECT r = yrel::platform::win::MenuRowOnScreen(menuWindow, row);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND OpenMenuWindow() {
  // "#32768" is the system's window class for menus. Passing the last hit back in continues the
  // search behind it, which steps over menu windows that are not visible.
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w)) return w;
  return nullptr;
}

TEST(MenuPromptOnDesktop, TheItemUnderTheMouseShowsItsPromptAndAClosedMenuTheIdleText) {
  if (!yrel::platform::win::DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
  // Only the text before the newline is expected as the prompt.
  yrel::platform::AddStringResource(nullptr, kSave, "Saves the picture to a file\nSave");
  yrel::platform::AddStringResource(nullptr, kPrint, "Prints the picture");
  auto app = std::make_unique<CWinApp>("Menu prompt test");
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Prompts", WS_OVERLAPPEDWINDOW, RECT{60, 60, 460, 300}));
  CStatusBar status;
  ASSERT_TRUE(status.Create(frame));
  const UINT panes[] = {ID_SEPARATOR};
  status.SetIndicators(panes, 1);
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kSave, "&Save");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kPrint, "&Print");
  AppendMenuA(file, MF_STRING, kClose, "&Close");  // a command without a string
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  ::SetMenu(frame->m_hWnd, bar);
  frame->ShowWindow(SW_SHOW);
  frame->RecalcLayout();
  SetForegroundWindow(frame->m_hWnd);
  Drain();
  // Taken while the line is still blank. The row without a prompt must match this picture, and the
  // idle text after closing must differ from it.
  const std::vector<DWORD> before = WindowPixelsOnScreen(status.m_hWnd);

  POINT client{0, 0};
  ClientToScreen(frame->m_hWnd, &client);
  RECT cell{};
  ASSERT_TRUE(yrel::platform::win::NativeMenuBarCell(frame->m_hWnd, 0, &cell));
  // The menu bar lies above the client area, so the click goes half a menu height above the client
  // origin, at the middle of the first cell.
  ASSERT_TRUE(yrel::platform::win::DesktopClick(
      POINT{client.x + (cell.left + cell.right) / 2, client.y - yrel::platform::win::kMenuHeight / 2}));
  Drain();
  HWND popup = OpenMenuWindow();
  ASSERT_NE(popup, nullptr);

  const struct {
    // The row index counts the separator: Save is 0, the separator 1, Print 2 and Close 3. Row 0
    // comes again at the end so that its picture can be compared with the first.
    int row;
    const char* prompt;
  } rows[] = {{0, "Saves the picture to a file"}, {2, "Prints the picture"}, {3, ""}, {0, "Saves the picture to a file"}};
  std::vector<std::vector<DWORD>> pictures;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    ASSERT_TRUE(yrel::platform::win::DesktopPointTo(RowCentre(popup, r.row)));
    Drain();
    EXPECT_EQ(std::string(status.GetPaneText(0)), r.prompt);
    pictures.push_back(WindowPixelsOnScreen(status.m_hWnd));
  }
  EXPECT_NE(pictures[0], pictures[1]) << "the screen shows the new prompt";
  EXPECT_EQ(pictures[0], pictures[3]);
  EXPECT_EQ(pictures[2], before) << "an item without a prompt leaves the line empty";

  // A press beside the menu closes it: the idle text is back.
  RECT frameRect{};
  frame->GetWindowRect(&frameRect);
  // With the rectangle given at creation this is (440, 240): inside the frame, but well to the
  // right of the popup under the first menu cell.
  ASSERT_TRUE(yrel::platform::win::DesktopClick(POINT{frameRect.right - 20, frameRect.bottom - 60}));
  Drain();
  EXPECT_EQ(OpenMenuWindow(), nullptr);
  EXPECT_EQ(std::string(status.GetPaneText(0)), "Ready");
  EXPECT_NE(WindowPixelsOnScreen(status.m_hWnd), before);
  frame->DestroyWindow();
  Drain();
}

}  // namespace
