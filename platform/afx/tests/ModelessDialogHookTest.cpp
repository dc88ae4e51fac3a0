// The hook routine of a library's modeless dialogs: only input messages,
// only while one of its dialogs is active, handed to the application's
// pre-translation, and a handled message turned into WM_NULL.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/Dialog.h"
#include "platform/afx/ModelessDialogHook.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowsHooks.h"

namespace {

class KeyDialog final : public CDialog {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    seen.push_back(msg->message);
    return msg->message == WM_KEYDOWN;  // keys are the dialog's
  }
  std::vector<UINT> seen;
};

TEST(ModelessDialogHook, InputOfAnActiveDialogGoesToTheApplicationsPreTranslationFirst) {
  ASSERT_TRUE(yrel::platform::AddDialogScript(nullptr, R"(980 DIALOGEX 0, 0, 100, 60
    STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
    CAPTION "Hooked"
    BEGIN
      EDITTEXT 1001, 7, 7, 60, 14
    END)"));
  CWinApp app("Hooked");
  KeyDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(980)), nullptr));
  HWND edit = GetDlgItem(dialog.m_hWnd, 1001);
  const struct {
    int code;
    WPARAM removed;
    UINT message;
    HWND active;
    BOOL handled;
    UINT left;
  } cases[] = {
      {HC_ACTION, PM_REMOVE, WM_KEYDOWN, dialog.m_hWnd, TRUE, WM_NULL},
      {HC_ACTION, PM_REMOVE, WM_LBUTTONDOWN, dialog.m_hWnd, FALSE, WM_LBUTTONDOWN},  // seen, not taken
      {HC_ACTION, PM_REMOVE, WM_KEYDOWN, nullptr, FALSE, WM_KEYDOWN},                // no dialog active
      {HC_ACTION, PM_REMOVE, WM_TIMER, dialog.m_hWnd, FALSE, WM_TIMER},              // not input
      {HC_ACTION, PM_NOREMOVE, WM_KEYDOWN, dialog.m_hWnd, FALSE, WM_KEYDOWN},        // left in the queue
      {-1, PM_REMOVE, WM_KEYDOWN, dialog.m_hWnd, FALSE, WM_KEYDOWN},
  };
  for (const auto& c : cases) {
    MSG msg{};
    msg.hwnd = edit;
    msg.message = c.message;
    EXPECT_EQ(ModelessDialogHook(c.code, c.removed, &msg, c.active, &app), c.handled) << c.message;
    EXPECT_EQ(msg.message, c.left) << c.message;
  }
  EXPECT_EQ(dialog.seen, (std::vector<UINT>{WM_KEYDOWN, WM_LBUTTONDOWN}));
  dialog.DestroyWindow();
}

}  // namespace
