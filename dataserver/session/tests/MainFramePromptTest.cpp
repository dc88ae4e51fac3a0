// The data server's main frame on a desktop, its menu worked with the
// mouse: the item under the mouse shows its prompt in the frame's status
// line, as the screen shows it. Run on a virtual display by the OnXvfb test.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/session/UserOptions.h"
#include "platform/afx/CmdUI.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/tests/ScreenShows.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Empties the message queue twenty times with a 5 ms sleep after each pass, so it lasts at least
// 100 ms. Synthetic mouse input and the repaints it causes arrive over time, and a single pass
// could end before they do. WM_QUIT is taken out but not dispatched, so it ends nothing here.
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

// Walks the top-level windows of class #32768, the system's class for popup menus, and takes the
// first visible one. Hidden windows of that class are passed over, so null means that no menu is
// open, which the end of the test relies on.
HWND OpenMenuWindow() {
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w)) return w;
  return nullptr;
}

// The row index counts separators too: in the View menu row 4 is the separator, so "Database as
// Table" is row 7.
POINT RowCentre(HWND menuWindow, int row) {
  const RECT r = yrel::platform::win::MenuRowOnScreen(menuWindow, row);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A session in which every command of the table may run.
class EverythingAvailable : public ISessionCommands {
 public:
  BOOL RunSessionCommand(UINT) override { return TRUE; }
  // With every state granted, rows 0 to 3 of the View menu are not held back by the session. Row 7
  // depends on a database window instead and stays grey.
  BOOL IsInState(SessionCommandState) override { return TRUE; }
  void OnSettingsEdited() override {}
};

TEST(MainFramePromptOnDesktop, TheViewMenusItemsShowTheirPromptsInTheFramesStatusLine) {
  if (!yrel::platform::win::DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
  auto app = std::make_unique<CDarvoSessionApp>();
  ASSERT_TRUE(app->InitInstance());
  CMainFrame* frame = app->GetMainFrameObject();
  ASSERT_NE(frame, nullptr);
  EverythingAvailable commands;
  CUserOptions options;
  frame->AttachSession(&commands, &options, nullptr);
  frame->SetWindowPos(nullptr, 40, 40, 760, 560, SWP_NOZORDER);
  frame->ShowWindow(SW_SHOW);
  frame->RecalcLayout();
  SetForegroundWindow(frame->m_hWnd);
  Drain();
  HWND status = frame->GetStatusBar().m_hWnd;
  // The reference picture of the idle line, taken after the queue has settled and before the mouse
  // touches the menu. The first prompt must differ from it and the closed menu must bring it back
  // exactly.
  const std::vector<DWORD> ready = WindowPixelsOnScreen(status);

  POINT client{0, 0};
  // The menu bar lies directly above the client area, so its middle is half a menu height above
  // the client origin. The cell supplies only the horizontal position: one from 40 to 90 is
  // clicked at client.x + 65.
  ClientToScreen(frame->m_hWnd, &client);
  RECT cell{};
  ASSERT_TRUE(yrel::platform::win::NativeMenuBarCell(frame->m_hWnd, 1, &cell));  // "&View"
  ASSERT_TRUE(yrel::platform::win::DesktopClick(
      POINT{client.x + (cell.left + cell.right) / 2, client.y - yrel::platform::win::kMenuHeight / 2}));
  Drain();
  HWND popup = OpenMenuWindow();
  ASSERT_NE(popup, nullptr);

  // Row 0 comes first and last: its two pictures must be equal, which shows that the line is
  // redrawn completely and keeps nothing of the prompt before it.
  const struct {
    int row;
    const char* prompt;
  } rows[] = {
      {0, "Display a dialog box for brightness and contrast of the image."},
      {1, "Display a dialog box for selection of the displayed slice and for animation."},
      {2, "Display a dialog box for selection of the colour palette."},
      {3, "Shows the image alone on the whole screen; a mouse click or a key ends it"},
      {7, "Show database as table"},  // greyed without a database window, its prompt shows all the same
      {0, "Display a dialog box for brightness and contrast of the image."},
  };
  std::vector<std::vector<DWORD>> pictures;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    ASSERT_TRUE(yrel::platform::win::DesktopPointTo(RowCentre(popup, r.row)));
    Drain();
    // The pane text alone does not prove that the line was repainted, so the pixels are kept as
    // well and compared after the loop.
    EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(0)), r.prompt);
    pictures.push_back(WindowPixelsOnScreen(status));
  }
  EXPECT_NE(pictures[0], ready) << "the screen shows the prompt, not the idle text";
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  EXPECT_NE(pictures[2], pictures[3]);
  EXPECT_NE(pictures[3], pictures[4]);
  EXPECT_EQ(pictures[0], pictures[5]);

  // A press beside the menu closes it: the idle text is back on the screen.
  RECT frameRect{};
  frame->GetWindowRect(&frameRect);
  // With the frame at (40, 40) and 760 by 560 in size, its right and bottom edges are 800 and 600,
  // so the press lands at (780, 540), away from the menu at the upper left.
  ASSERT_TRUE(yrel::platform::win::DesktopClick(POINT{frameRect.right - 20, frameRect.bottom - 60}));
  Drain();
  EXPECT_EQ(OpenMenuWindow(), nullptr);
  EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(0)), "Ready");
  EXPECT_EQ(WindowPixelsOnScreen(status), ready);
  // The frame was given the addresses of two locals that are destroyed before app is, so it is
  // detached from them first.
  frame->DetachSession(nullptr);
  app->ExitInstance();
}

}  // namespace
