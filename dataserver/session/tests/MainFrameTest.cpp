// The data server's main frame and its bar against a scripted session: the
// command table's routing and availability in menu and toolbar, the window
// list, closing, enabling in step with the host, system commands, boxes
// asked by workers (1028) and the about box.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/MainDialogBar.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/session/UserOptions.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/afx/CmdUI.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Module.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

namespace {

using S = SessionCommandState;


// Makes a hidden top-level window (WS_VISIBLE is not set) of the system's STATIC class, which
// needs no registration. It is created without an instance, which is why the enabling test can use
// it as a window of another module.
HWND MakeTopLevel(const char* title, HWND owner = nullptr) {
  return CreateWindowExA(0, "STATIC", title, WS_OVERLAPPED, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
}

// Records the ids it is asked to run and reports just the states a test has put in. It accepts
// whatever id arrives, so a refused command in these tests was refused by the frame before it got
// here.
class ScriptedCommands : public ISessionCommands {
 public:
  BOOL RunSessionCommand(UINT id) override {
    run.push_back(id);
    return TRUE;
  }
  BOOL IsInState(SessionCommandState state) override { return states.count(state) ? TRUE : FALSE; }
  void OnSettingsEdited() override { ++edited; }
  std::vector<UINT> run;
  std::set<SessionCommandState> states;
  int edited = 0;
};

// Stands in for the session: it logs the calls in order, so that tests can compare whole
// sequences, and owns the windows in its list.
class ScriptedSession : public IMainFrameSession {
 public:
  ~ScriptedSession() {
    // A test that closes one of these windows must also take its handle out of the list, since a
    // handle value can be reused for another window.
    for (HWND w : windows) DestroyWindow(w);
  }
  BOOL CloseAllDatabaseWindows() override {
    calls.push_back("databases");
    return TRUE;
  }
  BOOL CloseAllImageWindows(BOOL ask) override {
    calls.push_back(ask ? "images asking" : "images");
    // FALSE plays a user who cancels the saving of an image.
    return closeImages;
  }
  HWND GetImageWindowFrame(int n, std::string* title) override {
    // Window numbers start at 1. A number past the end gives null, which is how a caller going
    // through the numbers finds the end of the list. The title is optional.
    if (n < 1 || n > static_cast<int>(windows.size())) return nullptr;
    if (title) *title = "W" + std::to_string(n);
    return windows[static_cast<size_t>(n) - 1];
  }
  void RunOptionsDialog() override { calls.push_back("options"); }
  void RunSpectraDatabaseDialog() override { calls.push_back("spectra"); }
  BOOL OpenRecentFile(UINT command) override {
    calls.push_back("recent " + std::to_string(command));
    return TRUE;
  }
  void UpdateRecentFileCommand(CCmdUI* ui) override { ui->Enable(TRUE); }
  void MakeWindows(int count) {
    // The titles start at W1 on each call, so they match the window numbers only when a test calls
    // this once on an empty list.
    for (int i = 0; i < count; ++i) windows.push_back(MakeTopLevel(("W" + std::to_string(i + 1)).c_str()));
  }
  std::vector<HWND> windows;
  std::vector<std::string> calls;
  BOOL closeImages = TRUE;
};

class MainFrameTest : public ::testing::Test {
 protected:
  // The record of boxes is emptied and the responder installed before the program starts, so a box
  // raised during start-up is answered as well. The commands, options and session are fixture
  // members and outlive the frame's window, which TearDown destroys.
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    // The answer is read when a box is asked, not when the responder is set, so a test may change
    // it at any time before its box.
    yrel::platform::SetUiResponder([this](const yrel::platform::UiCall&) {
      yrel::platform::UiAnswer a;
      a.result = answer;
      return a;
    });
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    frame = new CMainFrame();
    ASSERT_TRUE(frame->LoadFrame(kMainMenu, WS_OVERLAPPEDWINDOW));
    hwnd = frame->m_hWnd;
    frame->AttachSession(&commands, &options, &session);
  }
  // The frame goes first, while the program and the scripted session still exist, and the queue is
  // pumped before the program exits. The responder holds this fixture's address and must be
  // cleared before the fixture is destroyed. Taking the calls at the end leaves none for the next
  // test.
  void TearDown() override {
    // Several tests close or destroy the frame themselves, so the window may already be gone.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // A non-null handler argument asks whether the command would be taken, without running it. The
  // table test depends on this: it counts one run after one Available and one Execute.
  BOOL Available(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, reinterpret_cast<void*>(1)); }
  BOOL Execute(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  // Taking the calls empties the record, so a second call returns just the boxes shown since the
  // first.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // Finds the popup by its "Close All" item rather than by position or title, so it still works
  // when menus are added or moved. Gives null when no popup has that item.
  HMENU WindowPopup() {
    HMENU bar = GetMenu(hwnd);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      HMENU popup = GetSubMenu(bar, i);
      for (int j = 0; popup && j < GetMenuItemCount(popup); ++j)
        if (GetMenuItemID(popup, j) == kCmdCloseAll) return popup;
    }
    return nullptr;
  }
  // The items after "Close All", as "id text" (a separator as "-").
  std::vector<std::string> WindowList() {
    HMENU popup = WindowPopup();
    std::vector<std::string> items;
    bool after = false;
    for (int i = 0; popup && i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (after) {
        char text[100] = {};
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // Tells separators by their state bit, since they have no text to compare.
        items.push_back(GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR
                            ? "-"
                            : std::to_string(id) + " " + text);
      }
      // Set at the end of the round, so that "Close All" itself is not listed and collecting
      // starts with the item after it.
      after = after || id == kCmdCloseAll;
    }
    return items;
  }
  // For an id that is not in the menu GetMenuState returns -1, which has all bits set, so such an
  // id reads as grey too.
  bool MenuItemGrayed(UINT id) { return (GetMenuState(GetMenu(hwnd), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

  std::unique_ptr<CDarvoSessionApp> app;
  CMainFrame* frame = nullptr;
  HWND hwnd = nullptr;
  ScriptedCommands commands;
  ScriptedSession session;
  CUserOptions options;
  // The button that the responder presses in each box; tests set it to choose another.
  int answer = IDOK;
};

// Each command is tried twice: with no state at all, then with the one state its row names. Rows
// marked always must work in both rounds, so the state they name makes no difference.
TEST_F(MainFrameTest, TableCommandsAreAvailableAsTheSessionSaysAndRunOnlyThen) {
  struct Case {
    UINT id;
    bool always;
    S state;
  };
  const Case cases[] = {
      {kCmdNewDatabase, true, S::kCanSave},          {kCmdImport, true, S::kCanSave},
      {kCmdPrint, true, S::kCanSave},                {kCmdRatio, true, S::kCanSave},
      {kCmdIonConcentration, true, S::kCanSave},     {kCmdSave, false, S::kCanSave},
      {kCmdSaveAs, false, S::kCanSave},              {kCmdExport, false, S::kCanExport},
      {kCmdDuplicate, false, S::kCanDuplicate},      {kCmdWriteBrightnessContrast, false, S::kCanWriteBrightnessContrast},
      {kCmdBrightnessContrast, false, S::kBrightnessContrastWindow}, {kCmdAnimate, false, S::kAnimationWindow},
      {kCmdPalette, false, S::kPaletteWindow},       {kCmdFullScreen, false, S::kFullScreen},
      {kCmdImageScaling, false, S::kImageWindowExists}, {kCmdCloseAll, false, S::kImageWindowExists},
      {kCmdCopyWindowContents, false, S::kCopyWindowContents},
      {kCmdCopyFullResolution, false, S::kCopyFullResolution}, {kCmdPasteBitmap, false, S::kPasteBitmap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    commands.states.clear();
    commands.run.clear();
    EXPECT_EQ(Available(c.id), c.always ? TRUE : FALSE);
    EXPECT_EQ(Execute(c.id), c.always ? TRUE : FALSE);
    // Counts one run for a command that is always there, although it was both queried and
    // executed: the query must not run it. A refused command must leave the list empty.
    EXPECT_EQ(commands.run.size(), c.always ? 1u : 0u);
    commands.states.insert(c.state);
    EXPECT_TRUE(Available(c.id));
    EXPECT_TRUE(Execute(c.id));
    EXPECT_EQ(commands.run.back(), c.id);
  }
}

// Starts from 0 so that both commands cause a visible change: disk makes it 1, RAM makes it 0
// again. The empty run list shows that the frame sets the option itself and does not pass these
// two on to the session commands.
TEST_F(MainFrameTest, RamAndDiskCommandsSetTheImageMemoryOption) {
  options.SetUseDiskForImageMemory(0);
  EXPECT_TRUE(Execute(kCmdUseDisk));
  EXPECT_EQ(options.GetUseDiskForImageMemory(), 1);
  EXPECT_TRUE(Execute(kCmdUseRam));
  EXPECT_EQ(options.GetUseDiskForImageMemory(), 0);
  EXPECT_TRUE(commands.run.empty());
}

// Both dialogs are followed by a notice that settings were edited, but opening a recent file is
// not, hence two notices for three commands. The recent file's own id reaches the session: the
// third database entry arrives as 3176, so the first is 3174.
TEST_F(MainFrameTest, OptionsAndSpectraDialogsRunThenTellTheCommands) {
  SendMessageA(hwnd, WM_COMMAND, kCmdOptions, 0);
  SendMessageA(hwnd, WM_COMMAND, kCmdSpectraDatabase, 0);
  SendMessageA(hwnd, WM_COMMAND, kCmdFirstRecentDatabase + 2, 0);
  EXPECT_EQ(session.calls, (std::vector<std::string>{"options", "spectra", "recent 3176"}));
  EXPECT_EQ(commands.edited, 2);
}

// The scripted session still exists here but is detached, so its empty call list shows that the
// frame no longer uses it.
TEST_F(MainFrameTest, WithoutASessionTheCommandsReportAndAreDisabled) {
  frame->DetachSession(&session);
  for (UINT id : {UINT{kCmdOptions}, UINT{kCmdSpectraDatabase}, UINT{kCmdFirstRecentRecording + 1}})
    SendMessageA(hwnd, WM_COMMAND, id, 0);
  // One box for each of the three commands sent. Reading them here also empties the record.
  EXPECT_EQ(Boxes(), std::vector<std::string>(3, "No data server document."));
  // The grey state is worked out only when the menu is updated, so this has to come before the
  // items are read.
  frame->UpdateMenu(GetMenu(hwnd));
  for (UINT id : std::initializer_list<UINT>{kCmdFirstRecentRecording, kCmdFirstRecentDatabase, kCmdNewDatabase, kCmdSave, kCmdCloseWindow})
    EXPECT_TRUE(MenuItemGrayed(id)) << id;
  EXPECT_TRUE(session.calls.empty());
}

// Every item of the menu, depth first, as its id.
void MenuCommands(HMENU menu, std::vector<UINT>* ids) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // An item that opens a submenu has no command id of its own; its contents are collected in its
    // place.
    if (HMENU sub = GetSubMenu(menu, i)) {
      MenuCommands(sub, ids);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    // Separators have id 0, and GetMenuItemID returns -1 for an item without an id. Neither has a
    // prompt to look up.
    if (id != 0 && id != static_cast<UINT>(-1)) ids->push_back(id);
  }
}

// Checks the lookup and the display separately: MessageString must know the prompt, and the menu
// message must bring it into the first pane.
TEST_F(MainFrameTest, AHighlightedMenuItemShowsItsPromptInTheStatusLineAndAClosedMenuReady) {
  const struct {
    UINT id;
    const char* prompt;
  } cases[] = {
      {kCmdBrightnessContrast, "Display a dialog box for brightness and contrast of the image."},
      {kCmdAnimate, "Display a dialog box for selection of the displayed slice and for animation."},
      {kCmdPalette, "Display a dialog box for selection of the colour palette."},
      {kCmdFullScreen, "Shows the image alone on the whole screen; a mouse click or a key ends it"},
      {kCmdDatabaseAsForm, "Show database as form"},
      {kCmdDatabaseAsGallery, "Show database as gallery"},
      {kCmdDatabaseAsTable, "Show database as table"},
      {kCmdNewDatabase, "Creates a new image database"},
      {kCmdSave, "Saves the active image and its parameters to the image database"},
      {kCmdFirstRecentDatabase, "Opens this image database"},
      {kCmdLinearUnmixing, "Separates the dyes of an image by linear unmixing"},
      {kCmdPasteBitmap, "Pastes the bitmap of the clipboard into a new image window"},
      {kCmdCloseAll, "Closes all image windows"},
      {kCmdAbout, "Shows the program's name, version and copyright"},
      {kCmdExit, "Quits the program"},
  };
  CStatusBar& status = frame->GetStatusBar();
  ASSERT_TRUE(IsWindow(status.m_hWnd));
  EXPECT_EQ(GetParent(status.m_hWnd), hwnd);
  EXPECT_EQ(std::string(status.GetPaneText(0)), "Ready");
  HMENU bar = GetMenu(hwnd);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(std::string(frame->MessageString(c.id)), c.prompt);
    // Plays the highlighting of an item without opening a menu: the low word carries the command
    // id, the high word the item's flags.
    SendMessageA(hwnd, WM_MENUSELECT, MAKEWPARAM(c.id, MF_STRING), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(std::string(status.GetPaneText(0)), c.prompt);
  }
  // Flags of 0xFFFF together with a null menu are how Windows reports that the menu was closed.
  SendMessageA(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(std::string(status.GetPaneText(0)), "Ready");
  // No item of the menu leaves the line empty.
  std::vector<UINT> ids;
  MenuCommands(bar, &ids);
  for (UINT id : ids) EXPECT_NE(std::string(frame->MessageString(id)), "") << id;
}

// Compares the complete popup in order, separator included. The desktop test points at rows of
// this menu by position, so an item inserted here moves its rows as well; "Database as Table" is
// at index 7 in both.
TEST_F(MainFrameTest, TheViewMenuEndsWithTheDatabaseWindowsViewModes) {
  HMENU view = GetSubMenu(GetMenu(hwnd), 1);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(view); ++i) {
    char text[100] = {};
    GetMenuStringA(view, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back(GetMenuState(view, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR
                        ? "-"
                        : std::to_string(GetMenuItemID(view, i)) + " " + text);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"3189 &Brightness and contrast", "3188 &Animate", "3196 &Palette",
                                             "3191 &Full Screen", "-", "3190 Database as F&orm",
                                             "3192 Database as &Gallery", "3199 Database as &Table"}));
  // Without an active database window nothing takes them.
  frame->UpdateMenu(GetMenu(hwnd));
  for (UINT id : {UINT{kCmdDatabaseAsForm}, UINT{kCmdDatabaseAsGallery}, UINT{kCmdDatabaseAsTable}})
    EXPECT_TRUE(MenuItemGrayed(id)) << id;
}

// Guards against the bar being laid out across the frame: it must touch the left edge of the
// client area and end before the right one.
TEST_F(MainFrameTest, TheFrameDocksItsDialogBarAtTheLeft) {
  CMainDialogBar& bar = frame->GetDialogBar();
  ASSERT_TRUE(IsWindow(bar.m_hWnd));
  EXPECT_EQ(GetParent(bar.m_hWnd), hwnd);
  EXPECT_TRUE(GetWindowLong(bar.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(bar.FirstBlock().GetButtonCount(), CMainDialogBar::kFirstBlockCount);
  // The frame gets a known size, and the layout is then run directly so that the result does not
  // depend on pending messages.
  SetWindowPos(hwnd, nullptr, 0, 0, 900, 1000, SWP_NOZORDER | SWP_NOMOVE);
  frame->RecalcLayout();
  RECT client{}, placed{};
  GetClientRect(hwnd, &client);
  GetWindowRect(bar.m_hWnd, &placed);
  // Passing two points converts both corners of the rectangle from screen to client coordinates,
  // so it can be compared with the client area.
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, client.left);
  EXPECT_LT(placed.right, client.right) << "a column at the left, not across the frame";
}

// Menu and bar are updated by different calls, UpdateMenu and the idle update, and both must
// arrive at the same result from the same states.
TEST_F(MainFrameTest, AnUnavailableCommandIsDisabledInMenuAndBarAlike) {
  CMainDialogBar& bar = frame->GetDialogBar();
  // With just this state granted, Duplicate is on, Save and the writing of brightness and contrast
  // are off, and New Database is on because it needs no state.
  commands.states = {S::kCanDuplicate};
  frame->UpdateMenu(GetMenu(hwnd));
  ShowWindow(hwnd, SW_SHOWNA);  // hidden bars are not updated
  frame->OnIdleUpdateCmdUI();
  for (UINT id : std::initializer_list<UINT>{kCmdSave, kCmdWriteBrightnessContrast}) {
    EXPECT_TRUE(MenuItemGrayed(id)) << id;
    // The buttons are spread over two blocks: Save and New Database are in the first, the other
    // two commands in the second.
    CKqvToolbarControl& block = id == kCmdSave ? bar.FirstBlock() : bar.SecondBlock();
    EXPECT_FALSE(block.IsButtonEnabled(static_cast<int>(id))) << id;
  }
  for (UINT id : std::initializer_list<UINT>{kCmdNewDatabase, kCmdDuplicate}) {
    EXPECT_FALSE(MenuItemGrayed(id)) << id;
    CKqvToolbarControl& block = id == kCmdNewDatabase ? bar.FirstBlock() : bar.SecondBlock();
    EXPECT_TRUE(block.IsButtonEnabled(static_cast<int>(id))) << id;
  }
}

// Eleven windows are one more than the list shows, so W11 must be missing. The second half shrinks
// the list to check that old entries are removed and not just added to.
TEST_F(MainFrameTest, TheWindowListShowsTenWindowsAndIsBuiltAnew) {
  session.MakeWindows(11);
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(hwnd)), 0);
  std::vector<std::string> expected{"-", "3211 &1 W1"};
  // From the second window on the id is 3200 plus the number, while the first has 3211. The digit
  // key is the number modulo 10, so window 10 gets 0 and reads "3210 &0 W10".
  for (int n = 2; n <= 10; ++n) expected.push_back(std::to_string(3200 + n) + " &" + std::to_string(n % 10) + " W" + std::to_string(n));
  EXPECT_EQ(WindowList(), expected);
  EXPECT_EQ(expected.back(), "3210 &0 W10");

  for (int i = 0; i < 9; ++i) {
    // Destroys from the end and drops each handle at once. Nine of the eleven go, which leaves W1
    // and W2.
    DestroyWindow(session.windows.back());
    session.windows.pop_back();
  }
  // Opening the popup alone must also rebuild the list, not only opening the menu bar as above.
  // The last argument is the popup's position in the bar.
  SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(WindowPopup()), 4);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"-", "3211 &1 W1", "3202 &2 W2"}));
}

// The two commands choose differently: the list item raises the window with its number, while
// Close takes the first window of the list even though the third was just raised.
TEST_F(MainFrameTest, AWindowItemBringsItsFrameToTheTopAndCloseClosesTheFirst) {
  session.MakeWindows(3);
  SendMessageA(hwnd, WM_COMMAND, WindowListCommand(3), 0);
  // GW_HWNDFIRST gives the highest window of the same kind in the Z order; when that is the window
  // itself, it is on top.
  EXPECT_EQ(GetWindow(session.windows[2], GW_HWNDFIRST), session.windows[2]);
  SendMessageA(hwnd, WM_COMMAND, kCmdCloseWindow, 0);
  Pump();
  EXPECT_FALSE(IsWindow(session.windows[0]));
  EXPECT_TRUE(IsWindow(session.windows[1]));
  // The first window is gone, so its handle leaves the list before the session's destructor
  // destroys what remains.
  session.windows.erase(session.windows.begin());
}

// The database windows are closed first, then the image windows with asking turned on. A refusal
// from the second step must keep the frame open, and the next attempt must ask afresh.
TEST_F(MainFrameTest, ClosingAsksTheSessionAndACancelledSaveKeepsTheFrame) {
  session.closeImages = FALSE;
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(session.calls, (std::vector<std::string>{"databases", "images asking"}));
  session.closeImages = TRUE;
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));

  frame = new CMainFrame();  // without a session the frame just closes
  ASSERT_TRUE(frame->LoadFrame(kMainMenu));
  // The fixture's handle has to follow the new frame, since the checks below and TearDown use it.
  hwnd = frame->m_hWnd;
  session.calls.clear();
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(session.calls.empty());
}

// A framework window whose class is this module's.
class ModuleToolWindow : public CWnd {};

// Follows the enabled state in both directions: from the frame to the host and the windows of this
// module, then from the host back to the frame. Windows of other modules must keep their state
// throughout.
TEST_F(MainFrameTest, DisablingTheFrameDisablesTheHostAndTheModulesWindowsAndEnablingRestores) {
  HWND host = MakeTopLevel("host");
  // The STATIC class belongs to the system, but the window is created with this module's instance.
  // It must be disabled along with the frame, unlike the windows made without an instance.
  HWND raw = CreateWindowExA(0, "STATIC", "tool window", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                             YREL_THIS_MODULE(), nullptr);
  ModuleToolWindow tool;
  ASSERT_TRUE(tool.CreateEx(0, nullptr, "framework tool window", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  // Windows of other modules, made without an instance: one another window
  // disabled, which must stay so, and one that stays enabled.
  HWND foreignOff = MakeTopLevel("another module's, disabled");
  HWND foreignOn = MakeTopLevel("another module's");
  // Disabled before the frame is, so that enabling the frame again would reveal a restore that
  // reaches too far.
  EnableWindow(foreignOff, FALSE);
  app->SetHostMainWindow(host);
  // The frame is disabled as Windows does it for a modal dialog, by EnableWindow alone; the other
  // windows must follow from the frame's own handling.
  EnableWindow(hwnd, FALSE);
  EXPECT_FALSE(IsWindowEnabled(host));
  EXPECT_FALSE(IsWindowEnabled(raw));
  EXPECT_FALSE(IsWindowEnabled(tool.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(foreignOn)) << "a window of another module is left alone";
  EnableWindow(hwnd, TRUE);
  EXPECT_TRUE(IsWindowEnabled(host));
  EXPECT_TRUE(IsWindowEnabled(raw));
  EXPECT_TRUE(IsWindowEnabled(tool.m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(foreignOff)) << "a window of another module is left alone";
  tool.DestroyWindow();
  DestroyWindow(raw);
  DestroyWindow(foreignOn);
  DestroyWindow(foreignOff);

  // A move copies the host's state onto the frame.
  EnableWindow(host, FALSE);
  WINDOWPOS position{};
  position.hwnd = hwnd;
  // Sent by hand with just the window filled in, so the frame does not really move. Until this
  // message arrives, disabling the host leaves the frame as it is.
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EnableWindow(host, TRUE);
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  // The program lets go of the host before its window is destroyed, so that TearDown does not work
  // with a dead handle.
  app->SetHostMainWindow(nullptr);
  DestroyWindow(host);
}

// Global because a window procedure has no access to the fixture. The test clears it before
// sending, so earlier system commands do not count.
std::vector<WPARAM> g_ownerCommands;

// Records system commands and swallows them, so the owner is neither minimised nor closed and
// still exists for the checks. Other messages get the default treatment.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) {
    g_ownerCommands.push_back(wParam);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Minimise and close are passed to the owner, while restore is not. The frame must survive the
// close request, since the decision is now the owner's.
TEST_F(MainFrameTest, MinimiseAndCloseRequestsGoToTheOwner) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "MainFrameTestOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "MainFrameTestOwner", "owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  // For a top-level window this index sets the owner, not a parent; the assertion below confirms
  // it.
  SetWindowLongPtrA(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  ASSERT_EQ(GetWindow(hwnd, GW_OWNER), owner);
  g_ownerCommands.clear();
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(g_ownerCommands, (std::vector<WPARAM>{SC_MINIMIZE, SC_CLOSE}));
  EXPECT_TRUE(IsWindow(hwnd));
  // Destroying an owner destroys the windows it owns, so the tie is cut first and the frame is
  // left for TearDown.
  SetWindowLongPtrA(hwnd, GWLP_HWNDPARENT, 0);
  DestroyWindow(owner);
}

// The answer is set to IDNO, which differs from the fixture's default, so the value that comes
// back must have travelled through the box to the worker.
TEST_F(MainFrameTest, AWorkersBoxIsShownByTheMainThreadAndItsAnswerReturns) {
  answer = IDNO;
  std::atomic<int> result{-1};
  std::thread worker([&] { result = app->DoMessageBox("Overwrite?", MB_YESNO, 0); });
  // The worker waits inside DoMessageBox until this thread has handled its request, so joining it
  // without pumping would never end. The starting value -1 marks that no answer has come yet; the
  // result is atomic because both threads use it.
  while (result == -1) {
    Pump();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(result, IDNO);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Overwrite?");
  EXPECT_TRUE(calls[0].fromMainThread);  // carried by 1028, not asked from the worker
}

// The request is posted but not handled before the frame is destroyed. A worker waiting on such a
// request would hang for good unless the frame signals its event on the way out.
TEST_F(MainFrameTest, ADestroyedFrameReleasesWaitingBoxRequests) {
  MessageBoxRequest request;
  request.text = "never shown";
  // A manual-reset event, not signalled at first, so the wait below succeeds only if the frame has
  // set it.
  request.event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Preset to a different value, so that the 0 found afterwards must have been written by the
  // frame.
  request.result = IDYES;
  ASSERT_TRUE(PostMessageA(hwnd, kMessageBoxRequestMessage, 0, reinterpret_cast<LPARAM>(&request)));
  DestroyWindow(hwnd);
  // A timeout of zero: the event has to be set by the time DestroyWindow returns.
  EXPECT_EQ(WaitForSingleObject(request.event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(request.result, 0);
  EXPECT_TRUE(Boxes().empty());
  CloseHandle(request.event);
}

// Property events and texts a worker posted just before the frame went are
// freed with it, not left in the queue.
TEST_F(MainFrameTest, ADestroyedFrameFreesTheRecordsPostedToIt) {
  // Only counts and never deletes itself, because it lives on the stack. That lets the test read
  // the count after the record is gone.
  struct Counted : IUnknown {
    int references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
  } parameter;
  // Posting hands the record to the frame, so the test does not delete it.
  auto* record = new PropertyEventRecord();
  record->parameter.vt = VT_UNKNOWN;
  record->parameter.punkVal = &parameter;
  // This is the reference the record holds, which brings the count to 2. Freeing the record must
  // release it and leave 1.
  parameter.AddRef();
  ASSERT_TRUE(PostMessageA(hwnd, kPropertyEventMessage, reinterpret_cast<WPARAM>(record), 0));
  // Five letters and the closing zero make six. Like the record, the text belongs to the frame
  // once it is posted.
  auto* text = new char[6]{'l', 'a', 't', 'e', '!', 0};
  ASSERT_TRUE(PostMessageA(hwnd, kPostedTextMessage, 0, reinterpret_cast<LPARAM>(text)));
  DestroyWindow(hwnd);
  EXPECT_EQ(parameter.references, 1) << "the record went with the frame";
  EXPECT_TRUE(Boxes().empty()) << "nothing shown while the frame goes";
  MSG left;
  EXPECT_FALSE(PeekMessageA(&left, hwnd, kPostedTextMessage, kPropertyEventMessage, PM_REMOVE));
}

// Adds nothing to the fixture; it gives the bar's tests a group name of their own.
class MainDialogBarTest : public MainFrameTest {};

// The bar made after the program carries the button pictures.
class MainDialogBarPictures : public MainFrameTest {
 protected:
  // The pictures have to be in place before the base fixture creates the frame, because the bar
  // takes them up while it is being made.
  void SetUp() override {
    ASSERT_TRUE(pictures_.Added());
    MainFrameTest::SetUp();
  }
  // A member, so it is created before SetUp runs and stays until after TearDown, when the bar is
  // gone.
  const ScopedButtonPictures pictures_;
};

// Every button shows its own picture (1106 to 1127 by the bar's table)
// above its caption, raised, sunken and disabled.
TEST_F(MainDialogBarPictures, EveryButtonShowsItsPictureAboveItsCaption) {
  CMainDialogBar& bar = frame->GetDialogBar();
  // Lays the blocks out at 200 by 900 without waiting for the frame to size the bar.
  bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 900));
  const std::vector<CKqvToolbarControl*> blocks = {&bar.FirstBlock(), &bar.SecondBlock()};
  ExpectPicturesOnEveryButton("Main", blocks, true);
  ExpectFacesComposeThePictures("Main", blocks);
  // Each button shows the picture its table entry names.
  struct Block {
    const CMainDialogBar::Button* table;
    int count;
    CKqvToolbarControl* block;
  };
  for (const Block& b : {Block{CMainDialogBar::kFirstBlock, CMainDialogBar::kFirstBlockCount, blocks[0]},
                         Block{CMainDialogBar::kSecondBlock, CMainDialogBar::kSecondBlockCount, blocks[1]}}) {
    const CMainDialogBar::Button* table = b.table;
    CKqvToolbarControl* block = b.block;
    for (int i = 0; i < b.count; ++i) {
      // An entry without a command is passed over but still counts in the index, so table row and
      // button stay in step.
      if (table[i].command == 0) continue;
      HBITMAP own = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(table[i].picture));
      ASSERT_NE(own, nullptr) << table[i].picture;
      const std::vector<COLORREF> want = PicturePixels(own, SIZE{kBarPictureSize, kBarPictureSize});
      ::DeleteObject(own);
      CToolbarButton* button = block->GetButton(i);
      // Confirms that entry and button belong together before their pictures are compared.
      ASSERT_EQ(button->m_commandId, table[i].command);
      EXPECT_EQ(PicturePixels(button->GetImage(), button->GetImageSize()), want) << table[i].caption;
      EXPECT_GT(button->MeasureText().cx, 0) << table[i].caption << ": the caption stays";
    }
  }
}

// The blocks start 4 from the left and top, with a gap of 7 between them: a first block 300 high
// ends at 304 and the second starts at 311. Both have the same width, and the requested size adds
// 4 to the block width and 4 below the second block.
TEST_F(MainDialogBarTest, BlocksStackAtTheMarginsAndTheBarAsksForTheirSize) {
  CMainDialogBar& bar = frame->GetDialogBar();
  EXPECT_EQ(bar.FirstBlock().GetButtonCount(), CMainDialogBar::kFirstBlockCount);
  EXPECT_EQ(bar.SecondBlock().GetButtonCount(), CMainDialogBar::kSecondBlockCount);
  const CSize need = bar.CalcLayout(0, 0);
  const RECT a = bar.FirstBlockRect(), b = bar.SecondBlockRect();
  EXPECT_EQ(a.left, 4);
  EXPECT_EQ(a.top, 4);
  EXPECT_EQ(b.left, 4);
  EXPECT_EQ(b.top, a.bottom + 7);
  EXPECT_EQ(a.right, b.right);
  EXPECT_GT(a.bottom - a.top, 0);
  EXPECT_EQ(need.cx, (a.right - a.left) + 4);
  EXPECT_EQ(need.cy, b.bottom + 4);
  // Offered more room than it needs, the bar takes all of it instead of keeping its own size.
  const CSize bigger = bar.CalcLayout(need.cx + 50, need.cy + 60);
  EXPECT_EQ(bigger.cx, need.cx + 50);
  EXPECT_EQ(bigger.cy, need.cy + 60);
}

// Disk is clicked first because the option starts at RAM, so each click must change both the
// pressed button and the option.
TEST_F(MainDialogBarTest, RamAndDiskAreOneRadioGroupWhoseClicksReachTheOptions) {
  CMainDialogBar& bar = frame->GetDialogBar();
  bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 900));
  CKqvToolbarControl& block = bar.FirstBlock();
  options.SetUseDiskForImageMemory(0);
  for (int id : {static_cast<int>(kCmdUseDisk), static_cast<int>(kCmdUseRam)}) {
    RECT r{};
    ASSERT_TRUE(block.GetButtonRectById(id, &r));
    // Press and release go to the same point in the middle of the button, which makes them a
    // click.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    block.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    block.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
    // The group is named by one of its members, the RAM button, and the answer is whichever member
    // is down.
    EXPECT_EQ(block.GetGroupDownId(kCmdUseRam), id);
    EXPECT_EQ(options.GetUseDiskForImageMemory(), id == static_cast<int>(kCmdUseDisk) ? 1 : 0);
  }
}

}  // namespace
