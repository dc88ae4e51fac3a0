/*
 * Installs message and mouse hooks on the calling thread, posts messages to a window and checks
 * which ones the hooks record, alter or discard as the queue is read. The hook procedures get no
 * context argument, so they share their lists and the handle for CallNextHookEx through file-wide
 * variables. A test that records therefore drains the queue and clears its lists before it
 * installs a hook, and unhooks before it ends, so that nothing leaks into the next. The last two
 * tests cover refused hook requests and the screen saver setting.
 */
#include "platform/win/WindowsHooks.h"

#include "platform/base/ThreadObject.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using WindowsHooksTest = WinTest;

std::vector<UINT> g_seen;
HHOOK g_outer = nullptr;

LRESULT CALLBACK Recorder(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  // The number is stored before the chain goes on, so the list holds WM_KEYDOWN even where Eater
  // then turns the same MSG into WM_NULL.
  if (code == HC_ACTION && wParam == PM_REMOVE) g_seen.push_back(msg->message);
  return CallNextHookEx(g_outer, code, wParam, lParam);
}

// Turns key-downs into null messages.
LRESULT CALLBACK Eater(int, WPARAM, LPARAM lParam) {
  // Neither the code nor the removal flag is looked at: any key-down that reaches this procedure
  // is changed.
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  if (msg->message == WM_KEYDOWN) msg->message = WM_NULL;
  return 0;
}

TEST_F(WindowsHooksTest, TheHookSeesRemovedMessagesOnlyAndMayNullThem) {
  HWND hwnd = Make();
  DrainQueue();
  g_seen.clear();
  HHOOK inner = SetWindowsHookExA(WH_GETMESSAGE, &Eater, nullptr, 0);
  g_outer = SetWindowsHookExA(WH_GETMESSAGE, &Recorder, nullptr, 0);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(g_outer, nullptr);
  // The recorder's CallNextHookEx reaches the eater, set before it.
  ASSERT_TRUE(PostMessageA(hwnd, WM_KEYDOWN, 'A', 0));
  ASSERT_TRUE(PostMessageA(hwnd, 1027, 8, 0));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(g_seen.empty()) << "a message that stays in the queue passes untouched";
  // Eater would null the message on a mere look too, so an intact WM_KEYDOWN shows that no hook
  // ran for this peek.
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_NULL));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, 1027u);
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_KEYDOWN, 1027u}));
  EXPECT_TRUE(UnhookWindowsHookEx(g_outer));
  EXPECT_TRUE(UnhookWindowsHookEx(inner));
  // A handle is good for one removal; the second must fail.
  EXPECT_FALSE(UnhookWindowsHookEx(inner));
  // With both hooks gone a key-down arrives unchanged, and the list stays at its two entries.
  ASSERT_TRUE(PostMessageA(hwnd, WM_KEYDOWN, 'B', 0));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(g_seen.size(), 2u);
}

struct MouseSeen {
  UINT message;
  POINT screen;
  HWND hwnd;
};
std::vector<MouseSeen> g_mouse;
HHOOK g_mouseHook = nullptr;

// For a mouse hook wParam is the message number and lParam points to the position and window, not
// to a MSG as in Recorder.
LRESULT CALLBACK MouseRecorder(int code, WPARAM wParam, LPARAM lParam) {
  const auto* data = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION) g_mouse.push_back({static_cast<UINT>(wParam), data->pt, data->hwnd});
  return CallNextHookEx(g_mouseHook, code, wParam, lParam);
}

// Discards right-button clicks.
LRESULT CALLBACK RightClickEater(int, WPARAM wParam, LPARAM) { return wParam == WM_RBUTTONDOWN ? 1 : 0; }

TEST_F(WindowsHooksTest, TheMouseHookSeesTakenMouseMessagesOnTheScreenAndMayDiscardThem) {
  HWND hwnd = Make();
  // Away from the screen's corner, client and screen positions differ. With a client origin of
  // (40, 30), the click at (5, 7) must be reported at (45, 37).
  ASSERT_TRUE(::MoveWindow(hwnd, 40, 30, 200, 100, FALSE));
  DrainQueue();
  g_mouse.clear();
  g_seen.clear();
  HHOOK eater = SetWindowsHookExA(WH_MOUSE, &RightClickEater, nullptr, 0);
  g_mouseHook = SetWindowsHookExA(WH_MOUSE, &MouseRecorder, nullptr, 0);
  g_outer = SetWindowsHookExA(WH_GETMESSAGE, &Recorder, nullptr, 0);
  ASSERT_NE(eater, nullptr);
  ASSERT_NE(g_mouseHook, nullptr);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  ASSERT_TRUE(PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7)));
  ASSERT_TRUE(PostMessageA(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(9, 2)));
  ASSERT_TRUE(PostMessageA(hwnd, WM_KEYDOWN, 'A', 0));
  std::vector<UINT> taken;
  // The peek that meets the right click must go on to the key-down behind it; if it answered
  // false, the loop would end with the left click alone.
  for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) taken.push_back(msg.message);
  // The recorder's CallNextHookEx reaches the eater, set before it, and not the message hook.
  EXPECT_EQ(taken, (std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN})) << "the right click is discarded";
  // Two, not three: the key-down is no mouse message, while the right click is recorded before the
  // eater's nonzero result discards it.
  ASSERT_EQ(g_mouse.size(), 2u);
  EXPECT_EQ(g_mouse[0].message, UINT(WM_LBUTTONDOWN));
  EXPECT_EQ(g_mouse[0].screen.x, origin.x + 5);
  EXPECT_EQ(g_mouse[0].screen.y, origin.y + 7);
  EXPECT_EQ(g_mouse[0].hwnd, hwnd);
  EXPECT_EQ(g_mouse[1].message, UINT(WM_RBUTTONDOWN));
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN})) << "the message hook sees what is kept";
  EXPECT_TRUE(UnhookWindowsHookEx(g_outer));
  EXPECT_TRUE(UnhookWindowsHookEx(g_mouseHook));
  EXPECT_TRUE(UnhookWindowsHookEx(eater));
  ASSERT_TRUE(PostMessageA(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, 0));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_RBUTTONDOWN));
  EXPECT_EQ(g_mouse.size(), 2u);
}

TEST_F(WindowsHooksTest, AHookSetForTheCallersOwnThreadSeesWhatItsMessageLoopTakes) {
  // The two ids differ here: the thread's id and its queue's.
  ASSERT_NE(GetCurrentThreadId(), yrel::platform::CurrentQueueThreadId());
  HWND hwnd = Make();
  struct Case {
    const char* name;
    DWORD threadId;
  };
  const Case cases[] = {{"none given", 0}, {"the thread's own", GetCurrentThreadId()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrainQueue();
    g_seen.clear();
    g_outer = SetWindowsHookExA(WH_GETMESSAGE, &Recorder, nullptr, c.threadId);
    ASSERT_NE(g_outer, nullptr);
    ASSERT_TRUE(PostMessageA(hwnd, WM_KEYDOWN, VK_TAB, 0));
    ASSERT_TRUE(PostMessageA(hwnd, WM_CHAR, 'x', 0));
    MSG msg;
    // GetMessageA answers 0 for WM_QUIT and -1 on failure, so only a value above zero means an
    // ordinary message.
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, UINT(WM_CHAR));
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    // Left in place, this hook would record the second pass's messages once more.
    EXPECT_TRUE(UnhookWindowsHookEx(g_outer));
  }
}

TEST_F(WindowsHooksTest, OnlyMessageRetrievalAndMouseHooksAreTaken) {
  EXPECT_EQ(SetWindowsHookExA(2 /* keyboard */, &Eater, nullptr, 0), nullptr);
  EXPECT_EQ(SetWindowsHookExA(WH_GETMESSAGE, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, nullptr, nullptr, 0), nullptr);
}

TEST_F(WindowsHooksTest, TheScreenSaverFlagIsKeptAndRestored) {
  BOOL before = FALSE;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &before, 0));
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0));
  // Starts as TRUE so that a query that writes nothing fails the check below.
  BOOL now = TRUE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &now, 0);
  EXPECT_FALSE(now);
  // Puts back the value found at the start, since the setting outlives the test.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, before, nullptr, 0);
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &now, 0);
  EXPECT_EQ(now, before);
}

}  // namespace
