// The host's modal dialogs, scripted: while one exists every other enabled
// top-level window of the host's process and of the user interface's
// process is disabled, and enabled again when it goes, last first, the
// remembered window active again; the host's icon; the host's own message
// box of the error kind.
#include <algorithm>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/core/HostMessages.h"
#include "automation/core/KqvModuleState.h"
#include "automation/host/tests/HostFixture.h"
#include "automation/tools/InfoDialog.h"
#include "automation/tools/InfoDialogModal.h"
#include "automation/tools/KqvDialogs.h"
#include "automation/tools/ProgramOptions.h"
#include "automation/tools/Tools.h"
#include "automation/tools/WinHandleList.h"
#include "platform/vba/ApcControl.h"
#include "platform/win/Dialogs.h"
#include "platform/win/IconMessages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace kqv::testing {
namespace {

// Every WM_ENABLE a test window receives: the window and the new state.
std::vector<std::pair<HWND, bool>> g_enables;

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Noted before the default handling; a non-zero wParam means the window is being enabled, zero
  // that it is being disabled.
  if (message == WM_ENABLE) g_enables.emplace_back(window, wParam != 0);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Both ids are only stamped on windows that the test itself creates; no second process is started.
constexpr DWORD kInterfaceProcess = 4711;  // the user interface in a process of its own
constexpr DWORD kOtherProcess = 4712;      // a program of nobody's concern

// Gives each test five windows that a modal dialog must disable (three of the host, two of the
// interface) and two that it must leave alone: one of another process and one that was disabled
// beforehand.
class HostModalDialogs : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Start();
    WNDCLASSA kind{};
    kind.lpfnWndProc = Recording;
    kind.lpszClassName = "ModalDialogsTestWindow";
    RegisterClassA(&kind);
    ui = Make(nullptr, kInterfaceProcess);
    // Ties the host to the interface's main window. uiTool is never handed over; it shares only
    // the process id with ui.
    ASSERT_TRUE(app->SetParentWindowHandle(ui));
    own = {Make(), Make(), Make()};
    uiTool = Make(nullptr, kInterfaceProcess);
    foreign = Make(nullptr, kOtherProcess);
    offBefore = Make();
    EnableWindow(offBefore, FALSE);
    // Disabling offBefore has just sent a WM_ENABLE to Recording, so both records are emptied last
    // and a test sees only what it causes itself.
    g_enables.clear();
    yrel::vba::TakeEngineLog();
  }
  void TearDown() override {
    // A window may be gone already, destroyed by the test or along with its owner, hence the
    // IsWindow check.
    for (HWND window : made)
      if (IsWindow(window)) DestroyWindow(window);
    HostTest::TearDown();
  }
  // With process 0 the window keeps the real process of the test, which makes it one of the
  // host's. An owner makes it an owned pop-up, still top-level and not a child.
  HWND Make(HWND owner = nullptr, DWORD process = 0) {
    HWND window = CreateWindowExA(0, "ModalDialogsTestWindow", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner,
                                  nullptr, nullptr, nullptr);
    if (process) yrel::platform::SetWindowProcessForTesting(window, process);
    made.push_back(window);
    return window;
  }
  // The windows the list must disable: the host's and the interface's, enabled before.
  std::vector<HWND> Concerned() const {
    // The result still holds the handle of a window destroyed since, so a test that destroys one
    // has to skip it.
    std::vector<HWND> windows = own;
    windows.push_back(ui);
    windows.push_back(uiTool);
    return windows;
  }
  HWND ui = nullptr, uiTool = nullptr, foreign = nullptr, offBefore = nullptr;
  std::vector<HWND> own, made;
};

// The order the windows were switched on in (WM_ENABLE with TRUE).
std::vector<HWND> SwitchedOn() {
  std::vector<HWND> on;
  for (const auto& [window, enabled] : g_enables)
    if (enabled) on.push_back(window);
  return on;
}

TEST_F(HostModalDialogs, TheListDisablesTheHostsAndTheInterfacesWindowsAndEnablesThemLastFirst) {
  std::vector<HWND> listed;
  {
    // The constructor disables and the destructor enables, so the inner block stands for the time
    // a dialog is open.
    CWinHandleList list(TRUE);
    // Copied out because the order is compared after the list itself is gone.
    for (const WndHandle& entry : list.Windows()) listed.push_back(entry.hwnd);
    for (HWND window : Concerned()) {
      EXPECT_FALSE(IsWindowEnabled(window));
      EXPECT_NE(std::find(listed.begin(), listed.end(), window), listed.end());
    }
    EXPECT_TRUE(IsWindowEnabled(foreign)) << "another program's window";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), offBefore), listed.end()) << "was disabled already";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), foreign), listed.end());
    const auto log = yrel::vba::TakeEngineLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "EnableModeless(0)") << "the engine's modeless windows first";
    // A listed window that goes meanwhile is left out at the end.
    DestroyWindow(own[1]);
    // Drops the disabling messages, so that only those sent by the list's destructor are left to
    // compare.
    g_enables.clear();
  }
  for (HWND window : Concerned())
    if (window != own[1]) EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(IsWindowEnabled(offBefore)) << "stays as it was";
  std::vector<HWND> expected;
  // The list may also hold windows the fixture did not make, and these never reach Recording, so
  // they are filtered out. If A, B and C were listed and B was destroyed, C and then A is
  // expected.
  for (auto it = listed.rbegin(); it != listed.rend(); ++it)
    if (std::find(made.begin(), made.end(), *it) != made.end() && *it != own[1]) expected.push_back(*it);
  EXPECT_EQ(SwitchedOn(), expected) << "last first";
  EXPECT_EQ(yrel::vba::TakeEngineLog().back(), "EnableModeless(1)");
}

TEST_F(HostModalDialogs, TheListMadeWithFalseChangesNothing) {
  { CWinHandleList list(FALSE); EXPECT_TRUE(list.Windows().empty()); }
  // Checked after the list's destructor has run, so neither end of its life may touch a window or
  // the engine.
  for (HWND window : Concerned()) EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_TRUE(g_enables.empty());
  EXPECT_TRUE(yrel::vba::TakeEngineLog().empty());
}

TEST_F(HostModalDialogs, TheRememberedWindowIsActiveAgainAfterwards) {
  // The interface's last active pop-up when it is enabled, else the interface's window.
  HWND popup = Make(ui, kInterfaceProcess);
  const struct {
    const char* name;
    bool popupEnabled;
    HWND* expected;
  } cases[] = {{"enabled pop-up", true, &popup}, {"disabled pop-up", false, &ui}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pop-up has to be enabled while it is activated, to become the last active pop-up of ui.
    // Only then is it disabled for the second case, where the choice must fall back to ui.
    EnableWindow(popup, TRUE);
    SetActiveWindow(popup);
    ASSERT_EQ(GetLastActivePopup(ui), popup);
    EnableWindow(popup, c.popupEnabled);
    // Moves the activation to a host window, so that the check below passes only if the list
    // itself brings the remembered window back.
    SetActiveWindow(own[0]);
    { CWinHandleList list(TRUE); }
    EXPECT_EQ(GetActiveWindow(), *c.expected);
  }
}

// Every modal dialog of the host keeps the others disabled while it is open,
// shows the host's icon (173), and leaves everything as it was; the
// non-modal ones disable nothing.
TEST_F(HostModalDialogs, ModalDialogsDisableTheOthersWhileOpenAndShowTheHostsIcon) {
  // Loaded from the host's module, not from the system icons. LoadIcon gives the same shared
  // handle for the same resource, so the handles can be compared directly.
  const HICON hostIcon = LoadIconA(KqvInstance(), MAKEINTRESOURCEA(IDI_INFORMATION));
  ASSERT_NE(hostIcon, nullptr);
  struct Seen {
    // One entry per window of concerned, in the same order.
    std::vector<bool> enabled;
    HICON big = nullptr, small = nullptr;
    bool asked = false;
  };
  const std::vector<HWND> concerned = Concerned();
  auto script = [&](Seen& seen) {
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      // Only the first dialog call is recorded; the state has to be read here, while DoModal is
      // still running.
      if (call.kind == yrel::platform::UiKind::Dialog && !seen.asked) {
        seen.asked = true;
        for (HWND window : concerned) seen.enabled.push_back(IsWindowEnabled(window) != FALSE);
        seen.big = reinterpret_cast<HICON>(SendMessageA(call.window, WM_GETICON, ICON_BIG, 0));
        seen.small = reinterpret_cast<HICON>(SendMessageA(call.window, WM_GETICON, ICON_SMALL, 0));
        EXPECT_TRUE(IsWindowEnabled(call.window)) << "the dialog itself takes input";
      }
      // Ends the dialog with IDOK, which DoModal then returns.
      answer.result = IDOK;
      return answer;
    });
  };
  const struct {
    const char* name;
    UINT templateId;
  } modal[] = {{"about", IDD_ABOUTBOX}, {"scanner calibration", IDD_SCANNERCALIB}, {"info box", IDD_INFOMODAL}};
  for (const auto& c : modal) {
    SCOPED_TRACE(c.name);
    Seen seen;
    script(seen);
    g_enables.clear();
    // The info box needs its text and kind, so it is built through its own class; the other two
    // need only a template id.
    if (c.templateId == IDD_INFOMODAL) {
      CKqvInfoDialogModal box(ui, "Note", MB_ICONERROR);
      EXPECT_EQ(box.DoModal(), IDOK);
    } else {
      CKqvModalDialog dialog(c.templateId, ui);
      EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    ASSERT_TRUE(seen.asked);
    EXPECT_EQ(seen.enabled, std::vector<bool>(concerned.size(), false)) << "all disabled while open";
    EXPECT_EQ(seen.big, hostIcon);
    EXPECT_EQ(seen.small, hostIcon);
    for (HWND window : concerned) EXPECT_TRUE(IsWindowEnabled(window)) << "enabled again after";
    EXPECT_TRUE(IsWindowEnabled(foreign));
    EXPECT_FALSE(IsWindowEnabled(offBefore));
    // Compares counts, not order: five windows switched off must give five switched on. A window
    // enabled without having been disabled would upset the balance.
    EXPECT_EQ(SwitchedOn().size(), std::count_if(g_enables.begin(), g_enables.end(),
                                                 [](const auto& e) { return !e.second; }))
        << "each disabled window switched on once";
  }
  // A non-modal dialog leaves the others alone.
  g_enables.clear();
  app->GetProgramOptions()->SetDialogDisplayTime(3);
  ShowInfoDialog("Note");
  // Checked before CloseAll, so that the box has not yet been taken down by it.
  for (HWND window : concerned) EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_TRUE(g_enables.empty());
  CKqvInfoDialog::CloseAll();
  yrel::platform::AnswerEveryCall(IDOK);
}

TEST_F(HostModalDialogs, TheErrorBoxShowsErrorWithTheErrorIconAndOneOkButtonTopmostInItsPlace) {
  // The position functions take top before left: 130 is the top and 110 the left edge.
  CTools::SaveWindowPosition("InfoDlgModal", 130, 110);
  const struct {
    const char* name;
    UINT kind;
    const char* title;
    bool icon;
  } cases[] = {{"error", MB_ICONERROR, "Error", true}, {"error with OK", MB_OK | MB_ICONERROR, "Error", true},
               {"plain", MB_OK, "Vobrin", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct {
      std::string title, text;
      std::vector<std::string> buttons;
      bool iconShown = false, topmost = false;
      HICON icon = nullptr;
      RECT place{};
    } seen;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        char text[256] = {};
        GetWindowTextA(call.window, text, sizeof text);
        seen.title = text;
        GetDlgItemTextA(call.window, IDC_INFOMODAL_TEXT, text, sizeof text);
        seen.text = text;
        HWND icon = GetDlgItem(call.window, IDC_INFOMODAL_ICON);
        // The icon control is expected in the plain box too, but hidden and without an icon.
        seen.iconShown = IsWindowVisible(icon) != FALSE;
        seen.icon = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
        seen.topmost = (GetWindowLong(call.window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        GetWindowRect(call.window, &seen.place);
        // The lambda has to be a plain callback without captures, so the vector travels through
        // the LPARAM. Only children of class "Button" are collected, which leaves out the text and
        // the icon.
        EnumChildWindows(
            call.window,
            [](HWND child, LPARAM param) -> BOOL {
              char name[64] = {}, label[64] = {};
              GetClassNameA(child, name, sizeof name);
              if (std::string(name) == "Button") {
                GetWindowTextA(child, label, sizeof label);
                reinterpret_cast<std::vector<std::string>*>(param)->push_back(label);
              }
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen.buttons));
        // Moves the box after its opening place was read. SetWindowPos takes x before y, so this
        // is left 210 and top 160; the zero size is ignored because of SWP_NOSIZE.
        SetWindowPos(call.window, nullptr, 210, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      answer.result = IDOK;
      return answer;
    });
    CKqvInfoDialogModal box(ui, "\n\rIncorrect Password!\n\r", c.kind);
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.text, "\n\rIncorrect Password!\n\r");
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(seen.iconShown, c.icon);
    // A null instance means the system's own error icon, unlike the host's icon on the dialog
    // frame.
    EXPECT_EQ(seen.icon, c.icon ? LoadIconA(nullptr, IDI_ERROR) : nullptr);
    EXPECT_TRUE(seen.topmost);
    EXPECT_EQ(seen.place.top, 130) << "opened where it was kept";
    EXPECT_EQ(seen.place.left, 110);
    LONG top = 0, left = 0;
    CTools::LoadWindowPosition("InfoDlgModal", &top, &left);
    EXPECT_EQ(top, 160) << "the place it was closed in is kept";
    EXPECT_EQ(left, 210);
    // Closing has stored 160 and 210; without putting the first place back, the next case would
    // open there and fail the checks on its opening place.
    CTools::SaveWindowPosition("InfoDlgModal", 130, 110);
  }
  // Replaces the scripted responder, which refers to locals of the loop, so that later dialogs do
  // not run it.
  yrel::platform::AnswerEveryCall(IDOK);
}

}  // namespace
}  // namespace kqv::testing
