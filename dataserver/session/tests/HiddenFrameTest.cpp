// The hidden frame hands an activation on to the window that can take input:
// the main frame, or while it is disabled the first enabled top-level window
// of the process other than the hidden frame; nothing without a main frame.
#include <gtest/gtest.h>

#include <memory>

#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/HiddenFrame.h"
#include "platform/afx/WinApp.h"
#include "platform/base/ProcessId.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

namespace {

TEST(HiddenFrame, AnActivationBringsForwardTheWindowThatCanTakeInput) {
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall&) { return yrel::platform::UiAnswer{}; });
  auto app = std::make_unique<CDarvoSessionApp>();
  ASSERT_TRUE(app->InitInstance());
  CWnd* main = AfxGetMainWnd();
  ASSERT_TRUE(main && ::IsWindow(main->m_hWnd));
  auto* hidden = new CHiddenFrame;  // deletes itself with its window
  ASSERT_TRUE(hidden->Create(nullptr, "", WS_OVERLAPPED));
  const HWND self = hidden->m_hWnd;
  const HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                     nullptr);
  ASSERT_NE(other, nullptr);

  ::SetForegroundWindow(other);
  ::SendMessageA(self, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(::GetForegroundWindow(), main->m_hWnd) << "the main frame comes forward";

  // A modal state: the main frame is disabled.
  ::EnableWindow(main->m_hWnd, FALSE);
  ::SendMessageA(self, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  const HWND shown = ::GetForegroundWindow();
  EXPECT_EQ(shown, CHiddenFrame::ActivationTarget(main->m_hWnd, self));
  EXPECT_NE(shown, self);
  EXPECT_NE(shown, main->m_hWnd);
  EXPECT_TRUE(::IsWindowEnabled(shown));
  DWORD process = 0;
  ::GetWindowThreadProcessId(shown, &process);
  EXPECT_EQ(process, GetCurrentProcessId());
  ::EnableWindow(other, FALSE);
  EXPECT_NE(CHiddenFrame::ActivationTarget(main->m_hWnd, self), other) << "a disabled window is passed over";
  ::EnableWindow(other, TRUE);
  ::EnableWindow(main->m_hWnd, TRUE);

  // Leaving it inactive changes nothing; without the main frame's window nothing happens.
  ::SetForegroundWindow(other);
  ::SendMessageA(self, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(::GetForegroundWindow(), other);
  EXPECT_EQ(CHiddenFrame::ActivationTarget(nullptr, self), nullptr);

  ::DestroyWindow(other);
  ::DestroyWindow(self);
  app->ExitInstance();
  app.reset();
  yrel::platform::ClearUiScript();
}

}  // namespace
