// The abort-wait dialog: an event already set ends the wait at once, the
// counter runs on the platform clock, Enter, Esc and "Terminate Renderer"
// give up, the thread's other shown windows are disabled while it runs and
// enabled again, hidden ones are left alone, and a second run while the
// first dialog exists is refused.
#include "dataserver/render3d/windows/AbortWaitDialog.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ManualClock.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/Dialogs.h"

namespace yrel::testing {
namespace {

// Provides one dialog, an event to wait for and three windows that differ in how the dialog should
// treat them: shown is to be disabled, while hidden and foreign are to be left alone. Run blocks
// the test's thread, so the user's part is played by a second thread from User.
class AbortWaitDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    ClearRecordedError();
    // Manual reset and not set at first: once a test sets it, it stays set however often it is
    // waited on.
    event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    shown = CreateWindowExA(0, "Static", "shown", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                            nullptr);
    hidden = CreateWindowExA(0, "Static", "hidden", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    foreign = CreateWindowExA(0, "Static", "foreign", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                              nullptr, nullptr);
    // The window is created by this thread but reported under another process id, so only the
    // process check can exclude it.
    yrel::platform::SetWindowProcessForTesting(foreign, GetCurrentProcessId() + 1);
  }
  void TearDown() override {
    DestroyWindow(shown);
    DestroyWindow(hidden);
    DestroyWindow(foreign);
    CloseHandle(event);
    ClearRecordedError();
  }
  // Runs `user` on another thread once the dialog shows.
  std::thread User(std::function<void(HWND)> user) {
    return std::thread([user] {
      // At most 30000 tries 2 ms apart, about a minute; if no dialog shows up, the thread ends
      // without calling user.
      for (int i = 0; i < 30000; ++i) {
        HWND dialog = FindWindowA(nullptr, "Abort Rendering");
        if (dialog && IsWindowVisible(dialog)) {  // set up and shown
          user(dialog);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  CAbortWaitDialog dialog;
  HANDLE event = nullptr;
  HWND shown = nullptr, hidden = nullptr, foreign = nullptr;
};

TEST_F(AbortWaitDialogTest, AnEventAlreadySetEndsTheWaitWithSuccessAndLeavesNoDialog) {
  SetEvent(event);
  EXPECT_EQ(dialog.Run(shown, event), S_OK);
  // The handle must be cleared as well as the window gone, since a later Run depends on no dialog
  // existing.
  EXPECT_EQ(dialog.GetDialog(), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "Abort Rendering"), nullptr);
  EXPECT_TRUE(IsWindowEnabled(shown));
}

TEST_F(AbortWaitDialogTest, TheCounterFollowsThePlatformClockAndEachButtonGivesUp) {
  // The same dialog object runs three times, which also shows that it can be used again after a
  // wait was given up.
  for (int button : {CAbortWaitDialog::kTerminateId, IDCANCEL, IDOK}) {
    // A fresh clock for each turn, which moves only by Advance, so the counter does not depend on
    // how fast the test runs.
    yrel::platform::ManualClock clock;
    std::string counter, text, caption;
    bool disabledWhileShown = false, hiddenUntouched = false;
    std::thread user = User([&](HWND found) {
      // Taken while the dialog is up, because the windows are enabled again by the time Run
      // returns.
      disabledWhileShown = !IsWindowEnabled(shown);
      hiddenUntouched = IsWindowEnabled(hidden) && IsWindowEnabled(foreign);
      clock.Advance(2500);
      char buffer[512] = {};
      // The counter is polled, since the dialog refreshes its text on its own thread some time
      // after the clock has moved. On a timeout the last text read is kept and the check below
      // reports it.
      for (int i = 0; i < 30000 && counter != "Waiting 3 s"; ++i) {
        GetDlgItemTextA(found, CAbortWaitDialog::kCounterId, buffer, sizeof buffer);
        counter = buffer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      GetDlgItemTextA(found, CAbortWaitDialog::kTextId, buffer, sizeof buffer);
      text = buffer;
      GetDlgItemTextA(found, CAbortWaitDialog::kTerminateId, buffer, sizeof buffer);
      caption = buffer;
      // Posted, not sent, so the user thread can end without waiting for the dialog to handle it.
      PostMessageA(found, WM_COMMAND, button, 0);
    });
    const HRESULT result = dialog.Run(shown, event);
    // The join comes before the checks, because the other thread writes the captured locals they
    // read.
    user.join();
    // The event was never set, so leaving by a button must not look like success.
    EXPECT_TRUE(FAILED(result)) << button;
    EXPECT_EQ(counter, "Waiting 3 s") << "2.5 s of waiting";
    EXPECT_EQ(text.find("The rederer did not respond to an abort request."), 0u) << text;
    EXPECT_EQ(caption, "Terminate Renderer");
    EXPECT_TRUE(disabledWhileShown);
    EXPECT_TRUE(hiddenUntouched);
    EXPECT_TRUE(IsWindowEnabled(shown)) << "enabled again";
    EXPECT_EQ(FindWindowA(nullptr, "Abort Rendering"), nullptr);
  }
}

TEST_F(AbortWaitDialogTest, TheEventSetWhileTheDialogShowsEndsTheWaitWithSuccess) {
  // VisibleThreadWindows skips a window that is already disabled, so it is not enabled when the
  // dialog ends.
  EnableWindow(shown, FALSE);  // already disabled: stays so
  std::thread user = User([&](HWND found) {
    SetEvent(event);
    // WM_NULL does nothing in itself; it gives the dialog's thread a message to wake up for after
    // the event is set.
    PostMessageA(found, WM_NULL, 0, 0);
  });
  EXPECT_EQ(dialog.Run(nullptr, event), S_OK);
  user.join();
  EXPECT_FALSE(IsWindowEnabled(shown));
}

// A window whose timer runs the dialog again while it exists.
LRESULT CALLBACK Nested(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam carries the event and lParam the dialog; the result goes to the HRESULT whose address
  // the test stored in the window's user data.
  if (message == WM_USER) {
    auto* dialog = reinterpret_cast<CAbortWaitDialog*>(lParam);
    *reinterpret_cast<HRESULT*>(GetWindowLongPtrA(window, GWLP_USERDATA)) =
        dialog->Run(nullptr, reinterpret_cast<HANDLE>(wParam));
    // The nested Run has returned by now, so this cancels the outer dialog; without it the outer
    // Run would go on waiting for an event that nobody sets.
    PostMessageA(dialog->GetDialog(), WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(AbortWaitDialogTest, ASecondRunWhileTheDialogExistsIsRefused) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Nested;
  wc.lpszClassName = "AbortWaitNested";
  RegisterClassA(&wc);
  HWND helper = CreateWindowExA(0, "AbortWaitNested", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HRESULT nested = S_OK;
  SetWindowLongPtrA(helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&nested));
  // Posted before Run is called, so the message is delivered by the outer dialog's own message
  // loop, when that dialog already exists.
  PostMessageA(helper, WM_USER, reinterpret_cast<WPARAM>(event), reinterpret_cast<LPARAM>(&dialog));
  // The outer run fails because it was cancelled, the nested one because it was refused; the
  // specific code below tells them apart.
  EXPECT_TRUE(FAILED(dialog.Run(nullptr, event)));
  EXPECT_EQ(nested, E_UNEXPECTED);
  DestroyWindow(helper);
}

}  // namespace
}  // namespace yrel::testing
