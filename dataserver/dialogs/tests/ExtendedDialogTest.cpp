/*
 * Drives extended dialogs with window messages and checks their tab pages, letter keys, modal
 * runs, activation, painted panels and scroll slots from outside. Dialog templates and a texture
 * bitmap are registered once as resources, and the tests build their dialogs from the template
 * numbers. Modal tests hand Respond a callback that looks at the window while DoModal runs and
 * returns the id that ends it. Modeless tests create the window, send messages to it and destroy
 * it themselves. Painting is checked by sending the erase message with a memory canvas as its DC
 * and reading the pixels back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/ProcessId.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/InputState.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Resources.h"

namespace {

constexpr UINT kTabbedTemplate = 3910, kGeneralPage = 3911, kAdvancedPage = 3912, kPanelTemplate = 3913, kFcsPanelTemplate = 3914;
constexpr int kTab = 1100, kGain = 1201, kAuto = 1202, kOffset = 1301, kKeptHidden = 1302, kHostButton = 1400;
constexpr COLORREF kTexture = RGB(0, 128, 0);

// The work sits in the initialiser of a function static, so it runs on the first call and later
// calls from the fixture's SetUp cost nothing. The resources stay registered from one test to the
// next.
void EnsureTemplates() {
  static const bool made = [] {
    DialogTemplate tabbed;
    tabbed.caption = "Detector";
    tabbed.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;  // no system menu: Alt+letter picks pages
    tabbed.cx = 200;
    tabbed.cy = 120;
    tabbed.items.push_back({WC_TABCONTROL, "", kTab, WS_VISIBLE, 0, 5, 5, 190, 90});
    tabbed.items.push_back({WC_BUTTON, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 140, 100, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kTabbedTemplate), tabbed);
    DialogTemplate general;
    // The caption of a page template becomes the label of its tab, and the letter after the
    // ampersand becomes the key that picks the page: G here, A for the next page.
    general.caption = "&General";
    general.items.push_back({WC_EDIT, "", kGain, WS_VISIBLE, 0, 10, 20, 50, 14});
    general.items.push_back({WC_BUTTON, "Auto", kAuto, WS_VISIBLE | BS_AUTOCHECKBOX, 0, 10, 40, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kGeneralPage), general);
    DialogTemplate advanced;
    advanced.caption = "&Advanced";
    advanced.items.push_back({WC_EDIT, "", kOffset, WS_VISIBLE, 0, 10, 20, 50, 14});
    // The style lacks WS_VISIBLE on purpose: this control is one that its page keeps hidden, even
    // while the page is selected.
    advanced.items.push_back({WC_EDIT, "", kKeptHidden, 0, 0, 10, 40, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kAdvancedPage), advanced);

    DialogTemplate panels;
    panels.caption = "Panels";
    panels.cx = 160;
    panels.cy = 120;
    panels.items.push_back({WC_BUTTON, "Scan", kFirstPanelId, BS_GROUPBOX, 0, 10, 10, 100, 40});
    // The id skips one number, so the second panel id is absent between the first and the third.
    // Whether the third still counts as a panel is what the panel tests look at.
    panels.items.push_back({WC_BUTTON, "", kFirstPanelId + 2, BS_GROUPBOX, 0, 10, 60, 100, 40});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kPanelTemplate), panels);
    // The FCS display server's placeholders: 9622 without 9621 is a panel too.
    DialogTemplate fcsPanels = panels;
    // Copying the template and changing the ids alone keeps the layout identical, so a difference
    // in the painting can come from the set of ids and nothing else.
    fcsPanels.items[0].id = kFirstFcsPanelId;
    fcsPanels.items[1].id = kFirstFcsPanelId + 2;
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kFcsPanelTemplate), fcsPanels);

    // The panel texture: plain green, so its pixels are told from the others.
    DibCanvas texture(8, 8);
    texture.Fill(kTexture);
    std::size_t size = 0;
    BYTE* bmp = BitmapToBmpImage(texture.Dc(), texture.Bitmap(), &size);
    texture.FreeDc();
    // The vector takes its own copy of the bytes, which is why the buffer from BitmapToBmpImage
    // can be freed straight afterwards.
    yrel::platform::AddBitmapResource(nullptr, "DialogBackground", std::vector<BYTE>(bmp, bmp + size));
    std::free(bmp);
    return true;
  }();
  (void)made;
}

class TabbedDialog : public CExtendedDialog {
 public:
  // Pages are numbered in the order they are added: General is page 0 and Advanced is page 1. They
  // are added before a window exists, so creating the window has to fill the tab control from
  // them.
  TabbedDialog() : CExtendedDialog(kTabbedTemplate, nullptr) {
    AddTabPage(kTab, kGeneralPage);
    AddTabPage(kTab, kAdvancedPage);
  }
};

// Reads the style bit instead of calling IsWindowVisible, which would also say no for a visible
// control whose dialog is not shown. A missing control counts as not shown.
bool Shown(HWND dialog, int id) { return (::GetWindowLongPtrA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; }
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }

class ExtendedDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    EnsureTemplates();
  }
};

}  // namespace

TEST_F(ExtendedDialogTest, TabPagesShowTheSelectedPagesControlsAndHideTheOthers) {
  TabbedDialog dialog;
  EXPECT_EQ(dialog.GetTabPageOfControl(kTab, kAuto), 0);
  EXPECT_EQ(dialog.GetTabPageOfControl(kTab, kOffset), 1);
  EXPECT_EQ(dialog.GetTabPageOfControl(kTab, IDOK), -1);
  EXPECT_EQ(dialog.GetTabPageOfControl(999, kAuto), -1);
  // Set before there is a window, so the setting has to be kept and applied when the controls are
  // created; the callback below finds the box shown but disabled.
  ASSERT_TRUE(dialog.SetTabPageControlEnabled(kTab, kAuto, FALSE));
  EXPECT_FALSE(dialog.SetTabPageControlVisible(kTab, IDOK, FALSE));  // on no page

  // The flags start at the opposite of what is expected, so a value that the callback fails to
  // fill in makes the test fail.
  struct Seen {
    std::string firstName;
    int items = 0;
    bool gain = false, autoShown = false, autoEnabled = true, offset = true;
    bool offsetAfterLetter = false, gainAfterLetter = true;
    LRESULT menuChar = 0;
  };
  std::vector<Seen> runs;
  Respond([&](HWND hwnd) {
    Seen seen;
    HWND tab = ::GetDlgItem(hwnd, kTab);
    seen.items = static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    char name[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = name;
    item.cchTextMax = sizeof name;
    ::SendMessageA(tab, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    seen.firstName = name;
    seen.gain = Shown(hwnd, kGain) && Enabled(hwnd, kGain);
    seen.autoShown = Shown(hwnd, kAuto);
    seen.autoEnabled = Enabled(hwnd, kAuto);
    // Joined with "or" because a control of an unselected page must be neither shown nor enabled;
    // either one alone makes this true and fails the check.
    seen.offset = Shown(hwnd, kOffset) || Enabled(hwnd, kOffset);
    // The page's mnemonic picks it, through the menu-character route.
    seen.menuChar = ::SendMessageA(hwnd, WM_MENUCHAR, 'A', 0);
    seen.offsetAfterLetter = Shown(hwnd, kOffset) && Enabled(hwnd, kOffset);
    seen.gainAfterLetter = Shown(hwnd, kGain);
    runs.push_back(seen);
    return IDOK;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(dialog.DoModal(), IDOK);  // the pages survive the first window
  ASSERT_EQ(runs.size(), 2u);
  for (const Seen& seen : runs) {
    EXPECT_EQ(seen.items, 2);
    EXPECT_EQ(seen.firstName, "&General");
    EXPECT_TRUE(seen.gain);
    EXPECT_TRUE(seen.autoShown);
    EXPECT_FALSE(seen.autoEnabled);
    EXPECT_FALSE(seen.offset);
    // The high word of a WM_MENUCHAR result tells the system what to do. Here it is 1, MNC_CLOSE,
    // which closes the menu, so the letter counts as handled.
    EXPECT_EQ(seen.menuChar, 0x10000);
    EXPECT_TRUE(seen.offsetAfterLetter);
    EXPECT_FALSE(seen.gainAfterLetter);
  }
}

// The pages' controls follow the tab control, the page added last first;
// a control its page keeps hidden is neither shown nor enabled with it.
TEST_F(ExtendedDialogTest, PageControlsFollowTheTabControlAndAHiddenOneStaysOffWithItsPage) {
  TabbedDialog dialog;
  std::vector<int> order;
  bool hiddenShown = true, hiddenEnabled = true, offsetShown = false;
  Respond([&](HWND hwnd) {
    // Siblings are walked in Z order, which is also the order of the Tab key. The tab control
    // itself is left out of the list. Advanced was added last, so its two controls come first,
    // then those of General, then OK.
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      if (::GetDlgCtrlID(child) != kTab) order.push_back(::GetDlgCtrlID(child));
    ::SendMessageA(hwnd, WM_MENUCHAR, 'a', 0);
    // The letter was sent in lower case here and in upper case in the test above, so both forms
    // must pick the page.
    offsetShown = Shown(hwnd, kOffset);
    hiddenShown = Shown(hwnd, kKeptHidden);
    hiddenEnabled = Enabled(hwnd, kKeptHidden);
    return IDOK;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(order, (std::vector<int>{kOffset, kKeptHidden, kGain, kAuto, IDOK}));
  EXPECT_TRUE(offsetShown);
  EXPECT_FALSE(hiddenShown);
  EXPECT_FALSE(hiddenEnabled);
}

TEST_F(ExtendedDialogTest, AltWithAPageLetterSelectsThePageAndTabNotificationsSwitchIt) {
  TabbedDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  HWND hwnd = dialog.m_hWnd, tab = ::GetDlgItem(hwnd, kTab);
  ::SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 'a');
  // WM_SYSCOMMAND with SC_KEYMENU and a letter is what the system makes of Alt with that letter,
  // so this enters one step earlier than WM_MENUCHAR does.
  EXPECT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Shown(hwnd, kOffset));
  EXPECT_FALSE(Shown(hwnd, kGain));
  // The user clicks the first tab: the control notifies its dialog.
  ::SendMessageA(tab, TCM_SETCURSEL, 0, 0);
  // TCM_SETCURSEL moves the selection without sending TCN_SELCHANGE, so the notification that a
  // click would cause is sent by hand. The dialog must then read the new selection and swap the
  // controls.
  NMHDR header{tab, static_cast<UINT_PTR>(kTab), TCN_SELCHANGE};
  ::SendMessageA(hwnd, WM_NOTIFY, kTab, reinterpret_cast<LPARAM>(&header));
  EXPECT_TRUE(Shown(hwnd, kGain));
  EXPECT_FALSE(Shown(hwnd, kOffset));
  EXPECT_EQ(dialog.GetTabSel(kTab), 0);
  dialog.DestroyWindow();
}

// Alt with a letter typed on the dialog: a page's letter picks the page,
// with or without a system menu and beside a menu bar that has no item of
// that letter; a letter of the bar opens the bar's pop-up instead. Typed as
// key messages, and as real keys on a desktop.
void AltWithALetterIsTypedOnTheDialog(const std::function<void(HWND, int)>& typeAlt) {
  // Each row sets up the window, types one letter and names the outcome. For 'A' the page becomes
  // 1 and no pop-up opens; for 'F' page 0 stays and the File pop-up is open.
  const struct {
    const char* what;
    bool systemMenu, menuBar;
    int letter;
    int page;        // the page shown afterwards
    bool popupOpen;  // the bar's File pop-up
  } cases[] = {
      {"no system menu", false, false, 'A', 1, false},
      {"a system menu", true, false, 'A', 1, false},
      {"a menu bar without the letter", false, true, 'A', 1, false},
      {"a menu bar without the letter and a system menu", true, true, 'A', 1, false},
      {"the menu bar's letter", false, true, 'F', 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TabbedDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    HWND hwnd = dialog.m_hWnd, tab = ::GetDlgItem(hwnd, kTab);
    // The template has no system menu, so the style is added to the finished window for the rows
    // that want one.
    if (c.systemMenu) ::SetWindowLongPtrA(hwnd, GWL_STYLE, ::GetWindowLongPtrA(hwnd, GWL_STYLE) | WS_SYSMENU);
    if (c.menuBar) {
      // F is the bar's one mnemonic; the S of Save lies inside the pop-up and does not count while
      // that is closed. Once attached, the menus belong to the window and are destroyed with it.
      HMENU bar = ::CreateMenu(), file = ::CreatePopupMenu();
      ::AppendMenuA(file, MF_STRING, 1500, "&Save");
      ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
      ::SetMenu(hwnd, bar);
    }
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetForegroundWindow(hwnd);
    // The program's loop: the modeless dialog's keys go through the dialog.
    const auto loop = [&] {
      // PreTranslateMessage sees a message first, and what it takes is not dispatched again. The
      // loop ends when the queue is empty, so it can be called between steps without blocking.
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!dialog.PreTranslateMessage(&msg)) {
          ::TranslateMessage(&msg);
          ::DispatchMessageA(&msg);
        }
    };
    // Messages left from showing and activating the window are worked off first, so that the beep
    // count and the typed letter start from a settled window.
    loop();
    const unsigned beeps = yrel::platform::BeepCount();
    typeAlt(hwnd, c.letter);
    loop();
    EXPECT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), c.page);
    EXPECT_EQ(Shown(hwnd, kOffset), c.page == 1);
    // "#32768" is the system's window class for menus, so finding a top-level window of that class
    // means that a pop-up is open.
    EXPECT_EQ(::FindWindowExA(nullptr, nullptr, "#32768", nullptr) != nullptr, c.popupOpen);
    // An Alt letter that nobody handles makes the system beep, so an unchanged count shows that
    // the dialog or its menu bar took it.
    EXPECT_EQ(yrel::platform::BeepCount(), beeps) << "the letter was taken";
    dialog.DestroyWindow();
    // Empties the queue after the window is gone, so that no left-over message reaches the next
    // row.
    loop();
  }
}

TEST_F(ExtendedDialogTest, AltWithAPageLetterTypedPicksThePageBesideTheMenuBar) {
  AltWithALetterIsTypedOnTheDialog([](HWND dialog, int letter) {
    // Keys go to the focus window, as from a keyboard. With no focus in this thread the dialog
    // itself receives them.
    HWND focus = ::GetFocus() ? ::GetFocus() : dialog;
    yrel::platform::InjectKey(WM_SYSKEYDOWN, VK_MENU, focus, true);
    yrel::platform::InjectKey(WM_SYSKEYDOWN, letter, focus, true);
    yrel::platform::InjectKey(WM_SYSKEYUP, letter, focus, true);
    yrel::platform::InjectKey(WM_KEYUP, VK_MENU, focus, true);
  });
}

TEST_F(ExtendedDialogTest, OnADesktopAltWithAPageLetterPicksThePageBesideTheMenuBar) {
  // Real key input needs a desktop that accepts it; without one the test is skipped instead of
  // failing, and the test with injected messages still covers the same rows.
  if (!yrel::platform::win::DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
  AltWithALetterIsTypedOnTheDialog(
      [](HWND, int letter) { ASSERT_TRUE(yrel::platform::win::DesktopKey(letter, false, false, true)); });
}

TEST_F(ExtendedDialogTest, ModalRunLeavesTheWindowsOfOtherProcessesAlone) {
  auto popup = [](const char* name) {
    return ::CreateWindowExA(0, "Static", name, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  };
  HWND own = popup("own"), host = popup("host"), hostTools = popup("host tools");
  // The host program runs in a process of its own.
  yrel::platform::SetWindowProcessForTesting(host, GetCurrentProcessId() + 1);
  // The number merely has to differ from this process's own id; no process with it needs to exist.
  yrel::platform::SetWindowProcessForTesting(hostTools, GetCurrentProcessId() + 1);
  app->SetHostMainWindow(host);
  bool ownEnabled = true, toolsEnabled = false;
  HWND owner = nullptr;
  Respond([&](HWND hwnd) {
    // The states are sampled while the modal dialog is up, because the end of the run enables the
    // windows again and would hide the difference.
    ownEnabled = ::IsWindowEnabled(own) != 0;
    toolsEnabled = ::IsWindowEnabled(hostTools) != 0;
    owner = ::GetWindow(hwnd, GW_OWNER);
    return IDOK;
  });
  TabbedDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(ownEnabled);
  EXPECT_TRUE(toolsEnabled);
  EXPECT_EQ(owner, host);  // parented to the host's main window
  EXPECT_TRUE(::IsWindowEnabled(own));
  EXPECT_TRUE(::IsWindowEnabled(host));
  // The host window is taken back from the application before it is destroyed, so that later tests
  // do not get a dead handle as owner.
  app->SetHostMainWindow(nullptr);
  for (HWND w : {own, host, hostTools}) ::DestroyWindow(w);
}

TEST_F(ExtendedDialogTest, ClickOnADisabledDialogActivatesTheWindowThatBlocksIt) {
  HWND host = ::CreateWindowExA(0, "Static", "host", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  app->SetHostMainWindow(host);
  TabbedDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  // For a pop-up window GetParent returns the owner, so this also confirms that the dialog belongs
  // to the host window.
  EXPECT_EQ(::GetParent(dialog.m_hWnd), host);
  ::SetActiveWindow(dialog.m_hWnd);
  EXPECT_EQ(CExtendedDialog::GetActiveDialog(), dialog.m_hWnd);
  dialog.EnableWindow(FALSE);
  ::SendMessageA(dialog.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  // A click on a disabled window brings no button message. The system sends WM_SETCURSOR with the
  // button message in the high word of lParam, and that is where the dialog has to notice it.
  EXPECT_EQ(::GetActiveWindow(), host);
  // The host is a plain window and no extended dialog, so once it is active there is no active
  // dialog to report.
  EXPECT_EQ(CExtendedDialog::GetActiveDialog(), nullptr);
  dialog.DestroyWindow();
  app->SetHostMainWindow(nullptr);
  ::DestroyWindow(host);
}

TEST_F(ExtendedDialogTest, EachSetOfPanelIdsKeepsItsOwnRuleForAMissingId) {
  struct Case {
    UINT templateId;
    int first;
    bool lowerIsPanel;  // the third id without the second
  };
  // The same checks run for both templates. The first panel must be painted in both; the third id
  // alone shows plain texture for kFirstPanelId and a button face for kFirstFcsPanelId.
  for (const Case& c : {Case{kPanelTemplate, kFirstPanelId, false}, Case{kFcsPanelTemplate, kFirstFcsPanelId, true}}) {
    struct PanelDialog : CExtendedDialog {
      explicit PanelDialog(UINT id) : CExtendedDialog(id, nullptr) {}
    } dialog(c.templateId);
    ASSERT_TRUE(dialog.CreateModeless()) << c.first;
    RECT client, panel, lower;
    dialog.GetClientRect(&client);
    ASSERT_TRUE(dialog.GetControlRect(c.first, &panel));
    ASSERT_TRUE(dialog.GetControlRect(c.first + 2, &lower));
    DibCanvas canvas(client.right, client.bottom);
    // The canvas DC stands in for the screen, so the background is painted into memory and can be
    // read pixel by pixel.
    ASSERT_TRUE(::SendMessageA(dialog.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0)) << c.first;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(canvas.At(1, 1), kTexture) << c.first;
    // Sampled near the bottom edge, clear of the title strip at the top and of the sunken border.
    EXPECT_EQ(canvas.At((panel.left + panel.right) / 2, panel.bottom - 4), face) << c.first;
    EXPECT_TRUE(canvas.Holds(panel.left + 3, panel.top + 3, panel.right - 3, panel.top + 8, RGB(128, 128, 128)))
        << c.first << ": the title strip";
    EXPECT_EQ(canvas.At((lower.left + lower.right) / 2, (lower.top + lower.bottom) / 2),
              c.lowerIsPanel ? face : kTexture)
        << c.first;
    dialog.DestroyWindow();
  }
}

TEST_F(ExtendedDialogTest, PanelsAreSunkenButtonFacesOnTheTexture) {
  struct PanelDialog : CExtendedDialog {
    PanelDialog() : CExtendedDialog(kPanelTemplate, nullptr) {}
  } dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  // Made modeless from its resource template: it carries the program icon.
  EXPECT_TRUE(dialog.IsModeless());
  // The wParam of WM_GETICON picks the size: 1 is the big icon and 0 the small one.
  EXPECT_NE(::SendMessageA(dialog.m_hWnd, WM_GETICON, 1, 0), 0);
  EXPECT_NE(::SendMessageA(dialog.m_hWnd, WM_GETICON, 0, 0), 0);
  RECT client, panel, lower;
  dialog.GetClientRect(&client);
  ASSERT_TRUE(dialog.GetControlRect(kFirstPanelId, &panel));
  ASSERT_TRUE(dialog.GetControlRect(kFirstPanelId + 2, &lower));
  DibCanvas canvas(client.right, client.bottom);
  ASSERT_TRUE(::SendMessageA(dialog.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0));
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(canvas.At(1, 1), kTexture);
  // One pixel outside either side must still be texture, which pins the panel to the exact
  // rectangle of its placeholder control.
  EXPECT_EQ(canvas.At(panel.left - 1, panel.top + 5), kTexture);
  EXPECT_EQ(canvas.At(panel.right + 1, panel.top + 5), kTexture);
  EXPECT_EQ(canvas.At(panel.left, panel.top + 20), shadow);  // sunken: dark top-left
  EXPECT_EQ(canvas.At((panel.left + panel.right) / 2, panel.bottom - 4), face);
  // The title band: grey behind the caption "Scan", below the edge.
  EXPECT_TRUE(canvas.Holds(panel.left + 3, panel.top + 3, panel.right - 3, panel.top + 8, RGB(128, 128, 128)));
  // White inside the strip can come from the caption's letters. The area searched reaches further
  // down than the one for the grey, to row 16 instead of row 8, to take in the text.
  EXPECT_TRUE(canvas.Holds(panel.left + 3, panel.top + 3, panel.right - 3, panel.top + 16, RGB(255, 255, 255)));
  // Panel 2011 without 2010 is not a panel: texture all the way down.
  EXPECT_EQ(canvas.At((lower.left + lower.right) / 2, (lower.top + lower.bottom) / 2), kTexture);
  dialog.DestroyWindow();

  // No 2009: the default background.
  TabbedDialog plain;
  ASSERT_TRUE(plain.CreateModeless());
  DibCanvas other(50, 50);
  ::SendMessageA(plain.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(other.Dc()), 0);
  EXPECT_NE(other.At(1, 1), kTexture);
  plain.DestroyWindow();
}

TEST_F(ExtendedDialogTest, EveryScrollMessageReachesTheDialogsScrollSlots) {
  struct Scroll {
    char direction;
    UINT code, position;
    HWND control;
    // The defaulted comparison lets the recorded messages be compared with the expected list in
    // one step, order included.
    bool operator==(const Scroll&) const = default;
  };
  struct ScrollingDialog : TabbedDialog {
    std::vector<Scroll> seen;
    void OnHScroll(UINT code, UINT position, CWnd* control) override {
      // The control is null when the message names no scroll bar. The call is recorded before the
      // base class handles it, so the record does not depend on what the base does.
      seen.push_back({'H', code, position, control ? control->m_hWnd : nullptr});
      TabbedDialog::OnHScroll(code, position, control);
    }
    void OnVScroll(UINT code, UINT position, CWnd* control) override {
      seen.push_back({'V', code, position, control ? control->m_hWnd : nullptr});
      TabbedDialog::OnVScroll(code, position, control);
    }
  } dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  // A scroll bar of the dialog's own, bound to no value.
  HWND bar = ::CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 80, dialog.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(1500)), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  ::SendMessageA(dialog.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar));
  ::SendMessageA(dialog.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), reinterpret_cast<LPARAM>(bar));
  ::SendMessageA(dialog.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
  // The message and not the bar's style picks the slot: the vertical bar's WM_HSCROLL arrives as
  // 'H'. The position is the high word of wParam, 7 in the second message, and an lParam of 0
  // gives a null control.
  const std::vector<Scroll> expected{{'V', SB_LINEDOWN, 0, bar}, {'H', SB_THUMBTRACK, 7, bar}, {'V', SB_PAGEUP, 0, nullptr}};
  EXPECT_EQ(dialog.seen, expected);
  dialog.DestroyWindow();
}
