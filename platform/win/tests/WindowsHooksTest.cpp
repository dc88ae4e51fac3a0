#include "platform/win/WindowsHooks.h"

#include "platform/win/SystemMetrics.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using WindowsHooksTest = WinTest;

std::vector<UINT> g_seen;
HHOOK g_outer = nullptr;

LRESULT CALLBACK Recorder(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) g_seen.push_back(msg->message);
  return CallNextHookEx(g_outer, code, wParam, lParam);
}

// Turns key-downs into null messages.
LRESULT CALLBACK Eater(int, WPARAM, LPARAM lParam) {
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
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_NULL));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, 1027u);
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_KEYDOWN, 1027u}));
  EXPECT_TRUE(UnhookWindowsHookEx(g_outer));
  EXPECT_TRUE(UnhookWindowsHookEx(inner));
  EXPECT_FALSE(UnhookWindowsHookEx(inner));
  ASSERT_TRUE(PostMessageA(hwnd, WM_KEYDOWN, 'B', 0));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(WindowsHooksTest, OnlyMessageRetrievalHooksAreTaken) {
  EXPECT_EQ(SetWindowsHookExA(2 /* keyboard */, &Eater, nullptr, 0), nullptr);
  EXPECT_EQ(SetWindowsHookExA(WH_GETMESSAGE, nullptr, nullptr, 0), nullptr);
}

TEST_F(WindowsHooksTest, TheScreenSaverFlagIsKeptAndRestored) {
  BOOL before = FALSE;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &before, 0));
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0));
  BOOL now = TRUE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &now, 0);
  EXPECT_FALSE(now);
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, before, nullptr, 0);
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &now, 0);
  EXPECT_EQ(now, before);
}

}  // namespace
