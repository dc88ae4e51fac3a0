/*
 * Runs message, info and bound dialogs without a user. A callback handed to Respond gets the
 * dialog's window while the dialog is running, inspects or changes it, and returns the id of the
 * button to press; 9999 presses nothing. What belongs to the window has to be captured inside that
 * callback, while results and values are checked after the run. BoundDialog ties one number to an
 * edit field on a template built in memory, and WaitingDialog ends itself by a clock that the test
 * moves by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dataserver/dialogs/InfoMessageDialog.h"
#include "dataserver/dialogs/MessageDialog.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/TimerClock.h"

namespace {

constexpr UINT kPlainTemplate = 3900;
constexpr int kValueEdit = 1001;

// The static initialiser runs once in the process, so the template is registered a single time
// although each test's SetUp calls this.
void EnsurePlainTemplate() {
  static const bool made = [] {
    DialogTemplate t;
    t.caption = "Bound value";
    t.cx = 120;
    t.cy = 60;
    t.items.push_back({WC_EDIT, "", kValueEdit, WS_VISIBLE | WS_TABSTOP, 0, 7, 7, 60, 14});
    t.items.push_back({WC_BUTTON, "Apply", static_cast<int>(kApplyCommand), WS_VISIBLE, 0, 7, 30, 40, 14});
    t.items.push_back({WC_BUTTON, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 60, 30, 40, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kPlainTemplate), t);
    return true;
  }();
  (void)made;
}

class BoundDialog : public CExtendedDialog {
 public:
  BoundDialog() : CExtendedDialog(kPlainTemplate, nullptr) {}
  // The base class initialises first, then the number is bound to the edit field. The tests count
  // on this binding refusing 42 and accepting 7.
  BOOL OnInitDialog() override {
    CExtendedDialog::OnInitDialog();
    AddDoubleControl(&value, kValueEdit, 0, 0, 1, 1, 0, 10, 1, 5);
    return TRUE;
  }
  double value = 4;
  int applied = 0;
  // The base class gets the command first and may consume it. Apply is counted only if the base
  // lets it through, so a refusal over bad input leaves the counter at 0. Code 0 is a button
  // click.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override {
    if (CExtendedDialog::OnCmdMsg(id, code, extra, info)) return TRUE;
    if (id == kApplyCommand && code == 0) {
      ++applied;
      return TRUE;
    }
    return FALSE;
  }
};

// IsWindowVisible also needs the parent to be visible, so this gives true answers only while the
// dialog is showing. An id without a control counts as not visible.
bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != 0; }

class DialogsTest : public ReportingTest {
 protected:
  // The base fixture goes first; the application object is used right after it.
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "DialogsTest";
    EnsurePlainTemplate();
  }
};

}  // namespace

TEST_F(DialogsTest, MessageDialogShowsTheStylesButtonsAndReturnsThePressedOne) {
  struct Case {
    UINT style;
    std::vector<int> shown;
    int defaultId;
    int press;
  } cases[] = {
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDNO},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
      {kStyleYesYesToAllNo | MB_DEFBUTTON2, {IDYES, kIdYesToAll, IDNO}, kIdYesToAll, kIdYesToAll},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, IDRETRY},
      {MB_ICONERROR, {IDOK}, IDOK, IDOK},
  };
  // Each possible button is probed, not just the expected ones, so an extra visible button fails
  // the comparison too.
  const int all[] = {IDYES, kIdYesToAll, IDNO, IDOK, IDABORT, IDRETRY, IDCANCEL, IDIGNORE};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::vector<int> shown;
    LRESULT defId = 0;
    std::string caption;
    // The window is there only during the run, so buttons, default id and caption are copied out
    // here. With Yes, No, Cancel and the second button as default, this finds three ids and IDNO.
    Respond([&](HWND dialog) {
      for (int id : all)
        if (Visible(dialog, id)) shown.push_back(id);
      defId = ::SendMessageA(dialog, DM_GETDEFID, 0, 0);
      char text[64] = {};
      ::GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      return c.press;
    });
    CMessageDialog box;
    EXPECT_EQ(box.Show("Save the changes?", c.style), c.press);
    std::sort(shown.begin(), shown.end());
    std::vector<int> expected = c.shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // DM_GETDEFID puts a flag in the high word when there is a default button, so only the low
    // word is the id.
    EXPECT_EQ(LOWORD(defId), c.defaultId);
    EXPECT_EQ(caption, "KQV 770");
  }
  // A null text gives 0, which is no button's id.
  EXPECT_EQ(CMessageDialog().Show(nullptr, MB_OK), 0);
}

TEST_F(DialogsTest, TheCloseBoxAnswersAsTheStyleSays) {
  struct Case {
    UINT style;
    int result;
  } cases[] = {{MB_YESNO, IDNO}, {MB_ABORTRETRYIGNORE, IDABORT}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OK, IDOK},
               {kStyleYesYesToAllNo, IDNO}};
  // The answer depends on the buttons offered: No where there is no Cancel, Abort for
  // abort-retry-ignore, and OK when that is the sole button.
  for (const Case& c : cases) {
    Respond([](HWND dialog) {
      ::SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 9999;  // presses nothing more
    });
    CMessageDialog box;
    EXPECT_EQ(box.Show("Close me", c.style), c.result) << c.style;
  }
}

TEST_F(DialogsTest, MessageDialogSizesItselfToItsText) {
  int oneLine = 0, threeLines = 0, wideRight = 0, narrowRight = 0;
  RECT wideDialog{}, narrowDialog{};
  // The window's rectangle is taken during the run, but the text area is read from the object
  // after Show has returned, so it must outlive the window.
  auto measure = [&](const char* text, int* height, int* right, RECT* window) {
    CMessageDialog box;
    Respond([&](HWND dialog) {
      ::GetWindowRect(dialog, window);
      return IDOK;
    });
    box.Show(text, MB_OK);
    *height = box.TextRect().bottom - box.TextRect().top;
    *right = box.TextRect().right;
  };
  int ignore = 0;
  measure("Short", &oneLine, &narrowRight, &narrowDialog);
  // The blank line in the middle counts, which makes three lines.
  measure("First\n\nThird", &threeLines, &ignore, &narrowDialog);
  measure(std::string(300, 'W').c_str(), &ignore, &wideRight, &wideDialog);
  // Measured again because the three-line call stored its own window in narrowDialog. Without this
  // the width comparison would use the wrong dialog.
  measure("Short", &oneLine, &narrowRight, &narrowDialog);
  EXPECT_GT(wideRight, narrowRight);
  EXPECT_GT(wideDialog.right - wideDialog.left, narrowDialog.right - narrowDialog.left);
  // The text area grows to three line heights; one line fits the template's area.
  EXPECT_GE(threeLines, 3 * 10);
  EXPECT_LT(oneLine, threeLines);
}

TEST_F(DialogsTest, ModalRunDisablesTheProcessWindowsAndRestoresThemExactly) {
  // One window starts enabled and one disabled. Switching everything back on after the run would
  // pass for the first but wrongly enable the second.
  HWND enabled = ::CreateWindowExA(0, "Static", "enabled", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND disabled = ::CreateWindowExA(0, "Static", "disabled", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ::EnableWindow(disabled, FALSE);
  // Starts as true so that the test fails if the callback never runs.
  bool enabledDuringRun = true;
  Respond([&](HWND) {
    enabledDuringRun = ::IsWindowEnabled(enabled) != 0;
    return IDOK;
  });
  BoundDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(::IsWindowEnabled(enabled));
  EXPECT_FALSE(::IsWindowEnabled(disabled));
  ::DestroyWindow(enabled);
  ::DestroyWindow(disabled);
}

TEST_F(DialogsTest, ApplyIsRefusedWhileABoundFieldHoldsAnOutOfRangeNumber) {
  BoundDialog dialog;
  int messages = 0;
  // Set directly and not through Respond, because this test must tell the dialog itself from the
  // message it brings up.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Dialog) {
      // Setting the text clears the edit field's modified flag, so the flag is set afterwards to
      // make 42 look typed. Apply is then sent as a click.
      HWND edit = ::GetDlgItem(call.window, kValueEdit);
      ::SetWindowTextA(edit, "42");
      ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
      ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(kApplyCommand, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(call.window, kApplyCommand)));
      answer.result = IDOK;
    } else {
      ++messages;
    }
    return answer;
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.applied, 0);
  // Exactly one message in all, although the dialog is also answered with OK after Apply.
  EXPECT_EQ(messages, 1);
  EXPECT_DOUBLE_EQ(dialog.value, 4);
}

TEST_F(DialogsTest, ABindingScaleChangesTheShownNumberNotTheValue) {
  BoundDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  auto shown = [&] {
    char text[64] = {};
    ::GetWindowTextA(::GetDlgItem(dialog.m_hWnd, kValueEdit), text, sizeof text);
    return std::atof(text);
  };
  EXPECT_DOUBLE_EQ(shown(), 4);
  ASSERT_TRUE(dialog.SetDisplayFactor(kValueEdit, 1000));
  // The shown number is value times factor, 4 * 1000 = 4000, while the bound variable keeps 4.
  EXPECT_DOUBLE_EQ(shown(), 4000);
  EXPECT_DOUBLE_EQ(dialog.value, 4);
  EXPECT_FALSE(dialog.SetDisplayFactor(kValueEdit + 50, 2)) << "no such binding";
  dialog.DestroyWindow();
}

TEST_F(DialogsTest, ExtendedDialogRemembersItsCentre) {
  BoundDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  RECT start{};
  dialog.GetWindowRect(&start);
  const int w = start.right - start.left, h = start.bottom - start.top;
  dialog.MoveWindow(100, 120, w, h);
  dialog.SaveWindowPosition("Bound value");
  // The centre is stored, not the corner: with left at 100 it is 100 + w / 2, written as (200 + w)
  // / 2 so that an odd width rounds once.
  EXPECT_EQ(GetProfileLong("Bound value", "WindowCenterX", 0, -100000, 100000), (200 + w) / 2);
  dialog.MoveWindow(0, 0, w, h);
  ASSERT_TRUE(dialog.RestoreWindowPosition(nullptr));  // the title names the section
  RECT back{};
  dialog.GetWindowRect(&back);
  EXPECT_EQ(back.left, 100);
  EXPECT_EQ(back.top, 120);

  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  // The first centre is refused and the window stays put. The second lies too far right, so the
  // window is held at the right edge while its top follows from 300 - h / 2. The third is held at
  // the top left corner.
  struct Case {
    long x, y;
    BOOL moved;
    int left, top;
  } cases[] = {{-20000, 300, FALSE, 100, 120}, {5000, 300, TRUE, static_cast<int>(desktop.right) - w, 300 - h / 2},
               {-5000, -5000, TRUE, static_cast<int>(desktop.left), static_cast<int>(desktop.top)}};
  for (const Case& c : cases) {
    // Back to a known place before each case, so that an unmoved window can be recognised by 100,
    // 120.
    dialog.MoveWindow(100, 120, w, h);
    WriteProfileLong("Placed", "WindowCenterX", c.x);
    WriteProfileLong("Placed", "WindowCenterY", c.y);
    EXPECT_EQ(dialog.RestoreWindowPosition("Placed"), c.moved) << c.x;
    RECT now{};
    dialog.GetWindowRect(&now);
    EXPECT_EQ(now.left, c.left) << c.x;
    EXPECT_EQ(now.top, c.top) << c.x;
  }
  dialog.DestroyWindow();
}

namespace {

// Done once `doneAfterMs` have passed on the process clock; counts the checks.
class WaitingDialog : public CInfoMessageDialog {
 public:
  // The waiting time counts from construction, so a test using the manual clock must switch to it
  // before creating the dialog.
  explicit WaitingDialog(uint64_t doneAfterMs) : m_start(yrel::platform::win::ClockNowMs()), m_after(doneAfterMs) {}
  // Returning 0 keeps the dialog open; any other number ends it and becomes the result of Show.
  int CheckDone() override {
    ++checks;
    return yrel::platform::win::ClockNowMs() - m_start >= m_after ? 2 : 0;
  }
  int checks = 0;

 private:
  uint64_t m_start, m_after;
};

}  // namespace

TEST_F(DialogsTest, TimedInfoDialogEndsAtTheTickThatFindsItDone) {
  yrel::platform::win::UseManualClock(1000);
  WaitingDialog dialog(450);
  int asked = 0;
  Respond([&](HWND) {
    ++asked;
    yrel::platform::win::AdvanceManualClock(100);  // one timer period passes while it shows
    return 9999;                                    // presses nothing
  });
  EXPECT_EQ(dialog.Show("Waiting for the scan to end"), 2);
  // The clock moves 100 per round: at 100, 200, 300 and 400 the 450 are not reached, and at 500
  // the fifth check ends the dialog.
  EXPECT_EQ(dialog.checks, 5);
  EXPECT_EQ(asked, 5);
  // The clock is shared by the process, so later tests need the real one back.
  yrel::platform::win::UseRealClock();
}

TEST_F(DialogsTest, TimedInfoDialogEndsWithOkAndSizesItselfToItsText) {
  struct Case {
    std::string text;
    bool wider, taller;
  } cases[] = {{"Short", false, false},
               {std::string(120, 'W'), true, false},
               {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CInfoMessageDialog plain;
    RECT window{}, ok{};
    std::string caption;
    Respond([&](HWND dialog) {
      ::GetWindowRect(dialog, &window);
      ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
      char text[64] = {};
      ::GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      return IDOK;
    });
    EXPECT_EQ(plain.Show(c.text.c_str()), IDOK);
    EXPECT_EQ(caption, "Info message ...");
    const RECT& area = plain.TextRect();
    // The limit of 400 lies above the template's 351 pixels, so only an area that has grown passes
    // it.
    EXPECT_EQ(area.right - area.left > 400, c.wider);  // the template's area is 234 units: 351 pixels
    // A taller text pushes the OK button down, so its distance from the top of the window shows
    // the growth.
    EXPECT_EQ(ok.top - window.top > 200, c.taller);
  }
  EXPECT_EQ(CInfoMessageDialog().Show(nullptr), 0);
}

TEST_F(DialogsTest, ClosingAModelessDialogWithTheCloseBoxShowsNoMessageForBadInput) {
  BoundDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  HWND edit = ::GetDlgItem(dialog.m_hWnd, kValueEdit);
  ::SetWindowTextA(edit, "abc");
  ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
  // Empties the record of earlier calls, so the check at the end sees only what closing and
  // leaving the field bring up.
  yrel::platform::TakeUiCalls();
  ::SendMessageA(dialog.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  // Leaving the field while the dialog goes away.
  ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kValueEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  EXPECT_DOUBLE_EQ(dialog.value, 4);
  dialog.DestroyWindow();
}

TEST_F(DialogsTest, EnterPressesTheDefaultButtonOnlyWhenTheFieldIsUnchanged) {
  // Modified: Enter commits the value and the dialog stays.
  BoundDialog dialog;
  int calls = 0;
  double seenOnSecondCall = 0;
  Respond([&](HWND hwnd) {
    HWND edit = ::GetDlgItem(hwnd, kValueEdit);
    // On the first round, Enter in the changed field stores 7 and the dialog stays open, so the
    // callback is asked again.
    if (++calls == 1) {
      ::SetWindowTextA(edit, "7");
      ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
      ::SendMessageA(edit, WM_CHAR, '\r', 0);
      return 9999;  // presses nothing
    }
    // Read before the second Enter, so the 7 can only come from the first one.
    seenOnSecondCall = dialog.value;
    ::SendMessageA(edit, WM_CHAR, '\r', 0);  // now unchanged: the default button
    return 9999;
  });
  // The template marks OK as the default button, so Enter in the unchanged field ends the run with
  // IDOK.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(calls, 2);
  EXPECT_DOUBLE_EQ(seenOnSecondCall, 7);
  EXPECT_DOUBLE_EQ(dialog.value, 7);
}
